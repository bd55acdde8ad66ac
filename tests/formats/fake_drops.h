#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataset/data_wrapper_fake.h"
#include "foundation/invalid_value.h"
#include "support/stub_data_set.h"

namespace formats_test {

// A probe drop as the message formats read it: attributes by id and one column per data channel.
class CFakeDrop : public CStubDataSet {
 public:
  explicit CFakeDrop(const std::string& name) : CStubDataSet(name) {}

  // Both vectors are taken by value, so a caller can pass the same time column to several
  // channels. Setting an id again destroys its previous wrapper, and pointers obtained from
  // GetDataWrapper for it then dangle.
  void SetChannel(int id, std::vector<double> values, std::vector<double> times = {}) {
    channels[id] = std::make_unique<CVectorWrapper>(std::move(values), std::move(times));
  }
  // The drop keeps ownership of the returned wrapper; an id without a channel gives null.
  CDataWrapper* GetDataWrapper(int id) override {
    auto it = channels.find(id);
    return it == channels.end() ? nullptr : it->second.get();
  }
  CDataWrapper* NewDataWrapper(int id) override {
    auto it = channels.find(id);
    return it == channels.end() ? nullptr : it->second->Clone();
  }
  // An absent id leaves *out untouched, as in the other attribute getters below, so the caller's
  // initial value acts as the default.
  void GetAttributeBool(int id, bool* out) override {
    if (auto it = bools.find(id); it != bools.end()) *out = it->second;
  }
  void GetAttributeInt(int id, int* out) override {
    if (auto it = ints.find(id); it != ints.end()) *out = it->second;
  }
  void GetAttributeDouble(int id, double* out) override {
    if (auto it = doubles.find(id); it != doubles.end()) *out = it->second;
  }
  void GetAttributeString(int id, std::string* out) override {
    if (auto it = texts.find(id); it != texts.end()) *out = it->second;
  }
  void GetIndexedAttributeString(int id, int index, std::string* out) override {
    if (auto it = indexedTexts.find({id, index}); it != indexedTexts.end()) *out = it->second;
  }
  void GetIndexedAttributeInt(int id, int index, int* out) override {
    if (auto it = indexedInts.find({id, index}); it != indexedInts.end()) *out = it->second;
  }

