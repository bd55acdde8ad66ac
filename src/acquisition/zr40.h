#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/zr40_information.h"
#include "acquisition/zr40_task_controller.h"
#include "acquisition/data_acquisition_unit.h"
#include "foundation/event.h"
#include "foundation/log.h"
#include "foundation/timer.h"

class CZR40Transport;

// An acquisition unit: a configurable element that every probe family's drop reaches through its device
// interface, and that the unit manager, the maintenance tasks and the status views use. GUI thread only.
class CZR40 : public CDataAcquisitionUnit {
 public:
  ~CZR40() override { DestroyWindow(); }

  std::string GetCaption() override { return GetName(); }
  std::string GetIconName() override { return "ZR40ICON"; }

  virtual bool EnableCommunication() = 0;
  virtual void DisableCommunication() = 0;
  virtual bool IsConfigurable() = 0;
  virtual bool IsSwitchInRun() = 0;
  virtual bool IsSiliconLabsDeviceIndex(int index) { return false; }
  virtual bool IsUSBDeviceNumber(std::uint8_t number) { return false; }
  virtual void SetUSBDeviceNumber(std::uint8_t number) {}
  virtual bool IsReadyForProbeDrop() = 0;
  virtual void StartFirmwareUpdate() = 0;
  virtual void StartFirmwareVerify() = 0;
  virtual void QueueSystemInfoTask() = 0;
  virtual void QueueAcknowledgementTask() = 0;
  virtual void EnableReloadLamp() = 0;
  virtual void DisableReloadLamp() = 0;
  virtual void EnableLaunchLamp() = 0;
  virtual void DisableLaunchLamp() = 0;
  virtual void DisableAllLamps() = 0;
  virtual bool StartSelfTestXBT() = 0;
  virtual bool StartSelfTestNonXBT() = 0;
  virtual void SetSelfTestOnConnect(bool on) = 0;
  virtual std::string GetModelPartNumber() = 0;
  virtual CZR40Information& GetInformation() = 0;
  virtual const CZR40Information& GetInformation() const = 0;
};

// The implementation shared by every kind of unit. A kind adds its transport and task controller (both
// members of its own), its part number, file extension, kind name and screens.
//
// The task mode decides who holds the unit: the idle task (which pings it while nothing else runs) or a
// foreground task (a drop, a self test, a firmware task, the tasks queued when communication opens), during
// which every start and lamp request is refused.
class CZR40Impl : public CZR40, public CZR40TaskControllerEventHandler {
 public:
  enum TaskMode { NoBackgroundTask = 0, IdleTaskActive = 1, IdleTaskStopped = 2, ForegroundTaskActive = 3 };
  enum SwitchMode { SwitchUnknown = 0, SwitchRun = 1, SwitchProgram = 2 };
  enum SelfTestResult { SelfTestNotRun = 1, SelfTestFailed = 2, SelfTestPassed = 3 };
  static constexpr std::size_t kLogDisplayLines = 100;

  CZR40Impl() = default;

  // Element.
  bool Configure() override { return false; }
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;

  // Unit.
  bool EnableCommunication() override;
  void DisableCommunication() override;
  bool IsCommunicationEnabled() override { return GetTaskController().IsRunning(); }
  bool IsCommunicationEstablished() override { return established_; }
  bool IsConfigurable() override { return false; }
  bool IsForegroundTaskActive() override { return taskMode_ == ForegroundTaskActive; }
  bool IsSwitchInRun() override { return switchMode_ == SwitchRun; }
  bool IsSwitchInProgram() override { return switchMode_ == SwitchProgram; }
  bool HasCurrentFirmware() override { return !firmwareUpdateIncomplete_ && information_.IsFirmwareCurrent(); }
  // Set when an update stopped after it had begun to change the program memory; cleared when a later
  // update or verification finds the whole file in it.
  void SetFirmwareUpdateIncomplete(bool on);
  bool IsFirmwareUpdateIncomplete() const { return firmwareUpdateIncomplete_; }
  // The maintenance items of the unit's menu: a unit whose identity cannot be read still takes a firmware
  // update or a self test (a drop on it is refused by CheckReadyForProbeDrop and the starts).
  bool IsReadyForProbeDrop() override { return IsCommunicationEstablished() && !IsForegroundTaskActive(); }
  bool IsIdentityRead() override { return established_ && identityRead_; }
  // The identity task's end: read, or failed (then it is made again after kIdentityRetryPauseMs, a unit
  // wait that the timing scale shortens).
  void OnIdentityRead();
  void OnIdentityReadFailed();
  static constexpr std::uint32_t kIdentityRetryPauseMs = 5000;
  void StartFirmwareUpdate() override;
  void StartFirmwareVerify() override;
  void QueueSystemInfoTask() override;
  void QueueAcknowledgementTask() override;
  void EnableReloadLamp() override;
  void DisableReloadLamp() override;
  void EnableLaunchLamp() override;
  void DisableLaunchLamp() override;
  void DisableAllLamps() override;
  bool StartSelfTestXBT() override;
  bool StartSelfTestNonXBT() override;
  void SetSelfTestOnConnect(bool on) override { selfTestsAtConnect_ = on; }
  std::string GetDeviceTypeName() override { return GetTypeName(); }
  std::string GetSerialNumberText() override { return information_.FormatSerialNumber(); }
  std::string GetPartNumberText() override { return GetModelPartNumber(); }
  std::string GetCommunicationText() override;
  std::string GetReadinessText() override;
  CZR40Information& GetInformation() override { return information_; }
  const CZR40Information& GetInformation() const override { return information_; }

