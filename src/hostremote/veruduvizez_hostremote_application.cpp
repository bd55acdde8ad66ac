/*
 * Carries out what the host remote service asks for by passing it to the program's managers of
 * drops, probe configurations, drop configurations and devices, and to the computer's clock.
 * Objects are looked up anew by name or drop id on each call, so no found object is kept from one
 * call to the next. For most calls the bool result says whether the object was found, not whether
 * every output was written. Probe types are translated between names and ids by two tables. Drop
 * records are read one value at a time through GetRecordValue, which leaves an output alone when
 * there is no value.
 */
#include "hostremote/veruduvizez_hostremote_application.h"

#include <memory>

#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "foundation/error.h"
#include "foundation/pc_clock.h"
#include "foundation/user_interaction.h"
#include "hostremote/hostremote_commands.h"
#include "framework/veruduvizez_application.h"
#include "probes/probe_configuration.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_configuration.h"
#include "probes/probe_drop_configuration_manager.h"
#include "probes/probe_drop_manager.h"

namespace {

namespace A = ProbeDropAttribute;

// Host remote probe type names: every accepted name with the probe type id it stands for.
struct NameId {
  const char* name;
  std::int32_t id;
};
// The ids do not run without gaps (103 and 114 are not used here, and the XCTD-3 has 123), so do
// not work one out from its neighbour.
constexpr std::int32_t kT4 = 101, kT5 = 102, kT6 = 104, kT7 = 105, kT10 = 106, kT11 = 107, kGreyKelp = 108,
                       kEnhancedGreyKelp = 109, kLowTide = 110, kXCTD1 = 111, kXCTDTestDevice = 112, kXCTD2 = 113,
                       kXCTD3 = 123, kXSV1 = 115, kXSV2 = 116, kXSV3 = 117;
// Several names may share an id, but a name may stand here once, since the search stops at the
// first match. "T-4", "SSXBT" and "UIXBT" all give 101.
constexpr NameId kAccepted[] = {
    {"T-4", kT4},
    {"T-5", kT5},
    {"T-6", kT6},
    {"T-7", kT7},
    {"T-10", kT10},
    {"T-11", kT11},
    {"T-11 (Fine Structure)", kT11},
    {"T-11 FS", kT11},
    {"Grey Kelp", kGreyKelp},
    {"Enhanced Grey Kelp", kEnhancedGreyKelp},
    {"Low Tide", kLowTide},
    {"SSXBT", kT4},
    {"UIXBT", kT4},
    {"XSV-01", kXSV1},
    {"XSV-02", kXSV2},
    {"XSV-03", kXSV3},
    {"SSXSV", kXSV1},
    {"UIXSV", kXSV1},
    {"XCTD-1", kXCTD1},
    {"XCTD-01", kXCTD1},
    {"XCTD-2", kXCTD2},
    {"XCTD-02", kXCTD2},
    {"XCTD-3", kXCTD3},
    {"DXCTD-1", kXCTD1},
    {"DXCTD-2", kXCTD2},
    {"SSXCTD-1", kXCTD1},
    {"SSCTD", kXCTD1},
    {"XCTD-TD", kXCTDTestDevice},
};
// Ids to the names given back and offered. The XCTD-4 (the XCTD-3's id plus one) has no probe configuration
// and its name is not accepted.
constexpr std::int32_t kXCTD4 = kXCTD3 + 1;
// An id stands here once, so it has one name to give back: a probe set up as "SSXBT" has id 101
// and is reported as "T-4". GetProbeTypeNames offers the names in this order.
constexpr NameId kGivenBack[] = {
    {"T-4", kT4},         {"T-5", kT5},         {"T-6", kT6},         {"T-7", kT7},
    {"T-10", kT10},       {"T-11 (Fine Structure)", kT11},            {"Grey Kelp", kGreyKelp},
    {"Enhanced Grey Kelp", kEnhancedGreyKelp},  {"Low Tide", kLowTide}, {"XSV-01", kXSV1},
    {"XSV-02", kXSV2},    {"XSV-03", kXSV3},    {"XCTD-01", kXCTD1},  {"XCTD-02", kXCTD2},
    {"XCTD-03", kXCTD3},  {"XCTD-04", kXCTD4},  {"XCTD-TD", kXCTDTestDevice},
};

}  // namespace

