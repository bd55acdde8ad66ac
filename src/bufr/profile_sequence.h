#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bufr/table_b.h"
#include "bufr/value_descriptors.h"

// One point of the water temperature profile 3 15 005: depth and temperature, each with a GTSPP qualifier and
// quality flag. The six members are held inside the point, not as shared objects of their own: a message
// makes thousands of points, and seven heap blocks a point were most of its cost. The group that lists them
// (for an editor or a listing) is filled when first asked for; its handles keep no point alive, so they are held
// no longer than the point (its message) is. Final, so that a message's array of points is destroyed without
// a virtual call a point.
class CFXY315005DataPoint final : public CSequenceDescriptor {
 public:
  static constexpr std::int32_t PointFXY = 2222222;
  static constexpr std::uint64_t DepthQualifier = 13;        // water depth at a level
  static constexpr std::uint64_t TemperatureQualifier = 11;  // water temperature at a level
  static constexpr std::uint64_t FlagCorrect = 1;
  static constexpr std::uint64_t FlagBad = 4;

  explicit CFXY315005DataPoint(std::uint32_t index);
  CFXY315005DataPoint(const CFXY315005DataPoint& other);
  CFXY315005DataPoint& operator=(const CFXY315005DataPoint&) = delete;

  void Reset() override;
  // A value the drop does not have gives a missing member flagged bad; a value outside the member's range leaves
  // the member as it was, with a missing flag.
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
  void Encode(CDescriptorBitImage& image) const override;
  void Decode(CDescriptorBitImage& image) override;
  void SetMissing() override;
  std::int32_t GetFXY() const override { return PointFXY; }
  std::int32_t GetWidth() const override;
  std::string GetValueText() const override;
  std::string GetName() const override { return "FXY 03 15 005 Data Point"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY315005DataPoint>(*this); }
  bool IsMissing() const override;
  CDescriptorGroup* GetChildren() override { return &Members(); }
  const CDescriptorGroup* GetChildrenConst() const override { return &Members(); }

  // The point index its data source calls pass; read by tests only, which check that point i asks for point i.
  std::uint32_t GetIndex() const { return index_; }
  CFloatValueDescriptor& GetDepth() const { return depth_; }
  CCodeTableDescriptor& GetDepthQualifier() const { return depthQualifier_; }
  CCodeTableDescriptor& GetDepthQualityFlag() const { return depthFlag_; }
  CFloatValueDescriptor& GetTemperature() const { return temperature_; }
  CCodeTableDescriptor& GetTemperatureQualifier() const { return temperatureQualifier_; }
  CCodeTableDescriptor& GetTemperatureQualityFlag() const { return temperatureFlag_; }

  // The six fields as a message holds them one after the other, the depth's first (CFXY315005::PointBits).
  std::uint64_t GetFieldWord() const;
  // Takes the fields of such a word as reading them one by one does.
  void SetFieldWord(std::uint64_t word);

 private:
  CDescriptorGroup& Members() const;
  template <class Op>
  void ForEachMember(Op op) const {
    op(depth_);
    op(depthQualifier_);
    op(depthFlag_);
    op(temperature_);
    op(temperatureQualifier_);
    op(temperatureFlag_);
  }

  std::uint32_t index_;
  mutable CFXY007063 depth_;
  mutable CFXY008080 depthQualifier_;
  mutable CFXY033050 depthFlag_;
  mutable CFXY022043 temperature_;
  mutable CFXY008080 temperatureQualifier_;
  mutable CFXY033050 temperatureFlag_;
  // Made when first asked for.
  mutable std::unique_ptr<CDescriptorGroup> group_;
};

// Table D 3 15 005: delayed replication 1 06 000, the factor 0 31 002 and one data point per profile point.
class CFXY315005 : public CSequenceDescriptor {
 public:
  static constexpr std::uint32_t MaximumPoints = 20000;
  static constexpr std::int32_t PointBits = 55;

  CFXY315005();
  CFXY315005(const CFXY315005& other);
  CFXY315005& operator=(const CFXY315005&) = delete;

  void ShowSpecial(CDescriptorDisplay& display) override { display.ShowProfile(*this); }
  void PushValue(CDescriptorDataSource& source) const override;
  void PullValue(CDescriptorDataSource& source) override;
  // The sequence walk's bits (the factor, then each point's six fields), written as one 55-bit word a point:
  // the walk made six virtual calls and six bit appends a point, the most of a profile message's encoding.
  void Encode(CDescriptorBitImage& image) const override;
  // Refuses (keeping its points, the factor's bits consumed) a factor above the limit; points cut by the end of
  // the data keep the fields that fit, the others missing.
  void Decode(CDescriptorBitImage& image) override;
  std::int32_t GetFXY() const override { return 315005; }
  std::int32_t GetF() const override { return 3; }
  std::int32_t GetX() const override { return 15; }
  std::int32_t GetY() const override { return 5; }
  std::string GetName() const override {
    return "Water temperature profile (Temperature profile observed by XBT or buoy)";
  }
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY315005>(*this); }
  bool HasSpecialDisplay() const override { return true; }
  CDescriptorGroup* GetChildren() override { return &Members(); }
  const CDescriptorGroup* GetChildrenConst() const override { return &Members(); }

  const std::deque<CFXY315005DataPoint*>& GetDataPoints() const { return points_; }

 private:
  // Empties the profile down to a new 1 06 000, a factor of `count` and `count` points, made together in one
  // array.
  void Restart(std::uint32_t count);
  // The group: the replication and the factor, then a handle on each point (sharing the array), those added
  // when the group is first asked for after a restart; the profile's own work goes through the queue.
  CDescriptorGroup& Members() const;

  std::deque<CFXY315005DataPoint*> points_;
  mutable CDescriptorGroup group_;
  std::shared_ptr<std::vector<CFXY315005DataPoint>> store_;
  mutable bool grouped_ = true;
};
