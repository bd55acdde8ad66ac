#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/management/zr40_transport_managers.h"
#include "acquisition/serial/zr40_serialport_transport.h"
#include "acquisition/zr40.h"

class CZR40SerialPort;

// The unit's screens, registered by the Qt screens (tests register scripted ones): the configuration
// dialog. Without them the dialog answers false (cancelled).
class CZR40SerialPortScreens {
 public:
  virtual ~CZR40SerialPortScreens() = default;
  // Shows the port and baud rate of the unit in an OK/Cancel dialog with the caption; on OK stores the port,
  // then the baud rate, and answers true. A baud rate that is no decimal integer keeps the old one (the port
  // is already stored) and is told in a box.
  virtual bool ShowConfiguration(CZR40SerialPort& unit, const std::string& caption) = 0;
};
// Returns the previous one; null removes it.
CZR40SerialPortScreens* SetZR40SerialPortScreens(CZR40SerialPortScreens* screens);

// A ZR60-family unit (ZRC60, ZRR60) on a serial port. Its port number and baud rate are settings of the
// unit; its type and model texts follow the part number the unit reports. XCP drops read the unit's frame
// stream, XCTD and XSV drops fetch the unit's ring in blocks; every other family runs the shared tasks.
class CZR40SerialPort : public CZR40Impl {
 public:
  static constexpr const char* kFileExtension = ".zr40_serialport";
  static constexpr const char* kFrameKind = "ZR60 Serial Port status";
  static constexpr std::uint32_t kReadIntervalMs = 30;
  static constexpr std::uint32_t kMaxPortNumber = 100;
  static constexpr std::uint32_t kMaxBaudRate = 10000000;

  explicit CZR40SerialPort(CZR40SerialPortManager* manager);
  ~CZR40SerialPort() override;

  static std::string FileExtension() { return kFileExtension; }
  // By part number text: "ZRC60 Serial Port", "ZRR60 Serial Port", or "ZR60 Serial Port" for any other.
  static std::string TypeNameFor(const std::string& partNumber);
  static std::string ModelTextFor(const std::string& partNumber);
  // The dialog caption and the manager's menu entry, by program title.
  static std::string AddCaption();

  // Element.
  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override { return kFileExtension; }
  std::string GetTypeName() override { return TypeNameFor(GetInformation().GetPartNumber()); }
  CElementFrame* CreateFrame() override { return CreateRegisteredFrame(kFrameKind); }

  // Unit.
  bool EnableCommunication() override;
  bool IsConfigurable() override { return true; }
  void StartFirmwareUpdate() override;
  void StartFirmwareVerify() override {}
  std::string GetModelPartNumber() override { return GetInformation().GetPartNumber(); }

  CEventToken StartXCTDProbeDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                 std::uint8_t skipLauncherChecks) override;
  CEventToken StartXCTDTestDeviceDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                      std::uint8_t skipLauncherChecks) override;
  std::shared_ptr<CZR40Task> CreateXSVProbeDropTask(std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) override;
  std::shared_ptr<CZR40Task> CreateXCPProbeDropTask(std::weak_ptr<CXCPAcquisitionBridge> bridge) override;

  void OnCommunicationOpened() override;
  void OnTaskFinished() override;
  CZR40TaskController& GetTaskController() override { return controller_; }
  const CZR40TaskController& GetTaskController() const override { return controller_; }
  CZR40Transport& GetTransport() override { return transport_; }
  const CZR40Transport& GetTransport() const override { return transport_; }
  // Added after the shared unit's operations: the model text by part number, and the unit's ZR60 serial
  // number that the status frame shows.
  virtual std::string GetModelText() { return ModelTextFor(GetInformation().GetPartNumber()); }
  virtual std::string GetSerialNumberDisplayText() { return GetInformation().GetZR60SerialNumber(); }

  std::uint32_t GetPortNumber() const { return portNumber_; }
  std::uint32_t GetBaudRate() const { return baudRate_; }
  // Values outside 1 to 100 (port) or 1 to 10000000 (baud rate) are ignored.
  void SetPortNumber(std::uint32_t number);
  void SetBaudRate(std::uint32_t rate);
  void SetFirmwareVersionText(std::string text) { firmwareVersion_ = std::move(text); }
  std::string GetFirmwareVersionText() const { return firmwareVersion_; }

 private:
  std::string firmwareVersion_;
  std::uint32_t portNumber_ = 1;
  std::uint32_t baudRate_ = 115200;
  CZR40SerialPortManager* manager_;
  CZR40SerialPortTransport transport_;
  CZR40TaskControllerImpl controller_;
};