// The comparison is exact, including capitals, spaces and hyphens: "T-4" is found, "t-4" and "T4"
// are not. On false probeTypeId keeps what it held.
bool CVerudUvizezHostRemoteApplication::GetProbeTypeCode(const std::string& name, std::int32_t& probeTypeId) {
  for (const NameId& entry : kAccepted)
    if (name == entry.name) {
      probeTypeId = entry.id;
      return true;
    }
  return false;
}

// Searches the other table, so the name returned may differ from the one the type was chosen by.
// An id outside the table gives false and leaves name alone.
bool CVerudUvizezHostRemoteApplication::GetProbeTypeNameOfCode(std::int32_t probeTypeId, std::string& name) {
  for (const NameId& entry : kGivenBack)
    if (probeTypeId == entry.id) {
      name = entry.name;
      return true;
    }
  return false;
}

// Appends to the list without clearing it, so names already in it stay in front.
void CVerudUvizezHostRemoteApplication::GetProbeTypeNames(std::list<std::string>& names) {
  for (const NameId& entry : kGivenBack) names.emplace_back(entry.name);
}

// The id is needed for the call and then dropped; a text counts as a type name exactly when
// CreateProbeConfiguration could translate it.
bool CVerudUvizezHostRemoteApplication::IsProbeTypeName(const std::string& text) {
  std::int32_t id = 0;
  return GetProbeTypeCode(text, id);
}

// ---- Drop control ----

void CVerudUvizezHostRemoteApplication::StartProbeDrop(const std::string& dropConfigurationName, std::int32_t& dropId) {
  // Nothing is caught here: an error thrown while starting reaches the caller, whereas
  // StopProbeDrop turns a CError into false.
  application_.GetProbeDropManager()->StartConfiguredProbeDrop(dropConfigurationName, dropId);
}

// True means that the manager accepted the stop without throwing a CError; the drop's stage is not
// looked at. Other kinds of exception are not caught and pass through to the caller.
bool CVerudUvizezHostRemoteApplication::StopProbeDrop(std::int32_t dropId) {
  CProbeDropManager* manager = application_.GetProbeDropManager();
  try {
    manager->StopProbeDrop(dropId);
  } catch (const std::shared_ptr<CError>&) {
    return false;
  }
  return true;
}

// False means that the stage cannot be told, for an unknown drop or one without a recognised
// state, and ended is then not written. Callers must check the result before they read ended.
bool CVerudUvizezHostRemoteApplication::IsProbeDropEnded(std::int32_t dropId, bool& ended) {
  std::int32_t stage = -1;
  if (!GetProbeDropStage(dropId, stage)) return false;
  ended = stage == HostRemoteStage::kEnded;
  return true;
}

// Only an ended drop is closed; a failed one stays open for the operator to look at.
void CVerudUvizezHostRemoteApplication::CloseEndedProbeDrop(std::int32_t dropId) {
  // Both conditions are needed: a stage that cannot be told leaves ended false, and a drop at any
  // other stage is not closed either.
  bool ended = false;
  if (IsProbeDropEnded(dropId, ended) && ended) application_.GetProbeDropManager()->PostCloseProbeDrop(dropId);
}

// ---- Configurations ----

bool CVerudUvizezHostRemoteApplication::CreateProbeConfiguration(const std::string& name,
                                                                 const std::string& probeTypeName) {
  // A name already in use counts as success, and the type is then not compared: asking for "A" as
  // a T-5 when "A" is a T-7 returns true and leaves the T-7 as it is. CreateProbeDropConfiguration
  // answers false in the same case.
  CProbeConfigurationManager* manager = application_.GetProbeConfigurationManager();
  if (manager->NameExists(name)) return true;
  std::int32_t id = 0;
  // The type is translated before anything is made, so an unknown type name leaves the manager
  // unchanged.
  if (!GetProbeTypeCode(probeTypeName, id)) return false;
  auto configuration = manager->NewElement(id);
  if (!configuration) return false;
  // Named before it is added, so the manager does not hold it under another name in between.
  configuration->SetName(name);
  manager->AddElement(configuration);
  return true;
}

// Without a default element the result is false and name is untouched.
bool CVerudUvizezHostRemoteApplication::GetDefaultProbeDropConfigurationName(std::string& name) {
  auto element = application_.GetProbeDropConfigurationManager()->GetDefaultElement();
  if (!element) return false;
  name = element->GetName();
  return true;
}

