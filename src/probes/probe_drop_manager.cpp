#include "probes/probe_drop_manager.h"

#include "framework/veruduvizez_application.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "framework/veruduvizez_errors.h"
#include "dropfiles/probe_drop_file_constants.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "dropfiles/probe_drop_file_open.h"
#include "foundation/error.h"
#include "foundation/long_work.h"
#include "foundation/user_interaction.h"
#include "probes/probe_configuration.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_configuration_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

namespace A = ProbeDropAttribute;

CProbeDropManagerImpl::CProbeDropManagerImpl(CSystemNavigator* navigator, CVerudUvizezApplication* application)
    : CNavigableDataSetManager(navigator), application(application) {}

// Every drop's window goes first, while the data-set manager part (its receivers and message window) is
// still whole; then the bases go and let go of the drops.
CProbeDropManagerImpl::~CProbeDropManagerImpl() {
  for (auto it = Begin(); it != End(); ++it) (*it)->DestroyWindow();
}

namespace {
// A shorter drop builds too fast to show it.
constexpr std::uint32_t kShownBuildRows = 20000;

bool HasNoUnit(CVerudUvizezApplication* application) {
  return application->GetDataAcquisitionDeviceList()->GetDeviceCount() == 0;
}

// The loops that go over a registered drop's records move the display the build used, each loop from 0 to
// its own count.
class CRegistrationProgress : public CLongWorkListener {
 public:
  explicit CRegistrationProgress(CProbeDropFile::CProgressDisplay& display) : display(display) {}
  void OnLongWorkProgress(std::uint32_t done, std::uint32_t total) override {
    if (total != maximum) {
      maximum = total;
      display.SetMaximum(static_cast<int>(std::min<std::uint32_t>(total, std::numeric_limits<int>::max())));
    }
    display.SetPosition(done);
  }

 private:
  CProbeDropFile::CProgressDisplay& display;
  std::uint32_t maximum = 0;
};
}  // namespace

std::shared_ptr<CProbeDropAcquisition> CProbeDropManagerImpl::CreateAcquisition(
    CProbeDropConfiguration& configuration, bool named) {
  std::shared_ptr<CProbeConfiguration> probe =
      application->GetProbeConfigurationManager()->FindByName(configuration.GetProbeConfigurationName());
  if (!probe) ThrowError<VerudUvizez::CProbeCfgNotFoundError>();
  std::shared_ptr<CProbeDropAcquisition> drop = probe->CreateProbeDropAcquisition(application, configuration);
  if (!drop) {
    if (named) ThrowError<VerudUvizez::CProbeDropNotCreatedError>();
    ThrowError<VerudUvizez::CUnknownError>();
  }
  return drop;
}

void CProbeDropManagerImpl::OpenAndRegister(const std::shared_ptr<CProbeDrop>& drop) {
  // The view opens before any display or messaging service hears of the drop.
  drop->Show();
  AddElement(drop);
}

void CProbeDropManagerImpl::OpenProbeDropFiles() {
  std::vector<std::string> paths;
  if (!ShowOpenProbeDropFilesDialog(paths)) return;
  for (const std::string& path : paths) OpenProbeDropFile(path);
}

// What reading throws passes to the caller (the program's handler shows its text).
void CProbeDropManagerImpl::OpenProbeDropFile(const std::string& path) {
  std::string warning;
  // A refused file is named by its path alone: the manager's account of the open gives that text, where the
  // application's summary of it speaks of a reason.
  if (!TryOpenProbeDropFile(path, warning)) ShowMessage("Error reading file: \n\n" + path);
  // A row cut off at the file's end is left out of the drop, which would otherwise look whole.
  else if (!warning.empty()) ShowMessage("Warning reading file: \n\n" + path + "\n\n" + warning);
}

