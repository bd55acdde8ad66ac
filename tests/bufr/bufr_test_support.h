/*
 * Supplies the two ends of a BUFR test: a drop that descriptors can query and fill, and a complete
 * message to encode or take apart. The drop keeps the values it answers with apart from the values
 * it is given, so a decode never changes what its getters return. The message builds its five
 * sections around one data group on construction, and its Encode runs them in order into a single
 * bit image. Tests set the public fields directly and inspect them afterwards.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bufr/descriptor.h"
#include "bufr/profile_sequence.h"
#include "bufr/sections.h"
#include "bufr/table_d.h"

namespace bufr_test {

// A drop as a data source: answers what it holds, records what it is given.
struct StubDrop : CDescriptorDataSource {
  // The number of depths alone sets the point count. A shorter temperature list is allowed: with
  // depths {0, 1} and temperatures {20}, point 1 has a depth but no temperature.
  std::vector<double> depths;
  std::vector<double> temperatures;
  // Governs latitude and longitude together; while false, both getters refuse and leave the
  // caller's variable alone.
  bool hasPosition = false;
  double latitude = 0.0;
  double longitude = 0.0;
  // Governs all five date and time parts together.
  bool hasDate = false;
  std::uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
  // An empty identifier or serial counts as absent, so its getter answers false.
  std::string wmoId;
  std::string serial;
  int instrumentType = 0;  // 1 to 16: that probe test answers true
  bool zr40 = false;

  // What was given back.
  std::uint32_t pointCount = 0;
  // Keyed by point index, so points may arrive in any order and gaps stay visible; a second value
  // for an index replaces the first.
  std::map<std::uint32_t, double> depthAt;
  std::map<std::uint32_t, double> temperatureAt;
  // The numbers of the setters called, in call order, so a repeated or a second type shows up.
  std::vector<int> instrumentSetters;
  int recorderSetters = 0;
  // Outside the range of any latitude or longitude, so a value never set cannot be mistaken for a
  // real 0.
  double latitudeSet = -999.0;
  double longitudeSet = -999.0;

  // Answers true even with no depths: the count is then a known 0, not a missing value.
  bool GetPointCount(std::uint32_t& n) override {
    n = static_cast<std::uint32_t>(depths.size());
    return true;
  }
  bool GetDepthAtPoint(double& v, std::uint32_t i) override { return Pick(depths, i, v); }
  bool GetTemperatureAtPoint(double& v, std::uint32_t i) override { return Pick(temperatures, i, v); }
  // The comma expression assigns and then yields true, so a latitude of 0.0 still counts as
  // present. The assignment is skipped when there is no position. The getters below use the same
  // form.
  bool GetLatitude(double& v) override { return hasPosition && (v = latitude, true); }
  bool GetLongitude(double& v) override { return hasPosition && (v = longitude, true); }
  bool GetYear(std::uint32_t& v) override { return hasDate && (v = year, true); }
  bool GetMonth(std::uint32_t& v) override { return hasDate && (v = month, true); }
  bool GetDay(std::uint32_t& v) override { return hasDate && (v = day, true); }
  bool GetHour(std::uint32_t& v) override { return hasDate && (v = hour, true); }
  bool GetMinute(std::uint32_t& v) override { return hasDate && (v = minute, true); }
  bool GetWMOId(std::string& v) override { return !wmoId.empty() && (v = wmoId, true); }
  bool GetProbeSerialText(std::string& v) override { return !serial.empty() && (v = serial, true); }
  bool IsInstrumentType1() override { return instrumentType == 1; }
  bool IsInstrumentType2() override { return instrumentType == 2; }
  bool IsInstrumentType3() override { return instrumentType == 3; }
  bool IsInstrumentType4() override { return instrumentType == 4; }
  bool IsInstrumentType5() override { return instrumentType == 5; }
  bool IsInstrumentType6() override { return instrumentType == 6; }
  bool IsInstrumentType7() override { return instrumentType == 7; }
  bool IsInstrumentType8() override { return instrumentType == 8; }
  bool IsInstrumentType9() override { return instrumentType == 9; }
  bool IsInstrumentType10() override { return instrumentType == 10; }
  bool IsInstrumentType11() override { return instrumentType == 11; }
  bool IsInstrumentType12() override { return instrumentType == 12; }
  bool IsInstrumentType13() override { return instrumentType == 13; }
  bool IsInstrumentType14() override { return instrumentType == 14; }
  bool IsInstrumentType15() override { return instrumentType == 15; }
  bool IsInstrumentType16() override { return instrumentType == 16; }
  bool IsRecorderZR40() override { return zr40; }

  // Only records the count; the depths behind GetPointCount are not resized.
  void SetPointCount(std::uint32_t n) override { pointCount = n; }
  void SetDepthAtPoint(double v, std::uint32_t i) override { depthAt[i] = v; }
  void SetTemperatureAtPoint(double v, std::uint32_t i) override { temperatureAt[i] = v; }
  void SetLatitude(double v) override { latitudeSet = v; }
  void SetLongitude(double v) override { longitudeSet = v; }
  void SetInstrumentType1() override { instrumentSetters.push_back(1); }
  void SetInstrumentType2() override { instrumentSetters.push_back(2); }
  void SetInstrumentType3() override { instrumentSetters.push_back(3); }
  void SetInstrumentType4() override { instrumentSetters.push_back(4); }
  void SetInstrumentType5() override { instrumentSetters.push_back(5); }
  void SetInstrumentType6() override { instrumentSetters.push_back(6); }
  void SetInstrumentType7() override { instrumentSetters.push_back(7); }
  void SetInstrumentType8() override { instrumentSetters.push_back(8); }
  void SetInstrumentType9() override { instrumentSetters.push_back(9); }
  void SetInstrumentType10() override { instrumentSetters.push_back(10); }
  void SetInstrumentType11() override { instrumentSetters.push_back(11); }
  void SetInstrumentType12() override { instrumentSetters.push_back(12); }
  void SetInstrumentType13() override { instrumentSetters.push_back(13); }
  void SetInstrumentType14() override { instrumentSetters.push_back(14); }
  void SetInstrumentType15() override { instrumentSetters.push_back(15); }
  void SetRecorderZR40() override { ++recorderSetters; }

 private:
  // Refuses an index past the end before touching the vector, and leaves v as it was whenever it
  // answers false. NaN is the one value unequal to itself, so a test can put a gap in the middle
  // of a profile.
  static bool Pick(const std::vector<double>& values, std::uint32_t i, double& v) {
    if (i >= values.size() || values[i] != values[i]) return false;  // NaN: the drop has no value there
    v = values[i];
    return true;
  }
};

// A BUFR XBT message for the tests: sections 0, 1, 3, 4 and 5 around a data group holding 3 15 004.
struct TestMessage {
  CDescriptorGroup messageGroup;
  // Sections 3 and 4 both receive this group's address, so what is described and what is encoded
  // come from the same descriptors.
  CDescriptorGroup dataGroup;
  std::shared_ptr<CWMOBUFRSection1> section1;
  std::shared_ptr<CFXY315004> xbt;

  TestMessage() {
    xbt = std::make_shared<CFXY315004>();
    dataGroup.Add(xbt);
    section1 = std::make_shared<CWMOBUFRSection1>();
    // The order of adding is the order of encoding. The optional section 2 is left out.
    messageGroup.Add(std::make_shared<CWMOBUFRSection0>(&messageGroup));
    messageGroup.Add(section1);
    messageGroup.Add(std::make_shared<CWMOBUFRSection3>(&dataGroup));
    messageGroup.Add(std::make_shared<CWMOBUFRSection4>(&dataGroup));
    messageGroup.Add(std::make_shared<CWMOBUFRSection5>());
    for (const CDescriptorPtr& section : messageGroup) section->Reset();
  }
  // The sections were given the addresses of this object's groups, and copying a group clones its
  // members. In a copy, section1 and xbt would still point at the original's descriptors, not at
  // the clones.
  TestMessage(const TestMessage&) = delete;
  TestMessage& operator=(const TestMessage&) = delete;

  // Each section appends to the same image. The image holds one open octet after the whole ones,
  // and the last line drops it: 24 bits are held as 4 octets and returned as 3. This relies on the
  // message ending on an octet boundary, since bits in an open octet would be lost. The image is
  // never without an octet, so end() - 1 is valid.
  std::vector<std::uint8_t> Encode() const {
    CDescriptorBitImage image;
    for (const CDescriptorPtr& section : messageGroup) section->Encode(image);
    const auto& bytes = image.GetBytes();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 1);
  }

  // The member of 3 15 004 at a position (0 is the first).
  template <class T>
  std::shared_ptr<T> Member(std::uint32_t position) const {
    // A member of another type than T gives null, so a test should check the result before using
    // it.
    return std::dynamic_pointer_cast<T>(xbt->GetChildAt(position));
  }
};

}  // namespace bufr_test
