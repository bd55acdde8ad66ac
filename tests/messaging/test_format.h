/*
 * Supplies a small message format for the messaging tests: a drop whose fields the tests set
 * directly, a session that turns it into text records, and the service that makes such sessions.
 * The service follows a data set manager and builds a session around a drop looked up there by id.
 * Each update of that session appends only the samples not yet written, so the session's count and
 * its records must start over together, which a reset does.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "foundation/invalid_value.h"
#include "messaging/basictext.h"
#include "messaging/basictext_helper.h"
#include "support/stub_data_set.h"

namespace messaging_test {

// A drop as the messaging framework sees it: acquisition status, part number, position and samples.
class CDrop : public CStubDataSet {
 public:
  explicit CDrop(const std::string& name) : CStubDataSet(name) {}
  // An attribute the drop lacks leaves the output untouched, so the caller's initial value stands;
  // the part number follows the same rule when empty.
  void GetAttributeInt(int id, int* out) override {
    if (id == MessagingAttributes::kAcquisitionStatus && hasStatus) *out = status;
  }
  void GetAttributeString(int id, std::string* out) override {
    if (id == MessagingAttributes::kPartNumber && !partNumber.empty()) *out = partNumber;
  }
  void GetAttributeDouble(int id, double* out) override {
    if (id == MessagingAttributes::kLatitude) *out = latitude;
    if (id == MessagingAttributes::kLongitude) *out = longitude;
  }
  void GetAttributeBool(int id, bool* out) override {
    if (id == 77) *out = true;
  }
  void GetIndexedAttributeBool(int id, int, bool* out) override {
    if (id == MessagingAttributes::kPositionFromGpsAtLaunch) *out = positionFromGps;
  }

  bool hasStatus = true;
  int status = 4;  // running
  std::string partNumber;
  double latitude = 0.0;
  double longitude = 0.0;
  bool positionFromGps = false;
  std::vector<double> samples;
  int launchIndex = -1;
  std::string note;  // told in the header after the name
};

class CTestFormat;

// "DROP <name>" and then one line "<index>,<value>" per sample, the value with the format's decimals.
class CTestSession : public CBasicTextDataSetSession {
 public:
  CTestSession(CTestFormat* format, CDrop* drop);
  void Update() override;
  void Reset() override {
    CBasicTextDataSetSession::Reset();
    written = 0;
    helper.LoadServiceSettings();
  }
  bool IsLaunched() override { return drop->launchIndex >= 0; }

 private:
  // Plain pointers, not owned: the drop and the format must stay alive while the session uses
  // them.
  CDrop* drop;
  CTestFormat* format;
  CBasicTextSessionHelper helper;
  std::size_t written = 0;
};

class CTestFormat : public CBasicTextMessaging {
 public:
  explicit CTestFormat(CDataSetManager* manager) : manager(manager) { Follow(manager); }
  bool headerBeforeData = true;  // false: like the formats that write nothing before the first data
  std::string GetTypeName() override { return "Test Format"; }
  std::string GetFileExtension() override { return ".msg_test"; }
  std::string GetDataSetKindName() override { return "Probe Drop"; }
  std::string GetDataSetKindPluralName() override { return "Probe Drops"; }
  CDataSetManager* GetDataSetManager() override { return manager; }
  CDisplayViewFrame* CreateViewFrame() override { return CBasicTextMessaging::CreateViewFrame(); }
  CDisplayContainerView* CreateContainerFrame() override { return CBasicTextMessaging::CreateContainerFrame(); }
  double GetInvalidDouble() override { return InvalidValue; }
  int GetInvalidInteger() override { return -1; }
  bool IsInvalidDouble(const double& value) override { return value == InvalidValue; }
  bool IsInvalidInteger(int value) override { return value == -1; }
  SessionPtr CreateSession(std::uint32_t id) override {
    // An unknown id or a data set of another kind fails the cast, and null means no session is
    // made for it.
    auto* drop = dynamic_cast<CDrop*>(manager->GetDataSetById(static_cast<int>(id)));
    if (!drop) return nullptr;
    return std::make_shared<CTestSession>(this, drop);
  }

  int decimals = 2;

 private:
  CDataSetManager* manager;
};

// Defined here because the bodies need the complete CTestFormat, which is only declared ahead of
// the session class.
inline CTestSession::CTestSession(CTestFormat* format, CDrop* drop)
    : CBasicTextDataSetSession(format, drop), drop(drop), format(format), helper(*drop, *format, *this) {}

inline void CTestSession::Update() {
  // The header goes out once, as the first record. With samples 1.0 and 2.0 the first call writes
  // it plus "0,1.00" and "1,2.00"; after 3.0 is added, the next call writes only "2,3.00". If
  // samples shrink below the count, nothing is written or taken back until a reset.
  if (GetRecords().empty() && (format->headerBeforeData || !drop->samples.empty()))
    helper.WriteLine("DROP " + GetName() + (drop->note.empty() ? "" : " " + drop->note));
  for (; written < drop->samples.size(); ++written) {
    helper.ClearLine();
    helper.AppendInteger(static_cast<std::uint32_t>(written));
    helper.AppendChar(',');
    // Decimals are read per line, so a changed setting reaches earlier lines only after a reset.
    helper.AppendDoubleFixed(drop->samples[written], format->decimals);
    helper.AppendLineTerminator();
    helper.EmitLine();
  }
}

}  // namespace messaging_test
