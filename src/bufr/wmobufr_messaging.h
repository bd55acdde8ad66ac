#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "bufr/wmobufr_message.h"
#include "bufr/wmobufr_message_owner.h"
#include "messaging/formats/veruduvizez_basictext.h"

class CDataSet;
class CDataSetManager;
class CDescriptorGroupSelector;
class CDescriptorGroupSelectorBasic;

// The base of every messaging service whose message is built from descriptors: a BUFR session for every
// XBT, XCTD and XCP drop, the service's message (the default value of every descriptor) stored under
// "WMOBUFRIMG" as '0'/'1' text, one character per bit, and the BUFR messaging frame. Which message is built
// is the derived service's.
class CWMOBUFRMessaging : public CVerudUvizezBasicTextMessaging {
 public:
  static constexpr const char* kMessageKey = "WMOBUFRIMG";

  explicit CWMOBUFRMessaging(CDataSetManager* manager);
  ~CWMOBUFRMessaging() override;

  // The profile configuration form, then every session's message is built anew (also when cancelled).
  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  CDisplayViewFrame* CreateViewFrame() override;
  CDisplayContainerView* CreateContainerFrame() override;
  CDataSetManager* GetDataSetManager() override { return manager; }
  std::string GetDataSetIdCaption() override { return "Probe Drop"; }
  std::string GetDataSetKindName() override { return "Probe Drop"; }
  std::string GetDataSetKindPluralName() override { return "Probe Drops"; }
  SessionPtr CreateSession(std::uint32_t dataSetId) override;

  virtual CWMOBUFRMessage* GetMessage() = 0;
  virtual const CWMOBUFRMessage* GetMessage() const = 0;
  virtual CWMOBUFRMessagePtr GetSharedMessage() = 0;
  virtual std::shared_ptr<const CWMOBUFRMessage> GetSharedMessage() const = 0;
  virtual CDescriptorGroupSelectorBasic* GetGroupSelector() = 0;
  virtual const CDescriptorGroupSelectorBasic* GetGroupSelector() const = 0;

 private:
  CDataSetManager* manager;
};

// "WMO BUFR XBT Profile (FXY 3-15-004)": one BUFR edition 4 message of 3 15 004 per XBT, XCTD and XCP drop.
class CWMOBUFRXBTMessaging : public CWMOBUFRMessageOwner<CWMOBUFRXBTMessaging, CWMOBUFRMessaging> {
 public:
  static int GetKindId() { return 10000; }
  static std::string GetKindDescription() { return "WMO BUFR XBT Profile (FXY 3-15-004)"; }
  static std::string GetKindExtension() { return ".bufr"; }
  static std::string GetKindFileTypeId() { return ".msg_wmobufrxbt"; }

  explicit CWMOBUFRXBTMessaging(CDataSetManager* manager);
};
