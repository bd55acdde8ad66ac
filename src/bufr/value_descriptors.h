#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include "bufr/descriptor.h"

// The missing value of a width: all ones of the width; all 64 bits set for a width of 0 or 64 and above.
constexpr std::uint64_t MissingOfWidth(std::int32_t width) {
  return (width <= 0 || width >= 64) ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
}
constexpr std::uint64_t AllBitsSet = ~std::uint64_t{0};

// Unsigned integer of GetWidth bits; all ones of the width (or all 64 bits) is missing. Decode answers nothing
// here and in the code table class: it overrides CDescriptor::Decode, which has no result.
class CIntegerValueDescriptor : public CDescriptor {
 public:
  CIntegerValueDescriptor() = default;
  explicit CIntegerValueDescriptor(std::uint64_t value) : value_(value) {}

  void Reset() override { value_ = GetMissingValue(); }
  void Show(CDescriptorDisplay& display) override { display.ShowInteger(*this); }
  void Encode(CDescriptorBitImage& image) const override;
  void Decode(CDescriptorBitImage& image) override;
  void SetMissing() override { value_ = GetMissingValue(); }
  std::string GetValueText() const override;
  bool IsMissing() const override;

  // Stores an in-range value and answers true; anything else stores the missing value and answers false.
  virtual bool SetValue(std::uint64_t value);
  virtual std::string FormatValue(std::uint64_t value) const;
  virtual std::uint64_t GetMaximum() const { return GetMissingValue() - 1; }
  virtual std::uint64_t GetMinimum() const { return 0; }
  virtual std::uint64_t GetMissingValue() const { return MissingOfWidth(GetWidth()); }
  virtual std::uint64_t GetValue() const { return value_; }

 protected:
  std::uint64_t value_ = AllBitsSet;
};

// An entry of a WMO code or flag table; any code is stored, its meaning text comes from the table.
class CCodeTableDescriptor : public CDescriptor {
 public:
  explicit CCodeTableDescriptor(std::uint64_t code) : code_(code) {}

  void Reset() override { code_ = GetMissingCode(); }
  void Show(CDescriptorDisplay& display) override { display.ShowCodeTable(*this); }
  void Encode(CDescriptorBitImage& image) const override;
  void Decode(CDescriptorBitImage& image) override;
  void SetMissing() override { code_ = GetMissingCode(); }
  std::string GetValueText() const override;
  bool IsMissing() const override { return code_ == AllBitsSet || code_ == GetMissingCode(); }

  virtual bool IsCodeTable() const = 0;
  virtual bool IsFlagTable() const = 0;
  virtual void SetCode(std::uint64_t code) { code_ = code; }
  virtual std::uint64_t GetCode() const { return code_; }
  virtual std::uint64_t GetMissingCode() const { return MissingOfWidth(GetWidth()); }
  virtual void GetEntry(std::uint32_t index, std::uint64_t& code, std::string& text) const = 0;
  // The meaning text of a code (the Table B element classes' code text, GetCodeText).
  virtual void GetMeaning(std::uint64_t code, std::string& text) const = 0;
  virtual std::uint32_t GetEntryCount() const = 0;

 protected:
  std::uint64_t code_;
};

// 10^scale as std::pow gives it. Inline for the whole powers a double holds exactly (which std::pow gives
// exactly): a value is scaled three times on its way into a message, and the call cost more than the rest of
// the member's work.
double PowerOfTenOtherScale(std::int32_t scale);
constexpr double PowerOfTen(std::int32_t scale) {
  constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                               1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  if (scale >= 0 && scale < static_cast<std::int32_t>(std::size(kExact))) return kExact[scale];
  return PowerOfTenOtherScale(scale);
}

// A real value held as an unsigned raw value: real = (raw - reference) / 10^scale. The reference is the
// amount added on encoding (the negative of the printed WMO reference value). The value operations are inline,
// so that on a member of known type (a profile point's) the scale and range are read without calls.
class CFloatValueDescriptor : public CDescriptor {
 public:
  void Reset() override { raw_ = GetMissingRaw(); }
  void Show(CDescriptorDisplay& display) override { display.ShowFloat(*this); }
  void Encode(CDescriptorBitImage& image) const override;
  void Decode(CDescriptorBitImage& image) override;
  void SetMissing() override { raw_ = GetMissingRaw(); }
  std::string GetValueText() const override;
  bool IsMissing() const override { return raw_ == AllBitsSet || raw_ == GetMissingRaw(); }

