/*
 * Runs a ZR60-family unit over a serial port: it keeps the port number and baud rate and turns
 * requests for drops and firmware work into tasks. EnableCommunication hands the settings to the
 * transport before the shared unit code goes on. Once the line is open, a firmware version query
 * is queued, and its end writes the version back into this object. Drop tasks hold only a weak
 * reference to their bridge and write to the unit's log.
 */
#include "acquisition/serial/zr40_serialport.h"

#include "acquisition/frequency_probe_drop_task.h"
#include "acquisition/serial/zr40_task_firmware_version_serial.h"
#include "acquisition/zr60/zr60_task_firmwareupdate.h"
#include "acquisition/zr60/zr60_task_xcp.h"
#include "acquisition/zr60/zr60_task_xctd.h"
#include "foundation/met_file_io.h"
#include "foundation/program_folders.h"

namespace {
// Borrowed, not owned: whoever registers the screens keeps them alive until they are replaced or
// removed.
CZR40SerialPortScreens* g_serialScreens = nullptr;

// The whole text must match: "806497-3" is a ZRC60, while "806497-4" or an empty text falls
// through to the generic ZR60 names.
bool IsZRC60(const std::string& part) { return part == "806497-3" || part == "806521-3"; }
bool IsZRR60(const std::string& part) { return part == "806452-3" || part == "806488-3"; }
}  // namespace

CZR40SerialPortScreens* SetZR40SerialPortScreens(CZR40SerialPortScreens* screens) {
  CZR40SerialPortScreens* previous = g_serialScreens;
  g_serialScreens = screens;
  return previous;
}

// The controller takes references to the transport and to this object. The transport is declared
// before the controller, so it is built first and destroyed last; keep that order of the members.
CZR40SerialPort::CZR40SerialPort(CZR40SerialPortManager* manager) : manager_(manager), controller_(transport_, *this) {}

// The controller's thread uses this object's transport and reports to its handler: it stops before
// either goes.
CZR40SerialPort::~CZR40SerialPort() { controller_.Stop(); }

std::string CZR40SerialPort::TypeNameFor(const std::string& partNumber) {
  if (IsZRC60(partNumber)) return "ZRC60 Serial Port";
  if (IsZRR60(partNumber)) return "ZRR60 Serial Port";
  return "ZR60 Serial Port";
}

// For "806497-3" the result is "ZRC60 Serial Port (part number 806497-3)". An unknown part number
// is left out of the text, which says "(custom)" instead.
std::string CZR40SerialPort::ModelTextFor(const std::string& partNumber) {
  if (IsZRC60(partNumber) || IsZRR60(partNumber))
    return TypeNameFor(partNumber) + " (part number " + partNumber + ")";
  return "ZR60 Serial Port (custom)";
}

std::string CZR40SerialPort::AddCaption() {
  const std::string title = GetProgramTitle();
  if (title == "Pelagon") return "Add ZRC60 Serial/USB Port...";
  if (title == "Zedezodora") return "Add ZRR60 Serial Port...";
  return "Add ZR60 Serial/USB Port...";
}

// A refused number leaves the old one in place without a message. An accepted one reaches the
// transport at the next EnableCommunication, not at once.
void CZR40SerialPort::SetPortNumber(std::uint32_t number) {
  if (number >= 1 && number <= kMaxPortNumber) portNumber_ = number;
}

void CZR40SerialPort::SetBaudRate(std::uint32_t rate) {
  if (rate >= 1 && rate <= kMaxBaudRate) baudRate_ = rate;
}

// False means either that the operator cancelled or that no screens are registered; the caller
// can't tell which.
bool CZR40SerialPort::Configure() {
  if (!g_serialScreens) return false;
  return g_serialScreens->ShowConfiguration(*this, AddCaption());
}

void CZR40SerialPort::WriteTo(std::ostream& stream) {
  CZR40Impl::WriteTo(stream);
  MetFileIO::WriteElement<std::uint32_t>(stream, portNumber_, "ZR40SRPORT");
  MetFileIO::WriteElement<std::uint32_t>(stream, baudRate_, "ZR40SRBAUD");
}

