#include "seas2000/seas2000_session.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "foundation/invalid_value.h"
#include "foundation/number_text.h"
#include "seas2000/seas2000_messaging.h"
#include "bufr/code_tables.h"

namespace {

namespace Attribute {
constexpr int kProbeSerialNumber = 1003, kLaunchIndex = 1009, kTerminationIndex = 1010;
constexpr int kYear = 1011, kSequenceNumber = 1017, kLatitude = 1018, kLongitude = 1019;
constexpr int kDepthCoefficient2 = 1022, kDepthCoefficient3 = 1023;
constexpr int kCustomFieldCount = 1029, kCustomFieldName = 1030, kCustomFieldValue = 1031;
constexpr int kTerminalDepth = 1008, kProbePartNumber = 1004, kUsesIGOSSFallRate = 2200;
constexpr int kDepth = 3, kTemperature = 9;
}  // namespace Attribute

constexpr const char* kLineEnd = "\r\n";
// Temperatures the data parts can state; the parts write what lies outside as their own limits.
constexpr double kColdest = 0.0, kWarmest = 40.0;
// What the two-metre and inflection-point parts write for a temperature they cannot state.
constexpr double kUnstatedTemperature = 99.99;
constexpr double kDeepestTwoMetreProfile = 5000.0;
constexpr unsigned kMaximumInflectionPoints = 200;
constexpr double kInflectionTolerance = 0.1;

using namespace SEAS2000Items;

constexpr const char* kNDCType1Items[] = {
    kNames[0], kNames[1], kNames[2], kNames[3],  kNames[4],  kNames[5],  kNames[6], kNames[8],
    kNames[9], kNames[12], kNames[13], kNames[14], kNames[15], kNames[16], kNames[17]};
constexpr const char* kType2Items[] = {
    kNames[0],  kNames[1],  kNames[2],  kNames[3],  kNames[4],  kNames[5],  kNames[6],  kNames[8],
    kNames[9],  kNames[12], kNames[13], kNames[14], kNames[18], kNames[19], kNames[15], kNames[17],
    kNames[20], kNames[21], kNames[7],  kNames[22], kNames[23], kNames[24], kNames[16]};
constexpr const char* kSRPType1Items[] = {
    kNames[0],  kNames[1],  kNames[2],  kNames[3],  kNames[4],  kNames[5],  kNames[6],  kNames[7], kNames[8],
    kNames[9],  kNames[10], kNames[11], kNames[12], kNames[13], kNames[14], kNames[15], kNames[17]};

// WMO code table 1770 by probe model: the standard fall-rate equation's entry and the IGOSS one. The rows
// are keyed by the drop's probe-model attributes: a drop answers its part number only as text (the
// model's designation with the number), so asked by an integer part number every drop would read as a T-4.
// A drop that names a part number of no row is the T-4 standard entry; one that names none, a T-4 by its
// equation.
struct ProbeCodeRow {
  int model;
  int code, igossCode;
};
constexpr ProbeCodeRow kProbeCodes[] = {
    {2100, 1, 2},   {2101, 11, 11}, {2108, 21, 21}, {2103, 31, 32},
    {2104, 41, 42}, {2107, 51, 52}, {2105, 61, 61}, {2106, 71, 71},
};
// The XBT models without a row (T-5/20, Enhanced Grey Kelp): the T-4 standard entry whatever the equation.
constexpr int kUnlistedModels[] = {2102, 2118};
constexpr ProbeCodeRow kT4Codes = kProbeCodes[0];

std::string Number(const char* format, double value) {
  char buffer[64];
  FormatC(buffer, sizeof buffer, format, value);
  return buffer;
}

// A line end in an item would break the item's line or add lines to a message that goes out on the ports;
// every other byte goes out as it is.
std::string WithoutLineEnds(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

// Collects fields into lines of a fixed number of fields, one record per line.
class CLineWriter {
 public:
  CLineWriter(CBasicTextSession& session, unsigned perLine) : session(session), perLine(perLine) {}
  ~CLineWriter() { Flush(); }
  void Add(const std::string& field) {
    line += field;
    if (++count == perLine) Flush();
  }
  void Flush() {
    if (line.empty()) return;
    session.AddRecord(line + kLineEnd);
    line.clear();
    count = 0;
  }

 private:
  CBasicTextSession& session;
  unsigned perLine;
  std::string line;
  unsigned count = 0;
};

bool IsMissingValue(CDataSet& dataSet, double value) { return dataSet.IsMissing(&value) || std::isnan(value); }

// Hundredths (or thousandths) of a degree, right-aligned in a field of the width. The temperature part
// writes a value outside 0 to 40 degrees as the nearer limit, the two-metre and inflection-point parts
// write it as 99.99. A missing value is tested apart: the missing value lies a hair above zero, inside the
// limits, and the two-metre and inflection-point parts would report a temperature never measured as 0.00.
std::string TemperatureField(CDataSet& dataSet, double value, double scale, int width, bool temperaturePart) {
  const bool missing = IsMissingValue(dataSet, value);
  if (temperaturePart) {
    if (missing || value < kColdest) value = kColdest;
    if (value > kWarmest) value = kWarmest;
  } else if (missing || value < kColdest || value > kWarmest) {
    value = kUnstatedTemperature;
  }
  char buffer[32];
  FormatC(buffer, sizeof buffer, "%*.0f", width, value * scale);
  return buffer;
}

// Decimetres in five places, a negative depth (a custom equation may start above the surface) with its sign;
// nines for a depth that does not fit, which would run into the temperature beside it, and for a missing
// one, which would otherwise be written as a depth of 0.
std::string DepthField(CDataSet& dataSet, double depth) {
  if (IsMissingValue(dataSet, depth)) return "99999";
  const double decimetres = std::nearbyint(depth * 10.0);
  if (decimetres > 99999.0 || decimetres < -9999.0) return "99999";
  return Number("%5.0f", decimetres);
}

}  // namespace

CSEAS2000Session::CSEAS2000Session(CSEAS2000Messaging* service, CDataSet* dataSet)
    : CBasicTextDataSetSession(service, dataSet), dataSet(dataSet), service(service) {
  for (int i = 0; i < 25; ++i)
    if (i != 9 && i != 14) items.emplace_back(kNames[i]);
  items.emplace_back(kNames[9], "1");
  items.emplace_back(kNames[14], "6");
}

CSEAS2000Session::~CSEAS2000Session() = default;

void CSEAS2000Session::Reset() {
  CBasicTextDataSetSession::Reset();
  dataWritten = headerWritten = itemsInitialised = false;
}

void CSEAS2000Session::Update() {
  WriteHeaderWhenReady();
  WriteDataWhenReady();
}

void CSEAS2000Session::Reinitialize() {
  dataWritten = headerWritten = itemsInitialised = false;
  CBasicTextDataSetSession::Reset();
  WriteHeaderWhenReady();
  WriteDataWhenReady();
}

void CSEAS2000Session::Rebuild() {
  dataWritten = headerWritten = false;
  CBasicTextDataSetSession::Reset();
  WriteHeaderWhenReady();
  Update();
}

int CSEAS2000Session::Index(int attribute) {
  int index = -1;
  dataSet->GetAttributeInt(attribute, &index);
  return index;
}

void CSEAS2000Session::WriteHeaderWhenReady() {
  if (headerWritten || Index(Attribute::kLaunchIndex) == -1) return;
  BuildHeader();
  headerWritten = true;
}

void CSEAS2000Session::WriteDataWhenReady() {
  if (dataWritten || Index(Attribute::kTerminationIndex) == -1 || Index(Attribute::kLaunchIndex) == -1) return;
  WriteDataParts();
  dataWritten = true;
}

// ---- Items

CSEAS2000Session::Items::iterator CSEAS2000Session::FindItem(const std::string& name) {
  for (auto it = items.begin(); it != items.end(); ++it)
    if (it->GetName() == name) return it;
  return items.end();
}

bool CSEAS2000Session::SetItemValue(const std::string& name, const std::string& value) {
  auto it = FindItem(name);
  if (it == items.end()) return false;
  it->SetValue(value);
  return true;
}

void CSEAS2000Session::ClearItemValues() {
  for (CSEAS2000DataElement& item : items) item.ClearValue();
}

bool CSEAS2000Session::EditItems() {
  CSEAS2000Screens* screens = GetSEAS2000Screens();
  return screens && screens->ShowSEAS2000SessionForm(*this);
}

void CSEAS2000Session::WriteItem(const std::string& name) {
  auto it = FindItem(name);
  if (it == items.end()) return;
  AddRecord(" " + it->GetName() + ": " + WithoutLineEnds(it->GetValue()) + kLineEnd);
}

void CSEAS2000Session::WriteItemList(const char* const* names, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) WriteItem(names[i]);
  AddLineEndRecord();
}

