/*
 * Turns one probe drop into text through hooks that a derived session fills in. Update takes one
 * of two paths: UpdateSamples appends the records that have arrived since the last call, while
 * UpdateReduced waits for the drop's end and writes selected levels once. Both write the header
 * through WriteHeaderOnce and then call WriteDataLine, which fetches its values by record index
 * through the accessors further down. These go through Column, which remembers lookups while a
 * CPass lives. nextLine, headerWritten and reducedWritten carry the progress from call to call
 * until Reset clears them.
 */
#include "messaging/formats/pelagon_ascii_session.h"

#include <algorithm>
#include <iomanip>
#include <locale>
#include <sstream>

#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "foundation/long_work.h"
#include "messaging/formats/pelagon_ascii.h"
#include "units/units_length.h"
#include "units/units_speed.h"

using namespace ProfileChannels;

int ProfileAttributes::IntAttribute(CDataSet& dataSet, int id, int fallback) {
  // The fallback goes in before the query and the query's own answer is ignored, so the result is
  // the fallback wherever the drop leaves the variable alone.
  int value = fallback;
  dataSet.GetAttributeInt(id, &value);
  return value;
}

double ProfileAttributes::DoubleAttribute(CDataSet& dataSet, int id, double fallback) {
  double value = fallback;
  dataSet.GetAttributeDouble(id, &value);
  return value;
}

std::string ProfileAttributes::TextAttribute(CDataSet& dataSet, int id) {
  std::string value;
  dataSet.GetAttributeString(id, &value);
  return value;
}

bool ProfileAttributes::BoolAttribute(CDataSet& dataSet, int id) {
  bool value = false;
  dataSet.GetAttributeBool(id, &value);
  return value;
}

// All three values are read before the first is written, because a single -1 turns the whole text
// to zeros. With widths 2, 2, 4 and '/', the values 3, 7, 2021 give 03/07/2021, and 3, -1, 2021
// give 00/00/0000.
std::string ProfileAttributes::DateTimeText(CDataSet& dataSet, const int (&ids)[3], const int (&widths)[3],
                                            char separator, int fallback) {
  int values[3];
  bool unset = false;
  for (int i = 0; i < 3; ++i) {
    values[i] = IntAttribute(dataSet, ids[i], fallback);
    if (values[i] == -1) unset = true;
  }
  std::ostringstream text;
  // The classic locale keeps digit grouping out: a user's locale could turn the year 2021 into
  // 2,021. The fill character stays set, but a width holds for one output only and is set again in
  // the loop.
  text.imbue(std::locale::classic());
  text << std::setfill('0');
  for (int i = 0; i < 3; ++i) {
    if (i) text << separator;
    text << std::setw(widths[i]) << (unset ? 0 : values[i]);
  }
  return text.str();
}

std::vector<std::pair<std::string, std::string>> ProfileAttributes::InfoFields(CDataSet& dataSet) {
  std::vector<std::pair<std::string, std::string>> fields;
  // The count falls back to 0, so a drop without the attribute gives an empty list, as does a
  // negative count. Indices start at 0.
  const int count = IntAttribute(dataSet, kInfoFieldCount);
  for (int i = 0; i < count; ++i) {
    std::string name, value;
    dataSet.GetIndexedAttributeString(kInfoFieldName, i, &name);
    dataSet.GetIndexedAttributeString(kInfoFieldValue, i, &value);
    fields.emplace_back(std::move(name), std::move(value));
  }
  return fields;
}

std::vector<std::string> ProfileAttributes::MemoLines(CDataSet& dataSet) {
  std::vector<std::string> lines;
  const int count = IntAttribute(dataSet, kMemoCount);
  for (int i = 0; i < count; ++i) {
    std::string line;
    dataSet.GetIndexedAttributeString(kMemoLine, i, &line);
    lines.push_back(std::move(line));
  }
  return lines;
}

CPelagonASCIISession::CPelagonASCIISession(CPelagonASCIIMessaging* service, CDataSet* dataSet)
    : CBasicTextDataSetSession(service, dataSet),
      dataSet(dataSet),
      service(service),
      lineHelper(std::make_unique<CBasicTextSessionHelper>(*dataSet, *service, *this)) {
  // Must follow the creation of lineHelper, which it calls. The session owns the helper but
  // neither the service nor the drop; both have to outlive it.
  ReloadTextSettings();
}

