// Every messaging service the operator can create opens a configuration form worded with the service's own
// names: no caption, check box, group title or tool tip still shows one of the framework's "<...>" words.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "bufr/ui/wmobufr_display_frame.h"
#include "dataset/data_set_manager.h"
#include "fm63/ui/fm63_configuration_form.h"
#include "framework/system_navigator.h"
#include "messaging/formats/ui/profile_forms.h"
#include "messaging/formats/veruduvizez_messaging_factory.h"
#include "messaging/messaging.h"
#include "messaging/ui/messaging_manager_frame.h"
#include "seas2000/ui/seas2000_forms.h"
#include "hostremote/ui/hostremote_frame.h"
#include "support/null_host_remote_application.h"

namespace configuration_form_placeholders_test {

// Whether the operator can see the control: nothing between it and the form is hidden, except a page that
// the form's drop-down list brings to the front.
bool CanBeSeen(QWidget* control, QWidget& form) {
  for (QWidget* widget = control; widget && widget != &form; widget = widget->parentWidget())
    if (widget->isHidden() && !qobject_cast<QStackedWidget*>(widget->parentWidget())) return false;
  return true;
}

// The texts the operator can see on the form that still hold a "<word ...>" placeholder, each named by
// where it shows.
std::vector<std::string> PlaceholderTexts(QWidget& form) {
  static const QRegularExpression placeholder(QStringLiteral("<[a-z][a-z ]*>"));
  std::vector<std::string> found;
  const auto note = [&found](const char* where, const QString& text) {
    if (text.contains(placeholder)) found.push_back(std::string(where) + ": " + text.toStdString());
  };
  note("title", form.windowTitle());
  for (QWidget* widget : form.findChildren<QWidget*>()) {
    if (!CanBeSeen(widget, form)) continue;
    note("tool tip", widget->toolTip());
    if (auto* label = qobject_cast<QLabel*>(widget)) note("label", label->text());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) note("button", button->text());
    if (auto* box = qobject_cast<QGroupBox*>(widget)) note("group", box->title());
  }
  return found;
}

struct Opened {
  bool shown = false;
  std::vector<std::string> placeholders;
  std::vector<std::string> messages;
};

// Runs the service's configuration as the program does and looks at the form it opens, then closes it.
Opened Configure(CMessaging& service) {
  Opened opened;
  QPointer<QWidget> last;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&opened, &last] {
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    if (!modal || modal == last) return;
    last = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      opened.messages.push_back(box->text().toStdString());
      box->reject();
      return;
    }
    opened.shown = true;
    opened.placeholders = PlaceholderTexts(*modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
      dialog->done(QDialog::Rejected);
    else
      modal->close();
  });
  poll.start();
  service.Configure();
  return opened;
}

TEST(ConfigurationFormPlaceholders, EveryServicesFormUsesItsOwnWords) {
  RegisterMessagingScreens();
  RegisterProfileMessagingScreens();
  RegisterWMOFM63Screens();
  RegisterSEAS2000Screens();
  RegisterWMOBUFRScreens();
  RegisterHostRemoteScreens();
  {
    CSystemNavigator navigator;
    CNavigableDataSetManager drops{&navigator};
    pelagon_test::CNullHostRemoteApplication host;
    CVerudUvizezMessagingFactory factory(drops, host);
    const std::vector<CVerudUvizezMessagingFactory::Type> types = factory.GetTypeList();
    ASSERT_FALSE(types.empty());
    for (const CVerudUvizezMessagingFactory::Type& type : types) {
      SCOPED_TRACE(type.name);
      std::shared_ptr<CMessaging> service = type.create();
      ASSERT_TRUE(service);
      service->SetName(type.name);
      const Opened opened = Configure(*service);
      EXPECT_TRUE(opened.shown) << "no configuration form opened";
      EXPECT_TRUE(opened.messages.empty()) << "first message: " << opened.messages.front();
      for (const std::string& text : opened.placeholders) ADD_FAILURE() << text;
    }
  }
  UnregisterWMOBUFRScreens();
  UnregisterSEAS2000Screens();
  UnregisterWMOFM63Screens();
  UnregisterProfileMessagingScreens();
  UnregisterMessagingScreens();
}

}  // namespace configuration_form_placeholders_test
