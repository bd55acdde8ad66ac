/*
 * Moves values between the message elements and a drop's data source, in both directions.
 * PullValue asks the source for a value and stores it in the element; PushValue hands a held value
 * back and calls no setter when the element is missing. Elements differ in what a failed pull
 * does: identifier, position and depth keep what they held, while date parts, temperatures and the
 * instrument and recorder codes become missing. The elements share no state, so each date part or
 * coordinate is exchanged by its own call. Units, whole-number limits and code numbers are
 * converted here, so the source sees degrees Celsius, metres and instrument types.
 */
#include "bufr/table_b.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace {
// The classic locale keeps the decimal point a point and adds no digit grouping, whatever the
// global locale is. The decimals are padded: 12.3 with 2 decimals gives "12.30".
std::string Fixed(double value, int decimals) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out.setf(std::ios::fixed, std::ios::floatfield);
  out.precision(decimals);
  out << value;
  return out.str();
}

// Returns false when the source has no such part, and also for a part outside the enumeration; the
// caller then stores the missing value.
bool GetDatePart(CDescriptorDataSource& source, DatePart part, std::uint32_t& value) {
  switch (part) {
    case DatePart::Year: return source.GetYear(value);
    case DatePart::Month: return source.GetMonth(value);
    case DatePart::Day: return source.GetDay(value);
    case DatePart::Hour: return source.GetHour(value);
    case DatePart::Minute: return source.GetMinute(value);
  }
  return false;
}

void SetDatePart(CDescriptorDataSource& source, DatePart part, std::uint32_t value) {
  switch (part) {
    case DatePart::Year: source.SetYear(value); break;
    case DatePart::Month: source.SetMonth(value); break;
    case DatePart::Day: source.SetDay(value); break;
    case DatePart::Hour: source.SetHour(value); break;
    case DatePart::Minute: source.SetMinute(value); break;
  }
}
}  // namespace

void CFXY001011::PullValue(CDescriptorDataSource& source) {
  std::string text;
  if (source.GetWMOId(text)) SetText(text);
}

void CFXY001011::PushValue(CDescriptorDataSource& source) const {
  if (IsMissing()) return;
  std::string text;
  GetText(text);
  source.SetWMOId(text);
}

// The result of GetShipName is not tested, so SetText runs on every pull and replaces the name
// held before. The station identifier, in contrast, is left alone when its getter fails.
void CFXY001200::PullValue(CDescriptorDataSource& source) {
  std::string text;
  source.GetShipName(text);
  SetText(text);
}

void CFXY001200::PushValue(CDescriptorDataSource& source) const {
  if (IsMissing()) return;
  std::string text;
  GetText(text);
  source.SetShipName(text);
}

void CFXY002171::PullValue(CDescriptorDataSource& source) {
  std::string text;
  source.GetProbeSerialText(text);
  SetText(text);
}

void CFXY002171::PushValue(CDescriptorDataSource& source) const {
  if (IsMissing()) return;
  std::string text;
  GetText(text);
  source.SetProbeSerialText(text);
}

template <std::int32_t FXY, DatePart Part>
void CDatePartElement<FXY, Part>::PullValue(CDescriptorDataSource& source) {
  // 0 26 021 to 0 26 023 follow 0 08 041 "data significance" in 3 15 004, which marks them as the instrument's
  // manufacture date: the launch date there would send receivers a false manufacture date. The drop knows
  // none, so they stay missing unless a decoded file gave them one.
  if constexpr (FXY >= 26000) return;
  std::uint32_t value = 0;
  // The missing value goes through the same SetValue as a real part, so a part left from an
  // earlier pull does not survive a source without a date.
  if (!GetDatePart(source, Part, value)) value = static_cast<std::uint32_t>(this->GetMissingValue());
  this->SetValue(value);
}

template <std::int32_t FXY, DatePart Part>
void CDatePartElement<FXY, Part>::PushValue(CDescriptorDataSource& source) const {
  // They follow 3 01 011 in 3 15 004: a manufacture date given back here would overwrite the launch date a
  // decoded file gives its drop.
  if constexpr (FXY >= 26000) return;
  if (!this->IsMissing()) SetDatePart(source, Part, static_cast<std::uint32_t>(this->GetValue()));
}

