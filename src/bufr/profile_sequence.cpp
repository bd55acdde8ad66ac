#include "bufr/profile_sequence.h"

namespace {
constexpr std::uint32_t DepthBits = TableBRow<7063>.width;
constexpr std::uint32_t QualifierBits = TableBRow<8080>.width;
constexpr std::uint32_t FlagBits = TableBRow<33050>.width;
constexpr std::uint32_t TemperatureBits = TableBRow<22043>.width;
static_assert(DepthBits + 2 * QualifierBits + 2 * FlagBits + TemperatureBits == CFXY315005::PointBits);
// A point descriptor and its six members.
constexpr DescriptorId IdsPerPoint = 7;

const CFloatScaling& DepthScaling() {
  static const CFloatScaling scaling{CFXY007063{}};
  return scaling;
}

const CFloatScaling& TemperatureScaling() {
  static const CFloatScaling scaling{CFXY022043{}};
  return scaling;
}

constexpr std::uint64_t Field(std::uint64_t value, std::uint32_t bits) {
  return value & MissingOfWidth(static_cast<std::int32_t>(bits));
}

// A point's 55 bits, the depth most significant.
std::uint64_t PointWord(const CFXY315005Row& row) {
  std::uint64_t word = Field(row.depth, DepthBits);
  word = (word << QualifierBits) | Field(row.depthQualifier, QualifierBits);
  word = (word << FlagBits) | Field(row.depthFlag, FlagBits);
  word = (word << TemperatureBits) | Field(row.temperature, TemperatureBits);
  word = (word << QualifierBits) | Field(row.temperatureQualifier, QualifierBits);
  return (word << FlagBits) | Field(row.temperatureFlag, FlagBits);
}

CFXY315005Row RowOfWord(std::uint64_t word) {
  CFXY315005Row row{};
  row.temperatureFlag = Field(word, FlagBits);
  word >>= FlagBits;
  row.temperatureQualifier = Field(word, QualifierBits);
  word >>= QualifierBits;
  row.temperature = Field(word, TemperatureBits);
  word >>= TemperatureBits;
  row.depthFlag = Field(word, FlagBits);
  word >>= FlagBits;
  row.depthQualifier = Field(word, QualifierBits);
  row.depth = Field(word >> QualifierBits, DepthBits);
  return row;
}

bool CodeIsMissing(std::uint64_t code, std::uint32_t bits) {
  return code == AllBitsSet || code == MissingOfWidth(static_cast<std::int32_t>(bits));
}

bool RowIsMissing(const CFXY315005Row& row) {
  return DepthScaling().IsMissing(row.depth) && CodeIsMissing(row.depthQualifier, QualifierBits) &&
         CodeIsMissing(row.depthFlag, FlagBits) && TemperatureScaling().IsMissing(row.temperature) &&
         CodeIsMissing(row.temperatureQualifier, QualifierBits) && CodeIsMissing(row.temperatureFlag, FlagBits);
}

// Stores a value from the drop and flags it: correct when stored, missing when refused for its range, bad when
// the drop has none. Flagged correct, a value refused for its range would go out as missing and checked good.
void PullColumn(bool found, double value, const CFloatScaling& scaling, std::uint64_t& raw, std::uint64_t& flag) {
  if (!found) {
    raw = scaling.GetMissingRaw();
    flag = CFXY315005DataPoint::FlagBad;
  } else if (scaling.ToRaw(value, raw)) {
    flag = CFXY315005DataPoint::FlagCorrect;
  } else {
    raw = scaling.GetMissingRaw();
    flag = MissingOfWidth(FlagBits);
  }
}

void ReadRowField(CDescriptorBitImage& image, std::uint64_t& field, std::uint32_t bits) {
  std::uint64_t value = 0;
  if (image.ReadBits(value, bits)) field = value;
}

void ReadRaw(CDescriptorBitImage& image, CFloatValueDescriptor& member, std::uint32_t bits) {
  std::uint64_t value = 0;
  if (image.ReadBits(value, bits)) member.SetRawValue(value);
}

void ReadCode(CDescriptorBitImage& image, CCodeTableDescriptor& member, std::uint32_t bits) {
  std::uint64_t value = 0;
  if (image.ReadBits(value, bits)) member.SetCode(value);
}

// Stores a value from the drop and flags it, as PullColumn does for a row. A refused value empties the member:
// kept, a point pulled again would send its former value as this drop's.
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

void SetRaw(CFloatValueDescriptor& member, std::uint64_t raw) {
  member.SetMissing();
  member.SetRawValue(raw);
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

CFXY315005Row CFXY315005DataPoint::GetRow() const {
  CFXY315005Row row{};
  depth_->GetRawValue(row.depth);
  row.depthQualifier = depthQualifier_->GetCode();
  row.depthFlag = depthFlag_->GetCode();
  temperature_->GetRawValue(row.temperature);
  row.temperatureQualifier = temperatureQualifier_->GetCode();
  row.temperatureFlag = temperatureFlag_->GetCode();
  return row;
}

void CFXY315005DataPoint::SetRow(const CFXY315005Row& row) {
  SetRaw(*depth_, row.depth);
  depthQualifier_->SetCode(row.depthQualifier);
  depthFlag_->SetCode(row.depthFlag);
  SetRaw(*temperature_, row.temperature);
  temperatureQualifier_->SetCode(row.temperatureQualifier);
  temperatureFlag_->SetCode(row.temperatureFlag);
}

std::string CFXY315005DataPoint::GetValueText() const {
  if (IsMissing()) return "Missing";
  return depth_->GetValueText() + ", " + temperature_->GetValueText();
}

CFXY315005::CFXY315005() {
  group_.Add(std::make_shared<CReplicationDescriptor>(6, 0));
  group_.Add(std::make_shared<CFXY031002>());
}

// The copy holds rows whichever way the source holds its points; the ids its points will take are the source's.
CFXY315005::CFXY315005(const CFXY315005& other)
    : CSequenceDescriptor(other), rows_(other.GetRows()), firstPointId_(other.firstPointId_) {
  std::uint32_t position = 0;
  for (const CDescriptorPtr& member : other.group_) {
    if (position++ >= 2) break;
    group_.Add(member->Clone());
  }
}

void CFXY315005::Rebuild(std::uint32_t count) {
  points_.clear();
  group_.Clear();
  built_ = false;
  group_.Add(std::make_shared<CReplicationDescriptor>(6, 0));
  group_.Add(std::make_shared<CFXY031002>(count));
  firstPointId_ = ReserveDescriptorIds(IdsPerPoint * static_cast<DescriptorId>(count));
  rows_.resize(count);
}

void CFXY315005::BuildPoints() const {
  if (built_) return;
  built_ = true;
  for (std::uint32_t i = 0; i < rows_.size(); ++i) {
    CReservedDescriptorIds ids(firstPointId_ + IdsPerPoint * static_cast<DescriptorId>(i));
    auto point = std::make_shared<CFXY315005DataPoint>(i);
    point->SetRow(rows_[i]);
    points_.push_back(point.get());
    group_.Add(point);
  }
  rows_.clear();
  rows_.shrink_to_fit();
}

std::vector<CFXY315005Row> CFXY315005::GetRows() const {
  if (!built_) return rows_;
  std::vector<CFXY315005Row> rows;
  rows.reserve(points_.size());
  for (const CFXY315005DataPoint* point : points_) rows.push_back(point->GetRow());
  return rows;
}

void CFXY315005::ResetRows() {
  const CFXY315005Row missing{DepthScaling().GetMissingRaw(), MissingOfWidth(QualifierBits), MissingOfWidth(FlagBits),
                              TemperatureScaling().GetMissingRaw(), MissingOfWidth(QualifierBits),
                              MissingOfWidth(FlagBits)};
  for (CFXY315005Row& row : rows_) row = missing;
}

void CFXY315005::Reset() {
  if (built_) return CSequenceDescriptor::Reset();
  for (const CDescriptorPtr& member : group_) member->Reset();
  ResetRows();
}

void CFXY315005::SetMissing() {
  if (built_) return CSequenceDescriptor::SetMissing();
  for (const CDescriptorPtr& member : group_) member->SetMissing();
  ResetRows();
}

std::int32_t CFXY315005::GetWidth() const {
  if (built_) return CSequenceDescriptor::GetWidth();
  std::int32_t width = PointBits * static_cast<std::int32_t>(rows_.size());
  for (const CDescriptorPtr& member : group_) width += member->GetWidth();
  return width;
}

bool CFXY315005::IsMissing() const {
  if (built_) return CSequenceDescriptor::IsMissing();
  for (const CDescriptorPtr& member : group_)
    if (!member->IsMissing()) return false;
  for (const CFXY315005Row& row : rows_)
    if (!RowIsMissing(row)) return false;
  return true;
}

std::int32_t CFXY315005::GetChildCount() const {
  if (built_) return CSequenceDescriptor::GetChildCount();
  return static_cast<std::int32_t>(group_.GetCount() + rows_.size());
}

void CFXY315005::PullValue(CDescriptorDataSource& source) {
  std::uint32_t count = 0;
  source.GetPointCount(count);
  if (count > MaximumPoints) count = MaximumPoints;
  Rebuild(count);
  const CFloatScaling& depthScaling = DepthScaling();
  const CFloatScaling& temperatureScaling = TemperatureScaling();
  for (std::uint32_t i = 0; i < count; ++i) {
    CFXY315005Row& row = rows_[i];
    row.depthQualifier = CFXY315005DataPoint::DepthQualifier;
    row.temperatureQualifier = CFXY315005DataPoint::TemperatureQualifier;
    double depth = 0.0;
    const bool hasDepth = source.GetDepthAtPoint(depth, i);
    PullColumn(hasDepth, depth, depthScaling, row.depth, row.depthFlag);
    double celsius = 0.0;
    const bool hasTemperature = source.GetTemperatureAtPoint(celsius, i);
    PullColumn(hasTemperature, celsius + KelvinOffset, temperatureScaling, row.temperature, row.temperatureFlag);
  }
}

void CFXY315005::PushValue(CDescriptorDataSource& source) const {
  source.SetPointCount(GetPointCount());
  if (built_) {
    for (const CFXY315005DataPoint* point : points_) point->PushValue(source);
    return;
  }
  const CFloatScaling& depthScaling = DepthScaling();
  const CFloatScaling& temperatureScaling = TemperatureScaling();
  for (std::uint32_t i = 0; i < rows_.size(); ++i) {
    const CFXY315005Row& row = rows_[i];
    if (!depthScaling.IsMissing(row.depth)) source.SetDepthAtPoint(depthScaling.ToReal(row.depth), i);
    if (!temperatureScaling.IsMissing(row.temperature))
      source.SetTemperatureAtPoint(temperatureScaling.ToReal(row.temperature) - KelvinOffset, i);
  }
}

void CFXY315005::Encode(CDescriptorBitImage& image) const {
  if (built_) return CSequenceDescriptor::Encode(image);
  // The replication writes nothing, the factor its 16 bits; then the rows.
  for (const CDescriptorPtr& member : group_) member->Encode(image);
  CDescriptorBitWriter writer(image, static_cast<std::uint64_t>(PointBits) * rows_.size());
  for (const CFXY315005Row& row : rows_) writer.Put(PointWord(row), PointBits);
}

void CFXY315005::Decode(CDescriptorBitImage& image) {
  std::uint64_t count = 0;
  if (!image.ReadBits(count, 16)) return;
  if (count > MaximumPoints) return;
  Rebuild(static_cast<std::uint32_t>(count));
  ResetRows();
  for (CFXY315005Row& row : rows_) {
    std::uint64_t word = 0;
    if (image.ReadBits(word, PointBits)) {
      row = RowOfWord(word);
      continue;
    }
    // Past the end of the data each field is read on its own: what fits is kept, the rest stays missing.
    ReadRowField(image, row.depth, DepthBits);
    ReadRowField(image, row.depthQualifier, QualifierBits);
    ReadRowField(image, row.depthFlag, FlagBits);
    ReadRowField(image, row.temperature, TemperatureBits);
    ReadRowField(image, row.temperatureQualifier, QualifierBits);
    ReadRowField(image, row.temperatureFlag, FlagBits);
  }
}
