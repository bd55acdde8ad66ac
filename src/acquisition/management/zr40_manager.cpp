/*
 * Holds the application's acquisition units, creates them by kind or file extension, and switches
 * their communication on and off. The finders and probes report what answered; the manager matches
 * each report to a unit it holds, by serial number, name or MAC address, and updates that unit or
 * adds a new one. A unit found this way is named and switched on before it joins the collection
 * and gets a row in the manager's frame. Ethernet and serial port units are renamed later, when a
 * finished task has made their identity available. Settings for the searches and the self test are
 * stored with the collection.
 */
#include "acquisition/management/zr40_manager.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "acquisition/management/daq_creator.h"
#include "acquisition/management/zr40_popup_menus.h"
#include "acquisition/serial/zr40_serialport.h"
#include "acquisition/usb/zr40_usb_siliconlabs.h"
#include "acquisition/usb/zr40_usb_siliconlabs_devicedriver.h"
#include "acquisition/usb/zr40_usb_siliconlabs_finder.h"
#include "acquisition/zr60/zr60_ethernet.h"
#include "foundation/error.h"
#include "foundation/met_file_io.h"
#include "foundation/paths.h"
#include "foundation/user_interaction.h"

namespace {

// Not owned, and null when there are no screens: the manager then works without frames.
CZR40ManagerScreens* g_managerScreens = nullptr;

// The unit's port can be set through the environment so that tests and the simulated unit run on loopback;
// unset (or unreadable) it is the unit's fixed port.
std::uint16_t UnitPortSetting() {
  const char* value = std::getenv("PELAGON_ZR40_PORT");
  if (!value || !*value) return CZR40EthernetTransport::kDefaultPort;
  char* end = nullptr;
  const long port = std::strtol(value, &end, 10);
  // The whole text must be a number from 1 to 65535. "5000" is taken, while "5000x", "0" and
  // "70000" give the default port.
  if (*end != '\0' || port <= 0 || port > 65535) return CZR40EthernetTransport::kDefaultPort;
  return static_cast<std::uint16_t>(port);
}

// The value of a serial number text: its leading decimal digits, 0 without any.
long long SerialValue(const std::string& text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Stops before a long run of digits could overflow; real comparisons end at the first other
    // character, so "00123-A" counts as 123.
    if (value > 1000000000000LL) break;
  }
  return value;
}

// These part numbers occur on both Ethernet and serial port units, so they decide a name's prefix
// but not the kind of connection.
bool IsZRC60PartNumber(const std::string& part) { return part == "806497-3" || part == "806521-3"; }

// The extension of a path: from the last "." of its file name on, empty without one.
std::string ExtensionOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a directory: "/data.d/unit" has no extension,
  // "/data.d/unit.zr40_serialport" has one.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return path.substr(dot);
}

}  // namespace

// Returns the previous screens so that a caller can put them back. The constructor makes the
// manager's own frame from the value set at that time, so a later change does not give an existing
// manager that frame.
CZR40ManagerScreens* SetZR40ManagerScreens(CZR40ManagerScreens* screens) {
  CZR40ManagerScreens* previous = g_managerScreens;
  g_managerScreens = screens;
  return previous;
}

CZR40Manager::CZR40Manager(CSystemNavigator* navigator)
    : CNavigableSystemComponent<CZR40>(navigator), ethernetUnitPort(UnitPortSetting()) {
  SetName(kCaption);
  unitPopupMenu = std::make_unique<CZR40PopupMenu>(this);
  managerPopupMenu = std::make_unique<CZR40ManagerPopupMenu>(this);
  ethernetFinder = std::make_unique<CZR40EthernetFinder>(this);
  usbFinder = std::make_unique<CZR40SiliconLabsUSBFinder>(*this);
  if (g_managerScreens) managerFrame.reset(g_managerScreens->CreateOwnFrame(*this));
  log.Open("zr40s", 100);
  log.OpenFile();
  LoadSiliconLabsUSBLibrary();
  log.WriteSoftwareVersion();
}

