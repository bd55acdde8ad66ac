#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "bufr/code_tables.h"
#include "bufr/value_descriptors.h"

// WMO Table B as the system's messages use it: one row per element (a second row with another variant
// number where a SEAS 2000 message needs another width or scale). The element classes read their constants
// from their row; only elements that exchange values with a drop, or code something of their own, add code.
enum class ValueKind { Integer, CodeTable, Float, Location, Text };

struct TableBEntry {
  std::int32_t fxy;
  std::int32_t variant;
  ValueKind kind;
  std::int32_t width;
  const char* name;
  const char* units;
  bool editable;
  bool configurable;
  std::int32_t scale = 0;           // real values
  double reference = 0.0;           // real values: added to the scaled value on encoding
  std::uint64_t maximumRaw = 0;     // real values: largest valid raw value when not the missing value - 1
  bool hasRange = false;            // integers: own minimum and maximum
  std::uint64_t minimum = 0;
  std::uint64_t maximum = 0;
  const CodeTable* table = nullptr;  // code tables
  bool flagTable = false;
  std::uint64_t initialCode = 0;
  bool latitude = false;  // locations
};

namespace table_b_detail {
using enum ValueKind;
namespace ct = code_tables;
constexpr const char* kCode = "code table";

inline constexpr TableBEntry kTableB[] = {
    // Class 01: identification
    {1011, 0, Text, 72, "Ship or mobile land station identifier", "text", true, true},
    {1012, 0, Integer, 9, "Direction of motion of moving observing platform", "degrees", true, false},
    {1013, 0, Float, 10, "Speed of motion of moving observing platform", "meters/second", true, false, 0},
    {1013, 1, Float, 13, "Speed of motion of moving observing platform", "meters/second", true, false, 2},
    {1019, 0, Text, 256, "Long station or site name", "text", true, true},
    {1036, 0, CodeTable, 20, "Agency in charge of operating the observing platform", kCode, true, true, 0, 0, 0,
     false, 0, 0, &ct::k001036, false, 1048575},
    {1079, 0, Text, 64, "Unique identifier for the profile", "text", false, false},
    {1080, 0, Text, 32, "Ship line number according to SOOP", "text", true, true},
    {1080, 1, Text, 48, "Ship line number according to SOOP", "text", true, true},
    {1087, 0, Integer, 23, "WMO marine observing platform extended identifier", "numeric", true, true},
    {1103, 0, Integer, 24, "IMO Number. Unique Lloyd's register", "numeric", true, true},
    {1200, 0, Text, 240, "Ship Name", "text", true, true},
    {1201, 0, Integer, 24, "IMO (Lloyd's) Number", "numeric", true, true},
    // Class 02: instrumentation
    {2002, 0, CodeTable, 4, "Type of instrumentation for wind measurement", kCode, true, true, 0, 0, 0, false, 0,
     0, &ct::k002002, true, 255},
    {2030, 0, CodeTable, 3, "Method of current measurement", kCode, true, true, 0, 0, 0, false, 0, 0,
     &ct::k002030, false, 7},
    {2031, 0, CodeTable, 5, "Duration and time of current measurement", kCode, true, true, 0, 0, 0, false, 0, 0,
     &ct::k002031, false, 31},
    {2032, 0, CodeTable, 2, "Indicator for digitization", kCode, true, true, 0, 0, 0, false, 0, 0, &ct::k002032,
     false, 3},
    {2038, 0, CodeTable, 4, "Method of water temperature and/or salinity measurement", kCode, true, true, 0, 0, 0,
     false, 0, 0, &ct::k002038, false, 15},
    {2171, 0, Text, 64, "Instrument serial number for water temperature profile measurement", "text", true, true},
    // Class 04: date and time
    {4001, 0, Integer, 12, "Year", "Year", false, false},
    {4002, 0, Integer, 4, "Month", "Month", false, false, 0, 0, 0, true, 1, 12},
    {4003, 0, Integer, 6, "Day", "Day", false, false, 0, 0, 0, true, 1, 31},
    {4004, 0, Integer, 5, "Hour", "Hour", false, false, 0, 0, 0, true, 0, 23},
    {4005, 0, Integer, 6, "Minute", "Minute", false, false, 0, 0, 0, true, 0, 59},
    // Classes 05 and 06: position
    {5001, 0, Location, 25, "Latitude", "degrees", true, false, 5, 9000000.0, 18000000, false, 0, 0, nullptr,
     false, 0, true},
    {5036, 0, Integer, 7, "Ship transect number according to SOOP", "numeric", true, true},
    {6001, 0, Location, 26, "Longitude", "degrees", true, false, 5, 18000000.0, 36000000},
    // Classes 07 and 08: height, depth, significance
    {7032, 0, Float, 16, "Height of sensor above local ground (or deck of marine platform)", "meters", true, true, 2},
    {7033, 0, Float, 12, "Height of sensor above water surface", "meters", true, true, 1},
    {7063, 0, Float, 20, "Depth below sea/water surface (cm)", "meters", true, true, 2},
    {8041, 0, CodeTable, 5, "Data significance", kCode, true, true, 0, 0, 0, false, 0, 0, &ct::k008041, false, 31},
    {8080, 0, CodeTable, 6, "Qualifier for GTSPP quality flag", kCode, true, true, 0, 0, 0, false, 0, 0,
     &ct::k008080, false, 63},
    // Classes 11 and 12: wind and temperature
    {11001, 0, Integer, 9, "Wind direction", "degrees", true, false},
    {11002, 0, Float, 12, "Wind speed", "meters/second", true, false, 1},
    {12004, 0, Float, 12, "Dry Bulb Temperature", "degrees Kelvin", true, false, 1},
    {12101, 0, Float, 16, "Temperature/air temperature", "degrees Kelvin", true, false, 2},
    {12103, 0, Float, 16, "Dewpoint temperature", "degrees Kelvin", true, false, 2},
    // Class 22: oceanographic elements
    {22001, 0, Integer, 9, "Direction of waves", "degrees true", true, false},
    {22004, 0, Integer, 9, "Direction of current", "degrees true", true, false},
    {22005, 0, Integer, 9, "Direction of sea-surface current", "degrees true", true, false},
    {22011, 0, Integer, 6, "Period of waves", "seconds", true, false},
    {22021, 0, Float, 10, "Height of waves", "meters", true, false, 1},
    {22031, 0, Float, 13, "Speed of current", "meters/second", true, false, 2},
    {22032, 0, Float, 13, "Speed of sea-surface current", "meters/second", true, false, 2},
    {22042, 0, Float, 12, "Sea/Water Temperature", "degrees Celsius", false, false, 2, 400.0},
    {22043, 0, Float, 15, "Sea/Water Temperature", "degrees Kelvin", false, false, 2},
    {22045, 0, Float, 19, "Sea/Water Temperature", "degrees Kelvin", false, false, 3},
    {22063, 0, Integer, 14, "Total water depth", "meters", true, true},
    {22067, 0, CodeTable, 10, "Instrument type for water temperature profile measurement", kCode, true, true, 0, 0,
     0, false, 0, 0, &ct::k022067, false, 1023},
    {22068, 0, CodeTable, 7, "Water temperature profile recorder types", kCode, true, true, 0, 0, 0, false, 0, 0,
     &ct::k022068, false, 127},
    {22177, 0, Float, 6, "Height of XBT/XCTD launcher", "meters", true, true, 0},
    {22178, 0, CodeTable, 8, "XBT/XCTD launcher type", kCode, true, true, 0, 0, 0, false, 0, 0, &ct::k022178, false,
     255},
    // Classes 25, 26, 31 and 33
    {25061, 0, Text, 96, "Software identification and version number", "text", true, true},
    {26021, 0, Integer, 12, "Year", "numeric", false, false},
    {26022, 0, Integer, 4, "Month", "numeric", false, false, 0, 0, 0, true, 0, 12},
    {26023, 0, Integer, 6, "Day", "numeric", false, false, 0, 0, 0, true, 0, 31},
    {31002, 0, Integer, 16, "Extended delayed descriptor replication factor", "numeric", false, false},
    {31200, 0, Integer, 16, "Replication count", "numeric", false, false},
    {33003, 0, CodeTable, 3, "Data quality", kCode, true, true, 0, 0, 0, false, 0, 0, &ct::k033003, false, 7},
    {33050, 0, CodeTable, 4, "Global GTSPP quality flag", kCode, false, false, 0, 0, 0, false, 0, 0, &ct::k033050,
     false, 15},
    // Class 48: SEAS 2000 local elements (variant = width of the probe serial number)
    {48201, 0, Integer, 10, "SEAS version", "numeric", true, true, 0, 0, 0, true, 0, 999},
    {48216, 0, Integer, 10, "New message type", "numeric", false, false},
    {48300, 20, Integer, 20, "Probe serial number", "numeric", true, false},
    {48300, 24, Integer, 24, "Probe serial number", "numeric", true, false},
    {48302, 0, Integer, 32, "Unique tag", "numeric", true, false},
    {48303, 0, CodeTable, 3, "This Data Is", kCode, true, true, 0, 0, 0, false, 0, 0, &ct::k048303, false, 1},
    {48304, 0, Integer, 16, "Sequence number", "numeric", true, true},
    {48305, 0, Float, 13, "Launch height", "meters", true, true, 2},
};

constexpr std::size_t Find(std::int32_t fxy, std::int32_t variant) {
  for (std::size_t i = 0; i < std::size(kTableB); ++i)
    if (kTableB[i].fxy == fxy && kTableB[i].variant == variant) return i;
  throw "element not in Table B";
}
}  // namespace table_b_detail