// Reads in the order WriteTo writes: the shared unit's part first, then the two serial settings.
// The locals start from the present values, so a setting the reader doesn't fill in stays as it
// was.
void CZR40SerialPort::ReadFrom(std::istream& stream) {
  CZR40Impl::ReadFrom(stream);
  std::uint32_t port = portNumber_;
  std::uint32_t baud = baudRate_;
  MetFileIO::CFileReader reader;
  reader.AddElement<std::uint32_t>("ZR40SRPORT", &port);
  reader.AddElement<std::uint32_t>("ZR40SRBAUD", &baud);
  reader.Read(stream);
  portNumber_ = port;
  baudRate_ = baud;
}

bool CZR40SerialPort::EnableCommunication() {
  // Must come before the shared code below: the transport copies its settings when it opens, and
  // until this call it holds its own 9600 baud instead of the unit's rate, 115200 by default. Byte
  // size, parity and stop bits stay as the transport set them.
  transport_.SetPortSettings(static_cast<int>(portNumber_), static_cast<int>(baudRate_), kReadIntervalMs);
  // Opened before the line is written: a new unit's log drops every line until it is open, which would lose
  // the configuration its first connect uses.
  OpenLog();
  GetLog().Write(GetTypeName() + " configuration: " + transport_.GetPortSettings().GetDescription());
  return CZR40Impl::EnableCommunication();
}

std::shared_ptr<CZR40Task> CZR40SerialPort::CreateXSVProbeDropTask(
    std::weak_ptr<CFrequencyProbeAcquisitionBridge> bridge) {
  return std::make_shared<CPelagonXSVRecordAcqProbeDropTask>(std::move(bridge), &GetLog());
}

std::shared_ptr<CZR40Task> CZR40SerialPort::CreateXCPProbeDropTask(std::weak_ptr<CXCPAcquisitionBridge> bridge) {
  return std::make_shared<CZrc60PelagonXcpTask>(std::move(bridge), &GetLog());
}

// The bridge goes on as a weak pointer, so a waiting task doesn't keep it alive. The lambda
// captures by reference, so it has to run before this method returns. Any nonzero
// skipLauncherChecks counts as true.
CEventToken CZR40SerialPort::StartXCTDProbeDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                                std::uint8_t skipLauncherChecks) {
  return StartDrop(std::weak_ptr<CXCTDTSKAcquisitionBridge>(bridge), [&](auto b) {
    return std::make_shared<CXCTDTSKRecordAcqTaskForProbes>(std::move(b), &GetLog(), skipLauncherChecks != 0);
  });
}

CEventToken CZR40SerialPort::StartXCTDTestDeviceDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge> bridge,
                                                     std::uint8_t skipLauncherChecks) {
  return StartDrop(std::weak_ptr<CXCTDTSKAcquisitionBridge>(bridge), [&](auto b) {
    return std::make_shared<CXCTDTSKRecordAcqTaskForTestDevice>(std::move(b), &GetLog(),
                                                                skipLauncherChecks != 0);
  });
}

void CZR40SerialPort::StartFirmwareUpdate() {
  FirmwareRequest(std::make_shared<CZR60FirmwareUpdateTask>(this));
}

// The version query is queued before the shared handler runs, so it stands ahead of anything that
// handler queues.
void CZR40SerialPort::OnCommunicationOpened() {
  Queue(std::make_shared<CPelagonFirmwareVersionSerialPortTask>(this));
  CZR40Impl::OnCommunicationOpened();
}

// The shared unit finishes its own handling first, so the manager is told about a unit that is
// already up to date. A unit made without a manager tells nobody.
void CZR40SerialPort::OnTaskFinished() {
  CZR40Impl::OnTaskFinished();
  if (manager_) manager_->OnSerialPortUnitTaskFinished(GetName(), this);
}