CZR40Manager::~CZR40Manager() {
  // Windows, menus and finders go first, since they were given this manager and must not reach it
  // while the units are being shut down.
  DestroyWindow();
  managerFrame.reset();
  unitPopupMenu.reset();
  managerPopupMenu.reset();
  ethernetFinder.reset();
  usbFinder.reset();
  // Every unit stops talking before the manager's log and interfaces go: a unit's last reports reach them.
  for (auto& element : elements)
    if (CZR40* unit = AsUnit(element)) unit->DisableCommunication();
  // No unit thread is inside the USB library any more.
  UnloadSiliconLabsUSBLibrary();
  for (auto& element : elements) element->DestroyWindow();
  // The units are let go here rather than by the member destructors, so those held only by the
  // collection end while the manager they were given still has its log and other members.
  elements.clear();
}

// ---- Element

void CZR40Manager::ShowPopupMenu() { managerPopupMenu->Show(); }

void CZR40Manager::ShowChildPopupMenu(CSystemNavigatorElement* child) {
  if (!child) return;
  // The caption serves as the unit's name, so the two must stay the same for the menu to appear.
  ElementPtr element = FindByName(child->GetCaption());
  if (!element) return;
  unitPopupMenu->Show(element->GetName(), element->IsCommunicationEnabled());
}

bool CZR40Manager::Configure() {
  if (managerFrame) managerFrame->ShowInCloseDialog();
  return true;
}

void CZR40Manager::WriteTo(std::ostream& stream) {
  CNavigableSystemComponent<CZR40>::WriteTo(stream);
  // The tags here must match those in ReadFrom, and the flags are written as 1 or 0 because
  // ReadFrom takes only 1 as on.
  MetFileIO::WriteElement<std::uint8_t>(stream, searchZR60Serial ? 1 : 0, "ZR60SERIAL");
  MetFileIO::WriteElement<std::uint8_t>(stream, searchZR40USB ? 1 : 0, "ZR40SASUSB");
  MetFileIO::WriteElement<std::uint8_t>(stream, searchZR40LegacyUSB ? 1 : 0, "ZR40SASLEG");
  MetFileIO::WriteElement<std::uint8_t>(stream, selfTestNewUnits ? 1 : 0, "ZR40SLFCHK");
  MetFileIO::WriteElementInformation(stream, *ethernetFinder, "ZR40ETHFDR");
}

void CZR40Manager::ReadFrom(std::istream& stream) {
  CNavigableSystemComponent<CZR40>::ReadFrom(stream);
  // The units' order cannot be arranged here: only names of units already held are kept, and the units that
  // LoadAll adds follow in the order it adds them.
  DropUnknownFromDisplayOrder();
  // The reader needs bytes to write to, not bools. They start with the current settings, so a
  // value the reader does not set remains as it was.
  std::uint8_t serial = searchZR60Serial;
  std::uint8_t usb = searchZR40USB;
  std::uint8_t legacy = searchZR40LegacyUSB;
  std::uint8_t selfTest = selfTestNewUnits;
  MetFileIO::CFileReader reader;
  reader.AddElement<std::uint8_t>("ZR60SERIAL", &serial);
  reader.AddElement<std::uint8_t>("ZR40SASUSB", &usb);
  reader.AddElement<std::uint8_t>("ZR40SASLEG", &legacy);
  reader.AddElement<std::uint8_t>("ZR40SLFCHK", &selfTest);
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CZR40EthernetFinder>>("ZR40ETHFDR",
                                                                                             ethernetFinder.get()));
  reader.Read(stream);
  searchZR60Serial = serial == 1;
  searchZR40USB = usb == 1;
  searchZR40LegacyUSB = legacy == 1;
  selfTestNewUnits = selfTest == 1;
}

// ---- Collection hooks

void CZR40Manager::GetTypes(CNewElementDialog& form) {
  // The numbers given here come back as the kind in NewElement, so each needs a case there.
  form.AddType(CZR40Ethernet::kModelText, CZR40Ethernet::kPartNumberValue);
  form.AddType(kSiliconLabsUSBModelText, kSiliconLabsUSBKind);
}

CSystemComponentFrame* CZR40Manager::CreateManagerFrame() {
  return g_managerScreens ? g_managerScreens->CreateManagerFrame(*this) : nullptr;
}