// The row of an element, found at compile time.
template <std::int32_t FXY, std::int32_t Variant = 0>
inline constexpr std::size_t TableBIndex = table_b_detail::Find(FXY, Variant);
template <std::int32_t FXY, std::int32_t Variant = 0>
inline constexpr const TableBEntry& TableBRow = table_b_detail::kTableB[TableBIndex<FXY, Variant>];

// Identity and texts every Table B element answers from its row: one template for all of them, so no element
// can answer a width or name other than its catalogue row.
template <class Base, std::int32_t FXY, std::int32_t Variant>
class CTableBElement : public Base {
 protected:
  static constexpr const TableBEntry& Row = TableBRow<FXY, Variant>;

 public:
  using Base::Base;
  std::int32_t GetFXY() const override { return Row.fxy; }
  std::int32_t GetF() const override { return Row.fxy / 100000; }
  std::int32_t GetX() const override { return Row.fxy / 1000 % 100; }
  std::int32_t GetY() const override { return Row.fxy % 1000; }
  std::int32_t GetWidth() const override { return Row.width; }
  std::string GetName() const override { return Row.name; }
  std::string GetUnits() const override { return Row.units; }
  bool IsEditable() const override { return Row.editable; }
  bool IsConfigurable() const override { return Row.configurable; }
};

