/*
 * Answers questions about one probe drop by sending each numeric id to the drop's information,
 * processing or probe configuration, which a derived class supplies through virtual accessors. The
 * attribute getters write through a pointer and leave the target untouched for an id they do not
 * know, so a caller presets it. Edits go through the same accessors in their modifying form. What
 * only a live drop can do, such as starting, raises an error here until a derived class overrides
 * it.
 */
#include "probes/probe_drop.h"

#include <utility>

#include "framework/veruduvizez_application.h"
#include "dataset/artifacts_interface.h"
#include "foundation/invalid_value.h"
#include "foundation/text_codec.h"
#include "probes/probe_configuration.h"
#include "probes/probe_drop_errors.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_drop_manager.h"
#include "probes/probe_drop_processing.h"
#include "probes/probe_drop_times.h"

namespace A = ProbeDropAttribute;

// A null application is accepted: CreateArtifact then answers null and the two close requests do
// nothing.
CProbeDrop::CProbeDrop(CVerudUvizezApplication* application) : application(application) {}

// The derived parts are already destroyed when this body runs and the three accessors are pure
// virtual at this level, so nothing reached from DestroyWindow may call them.
CProbeDrop::~CProbeDrop() { DestroyWindow(); }

bool CProbeDrop::Configure() { return GetProbeConfiguration().Configure(); }

std::string CProbeDrop::GetTypeName() { return GetProbeConfiguration().GetTypeName() + " Probe Drop"; }

std::string CProbeDrop::GetDefaultName() {
  // std::as_const selects the read-only overload; a plain call in this non-const method would pick
  // the modifying one.
  const CProbeDropInformation& information = std::as_const(*this).GetInformation();
  // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
  // kept.
  const std::string fileName = information.GetFileName();
  // '/' cuts as well: it is this platform's separator, and a drop read back from /data/T4_00012.EDF would
  // otherwise be named by its whole path.
  if (!fileName.empty()) return fileName.substr(fileName.find_last_of("\\:/") + 1);
  const std::string serial = information.GetProbeSerialNumber();
  if (!serial.empty()) return serial;
  // The clock is read on every call, so this last fallback can differ from one call to the next.
  return GetTypeName() + " " + CurrentUTCTimeDigits();
}

// release() gives up the smart pointer's ownership, so whoever receives the raw pointer has to
// take it over.
CDataArtifacts* CProbeDrop::CreateArtifact(int dataId) {
  return application ? application->CreateArtifact(dataId).release() : nullptr;
}

// IsMissing compares with == against this value, so a gap must be stored as exactly InvalidValue,
// not as a rescaled or rounded form of it.
double CProbeDrop::GetMissingValue() { return InvalidValue; }

void CProbeDrop::GetAttributeDouble(int id, double* out) {
  const CProbeDropInformation& information = std::as_const(*this).GetInformation();
  switch (id) {
    case A::TerminalDepth: *out = GetProbeConfiguration().GetTerminalDepth(); break;
    case A::Latitude: *out = information.GetLatitude(); break;
    case A::Longitude: *out = information.GetLongitude(); break;
    case A::OceanDepth: *out = information.GetOceanDepth(); break;
    case A::DepthOffset: *out = information.GetDepthOffset(); break;
    default: break;
  }
}

// The result tells the caller whether the id was taken: 1024 writes 0.0 and counts as answered,
// while 1025 returns false with the target unchanged.
bool CProbeDrop::GetFallRateAttribute(int id, double* out) {
  CProbeConfiguration& c = GetProbeConfiguration();
  switch (id) {
    case 1021: *out = c.GetFallRateCoefficientA(); return true;
    case 1022: *out = c.GetFallRateCoefficientB(); return true;
    case 1023: *out = c.GetFallRateCoefficientC(); return true;
    case 1024: *out = 0.0; return true;
    default: return false;
  }
}

void CProbeDrop::GetAttributeString(int id, std::string* out) {
  const CProbeDropInformation& information = std::as_const(*this).GetInformation();
  switch (id) {
    case A::ProbeName: *out = GetProbeConfiguration().GetProbeName(); break;
    case A::ProbeDescription: *out = GetProbeConfiguration().GetProbeDescription(); break;
    case A::ShortProbeName: *out = GetProbeConfiguration().GetShortProbeName(); break;
    case A::ProbeSerialNumber: *out = information.GetProbeSerialNumber(); break;
    case A::ProbePartNumber: *out = information.GetProbePartNumber(); break;
    case A::FileName: *out = information.GetFileName(); break;
    case A::DropDateTime: *out = information.GetDropDateTimeText(); break;
    // This can differ from FileName: for a stored /data/T4_00012.EDF that id answers the whole
    // path, while SetInformation names the drop T4_00012.EDF.
    case A::DropName: *out = GetName(); break;
    case A::SequenceNumber: *out = information.GetSequenceNumber(); break;
    case A::FileNamePrefix: *out = GetProbeConfiguration().GetFileNamePrefix(); break;
    case A::ProbeFamilyName: *out = GetProbeConfiguration().GetProbeFamilyName(); break;
    // 1208 answers the thermistor's serial number, the one text the information holds of the thermistor:
    // the calibration entry stores it there for this id, and the text formats label it as that serial number.
    case A::ThermistorSerialNumber: *out = information.GetThermistorSerialNumber(); break;
    case A::DeviceName: *out = information.GetDeviceName(); break;
    case A::DeviceTypeName: *out = information.GetDeviceTypeName(); break;
    case A::DevicePartNumber: *out = information.GetDevicePartNumber(); break;
    case A::DeviceSerialNumber: *out = information.GetDeviceSerialNumber(); break;
    default: break;
  }
}