std::shared_ptr<CZR40Ethernet> CZR40Manager::MakeEthernetUnit(CZR40Ethernet* unit) {
  // The shared pointer takes ownership before anything else is done. Ethernet units of both models
  // come through here, so the port setting reaches those found by a search as well as those made
  // by hand or from a file.
  std::shared_ptr<CZR40Ethernet> held(unit);
  held->GetEthernetTransport().SetPort(ethernetUnitPort);
  return held;
}

CZR40Manager::ElementPtr CZR40Manager::NewElement(int kindId) {
  switch (kindId) {
    case CZR40Ethernet::kPartNumberValue:
      return MakeEthernetUnit(new CZR40Ethernet(this));
    case CZR60Ethernet::kPartNumberValue:
      return MakeEthernetUnit(new CZR60Ethernet(this));
    case kSiliconLabsUSBKind:
      // A negative index makes a unit without a device; AddUSBUnit can give it one when its serial
      // number answers.
      return CreateSiliconLabsUSBUnit(-1);
    // The three serial port kinds give the same class of unit.
    case 8062744:
    case 8065363:
    case 8065493:
      return CreateSerialPortUnit();
    case 9140673:
      // Device 0 is only a starting value: a probe sets the real number once the unit's serial
      // number is found.
      return IsSupported() ? CreateLegacyUSBUnit(0) : nullptr;
    default:
      return nullptr;
  }
}

CZR40Manager::ElementPtr CZR40Manager::NewElementFromFile(std::string path) {
  // The extension alone decides the class, and the comparison is case sensitive, so these texts
  // must agree with what the units return as their file extension. An unknown one gives null.
  const std::string extension = ExtensionOf(path);
  if (extension == CZR40Ethernet::kFileExtension) return MakeEthernetUnit(new CZR40Ethernet(this));
  if (extension == CZR60Ethernet::kFileExtension) return MakeEthernetUnit(new CZR60Ethernet(this));
  if (extension == ".zr40_806319") return CreateSiliconLabsUSBUnit(-1);
  if (extension == ".zr40_serialport") return CreateSerialPortUnit();
  if (extension == ".zr40_914067_3" && IsSupported()) return CreateLegacyUSBUnit(0);
  return nullptr;
}

bool CZR40Manager::ConfigureElement(std::string name) {
  ElementPtr element = FindByName(name);
  // Refuses without a message, unlike RefuseWhileAcquiring.
  if (!element || element->IsForegroundTaskActive()) return false;
  return element->Configure();
}

bool CZR40Manager::RefuseWhileAcquiring(const std::string& name) {
  ElementPtr element = FindByName(name);
  // An unknown name is not refused here; the operation that follows has to deal with it.
  if (!element || !element->IsForegroundTaskActive()) return false;
  ::ShowMessage(kBusyMessage);
  return true;
}

bool CZR40Manager::RemoveInteractive(std::string name) {
  if (RefuseWhileAcquiring(name)) return false;
  return CNavigableSystemComponent<CZR40>::RemoveInteractive(name);
}

// ---- Own operations

void CZR40Manager::SwitchOn(CZR40& unit) {
  // Set before communication starts, so that the choice is in place when the unit connects.
  unit.SetSelfTestOnConnect(selfTestNewUnits);
  unit.EnableCommunication();
}

CZR40Manager::ElementPtr CZR40Manager::AddUnitInteractive() {
  ElementPtr element = NewElementInteractive();
  CZR40* unit = AsUnit(element);
  // The result is not used: the unit stays in the collection even when its configuration is
  // cancelled.
  if (unit) unit->Configure();
  return element;
}

bool CZR40Manager::EnableUnit(std::string name) {
  ElementPtr element = FindByName(name);
  CZR40* unit = AsUnit(element);
  if (!unit) return false;
  // Stopping first makes this a restart for a unit that is already on. The self test choice is
  // left as it was, because SwitchOn is not used.
  unit->DisableCommunication();
  unit->EnableCommunication();
  return true;
}

bool CZR40Manager::DisableUnit(std::string name) {
  ElementPtr element = FindByName(name);
  CZR40* unit = AsUnit(element);
  if (!unit) return false;
  if (unit->IsForegroundTaskActive()) {
    ::ShowMessage(kBusyMessage);
    return false;
  }
  unit->DisableCommunication();
  return true;
}