void CSEAS2000Session::WriteNDCType1Items() { WriteItemList(kNDCType1Items, std::size(kNDCType1Items)); }
void CSEAS2000Session::WriteType2Items() { WriteItemList(kType2Items, std::size(kType2Items)); }
void CSEAS2000Session::WriteSRPType1Items() { WriteItemList(kSRPType1Items, std::size(kSRPType1Items)); }

void CSEAS2000Session::BuildHeader() {
  BuildHeaderText();
  switch (service->GetMessageType()) {
    case 1: WriteNDCType1Items(); break;
    case 3: WriteSRPType1Items(); break;
    default: WriteType2Items(); break;
  }
}

std::string CSEAS2000Session::PositionText(double value, bool latitude) {
  char buffer[48];
  FormatC(buffer, sizeof buffer, "%07.3f", std::fabs(value));
  const char letter = value >= 0.0 ? (latitude ? 'N' : 'E') : (latitude ? 'S' : 'W');
  return std::string(buffer) + " " + letter;
}

namespace {
// The number's decimal text filled on the left with "0" to the width: -1 in four is "00-1".
std::string ZeroFilled(int value, std::size_t width) {
  std::string text = std::to_string(value);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}
}  // namespace

std::string CSEAS2000Session::DateTimeText(int year, int month, int day, int hour, int minute) {
  return ZeroFilled(day, 2) + "/" + ZeroFilled(month, 2) + "/" + ZeroFilled(year, 4) + " " + ZeroFilled(hour, 2) +
         ":" + ZeroFilled(minute, 2) + " GMT";
}

