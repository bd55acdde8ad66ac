/*
 * Holds together an XBT drop's own configuration, its information and the processing of its
 * records, for stored drops and live ones. A stored drop takes its coefficients from the file
 * reader first, then loads the records, then sets its launch time from their duration. Processing
 * settings and thermistor calibration are edited on a clone and copied back on acceptance. During
 * a live drop the bridge passes samples and gaps to the processing, and state changes to the
 * acquisition object. The Enhanced Grey Kelp model needs a thermistor calibration before CanStart
 * answers true.
 */
#include "probes/xbt/probe_xbt_drop.h"

#include "framework/veruduvizez_application.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "dropfiles/probe_drop_file.h"
#include "foundation/user_interaction.h"
#include "probes/xbt/probe_xbt_calibration_file.h"
#include "probes/xbt/probe_xbt_record_wrappers.h"

namespace {
// One editor shared by every drop. While it is null, both calibration methods answer false, so
// CanStart also refuses an Enhanced Grey Kelp drop.
CXBTModelProbeDrop::CalibrationEditor xbtCalibrationEditor = nullptr;
constexpr double kFeetInMetres = 0.3048;
}  // namespace

void CXBTModelProbeDrop::SetCalibrationEditor(CalibrationEditor editor) { xbtCalibrationEditor = editor; }

// The drop works on a clone, so its edits leave the caller's configuration alone. The processing
// keeps a raw pointer to that clone, so modelConfiguration must stay declared before processing
// and must not be replaced by another object later.
CXBTModelProbeDrop::CXBTModelProbeDrop(CVerudUvizezApplication* application,
                                       CXBTModelProbeConfiguration& configuration)
    : CProbeDrop(application),
      modelConfiguration(configuration.CloneModel()),
      processing(modelConfiguration.get()) {}

CXBTModelProbeDrop::~CXBTModelProbeDrop() = default;

// Settings are copied into the existing configuration object instead of swapping the pointer,
// because the processing still points at that object. The copy must come before Reprocess, which
// would otherwise rebuild the records from the old settings.
bool CXBTModelProbeDrop::CommitWorkingCopy(bool accepted, CXBTModelProbeConfiguration& workingCopy) {
  if (!accepted) return false;
  modelConfiguration->CopySettings(workingCopy);
  Reprocess();
  return true;
}

CDataWrapper* CXBTModelProbeDrop::NewDataWrapper(int dataId) {
  return VerudUvizez::XBT::Wrappers::NewColumn(dataId, processing.GetRecordContainer());
}

CDataWrapper* CXBTModelProbeDrop::GetDataWrapper(int dataId) {
  // Id 20 shares the cache entry of id 11, so one column serves both and NewDataWrapper is asked
  // for 11 here, not 20.
  const int key = dataId == 20 ? 11 : dataId;  // both read the plain sound velocity
  return columns.Get(key, [this](int id) { return NewDataWrapper(id); });
}

// Unlike the two editors below, this runs the dialog on the drop's configuration itself, with no
// clone made here; a false answer skips the reprocessing.
bool CXBTModelProbeDrop::Configure() {
  if (!modelConfiguration->Configure()) return false;
  Reprocess();
  return true;
}

bool CXBTModelProbeDrop::EditProcessingSettings() {
  auto working = modelConfiguration->CloneModel();
  return CommitWorkingCopy(working->EditForProbeDrop(), *working);
}

bool CXBTModelProbeDrop::EditThermistorCalibration() {
  if (xbtCalibrationEditor == nullptr) return false;
  auto working = modelConfiguration->CloneModel();
  return CommitWorkingCopy(xbtCalibrationEditor(*this, *working, CalibrationFound), *working);
}

// Passes the failed look-up's code to the form. Acceptance stores the settings and answers true,
// which lets CanStart succeed without a calibration from the file.
bool CXBTModelProbeDrop::EditThermistorCalibrationWithError(int lookupResult) {
  if (xbtCalibrationEditor == nullptr) return false;
  auto working = modelConfiguration->CloneModel();
  if (!xbtCalibrationEditor(*this, *working, lookupResult)) return false;
  modelConfiguration->CopySettings(*working);
  return true;
}