  virtual std::string FormatValue(double value) const;
  virtual std::int32_t GetScale() const { return 1; }
  virtual double GetReference() const { return 0.0; }
  virtual std::uint64_t GetMaximumRaw() const { return GetMissingRaw() - 1; }
  virtual std::uint64_t GetMinimumRaw() const { return 0; }
  virtual std::uint64_t GetMissingRaw() const { return MissingOfWidth(GetWidth()); }

  // Refuses (false, value kept) a real outside the valid range or not a number.
  bool SetValue(double value) {
    // A NaN passes both range tests: taken, its raw value would be undefined and told as stored.
    if (std::isnan(value)) return false;
    if (value > RawToReal(GetMaximumRaw())) return false;
    if (value < RawToReal(GetMinimumRaw())) return false;
    raw_ = static_cast<std::uint64_t>(RealToRaw(value));
    return true;
  }
  // Stores a raw value inside the valid range; ignores any other.
  void SetRawValue(std::uint64_t raw) {
    if (raw >= GetMinimumRaw() && raw <= GetMaximumRaw()) raw_ = raw;
  }
  bool GetValue(double& value) const {
    if (IsMissing()) return false;
    value = RawToReal(raw_);
    return true;
  }
  void GetRawValue(std::uint64_t& raw) const { raw = raw_; }
  // floor(value x 10^scale + reference), allowing for the last bits of a double: cut bare, 0.29 m (28.999...
  // once scaled, as binary doubles hold it) would be sent as 0.28, a value changed on its way out.
  std::int64_t RealToRaw(double value) const {
    const double scaled = value * PowerOfTen(GetScale()) + GetReference();
    // A few units of the double's last place, far below one step of any scale.
    const double slack = 1e-9 * std::max(1.0, std::fabs(scaled));
    return static_cast<std::int64_t>(std::floor(scaled + slack));
  }
  double RawToReal(std::uint64_t raw) const {
    return (static_cast<double>(raw) - GetReference()) / PowerOfTen(GetScale());
  }

 protected:
  std::string FixedText(double value) const;

  std::uint64_t raw_ = AllBitsSet;
};

// Latitude or longitude: a real that opens the position editor.
class CLocationDescriptor : public CFloatValueDescriptor {
 public:
  void Show(CDescriptorDisplay& display) override { display.ShowLocation(*this); }
  virtual bool IsLatitude() const = 0;
  virtual bool IsLongitude() const = 0;
};

// A CCITT IA5 text of GetWidth / 8 characters, blank-filled on encoding; empty or all 0xFF is missing.
class CTextDescriptor : public CDescriptor {
 public:
  void Reset() override { text_.clear(); }
  void Show(CDescriptorDisplay& display) override { display.ShowText(*this); }
  void Encode(CDescriptorBitImage& image) const override;
  // Reads the characters, turns unprintable ones into blanks and drops the blanks at both ends.
  void Decode(CDescriptorBitImage& image) override;
  void SetMissing() override { text_.clear(); }
  std::string GetValueText() const override { return IsMissing() ? "Missing" : text_; }
  bool IsMissing() const override;

  virtual std::uint32_t GetLength() const;
  void GetText(std::string& text) const { text = text_; }
  void SetText(std::string text);

 protected:
  std::string text_;
};

// A descriptor whose value is the values of its children, in group order.
class CSequenceDescriptor : public CDescriptor {
 public:
  void Reset() override;
  void Show(CDescriptorDisplay& display) override { display.ShowSequence(*this); }
  void PushValue(CDescriptorDataSource& source) const override;
  void PullValue(CDescriptorDataSource& source) override;
  void Encode(CDescriptorBitImage& image) const override;
  void Decode(CDescriptorBitImage& image) override;
  void SetMissing() override;
  std::int32_t GetWidth() const override;
  std::string GetValueText() const override { return IsMissing() ? "Missing" : "(sequence)"; }
  std::string GetUnits() const override { return "(sequence)"; }
  bool IsMissing() const override;
  bool IsSequence() const override { return true; }
  void WriteInfo(std::ostream& out, CDescriptorBitImage& scratch, std::uint32_t& level) const override;
};

// The children's value texts joined by one blank, or "Missing" when the sequence is missing.
std::string SequenceValueText(const CDescriptor& sequence);
