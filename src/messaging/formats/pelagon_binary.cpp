/*
 * Sends a profile as four-byte words, one for every 2 feet of depth, each packing a scaled value
 * and its sample number, with a readable text beside it. CreateSession picks a temperature or a
 * sound velocity session from the data set's attributes. Each Update waits for the launch, writes
 * the header once and then adds words down to the depth reached so far. The word counter lives on
 * between updates, so each resumes where the last one stopped, until the terminal depth is passed.
 */
#include "messaging/formats/pelagon_binary.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

#include "dataset/data_set.h"
#include "dataset/data_set_manager.h"
#include "dataset/data_wrapper.h"
#include "foundation/met_file_io.h"
#include "messaging/formats/profile_screens.h"
#include "messaging/formats/pelagon_ascii_session.h"
#include "units/units_length.h"
#include "units/units_speed.h"

using ProfileAttributes::BoolAttribute;

namespace {

// NaN and the infinities count as missing along with the marker value, so they never reach the
// scaling.
bool IsMissing(double value) { return value == InvalidValue || !std::isfinite(value); }

}  // namespace

// ---- Services

void CPelagonBinaryMessaging::RunConfigurationForm(CProfileMessagingScreens& screens) {
  screens.RunBinaryConfigurationForm(*this);
}

CDataSet* CPelagonBinaryMessaging::FindDataSet(std::uint32_t dataSetId) {
  CDataSetManager* manager = GetDataSetManager();
  return manager ? manager->GetDataSetById(static_cast<int>(dataSetId)) : nullptr;
}

// The XBT attribute overrides the others: a data set that has both it and the XSV attribute is
// sent as temperature. XCTD and XCP drops go out as sound velocity only while the service's
// setting asks for it.
bool CPelagonBinaryMessaging::SendsAsXSV(CDataSet& dataSet) {
  using namespace ProfileAttributes;
  return !BoolAttribute(dataSet, kXBT) &&
         (BoolAttribute(dataSet, kXSV) ||
          ((BoolAttribute(dataSet, kXCTD) || BoolAttribute(dataSet, kXCP)) && IsTransmitAsXSV()));
}

CBasicTextMessaging::SessionPtr CPelagonBinaryMessaging::CreateSession(std::uint32_t dataSetId) {
  CDataSet* dataSet = FindDataSet(dataSetId);
  if (!dataSet) return nullptr;
  if (SendsAsXSV(*dataSet)) return std::make_shared<CPelagonBinaryMessagingSessionXSV>(this, dataSet);
  return std::make_shared<CPelagonBinaryMessagingSessionXBT>(this, dataSet);
}

CBasicTextMessaging::SessionPtr CZR6RS232Messaging::CreateSession(std::uint32_t dataSetId) {
  CDataSet* dataSet = FindDataSet(dataSetId);
  if (dataSet && SendsAsXSV(*dataSet)) return std::make_shared<CZR6RS232MessagingSessionXSV>(this, dataSet);
  // The base class repeats the lookup, which gives null for an unknown data set and the
  // temperature session for the rest.
  return CPelagonBinaryMessaging::CreateSession(dataSetId);
}

// ---- Word session

CPelagonBinaryMessagingSession::CPelagonBinaryMessagingSession(CPelagonBinaryMessaging* service, CDataSet* dataSet)
    : CProfileColumnsSession(service, dataSet), binary(service) {
  SendOnlyBeyondTheCountsOnRebuild();
  ResetState();
}

CPelagonBinaryMessagingSession::~CPelagonBinaryMessagingSession() = default;

void CPelagonBinaryMessagingSession::Reset() {
  CBasicTextDataSetSession::Reset();
  ResetState();
}

void CPelagonBinaryMessagingSession::TransmitNewRecords() {
  GetService()->ResetAllSessions();
  CBasicTextDataSetSession::TransmitNewRecords();
}

// These fields go back together: with done still set, Update would return at once, and with an old
// counter the words would not start at sample 0 after the new header.
void CPelagonBinaryMessagingSession::ResetState() {
  headerWritten = done = false;
  wordCounter = 0;
  ForgetWindow();
}

void CPelagonBinaryMessagingSession::Update() {
  if (done) return;
  if (!CheckLaunch()) return;
  ReadLastIndex();
  // The header needs its own flag, since it can go out while no word has: at a reached depth of 0
  // the loop in GenerateWords does not run.
  if (!headerWritten) {
    WriteHeader();
    headerWritten = true;
  }
  GenerateWords();
}