template <std::int32_t FXY, std::int32_t Variant = 0>
class CTableBInteger : public CTableBElement<CIntegerValueDescriptor, FXY, Variant> {

 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CTableBInteger>(*this); }
  std::uint64_t GetMaximum() const override {
    return TableBRow<FXY, Variant>.hasRange ? TableBRow<FXY, Variant>.maximum : CIntegerValueDescriptor::GetMaximum();
  }
  std::uint64_t GetMinimum() const override { return TableBRow<FXY, Variant>.hasRange ? TableBRow<FXY, Variant>.minimum : 0; }
};

template <std::int32_t FXY, std::int32_t Variant = 0>
class CTableBCode : public CTableBElement<CCodeTableDescriptor, FXY, Variant> {

 public:
  CTableBCode() : CTableBElement<CCodeTableDescriptor, FXY, Variant>(TableBRow<FXY, Variant>.initialCode) {}
  CDescriptorPtr Clone() const override { return std::make_shared<CTableBCode>(*this); }
  bool IsCodeTable() const override { return !TableBRow<FXY, Variant>.flagTable; }
  bool IsFlagTable() const override { return TableBRow<FXY, Variant>.flagTable; }
  void GetEntry(std::uint32_t index, std::uint64_t& code, std::string& text) const override {
    CodeTableEntryAt(*TableBRow<FXY, Variant>.table, index, code, text);
  }
  void GetMeaning(std::uint64_t code, std::string& text) const override { CodeTableMeaning(*TableBRow<FXY, Variant>.table, code, text); }
  std::uint32_t GetEntryCount() const override { return TableBRow<FXY, Variant>.table->entryCount; }
};

