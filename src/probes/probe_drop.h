#pragma once
#include <cstdint>
#include <string>

#include "dataset/data_set.h"
#include "dropfiles/probe_drop_file.h"

class CProbeConfiguration;
class CProbeDropInformation;
class CProbeDropProcessing;
class CVerudUvizezApplication;

// Attribute ids that every drop answers (the shared vocabulary of displays, message formats, files and the
// host remote).
namespace ProbeDropAttribute {
inline constexpr int ProbeName = 1000;
inline constexpr int ProbeDescription = 1001;
inline constexpr int ShortProbeName = 1002;
inline constexpr int ProbeSerialNumber = 1003;
inline constexpr int ProbePartNumber = 1004;
inline constexpr int FileName = 1005;
inline constexpr int DropDateTime = 1006;
inline constexpr int DropName = 1007;
inline constexpr int TerminalDepth = 1008;
inline constexpr int LaunchIndex = 1009;
inline constexpr int TerminationIndex = 1010;
inline constexpr int DropYear = 1011;  // to 1016: month, day, hour, minute, second
inline constexpr int DropSecond = 1016;
inline constexpr int SequenceNumber = 1017;
inline constexpr int Latitude = 1018;
inline constexpr int Longitude = 1019;
inline constexpr int MemoLineCount = 1027;
inline constexpr int MemoLine = 1028;
inline constexpr int CustomFieldCount = 1029;
inline constexpr int CustomFieldName = 1030;
inline constexpr int CustomFieldValue = 1031;
inline constexpr int FileNamePrefix = 1032;
inline constexpr int ProbeFamilyName = 1033;
inline constexpr int ThermistorSerialNumber = 1208;
inline constexpr int ProcessingState = 1300;
inline constexpr int WaitingForData = 1301;
inline constexpr int Launched = 1302;
inline constexpr int Terminated = 1309;
inline constexpr int TerminationCode = 1400;
inline constexpr int NoFailure = 1402;
inline constexpr int ProbeKindXBT = 2000;  // to 2004: XSV, XCTD, XCP, XBP
inline constexpr int ProbeKindXBP = 2004;
inline constexpr int FirstProbeModel = 2100;  // to 2115, and 2118
inline constexpr int LastAnsweredProbeModel = 2115;
inline constexpr int EnhancedGreyKelp = 2118;
inline constexpr int OceanDepth = 2119;
inline constexpr int DepthOffset = 2120;
inline constexpr int UsesIGOSSFallRate = 2200;
inline constexpr int DeviceName = 3000;
inline constexpr int DeviceTypeName = 3001;
inline constexpr int DevicePartNumber = 3002;
inline constexpr int DeviceSerialNumber = 3003;
inline constexpr int LaunchLocationEntry = 3020;
inline constexpr int AcquisitionStatus = 101270;
}  // namespace ProbeDropAttribute

// One probe drop as a data set: the stored or live profile of one probe with its information, probe
// configuration and processing, which the probe family's drop class owns and hands out through the three
// accessors. Every family drop class and the live acquisition derive from it virtually, so one object that
// is both a family drop and a live acquisition holds one CProbeDrop part. On a drop that is not live the
// starts fail and the terminations do nothing. GUI thread only.
class CProbeDrop : public CDataSet {
 public:
  explicit CProbeDrop(CVerudUvizezApplication* application);
  ~CProbeDrop() override;

  std::string GetCaption() override { return GetName(); }
  std::string GetIconName() override { return "PROBEDROPICON"; }
  // The drop's probe configuration dialog; true when accepted.
  bool Configure() override;
  // The probe configuration's type name and " Probe Drop".
  std::string GetTypeName() override;
  // The information's file name (its file-name part), else the probe serial number, else the type name,
  // a blank and the current UTC time as fourteen digits.
  std::string GetDefaultName() override;
  // The drop's view, once the screens register one.
  CElementFrame* CreateFrame() override { return CreateRegisteredFrame(kFrameKind); }

