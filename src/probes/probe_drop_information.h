#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "foundation/invalid_value.h"
#include "location/location.h"
#include "probes/probe_drop_custom_fields.h"

class CProbeConfiguration;
class CProbeDropFile;

// Why a drop ended; the first reason given stays.
enum ProbeDropTerminationReason : int {
  TerminationNone = 0,
  TerminationNoData = 1,
  TerminationTerminalDepth = 2,
  TerminationMaxDuration = 3,
  TerminationByOperator = 4,
  TerminationAcquisitionError = 5,
  TerminationProcessingError = 6,
  TerminationWithMessage = 7,
  TerminationLaunchTimeExpired = 8,
};

// Everything known about one drop apart from its samples: who, with which probe and unit, where, when, why
// it ended, the memo and the custom fields. Each drop owns one for its whole life; GUI thread only.
// A position that is not known (a missing or stale fix) is held as the invalid value in all four parts.
// GetLaunchTime is for the tests alone: nothing shows, writes or sends the launch time, and only they can
// see where the setters put it.
class CProbeDropInformation {
 public:
  // No position until one is given: a drop that never had one must not read as lying at 0 N 0 E.
  CProbeDropInformation() { SetPositionAndDepth(InvalidValue, InvalidValue, InvalidValue, InvalidValue); }
  CProbeDropInformation(const CProbeDropInformation&) = delete;
  CProbeDropInformation& operator=(const CProbeDropInformation&) = delete;

  void SetFileName(const std::string& text) { fileName = text; }
  std::string GetFileName() const { return fileName; }
  void SetOperatorName(const std::string& text) { operatorName = text; }
  std::string GetOperatorName() const { return operatorName; }
  void SetProbeTypeName(const std::string& text) { probeTypeName = text; }
  void SetProbePartNumber(const std::string& text) { probePartNumber = text; }
  std::string GetProbePartNumber() const { return probePartNumber; }
  void SetProbeSerialNumber(const std::string& text) { probeSerialNumber = text; }
  std::string GetProbeSerialNumber() const { return probeSerialNumber; }
  void SetThermistorSerialNumber(const std::string& text) { thermistorSerialNumber = text; }
  std::string GetThermistorSerialNumber() const { return thermistorSerialNumber; }
  void SetSequenceNumber(const std::string& text) { sequenceNumber = text; }
  std::string GetSequenceNumber() const { return sequenceNumber; }
  // The unit that runs the drop, as its task reports it: name, type name, part number, serial number.
  void SetDeviceName(const std::string& text) { deviceName = text; }
  std::string GetDeviceName() const { return deviceName; }
  void SetDeviceTypeName(const std::string& text) { deviceTypeName = text; }
  std::string GetDeviceTypeName() const { return deviceTypeName; }
  void SetDevicePartNumber(const std::string& text) { devicePartNumber = text; }
  std::string GetDevicePartNumber() const { return devicePartNumber; }
  void SetDeviceSerialNumber(const std::string& text) { deviceSerialNumber = text; }
  std::string GetDeviceSerialNumber() const { return deviceSerialNumber; }

  // The probe configuration's type name and part number.
  void SetProbeType(CProbeConfiguration& configuration);

  const CLocation& GetLocation() const { return location; }
  double GetLatitude() const { return location.GetLatitude(); }
  double GetLongitude() const { return location.GetLongitude(); }
  double GetOceanDepth() const { return location.GetOceanDepth(); }
  double GetDepthOffset() const { return location.GetDepthOffset(); }
  // Latitude and longitude are kept within their ranges.
  void SetPosition(double latitude, double longitude);
  void SetPositionAndDepth(double latitude, double longitude, double oceanDepth, double depthOffset);

  // Each sets its reason only while none is set.
  void SetTerminatedNoData() { SetReason(TerminationNoData); }
  void SetTerminatedTerminalDepth() { SetReason(TerminationTerminalDepth); }
  void SetTerminatedMaxDuration() { SetReason(TerminationMaxDuration); }
  void SetTerminatedByOperator() { SetReason(TerminationByOperator); }
  void SetTerminatedAcquisitionError() { SetReason(TerminationAcquisitionError); }
  void SetTerminatedWithMessage(const std::string& text);
  void SetTerminatedLaunchTimeExpired();
  int GetTerminationReason() const { return terminationReason; }

