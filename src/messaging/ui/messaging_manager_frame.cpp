/*
 * Lays out the manager's list of services and supplies the Qt implementation of the screens
 * interface through which the rest of the program opens messaging windows. Registration hands over
 * a pointer to one static object; each call on it then creates a frame or runs a dialog for the
 * manager or service passed in.
 */
#include "messaging/ui/messaging_manager_frame.h"

#include "foundation/ui/foundation_column_widths.h"

#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "messaging/messaging_screens.h"
#include "messaging/ui/basictext_configuration_form.h"
#include "messaging/ui/basictext_container_frame.h"
#include "messaging/ui/basictext_frame.h"
#include "messaging/ui/basictext_transport_selection_form.h"

TMessagingManagerFrame::TMessagingManagerFrame(CNavigableSystemComponentFrame* navigableCallbacks,
                                               CSystemComponentFrame* callbacks, QWidget* parent)
    : TNavigableSystemComponentFrame(navigableCallbacks, callbacks, parent) {
  resize(700, 352);
  ListView->setGeometry(10, 10, 555, 332);
  ListView->setColumnCount(2);
  ListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
  ListView->setColumnWidth(0, 150);
  QPushButton* buttons[] = {ButtonAdd,     ButtonRemove,  ButtonConfigure, ButtonRename,
                            ButtonSetDefault, ButtonDefault, ButtonMoveUp,    ButtonMoveDown};
  // The array's order is the order from top to bottom. Buttons stand 40 pixels apart and are 38
  // high, leaving gaps of 2: the first is at 10, the eighth at 10 + 40 * 7 = 290.
  for (int i = 0; i < 8; ++i) buttons[i]->setGeometry(570, 10 + 40 * i, 125, 38);
  FitButtons();
}

bool CMessagingManagerFrame::ConfirmReplaceWithDefaultSet() {
  return ::AskYesNo(MessagingManagerTexts::kReplaceQuestion);
}

namespace {

class CQtMessagingScreens : public CMessagingScreens {
 public:
  CSystemComponentFrame* CreateManagerFrame(CMessagingManager& manager) override {
    return new CMessagingManagerFrame(&manager);
  }
  void ShowManagerDialog(CMessagingManager& manager) override {
    // A local frame serves here because it is needed only while the dialog is shown, unlike the
    // one CreateManagerFrame returns on the heap.
    CMessagingManagerFrame frame(&manager);
    frame.ShowInCloseDialog();
  }
  void RunConfigurationForm(CBasicTextMessaging& service) override {
    TBasicTextMessagingConfigurationForm form(service);
    form.Execute();
  }
  void SelectTransports(CBasicTextMessaging& service, CBasicTextSession& session) override {
    ::SelectTransports(service, session);
  }
  CDisplayViewFrame* CreateMessageFrame(CBasicTextMessaging& service) override {
    return new TBasicTextMessagingFrame(service, service.GetDataSetManager());
  }
  CDisplayContainerView* CreateContainerFrame(CBasicTextMessaging& service) override {
    auto* container = new TBasicTextMessagingContainerFrame(&service, service.GetDataSetManager());
    auto* view = new TBasicTextMessagingFrame(service, service.GetDataSetManager());
    // The same view goes in under both roles, so the container's display frame and its messaging
    // frame are one object.
    container->SetDisplayFrame(view);
    container->SetMessagingFrame(view);
    return container;
  }
};

// Static, so the registered pointer stays valid until the program's static objects are destroyed.
CQtMessagingScreens messagingScreens;

}  // namespace

void RegisterMessagingScreens() { SetMessagingScreens(&messagingScreens); }

void UnregisterMessagingScreens() {
  // Clears the registration only if it is still this object, so screens set by someone else in the
  // meantime stay in place.
  if (GetMessagingScreens() == &messagingScreens) SetMessagingScreens(nullptr);
}
