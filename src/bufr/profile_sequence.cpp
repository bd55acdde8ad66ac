/*
 * Moves a water temperature profile between a data source and its descriptors, and between the
 * descriptors and BUFR bits. Pulling limits the source's point count, rebuilds the profile with
 * that many points and lets each take its depth and temperature by index; pushing hands them back
 * the same way. Encoding packs a point into one 55-bit word, and decoding splits such words,
 * reading field by field only where the data run out. The points live in one array, the queue
 * holds plain addresses into it and the group gets handles on them only when asked for, so a
 * rebuild has to replace all three together.
 */
#include "bufr/profile_sequence.h"

namespace {
constexpr std::uint32_t DepthBits = TableBRow<7063>.width;
constexpr std::uint32_t QualifierBits = TableBRow<8080>.width;
constexpr std::uint32_t FlagBits = TableBRow<33050>.width;
constexpr std::uint32_t TemperatureBits = TableBRow<22043>.width;
// The word of a point and its field by field reading must cover the same bits, so a changed width
// in Table B stops the build here instead of shifting the fields of later points.
static_assert(DepthBits + 2 * QualifierBits + 2 * FlagBits + TemperatureBits == CFXY315005::PointBits);

// When the bits run out the member is left untouched, so the caller resets it first and a field
// cut off keeps its reset state.
void ReadRaw(CDescriptorBitImage& image, CFloatValueDescriptor& member, std::uint32_t bits) {
  std::uint64_t value = 0;
  if (image.ReadBits(value, bits)) member.SetRawValue(value);
}

void ReadCode(CDescriptorBitImage& image, CCodeTableDescriptor& member, std::uint32_t bits) {
  std::uint64_t value = 0;
  if (image.ReadBits(value, bits)) member.SetCode(value);
}

// Stores a value from the drop and flags it: correct when stored, missing when refused for its range (the member
// keeps what it held), bad when the drop has none. Flagged correct, a value refused for its range would go out
// checked good though the drop's value is not the one sent. On the members' own types, so that their range and
// scale are read without virtual calls.
template <class Member, class Flag>
void PullMember(bool found, double value, Member& member, Flag& flag) {
  if (!found) {
    member.Reset();
    flag.SetCode(CFXY315005DataPoint::FlagBad);
  } else if (member.SetValue(value)) {
    flag.SetCode(CFXY315005DataPoint::FlagCorrect);
  } else {
    flag.SetMissing();
  }
}

}  // namespace

// The qualifiers are set here and PullValue does not touch them, so a pulled point goes out with
// the codes given at construction: 13 marks the depth, 11 the temperature.
CFXY315005DataPoint::CFXY315005DataPoint(std::uint32_t index) : index_(index) {
  depthQualifier_.SetCode(DepthQualifier);
  temperatureQualifier_.SetCode(TemperatureQualifier);
}

// Members copied keep their ids; the copy's group is its own, filled when asked for.
CFXY315005DataPoint::CFXY315005DataPoint(const CFXY315005DataPoint& other)
    : CSequenceDescriptor(other),
      index_(other.index_),
      depth_(other.depth_),
      depthQualifier_(other.depthQualifier_),
      depthFlag_(other.depthFlag_),
      temperature_(other.temperature_),
      temperatureQualifier_(other.temperatureQualifier_),
      temperatureFlag_(other.temperatureFlag_) {}

// Only a caller that wants the list pays for it. The point's own operations go through
// ForEachMember and never build the group.
CDescriptorGroup& CFXY315005DataPoint::Members() const {
  if (!group_) {
    group_ = std::make_unique<CDescriptorGroup>();
    // Handles that own nothing (see the class).
    ForEachMember([this](CDescriptor& member) { group_->Add(CDescriptorPtr(CDescriptorPtr(), &member)); });
  }
  return *group_;
}

void CFXY315005DataPoint::Reset() {
  ForEachMember([](CDescriptor& member) { member.Reset(); });
}

void CFXY315005DataPoint::SetMissing() {
  ForEachMember([](CDescriptor& member) { member.SetMissing(); });
}