void CXBTModelProbeDrop::SetInformation(CProbeDropFile& reader) {
  CProbeDrop::SetInformation(reader);
  CXBTModelProbeConfiguration& c = *modelConfiguration;
  double depth = reader.GetTerminalDepth();
  double linear = reader.GetDepthCoefficientB();
  double quadratic = reader.GetDepthCoefficientC();
  // The three values are taken together or not at all, so a file's terminal depth is never mixed
  // with the model's own coefficients. Validity is tested before the conversion, since scaling
  // would change an invalid marker. In an imperial file a depth of 1500 becomes 457.2 and a linear
  // coefficient of 22 becomes 6.7056.
  if (!IsInvalidValue(depth) && !IsInvalidValue(linear) && !IsInvalidValue(quadratic)) {
    if (reader.UsesImperialUnits()) {
      depth *= kFeetInMetres;
      linear *= kFeetInMetres;
      quadratic *= kFeetInMetres;
    }
    c.SetCustomTerminalDepth(depth);
    c.SetCustomCoefficientB(linear);
    c.SetCustomCoefficientC(quadratic);
  }
  // The order matters: indexes 0 to 2 are the temperature coefficients and 3 to 5 the resistance
  // ones, matched by the setters below.
  const double calibration[] = {reader.GetTemperatureCalibrationCoefficient1(), reader.GetTemperatureCalibrationCoefficient2(),
                                reader.GetTemperatureCalibrationCoefficient3(), reader.GetResistanceCalibrationCoefficient1(),
                                reader.GetResistanceCalibrationCoefficient2(), reader.GetResistanceCalibrationCoefficient3()};
  // Each coefficient is checked by itself, so one missing from the file keeps the value the
  // configuration already had.
  if (!IsInvalidValue(calibration[0])) c.SetTemperatureCalibrationA(calibration[0]);
  if (!IsInvalidValue(calibration[1])) c.SetTemperatureCalibrationB(calibration[1]);
  if (!IsInvalidValue(calibration[2])) c.SetTemperatureCalibrationC(calibration[2]);
  if (!IsInvalidValue(calibration[3])) c.SetResistanceCalibrationA(calibration[3]);
  if (!IsInvalidValue(calibration[4])) c.SetResistanceCalibrationB(calibration[4]);
  if (!IsInvalidValue(calibration[5])) c.SetResistanceCalibrationC(calibration[5]);
  // Loading computes the records as it reads them, so the coefficients above must already be set.
  processing.LoadFromDropFile(reader);
  information.CopyFrom(reader);
  // The duration comes from the loaded records, so this has to follow the load; with no records it
  // is 0.0.
  information.SetLaunchTimeFromOffset(processing.GetDropDuration());
}

CElementFrame* CXBTModelProbeDrop::CreateFrame() {
  // Without a frame registered under this name the result is null and the common drop view is
  // used.
  if (CElementFrame* frame = CreateRegisteredFrame("XBTProbeDrop")) return frame;
  return CProbeDrop::CreateFrame();
}

void CXBTModelProbeDrop::GetAttributeDouble(int id, double* out) {
  if (GetFallRateAttribute(id, out)) return;
  CXBTModelProbeConfiguration& c = *modelConfiguration;
  switch (id) {
    // Answered here as zero, so this id does not reach the base class.
    case 1025: *out = 0.0; break;
    case 1026: *out = c.GetSalinity(); break;
    case 1101: *out = c.GetTemperatureCalibrationA(); break;
    case 1102: *out = c.GetTemperatureCalibrationB(); break;
    case 1103: *out = c.GetTemperatureCalibrationC(); break;
    case 1205: *out = c.GetResistanceCalibrationA(); break;
    case 1206: *out = c.GetResistanceCalibrationB(); break;
    case 1207: *out = c.GetResistanceCalibrationC(); break;
    default: CProbeDrop::GetAttributeDouble(id, out); break;
  }
}

// True for the XBT family and for this drop's own model id; another model's id goes on to the base
// class.
void CXBTModelProbeDrop::GetAttributeBool(int id, bool* out) {
  if (id == ProbeDropAttribute::ProbeKindXBT || id == modelConfiguration->GetModel().modelId)
    *out = true;
  else
    CProbeDrop::GetAttributeBool(id, out);
}

// ---- Bridge

void CXBTAcquisitionBridgeImpl::AddSample(double value) { acquisition->GetXBTProcessing().AddSample(value); }

// Goes to the drop itself and adds nothing to the profile, unlike AddRecordGap.
void CXBTAcquisitionBridgeImpl::AddLostRecords(std::uint32_t count) {
  acquisition->AddLostRecords(count);
}

// Each missing record becomes a lost sample with an acquisition index of its own, so later samples
// keep their place: after index 99, a gap of 3 puts the next sample at 103. The second argument is
// not used.
void CXBTAcquisitionBridgeImpl::AddRecordGap(std::uint32_t count, std::uint32_t) {
  acquisition->GetXBTProcessing().AddLostSamples(count);
}

void CXBTAcquisitionBridgeImpl::SetLinkBroken(bool broken) { acquisition->SetLinkBroken(broken); }

void CXBTAcquisitionBridgeImpl::AddProbeLoadPhase(std::string text) {
  acquisition->GetInformation().AddProbeLoadPhase(text);
  acquisition->RefreshFrame();
}

