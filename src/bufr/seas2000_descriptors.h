#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "bufr/table_b.h"

// Local class 48 elements of the SEAS 2000 binary messages.

// SEAS version: the drop's, or the configured value when the drop has none.
class CFXY048201 : public CTableBInteger<48201> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY048201>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};

// Old message type: no value, always six one bits.
class CFXY048211 : public CDescriptor {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY048211>(*this); }
  void Encode(CDescriptorBitImage& image) const override { image.AppendOneBits(6); }
  std::int32_t GetFXY() const override { return 48211; }
  std::int32_t GetF() const override { return 0; }
  std::int32_t GetX() const override { return 48; }
  std::int32_t GetY() const override { return 211; }
  std::int32_t GetWidth() const override { return 6; }
  std::string GetValueText() const override { return "63"; }
  std::string GetName() const override { return "Old message type"; }
  std::string GetUnits() const override { return "numeric"; }
};

// New message type: the layout's type, which Reset and SetMissing restore.
class CFXY048216 : public CTableBInteger<48216> {
 public:
  explicit CFXY048216(std::uint64_t type) : fixed_(type) { value_ = type; }
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY048216>(*this); }
  void Reset() override { SetValue(fixed_); }
  void SetMissing() override { SetValue(fixed_); }

 private:
  std::uint64_t fixed_;
};

// Probe serial number in 20 bits: the first number below the maximum found in the drop's serial text.
class CFXY048300_20Bits : public CTableBInteger<48300, 20> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY048300_20Bits>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};

// Probe serial number in 24 bits: the drop's number, missing when it has none.
class CFXY048300_24Bits : public CTableBInteger<48300, 24> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY048300_24Bits>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};

// "This Data Is": Reset and SetMissing give code 1.
class CFXY048303 : public CTableBCode<48303> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY048303>(*this); }
  void Reset() override { SetCode(1); }
  void SetMissing() override { SetCode(1); }
};

// Sequence number: the drop's, missing when it has none.
class CFXY048304 : public CTableBInteger<48304> {
 public:
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY048304>(*this); }
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
};
