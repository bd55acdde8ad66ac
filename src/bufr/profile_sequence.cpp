#include "bufr/profile_sequence.h"

namespace {
constexpr std::uint32_t DepthBits = TableBRow<7063>.width;
constexpr std::uint32_t QualifierBits = TableBRow<8080>.width;
constexpr std::uint32_t FlagBits = TableBRow<33050>.width;
constexpr std::uint32_t TemperatureBits = TableBRow<22043>.width;
static_assert(DepthBits + 2 * QualifierBits + 2 * FlagBits + TemperatureBits == CFXY315005::PointBits);

void ReadRaw(CDescriptorBitImage& image, CFloatValueDescriptor& member, std::uint32_t bits) {
  std::uint64_t value = 0;
  if (image.ReadBits(value, bits)) member.SetRawValue(value);
}

void ReadCode(CDescriptorBitImage& image, CCodeTableDescriptor& member, std::uint32_t bits) {
  std::uint64_t value = 0;
  if (image.ReadBits(value, bits)) member.SetCode(value);
}

// Stores a value from the drop and flags it: correct when stored, missing when refused for its range, bad when
// the drop has none. Flagged correct, a value refused for its range would go out as missing and checked good.
// A refused value empties the member: kept, a point pulled again would send its former value as this drop's.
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

// The copied group holds clones of the points; the queue lists them, as the source's lists its own.
CFXY315005::CFXY315005(const CFXY315005& other) : CSequenceDescriptor(other), group_(other.group_) {
  std::uint32_t position = 0;
  for (const CDescriptorPtr& member : group_)
    if (position++ >= 2) points_.push_back(static_cast<CFXY315005DataPoint*>(member.get()));
}

void CFXY315005::Restart(std::uint32_t count) {
  points_.clear();
  group_.Clear();
  group_.Add(std::make_shared<CReplicationDescriptor>(6, 0));
  group_.Add(std::make_shared<CFXY031002>(count));
}

CFXY315005DataPoint& CFXY315005::AddPoint(std::uint32_t index) {
  auto point = std::make_shared<CFXY315005DataPoint>(index);
  points_.push_back(point.get());
  group_.Add(point);
  return *point;
}

void CFXY315005::PullValue(CDescriptorDataSource& source) {
  std::uint32_t count = 0;
  source.GetPointCount(count);
  if (count > MaximumPoints) count = MaximumPoints;
  Restart(count);
  for (std::uint32_t i = 0; i < count; ++i) AddPoint(i).PullValue(source);
}

void CFXY315005::PushValue(CDescriptorDataSource& source) const {
  source.SetPointCount(static_cast<std::uint32_t>(points_.size()));
  for (const CFXY315005DataPoint* point : points_) point->PushValue(source);
}

void CFXY315005::Decode(CDescriptorBitImage& image) {
  std::uint64_t count = 0;
  if (!image.ReadBits(count, 16)) return;
  if (count > MaximumPoints) return;
  Restart(static_cast<std::uint32_t>(count));
  for (std::uint32_t i = 0; i < count; ++i) AddPoint(i).Decode(image);
}