template <class Base, std::int32_t FXY, std::int32_t Variant>
class CTableBReal : public CTableBElement<Base, FXY, Variant> {
  static constexpr const TableBEntry& Row = TableBRow<FXY, Variant>;
  static constexpr std::uint64_t kMaximumRaw = Row.maximumRaw != 0 ? Row.maximumRaw : MissingOfWidth(Row.width) - 1;
  static constexpr bool kWholeScale = Row.scale >= 0 && Row.scale <= 22;

 public:
  std::int32_t GetScale() const override { return Row.scale; }
  double GetReference() const override { return Row.reference; }
  std::uint64_t GetMaximumRaw() const override {
    return Row.maximumRaw != 0 ? Row.maximumRaw : CFloatValueDescriptor::GetMaximumRaw();
  }
  // What the base's SetValue, SetRawValue and GetValue do, with the row's range and scale worked out at compile
  // time (the same arithmetic, so the same bits): a profile stores and reads thousands of values, and the base
  // asks for each of them again through virtual calls (four and two divisions a SetValue). Classes below this
  // one keep the row's range, scale and missing value.
  bool SetValue(double value) {
    if constexpr (!kWholeScale) {
      return CFloatValueDescriptor::SetValue(value);
    } else {
      constexpr double kFactor = PowerOfTen(Row.scale);
      constexpr double kHighest = (static_cast<double>(kMaximumRaw) - Row.reference) / kFactor;
      constexpr double kLowest = (0.0 - Row.reference) / kFactor;
      if (std::isnan(value) || value > kHighest || value < kLowest) return false;
      const double scaled = value * kFactor + Row.reference;
      const double slack = 1e-9 * std::max(1.0, std::fabs(scaled));
      this->raw_ = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::floor(scaled + slack)));
      return true;
    }
  }
  void SetRawValue(std::uint64_t raw) {
    if (raw <= kMaximumRaw) this->raw_ = raw;
  }
  bool GetValue(double& value) const {
    if constexpr (!kWholeScale) {
      return CFloatValueDescriptor::GetValue(value);
    } else {
      if (this->raw_ == AllBitsSet || this->raw_ == MissingOfWidth(Row.width)) return false;
      value = (static_cast<double>(this->raw_) - Row.reference) / PowerOfTen(Row.scale);
      return true;
    }
  }
};

template <std::int32_t FXY, std::int32_t Variant = 0>
class CTableBFloat : public CTableBReal<CFloatValueDescriptor, FXY, Variant> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CTableBFloat>(*this); }
};

template <std::int32_t FXY>
class CTableBLocation : public CTableBReal<CLocationDescriptor, FXY, 0> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CTableBLocation>(*this); }
  bool IsLatitude() const override { return TableBRow<FXY>.latitude; }
  bool IsLongitude() const override { return !TableBRow<FXY>.latitude; }
};

