/*
 * Answers a drop's questions from a decoded message store, which the derived class owns and hands
 * over through GetMessageFile. Read must come first: it fills the store and then gathers the
 * identification items into two parallel lists, which the information field getters index. The
 * other getters keep no copy and ask the store at each call. What the message does not give comes
 * back as an empty text, false or the invalid value, so that no placeholder passes for a
 * measurement.
 */
#include "dropfiles/probe_drop_file_wmobufrmsg.h"

#include <cctype>

namespace {
// The store marks an absent integer with one reserved value; tested here before a number is
// printed or cast to unsigned, where the mark would look like real data.
bool Given(std::int32_t value) { return value != CWMOBUFRMessageFile::NotGivenInteger(); }
}  // namespace

std::string WMOBUFRProbeTypeName(int instrumentType) {
  // Indexed by type number less one: 1 gives "T-4" and 16 gives "XCTD-04". Several numbers share a
  // name (6 and 7 are both "T-7"), so a name does not lead back to one number.
  static const char* const kNames[] = {"T-4",  "T-4",       "T-5",       "T-6",      "T-6",     "T-7",
                                       "T-7",  "T-10",      "T-11",      "Grey Kelp", "Grey Kelp", "Low Tide",
                                       "XCTD-01", "XCTD-02", "XCTD-03", "XCTD-04"};
  if (instrumentType < 1 || instrumentType > 16) return {};
  return kNames[instrumentType - 1];
}

void CPelagonWMOBUFRFile::Read(CProgressDisplay&, const std::string& path) {
  CWMOBUFRMessageFile* store = GetMessageFile();
  if (!store) return;
  // Items of an earlier read go first, or a second Read would append to them.
  fileName.clear();
  labels.clear();
  values.clear();
  fileName = path;
  // The call is virtual, so a derived class can add its own items after these. A failed read
  // leaves both lists empty, though the file name stays set.
  if (store->ReadMessageFile(path)) AddIdentificationItems(labels, values);
}

void CPelagonWMOBUFRFile::AddIdentificationItems(std::vector<std::string>& labelList,
                                                 std::vector<std::string>& valueList) {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  if (!store) return;
  // Label and value are pushed together, and only when the message gives the item: the same index
  // must find both.
  if (!store->GetWMOIdValue().empty()) {
    labelList.push_back("WMO ID");
    valueList.push_back(store->GetWMOIdValue());
  }
  if (!store->GetShipNameValue().empty()) {
    labelList.push_back("Ship Name");
    valueList.push_back(store->GetShipNameValue());
  }
  if (Given(store->GetLloydsNumberValue())) {
    labelList.push_back("Lloyds Number");
    valueList.push_back(std::to_string(store->GetLloydsNumberValue()));
  }
}

std::string CPelagonWMOBUFRFile::GetProbeTypeName() {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  return store ? WMOBUFRProbeTypeName(store->GetInstrumentTypeValue()) : std::string();
}

std::string CPelagonWMOBUFRFile::GetSequenceNumber() {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  if (!store || !Given(store->GetSequenceNumberValue())) return {};
  return std::to_string(store->GetSequenceNumberValue());
}

std::string CPelagonWMOBUFRFile::GetProbeSerialNumber() {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  return store ? store->GetProbeSerialTextValue() : std::string();
}

std::string CPelagonWMOBUFRFile::GetDeviceTypeName() {
  CWMOBUFRMessageFile* store = GetMessageFile();
  return store && store->IsRecorderZR40() ? "ZR40" : std::string();
}

bool CPelagonWMOBUFRFile::GetDropDate(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  // All three parts are checked before the first is written, so a false answer leaves the caller's
  // variables untouched.
  if (!store || !Given(store->GetYearValue()) || !Given(store->GetMonthValue()) || !Given(store->GetDayValue()))
    return false;
  year = static_cast<std::uint32_t>(store->GetYearValue());
  month = static_cast<std::uint32_t>(store->GetMonthValue());
  day = static_cast<std::uint32_t>(store->GetDayValue());
  return true;
}

bool CPelagonWMOBUFRFile::GetDropTime(std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second) {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  if (!store || !Given(store->GetHourValue()) || !Given(store->GetMinuteValue())) return false;
  hour = static_cast<std::uint32_t>(store->GetHourValue());
  minute = static_cast<std::uint32_t>(store->GetMinuteValue());
  // Only hour and minute are taken from the store, so the drop starts on the full minute.
  second = 0;
  return true;
}

std::string CPelagonWMOBUFRFile::GetInformationFieldValue(int i) {
  return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : std::string();
}

std::string CPelagonWMOBUFRFile::GetInformationFieldLabel(int i) {
  return i >= 0 && static_cast<std::size_t>(i) < labels.size() ? labels[static_cast<std::size_t>(i)] : std::string();
}

std::uint32_t CPelagonWMOBUFRFile::GetPointCount() {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  return store ? store->GetPointCountValue() : 0;
}

double CPelagonWMOBUFRFile::GetLatitude() {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  return store ? store->GetLatitudeValue() : InvalidValue;
}

double CPelagonWMOBUFRFile::GetLongitude() {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  return store ? store->GetLongitudeValue() : InvalidValue;
}

double CPelagonWMOBUFRFile::GetOceanDepth() {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  return store ? store->GetTotalWaterDepthValue() : InvalidValue;
}

double CPelagonWMOBUFRFile::GetTemperatureAt(int point) {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  // Tested before the cast, which would turn -1 into 4294967295.
  if (!store || point < 0) return InvalidValue;
  return store->GetTemperatureValue(static_cast<std::uint32_t>(point));
}

double CPelagonWMOBUFRFile::GetDepthAt(int point) {
  const CWMOBUFRMessageFile* store = GetMessageFile();
  // GetPointCount is virtual: where a derived class ends the drop sooner, depths end there too.
  if (!store || point < 0 || static_cast<std::uint32_t>(point) >= GetPointCount()) return InvalidValue;
  return store->GetDepthValue(static_cast<std::uint32_t>(point));
}