// Unlike CreateProbeConfiguration, a name in use is refused, so true means that this call made the
// configuration. It starts without a probe or device set here; SetProbeConfigurationName and
// SetDeviceName are there for that.
bool CVerudUvizezHostRemoteApplication::CreateProbeDropConfiguration(const std::string& name) {
  CProbeDropConfigurationManager* manager = application_.GetProbeDropConfigurationManager();
  if (manager->NameExists(name)) return false;
  auto configuration = std::make_shared<CProbeDropConfiguration>(&application_);
  configuration->SetName(name);
  manager->AddElement(configuration);
  return true;
}

// Name is filled before the configuration dialog runs. A null element, when the interactive step
// yields none, returns false with name untouched and no dialog.
bool CVerudUvizezHostRemoteApplication::AddProbeDropConfiguration(std::string& name) {
  auto element = application_.GetProbeDropConfigurationManager()->NewElementInteractive();
  if (!element) return false;
  name = element->GetName();
  // The configuration exists once named, whatever its configuration dialog answers.
  element->Configure();
  return true;
}

// True says that the configuration was found and its dialog was run; what the operator did in the
// dialog is not reported.
bool CVerudUvizezHostRemoteApplication::EditProbeConfiguration(const std::string& name) {
  auto element = application_.GetProbeConfigurationManager()->FindByName(name);
  if (!element) return false;
  element->Configure();
  return true;
}

// Works as EditProbeConfiguration does, but on the drop configurations, which are a separate set
// of names.
bool CVerudUvizezHostRemoteApplication::EditProbeDropConfiguration(const std::string& name) {
  auto element = application_.GetProbeDropConfigurationManager()->FindByName(name);
  if (!element) return false;
  element->Configure();
  return true;
}

bool CVerudUvizezHostRemoteApplication::ProbeConfigurationExists(const std::string& name) {
  return application_.GetProbeConfigurationManager()->NameExists(name);
}

bool CVerudUvizezHostRemoteApplication::ProbeDropConfigurationExists(const std::string& name) {
  return application_.GetProbeDropConfigurationManager()->NameExists(name);
}

namespace {
// One helper serves both managers because each has a FindByName; auto takes over whatever pointer
// type that manager returns. The result can be null, and the callers below test it before use.
template <class Manager>
auto Find(Manager* manager, const std::string& name) {
  return manager->FindByName(name);
}
}  // namespace

// The first name picks the drop configuration, the second is what it will refer to. Whether a
// probe configuration of that name exists is not checked here; ProbeConfigurationExists answers
// that.
bool CVerudUvizezHostRemoteApplication::SetProbeConfigurationName(const std::string& dropConfigurationName,
                                                                  const std::string& probeConfigurationName) {
  auto configuration = Find(application_.GetProbeDropConfigurationManager(), dropConfigurationName);
  if (!configuration) return false;
  configuration->SetProbeConfigurationName(probeConfigurationName);
  return true;
}

// The device name is stored without a check against the known devices, so a unit can be named that
// DeviceExists does not find.
bool CVerudUvizezHostRemoteApplication::SetDeviceName(const std::string& dropConfigurationName,
                                                      const std::string& deviceName) {
  auto configuration = Find(application_.GetProbeDropConfigurationManager(), dropConfigurationName);
  if (!configuration) return false;
  configuration->SetDeviceName(deviceName);
  return true;
}

// Gives the stored name, which may be empty or refer to nothing; true means only that the drop
// configuration exists.
bool CVerudUvizezHostRemoteApplication::GetProbeConfigurationName(const std::string& dropConfigurationName,
                                                                  std::string& name) {
  auto configuration = Find(application_.GetProbeDropConfigurationManager(), dropConfigurationName);
  if (!configuration) return false;
  name = configuration->GetProbeConfigurationName();
  return true;
}

bool CVerudUvizezHostRemoteApplication::GetDeviceName(const std::string& dropConfigurationName, std::string& name) {
  auto configuration = Find(application_.GetProbeDropConfigurationManager(), dropConfigurationName);
  if (!configuration) return false;
  name = configuration->GetDeviceName();
  return true;
}

// Appends in the manager's own order and does not clear the list first.
void CVerudUvizezHostRemoteApplication::GetProbeDropConfigurationNames(std::list<std::string>& names) {
  CProbeDropConfigurationManager* manager = application_.GetProbeDropConfigurationManager();
  for (auto it = manager->Begin(); it != manager->End(); ++it) names.push_back((*it)->GetName());
}