template <std::int32_t FXY, std::int32_t Variant = 0>
class CTableBText : public CTableBElement<CTextDescriptor, FXY, Variant> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CTableBText>(*this); }
};

// Elements that hold only what the configuration, the editor or a decoded file give them.
using CFXY001012 = CTableBInteger<1012>;
using CFXY001013 = CTableBFloat<1013>;
using CFXY001013SEAS2000 = CTableBFloat<1013, 1>;
using CFXY001019 = CTableBText<1019>;
using CFXY001036 = CTableBCode<1036>;
using CFXY001079 = CTableBText<1079>;
using CFXY001080 = CTableBText<1080>;
using CFXY001087 = CTableBInteger<1087>;
using CFXY002002 = CTableBCode<2002>;
using CFXY002030 = CTableBCode<2030>;
using CFXY002031 = CTableBCode<2031>;
using CFXY002032 = CTableBCode<2032>;
using CFXY002038 = CTableBCode<2038>;
using CFXY005036 = CTableBInteger<5036>;
using CFXY007032 = CTableBFloat<7032>;
using CFXY007033 = CTableBFloat<7033>;
using CFXY007063 = CTableBFloat<7063>;
using CFXY008041 = CTableBCode<8041>;
using CFXY008080 = CTableBCode<8080>;
using CFXY011001 = CTableBInteger<11001>;
using CFXY011002 = CTableBFloat<11002>;
using CFXY012004 = CTableBFloat<12004>;
using CFXY012101 = CTableBFloat<12101>;
using CFXY012103 = CTableBFloat<12103>;
using CFXY022001 = CTableBInteger<22001>;
using CFXY022004 = CTableBInteger<22004>;
using CFXY022005 = CTableBInteger<22005>;
using CFXY022011 = CTableBInteger<22011>;
using CFXY022021 = CTableBFloat<22021>;
using CFXY022031 = CTableBFloat<22031>;
using CFXY022032 = CTableBFloat<22032>;
using CFXY022045 = CTableBFloat<22045>;
using CFXY022177 = CTableBFloat<22177>;
using CFXY022178 = CTableBCode<22178>;
using CFXY025061 = CTableBText<25061>;
using CFXY033003 = CTableBCode<33003>;
using CFXY033050 = CTableBCode<33050>;
using CFXY048302 = CTableBInteger<48302>;
using CFXY048305 = CTableBFloat<48305>;

// The ship line number of the SEAS 2000 messages: the WMO element, six characters wide instead of four.
class CFXY001080SEAS2000 : public CFXY001080 {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY001080SEAS2000>(*this); }
  std::int32_t GetWidth() const override { return TableBRow<1080, 1>.width; }
};

// Degrees Celsius and kelvin differ by 273.15 as WMO defines them: by 273, every temperature sent in kelvin
// would reach its receivers 0.15 K too cold, and the value texts would show the operator those wrong kelvin.
constexpr double KelvinOffset = 273.15;

// Station identifier: the drop's WMO id, kept when the drop has none.
class CFXY001011 : public CTableBText<1011> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY001011>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};

// Lloyd's (IMO) number, WMO element and SEAS 2000 local element.
template <std::int32_t FXY>
class CLloydsNumberElement : public CTableBInteger<FXY> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CLloydsNumberElement>(*this); }
  void PullValue(CDescriptorDataSource& source) override {
    std::uint32_t number = 0;
    if (source.GetLloydsNumber(number)) this->SetValue(number);
  }
  void PushValue(CDescriptorDataSource& source) const override {
    if (!this->IsMissing()) source.SetLloydsNumber(static_cast<std::uint32_t>(this->GetValue()));
  }
};
using CFXY001103 = CLloydsNumberElement<1103>;
using CFXY001201 = CLloydsNumberElement<1201>;

// Ship name: always taken from the drop, missing when it has none.
class CFXY001200 : public CTableBText<1200> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY001200>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};

