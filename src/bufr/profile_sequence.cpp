#include "bufr/profile_sequence.h"

namespace {
constexpr std::uint32_t DepthBits = 20;
constexpr std::uint32_t QualifierBits = 6;
constexpr std::uint32_t FlagBits = 4;
constexpr std::uint32_t TemperatureBits = 15;

void ReadRaw(CDescriptorBitImage& image, CFloatValueDescriptor& member, std::uint32_t bits) {
  std::uint64_t value = 0;
  if (image.ReadBits(value, bits)) member.SetRawValue(value);
}

void ReadCode(CDescriptorBitImage& image, CCodeTableDescriptor& member, std::uint32_t bits) {
  std::uint64_t value = 0;
  if (image.ReadBits(value, bits)) member.SetCode(value);
}

// Stores a value from the drop and flags it: correct when stored, missing when refused for its range, bad when
// the drop has none.
void PullMember(bool found, double value, CFloatValueDescriptor& member, CCodeTableDescriptor& flag) {
  if (!found) {
    member.Reset();
    flag.SetCode(CFXY315005DataPoint::FlagBad);
  } else if (member.SetValue(value)) {
    flag.SetCode(CFXY315005DataPoint::FlagCorrect);
  } else {
    member.Reset();
    flag.SetMissing();
  }
}
}  // namespace

CFXY315005DataPoint::CFXY315005DataPoint(std::uint32_t index) : index_(index) {
  auto depth = std::make_shared<CFXY007063>();
  auto depthQualifier = std::make_shared<CFXY008080>();
  auto depthFlag = std::make_shared<CFXY033050>();
  auto temperature = std::make_shared<CFXY022043>();
  auto temperatureQualifier = std::make_shared<CFXY008080>();
  auto temperatureFlag = std::make_shared<CFXY033050>();
  depthQualifier->SetCode(DepthQualifier);
  temperatureQualifier->SetCode(TemperatureQualifier);
  group_.Add(depth);
  group_.Add(depthQualifier);
  group_.Add(depthFlag);
  group_.Add(temperature);
  group_.Add(temperatureQualifier);
  group_.Add(temperatureFlag);
  BindMembers();
}

CFXY315005DataPoint::CFXY315005DataPoint(const CFXY315005DataPoint& other)
    : CSequenceDescriptor(other), index_(other.index_), group_(other.group_) {
  BindMembers();
}

void CFXY315005DataPoint::BindMembers() {
  depth_ = std::static_pointer_cast<CFloatValueDescriptor>(group_.GetAt(0));
  depthQualifier_ = std::static_pointer_cast<CCodeTableDescriptor>(group_.GetAt(1));
  depthFlag_ = std::static_pointer_cast<CCodeTableDescriptor>(group_.GetAt(2));
  temperature_ = std::static_pointer_cast<CFloatValueDescriptor>(group_.GetAt(3));
  temperatureQualifier_ = std::static_pointer_cast<CCodeTableDescriptor>(group_.GetAt(4));
  temperatureFlag_ = std::static_pointer_cast<CCodeTableDescriptor>(group_.GetAt(5));
}

void CFXY315005DataPoint::PullValue(CDescriptorDataSource& source) {
  double depth = 0.0;
  const bool hasDepth = source.GetDepthAtPoint(depth, index_);
  PullMember(hasDepth, depth, *depth_, *depthFlag_);
  double celsius = 0.0;
  const bool hasTemperature = source.GetTemperatureAtPoint(celsius, index_);
  PullMember(hasTemperature, celsius + KelvinOffset, *temperature_, *temperatureFlag_);
}

void CFXY315005DataPoint::PushValue(CDescriptorDataSource& source) const {
  double depth = 0.0;
  if (depth_->GetValue(depth)) source.SetDepthAtPoint(depth, index_);
  double kelvin = 0.0;
  if (temperature_->GetValue(kelvin)) source.SetTemperatureAtPoint(kelvin - KelvinOffset, index_);
}

void CFXY315005DataPoint::Decode(CDescriptorBitImage& image) {
  Reset();
  ReadRaw(image, *depth_, DepthBits);
  ReadCode(image, *depthQualifier_, QualifierBits);
  ReadCode(image, *depthFlag_, FlagBits);
  ReadRaw(image, *temperature_, TemperatureBits);
  ReadCode(image, *temperatureQualifier_, QualifierBits);
  ReadCode(image, *temperatureFlag_, FlagBits);
}

std::string CFXY315005DataPoint::GetValueText() const {
  if (IsMissing()) return "Missing";
  return depth_->GetValueText() + ", " + temperature_->GetValueText();
}

CFXY315005::CFXY315005() {
  group_.Add(std::make_shared<CReplicationDescriptor>(6, 0));
  group_.Add(std::make_shared<CFXY031002>());
}

CFXY315005::CFXY315005(const CFXY315005& other) : CSequenceDescriptor(other), group_(other.group_) {
  std::uint32_t position = 0;
  for (const CDescriptorPtr& member : group_) {
    if (position++ >= 2) points_.push_back(static_cast<CFXY315005DataPoint*>(member.get()));
  }
}

void CFXY315005::Rebuild(std::uint32_t count) {
  points_.clear();
  group_.Clear();
  group_.Add(std::make_shared<CReplicationDescriptor>(6, 0));
  group_.Add(std::make_shared<CFXY031002>(count));
}

void CFXY315005::PullValue(CDescriptorDataSource& source) {
  std::uint32_t count = 0;
  source.GetPointCount(count);
  if (count > MaximumPoints) count = MaximumPoints;
  Rebuild(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    auto point = std::make_shared<CFXY315005DataPoint>(i);
    point->PullValue(source);
    points_.push_back(point.get());
    group_.Add(point);
  }
}

void CFXY315005::PushValue(CDescriptorDataSource& source) const {
  source.SetPointCount(static_cast<std::uint32_t>(points_.size()));
  for (const CFXY315005DataPoint* point : points_) point->PushValue(source);
}

void CFXY315005::Decode(CDescriptorBitImage& image) {
  std::uint64_t count = 0;
  if (!image.ReadBits(count, 16)) return;
  const std::uint64_t remaining = image.GetBitCount() - image.GetReadPosition();
  if (count > MaximumPoints || count * PointBits > remaining) return;
  Rebuild(static_cast<std::uint32_t>(count));
  for (std::uint32_t i = 0; i < count; ++i) {
    auto point = std::make_shared<CFXY315005DataPoint>(i);
    point->Decode(image);
    points_.push_back(point.get());
    group_.Add(point);
  }
}