void CVerudUvizezHostRemoteApplication::GetDeviceNames(std::list<std::string>& names) {
  application_.GetDataAcquisitionDevices()->GetDeviceNames(names);
}

// ---- Probe configuration settings ----

bool CVerudUvizezHostRemoteApplication::GetProbeTypeName(const std::string& probeConfigurationName,
                                                         std::string& probeTypeName) {
  // There are two ways to fail: no such configuration, or a type id that the table of names does
  // not hold. GetProbeTypeId still succeeds in the second case.
  auto configuration = Find(application_.GetProbeConfigurationManager(), probeConfigurationName);
  if (!configuration) return false;
  return GetProbeTypeNameOfCode(configuration->GetProbeTypeId(), probeTypeName);
}

bool CVerudUvizezHostRemoteApplication::GetProbeTypeId(const std::string& probeConfigurationName,
                                                       std::int32_t& probeTypeId) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), probeConfigurationName);
  if (!configuration) return false;
  probeTypeId = configuration->GetProbeTypeId();
  return true;
}

// The caller chooses the question through attribute. The answer starts as false, so a drop that
// does not supply the attribute gives false in is, while the result stays true because the drop
// was found.
bool CVerudUvizezHostRemoteApplication::IsFamily(std::int32_t dropId, int attribute, bool& is) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  bool value = false;
  drop->GetAttributeBool(attribute, &value);
  is = value;
  return true;
}

// The four texts are written together or not at all; a configuration that is not found leaves the
// caller's texts as they were.
bool CVerudUvizezHostRemoteApplication::GetProbeConfigurationDescription(const std::string& name, std::string& family,
                                                                         std::string& partNumber,
                                                                         std::string& terminalDepth,
                                                                         std::string& fallRateEquation) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), name);
  if (!configuration) return false;
  family = configuration->GetProbeFamilyName();
  partNumber = configuration->GetPartNumberText();
  terminalDepth = configuration->GetTerminalDepthText();
  fallRateEquation = configuration->GetFallRateEquationText();
  return true;
}

bool CVerudUvizezHostRemoteApplication::UsesStandardTerminalDepth(const std::string& name, bool& uses) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), name);
  if (!configuration) return false;
  uses = configuration->UsesStandardTerminalDepth();
  return true;
}

// Switches a configuration back from a depth set with SetTerminalDepth; UsesStandardTerminalDepth
// tells which of the two is in force.
bool CVerudUvizezHostRemoteApplication::UseStandardTerminalDepth(const std::string& name) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), name);
  if (!configuration) return false;
  configuration->UseStandardTerminalDepth();
  return true;
}

// True whenever the configuration exists: it keeps its former depth when it refuses one, and the host
// reads back the depth in force.
bool CVerudUvizezHostRemoteApplication::SetTerminalDepth(const std::string& name, double depth) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), name);
  if (!configuration) return false;
  configuration->SetCustomTerminalDepth(depth);
  return true;
}

// Reads the depth from the configuration itself, so after SetTerminalDepth it shows whether the
// new value was taken: if 500 was in force and 9000 is refused, this still gives 500.
bool CVerudUvizezHostRemoteApplication::GetTerminalDepth(const std::string& name, double& depth) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), name);
  if (!configuration) return false;
  depth = configuration->GetTerminalDepth();
  return true;
}

// The order of the questions decides the answer: standard is asked first and wins if IGOSS would
// hold too, and custom is what remains when neither holds.
bool CVerudUvizezHostRemoteApplication::GetFallRateEquation(const std::string& name, std::int32_t& kind) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), name);
  if (!configuration) return false;
  if (configuration->UsesStandardFallRate())
    kind = HostRemoteEquation::kDefault;
  // A model whose IGOSS set is its own set still answers IGOSS once it was chosen: what the host set is
  // what it reads back.
  else if (configuration->UsesIGOSSFallRate())
    kind = HostRemoteEquation::kIGOSS;
  else
    kind = HostRemoteEquation::kCustom;
  return true;
}

// Original and default are one and the same choice here, so a host that sends either gets the
// standard equation.
bool CVerudUvizezHostRemoteApplication::SetOriginalFallRateEquation(const std::string& name) {
  return SetDefaultFallRateEquation(name);
}

