#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>

#include "bufr/value_descriptors.h"

// WMO Table D as the XBT profile message uses it: each sequence is a row naming its members in order.
struct TableDEntry {
  std::int32_t fxy;
  const char* name;
  bool joinedValueText;  // the value text lists the members' value texts
  bool editable;
  bool configurable;
  std::span<const std::int32_t> members;
};

// A new element or sequence of the catalogue by its FXY number; empty for a number the catalogue lacks.
CDescriptorPtr MakeCatalogueDescriptor(std::int32_t fxy);

const TableDEntry* FindTableD(std::int32_t fxy);

// A Table D sequence built from its row: every member new and as its class builds it. The six sequences
// differ only in their rows, so one template serves them.
template <std::int32_t FXY>
class CTableDSequence : public CSequenceDescriptor {
 public:
  CTableDSequence() {
    for (std::int32_t member : Row().members) group_.Add(MakeCatalogueDescriptor(member));
  }
  CTableDSequence(const CTableDSequence& other) : CSequenceDescriptor(other), group_(other.group_) {}
  CTableDSequence& operator=(const CTableDSequence&) = delete;

  std::int32_t GetFXY() const override { return FXY; }
  std::int32_t GetF() const override { return FXY / 100000; }
  std::int32_t GetX() const override { return FXY / 1000 % 100; }
  std::int32_t GetY() const override { return FXY % 1000; }
  std::string GetValueText() const override {
    return Row().joinedValueText ? SequenceValueText(*this) : CSequenceDescriptor::GetValueText();
  }
  std::string GetName() const override { return Row().name; }
  CDescriptorPtr Clone() const override { return std::make_shared<CTableDSequence>(*this); }
  bool IsEditable() const override { return Row().editable; }
  bool IsConfigurable() const override { return Row().configurable; }
  CDescriptorGroup* GetChildren() override { return &group_; }
  const CDescriptorGroup* GetChildrenConst() const override { return &group_; }

 private:
  static const TableDEntry& Row() { return *FindTableD(FXY); }

  CDescriptorGroup group_;
};

using CFXY301011 = CTableDSequence<301011>;
using CFXY301012 = CTableDSequence<301012>;
using CFXY301021 = CTableDSequence<301021>;
using CFXY302021 = CTableDSequence<302021>;
using CFXY302090 = CTableDSequence<302090>;
using CFXY315004 = CTableDSequence<315004>;