CPelagonASCIISession::~CPelagonASCIISession() = default;

// Puts the session back before its first line: -1 in nextLine means that the starting record is
// not chosen yet, and -1 in launchIndex makes IsLaunched ask the drop again.
void CPelagonASCIISession::ReloadTextSettings() {
  headerWritten = false;
  reducedWritten = false;
  nextLine = -1;
  launchIndex = -1;
  lineHelper->LoadServiceSettings();
  reducedPoints.clear();
}

void CPelagonASCIISession::Reset() {
  CBasicTextDataSetSession::Reset();
  ReloadTextSettings();
}

// nextLine is a record index on the samples path and a position in reducedPoints on the other, so
// a change of data format in mid-session needs a Reset before the next update.
void CPelagonASCIISession::Update() {
  if (service->IsDataFormatInflectionPoints())
    UpdateReduced();
  else
    UpdateSamples();
}

// Writes through a helper of its own and leaves headerWritten alone. Update goes through
// WriteHeaderOnce instead, which sets the flag and so keeps the header from being repeated.
void CPelagonASCIISession::WriteHeader() {
  CBasicTextSessionHelper helper(*dataSet, *service, *this);
  WriteHeaderBlock(helper);
}

void CPelagonASCIISession::WriteSeparatedValues(CBasicTextHelper& helper, const std::string& separator,
                                                std::initializer_list<std::pair<double, int>> values,
                                                const char* tail) {
  helper.WriteFixedValuesLine(separator, values, tail);
}

void CPelagonASCIISession::WriteHeaderOnce() {
  if (headerWritten) return;
  WriteHeader();
  headerWritten = true;
}

bool CPelagonASCIISession::IsLaunched() {
  // A launch index once found is kept until the next reload; before that the drop is asked at
  // every call.
  if (launchIndex == -1) dataSet->GetAttributeInt(ProfileAttributes::kLaunchIndex, &launchIndex);
  return launchIndex != -1;
}

std::uint32_t CPelagonASCIISession::GetPointCount() {
  // With inflection points this is 0 until UpdateReduced has chosen the levels.
  if (service->IsDataFormatInflectionPoints()) return static_cast<std::uint32_t>(reducedPoints.size());
  CDataWrapper* depth = dataSet->GetDataWrapper(kDepth);
  return depth ? depth->GetRecordCount() : 0;
}

// The limit that UpdateReduced hands to the level selection. It has to suit the channel that
// GetMainChannelId names, so a session that selects by another quantity overrides it.
double CPelagonASCIISession::GetTolerance() { return service->GetToleranceTemperature(); }

// Data lines are written inside one: the columns they read are looked up once.
class CPelagonASCIISession::CPass {
 public:
  explicit CPass(CPelagonASCIISession& session) : session(session) { session.inPass = true; }
  // Column pointers are dropped with the pass, also when a line throws, so none is used in a later
  // update.
  ~CPass() {
    session.inPass = false;
    session.passColumns.clear();
  }
  CPass(const CPass&) = delete;
  CPass& operator=(const CPass&) = delete;

 private:
  CPelagonASCIISession& session;
};

CDataWrapper* CPelagonASCIISession::NewPassColumn(int channel) {
  if (!inPass) return dataSet->GetDataWrapper(channel);
  CDataWrapper* column = dataSet->GetDataWrapper(channel);
  // A null column is remembered too, so a channel the drop lacks is looked up once a pass and not
  // once a line.
  passColumns.push_back({channel, column});
  return column;
}