void CFXY315005DataPoint::Encode(CDescriptorBitImage& image) const {
  ForEachMember([&image](const CDescriptor& member) { member.Encode(image); });
}

std::int32_t CFXY315005DataPoint::GetWidth() const {
  std::int32_t width = 0;
  ForEachMember([&width](const CDescriptor& member) { width += member.GetWidth(); });
  return width;
}

// One member with a value, even a qualifier or a flag, is enough for the point not to count as
// missing.
bool CFXY315005DataPoint::IsMissing() const {
  bool missing = true;
  ForEachMember([&missing](const CDescriptor& member) { missing = missing && member.IsMissing(); });
  return missing;
}

std::uint64_t CFXY315005DataPoint::GetFieldWord() const {
  // Cuts a value to its field, so that excess high bits cannot spill into the field above it; for
  // 4 bits the mask is 15.
  const auto field = [](std::uint64_t value, std::uint32_t bits) { return value & ((std::uint64_t{1} << bits) - 1); };
  std::uint64_t raw = 0;
  depth_.GetRawValue(raw);
  // The depth goes in first and is shifted up by each later field, so it ends in the highest bits
  // and the word, written high bit first, has the order Decode reads.
  std::uint64_t word = field(raw, DepthBits);
  word = (word << QualifierBits) | field(depthQualifier_.GetCode(), QualifierBits);
  word = (word << FlagBits) | field(depthFlag_.GetCode(), FlagBits);
  temperature_.GetRawValue(raw);
  word = (word << TemperatureBits) | field(raw, TemperatureBits);
  word = (word << QualifierBits) | field(temperatureQualifier_.GetCode(), QualifierBits);
  return (word << FlagBits) | field(temperatureFlag_.GetCode(), FlagBits);
}

void CFXY315005DataPoint::SetFieldWord(std::uint64_t word) {
  // Takes the lowest bits and shifts them out, so the calls below must run in the reverse of the
  // packing order, from the temperature's flag up to the depth.
  const auto take = [&word](std::uint32_t bits) {
    const std::uint64_t value = word & ((std::uint64_t{1} << bits) - 1);
    word >>= bits;
    return value;
  };
  Reset();
  temperatureFlag_.SetCode(take(FlagBits));
  temperatureQualifier_.SetCode(take(QualifierBits));
  temperature_.SetRawValue(take(TemperatureBits));
  depthFlag_.SetCode(take(FlagBits));
  depthQualifier_.SetCode(take(QualifierBits));
  depth_.SetRawValue(take(DepthBits));
}

void CFXY315005DataPoint::PullValue(CDescriptorDataSource& source) {
  double depth = 0.0;
  const bool hasDepth = source.GetDepthAtPoint(depth, index_);
  PullMember(hasDepth, depth, depth_, depthFlag_);
  double celsius = 0.0;
  const bool hasTemperature = source.GetTemperatureAtPoint(celsius, index_);
  // The source speaks Celsius and the member holds kelvin. The offset is added even when nothing
  // was found, which does no harm because PullMember then ignores the value.
  PullMember(hasTemperature, celsius + KelvinOffset, temperature_, temperatureFlag_);
}

void CFXY315005DataPoint::PushValue(CDescriptorDataSource& source) const {
  double depth = 0.0;
  // A missing depth or temperature is not sent, so the source is not handed a made-up 0.
  // Qualifiers and flags stay behind, as the source calls used here carry values only.
  if (depth_.GetValue(depth)) source.SetDepthAtPoint(depth, index_);
  double kelvin = 0.0;
  if (temperature_.GetValue(kelvin)) source.SetTemperatureAtPoint(kelvin - KelvinOffset, index_);
}

void CFXY315005DataPoint::Decode(CDescriptorBitImage& image) {
  Reset();
  ReadRaw(image, depth_, DepthBits);
  ReadCode(image, depthQualifier_, QualifierBits);
  ReadCode(image, depthFlag_, FlagBits);
  ReadRaw(image, temperature_, TemperatureBits);
  ReadCode(image, temperatureQualifier_, QualifierBits);
  ReadCode(image, temperatureFlag_, FlagBits);
}

std::string CFXY315005DataPoint::GetValueText() const {
  if (IsMissing()) return "Missing";
  return depth_.GetValueText() + ", " + temperature_.GetValueText();
}