  std::map<int, bool> bools;
  std::map<int, int> ints;
  std::map<int, double> doubles;
  std::map<int, std::string> texts;
  std::map<std::pair<int, int>, std::string> indexedTexts;
  std::map<std::pair<int, int>, int> indexedInts;
  std::map<int, std::unique_ptr<CVectorWrapper>> channels;
};

// The order matters: MakeDrop uses the enumerator's value as an index into its parallel arrays.
enum class Family { XBT, XBTAir, XSV, XCTD, XCP, XBP };

// The drops of the golden files (tests/formats/data/make_golden.py computes the same numbers): 12 records,
// launched at record 2, ended at record 10; the temperature of record 5 is missing. The XBP drop has 8
// reduced records (launch 1, end 6) and 20 full-rate records.
inline std::shared_ptr<CFakeDrop> MakeDrop(Family family, const std::string& name = "T7_00017") {
  auto drop = std::make_shared<CFakeDrop>(name);
  const int kinds[] = {2000, 2005, 2001, 2002, 2003, 2004};
  const char* types[] = {"T-7", "AXBT", "XSV-01", "XCTD-1", "XCP", "XBP"};
  const char* families[] = {"XBT", "XBT", "XSV", "XCTD", "XCP", "XBP"};
  const int f = static_cast<int>(family);
  // All six flags are stored, so a reader gets an explicit false for the other kinds instead of
  // keeping its own default. XBTAir has index 1, which sets 2005 true and picks "AXBT" with family
  // "XBT".
  for (int kind : kinds) drop->bools[kind] = kind == kinds[f];
  drop->texts[1002] = types[f];
  drop->texts[1033] = families[f];
  drop->texts[1003] = "1234567";
  drop->texts[1005] = "T7_00017.RDF";
  drop->texts[1017] = "17";
  drop->texts[1208] = "TH-42";
  const int when[] = {2019, 7, 4, 9, 5, 7};
  // Fills the consecutive ids 1011 to 1016, so 1011 gets 2019 and 1016 gets 7.
  for (int i = 0; i < 6; ++i) drop->ints[1011 + i] = when[i];
  drop->doubles[1018] = 12.5761315;
  drop->doubles[1019] = -33.5;
  drop->doubles[1008] = 760.0;
  drop->doubles[1021] = 6.691;
  drop->doubles[1022] = -0.00225;
  drop->doubles[1023] = 0.0;
  drop->doubles[1024] = 0.0;
  drop->doubles[1026] = 35.0;
  drop->doubles[1101] = 0.001234;
  drop->doubles[1102] = 0.0;
  // This attribute is present but holds the missing marker, unlike an absent id, which would leave
  // the reader's variable unchanged.
  drop->doubles[1103] = InvalidValue;
  drop->doubles[1205] = 1.5;
  drop->doubles[1206] = 2.25;
  drop->doubles[1207] = 0.0;
  // Equals the number of indexed pairs set below, at indices 0 and 1; change them together.
  drop->ints[1029] = 2;
  drop->indexedTexts[{1030, 0}] = "Ship";
  drop->indexedTexts[{1031, 0}] = "Explorer";
  drop->indexedTexts[{1030, 1}] = "Cruise Number!";
  drop->indexedTexts[{1031, 1}] = "C-7";
  drop->ints[1027] = 2;
  drop->indexedTexts[{1028, 0}] = "Calm sea";
  drop->indexedTexts[{1028, 1}] = "Second cast";

  std::vector<double> c1, c3, c5, c9, c33, c11, c10, c12, c13, v1, v2, v3, rot;
  for (int i = 0; i < 12; ++i) {
    c1.push_back(i * 0.1);
    c3.push_back(i * 0.6);
    c5.push_back(i * 0.6 + 0.04);
    // The marker replaces one value without shifting the rest: record 4 is 23.52, record 5 is
    // missing and record 6 is 22.78.
    c9.push_back(i == 5 ? InvalidValue : 25.0 - i * 0.37);
    c33.push_back(25.1 - i * 0.37);
    c11.push_back(1530.0 - i * 0.41);
    c10.push_back(50.0 + i * 0.013);
    c12.push_back(35.0 + i * 0.011);
    c13.push_back(1024.0 + i * 0.021);
    v1.push_back(0.123 + i * 0.01);
    v2.push_back(-0.05 * i);
    v3.push_back(0.002 * i);
    rot.push_back(15.0 + 0.1 * i);
  }
  if (family == Family::XBP) {
    std::vector<double> time, depth, deceleration, full1, full3, full5000;
    for (int i = 0; i < 8; ++i) {
      time.push_back(i * 0.625);
      depth.push_back(i * 1.5 + 0.01);
      deceleration.push_back(0.5 + i * 0.0123);
    }
    // Ten full-rate steps span one reduced step: full-rate record 10 is at 0.625 and 1.5, where
    // reduced record 1 is at 0.625 and 1.51.
    for (int i = 0; i < 20; ++i) {
      full1.push_back(i * 0.0625);
      full3.push_back(i * 0.15);
      full5000.push_back(0.5 + i * 0.00123);
    }
    // No times are passed here, so the wrapper gets an empty time vector; channel 1 below is set
    // the same way.
    drop->SetChannel(5013, time);
    drop->SetChannel(5014, depth, time);
    drop->SetChannel(5010, deceleration, time);
    drop->SetChannel(1, full1);
    drop->SetChannel(3, full3, full1);
    drop->SetChannel(5000, full5000, full1);
    drop->ints[1009] = 1;
    drop->ints[1010] = 6;
    // Returns before the common channels are set, so this drop has no channel 5, 9 or 11.
    return drop;
  }
  drop->SetChannel(1, c1, c1);
  drop->SetChannel(3, c3, c1);
  drop->SetChannel(5, c5, c1);
  drop->SetChannel(9, c9, c1);
  drop->SetChannel(33, c33, c1);
  drop->SetChannel(11, c11, c1);
  drop->SetChannel(10, c10, c1);
  drop->SetChannel(12, c12, c1);
  drop->SetChannel(13, c13, c1);
  drop->SetChannel(4001, v1, c1);
  drop->SetChannel(4002, v2, c1);
  drop->SetChannel(4003, v3, c1);
  drop->SetChannel(4005, rot, c1);
  // Records 0 and 1 fall before the launch and record 11 after the end, while the missing
  // temperature lies inside the range.
  drop->ints[1009] = 2;
  drop->ints[1010] = 10;
  return drop;
}

}  // namespace formats_test