bool CProbeDropManagerImpl::TryOpenProbeDropFile(const std::string& path, std::string& warning) {
  std::unique_ptr<CProbeDropFile::CProgressDisplay> progress = MakeProbeDropFileProgressDisplay();
  if (!MakeProbeDropFileReader(path)) return true;
  std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(path, *progress);
  if (!reader) return true;
  // A raw XCTD file names its probe type whatever it holds: one that did not read would reach the drop's build
  // without frames, which throws, and named on the command line it would end the program as it starts.
  if (!reader->GetReadError().empty()) return false;
  const int probeTypeId = reader->GetStoredProbeTypeId();
  std::shared_ptr<CProbeConfiguration> configuration =
      application->GetProbeConfigurationManager()->FindByTypeId(probeTypeId);
  if (!configuration) return false;
  std::shared_ptr<CProbeDrop> drop = configuration->CreateProbeDrop(application);
  if (!drop) return true;
  // The drop is built from every row on the read's display, whose refreshes let the program go on: under the
  // hourglass alone a long file would hold the GUI thread for seconds, and a live drop meanwhile would lose
  // what its unit's ring cannot keep (two seconds of an XSV's records). The display offers no Cancel here,
  // and nothing else takes input meanwhile: the build runs to its end as under the hourglass.
  const std::uint32_t rows = reader->GetPointCount();
  // More rows than a probe records: built, its records and their messages would exhaust the program's memory
  // (a 256 MiB file of short rows took 2 GB) and end it, with every live drop.
  if (rows > drop->GetMaximumStoredRows()) return false;
  const bool shown = rows >= kShownBuildRows;
  progress->SetCaption("Processing probe data....");
  progress->SetMaximum(static_cast<int>(std::min<std::uint32_t>(rows, std::numeric_limits<int>::max())));
  progress->SetRefreshStep(1000);
  progress->SetPosition(0);
  if (shown) {
    progress->SetUninterruptible(true);
    progress->Show();
  }
  progress->BeginWait();
  drop->SetInformation(*reader);
  warning = reader->GetReadWarning();
  // The file's text and table are not needed by the view: their memory is given back before it opens.
  reader.reset();
  if (shown) {
    // The messaging services write every row as they hear of the drop, on the same display, still without
    // a Cancel: a registered drop cannot be taken back half-way, and the refreshes must not let the operator
    // close the drop or a service under them. A close from the host that arrives meanwhile takes the drop
    // out of the manager, not from under the loops: the drop is held here, and each service holds the
    // session it writes.
    CRegistrationProgress registration(*progress);
    CLongWorkListening listening(registration);
    OpenAndRegister(drop);
  } else {
    OpenAndRegister(drop);
  }
  progress->EndWait();
  if (shown) progress->Hide();
  return true;
}

void CProbeDropManagerImpl::StartProbeDrop(bool editInformation) {
  if (HasNoUnit(application)) ThrowError<VerudUvizez::CNoDataAcquisitionDevicesError>();
  std::shared_ptr<CProbeDropConfiguration> configuration =
      application->GetProbeDropConfigurationManager()->SelectConfigurationForDrop();
  if (!configuration) ThrowError<VerudUvizez::CProbeDropCfgNotFoundError>();
  std::shared_ptr<CProbeDropAcquisition> drop = CreateAcquisition(*configuration, false);
  if (!drop->Start(editInformation)) return;
  OpenAndRegister(drop);
}

void CProbeDropManagerImpl::GuardedStart(const std::shared_ptr<CProbeDropAcquisition>& drop, std::int32_t& id) {
  try {
    drop->StartWithConfiguredDevice();
    id = drop->GetId();
    drop->Show();
  } catch (const std::shared_ptr<CError>& error) {
    ThrowError<VerudUvizez::CProbeDropNotStartedError>(*error);
  } catch (...) {
    ThrowError<VerudUvizez::CProbeDropNotStartedUnknownError>();
  }
  AddElement(drop);
}

void CProbeDropManagerImpl::StartConfiguredProbeDrop(const std::string& dropConfigurationName, std::int32_t& id) {
  if (HasNoUnit(application)) ThrowError<VerudUvizez::CNoDataAcquisitionDevicesError>();
  std::shared_ptr<CProbeDropConfiguration> configuration =
      application->GetProbeDropConfigurationManager()->FindByName(dropConfigurationName);
  if (!configuration) ThrowError<VerudUvizez::CProbeDropCfgNotFoundError>();
  GuardedStart(CreateAcquisition(*configuration, true), id);
}

void CProbeDropManagerImpl::StartProbeDropOnDevice(const std::string& probeConfigurationName,
                                                   const std::string& deviceName, std::int32_t& id,
                                                   bool editInformation) {
  CProbeDropConfigurationManager* configurations = application->GetProbeDropConfigurationManager();
  std::shared_ptr<CProbeDropConfiguration> defaultConfiguration = configurations->GetDefaultElement();
  std::shared_ptr<CProbeDropConfiguration> configuration =
      defaultConfiguration ? defaultConfiguration->CreateCopy() : std::make_shared<CProbeDropConfiguration>(application);
  configuration->SetProbeConfigurationName(probeConfigurationName);
  configuration->SetDeviceName(deviceName);
  std::shared_ptr<CProbeDropAcquisition> drop = CreateAcquisition(*configuration, false);
  if (!drop->Start(editInformation)) return;
  id = drop->GetId();
  OpenAndRegister(drop);
}

void CProbeDropManagerImpl::StartConfiguredProbeDropOnDevice(const std::string& probeConfigurationName,
                                                             const std::string& dropConfigurationName,
                                                             const std::string& deviceName, std::int32_t& id) {
  CVerudUvizezDataAcquisitionDevices* devices = application->GetDataAcquisitionDeviceList();
  if (devices->GetDeviceCount() == 0) ThrowError<VerudUvizez::CNoDataAcquisitionDevicesError>();
  if (!devices->DeviceExists(deviceName)) ThrowError<VerudUvizez::CDeviceNotFoundError>();
  std::shared_ptr<CProbeDropConfiguration> configuration =
      application->GetProbeDropConfigurationManager()->GetConfigurationOrDefault(dropConfigurationName);
  std::shared_ptr<CProbeConfiguration> probe =
      application->GetProbeConfigurationManager()->FindByName(probeConfigurationName);
  if (!probe) ThrowError<VerudUvizez::CProbeCfgNotFoundError>();
  configuration->SetDeviceName(deviceName);
  std::shared_ptr<CProbeDropAcquisition> drop = probe->CreateProbeDropAcquisition(application, *configuration);
  if (!drop) ThrowError<VerudUvizez::CProbeDropNotCreatedError>();
  GuardedStart(drop, id);
}