// A word is written only once the drop has gone deeper than its depth. With 3.0 m reached, samples
// 0 to 4 (0 to 2.4384 m) go out, and sample 5 at 3.048 m waits for a later update.
void CPelagonBinaryMessagingSession::GenerateWords() {
  if (done) return;
  const double maximum = GetMaximumDepth();
  const double terminal = GetTerminalDepth();
  auto depthOf = [](std::uint32_t n) { return CFeet().ConvertToBase(n * 2.0); };
  // Bounded: the maximum never exceeds 2000 m, so at most 3281 words are written.
  while (depthOf(wordCounter) < maximum) {
    WriteWord(wordCounter, depthOf(wordCounter));
    ++wordCounter;
  }
  // The counter now names the next unwritten sample. For a terminal depth of 460 m, sample 754 is
  // the last word, and sample 755 at 460.248 m ends the session.
  if (depthOf(wordCounter) > terminal) done = true;
}

double CPelagonBinaryMessagingSession::GetMaximumDepth() {
  if (!depthColumn) return kDepthLimit;
  double depth = depthColumn->GetLastValue();
  double terminal = kDepthLimit;
  GetDataSet()->GetAttributeDouble(ProfileAttributes::kTerminalDepth, &terminal);
  // A missing newest depth is no depth reached, never the missing marker taken as a depth.
  if (IsMissing(depth)) depth = 0.0;
  // The result is the smallest of the newest depth, the terminal depth and the limit: a newest
  // depth of 500 m with a terminal depth of 460 m gives 460 m.
  if (depth > terminal) depth = terminal;
  return depth > kDepthLimit ? kDepthLimit : depth;
}

double CPelagonBinaryMessagingSession::GetTerminalDepth() {
  // This preset serves only the end test in GenerateWords; GetMaximumDepth presets kDepthLimit for
  // the same attribute.
  double terminal = 1000.0;
  GetDataSet()->GetAttributeDouble(ProfileAttributes::kTerminalDepth, &terminal);
  return terminal;
}

// Goes by way of time: the depth column gives the time at which the depth was reached, and the
// value column is then read at that time. A missing column, time or value gives InvalidValue,
// which the WriteWord methods turn into their lower limit.
double CPelagonBinaryMessagingSession::ValueAtDepth(const CDataWrapper* column, double depth) {
  if (!depthColumn || !column) return InvalidValue;
  double time = depthColumn->InterpolateAt(depth);
  if (IsMissing(time)) return InvalidValue;
  const double value = column->GetValueAtTime(&time);
  return IsMissing(value) ? InvalidValue : value;
}

double CPelagonBinaryMessagingSession::GetTemperatureAtDepth(double depth) {
  return ValueAtDepth(temperatureColumn.get(), depth);
}

double CPelagonBinaryMessagingSession::GetSoundVelocityAtDepth(double depth) {
  return ValueAtDepth(soundVelocityColumn.get(), depth);
}

// Scales the value to 12 bits and packs it with the low 12 bits of the sample number. For 62 in
// the range 26 to 98 the code is 2047 (2047.5 cut off), and with sample 100 the bytes are 7F FE 06
// 20.
void CPelagonBinaryMessagingSession::EncodeWord(std::uint32_t sample, double value, double minimum, double maximum,
                                                std::string& bytes) {
  bytes.assign(4, '\0');
  std::uint32_t code = 0;
  if (value >= maximum)
    code = 4095;
  else if (value > minimum)
    code = static_cast<std::uint32_t>((value - minimum) / (maximum - minimum) * 4095.0);
  // Each 12-bit number is split into its upper seven bits and lower five; the low bits left over
  // are fixed, set in the first two bytes and clear in the last two. Samples stay below 4096
  // because GenerateWords stops at 3281 words, so none loses its upper bits.
  std::uint8_t b[4] = {static_cast<std::uint8_t>(((code >> 4) & 0xFE) | 0x01),
                       static_cast<std::uint8_t>(((code << 3) & 0xF8) | 0x06),
                       static_cast<std::uint8_t>((sample >> 4) & 0xFE), static_cast<std::uint8_t>((sample << 3) & 0xF8)};
  // Bit 1 of the last byte was left clear for the parity. Sample 100 in the example above has 17
  // ones and keeps it clear; sample 101 has 18, so its last byte 28 becomes 2A.
  int ones = 0;
  for (std::uint8_t byte : b)
    for (int bit = 0; bit < 8; ++bit) ones += (byte >> bit) & 1;
  // Odd parity over the whole word.
  if (ones % 2 == 0) b[3] |= 0x02;
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(b[i]);
}