// Instrument serial number as text.
class CFXY002171 : public CTableBText<2171> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY002171>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};

// Date and time parts: missing when the drop has none or the number is out of range.
enum class DatePart { Year, Month, Day, Hour, Minute };
template <std::int32_t FXY, DatePart Part>
class CDatePartElement : public CTableBInteger<FXY> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CDatePartElement>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};
using CFXY004001 = CDatePartElement<4001, DatePart::Year>;
using CFXY004002 = CDatePartElement<4002, DatePart::Month>;
using CFXY004003 = CDatePartElement<4003, DatePart::Day>;
using CFXY004004 = CDatePartElement<4004, DatePart::Hour>;
using CFXY004005 = CDatePartElement<4005, DatePart::Minute>;
using CFXY026021 = CDatePartElement<26021, DatePart::Year>;
using CFXY026022 = CDatePartElement<26022, DatePart::Month>;
using CFXY026023 = CDatePartElement<26023, DatePart::Day>;

// Latitude and longitude: taken only when the drop has both and they are not both 0.
template <std::int32_t FXY>
class CPositionElement : public CTableBLocation<FXY> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CPositionElement>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};
using CFXY005001 = CPositionElement<5001>;
using CFXY006001 = CPositionElement<6001>;

// Sea/water temperature in degrees Celsius at a time from the start of the profile (SEAS 2000).
class CFXY022042 : public CTableBFloat<22042> {
 public:
  explicit CFXY022042(double time) : time_(time) {}
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY022042>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
  std::string GetValueText() const override;
  std::string GetName() const override;

 private:
  double time_;
};

// Sea/water temperature in kelvin, exchanged with the drop in degrees Celsius.
class CFXY022043 : public CTableBFloat<22043> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY022043>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
  std::string GetValueText() const override;

 private:
  double time_ = 0.0;
};

// Total water depth in whole metres; kept when the drop has none.
class CFXY022063 : public CTableBInteger<22063> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY022063>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};

// Instrument type: coded from the drop's probe model and fall-rate equation.
class CFXY022067 : public CTableBCode<22067> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY022067>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  // A code the system has no probe model for gives the data source nothing, so it reads back as unknown.
  void PushValue(CDescriptorDataSource& source) const override;
};

// Recorder type: 6 for a ZR40 acquisition unit, missing otherwise.
class CFXY022068 : public CTableBCode<22068> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY022068>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};

// Extended delayed replication factor; it has no editor.
class CFXY031002 : public CTableBInteger<31002> {
 public:
  CFXY031002() = default;
  explicit CFXY031002(std::uint64_t value) { value_ = value; }
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY031002>(*this); }
  void Show(CDescriptorDisplay& display) override { display.ShowNotConfigurable(); }
  void ShowSpecial(CDescriptorDisplay& display) override { display.ShowNotConfigurable(); }
};

// Replication count of the SEAS 2000 temperature elements, 1579 by default.
class CFXY031200 : public CTableBInteger<31200> {
 public:
  static constexpr std::uint64_t DefaultCount = 1579;
  CFXY031200() { value_ = DefaultCount; }
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY031200>(*this); }
  void Reset() override { SetValue(DefaultCount); }
};

// The operator 1 00 000 of the SEAS 2000 messages: always the eight bits of the value 1.
class CFXY100000 : public CDescriptor {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY100000>(*this); }
  void Encode(CDescriptorBitImage& image) const override { image.AppendBits(1, 8); }
  std::int32_t GetFXY() const override { return 100000; }
  std::int32_t GetF() const override { return 1; }
  std::int32_t GetX() const override { return 0; }
  std::int32_t GetY() const override { return 0; }
  std::int32_t GetWidth() const override { return 8; }
  std::string GetValueText() const override { return "1"; }
  std::string GetName() const override { return "Number of replicated fields"; }
  std::string GetUnits() const override { return "numeric"; }
};