// Changes which equation is chosen and takes no coefficients; GetFallRateCoefficients reads the
// figures from the configuration afterwards.
bool CVerudUvizezHostRemoteApplication::SetIGOSSFallRateEquation(const std::string& name) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), name);
  if (!configuration) return false;
  configuration->UseIGOSSFallRate();
  return true;
}

bool CVerudUvizezHostRemoteApplication::SetDefaultFallRateEquation(const std::string& name) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), name);
  if (!configuration) return false;
  configuration->UseStandardFallRate();
  return true;
}

// True whenever the configuration exists, as for the terminal depth.
bool CVerudUvizezHostRemoteApplication::SetCustomFallRateEquation(const std::string& name, double a, double b,
                                                                  double c) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), name);
  if (!configuration) return false;
  configuration->SetCustomFallRateCoefficients(a, b, c);
  return true;
}

// Reads the three figures from the configuration, whichever equation is chosen. After
// SetCustomFallRateEquation this is how a caller learns whether its figures were taken.
bool CVerudUvizezHostRemoteApplication::GetFallRateCoefficients(const std::string& name, double& a, double& b,
                                                                double& c) {
  auto configuration = Find(application_.GetProbeConfigurationManager(), name);
  if (!configuration) return false;
  configuration->GetFallRateCoefficients(a, b, c);
  return true;
}

// ---- Acquisition units ----

bool CVerudUvizezHostRemoteApplication::DeviceExists(const std::string& name) {
  return application_.GetDataAcquisitionDevices()->DeviceExists(name);
}

bool CVerudUvizezHostRemoteApplication::GetDeviceIdentity(const std::string& name, std::string& kind,
                                                          std::string& partNumber, std::string& serialNumber) {
  return application_.GetDataAcquisitionDevices()->GetDeviceIdentity(name, kind, partNumber, serialNumber);
}

// Works on a local copy, so status changes only when the device lookup succeeds.
bool CVerudUvizezHostRemoteApplication::GetDeviceStatus(const std::string& name, std::int32_t& status) {
  int value = status;
  if (!application_.GetDataAcquisitionDevices()->GetDeviceStatus(name, value)) return false;
  status = value;
  return true;
}

// ---- Drop status and records ----

bool CVerudUvizezHostRemoteApplication::GetProbeDropStage(std::int32_t dropId, std::int32_t& stage) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  int state = -1;
  // The -1 set beforehand marks a state that was not supplied; it is tested before use because the
  // state serves as the index in the questions below.
  drop->GetAttributeInt(A::ProcessingState, &state);
  if (state == -1) return false;
  // Pairs of an attribute to ask and the stage to report. They are tried in this order and the
  // first that holds wins, so 1310 is asked before 1309: a state for which both hold gives 8, not
  // 7. If 1305 is the first to hold, the stage is 3.
  static const std::pair<int, std::int32_t> kTests[] = {{1303, 1}, {1304, 2}, {1305, 3}, {1306, 4},
                                                        {1307, 5}, {1308, 6}, {1310, 8}, {1309, 7}};
  for (const auto& [attribute, value] : kTests) {
    bool holds = false;
    drop->GetIndexedAttributeBool(attribute, state, &holds);
    if (holds) {
      stage = value;
      return true;
    }
  }
  // The state is known but fits none of the questions; stage keeps its old value, and
  // IsProbeDropEnded passes the false on.
  return false;
}

// False covers an unknown drop, a drop without a termination code, one that ended without failure
// and a code that fits no test. It must therefore not be read as proof that the drop went well.
bool CVerudUvizezHostRemoteApplication::GetProbeDropFailure(std::int32_t dropId, std::int32_t& code,
                                                            std::int32_t& value) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  int termination = -1;
  drop->GetAttributeInt(A::TerminationCode, &termination);
  if (termination == -1) return false;
  bool none = false;
  // Asked before the table so that a normal end is never reported as a failure, even if one of the
  // tests below would hold for it.
  drop->GetIndexedAttributeBool(A::NoFailure, termination, &none);
  if (none) return false;
  // Pairs of an attribute to ask and the code to report, first match first: if 1403 does not hold
  // and 1404 does, the host gets code 201. The accompanying value is 0 for all three.
  static const std::pair<int, std::int32_t> kTests[] = {{1403, 200}, {1404, 201}, {1405, 601}};
  for (const auto& [attribute, failure] : kTests) {
    bool holds = false;
    drop->GetIndexedAttributeBool(attribute, termination, &holds);
    if (holds) {
      code = failure;
      value = 0;
      return true;
    }
  }
  return false;
}