void CPelagonBinaryMessagingSession::FormatWord(std::uint32_t sample, double value, double minimum, double maximum,
                                                std::string& bytes, std::string& display) {
  EncodeWord(sample, value, minimum, maximum, bytes);
  std::ostringstream text;
  // The classic locale keeps the decimal point and ungrouped digits whatever the global locale is.
  text.imbue(std::locale::classic());
  // Going through unsigned char keeps a byte of 0x80 or more at two digits where char is signed;
  // otherwise it would print as FFFFFF80.
  for (char byte : bytes)
    text << std::uppercase << std::hex << std::setw(2) << std::setfill('0')
         << static_cast<unsigned>(static_cast<unsigned char>(byte));
  text << std::dec << std::setfill(' ') << std::setw(8) << sample << std::fixed << std::setprecision(2)
       << std::setw(8) << value;
  display = text.str();
}

// The explicit length keeps zero bytes inside the word, so the caller must pass at least four
// bytes.
void CPelagonBinaryMessagingSession::AddHeaderWord(const char* bytes, const char* display) {
  AddBinaryRecord(std::string(bytes, 4), display);
}

// ---- XBT and XSV sessions

void CPelagonBinaryMessagingSessionXBT::WriteHeader() {
  using Writer = void (CPelagonBinaryMessagingSessionXBT::*)();
  using Self = CPelagonBinaryMessagingSessionXBT;
  static constexpr struct {
    int attribute;
    Writer write;
  } kRows[] = {{2100, &Self::WriteT4Header},  {2101, &Self::WriteT5Header}, {2102, &Self::WriteT5Header},
               {2103, &Self::WriteT6Header},  {2104, &Self::WriteT7Header}, {2105, &Self::WriteT10Header},
               {2106, &Self::WriteT11Header}, {2107, &Self::WriteT7Header}, {2108, &Self::WriteT7Header},
               {2118, &Self::WriteT7Header},  {2112, &Self::WriteT7Header}, {2113, &Self::WriteT5Header},
               {2114, &Self::WriteT7Header},  {2117, &Self::WriteT7Header}, {2003, &Self::WriteT5Header}};
  // The first attribute found decides, so the row order matters when a data set has several. With
  // no match no header is written, and the words still follow.
  for (const auto& row : kRows)
    if (BoolAttribute(*GetDataSet(), row.attribute)) return (this->*row.write)();
}

void CPelagonBinaryMessagingSessionXBT::WriteWord(std::uint32_t sample, double depth) {
  // These limits are 26 and 98 degrees Fahrenheit in Celsius, the range given to FormatWord. A
  // missing temperature therefore goes out as code 0 and is displayed as 26.00.
  static constexpr double kLower = -3.333336, kUpper = 36.666696;
  double value = GetTemperatureAtDepth(depth);
  if (IsMissing(value) || value < kLower)
    value = kLower;
  else if (value >= kUpper)
    value = kUpper;
  std::string bytes, display;
  FormatWord(sample, CFahrenheit().ConvertFromBase(value), 26.0, 98.0, bytes, display);
  AddBinaryRecord(bytes, display);
}

void CPelagonBinaryMessagingSessionXSV::WriteHeader() {
  // Five of these attributes also stand in the temperature table, so the session type decides
  // their header: 2113 gives the T5 header there and the XSV02 header here.
  static constexpr struct {
    int attribute;
    bool second;
  } kRows[] = {{2109, false}, {2110, true},  {2111, false}, {2112, false},
               {2113, true},  {2114, false}, {2117, false}, {2003, true}};
  for (const auto& row : kRows) {
    if (!BoolAttribute(*GetDataSet(), row.attribute)) continue;
    if (row.second)
      WriteXSV02Header();
    else
      WriteXSV01Header();
    return;
  }
}

void CPelagonBinaryMessagingSessionXSV::WriteWord(std::uint32_t sample, double depth) {
  // The limits are the encoding range in feet per second turned into metres per second, about
  // 1405.13 and 1559.97. The middle of the range, 4864 ft/s, gets code 2047.
  static constexpr double kLower = 4610.0 / 3.28084, kUpper = 5118.0 / 3.28084;
  double value = GetSoundVelocityAtDepth(depth);
  if (IsMissing(value) || value < kLower)
    value = kLower;
  else if (value >= kUpper)
    value = kUpper;
  std::string bytes, display;
  FormatWord(sample, CFeetPerSecond().ConvertFromBase(value), 4610.0, 5118.0, bytes, display);
  AddBinaryRecord(bytes, display);
}
