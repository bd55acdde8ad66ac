/*
 * Turns one probe drop into checksummed NMEA 0183 sentences: a header with the probe type, a data
 * sentence for every 2 ft of depth and an end sentence. Update can run repeatedly while the drop
 * grows: a step counter and three flags let each pass go on where the last one stopped, so nothing
 * is written twice until a reset. For each step the depth is turned into a time through the depth
 * column, and that time picks the temperature or sound velocity from the other columns. For XCTD
 * and XCP drops the service's setting decides which of the two is sent.
 */
#include "messaging/formats/nmea0183.h"

#include <cmath>

#include "dataset/data_set.h"
#include "dataset/data_set_manager.h"
#include "dataset/data_wrapper.h"
#include "foundation/met_file_io.h"
#include "messaging/formats/profile_screens.h"
#include "messaging/formats/pelagon_ascii_session.h"
#include "units/number_text.h"
#include "units/units_length.h"

namespace {

// The terminal-depth attribute, 1000 m when the drop sets none.
double TerminalDepthAttribute(CDataSet& dataSet) {
  double value = CNMEA0183MessagingSession::kDepthLimit;
  dataSet.GetAttributeDouble(ProfileAttributes::kTerminalDepth, &value);
  return value;
}

// The negated test also catches NaN, which becomes 0 like a negative depth. The cap keeps the
// field at five characters: 12.192 gives "012.2", while 1000.0 would need six.
std::string DepthField(double depth) {
  if (!(depth >= 0.0)) depth = 0.0;
  if (depth >= 1000.0) depth = 999.9;
  return FormatFixedZeroFilled(depth, 1, 5);
}

}  // namespace

// ---- Service

void CNMEA0183Messaging::RunConfigurationForm(CProfileMessagingScreens& screens) {
  screens.RunNMEA0183ConfigurationForm(*this);
}

// Answers null when there is no manager or it finds no data set for the id, so callers must test
// the result.
CBasicTextMessaging::SessionPtr CNMEA0183Messaging::CreateSession(std::uint32_t dataSetId) {
  CDataSetManager* manager = GetDataSetManager();
  CDataSet* dataSet = manager ? manager->GetDataSetById(static_cast<int>(dataSetId)) : nullptr;
  if (!dataSet) return nullptr;
  return std::make_shared<CNMEA0183MessagingSession>(this, dataSet);
}

// ---- Session

CNMEA0183MessagingSession::CNMEA0183MessagingSession(CNMEA0183Messaging* service, CDataSet* dataSet)
    : CProfileColumnsSession(service, dataSet), nmea(service) {
  ResetState();
}

CNMEA0183MessagingSession::~CNMEA0183MessagingSession() = default;

void CNMEA0183MessagingSession::Reset() {
  CBasicTextDataSetSession::Reset();
  ResetState();
}

// Shared by the constructor and Reset. With step 0 and the flags down, the next Update begins
// again with the header and depth 0, so any new progress member has to be cleared here too.
void CNMEA0183MessagingSession::ResetState() {
  headerWritten = dataComplete = endWritten = false;
  step = 0;
  ForgetWindow();
}

void CNMEA0183MessagingSession::Update() {
  // WriteEnd runs in the same pass that sets dataComplete, so leaving early here skips no end
  // sentence.
  if (dataComplete || endWritten) return;
  // Until the launch index can be read nothing goes out, not even the header; a later call tries
  // again.
  if (!ReadLaunchIndex()) return;
  ReadLastIndex();
  WriteHeader();
  WriteDataSentences();
  WriteEnd();
}

void CNMEA0183MessagingSession::WriteHeader() {
  if (headerWritten) return;
  std::string sentence = "$PQXPRO," + GetProbeTypeCode();
  AppendChecksum(sentence);
  AddRecord(sentence);
  headerWritten = true;
}

// Writes the steps passed since the last call. With a newest depth of 1.0 m, steps 0 and 1 (0 and
// 0.6096 m) are written and step 2, at 1.2192 m, waits for deeper data.
void CNMEA0183MessagingSession::WriteDataSentences() {
  if (dataComplete) return;
  const double maximum = GetMaximumDepth();
  const double terminal = GetTerminalDepth();
  // The depth is computed from the step number rather than summed, so rounding errors do not pile
  // up: step 100 is 200 ft, or 60.96 m.
  auto depthOf = [](std::uint32_t n) { return CFeet().ConvertToBase(n * 2.0); };
  // Bounded: the maximum never exceeds 1000 m, so at most 1641 steps are written.
  while (depthOf(step) < maximum) {
    AddRecord(WriteDataSentence(depthOf(step)));
    ++step;
  }
  // Here step is the first one not written. For a terminal depth of 460 m, step 754 (459.6384 m)
  // is the last sentence, and step 755 at 460.248 m lies beyond the end.
  if (depthOf(step) > terminal) dataComplete = true;
}