CZR40Manager::ElementPtr CZR40Manager::ToggleCommunication(std::string name) {
  ElementPtr element = FindByName(name);
  if (CZR40* unit = AsUnit(element)) {
    if (unit->IsCommunicationEnabled())
      unit->DisableCommunication();
    else
      unit->EnableCommunication();
  }
  return element;
}

CZR40Manager::ElementPtr CZR40Manager::FindBySerialNumber(std::string serial) {
  const long long wanted = SerialValue(serial);
  for (auto& element : elements) {
    const std::string text = element->GetSerialNumberText();
    // A unit without a serial number text would count as 0 and so match any wanted text that has
    // no leading digits.
    if (text.empty()) continue;
    if (SerialValue(text) == wanted) return element;
  }
  return nullptr;
}

bool CZR40Manager::IsAnyForegroundTaskActive() {
  return std::any_of(elements.begin(), elements.end(), [](const ElementPtr& e) { return e->IsForegroundTaskActive(); });
}

// Runs one step and logs a CError thrown as a shared pointer; other exceptions pass through. Each
// search has its own guard, so when one fails this way the next still runs.
template <class Step>
void CZR40Manager::Guarded(Step step) {
  try {
    step();
  } catch (const std::shared_ptr<CError>& error) {
    AddLogError(error);
  }
}

void CZR40Manager::AutoDetectUnits() {
  if (IsSupported() && searchZR40LegacyUSB) SearchLegacyUSBUnits();
  if (searchZR40USB) SearchSiliconLabsUSBUnits();
  // The Ethernet search has no setting of its own and runs each time, while the others depend on
  // their flags.
  SearchEthernetUnits();
  if (searchZR60Serial) EnableSerialPortUnits();
}

void CZR40Manager::SearchLegacyUSBUnits() {
  Guarded([this] {
    // Tested here too, because this search can be called without AutoDetectUnits.
    if (IsSupported()) AddAvailableUnits();
  });
}

void CZR40Manager::SearchSiliconLabsUSBUnits() {
  Guarded([this] { usbFinder->Search(); });
}

void CZR40Manager::SearchEthernetUnits() {
  Guarded([this] { ethernetFinder->SearchForUnits(); });
}

void CZR40Manager::EnableSerialPortUnits() {
  Guarded([this] {
    for (auto& element : elements) {
      CZR40* unit = AsUnit(element);
      // An Ethernet ZR60 can carry one of the part numbers below, so it is ruled out by its type
      // name first.
      if (!unit || unit->GetTypeName() == CZR60Ethernet::kTypeName) continue;
      const std::string part = unit->GetPartNumberText();
      if (part == "806497-3" || part == "806521-3" || part == "806452-3" || part == "806488-3" || part == "8062744")
        unit->EnableCommunication();
    }
  });
}

void CZR40Manager::AddUnitRow(std::string name) {
  ElementPtr element = FindByName(name);
  if (element && managerFrame) managerFrame->AddRow(*element);
}

void CZR40Manager::RefreshUnitRow(std::string name) {
  ElementPtr element = FindByName(name);
  if (element && managerFrame) managerFrame->RefreshRow(*element);
}

void CZR40Manager::SetSelfTestNewUnits(bool on) {
  // The setting is kept for units added later, and the loop passes it on to the units already
  // held.
  selfTestNewUnits = on;
  for (auto& element : elements)
    if (CZR40* unit = AsUnit(element)) unit->SetSelfTestOnConnect(on);
}

void CZR40Manager::AddLogError(std::shared_ptr<CError> error) {
  if (error) ::LogError(log, *error);
}

// ---- Legacy USB

