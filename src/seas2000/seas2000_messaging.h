#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "messaging/formats/veruduvizez_basictext.h"

class CDataSetManager;
class CSEAS2000Session;

// "SEAS2000 XBT Profile Format" (type 6006): every probe drop as a SEAS 2000 text message, a header of named
// data items and the profile, in one of four layouts: NDC type 1 (1), NDC type 2 (2, the default), SRP type 1
// (3), SRP type 2 (4). Any other stored type writes the NDC type 2 layout. All four save as ".srp". Records
// of a real-time drop go out when its acquisition ends. GUI thread only.
class CSEAS2000Messaging : public CVerudUvizezBasicTextMessaging {
 public:
  static int GetKindId() { return 6006; }
  static std::string GetKindDescription() { return "SEAS2000 XBT Profile Format"; }
  static std::string GetKindFileTypeId() { return ".msg_seas2000"; }
  static std::string GetKindExtension() { return ".srp"; }
  static std::string GetKindDataSetName() { return ProfileMessageTexts::kKindName; }
  static std::string GetKindDataSetPluralName() { return ProfileMessageTexts::kKindPluralName; }
  // The messaging factory reads every service kind through these three names.
  static int MessagingTypeId() { return GetKindId(); }
  static std::string MessagingTypeName() { return GetKindDescription(); }
  static std::string MessagingFileType() { return GetKindFileTypeId(); }

  explicit CSEAS2000Messaging(CDataSetManager* manager);
  ~CSEAS2000Messaging() override;

  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override { return GetKindFileTypeId(); }
  std::string GetTypeName() override { return GetKindDescription(); }
  CElementFrame* CreateFrame() override { return CVerudUvizezBasicTextMessaging::CreateFrame(); }
  CDisplayViewFrame* CreateViewFrame() override { return CVerudUvizezBasicTextMessaging::CreateViewFrame(); }
  CDisplayContainerView* CreateContainerFrame() override;
  CDataSetManager* GetDataSetManager() override { return manager; }
  std::string GetSavedMessagesExtension() override { return GetKindExtension(); }
  std::string GetDataSetIdCaption() override { return GetKindDataSetName(); }
  std::string GetDataSetKindName() override { return GetKindDataSetName(); }
  std::string GetDataSetKindPluralName() override { return GetKindDataSetPluralName(); }
  SessionPtr CreateSession(std::uint32_t dataSetId) override;

  std::uint32_t GetMessageType() const { return messageType; }
  void SetNDCType1() { messageType = 1; }
  void SetNDCType2() { messageType = 2; }
  void SetSRPType1() { messageType = 3; }
  void SetSRPType2() { messageType = 4; }
  bool IsNDCType1() const { return messageType == 1; }
  bool IsNDCType2() const { return messageType == 2; }
  bool IsSRPType1() const { return messageType == 3; }
  bool IsSRPType2() const { return messageType == 4; }

 private:
  CDataSetManager* manager;
  std::uint32_t messageType = 2;
};

// The screens of the SEAS 2000 text service as its core sees them, registered by pelagon_ui at start-up.
class CSEAS2000Screens {
 public:
  virtual ~CSEAS2000Screens() = default;
  // The configuration form, modal.
  virtual void RunConfigurationForm(CSEAS2000Messaging& service) = 0;
  // The data item editor of one drop, modal; true when the operator pressed OK. Edits reach the session's
  // items as they are made, OK or Cancel.
  virtual bool ShowSEAS2000SessionForm(CSEAS2000Session& session) = 0;
  // The service's window content: the list of its drops with the item commands, and the records view.
  virtual CDisplayContainerView* CreateContainerFrame(CSEAS2000Messaging& service) = 0;
};

// Returns the previous one; null removes it.
CSEAS2000Screens* SetSEAS2000Screens(CSEAS2000Screens* screens);
CSEAS2000Screens* GetSEAS2000Screens();