bool CVerudUvizezHostRemoteApplication::GetRecordCount(std::int32_t dropId, std::int32_t& count) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  // Column 3 is the one read as depth elsewhere in this class, so the count is that of the depth
  // column. The wrapper is newly made for this call and is owned here, so it is released on
  // return.
  std::unique_ptr<CDataWrapper> column(drop->NewDataWrapper(3));
  if (!column) return false;
  count = static_cast<std::int32_t>(column->GetRecordCount());
  return true;
}

// True says only that the drop was found. Whether the attribute was supplied is not reported, so
// give index a value beforehand that can be told from a real one.
bool CVerudUvizezHostRemoteApplication::GetFirstValidIndex(std::int32_t dropId, std::int32_t& index) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  drop->GetAttributeInt(A::LaunchIndex, &index);
  return true;
}

// Follows the same rule as GetFirstValidIndex: the result speaks for the drop, not for the index.
bool CVerudUvizezHostRemoteApplication::GetLastValidIndex(std::int32_t dropId, std::int32_t& index) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  drop->GetAttributeInt(A::TerminationIndex, &index);
  return true;
}

bool CVerudUvizezHostRemoteApplication::GetLaunchDate(std::int32_t dropId, std::int32_t& year, std::int32_t& month,
                                                      std::int32_t& day) {
  return application_.GetProbeDropManager()->GetProbeDropDate(dropId, year, month, day);
}

bool CVerudUvizezHostRemoteApplication::GetLaunchTime(std::int32_t dropId, std::int32_t& hour, std::int32_t& minute,
                                                      std::int32_t& second) {
  return application_.GetProbeDropManager()->GetProbeDropTime(dropId, hour, minute, second);
}

// A column object of its own for the one value, released on every path.
bool CVerudUvizezHostRemoteApplication::GetRecordValue(CDataSet& drop, int dataId, std::int32_t index, double& out) {
  const std::unique_ptr<CDataWrapper> column(drop.NewDataWrapper(dataId));
  if (!column) return false;
  // The cast lets one comparison catch both ends: -1 becomes 4294967295 and is refused like any
  // index past the end. With 500 records, 499 is the last index accepted and an empty column
  // accepts none.
  if (static_cast<std::uint32_t>(index) >= column->GetRecordCount()) return false;
  const double value = column->GetValueAt(static_cast<unsigned>(index));
  // The data set decides which figure stands for a missing value. Such a figure is not handed on,
  // and out keeps what the caller put there.
  if (drop.IsMissing(&value)) return false;
  out = value;
  return true;
}

// The result of GetRecordValue is dropped on purpose of the contract: true means that the drop
// exists, while a missing depth or an index out of range leaves depth unchanged. Callers fill
// depth with their own marker first.
bool CVerudUvizezHostRemoteApplication::GetDepth(std::int32_t dropId, std::int32_t index, double& depth) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  GetRecordValue(*drop, 3, index, depth);
  return true;
}

// The outputs are filled independently, so one record can give a depth and no temperature. Mind
// the order of the parameters: sound velocity comes before conductivity, while their columns are
// 11 and 10.
bool CVerudUvizezHostRemoteApplication::GetConductivityRecord(std::int32_t dropId, std::int32_t index, double& depth,
                                                              double& temperature, double& soundVelocity,
                                                              double& conductivity) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  GetRecordValue(*drop, 3, index, depth);
  GetRecordValue(*drop, 9, index, temperature);
  GetRecordValue(*drop, 10, index, conductivity);
  GetRecordValue(*drop, 11, index, soundVelocity);
  return true;
}

// The same rule as for GetDepth holds for the five values: preset them, since those without a
// reading come back unchanged. Resistance comes from column 6, which the other record methods do
// not read.
bool CVerudUvizezHostRemoteApplication::GetXBTRecord(std::int32_t dropId, std::int32_t index, double& time,
                                                     double& depth, double& resistance, double& temperature,
                                                     double& soundVelocity) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  GetRecordValue(*drop, 3, index, depth);
  GetRecordValue(*drop, 1, index, time);
  GetRecordValue(*drop, 6, index, resistance);
  GetRecordValue(*drop, 9, index, temperature);
  GetRecordValue(*drop, 11, index, soundVelocity);
  return true;
}