void CPelagonASCIISession::UpdateSamples() {
  // The starting record is fixed once, at the first update after launch. Until then not even the
  // header is written. A later change of the pre-launch setting has no effect before a reload.
  if (nextLine == -1) {
    int launch = -1;
    dataSet->GetAttributeInt(ProfileAttributes::kLaunchIndex, &launch);
    if (launch == -1) return;
    nextLine = service->IncludePreLaunchData() ? 0 : static_cast<std::uint32_t>(launch);
  }
  const std::uint32_t count = GetPointCount();
  if (count == 0) return;
  WriteHeaderOnce();
  int lastData = -1;
  dataSet->GetAttributeInt(ProfileAttributes::kLastDataIndex, &lastData);
  std::uint32_t last = count - 1;
  // The last data index counts only if it lies inside the column. With 1000 records, an index of
  // 799 ends the lines at record 799, while -1 or 1200 ends them at record 999.
  if (lastData != -1 && static_cast<std::uint32_t>(lastData) < count) last = static_cast<std::uint32_t>(lastData);
  if (static_cast<std::uint32_t>(nextLine) > last) return;
  // A stored drop's lines are all written at once, a million of them in a long drop: the operation that
  // registers it learns how far they are.
  const auto first = static_cast<std::uint32_t>(nextLine);
  // Both ends are included: records 200 to 999 make 800 lines.
  const std::uint32_t total = last - first + 1;
  CPass pass(*this);
  while (static_cast<std::uint32_t>(nextLine) <= last) {
    // After a true answer the remembered columns may be out of date, so the next line looks them
    // up again. The end of the range stays as computed above; records that arrive meanwhile wait
    // for the next update.
    if (ReportLongWorkProgress(static_cast<std::uint32_t>(nextLine) - first, total)) passColumns.clear();
    WriteDataLine(*lineHelper, static_cast<std::uint32_t>(nextLine));
    ++nextLine;
  }
  // The loop reports before each line and so stops at total - 1; this call completes the count.
  ReportLongWorkProgress(total, total);
}

// The levels are chosen once the drop's launch and end are both known; until then the session holds its
// header and tries again at the next update, so a drop followed live gets its lines when it ends.
void CPelagonASCIISession::UpdateReduced() {
  if (reducedWritten) return;
  WriteHeaderOnce();
  const int missing = dataSet->GetMissingIndex();
  // Both start as the missing index, so an attribute the drop does not answer counts as not known
  // yet.
  int last = missing, launch = missing;
  dataSet->GetAttributeInt(ProfileAttributes::kLastDataIndex, &last);
  dataSet->GetAttributeInt(ProfileAttributes::kLaunchIndex, &launch);
  if (last == missing || launch == missing) return;
  std::unique_ptr<CDataWrapper> main(dataSet->NewDataWrapper(GetMainChannelId()));
  std::unique_ptr<CDataWrapper> depth(dataSet->NewDataWrapper(kDepth));
  if (!main || !depth) return;
  double start = main->GetTimeAt(static_cast<unsigned>(launch));
  double end = main->GetTimeAt(static_cast<unsigned>(last));
  // The window is set by time, so both ends need one. Returning here, as above, leaves
  // reducedWritten false and the next update tries again.
  if (dataSet->IsMissing(&start) || dataSet->IsMissing(&end)) return;
  depth->SetWindowStart(&start);
  depth->SetWindowEnd(&end);
  main->SetWindowStart(&start);
  main->SetWindowEnd(&end);
  const std::uint32_t maximum = service->GetMaximumInflectionPoints();
  std::vector<unsigned> levels;
  // Room for at most the form's largest count: a count read from a file, up to 4294967295, would ask for
  // 16 GiB at once, which ends the program where memory is short; the selection gets the count unchanged.
  levels.reserve(std::min(maximum, CPelagonASCIIMessaging::kMaximumInflectionPoints));
  main->SelectLevels(depth.get(), levels, static_cast<unsigned>(launch), static_cast<unsigned>(last), maximum,
                     GetTolerance());
  // The selection yields record indices, not positions: levels 200, 340 and 999 give three lines,
  // for those three records. An empty selection also counts as written, so nothing more follows
  // until Reset.
  reducedPoints.assign(levels.begin(), levels.end());
  CPass pass(*this);
  for (nextLine = 0; static_cast<std::size_t>(nextLine) < reducedPoints.size(); ++nextLine)
    WriteDataLine(*lineHelper, reducedPoints[static_cast<std::size_t>(nextLine)]);
  reducedWritten = true;
}

// The value is set on every path: a missing column or value stores the service's invalid number.
// Data lines rely on this, since they ignore the answer and print whatever they were given.
bool CPelagonASCIISession::GetValue(std::uint32_t index, int channel, double& value) {
  CDataWrapper* column = Column(channel);
  if (!column) {
    value = service->GetInvalidDouble();
    return false;
  }
  value = column->GetValueAt(index);
  if (column->IsMissing(&value)) {
    value = service->GetInvalidDouble();
    return false;
  }
  return true;
}