void CSEAS2000Session::BuildHeaderText() {
  if (itemsInitialised) return;
  ClearItemValues();
  int fields = 0;
  dataSet->GetAttributeInt(Attribute::kCustomFieldCount, &fields);
  for (int i = 0; i < fields; ++i) {
    std::string name;
    dataSet->GetIndexedAttributeString(Attribute::kCustomFieldName, i, &name);
    if (name.empty()) continue;
    auto it = FindItem(name);
    if (it == items.end()) continue;
    std::string value = it->GetValue();
    dataSet->GetIndexedAttributeString(Attribute::kCustomFieldValue, i, &value);
    it->SetValue(value);
  }
  auto text = [this](const char* item, int attribute) {
    auto it = FindItem(item);
    if (it == items.end()) return;
    std::string value = it->GetValue();
    dataSet->GetAttributeString(attribute, &value);
    it->SetValue(value);
  };
  auto real = [this](int attribute, double preset) {
    double value = preset;
    dataSet->GetAttributeDouble(attribute, &value);
    return value;
  };
  text(kNames[7], Attribute::kSequenceNumber);
  text(kNames[12], Attribute::kProbeSerialNumber);
  SetItemValue(kNames[5], PositionText(real(Attribute::kLatitude, 0.0), true));
  SetItemValue(kNames[6], PositionText(real(Attribute::kLongitude, 0.0), false));
  SetItemValue(kNames[15], Number("%4g", real(Attribute::kTerminalDepth, 0.0)) + " M");
  SetItemValue(kNames[10], Number("%g", real(Attribute::kDepthCoefficient2, 0.0)));
  SetItemValue(kNames[11], Number("%g", real(Attribute::kDepthCoefficient3, 0.0)));
  // Year to second; the seconds are asked and not written.
  int when[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) dataSet->GetAttributeInt(Attribute::kYear + i, &when[i]);
  SetItemValue(kNames[4], DateTimeText(when[0], when[1], when[2], when[3], when[4]));

  if (FindItem(kNames[8]) != items.end() && FindItem(kNames[9]) != items.end()) {
    bool igoss = false;
    dataSet->GetAttributeBool(Attribute::kUsesIGOSSFallRate, &igoss);
    int code = -1;
    for (const ProbeCodeRow& row : kProbeCodes) {
      bool model = false;
      dataSet->GetAttributeBool(row.model, &model);
      if (model) {
        code = igoss ? row.igossCode : row.code;
        break;
      }
    }
    for (int unlisted : kUnlistedModels) {
      bool model = false;
      if (code < 0) dataSet->GetAttributeBool(unlisted, &model);
      if (model) code = kT4Codes.code;
    }
    if (code < 0) {
      std::string partNumber;
      dataSet->GetAttributeString(Attribute::kProbePartNumber, &partNumber);
      code = partNumber.empty() && igoss ? kT4Codes.igossCode : kT4Codes.code;
    }
    std::string name;
    CodeTableMeaning(code_tables::k022067, static_cast<std::uint64_t>(code), name);
    SetItemValue(kNames[8], name);
    SetItemValue(kNames[9], std::to_string(code));
  }
  SetItemValue(kNames[13], kRecorderType);
  SetItemValue(kNames[14], kRecorderCode);
  itemsInitialised = true;
}

// ---- Data parts

void CSEAS2000Session::WriteDataParts() {
  const std::uint32_t type = service->GetMessageType();
  if (type == 3 || type == 4)
    WriteSRPDataParts();
  else
    WriteNDCDataParts();
}

void CSEAS2000Session::WriteNDCDataParts() {
  WriteInflectionPointsPart();
  AddLineEndRecord();
  WriteTwoMeterPart();
  AddLineEndRecord();
  WriteXBTPart(true);
}