void CZR40Manager::AddLegacyUSBUnit(std::string serial, std::uint8_t deviceNumber) {
  // The serial number is compared by value, so a renamed unit is still recognised; the name is
  // tried next for a unit called by the bare serial text.
  ElementPtr known = FindBySerialNumber(serial);
  if (!known) known = FindByName(serial);
  if (known) {
    if (CZR40* unit = AsUnit(known)) {
      // The new device number is set even when the unit is running, and before a stopped unit is
      // switched on, so its first command goes to the right device.
      unit->SetUSBDeviceNumber(deviceNumber);
      if (!unit->IsCommunicationEnabled()) SwitchOn(*unit);
    }
    return;
  }
  std::shared_ptr<CZR40> unit = CreateLegacyUSBUnit(deviceNumber);
  if (!unit) return;
  // Name and communication are settled before the unit joins the collection. Serial "12345" gives
  // "ZR40_USB_12345".
  unit->SetName("ZR40_USB_" + serial);
  SwitchOn(*unit);
  ElementPtr added = AddElement(unit);
  if (added) AddUnitRow(added->GetName());
}

void CZR40Manager::OnLegacyUSBDeviceAbsent(std::uint8_t deviceNumber) {
  // Stops each unit bound to this number but keeps it in the collection, so a later probe that
  // finds its serial number can switch it on again.
  for (auto& element : elements)
    if (CZR40* unit = AsUnit(element); unit && unit->IsUSBDeviceNumber(deviceNumber)) unit->DisableCommunication();
}

// ---- Silicon Labs USB

void CZR40Manager::AddUSBUnit(std::string serial, int deviceIndex) {
  ElementPtr known = FindBySerialNumber(serial);
  if (!known) known = FindByName(serial);
  if (known) {
    // A known USB unit that is off takes the device it answered on; one that runs keeps its own.
    auto* usb = dynamic_cast<CZR40SiliconLabsUSB*>(known.get());
    // If the serial number belongs to a unit of another kind, the cast gives null: that unit is
    // left alone and no second one is added.
    if (usb && !usb->IsCommunicationEnabled()) {
      usb->SetDeviceIndex(deviceIndex);
      SwitchOn(*usb);
    }
    return;
  }
  std::shared_ptr<CZR40> unit = CreateSiliconLabsUSBUnit(deviceIndex);
  if (!unit) return;
  unit->SetName("ZR40_USB_" + serial);
  SwitchOn(*unit);
  ElementPtr added = AddElement(unit);
  if (added) AddUnitRow(added->GetName());
}

bool CZR40Manager::IsUSBDeviceIndexInUse(int deviceIndex) {
  return std::any_of(elements.begin(), elements.end(), [deviceIndex](const ElementPtr& e) {
    CZR40* unit = AsUnit(e);
    // A unit counts by its device index whether or not it is communicating.
    return unit && unit->IsSiliconLabsDeviceIndex(deviceIndex);
  });
}

// ---- Ethernet

bool CZR40Manager::AddOrUpdateEthernetUnit(const CZR40EthernetFinderRecord& record, const CDAQCreator& creator) {
  const std::string mac = record.GetMACAddress();
  for (auto& element : elements) {
    auto* unit = dynamic_cast<CZR40Ethernet*>(element.get());
    if (!unit || unit->GetMACAddress() != mac) continue;
    const bool changed = unit->GetIPAddress() != record.GetIPAddress();
    if (changed) unit->SetIPAddress(record.GetIPAddress());
    if (unit->IsCommunicationEnabled()) {
      // A running unit is restarted only for a changed IP address, so repeating a search does not
      // interrupt units whose address stayed the same.
      if (changed) {
        unit->DisableCommunication();
        SwitchOn(*unit);
      }
    } else {
      SwitchOn(*unit);
    }
    unit->SetSubnetMask(record.GetSubnetMask());
    unit->SetGateway(record.GetGateway());
    if (record.IsDHCP())
      unit->SetDHCP();
    else
      unit->ClearDHCP();
    unit->RefreshFrame();
    return false;
  }
  std::shared_ptr<CZR40Ethernet> unit = MakeEthernetUnit(creator.Create(this));
  // The MAC address is a provisional name, and OnUnitTaskFinished relies on it to tell which units
  // still need their final one.
  unit->SetName(mac);
  unit->SetMACAddress(mac);
  unit->SetIPAddress(record.GetIPAddress());
  unit->SetSubnetMask(record.GetSubnetMask());
  unit->SetGateway(record.GetGateway());
  if (record.IsDHCP())
    unit->SetDHCP();
  else
    unit->ClearDHCP();
  SwitchOn(*unit);
  ElementPtr added = AddElement(unit);
  if (added) AddUnitRow(added->GetName());
  return true;
}