  virtual bool IsFirmwareCheckEnabled() { return firmwareCheck_; }
  virtual std::string GetCurrentTaskName() { return currentTaskName_; }
  virtual void SetFirmwareCheckEnabled(bool on) { firmwareCheck_ = on; }
  bool IsSelfTestOnConnect() const { return selfTestsAtConnect_; }

  // Readiness: the first failing condition is raised as a shared_ptr<CError>. The XCTD devices (sea and air)
  // ask for it by this name.
  void CheckReadyForProbeDrop() override;
  void CheckReadyForXBPProbeDrop() override { CheckReadyForProbeDrop(); }
  void CheckReadyForXBTProbeDrop() override { CheckReadyForProbeDrop(); }
  void CheckReadyForXBTAirProbeDrop() override { CheckReadyForProbeDrop(); }
  void CheckReadyForUnsupportedFrequencyProbeDrop() override { CheckReadyForProbeDrop(); }
  void CheckReadyForXCPProbeDrop() override { CheckReadyForProbeDrop(); }
  void CheckReadyForXSVProbeDrop() override { CheckReadyForProbeDrop(); }

  // Probe drop starts: the token of the drop task's end event, empty when nothing was queued (a foreground
  // task holds the unit, the drop is gone, the controller refused the task, or no task of that family).
  CEventToken StartXBTProbeDrop(std::weak_ptr<CXBTAcquisitionBridge> bridge) override;
  CEventToken StartXSVProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) override;
  CEventToken StartXBTAirProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) override;
  CEventToken StartUnsupportedFrequencyProbeDrop(std::weak_ptr<CFrequencyProbeAcquisitionBridge>) override {
    return {};
  }
  CEventToken StartXCPProbeDrop(std::weak_ptr<CXCPAcquisitionBridge> bridge) override;
  CEventToken StartXBPProbeDrop(std::weak_ptr<CXBPAcquisitionBridge> bridge) override;
  CEventToken StartXCTDProbeDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                 std::uint8_t skipLauncherChecks) override;
  CEventToken StartXCTDTestDeviceDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                      std::uint8_t skipLauncherChecks) override;
  CEventToken StartXCTDAirProbeDrop(std::shared_ptr<CXCTDTSKAirAcquisitionBridge> bridge) override;

  // The drop tasks of each family; null where no task of that family is built.
  virtual std::shared_ptr<CZR40Task> CreateXBTProbeDropTask(std::weak_ptr<CXBTAcquisitionBridge> bridge);
  virtual std::shared_ptr<CZR40Task> CreateXSVProbeDropTask(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge);
  virtual std::shared_ptr<CZR40Task> CreateXBTAirProbeDropTask(
      std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge);
  virtual std::shared_ptr<CZR40Task> CreateXCPProbeDropTask(std::weak_ptr<CXCPAcquisitionBridge> bridge);
  virtual std::shared_ptr<CZR40Task> CreateXBPProbeDropTask(std::weak_ptr<CXBPAcquisitionBridge> bridge);
  virtual std::shared_ptr<CZR40Task> CreateXCTDProbeDropTask(std::weak_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                                             std::uint8_t skipLauncherChecks);
  virtual std::shared_ptr<CZR40Task> CreateXCTDTestDeviceDropTask(std::weak_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                                                  std::uint8_t skipLauncherChecks);
  virtual std::shared_ptr<CZR40Task> CreateXCTDAirProbeDropTask(std::weak_ptr<CXCTDTSKAirAcquisitionBridge> bridge);
  // The maintenance tasks of the self tests and the firmware; null where none is built.
  virtual std::shared_ptr<CZR40Task> CreateSelfTestXBTTask();
  virtual std::shared_ptr<CZR40Task> CreateSelfTestNonXBTTask();
  virtual std::shared_ptr<CZR40Task> CreateFirmwareUpdateTask();
  virtual std::shared_ptr<CZR40Task> CreateFirmwareVerifyTask();

  CLog& GetLog() { return log_; }

  // Controller events (GUI thread).
  void OnCommunicationOpened() override;
  void OnCommunicationClosed() override;
  void OnTaskFinished() override { RefreshFrame(); }
  void OnTaskError(std::uint32_t sequence) override;
  void SetCurrentTaskName(std::string name) override;
  void ClearCurrentTaskName(std::shared_ptr<CZR40Task> task) override;

  virtual CZR40TaskController& GetTaskController() = 0;
  virtual const CZR40TaskController& GetTaskController() const = 0;
  virtual CZR40Transport& GetTransport() = 0;
  virtual const CZR40Transport& GetTransport() const = 0;

  void SetSwitchModeRun();
  void SetSwitchModeProgram();
  void SetSwitchModeUnknown();
  void SetSelfTestXBTResult(bool passed);
  void SetSelfTestNonXBTResult(bool passed);
  bool HasSelfTestXBTRun() const { return xbtSelfTest_ != SelfTestNotRun; }
  bool HasSelfTestNonXBTRun() const { return nonXbtSelfTest_ != SelfTestNotRun; }
  bool IsSelfTestXBTPassed() const { return xbtSelfTest_ == SelfTestPassed; }
  bool IsSelfTestNonXBTPassed() const { return nonXbtSelfTest_ == SelfTestPassed; }
  // The idle task's link reports change nothing: only the controller opens and closes the link. A ping answer
  // handled after communication was disabled would otherwise mark a disabled unit ready for a drop.
  void NotifyCommunicationEstablished() {}
  void NotifyCommunicationLost() {}
  int GetTaskMode() const { return taskMode_; }
  int GetSwitchMode() const { return switchMode_; }

  void StartIdleTask();
  void StopIdleTask();
  void EndIdleForForegroundTask();
  void OpenLog();

 protected:
  // Queues the task; true when the controller accepted it.
  bool Queue(std::shared_ptr<CZR40Task> task);

 private:
  template <class Bridge, class Create>
  CEventToken StartDrop(std::weak_ptr<Bridge> bridge, Create create);
  void LampRequest(std::shared_ptr<CZR40Task> task);
  bool SelfTestRequest(std::shared_ptr<CZR40Task> task);
  void FirmwareRequest(std::shared_ptr<CZR40Task> task);
  void ShortRequest(std::shared_ptr<CZR40Task> task);

  // Drops queued before the unit said who it is: their device information, told when it has.
  std::vector<std::function<void()>> untoldDeviceInformation_;
  struct CIdentityRetryTarget : CTimerTarget {
    explicit CIdentityRetryTarget(CZR40Impl& unit) : unit(unit) {}
    void OnTimer() override;
    CZR40Impl& unit;
  };

  CLog log_;
  CIdentityRetryTarget identityRetryTarget_{*this};
  CTimerWithTarget identityRetryTimer_{identityRetryTarget_};
  bool identityRead_ = false;  // since communication was last established
  CEventToken idleEndToken_;
  std::string currentTaskName_;
  CZR40Information information_;
  int switchMode_ = SwitchUnknown;
  int taskMode_ = NoBackgroundTask;
  int xbtSelfTest_ = SelfTestNotRun;
  int nonXbtSelfTest_ = SelfTestNotRun;
  bool firmwareCheck_ = false;
  bool firmwareUpdateIncomplete_ = false;
  bool established_ = false;
  bool selfTestsAtConnect_ = false;
};