  CDataArtifacts* CreateArtifact(int dataId) override;
  CDataWrapper* NewDataWrapper(int) override { return nullptr; }
  CDataWrapper* GetDataWrapper(int) override { return nullptr; }
  bool IsMissing(const double* value) override { return *value == GetMissingValue(); }
  bool IsMissingIndex(int index) override { return index == kMissingIndex; }
  double GetMissingValue() override;
  int GetMissingIndex() override { return kMissingIndex; }
  void GetOffsetsAndFactors(void*) override {}
  void GetAttributeDouble(int id, double* out) override;
  void GetAttributeString(int id, std::string* out) override;
  void GetAttributeInt(int id, int* out) override;
  void GetAttributeBool(int id, bool* out) override;
  // A drop's own getter (the data set has none), between the plain and the indexed ones.
  virtual void GetIndexedAttributeDouble(int, int, double*) {}
  void GetIndexedAttributeString(int id, int index, std::string* out) override;
  void GetIndexedAttributeInt(int, int, int*) override {}
  void GetIndexedAttributeBool(int, int, bool*) override {}

  // The information dialog (sequence number fixed, or editable as at a start); true when accepted. Without
  // an installed dialog the information stands as it is and the answer is true.
  virtual bool EditInformation();
  virtual bool EditInformationAtStart();
  // The probe configuration dialog, then, when accepted, every record processed anew.
  virtual bool EditProbeConfiguration();
  virtual bool Start(bool askInformation);
  virtual void StartWithConfiguredDevice();
  virtual void TerminateNoData() {}
  virtual void TerminateAcquisitionError() {}
  virtual void TerminateWithCode(int) {}
  virtual void TerminateWithMessage(const std::string&) {}
  virtual void TerminateByOperator() {}
  virtual void TerminateAtTerminalDepth() {}
  virtual void TerminateAtMaximumDuration() {}
  virtual void Reprocess();
  virtual void ResetLaunch();
  virtual void SetLaunchRecord(int index);
  // Takes the information of a stored drop; families then take their own values and records from it, counting
  // the rows on the display the reader was read on. After a Cancel there the drop is incomplete and is not to
  // be opened.
  virtual void SetInformation(CProbeDropFile& reader);

  // The family's objects: read-only for the look-ups, modifying for the edits, the dialogs and the processing.
  // A probe configuration answers its texts and values through non-const operations, so the look-ups reach
  // it by the modifying form.
  virtual const CProbeConfiguration& GetProbeConfiguration() const = 0;
  virtual const CProbeDropProcessing& GetProcessing() const = 0;
  virtual const CProbeDropInformation& GetInformation() const = 0;
  virtual CProbeConfiguration& GetProbeConfiguration() = 0;
  virtual CProbeDropProcessing& GetProcessing() = 0;
  virtual CProbeDropInformation& GetInformation() = 0;

  // The most rows a stored drop of the family opens with (two million are over two days of a probe sampled
  // ten times a second). Without it a file of more rows than any probe records is built whole, every record
  // and each messaging service's line for it in memory, and exhausts memory: the program dies, live drops too.
  virtual std::uint32_t GetMaximumStoredRows() const { return kMaximumStoredRows; }
  static constexpr std::uint32_t kMaximumStoredRows = 2000000;

  CVerudUvizezApplication* GetApplication() const { return application; }
  // The file-system form of the drop's name (its information's file name, else its element name): the
  // only form in which a drop name may become part of a path.
  std::string GetFileTitle();

  // Ask the probe drop manager to close this drop later, at once or after asking the operator.
  void RequestRemove();
  void RequestClose();

  static constexpr const char* kFrameKind = "ProbeDrop";

 protected:
  // Attributes 1021 to 1023 as the configuration's fall-rate coefficients A to C and 1024 as 0, for the
  // families whose depth follows that equation; false for any other id.
  bool GetFallRateAttribute(int id, double* out);

 private:
  CVerudUvizezApplication* application;  // not owned
};
