#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/xbp_probe_drop_device.h"
#include "acquisition/xbt_probe_drop_device.h"
#include "acquisition/xcp_probe_drop_device.h"
#include "acquisition/xctd_air_probe_drop_device.h"
#include "acquisition/xctd_probe_drop_device.h"
#include "acquisition/zr40_information.h"
#include "acquisition/zr40_task_controller.h"
#include "foundation/event.h"
#include "foundation/log.h"
#include "foundation/timer.h"
#include "framework/system_element.h"
#include "probes/frequency_probe_drop_device.h"

class CZR40Transport;

// An acquisition unit: a configurable element that every probe family's drop reaches through its device
// interface, and that the unit manager, the maintenance tasks, the status views and the application use.
// Abstract, and it adds no data: a unit of the application's tests derives from it as well. GUI thread only.
class CZR40 : public CSystemElement,
              public CXBTProbeDropDevice,
              public CXCPProbeDropDevice,
              public CXBPProbeDropDevice,
              public CXCTDTSKProbeDropDevice,
              public CXCTDTSKAirProbeDropDevice,
              public CFrequencyProbeDropDevice {
 public:
  ~CZR40() override { DestroyWindow(); }

  std::string GetCaption() override { return GetName(); }
  std::string GetIconName() override { return "ZR40ICON"; }

  virtual bool EnableCommunication() = 0;
  virtual void DisableCommunication() = 0;
  virtual bool IsCommunicationEnabled() = 0;
  virtual bool IsCommunicationEstablished() = 0;
  virtual bool IsConfigurable() = 0;
  virtual bool IsForegroundTaskActive() = 0;
  virtual bool IsSwitchInRun() = 0;
  virtual bool IsSwitchInProgram() = 0;
  virtual bool HasCurrentFirmware() = 0;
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
  virtual std::string GetDeviceName() = 0;
  virtual std::string GetDeviceTypeName() = 0;
  virtual std::string GetSerialNumberText() = 0;
  virtual std::string GetPartNumberText() = 0;
  virtual std::string GetCommunicationText() = 0;
  virtual std::string GetReadinessText() = 0;
  // The kind's part number text (the serial-port unit's status frame calls it its class part number text).
  virtual std::string GetModelPartNumber() = 0;
  virtual CZR40Information& GetInformation() = 0;
  virtual const CZR40Information& GetInformation() const = 0;
  // Whether the unit has told who it is since communication was established: without it the host's status
  // query would report Ready for a unit whose every drop start is refused (a plainly wrong result).
  virtual bool IsIdentityRead() = 0;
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
  // A broken-off update counts as old firmware: else the device list and the host would offer as current a
  // unit that runs a partly written program.
  bool HasCurrentFirmware() override {
    return !firmwareUpdateIncomplete_ && information_.IsFirmwareCurrent();
  }
  // The maintenance items of the unit's menu: a unit whose identity cannot be read still takes a firmware
  // update or a self test (a drop on it is refused by CheckReadyForProbeDrop and the starts).
  bool IsReadyForProbeDrop() override { return IsCommunicationEstablished() && !IsForegroundTaskActive(); }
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
  std::string GetDeviceName() override { return GetName(); }
  std::string GetDeviceTypeName() override { return GetTypeName(); }
  std::string GetSerialNumberText() override { return information_.FormatSerialNumber(); }
  std::string GetPartNumberText() override { return GetModelPartNumber(); }
  std::string GetCommunicationText() override;
  std::string GetReadinessText() override;
  CZR40Information& GetInformation() override { return information_; }
  const CZR40Information& GetInformation() const override { return information_; }
  bool IsIdentityRead() override { return established_ && identityRead_; }

  virtual bool IsFirmwareCheckEnabled() { return firmwareCheck_; }
  virtual std::string GetCurrentTaskName() { return currentTaskName_; }
  virtual void SetFirmwareCheckEnabled(bool on) { firmwareCheck_ = on; }

  // Readiness: the first failing condition is raised as a shared_ptr<CError>. The XCTD devices (sea and air)
  // ask for it by this name.
  void CheckReadyForProbeDrop() override;
  void CheckReadyForXBPProbeDrop() override { CheckReadyForProbeDrop(); }
  void CheckReadyForXBTProbeDrop() override { CheckReadyForProbeDrop(); }
  void CheckReadyForXBTAirProbeDrop() override { CheckReadyForProbeDrop(); }
  void CheckReadyForUnsupportedFrequencyProbeDrop() override { CheckReadyForProbeDrop(); }
  void CheckReadyForXCPProbeDrop() override { CheckReadyForProbeDrop(); }
  // The unit's names for the XCTD checks; the XCTD device interfaces name theirs CheckReadyForProbeDrop and
  // reach the check above directly.
  virtual void CheckReadyForXCTDProbeDrop() { CheckReadyForProbeDrop(); }
  virtual void CheckReadyForXCTDAirProbeDrop() { CheckReadyForProbeDrop(); }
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

  // The XSV and XCP drop tasks, which a kind may make of its own.
  virtual std::shared_ptr<CZR40Task> CreateXSVProbeDropTask(
      std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge);
  virtual std::shared_ptr<CZR40Task> CreateXCPProbeDropTask(std::weak_ptr<CXCPAcquisitionBridge> bridge);

  virtual CLog& GetLog() { return log_; }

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

  void StartIdleTask();
  void StopIdleTask();
  void EndIdleForForegroundTask();
  void OpenLog();

  // Read by the tests alone: they wait for the unit's task state and check what enabling and loading set,
  // which nothing of the program shows.
  bool IsSelfTestOnConnect() const { return selfTestsAtConnect_; }
  int GetTaskMode() const { return taskMode_; }
  int GetSwitchMode() const { return switchMode_; }
  // Set when an update stopped after it had begun to change the program memory; cleared when a later
  // update or verification finds the whole file in it.
  void SetFirmwareUpdateIncomplete(bool on);
  bool IsFirmwareUpdateIncomplete() const { return firmwareUpdateIncomplete_; }
  // The identity task's end: read, or failed (then it is made again after kIdentityRetryPauseMs, a unit
  // wait that the timing scale shortens).
  void OnIdentityRead();
  void OnIdentityReadFailed();
  static constexpr std::uint32_t kIdentityRetryPauseMs = 5000;

 protected:
  // Queues the task; true when the controller accepted it.
  bool Queue(std::shared_ptr<CZR40Task> task);
  // The steps of every probe drop start, with the family's task made by `create` (a kind's own start hands
  // its own task in).
  template <class Bridge, class Create>
  CEventToken StartDrop(std::weak_ptr<Bridge> bridge, Create create);
  // A firmware update or verification request with its task.
  void FirmwareRequest(std::shared_ptr<CZR40Task> task);

 private:
  void LampRequest(std::shared_ptr<CZR40Task> task);
  bool SelfTestRequest(std::shared_ptr<CZR40Task> task);
  void ShortRequest(std::shared_ptr<CZR40Task> task);
  void TellDeviceInformationLater(std::function<void()> tell) {
    untoldDeviceInformation_.push_back(std::move(tell));
  }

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

template <class Bridge, class Create>
CEventToken CZR40Impl::StartDrop(std::weak_ptr<Bridge> bridge, Create create) {
  // A unit that answers but has not told who it is gets no drop: the drop would be stored without the serial
  // number the unit has, which unit measured it lost. One not reached yet is waited for by it.
  if (IsForegroundTaskActive() || (established_ && !identityRead_)) return {};
  {
    std::shared_ptr<Bridge> drop = bridge.lock();
    if (!drop) return {};
    // A unit not reached yet tells its serial number once it has said who it is: the drop waits for that.
    auto tell = [this, bridge] {
      if (std::shared_ptr<Bridge> waiting = bridge.lock()) {
        const std::string serialNumber = GetSerialNumberText();
        const std::string partNumber = GetPartNumberText();
        const std::string typeName = GetDeviceTypeName();
        const std::string name = GetDeviceName();
        waiting->SetDeviceInformation(name, typeName, partNumber, serialNumber);
      }
    };
    if (identityRead_)
      tell();
    else
      TellDeviceInformationLater(tell);
  }
  std::shared_ptr<CZR40Task> task = create(std::move(bridge));
  if (!task) return {};
  // Run only once the unit has said who it is on the link it runs on, whenever that opens.
  task->SetWaitsForIdentity();
  CEventToken token(task->GetEndEvent());
  // A task the controller refused never runs: a token for it would tell the drop it had started, and holding
  // the unit for it would refuse every later request with "Probe drop in progress" while nothing runs.
  if (!Queue(task)) return {};
  EndIdleForForegroundTask();
  RefreshFrame();
  return token;
}
