#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "messaging/formats/veruduvizez_basictext.h"

class CDataSetManager;

// "WMO FM63-X / FM63-XI (JJYY/JJVV)  Message" (type 10100): one WMO FM 63 bathythermal message per probe
// drop, built by its session once the drop has ended. Nine settings, stored after the framework's keys,
// shape it; a choice or flag counts as set only when it holds exactly 1. GUI thread only.
class CWMOFM63Messaging : public CVerudUvizezBasicTextMessaging {
 public:
  static int GetKindId() { return 10100; }
  static std::string GetKindDescription() { return "WMO FM63-X / FM63-XI (JJYY/JJVV)  Message"; }
  static std::string GetKindExtension() { return ".txt"; }
  static std::string GetKindFileTypeId() { return ".msg_wmojjyy"; }
  static std::string GetKindDataSetIdCaption() { return ProfileMessageTexts::kDataSetIdCaption; }
  static std::string GetKindDataSetName() { return ProfileMessageTexts::kKindName; }
  static std::string GetKindDataSetPluralName() { return ProfileMessageTexts::kKindPluralName; }
  // The messaging factory reads every service kind through these three names.
  static int MessagingTypeId() { return GetKindId(); }
  static std::string MessagingTypeName() { return GetKindDescription(); }
  static std::string MessagingFileType() { return GetKindFileTypeId(); }
  // The tolerances the configuration form accepts.
  static constexpr double kMinimumTolerance = 0.0001;
  static constexpr double kMaximumTolerance = 5.0;

  explicit CWMOFM63Messaging(CDataSetManager* manager);
  ~CWMOFM63Messaging() override;

  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override { return GetKindFileTypeId(); }
  std::string GetTypeName() override { return GetKindDescription(); }
  CElementFrame* CreateFrame() override { return CVerudUvizezBasicTextMessaging::CreateFrame(); }
  CDisplayViewFrame* CreateViewFrame() override { return CVerudUvizezBasicTextMessaging::CreateViewFrame(); }
  // The drop list beside the records; a window opened while drops already have messages lists their records.
  CDisplayContainerView* CreateContainerFrame() override {
    return CVerudUvizezBasicTextMessaging::CreateContainerFrame();
  }
  CDataSetManager* GetDataSetManager() override { return manager; }
  std::string GetSavedMessagesExtension() override { return GetKindExtension(); }
  std::string GetDataSetIdCaption() override { return GetKindDataSetIdCaption(); }
  std::string GetDataSetKindName() override { return GetKindDataSetName(); }
  std::string GetDataSetKindPluralName() override { return GetKindDataSetPluralName(); }
  SessionPtr CreateSession(std::uint32_t dataSetId) override;

  std::string GetShipCallSign() const { return callSign; }
  void SetShipCallSign(const std::string& text) { callSign = text; }
  bool IsCodeFM63X() const { return codeForm == 1; }
  void SetCodeFM63X() { codeForm = 1; }
  void SetCodeFM63XI() { codeForm = 2; }
  std::string GetLineEnd() const { return lineEnd == 1 ? "\r\n" : "\n"; }
  bool IsLineEndCRLF() const { return lineEnd == 1; }
  void SetLineEndCRLF() { lineEnd = 1; }
  void SetLineEndLF() { lineEnd = 2; }
  bool IsSection3Included() const { return section3 == 1; }
  void SetSection3Included(bool on) { section3 = on ? 1 : 0; }
  bool IsSection4Group99999() const { return group99999 == 1; }
  void SetSection4Group99999(bool on) { group99999 = on ? 1 : 0; }
  bool IsSignificantLevelListingIncluded() const { return listing == 1; }
  void SetSignificantLevelListingIncluded(bool on) { listing = on ? 1 : 0; }
  std::uint32_t GetGroupsPerLine() const { return groupsPerLine; }
  void SetGroupsPerLine(std::uint32_t value) { groupsPerLine = value; }
  std::uint32_t GetMaximumLevels() const { return maximumLevels; }
  void SetMaximumLevels(std::uint32_t value) { maximumLevels = value; }
  double GetTolerance() const { return tolerance; }
  void SetTolerance(double value) { tolerance = value; }

 private:
  CDataSetManager* manager;
  std::string callSign;
  std::uint32_t codeForm = 1;
  std::uint32_t lineEnd = 2;
  std::uint32_t groupsPerLine = 6;
  std::uint32_t section3 = 1;
  std::uint32_t group99999 = 0;
  std::uint32_t listing = 0;
  std::uint32_t maximumLevels = 25;
  double tolerance = 0.5;
};

// The screens of the FM 63 service as its core sees them, registered by pelagon_ui at start-up.
class CWMOFM63Screens {
 public:
  virtual ~CWMOFM63Screens() = default;
  // The configuration form, modal; it stores its controls whichever way it is closed.
  virtual void RunConfigurationForm(CWMOFM63Messaging& service) = 0;
};

// Returns the previous one; null removes it.
CWMOFM63Screens* SetWMOFM63Screens(CWMOFM63Screens* screens);
CWMOFM63Screens* GetWMOFM63Screens();