// The member bodies are defined in this source file, so each combination used elsewhere needs an
// instantiation here; without it the program fails to link.
template class CDatePartElement<4001, DatePart::Year>;
template class CDatePartElement<4002, DatePart::Month>;
template class CDatePartElement<4003, DatePart::Day>;
template class CDatePartElement<4004, DatePart::Hour>;
template class CDatePartElement<4005, DatePart::Minute>;
template class CDatePartElement<26021, DatePart::Year>;
template class CDatePartElement<26022, DatePart::Month>;
template class CDatePartElement<26023, DatePart::Day>;

template <std::int32_t FXY>
void CPositionElement<FXY>::PullValue(CDescriptorDataSource& source) {
  double latitude = 0.0;
  double longitude = 0.0;
  // Both coordinates are read whichever one this element holds, so latitude and longitude accept
  // or refuse a position together. A latitude of 0 with a longitude of -30 is accepted.
  if (!source.GetLatitude(latitude)) return;
  if (!source.GetLongitude(longitude)) return;
  // 0 degrees north, 0 degrees east stands for no position.
  if (latitude == 0.0 && longitude == 0.0) return;
  this->SetValue(this->IsLatitude() ? latitude : longitude);
}

template <std::int32_t FXY>
void CPositionElement<FXY>::PushValue(CDescriptorDataSource& source) const {
  double value = 0.0;
  if (!this->GetValue(value)) return;
  if (this->IsLatitude())
    source.SetLatitude(value);
  else
    source.SetLongitude(value);
}

template class CPositionElement<5001>;
template class CPositionElement<6001>;

void CFXY022042::PullValue(CDescriptorDataSource& source) {
  double celsius = 0.0;
  if (source.GetTemperatureAtTime(celsius, time_))
    SetValue(celsius);
  else
    SetMissing();
}

void CFXY022042::PushValue(CDescriptorDataSource& source) const {
  double celsius = 0.0;
  if (!GetValue(celsius)) return;
  // The lowest raw value is held back although GetValue accepts it. With this row's reference of
  // 400 and scale of 2, a raw 0 would read as -4.00 degrees.
  if (raw_ == GetMinimumRaw()) return;
  source.SetTemperatureAtTime(celsius, time_);
}

// Gives Celsius, kelvin and the raw value. Raw 1634 is (1634 - 400) / 100 = 12.34, shown as
// "12.34/285.49 (1634)".
std::string CFXY022042::GetValueText() const {
  double celsius = 0.0;
  if (!GetValue(celsius)) return "Missing";
  return Fixed(celsius, GetScale()) + "/" + Fixed(celsius + KelvinOffset, GetScale()) + " (" +
         std::to_string(raw_) + ")";
}

// A time of zero or below is named as the surface; 12.5 gives "(Time = 12.5)".
std::string CFXY022042::GetName() const {
  if (time_ > 0.0) return std::string(TableBRow<22042>.name) + " (Time = " + Fixed(time_, 1) + ")";
  return std::string(TableBRow<22042>.name) + " (Surface)";
}

// No constructor sets time_, so it starts at 0.0 and the temperature asked for is the one at the
// start of the profile.
void CFXY022043::PullValue(CDescriptorDataSource& source) {
  double celsius = 0.0;
  if (source.GetTemperatureAtTime(celsius, time_))
    SetValue(celsius + KelvinOffset);
  else
    SetMissing();
}

void CFXY022043::PushValue(CDescriptorDataSource& source) const {
  double kelvin = 0.0;
  if (!GetValue(kelvin)) return;
  if (raw_ == GetMinimumRaw()) return;
  source.SetTemperatureAtTime(kelvin - KelvinOffset, time_);
}

std::string CFXY022043::GetValueText() const {
  double kelvin = 0.0;
  if (!GetValue(kelvin)) return "Missing";
  return Fixed(kelvin, GetScale()) + "/" + Fixed(kelvin - KelvinOffset, GetScale()) + " (" +
         std::to_string(raw_) + ")";
}