void CSEAS2000Session::WriteSRPDataParts() { WriteXBTPart(false); }

void CSEAS2000Session::WriteXBTPart(bool ndc) {
  std::unique_ptr<CDataWrapper> temperature(dataSet->NewDataWrapper(Attribute::kTemperature));
  if (!temperature) return;
  const int first = Index(Attribute::kLaunchIndex), last = Index(Attribute::kTerminationIndex);
  AddRecord("XBT: " + std::to_string(last - first) + kLineEnd);
  CLineWriter lines(*this, 20);
  for (int i = first; i < last; ++i)
    lines.Add(TemperatureField(*dataSet, temperature->GetValueAt(static_cast<unsigned>(i)), ndc ? 100.0 : 1000.0,
                               ndc ? 4 : 5, true));
}

// Limits both wrappers to the acquisition times of the first and the last data record. The wrappers'
// SetWindowStart and SetWindowEnd are the start-time and end-time setters of the time window.
static void SetTimeWindow(CDataWrapper& depth, CDataWrapper& temperature, int first, int last) {
  depth.MoveTo(static_cast<unsigned>(first));
  const double start = depth.GetTime();
  depth.SetWindowStart(&start);
  temperature.SetWindowStart(&start);
  depth.MoveTo(static_cast<unsigned>(last));
  const double end = depth.GetTime();
  depth.SetWindowEnd(&end);
  temperature.SetWindowEnd(&end);
}

// Temperature every 2 m of depth: the time at which the depth reaches each level inside the time window,
// and the temperature at that time.
void CSEAS2000Session::WriteTwoMeterPart() {
  std::unique_ptr<CDataWrapper> depth(dataSet->NewDataWrapper(Attribute::kDepth));
  if (!depth) return;
  std::unique_ptr<CDataWrapper> temperature(dataSet->NewDataWrapper(Attribute::kTemperature));
  if (!temperature) return;
  const int first = Index(Attribute::kLaunchIndex);
  if (first == -1) return;
  const int last = Index(Attribute::kTerminationIndex);
  if (last == -1) return;
  SetTimeWindow(*depth, *temperature, first, last);
  // The deepest valid depth of the records from the first to the last index, not the wrapper's GetMaximum: that
  // spans every record of the channel, those after the drop's end too, and would add levels never reached.
  double deepest = InvalidValue;
  for (int i = first; i <= last; ++i) {
    const double z = depth->GetValueAt(static_cast<unsigned>(i));
    if (!IsMissingValue(*dataSet, z) && (IsMissingValue(*dataSet, deepest) || z > deepest)) deepest = z;
  }
  if (IsMissingValue(*dataSet, deepest) || deepest < 0.0 || deepest > kDeepestTwoMetreProfile) return;
  // Every level down to the deepest depth, the deepest itself when it is a whole multiple of 2 m: the
  // count announces exactly the pairs that follow.
  const int levels = static_cast<int>(std::floor(deepest * 0.5));
  char count[32];
  FormatC(count, sizeof count, "TWOMETER:%5d", levels);
  AddRecord(std::string(count) + kLineEnd);
  CLineWriter lines(*this, 8);
  for (int level = 1; level <= levels; ++level) {
    const double d = 2.0 * level;
    const double time = depth->InterpolateAt(d);
    const double t = temperature->GetValueAtTime(&time);
    lines.Add(DepthField(*dataSet, d) + TemperatureField(*dataSet, t, 100.0, 5, false));
  }
}

void CSEAS2000Session::WriteInflectionPointsPart() {
  std::unique_ptr<CDataWrapper> depth(dataSet->NewDataWrapper(Attribute::kDepth));
  std::unique_ptr<CDataWrapper> temperature(dataSet->NewDataWrapper(Attribute::kTemperature));
  if (!depth || !temperature) return;
  const int first = Index(Attribute::kLaunchIndex), last = Index(Attribute::kTerminationIndex);
  if (first == -1 || last == -1) return;
  SetTimeWindow(*depth, *temperature, first, last);
  std::vector<unsigned> levels;
  levels.reserve(kMaximumInflectionPoints);
  temperature->SelectLevels(depth.get(), levels, static_cast<unsigned>(first), static_cast<unsigned>(last),
                            kMaximumInflectionPoints, kInflectionTolerance);
  AddRecord("INFPTS: " + std::to_string(levels.size()) + kLineEnd);
  CLineWriter lines(*this, 8);
  for (unsigned i : levels)
    lines.Add(DepthField(*dataSet, depth->GetValueAt(i)) +
              TemperatureField(*dataSet, temperature->GetValueAt(i), 100.0, 5, false));
}