  void ClearMemo() { memoLines.clear(); }
  void SetMemoLines(const std::vector<std::string>& lines);
  void AddMemoLine(const std::string& text) { memoLines.push_back(text); }
  int GetMemoLineCount() const { return static_cast<int>(memoLines.size()); }
  // Empty for an index (taken as unsigned) not below the count.
  std::string GetMemoLine(int index) const;

  void AddProbeLoadPhase(const std::string& text) { phases.push_back(text); }
  // Records of the drop that never reached it: counted, and a line in the drop's log.
  void AddLostRecords(std::uint32_t count);
  std::uint32_t GetLostRecordCount() const { return lostRecords; }
  // Lost records whose count is an upper bound only: the records after them may lie up to this much later
  // in time than they were measured (seconds, summed over such losses).
  void AddLostTimeBound(double seconds) { lostTimeBound += seconds; }
  double GetLostTimeBound() const { return lostTimeBound; }

  CCustomFieldManager& GetCustomFields() { return customFields; }
  const CCustomFieldManager& GetCustomFields() const { return customFields; }
  // Every custom field's value becomes its default value.
  void ResetCustomFieldValues() { customFields.ResetValuesToDefaults(); }

  // ---- Drop and launch times (UTC, whole seconds). The launch time keeps its distance from the drop time
  // when the drop time is set from calendar parts.

  // Throws the date library's out-of-range errors (day, month, year, day within the month, in that order)
  // before anything changes.
  void SetDropDate(unsigned short year, unsigned short month, unsigned short day);
  void SetDropTime(int hours, int minutes, int seconds);
  void SetDropTimeNow();
  void SetLaunchTimeNow();
  void SetLaunchTimeFromOffset(double seconds);
  const boost::posix_time::ptime& GetDropTime() const { return dropTime; }
  const boost::posix_time::ptime& GetLaunchTime() const { return launchTime; }
  // -1 while the drop time is not set.
  int GetDropYear() const;
  int GetDropMonth() const;
  int GetDropDay() const;
  int GetDropHours() const;
  int GetDropMinutes() const;
  int GetDropSeconds() const;
  std::string GetDropDateText() const;
  std::string GetDropTimeOfDayText() const;
  std::string GetDropDateTimeText() const { return GetDropDateText() + " " + GetDropTimeOfDayText(); }

  // ---- The information dialog, which the screens install. The four forms differ in whether the probe serial
  // number and the sequence number can be changed; each answers true when the operator closed the dialog with
  // OK and the values were stored back. Without an installed dialog nothing is shown and the answer is true
  // (the information stands as it is).
  using EditDialog = std::function<bool(CProbeDropInformation& information, bool serialNumberEditable,
                                        bool sequenceNumberEditable)>;
  static void SetEditDialog(EditDialog dialog);
  bool ShowEditDialog() { return RunEditDialog(true, true); }
  bool ShowEditDialogSequenceNumberFixed() { return RunEditDialog(true, false); }
  bool ShowEditDialogSerialNumberFixed() { return RunEditDialog(false, true); }
  bool ShowEditDialogSerialAndSequenceNumberFixed() { return RunEditDialog(false, false); }

  // Fills the record from a stored drop.
  void CopyFrom(CProbeDropFile& reader);

 private:
  // The termination message and the load phases are stored for the drop and read back by no operation; tests
  // read them through this.
  friend struct CProbeDropInformationTestAccess;
  void SetReason(int reason) {
    if (terminationReason == TerminationNone) terminationReason = reason;
  }
  boost::posix_time::time_duration LaunchOffset() const;
  bool RunEditDialog(bool serialNumberEditable, bool sequenceNumberEditable);

  CLocation location;
  std::string fileName;
  std::string operatorName;
  std::string probeTypeName;
  std::string terminationMessage;
  std::string probePartNumber;
  std::string probeSerialNumber;
  std::string thermistorSerialNumber;
  std::string sequenceNumber;
  std::string deviceName;
  std::string deviceTypeName;
  std::string devicePartNumber;
  std::string deviceSerialNumber;
  int terminationReason = TerminationNone;
  std::uint32_t lostRecords = 0;
  double lostTimeBound = 0.0;
  CCustomFieldManager customFields;
  std::vector<std::string> memoLines;
  std::vector<std::string> phases;
  boost::posix_time::ptime dropTime;
  boost::posix_time::ptime launchTime;
};