void CZR40Manager::OnZR40UnitFound(CZR40EthernetFinderRecord record) {
  AddOrUpdateEthernetUnit(record, CZR40EthernetCreator());
}

void CZR40Manager::OnZR60UnitFound(CZR40EthernetFinderRecord record) {
  AddOrUpdateEthernetUnit(record, CZR60EthernetCreator());
}

void CZR40Manager::OnUnitTaskFinished(std::string unitName) {
  auto* unit = dynamic_cast<CZR40Ethernet*>(FindByName(unitName).get());
  // Only a unit still named by its MAC address is renamed. Once it has its final name, or one
  // given by the user, later tasks leave the name alone.
  if (!unit || unit->GetMACAddress() != unitName) return;
  const std::string serial = unit->GetDisplaySerialNumber();
  // The first task to finish is the firmware version query, before the identity is known: a name made then
  // would carry no serial number and would never be made again.
  if (serial.empty()) return;
  const std::string prefix = IsZRC60PartNumber(unit->GetPartNumberText()) ? "ZRC60_eNet_" : "ZR40_eNet_";
  RenameElement(unitName, prefix + serial);
  // The name is asked for again, because unitName is the one from before the renaming.
  RefreshUnitRow(unit->GetName());
}

void CZR40Manager::GetUnitIPAddresses(std::list<std::string>& addresses) {
  for (auto& element : elements) {
    auto* unit = dynamic_cast<CZR40Ethernet*>(element.get());
    if (!unit) continue;
    const std::string address = unit->GetIPAddress();
    // Addresses are added to what the list already holds, each at most once; the list is not
    // cleared first.
    if (std::find(addresses.begin(), addresses.end(), address) == addresses.end()) addresses.push_back(address);
  }
}

// ---- Serial port

std::shared_ptr<CZR40> CZR40Manager::CreateSiliconLabsUSBUnit(int deviceIndex) {
  return deviceIndex < 0 ? std::make_shared<CZR40SiliconLabsUSB>() : std::make_shared<CZR40SiliconLabsUSB>(deviceIndex);
}

std::shared_ptr<CZR40> CZR40Manager::CreateSerialPortUnit() { return std::make_shared<CZR40SerialPort>(this); }

bool CZR40Manager::AddSerialPortUnit() {
  std::shared_ptr<CZR40> unit = CreateSerialPortUnit();
  // The unit is configured before it joins the collection, so a cancelled dialog leaves nothing to
  // remove: the unit ends with this pointer.
  if (!unit || !unit->Configure()) return false;
  if (auto* serial = dynamic_cast<CZR40SerialPort*>(unit.get())) {
    const std::string model = serial->GetTypeName();
    // Takes the first free number: with 1 and 2 in use for this model, the new unit gets 3.
    for (int n = 1; n <= 9999; ++n) {
      const std::string name = model + std::to_string(n);
      if (NameExists(name)) continue;
      unit->SetName(name);
      break;
    }
  }
  SwitchOn(*unit);
  ElementPtr added = AddElement(unit);
  if (added) AddUnitRow(added->GetName());
  return true;
}

void CZR40Manager::OnSerialPortUnitTaskFinished(std::string name, CZR40*) {
  auto* unit = dynamic_cast<CZR40SerialPort*>(FindByName(name).get());
  if (!unit) return;
  const std::string part = unit->GetPartNumberText();
  // Also the prefix for a part number that matches neither group, including an empty one.
  std::string prefix = "ZR60_";
  if (part == "806452-3" || part == "806488-3")
    prefix = "ZRR60_";
  else if (IsZRC60PartNumber(part))
    prefix = "ZRC60_";
  // Joins prefix, port and serial number: part 806452-3 on port 3 with serial text 12345 becomes
  // "ZRR60_com3_12345". The port keeps units apart while their serial texts are the same.
  RenameElement(name, prefix + "com" + std::to_string(unit->GetPortNumber()) + "_" + unit->GetSerialNumberDisplayText());
  RefreshUnitRow(unit->GetName());
}