CFXY315005::CFXY315005() {
  group_.Add(std::make_shared<CReplicationDescriptor>(6, 0));
  group_.Add(std::make_shared<CFXY031002>());
}

// The copy's points are copies (same ids) in an array of its own; the queue lists them, as the source's lists
// its own.
CFXY315005::CFXY315005(const CFXY315005& other) : CSequenceDescriptor(other) {
  std::uint32_t position = 0;
  for (const CDescriptorPtr& member : other.group_)
    if (position++ < 2) group_.Add(member->Clone());
  if (other.store_) {
    store_ = std::make_shared<std::vector<CFXY315005DataPoint>>(*other.store_);
    for (CFXY315005DataPoint& point : *store_) points_.push_back(&point);
  }
  // With no points there is nothing left to add to the group; otherwise the copy makes its own
  // handles when first asked, on its own array.
  grouped_ = points_.empty();
}

void CFXY315005::Restart(std::uint32_t count) {
  points_.clear();
  group_.Clear();
  store_.reset();
  group_.Add(std::make_shared<CReplicationDescriptor>(6, 0));
  group_.Add(std::make_shared<CFXY031002>(count));
  grouped_ = count == 0;
  if (count == 0) return;
  store_ = std::make_shared<std::vector<CFXY315005DataPoint>>();
  // The queue keeps addresses into the array, so it must not grow past this reservation: a
  // reallocation would move the points and leave the earlier addresses dangling.
  store_->reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) points_.push_back(&store_->emplace_back(i));
}

CDescriptorGroup& CFXY315005::Members() const {
  if (!grouped_) {
    // Each handle shares ownership of the whole array but points at one element. A handle kept
    // after a restart therefore keeps the old array alive, and no point needs an allocation of its
    // own.
    for (CFXY315005DataPoint* point : points_) group_.Add(CDescriptorPtr(store_, point));
    grouped_ = true;
  }
  return group_;
}

void CFXY315005::PullValue(CDescriptorDataSource& source) {
  std::uint32_t count = 0;
  // The count stays 0 if the source does not set it, which gives an empty profile.
  source.GetPointCount(count);
  // Points past the limit are dropped: of 25000, the first 20000 are kept. Decode refuses larger
  // factors, so a longer profile could not be read back.
  if (count > MaximumPoints) count = MaximumPoints;
  Restart(count);
  for (CFXY315005DataPoint* point : points_) point->PullValue(source);
}

void CFXY315005::PushValue(CDescriptorDataSource& source) const {
  // The count goes first, so the source knows the size before the indexed values arrive.
  source.SetPointCount(static_cast<std::uint32_t>(points_.size()));
  for (const CFXY315005DataPoint* point : points_) point->PushValue(source);
}

void CFXY315005::Encode(CDescriptorBitImage& image) const {
  std::uint32_t position = 0;
  for (const CDescriptorPtr& member : group_) {
    // Stops after the replication and the factor. The group may or may not hold point handles by
    // now, and the points are written from the queue below, so going on could write them twice.
    if (position++ == 2) break;
    member->Encode(image);
  }
  // The writer is told the full size in advance, for 3 points 165 bits.
  CDescriptorBitWriter writer(image, std::uint64_t{PointBits} * points_.size());
  for (const CFXY315005DataPoint* point : points_) writer.Put(point->GetFieldWord(), PointBits);
}

void CFXY315005::Decode(CDescriptorBitImage& image) {
  std::uint64_t count = 0;
  if (!image.ReadBits(count, 16)) return;
  // Checked before Restart, so a refused factor costs neither the present points nor memory for
  // new ones.
  if (count > MaximumPoints) return;
  Restart(static_cast<std::uint32_t>(count));
  for (CFXY315005DataPoint* point : points_) {
    std::uint64_t word = 0;
    // The fallback reads the same bits again one field at a time, so it relies on a failed read
    // leaving the position where it was.
    if (image.ReadBits(word, PointBits))
      point->SetFieldWord(word);
    else
      point->Decode(image);  // past the end of the data: the fields that fit, the others missing
  }
}
