#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "bufr/table_b.h"
#include "bufr/value_descriptors.h"

// One point of the water temperature profile 3 15 005: depth and temperature, each with a GTSPP qualifier and
// quality flag.
class CFXY315005DataPoint : public CSequenceDescriptor {
 public:
  static constexpr std::int32_t PointFXY = 2222222;
  static constexpr std::uint64_t DepthQualifier = 13;        // water depth at a level
  static constexpr std::uint64_t TemperatureQualifier = 11;  // water temperature at a level
  static constexpr std::uint64_t FlagCorrect = 1;
  static constexpr std::uint64_t FlagBad = 4;

  explicit CFXY315005DataPoint(std::uint32_t index);
  CFXY315005DataPoint(const CFXY315005DataPoint& other);
  CFXY315005DataPoint& operator=(const CFXY315005DataPoint&) = delete;

  // A value the drop does not have gives a missing member flagged bad; a value outside the member's range gives
  // a missing member with a missing flag.
  void PullValue(CDescriptorDataSource& source) override;
  void PushValue(CDescriptorDataSource& source) const override;
  void Decode(CDescriptorBitImage& image) override;
  std::int32_t GetFXY() const override { return PointFXY; }
  std::string GetValueText() const override;
  std::string GetName() const override { return "FXY 03 15 005 Data Point"; }
  CDescriptorPtr Clone() const override { return std::make_shared<CFXY315005DataPoint>(*this); }
  CDescriptorGroup* GetChildren() override { return &group_; }
  const CDescriptorGroup* GetChildrenConst() const override { return &group_; }

  std::uint32_t GetIndex() const { return index_; }
  CFloatValueDescriptor& GetDepth() const { return *depth_; }
  CCodeTableDescriptor& GetDepthQualifier() const { return *depthQualifier_; }
  CCodeTableDescriptor& GetDepthQualityFlag() const { return *depthFlag_; }
  CFloatValueDescriptor& GetTemperature() const { return *temperature_; }
  CCodeTableDescriptor& GetTemperatureQualifier() const { return *temperatureQualifier_; }
  CCodeTableDescriptor& GetTemperatureQualityFlag() const { return *temperatureFlag_; }

 private:
  void BindMembers();

  std::uint32_t index_;
  CDescriptorGroup group_;
  std::shared_ptr<CFloatValueDescriptor> depth_;
  std::shared_ptr<CCodeTableDescriptor> depthQualifier_;
  std::shared_ptr<CCodeTableDescriptor> depthFlag_;
  std::shared_ptr<CFloatValueDescriptor> temperature_;
  std::shared_ptr<CCodeTableDescriptor> temperatureQualifier_;
  std::shared_ptr<CCodeTableDescriptor> temperatureFlag_;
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
  CDescriptorGroup* GetChildren() override { return &group_; }
  const CDescriptorGroup* GetChildrenConst() const override { return &group_; }

  const std::deque<CFXY315005DataPoint*>& GetDataPoints() const { return points_; }

 private:
  // Empties the profile down to a new 1 06 000 and a factor of `count`.
  void Restart(std::uint32_t count);
  CFXY315005DataPoint& AddPoint(std::uint32_t index);

  std::deque<CFXY315005DataPoint*> points_;
  CDescriptorGroup group_;
};