CProbeDropAcquisition* CProbeDropManagerImpl::FindProbeDropAcquisition(std::int32_t id) {
  return dynamic_cast<CProbeDropAcquisition*>(FindById(id).get());
}

void CProbeDropManagerImpl::StopProbeDrop(std::int32_t id) {
  if (CProbeDropAcquisition* drop = FindProbeDropAcquisition(id)) drop->TerminateByOperator();
}

void CProbeDropManagerImpl::PostCloseProbeDrop(std::int32_t id) {
  Post(kCloseProbeDropMessage, static_cast<std::uint32_t>(id), 0);
}

void CProbeDropManagerImpl::PostCloseProbeDropByName(const std::string& name) {
  PostCloseProbeDrop(GetDataSetIdByName(name));
}

void CProbeDropManagerImpl::PostConfirmCloseProbeDrop(std::int32_t id) {
  Post(kConfirmCloseProbeDropMessage, static_cast<std::uint32_t>(id), 0);
}

void CProbeDropManagerImpl::PostConfirmCloseProbeDropByName(const std::string& name) {
  PostConfirmCloseProbeDrop(GetDataSetIdByName(name));
}

void CProbeDropManagerImpl::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  const auto id = static_cast<std::int32_t>(wParam);
  if (message == kCloseProbeDropMessage)
    CloseProbeDrop(id);
  else if (message == kConfirmCloseProbeDropMessage)
    ConfirmCloseProbeDrop(id);
  else
    CNavigableDataSetManager::HandleMessage(message, wParam, lParam);
}

void CProbeDropManagerImpl::CloseProbeDrop(std::int32_t id) {
  if (std::shared_ptr<CDataSet> drop = FindById(id)) {
    drop->DestroyWindow();
    RemoveById(id);
  }
}

void CProbeDropManagerImpl::ConfirmCloseProbeDrop(std::int32_t id) {
  const std::string name = GetElementName(id);
  if (name.empty()) return;
  // A drop whose files could not be written is asked about every time: closing it loses what it measured.
  CDataSet* drop = FindProbeDrop(id);
  const std::string unsaved = drop ? drop->GetUnsavedFilesNote() : std::string();
  if (!unsaved.empty()) {
    if (AskYesNo("Close " + name + "?\n\n" + unsaved + ". These files could not be written, and what the drop " +
                 "measured is lost when it closes. Make room on the disk or save the drop by hand first."))
      CloseProbeDrop(id);
    return;
  }
  if (AskYesNoOrDontAsk("Close " + name + "?")) CloseProbeDrop(id);
}

bool CProbeDropManagerImpl::GetProbeDropRecordSpan(std::int32_t id, std::uint32_t& count) {
  CDataSet* drop = FindProbeDrop(id);
  if (!drop) return false;
  const int missing = drop->GetMissingIndex();
  int launch = missing;
  int end = missing;
  drop->GetAttributeInt(A::LaunchIndex, &launch);
  drop->GetAttributeInt(A::TerminationIndex, &end);
  if (launch == missing || end == missing) return false;
  if (static_cast<std::uint32_t>(launch) > static_cast<std::uint32_t>(end)) return false;
  count = static_cast<std::uint32_t>(end) - static_cast<std::uint32_t>(launch);
  return true;
}

bool CProbeDropManagerImpl::ReadThree(std::int32_t id, int firstAttribute, std::int32_t& a, std::int32_t& b,
                                      std::int32_t& c) {
  CDataSet* drop = FindProbeDrop(id);
  if (!drop) return false;
  const int missing = drop->GetMissingIndex();
  int values[3] = {missing, missing, missing};
  for (int i = 0; i < 3; ++i) {
    drop->GetAttributeInt(firstAttribute + i, &values[i]);
    if (values[i] == missing) return false;
  }
  a = values[0];
  b = values[1];
  c = values[2];
  return true;
}

bool CProbeDropManagerImpl::GetProbeDropDate(std::int32_t id, std::int32_t& year, std::int32_t& month,
                                             std::int32_t& day) {
  return ReadThree(id, A::DropYear, year, month, day);
}

bool CProbeDropManagerImpl::GetProbeDropTime(std::int32_t id, std::int32_t& hour, std::int32_t& minute,
                                             std::int32_t& second) {
  return ReadThree(id, A::DropYear + 3, hour, minute, second);
}

CDataSet* CProbeDropManagerImpl::FindProbeDrop(std::int32_t id) { return FindById(id).get(); }
