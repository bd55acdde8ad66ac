/*
 * Connects the generic element manager to the messaging services. Requests for types, new elements
 * and the default set go straight to the factory, so the manager needs no knowledge of a message
 * format. The menus are its own members, while screens are reached through a separate interface.
 */
#pragma once
#include <memory>
#include <string>

#include "framework/navigable_system_component.h"
#include "framework/popup_menu.h"
#include "messaging/messaging.h"

namespace MessagingManagerTexts {
inline constexpr const char* kName = "Messaging";
inline constexpr const char* kReplaceQuestion =
    "This will replace all existing messaging services with the default set of messaging services.\n\n"
    "Are you sure you want to do this?";
}  // namespace MessagingManagerTexts

// The application's messaging services: one element file per service in the "messaging/" folder, created
// through the messaging factory, shown under the "Messaging" node of the navigator.
class CMessagingManager : public CNavigableSystemComponent<CMessaging> {
 public:
  // The factory is kept by reference and must outlive the manager.
  CMessagingManager(CSystemNavigator* navigator, CMessagingFactory& factory);
  ~CMessagingManager() override;

  std::string GetIconName() override { return "MESSAGINGMANAGERICON"; }
  bool Configure() override;
  void GetTypes(CNewElementDialog& form) override { factory.GetTypes(form); }
  bool CreateDefaultSet() override {
    // The factory replaces the services this manager holds, and the result is true whatever
    // happens there.
    factory.ReplaceWithDefaultSet(*this);
    return true;
  }
  CSystemComponentFrame* CreateManagerFrame() override;
  std::shared_ptr<CMessaging> NewElement(int typeId) override { return factory.CreateByTypeId(typeId); }
  std::shared_ptr<CMessaging> NewElementFromFile(std::string path) override { return factory.CreateByFileType(path); }
  CPopupMenu* GetParentMenu() override { return &parentMenu; }
  CPopupMenu* GetChildMenu() override { return &childMenu; }

 private:
  // The menu getters return pointers to these members, which end with the manager.
  CDefaultParentPopupMenu<CMessaging> parentMenu;
  CDefaultChildPopupMenu<CMessaging> childMenu;
  CMessagingFactory& factory;
};
