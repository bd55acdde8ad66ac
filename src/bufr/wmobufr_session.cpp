/*
 * Turns one drop into one encoded message and queues it as binary records. Update starts the
 * build, which waits until the data set gives both a launch index and a last data index. The
 * session is itself the data source: the parts of its message pull values through the Get and Is
 * methods, which read the data set's attributes, information fields and channels. The launch time
 * then goes into section 1, and the message is encoded and split into records. The channel
 * wrappers live only during the build.
 */
#include "bufr/wmobufr_session.h"

#include <locale>
#include <sstream>

#include "bufr/sections.h"
#include "bufr/wmobufr_messaging.h"
#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "foundation/invalid_value.h"

namespace {
namespace Attr {
// These numbers are the data set's own attribute ids: changing one here makes the session read
// another attribute.
constexpr int kLaunchIndex = 1009, kLastDataIndex = 1010;
constexpr int kYear = 1011, kMonth = 1012, kDay = 1013, kHour = 1014, kMinute = 1015;
constexpr int kSequenceNumber = 1017, kLatitude = 1018, kLongitude = 1019;
constexpr int kSerialNumber = 1003;
constexpr int kInfoFieldCount = 1029, kInfoFieldName = 1030, kInfoFieldValue = 1031;
constexpr int kOceanDepth = 2119;
constexpr int kIGOSSFallRate = 2200;
constexpr int kDeviceTypeName = 3001;
}  // namespace Attr
namespace Channel {
constexpr int kTime = 0, kDropTime = 1, kDepth = 3, kTemperature = 9;
}

// Leading blanks skipped, then a decimal integer as far as it goes; false when none starts the text.
bool ExtractInteger(const std::string& text, long long& value) {
  std::istringstream in(text);
  // The classic locale has no digit grouping, so the result does not depend on the user's
  // settings: "1,234" gives 1 everywhere.
  in.imbue(std::locale::classic());
  long long read = 0;
  if (!(in >> read)) return false;
  // Written only on success. GetInformationFieldNumber relies on this to keep its -1 when the text
  // holds no number or one too large for long long.
  value = read;
  return true;
}
}  // namespace

// The session fills a clone, so a drop's values never reach the service's message, which holds the
// defaults. The static cast holds because CWMOBUFRMessage::Clone makes a CWMOBUFRMessage.
CWMOBUFRSession::CWMOBUFRSession(CWMOBUFRMessaging* service, CDataSet* dataSet)
    : CBasicTextDataSetSession(service, dataSet),
      dataSet(dataSet),
      message(std::static_pointer_cast<CWMOBUFRMessage>(service->GetSharedMessage()->Clone())) {
  ClearState();
}

CWMOBUFRSession::~CWMOBUFRSession() = default;

// An index of -1 stands for not known, and an invalid lastTime for no known end. With built false,
// the next Update builds and queues the message again.
void CWMOBUFRSession::ClearState() {
  built = false;
  launchTime = 0.0;
  lastTime = InvalidValue;
  firstIndex = lastIndex = -1;
}

void CWMOBUFRSession::Reset() {
  CBasicTextDataSetSession::Reset();
  ClearState();
}

// A build that returns false is tried again at the next call; after one that succeeds, calls do
// nothing until Reset.
void CWMOBUFRSession::Update() {
  if (!built) built = BuildMessage();
}