void CFXY022063::PullValue(CDescriptorDataSource& source) {
  double depth = static_cast<double>(GetMissingValue());
  if (!source.GetTotalWaterDepth(depth)) return;
  const double whole = std::trunc(depth);
  // The range is tested before the cast because converting a negative or too large double to an
  // unsigned integer is undefined. The negated form also catches NaN, which fails both
  // comparisons. A depth of 123.9 is cut to 123, not rounded.
  if (!(whole >= 0.0 && whole <= static_cast<double>(GetMaximum()))) {
    SetMissing();
    return;
  }
  SetValue(static_cast<std::uint64_t>(whole));
}

void CFXY022063::PushValue(CDescriptorDataSource& source) const {
  if (!IsMissing()) source.SetTotalWaterDepth(static_cast<double>(GetValue()));
}

namespace {
// One row serves both directions: test and code for a pull, code and setter for a push. A null
// setter marks a type that can be sent but not handed back.
struct InstrumentType {
  bool (CDescriptorDataSource::*test)();
  std::uint32_t code;
  void (CDescriptorDataSource::*setter)();
};
using DS = CDescriptorDataSource;
// Asked in this order; the first true test gives the code. XCTD-04 has no setter to read back with.
constexpr InstrumentType kInstrumentTypes[] = {
    {&DS::IsInstrumentType1, 1, &DS::SetInstrumentType1},
    {&DS::IsInstrumentType2, 2, &DS::SetInstrumentType2},
    {&DS::IsInstrumentType3, 11, &DS::SetInstrumentType3},
    {&DS::IsInstrumentType4, 31, &DS::SetInstrumentType4},
    {&DS::IsInstrumentType5, 32, &DS::SetInstrumentType5},
    {&DS::IsInstrumentType6, 41, &DS::SetInstrumentType6},
    {&DS::IsInstrumentType7, 42, &DS::SetInstrumentType7},
    {&DS::IsInstrumentType8, 61, &DS::SetInstrumentType8},
    {&DS::IsInstrumentType9, 71, &DS::SetInstrumentType9},
    {&DS::IsInstrumentType10, 51, &DS::SetInstrumentType10},
    {&DS::IsInstrumentType11, 52, &DS::SetInstrumentType11},
    {&DS::IsInstrumentType12, 21, &DS::SetInstrumentType12},
    {&DS::IsInstrumentType13, 741, &DS::SetInstrumentType13},
    {&DS::IsInstrumentType14, 742, &DS::SetInstrumentType14},
    {&DS::IsInstrumentType15, 743, &DS::SetInstrumentType15},
    {&DS::IsInstrumentType16, 744, nullptr},
};
}  // namespace

void CFXY022067::PullValue(CDescriptorDataSource& source) {
  for (const InstrumentType& type : kInstrumentTypes) {
    if ((source.*type.test)()) {
      SetCode(type.code);
      return;
    }
  }
  // Reached when no test is true; it replaces a code held from an earlier pull or a decoded file.
  SetCode(GetMissingCode());
}

void CFXY022067::PushValue(CDescriptorDataSource& source) const {
  // A code of no row here calls no setter: sent as the first (T-4), another maker's instrument would be read
  // back as a T-4 and processed by its fall rate and calibration.
  if (IsMissing()) return;
  for (const InstrumentType& type : kInstrumentTypes) {
    if (GetCode() == type.code) {
      // Code 11 calls SetInstrumentType3, while 744 matches a row without a setter and leaves the
      // source as it is. The null test must stay, since calling through a null member pointer is
      // undefined.
      if (type.setter) (source.*type.setter)();
      return;
    }
  }
}

void CFXY022068::PullValue(CDescriptorDataSource& source) {
  SetCode(source.IsRecorderZR40() ? 6 : GetMissingCode());
}

void CFXY022068::PushValue(CDescriptorDataSource& source) const {
  // Other recorder codes leave the source unchanged; a push does not clear a ZR40 setting made
  // before.
  if (!IsMissing() && GetCode() == 6) source.SetRecorderZR40();
}