void CNMEA0183MessagingSession::WriteEnd() {
  if (!dataComplete || endWritten) return;
  std::string sentence = "$PQXEND";
  AppendChecksum(sentence);
  AddRecord(sentence);
  endWritten = true;
}

double CNMEA0183MessagingSession::GetMaximumDepth() {
  if (!depthColumn) return kDepthLimit;
  double depth = depthColumn->GetLastValue();
  const double terminal = TerminalDepthAttribute(*GetDataSet());
  // A missing newest depth is no depth reached (never the sentinel as a depth).
  if (depthColumn->IsMissing(&depth) || !std::isfinite(depth)) depth = 0.0;
  // A probe may report past its terminal depth: 480 m in a 460 m drop counts as 460 m. A missing
  // depth, set to 0 above, yields no sentence because the loop in WriteDataSentences compares with
  // a strict less-than.
  if (depth > terminal) depth = terminal;
  return depth > kDepthLimit ? kDepthLimit : depth;
}

// The cap must match the one in GetMaximumDepth. With an uncapped terminal depth of 1830 m the
// steps would stop at about 1000 m, never pass the terminal depth, and the end sentence would not
// be written.
double CNMEA0183MessagingSession::GetTerminalDepth() {
  const double terminal = TerminalDepthAttribute(*GetDataSet());
  return terminal > kDepthLimit ? kDepthLimit : terminal;
}

std::string CNMEA0183MessagingSession::WriteDataSentence(double depth) {
  using namespace ProfileAttributes;
  CDataSet& dataSet = *GetDataSet();
  if (BoolAttribute(dataSet, kXBT)) return WriteTemperatureSentence(depth);
  if (BoolAttribute(dataSet, kXSV)) return WriteSoundVelocitySentence(depth);
  // Only these two kinds follow the service's setting, which is read anew for each sentence. If
  // neither choice is set, the temperature sentence below is used.
  for (int kind : {kXCTD, kXCP}) {
    if (!BoolAttribute(dataSet, kind)) continue;
    if (nmea->IsTransmitAsXBT()) return WriteTemperatureSentence(depth);
    if (nmea->IsTransmitAsXSV()) return WriteSoundVelocitySentence(depth);
  }
  return WriteTemperatureSentence(depth);
}

// The depth column is searched by depth and answers a time, the key by which the other columns are
// then read.
bool CNMEA0183MessagingSession::TimeAtDepth(double depth, double& time) const {
  if (!depthColumn) return false;
  time = depthColumn->InterpolateAt(depth);
  return !depthColumn->IsMissing(&time) && std::isfinite(time);
}

bool CNMEA0183MessagingSession::ValueAtTime(const CDataWrapper* column, double time, double& value) {
  if (!column) return false;
  const double found = column->GetValueAtTime(&time);
  if (column->IsMissing(&found) || !std::isfinite(found)) return false;
  // Assigned only after both checks, so on false the caller's default stays untouched.
  value = found;
  return true;
}

std::string CNMEA0183MessagingSession::WriteTemperatureSentence(double depth) {
  double temperature = -5.0;
  double soundVelocity = 0.0;
  double time = 0.0;
  if (temperatureColumn && TimeAtDepth(depth, time)) {
    // A missing value keeps its default: through the limits the invalid value would go out as a measured 00.00.
    ValueAtTime(temperatureColumn.get(), time, temperature);
    ValueAtTime(soundVelocityColumn.get(), time, soundVelocity);
  }
  if (temperature < -5.0) temperature = -5.0;
  if (temperature >= 100.0) temperature = 99.9;
  if (soundVelocity < 0.0) soundVelocity = 0.0;
  std::string sentence = "$PQXDAT,";
  sentence += DepthField(depth);
  sentence += ',';
  // The minus sign takes one of the five characters, so the digits get four: -1.5 gives "-1.50"
  // and 4 gives "04.00".
  if (temperature < 0.0) {
    sentence += '-';
    sentence += FormatFixedZeroFilled(-temperature, 2, 4);
  } else {
    sentence += FormatFixedZeroFilled(temperature, 2, 5);
  }
  sentence += ',';
  std::string field = FormatFixedZeroFilled(soundVelocity, 2, 7);
  // A receiver drops a sentence longer than the 82 characters NMEA 0183 allows (with "*hh" and CR LF), so a
  // value too large for the room left is written as the largest one that fits.
  const std::size_t room = 82 - 5 - sentence.size();
  // The sentence holds 20 characters here (8 + 5 + 1 + 5 + 1), which leaves 57 after the 5 for
  // checksum and line end. A longer field becomes 54 nines and ".99".
  if (field.size() > room) field = std::string(room - 3, '9') + ".99";
  sentence += field;
  AppendChecksum(sentence);
  return sentence;
}

