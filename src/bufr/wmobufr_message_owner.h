#pragma once
#include <memory>
#include <string>

#include "bufr/wmobufr_descriptorgroup_selector.h"
#include "bufr/wmobufr_message.h"

class CDataSetManager;

// A BUFR-built service that holds its own message and the message's group selector. The service (Derived)
// names its kind (GetKindId, GetKindDescription, GetKindExtension, GetKindFileTypeId), builds the message's
// descriptors in its constructor and then makes the selector over them.
template <class Derived, class Base>
class CWMOBUFRMessageOwner : public Base {
 public:
  // The names the messaging factory lists services by.
  static int MessagingTypeId() { return Derived::GetKindId(); }
  static std::string MessagingTypeName() { return Derived::GetKindDescription(); }
  static std::string MessagingFileType() { return Derived::GetKindFileTypeId(); }

  explicit CWMOBUFRMessageOwner(CDataSetManager* manager)
      : Base(manager), message(std::make_shared<CWMOBUFRMessage>()) {}
  // The selector refers to the message: it goes first.
  ~CWMOBUFRMessageOwner() override {
    selector.reset();
    message.reset();
  }

  std::string GetFileExtension() override { return Derived::GetKindFileTypeId(); }
  std::string GetTypeName() override { return Derived::GetKindDescription(); }
  std::string GetSavedMessagesExtension() override { return Derived::GetKindExtension(); }
  CWMOBUFRMessage* GetMessage() override { return message.get(); }
  const CWMOBUFRMessage* GetMessage() const override { return message.get(); }
  CWMOBUFRMessagePtr GetSharedMessage() override { return message; }
  std::shared_ptr<const CWMOBUFRMessage> GetSharedMessage() const override { return message; }
  CDescriptorGroupSelectorBasic* GetGroupSelector() override { return selector.get(); }
  const CDescriptorGroupSelectorBasic* GetGroupSelector() const override { return selector.get(); }

 protected:
  // Called once the message's descriptors are built.
  void MakeGroupSelector() { selector = std::make_unique<CDescriptorGroupSelectorBasic>(message); }

  CWMOBUFRMessagePtr message;

 private:
  std::unique_ptr<CDescriptorGroupSelectorBasic> selector;
};