bool CWMOBUFRSession::BuildMessage() {
  // Set to -1 before asking, so that an index the data set does not fill in reads as not known.
  // The same holds for firstIndex below.
  lastIndex = -1;
  dataSet->GetAttributeInt(Attr::kLastDataIndex, &lastIndex);
  if (lastIndex == -1) return false;
  firstIndex = -1;
  dataSet->GetAttributeInt(Attr::kLaunchIndex, &firstIndex);
  if (firstIndex == -1) return false;

  timeWrapper.reset(dataSet->NewDataWrapper(Channel::kTime));
  lastTime = InvalidValue;
  if (timeWrapper) {
    launchTime = timeWrapper->GetValueAt(static_cast<unsigned>(firstIndex));
    lastTime = timeWrapper->GetValueAt(static_cast<unsigned>(lastIndex));
    // The wrappers are handed the address of a member, not of a local, so it stays valid as long
    // as they live.
    timeWrapper->SetWindowStart(&launchTime);
  }
  dropTimeWrapper.reset(dataSet->NewDataWrapper(Channel::kDropTime));
  depthWrapper.reset(dataSet->NewDataWrapper(Channel::kDepth));
  temperatureWrapper.reset(dataSet->NewDataWrapper(Channel::kTemperature));
  for (CDataWrapper* wrapper : {dropTimeWrapper.get(), depthWrapper.get(), temperatureWrapper.get()})
    if (wrapper) wrapper->SetWindowStart(&launchTime);

  // The parts call back into this object's getters, so the indices, times and wrappers must all be
  // set by now. Section 1 gets its time after the pull and before the encoding, so that the launch
  // time is what goes out.
  for (const CDescriptorPtr& part : message->GetDescriptors()) part->PullValue(*this);
  SetSection1Time();
  EncodeAndQueue();

  // From here on the channel getters answer false, since they check for a null wrapper. The
  // indices stay, so GetPointCount still answers.
  temperatureWrapper.reset();
  depthWrapper.reset();
  dropTimeWrapper.reset();
  timeWrapper.reset();
  return true;
}

void CWMOBUFRSession::SetSection1Time() {
  // Section 1 carries the typical time of the data: the drop's launch, to the minute the data section gives.
  // With the service's fixed date every drop's message would be filed by decoders under 2000-01-01.
  auto section1 = std::dynamic_pointer_cast<CWMOBUFRSection1>(message->GetDescriptors().FindByFXY(NonTableFXY(2)));
  // A message without a section 1 of this type is left as it is.
  if (!section1) return;
  std::uint32_t when[5] = {};
  // All or nothing: when one value is not given or lies outside its range, section 1 keeps the
  // date it has rather than a mixture of two. Hour 24 and minute 60 are refused here.
  if (!GetYear(when[0]) || !GetMonth(when[1]) || !GetDay(when[2]) || !GetHour(when[3]) || !GetMinute(when[4])) return;
  if (when[1] < 1 || when[1] > 12 || when[2] < 1 || when[2] > 31 || when[3] > 23 || when[4] > 59) return;
  // Fields 24 to 28 take year, month, day, hour and minute in the order of the array: field 26
  // takes when[2], the day.
  for (std::uint32_t k = 24; k <= 28; ++k) section1->GetField(k)->SetValue(when[k - 24]);
  section1->GetField(29)->SetValue(0);
}

// Two digits and a blank for each octet, the last one included: octets 0x42 0x55 give "42 55 ".
// The cast to unsigned char keeps octets from 0x80 up from becoming negative indices where char is
// signed.
std::string CWMOBUFRSession::HexText(const std::string& octets) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(octets.size() * 3);
  for (char c : octets) {
    const auto octet = static_cast<unsigned char>(c);
    text += kDigits[octet >> 4];
    text += kDigits[octet & 0x0F];
    text += ' ';
  }
  return text;
}

void CWMOBUFRSession::EncodeAndQueue() {
  CDescriptorBitImage image;
  message->Encode(image);
  // An image without one whole octet queues nothing; the build still counts as done.
  if (image.GetBitCount() < 8) return;
  const std::vector<std::uint8_t> octets = ImageOctets(image);
  std::string record;
  for (std::uint8_t octet : octets) {
    record += static_cast<char>(octet);
    if (record.size() == kRecordOctets) {
      AddBinaryRecord(record, HexText(record));
      record.clear();
    }
  }
  AddBinaryRecord(record, HexText(record));
}

// ---- Data source

bool CWMOBUFRSession::ValueAtPoint(CDataWrapper* wrapper, std::uint32_t i, double& v) {
  if (!wrapper || firstIndex < 0) return false;
  // Point 0 is the launch record: with firstIndex 100, point 5 is record 105. The sum is made in
  // 64 bits so that a large i cannot wrap round to a valid record. The limit here is the channel's
  // length; the drop's last record is what GetPointCount counts to.
  const std::uint64_t index = static_cast<std::uint64_t>(firstIndex) + i;
  if (index >= wrapper->GetRecordCount()) return false;
  const double value = wrapper->GetValueAt(static_cast<unsigned>(index));
  if (wrapper->IsMissing(&value)) return false;
  v = value;
  return true;
}