// Leaves the temperature field empty but keeps its comma, so sound velocity stays the third field
// in both sentence kinds. A missing value goes out as 1400.00, the lower limit.
std::string CNMEA0183MessagingSession::WriteSoundVelocitySentence(double depth) {
  double soundVelocity = 1400.0;
  double time = 0.0;
  if (soundVelocityColumn && TimeAtDepth(depth, time)) ValueAtTime(soundVelocityColumn.get(), time, soundVelocity);
  if (soundVelocity < 1400.0) soundVelocity = 1400.0;
  if (soundVelocity >= 1600.0) soundVelocity = 1600.0;
  std::string sentence = "$PQXDAT," + DepthField(depth) + ",," + FormatFixedZeroFilled(soundVelocity, 2, 7);
  AppendChecksum(sentence);
  return sentence;
}

// Call this last, since bytes added afterwards would not be covered. "$PQXEND" sums to hex 16 and
// becomes "$PQXEND*16" plus CR LF. Text shorter than two characters is left as it is, without a
// line end.
void CNMEA0183MessagingSession::AppendChecksum(std::string& sentence) {
  if (sentence.size() < 2) return;
  unsigned char sum = 0;
  for (std::size_t i = 1; i < sentence.size(); ++i) sum ^= static_cast<unsigned char>(sentence[i]);
  static constexpr char kHex[] = "0123456789ABCDEF";
  sentence += '*';
  sentence += kHex[sum >> 4];
  sentence += kHex[sum & 0x0F];
  sentence += "\r\n";
}

std::string CNMEA0183MessagingSession::GetProbeTypeCode() {
  CDataSet& dataSet = *GetDataSet();
  struct Row {
    int attribute;
    const char* code;
  };
  static constexpr Row kFixed[] = {
      {2100, "T-4___"}, {2101, "T-5___"}, {2102, "T-5_20"}, {2103, "T-6___"}, {2104, "T-7___"},
      {2105, "T-10__"}, {2106, "T-11__"}, {2107, "GrKelp"}, {2108, "LwTide"}, {2006, "T-7___"},
      {2007, "T-7___"}, {2109, "XSV-01"}, {2110, "XSV-02"}, {2111, "XSV-03"}, {2130, "XSV-01"},
      {2131, "XSV-01"}, {2132, "XSV-01"}, {2133, "XSV-01"}};
  struct ChoiceRow {
    int attribute;
    const char* asXBT;
    const char* asXSV;
  };
  static constexpr ChoiceRow kByService[] = {{2112, "T-7___", "XSV-01"}, {2113, "T-7___", "XSV-01"},
                                             {2114, "T-7___", "XSV-01"}, {2115, "T-7___", "XSV-01"},
                                             {2116, "T-7___", "XSV-01"}, {2003, "T-7___", "XSV-02"}};
  // One answer serves every query: an attribute the drop does not answer leaves it as it was.
  bool answer = false;
  // The first attribute answered true wins, so row order matters, and this table is tried before
  // the one that depends on the service. Codes are padded with underscores to six characters.
  for (const Row& row : kFixed) {
    dataSet.GetAttributeBool(row.attribute, &answer);
    if (answer) return row.code;
  }
  for (const ChoiceRow& row : kByService) {
    dataSet.GetAttributeBool(row.attribute, &answer);
    if (answer && nmea->IsTransmitAsXBT()) return row.asXBT;
    if (answer && nmea->IsTransmitAsXSV()) return row.asXSV;
  }
  return "N/A___";
}