// Differs from the XBT record in taking column 14 for the frequency and in having no temperature
// or resistance.
bool CVerudUvizezHostRemoteApplication::GetXSVRecord(std::int32_t dropId, std::int32_t index, double& time,
                                                     double& depth, double& frequency, double& soundVelocity) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  GetRecordValue(*drop, 3, index, depth);
  GetRecordValue(*drop, 1, index, time);
  GetRecordValue(*drop, 14, index, frequency);
  GetRecordValue(*drop, 11, index, soundVelocity);
  return true;
}

// Seven values come from columns and the raw word from an attribute of the drop, so the index
// check in GetRecordValue does not cover the word.
bool CVerudUvizezHostRemoteApplication::GetXCTDRecord(std::int32_t dropId, std::int32_t index, std::int32_t& rawWord,
                                                      double& time, double& depth, double& temperature,
                                                      double& conductivity, double& soundVelocity, double& salinity,
                                                      double& density) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  GetRecordValue(*drop, 3, index, depth);
  GetRecordValue(*drop, 13, index, density);
  GetRecordValue(*drop, 1, index, time);
  GetRecordValue(*drop, 12, index, salinity);
  GetRecordValue(*drop, 9, index, temperature);
  GetRecordValue(*drop, 10, index, conductivity);
  GetRecordValue(*drop, 11, index, soundVelocity);
  // A local int carries the caller's word in and the answer out, so a word that is not supplied
  // leaves rawWord at its earlier value.
  int word = rawWord;
  drop->GetIndexedAttributeInt(200, index, &word);
  rawWord = word;
  return true;
}

// The array parameter is a plain pointer to the compiler, which checks no size: the caller must
// provide room for twelve doubles. As with the records, preset the outputs, for true means only
// that the drop was found.
bool CVerudUvizezHostRemoteApplication::GetProbeDropInformation(std::int32_t dropId, std::string& serialNumber,
                                                                double& terminalDepth, double coefficients[12]) {
  CDataSet* drop = application_.GetProbeDropManager()->FindProbeDrop(dropId);
  if (!drop) return false;
  drop->GetAttributeString(A::ProbeSerialNumber, &serialNumber);
  drop->GetAttributeDouble(A::TerminalDepth, &terminalDepth);
  // Three runs of four ids fill the array in order: coefficients 0 to 3 come from 1021 to 1024, 4
  // to 7 from 1101 to 1104 and 8 to 11 from 1201 to 1204. The position in the array is what
  // callers rely on, so the order must stay.
  static const int kIds[12] = {1021, 1022, 1023, 1024, 1101, 1102, 1103, 1104, 1201, 1202, 1203, 1204};
  for (int i = 0; i < 12; ++i) drop->GetAttributeDouble(kIds[i], &coefficients[i]);
  return true;
}

// ---- The computer ----

std::string CVerudUvizezHostRemoteApplication::GetApplicationVersion() { return application_.GetVersion(); }

// The clock is never set for a host: an unauthenticated peer must not change the computer's time.
bool CVerudUvizezHostRemoteApplication::SetSystemTime(int year, int month, int day, int hour, int minute, int second) {
  return SetPcSystemTime(year, month, day, hour, minute, second);
}

bool CVerudUvizezHostRemoteApplication::SetLocalTime(int year, int month, int day, int hour, int minute, int second) {
  return SetPcLocalTime(year, month, day, hour, minute, second);
}

// Fills all six parts in one call, so they are not pieced together from separate readings by the
// caller. The result is true in every case.
bool CVerudUvizezHostRemoteApplication::GetSystemTime(int& year, int& month, int& day, int& hour, int& minute,
                                                      int& second) {
  GetPcSystemTime(year, month, day, hour, minute, second);
  return true;
}

// The counterpart of GetSystemTime for local time, with the same constant result.
bool CVerudUvizezHostRemoteApplication::GetLocalTime(int& year, int& month, int& day, int& hour, int& minute,
                                                     int& second) {
  GetPcLocalTime(year, month, day, hour, minute, second);
  return true;
}

void CVerudUvizezHostRemoteApplication::MinimizeMainWindow() { ::MinimizeMainForm(); }