bool CWMOBUFRSession::ValueAtTime(CDataWrapper* wrapper, double t, double& v) {
  if (!wrapper) return false;
  const double time = launchTime + t;
  // A drop keeps the records past its end (beyond the terminal depth, after the wire broke): values read
  // there would go out as the drop's profile, a profile the drop does not have.
  if (timeWrapper && !timeWrapper->IsMissing(&lastTime) && time > lastTime + kTimeTolerance) return false;
  const double value = wrapper->GetValueAtTime(&time);
  if (wrapper->IsMissing(&value)) return false;
  v = value;
  return true;
}

// Both ends count: launch index 100 and last index 1259 give 1160 points.
bool CWMOBUFRSession::GetPointCount(std::uint32_t& count) {
  if (firstIndex == -1 || lastIndex == -1) return false;
  // The record at the termination index is the drop's last data record: it is a point too, or every message
  // (and every drop opened again from one) would end one record short.
  count = static_cast<std::uint32_t>(lastIndex - firstIndex) + 1;
  return true;
}

bool CWMOBUFRSession::GetTimeAtPoint(double& v, std::uint32_t i) {
  // Counted from the data set's first record, not from the launch.
  if (!timeWrapper || i >= timeWrapper->GetRecordCount()) return false;
  const double value = timeWrapper->GetValueAt(i);
  if (timeWrapper->IsMissing(&value)) return false;
  v = value;
  return true;
}

bool CWMOBUFRSession::GetChannel1AtPoint(double& v, std::uint32_t i) { return ValueAtPoint(dropTimeWrapper.get(), i, v); }
bool CWMOBUFRSession::GetDepthAtTime(double& v, double t) { return ValueAtTime(depthWrapper.get(), t, v); }
bool CWMOBUFRSession::GetDepthAtPoint(double& v, std::uint32_t i) { return ValueAtPoint(depthWrapper.get(), i, v); }
bool CWMOBUFRSession::GetTemperatureAtTime(double& v, double t) { return ValueAtTime(temperatureWrapper.get(), t, v); }
bool CWMOBUFRSession::GetTemperatureAtPoint(double& v, std::uint32_t i) {
  return ValueAtPoint(temperatureWrapper.get(), i, v);
}

// The invalid value is put in first, so an attribute that is not filled in is recognised and v is
// left alone.
bool CWMOBUFRSession::RealAttribute(int id, double& v) {
  double value = InvalidValue;
  dataSet->GetAttributeDouble(id, &value);
  if (value == InvalidValue) return false;
  v = value;
  return true;
}

// Here -1 marks a value not given, so an attribute that really holds -1 is treated the same way.
bool CWMOBUFRSession::IntegerAttribute(int id, std::uint32_t& v) {
  int value = -1;
  dataSet->GetAttributeInt(id, &value);
  if (value == -1) return false;
  v = static_cast<std::uint32_t>(value);
  return true;
}

// For numbers the data set keeps as text: "0042/7" gives 42. An empty text answers false.
bool CWMOBUFRSession::TextAsInteger(int id, std::uint32_t& v) {
  std::string text;
  dataSet->GetAttributeString(id, &text);
  if (text.empty()) return false;
  long long value = 0;
  if (ExtractInteger(text, value)) v = static_cast<std::uint32_t>(value);
  return true;
}