void CProbeDrop::GetAttributeInt(int id, int* out) {
  const CProbeDropInformation& information = std::as_const(*this).GetInformation();
  const CProbeDropProcessing& processing = std::as_const(*this).GetProcessing();
  switch (id) {
    case A::LaunchIndex: *out = processing.GetLaunchIndex(); break;
    case A::TerminationIndex: *out = processing.GetTerminationIndex(); break;
    case A::DropYear: *out = information.GetDropYear(); break;
    // Offsets 1 to 4 from 1011 give ids 1012 to 1015; the seconds, 1016, have a constant of their
    // own.
    case A::DropYear + 1: *out = information.GetDropMonth(); break;
    case A::DropYear + 2: *out = information.GetDropDay(); break;
    case A::DropYear + 3: *out = information.GetDropHours(); break;
    case A::DropYear + 4: *out = information.GetDropMinutes(); break;
    case A::DropSecond: *out = information.GetDropSeconds(); break;
    case A::MemoLineCount: *out = information.GetMemoLineCount(); break;
    case A::CustomFieldCount: *out = static_cast<int>(information.GetCustomFields().GetCount()); break;
    // The answer is itself an attribute id: 1301, 1302 or 1309. The live override answers with its
    // state number instead, 0 to 9 or 1000, so the two scales must not be mixed.
    case A::ProcessingState:
      // A live drop answers with its own state; a stored one is waiting, launched or else ended.
      if (processing.IsWaitingForData())
        *out = A::WaitingForData;
      else if (processing.IsLaunched())
        *out = A::Launched;
      else
        *out = A::Terminated;
      break;
    // A live drop answers 4 while active and 5 after its end, so a stored drop reads like an ended
    // one.
    case A::AcquisitionStatus: *out = 5; break;
    default: break;
  }
}

// Answering false is not the same as not answering: 2115 writes false, while 2116 matches no
// branch and leaves the target as it was. A class that is one of these kinds or models must answer
// its own id before falling back here.
void CProbeDrop::GetAttributeBool(int id, bool* out) {
  const CProbeDropProcessing& processing = std::as_const(*this).GetProcessing();
  if (id == A::WaitingForData) {
    *out = processing.IsWaitingForData();
  } else if (id == A::Launched) {
    *out = processing.IsLaunched();
  } else if (id == A::Terminated) {
    *out = processing.IsTerminated();
  } else if ((id >= A::ProbeKindXBT && id <= A::ProbeKindXBP) ||
             (id >= A::FirstProbeModel && id <= A::LastAnsweredProbeModel) || id == A::EnhancedGreyKelp) {
    *out = false;
  } else if (id == A::UsesIGOSSFallRate) {
    *out = GetProbeConfiguration().UsesIGOSSFallRate();
  }
}

void CProbeDrop::GetIndexedAttributeString(int id, int index, std::string* out) {
  const CProbeDropInformation& information = std::as_const(*this).GetInformation();
  // A negative index becomes a huge one, -1 turning into 4294967295 with a 32-bit int; the memo
  // lines get the signed index as it came.
  const auto i = static_cast<unsigned>(index);
  switch (id) {
    case A::MemoLine: *out = information.GetMemoLine(index); break;
    case A::CustomFieldName: *out = information.GetCustomFields().GetName(i); break;
    case A::CustomFieldValue: *out = information.GetCustomFields().GetValue(i); break;
    default: break;
  }
}

bool CProbeDrop::EditInformation() { return GetInformation().ShowEditDialogSequenceNumberFixed(); }

// The live start calls this before it builds the drop's name, so a sequence number edited here
// still enters the name.
bool CProbeDrop::EditInformationAtStart() { return GetInformation().ShowEditDialog(); }

bool CProbeDrop::EditProbeConfiguration() {
  // A cancelled dialog leaves before Reprocess, so no record is recomputed and no change is
  // announced.
  if (!Configure()) return false;
  Reprocess();
  return true;
}

// No return value is needed because ThrowError leaves by exception.
bool CProbeDrop::Start(bool) { ThrowError<CProbeDropNotImplementedError>(); }

void CProbeDrop::StartWithConfiguredDevice() { ThrowError<CProbeDropNotImplementedError>(); }

// The processing is updated before the notice, so whoever reads the drop on being told finds the
// new results. ResetLaunch and SetLaunchRecord keep the same order.
void CProbeDrop::Reprocess() {
  GetProcessing().Reprocess();
  NotifyChanged();
}

void CProbeDrop::ResetLaunch() {
  GetProcessing().ResetLaunch();
  NotifyChanged();
}

void CProbeDrop::SetLaunchRecord(int index) {
  GetProcessing().SetLaunchRecord(index);
  NotifyChanged();
}

// The order matters: the probe type is set after the copy so that this drop's own configuration
// decides it, and the name comes last because GetDefaultName reads the information just copied.
void CProbeDrop::SetInformation(CProbeDropFile& reader) {
  GetInformation().CopyFrom(reader);
  GetInformation().SetProbeType(GetProbeConfiguration());
  SetName(GetDefaultName());
}

std::string CProbeDrop::GetFileTitle() {
  const std::string fileName = GetInformation().GetFileName();
  return NameToFileName(fileName.empty() ? GetName() : fileName);
}

// The request is posted with the drop's name, not a pointer, so the calling method can finish
// before the drop is closed.
void CProbeDrop::RequestRemove() {
  if (CProbeDropManager* manager = application ? application->GetProbeDropManager() : nullptr)
    manager->PostCloseProbeDropByName(GetName());
}

void CProbeDrop::RequestClose() {
  if (CProbeDropManager* manager = application ? application->GetProbeDropManager() : nullptr)
    manager->PostConfirmCloseProbeDropByName(GetName());
}