bool CPelagonASCIISession::GetVelocityValue(std::uint32_t index, int channel, double& value) {
  // The failure return comes before the conversion, so the invalid number is never scaled into
  // something that looks like a measurement. The other converting accessors keep the same order.
  if (!GetValue(index, channel, value)) return false;
  // Metric output is converted as well, unlike sound velocity, which stays in m/s: 0.5 m/s becomes
  // 50 cm/s.
  value = service->IsEnglishUnits() ? CFeetPerSecond().ConvertFromBase(value)
                                    : CCentimetersPerSecond().ConvertFromBase(value);
  return true;
}

bool CPelagonASCIISession::GetLengthValue(std::uint32_t index, int channel, double& value) {
  if (!GetValue(index, channel, value)) return false;
  if (service->IsEnglishUnits()) value = CFeet().ConvertFromBase(value);
  return true;
}

bool CPelagonASCIISession::GetDepth(std::uint32_t index, double& value) {
  // The depth shown comes from kDepthCustom, while the record count and the level selection go by
  // kDepth; one index must mean the same record in both.
  return GetLengthValue(index, kDepthCustom, value);
}

bool CPelagonASCIISession::GetDropTime(std::uint32_t index, double& value) { return GetValue(index, kDropTime, value); }

bool CPelagonASCIISession::GetTemperatureValue(std::uint32_t index, int channel, double& value) {
  if (!GetValue(index, channel, value)) return false;
  if (service->IsEnglishUnits()) value = CFahrenheit().ConvertFromBase(value);
  return true;
}

bool CPelagonASCIISession::GetTemperature(std::uint32_t index, double& value) {
  // The Inflection Points format takes the plain channel, as the original format does.
  const int channel = service->IsDataFormatNoiseReduced() ? kTemperatureNoiseReduced
                      : service->IsDataFormatAveraged()   ? kTemperatureAveraged
                                                          : kTemperature;
  return GetTemperatureValue(index, channel, value);
}

bool CPelagonASCIISession::GetCalibratedTemperature(std::uint32_t index, double& value) {
  const int channel = service->IsDataFormatNoiseReduced() ? kTemperatureCalNoiseReduced
                      : service->IsDataFormatAveraged()   ? kTemperatureCalAveraged
                                                          : kTemperatureCal;
  return GetTemperatureValue(index, channel, value);
}

bool CPelagonASCIISession::GetConductivity(std::uint32_t index, double& value) {
  const int channel = service->IsDataFormatNoiseReduced() ? kConductivityNoiseReduced
                      : service->IsDataFormatAveraged()   ? kConductivityAveraged
                                                          : kConductivity;
  return GetValue(index, channel, value);
}

bool CPelagonASCIISession::GetSoundVelocity(std::uint32_t index, double& value) {
  const int channel = service->IsDataFormatNoiseReduced() ? kSoundVelocityNoiseReduced
                      : service->IsDataFormatAveraged()   ? kSoundVelocityAveraged
                                                          : kSoundVelocity;
  if (!GetValue(index, channel, value)) return false;
  if (service->IsEnglishUnits()) value = CFeetPerSecond().ConvertFromBase(value);
  return true;
}

bool CPelagonASCIISession::GetResistance(std::uint32_t index, double& value) {
  return GetValue(index, kResistance, value);
}

bool CPelagonASCIISession::GetCalibratedResistance(std::uint32_t index, double& value) {
  return GetValue(index, kResistanceCal, value);
}

bool CPelagonASCIISession::GetFrequency(std::uint32_t index, double& value) { return GetValue(index, kFrequency, value); }

bool CPelagonASCIISession::GetSalinity(std::uint32_t index, double& value) {
  // Noise-reduced output falls back to the plain channel here and in GetDensity; only averaging
  // has a channel of its own for these two.
  return GetValue(index, service->IsDataFormatAveraged() ? kSalinityAveraged : kSalinity, value);
}

bool CPelagonASCIISession::GetDensity(std::uint32_t index, double& value) {
  return GetValue(index, service->IsDataFormatAveraged() ? kDensityAveraged : kDensity, value);
}