bool CWMOBUFRSession::GetLatitude(double& v) { return RealAttribute(Attr::kLatitude, v); }
bool CWMOBUFRSession::GetLongitude(double& v) { return RealAttribute(Attr::kLongitude, v); }
// The sea-floor depth when the drop knows it; never the probe's terminal depth, which says nothing of the sea.
// Without an echo sounder the drop's sea depth is 0.0: not known, so the message keeps its own (configured or
// missing) value rather than report a sea 0 m deep.
bool CWMOBUFRSession::GetTotalWaterDepth(double& v) {
  double depth = 0.0;
  // The negated comparison refuses a NaN along with zero and negative depths.
  if (!RealAttribute(Attr::kOceanDepth, depth) || !(depth > 0.0)) return false;
  v = depth;
  return true;
}
bool CWMOBUFRSession::GetYear(std::uint32_t& v) { return IntegerAttribute(Attr::kYear, v); }
bool CWMOBUFRSession::GetMonth(std::uint32_t& v) { return IntegerAttribute(Attr::kMonth, v); }
bool CWMOBUFRSession::GetDay(std::uint32_t& v) { return IntegerAttribute(Attr::kDay, v); }
bool CWMOBUFRSession::GetHour(std::uint32_t& v) { return IntegerAttribute(Attr::kHour, v); }
bool CWMOBUFRSession::GetMinute(std::uint32_t& v) { return IntegerAttribute(Attr::kMinute, v); }
bool CWMOBUFRSession::GetSequenceNumber(std::uint32_t& v) { return TextAsInteger(Attr::kSequenceNumber, v); }
bool CWMOBUFRSession::GetProbeSerialNumber(std::uint32_t& v) { return TextAsInteger(Attr::kSerialNumber, v); }
// These getters look for an information field by its name, compared letter for letter, so "Seas
// Version" would not be found.
bool CWMOBUFRSession::GetSEASVersion(std::uint32_t& v) { return GetInformationFieldNumber("SEAS Version", v); }
bool CWMOBUFRSession::GetLloydsNumber(std::uint32_t& v) { return GetInformationFieldNumber("Lloyds Number", v); }
bool CWMOBUFRSession::GetNewMessageType(std::uint32_t& v) { return GetInformationFieldNumber("New Message Type", v); }
bool CWMOBUFRSession::GetWMOId(std::string& v) { return GetInformationFieldText("WMO ID", v); }
bool CWMOBUFRSession::GetShipName(std::string& v) { return GetInformationFieldText("Ship Name", v); }

// Reads the same attribute as GetProbeSerialNumber, but keeps letters and leading zeros. An empty
// text is still written to v.
bool CWMOBUFRSession::GetProbeSerialText(std::string& v) {
  std::string text;
  dataSet->GetAttributeString(Attr::kSerialNumber, &text);
  v = text;
  return !text.empty();
}

bool CWMOBUFRSession::GetInformationFieldText(const std::string& name, std::string& text) {
  text.clear();
  int count = 0;
  dataSet->GetAttributeInt(Attr::kInfoFieldCount, &count);
  // Too many fields refuse the lookup as a whole; the list is not searched up to the limit.
  if (count > kMaximumInformationFields) return false;
  for (int i = 0; i < count; ++i) {
    std::string fieldName;
    dataSet->GetIndexedAttributeString(Attr::kInfoFieldName, i, &fieldName);
    if (fieldName != name) continue;
    dataSet->GetIndexedAttributeString(Attr::kInfoFieldValue, i, &text);
    // The first field of that name decides, even when its value is empty: a later one with the
    // same name is not looked at.
    break;
  }
  return !text.empty();
}

bool CWMOBUFRSession::GetInformationFieldNumber(const std::string& name, std::uint32_t& v) {
  std::string text;
  if (!GetInformationFieldText(name, text)) return false;
  // Stays -1 when the text starts with no number, so a field that says -1 also counts as not
  // given.
  long long value = -1;
  ExtractInteger(text, value);
  if (value == -1) return false;
  v = static_cast<std::uint32_t>(value);
  return true;
}

// A negative igoss accepts the model with either fall rate, 1 asks for the IGOSS one and 0 for the
// other. With igoss 0 and the attribute true, the comparison is true == false, so the answer is
// no.
bool CWMOBUFRSession::IsModel(int model, int igoss) {
  bool isModel = false;
  dataSet->GetAttributeBool(model, &isModel);
  if (!isModel) return false;
  if (igoss < 0) return true;
  bool usesIGOSS = false;
  dataSet->GetAttributeBool(Attr::kIGOSSFallRate, &usesIGOSS);
  return usesIGOSS == (igoss == 1);
}

bool CWMOBUFRSession::IsRecorderZR40() {
  std::string name;
  dataSet->GetAttributeString(Attr::kDeviceTypeName, &name);
  // Found anywhere in the name, so text before or after it does not matter; the case of the
  // letters does.
  return name.find("ZR40") != std::string::npos;
}