void CXBTAcquisitionBridgeImpl::TerminateWithMessage(std::string text) { acquisition->TerminateWithMessage(text); }
bool CXBTAcquisitionBridgeImpl::IsEnded() { return !acquisition->IsActive(); }
bool CXBTAcquisitionBridgeImpl::HasLaunched() { return acquisition->GetXBTProcessing().LastRecordLaunched(); }
void CXBTAcquisitionBridgeImpl::SetStateInitializing() { acquisition->ResetState(); }
void CXBTAcquisitionBridgeImpl::SetStateSpentCanister() { acquisition->SetSpentCanisterState(); }
void CXBTAcquisitionBridgeImpl::SetStateLoadProbe() { acquisition->SetLoadProbeState(); }
void CXBTAcquisitionBridgeImpl::SetStateTestingProbe() { acquisition->SetTestingProbeState(); }
void CXBTAcquisitionBridgeImpl::SetStateWaitingForLaunch() { acquisition->SetWaitingForLaunchState(); }
void CXBTAcquisitionBridgeImpl::SetStateInProgress() { acquisition->SetInProgressState(); }
void CXBTAcquisitionBridgeImpl::SetStateTerminated() { acquisition->SetTerminatedState(); }
// The measured value is ignored; the call itself fails the drop.
void CXBTAcquisitionBridgeImpl::SetLoopResistance(double) { acquisition->FailLoopResistanceTest(); }
std::string CXBTAcquisitionBridgeImpl::GetDropText() {
  return acquisition->GetXBTConfiguration().GetPartNumberText();
}

void CXBTAcquisitionBridgeImpl::SetDeviceInformation(std::string name, std::string typeName,
                                                     std::string partNumber, std::string serialNumber) {
  CProbeDropInformation& information = acquisition->GetInformation();
  information.SetDeviceName(name);
  information.SetDeviceTypeName(typeName);
  information.SetDevicePartNumber(partNumber);
  information.SetDeviceSerialNumber(serialNumber);
}

// ---- Live drop

CXBTProbeDropAcquisition::CXBTProbeDropAcquisition(CVerudUvizezApplication* application,
                                                   CXBTModelProbeConfiguration& configuration,
                                                   const CProbeDropConfiguration& dropConfiguration)
    : CProbeDrop(application), CProbeUnitDropAcquisition(application, dropConfiguration, configuration) {}

std::string CXBTProbeDropAcquisition::GetErrorText() {
  return GetTerminationCode() == kLoopResistanceFailure ? "Loop resistance test failed." : std::string();
}

// The same code is set as error state and as termination code; GetErrorText recognises the failure
// by the latter.
void CXBTProbeDropAcquisition::FailLoopResistanceTest() {
  SetErrorState(kLoopResistanceFailure);
  TerminateWithCode(kLoopResistanceFailure);
}

// For the two loop-resistance ids, index is a termination code: 2000 gives true, 0 gives false.
void CXBTProbeDropAcquisition::GetIndexedAttributeBool(int id, int index, bool* out) {
  if (id == XBTAttribute::LoopResistanceFailed || id == XBTAttribute::LoopResistanceFailedToo)
    *out = index == kLoopResistanceFailure;
  else
    CProbeDropAcquisition::GetIndexedAttributeBool(id, index, out);
}

// Models are told apart by address, so the configuration must refer to the table's own entry, not
// a copy. Other models keep the caller's choice.
bool CXBTProbeDropAcquisition::Start(bool askInformation) {
  // The operator enters the probe serial number, which the calibration look-up needs.
  if (&GetXBTConfiguration().GetModel() == &XBTModels::EnhancedGreyKelp) askInformation = true;
  return CProbeDropAcquisition::Start(askInformation);
}

bool CXBTProbeDropAcquisition::CanStart() {
  if (&GetXBTConfiguration().GetModel() != &XBTModels::EnhancedGreyKelp) return true;
  CXBTProbeCalibration calibration;
  const int result = ReadThermistorCalibration(GetInformation().GetProbeSerialNumber(), calibration);
  // Without a calibration from the file, the operator's answer in the form decides whether the
  // drop may start.
  if (result != CalibrationFound) return EditThermistorCalibrationWithError(result);
  CXBTModelProbeConfiguration& c = GetXBTConfiguration();
  // The coefficients go into the configuration before the form opens, because
  // EditThermistorCalibration clones it and the form would otherwise show the earlier values.
  c.SetTemperatureCalibrationA(calibration.TemperatureCalibrationA);
  c.SetTemperatureCalibrationB(calibration.TemperatureCalibrationB);
  c.SetTemperatureCalibrationC(calibration.TemperatureCalibrationC);
  c.SetResistanceCalibrationA(calibration.ResistanceCalibrationA);
  c.SetResistanceCalibrationB(calibration.ResistanceCalibrationB);
  c.SetResistanceCalibrationC(calibration.ResistanceCalibrationC);
  GetInformation().SetThermistorSerialNumber(calibration.ThermistorSerialNumber);
  // Even a calibration that was found needs the operator's acceptance; a cancelled form answers
  // false.
  return EditThermistorCalibration();
}

