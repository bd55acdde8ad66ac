/*
 * Builds the Qt screens of the SEAS2000 text service and installs them behind the CSEAS2000Screens
 * interface, through which the service side opens its configuration form, data item editor and
 * drop list. The configuration form writes a chosen message type straight to the service. The drop
 * list finds the session of the selected row, has it changed and rebuilt, then refreshes that row.
 * The item editor works on a session by reference and shows nothing until FillList has run.
 * RegisterSEAS2000Screens has to run before the screens can be reached through the interface.
 */
#include "seas2000/ui/seas2000_forms.h"

#include "foundation/ui/foundation_form_design.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "dataset/data_set_manager.h"
#include "seas2000/ui/seas2000_binary_display_frame.h"
#include "foundation/paths.h"
#include "foundation/text_codec.h"
#include "messaging/ui/basictext_frame.h"

namespace {

// Item names and values are Windows-1252 bytes and go through UTF-8 to become a QString. EditRow
// makes the opposite trip before it hands text back to the session.
QString Text(const std::string& cp1252) { return QString::fromStdString(Cp1252ToUtf8(cp1252)); }

}  // namespace

// ---- Configuration

TSEAS2000MessagingConfigurationForm::TSEAS2000MessagingConfigurationForm(CSEAS2000Messaging& service,
                                                                       QWidget* parent)
    : TVerudUvizezBasicTextMessagingConfigurationForm(service, parent), service(service) {
  setWindowTitle("SEAS2000 Configuration");
  setFixedSize(643, 493);
  ListViewTransports->setFixedSize(508, 209);
  GroupBoxDataDestinations->setTitle("Message Transmission");
  // The base class makes the selector, the page stack and the group box. The three members must be
  // set before the layout and the two lambdas below, which put their widgets into
  // GroupBoxMessageGeneration.
  const TPages pages = AddMessageGenerationPage();
  ComboBoxDisplay = pages.display;
  Pages = pages.pages;
  GroupBoxMessageGeneration = pages.generation;
  Pages->setFixedSize(633, 423);

  auto* column = new QVBoxLayout(GroupBoxMessageGeneration);
  auto label = [&](const char* text, int indent = 0) {
    auto* l = new QLabel(text, GroupBoxMessageGeneration);
    // A label would otherwise take over a bold font from its group box.
    QFont plain = l->font();
    plain.setBold(false);
    l->setFont(plain);
    l->setIndent(indent);
    column->addWidget(l);
  };
  auto button = [&](const char* text) {
    auto* b = new QRadioButton(text, GroupBoxMessageGeneration);
    b->setStyleSheet("QRadioButton { background-color: lime; }");
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    b->setMinimumWidth(180);
    column->addWidget(b);
    return b;
  };
  label("Select the format to use:");
  RadioButtonSRPType1 = button("SRP Type 1 format");
  RadioButtonSRPType2 = button("SRP Type 2 format");
  label("Saves data to a file with .srp extension.", 20);
  label("File contains header, plus temperature with 3 decimal places in 0.1 second increments.", 20);
  column->addSpacing(12);
  RadioButtonNDCType1 = button("NDC Type 1 format");
  RadioButtonNDCType2 = button("NDC Type 2 format");
  label("Saves data to a file with .ndc extension.", 20);
  label("File contains header, plus temperature in three formats:", 20);
  label("1. depth/temperature inflection points.", 40);
  label("2. depth/temperature in 2 meter increments.", 40);
  label("3. temperature in 0.1 second increments.", 40);
  label("temperature displayed with 2 decimal places.", 40);
  column->addStretch(1);

  // The four buttons share one parent, so Qt keeps them exclusive and a later setChecked clears
  // the earlier one. SRP Type 1 is therefore the choice that remains when the service reports none
  // of the four types.
  RadioButtonSRPType1->setChecked(true);
  if (service.IsNDCType1()) RadioButtonNDCType1->setChecked(true);
  if (service.IsNDCType2()) RadioButtonNDCType2->setChecked(true);
  if (service.IsSRPType1()) RadioButtonSRPType1->setChecked(true);
  if (service.IsSRPType2()) RadioButtonSRPType2->setChecked(true);
  // The clicked signal comes from the operator and not from setChecked, so the preselection above
  // writes nothing to the service. The this-> is needed because the constructor parameter hides
  // the member and is not captured.
  connect(RadioButtonNDCType1, &QRadioButton::clicked, this, [this] { this->service.SetNDCType1(); });
  connect(RadioButtonNDCType2, &QRadioButton::clicked, this, [this] { this->service.SetNDCType2(); });
  connect(RadioButtonSRPType1, &QRadioButton::clicked, this, [this] { this->service.SetSRPType1(); });
  connect(RadioButtonSRPType2, &QRadioButton::clicked, this, [this] { this->service.SetSRPType2(); });
  connect(ComboBoxDisplay, &QComboBox::currentIndexChanged, this, [this] { ComboBoxDisplayChange(); });
  ComboBoxDisplay->setCurrentIndex(0);
  // Setting index 0 emits no signal when the selector already stands there, so the page is also
  // chosen directly.
  Pages->setCurrentWidget(GroupBoxMessageGeneration);
}

// Index 0 is the message generation page; any other index, including -1 for no selection, shows
// the transmission page.
void TSEAS2000MessagingConfigurationForm::ComboBoxDisplayChange() {
  Pages->setCurrentWidget(ComboBoxDisplay->currentIndex() == 0 ? static_cast<QWidget*>(GroupBoxMessageGeneration)
                                                                : GroupBoxDataDestinations);
}

// ---- Container

TSEAS2000MessagingContainerFrame::TSEAS2000MessagingContainerFrame(CSEAS2000Messaging* service,
                                                                   CDataSetManager* manager, QWidget* parent)
    : TVerudUvizezBasicTextMessagingContainerFrame(service, manager, parent), service(service) {
  MenuDisplayInfo = new QAction("Display Probe Drop Information...", this);
  MenuItemReinitializeData = new QAction("Re-initialize data from probe drop", this);
  // Both actions are inserted before the same existing one, so the menu reads display,
  // re-initialize, regenerate.
  PopupMenu->insertAction(MenuRefreshMessages, MenuDisplayInfo);
  PopupMenu->insertAction(MenuRefreshMessages, MenuItemReinitializeData);
  MenuRefreshMessages->setText("Regenerate Message");
  connect(MenuDisplayInfo, &QAction::triggered, this, [this] { MenuDisplayInfoClick(); });
  connect(MenuItemReinitializeData, &QAction::triggered, this, [this] { MenuItemReinitializeDataClick(); });
}

// Returns null when no row is selected, when the service has no session for the row's id, or when
// the session is of another class. The id is written only if a row is selected. The pointer does
// not own the session, because the local smart pointer ends with this call.
CSEAS2000Session* TSEAS2000MessagingContainerFrame::SelectedSEASSession(int& id) const {
  const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
  if (selected.isEmpty()) return nullptr;
  id = RowId(selected.front());
  auto session = service->FindSession(static_cast<std::uint32_t>(id));
  return dynamic_cast<CSEAS2000Session*>(session.get());
}

// A false answer from EditItems skips both the rebuild and the refresh. The rebuild comes first so
// that the row is refreshed from the new message.
void TSEAS2000MessagingContainerFrame::MenuDisplayInfoClick() {
  int id = -1;
  CSEAS2000Session* session = SelectedSEASSession(id);
  if (!session || !session->EditItems()) return;
  session->Rebuild();
  RefreshDataSetItem(id);
}

// Acts at once, with no question to the operator, and unlike MenuDisplayInfoClick makes no Rebuild
// call of its own.
void TSEAS2000MessagingContainerFrame::MenuItemReinitializeDataClick() {
  int id = -1;
  CSEAS2000Session* session = SelectedSEASSession(id);
  if (!session) return;
  session->Reinitialize();
  RefreshDataSetItem(id);
}

// ---- Data item editor

TSEAS2000SessionForm::TSEAS2000SessionForm(CSEAS2000Session& session, QWidget* parent)
    : QDialog(parent), session(session) {
  setWindowTitle("SEAS2000 XBT Probe Drop Info");
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::Dialog, FormDesign::CloseButton, QSize(507, 348),
             FormDesign::Position::ScreenCentre});
  ListView = new QTreeWidget(this);
  ListView->setColumnCount(2);
  ListView->setHeaderLabels({"Data Item", "Value"});
  ListView->setColumnWidth(0, 200);
  ListView->setColumnWidth(1, 250);
  ListView->setRootIsDecorated(false);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Editing in place is off, so a value changes only through the double-click box and EditRow,
  // which keeps row and session in step.
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FormDesign::Place(ListView, 4, 6, 495, 301);
  ButtonOK = new QPushButton("OK", this);
  ButtonCancel = new QPushButton("Cancel", this);
  ButtonOK->setDefault(true);
  FormDesign::Place(ButtonOK, 343, 313, 75, 25);
  FormDesign::Place(ButtonCancel, 424, 313, 75, 25);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { ListViewDblClick(); });
}

// Clearing first lets the list be filled again without doubled rows. Each new row belongs to
// ListView, which deletes it.
void TSEAS2000SessionForm::FillList() {
  ListView->clear();
  for (const CSEAS2000DataElement& item : session.GetItems())
    new QTreeWidgetItem(ListView, {Text(item.GetName()), Text(item.GetValue())});
}

void TSEAS2000SessionForm::ListViewDblClick() {
  QTreeWidgetItem* row = ListView->currentItem();
  if (!row) return;
  bool ok = false;
  const QString value = QInputDialog::getText(this, "SEAS2000 data item - " + row->text(0), "Enter a new value",
                                              QLineEdit::Normal, row->text(1), &ok);
  // Cancel and an empty answer both give an empty string; ok tells them apart, so a value can be
  // blanked on purpose.
  if (ok) EditRow(row, value);
}

// The name in column 0 is the key for the session's item, so that text must stay as FillList wrote
// it. An unchanged value returns early and never reaches the session.
void TSEAS2000SessionForm::EditRow(QTreeWidgetItem* row, const QString& value) {
  if (!row || value == row->text(1)) return;
  if (session.SetItemValue(Utf8ToCp1252(row->text(0).toStdString()), Utf8ToCp1252(value.toStdString())))
    row->setText(1, value);
}

bool ShowSEAS2000SessionForm(CSEAS2000Session& session) {
  TSEAS2000SessionForm form(session);
  form.FillList();
  return form.exec() == QDialog::Accepted;
}

// ---- Registration

namespace {

// The adapter between the service's screen interface and the Qt classes above. It holds no state,
// so one object serves any number of services.
class CQtSEAS2000Screens : public CSEAS2000Screens {
 public:
  void RunConfigurationForm(CSEAS2000Messaging& service) override {
    TSEAS2000MessagingConfigurationForm form(service);
    form.Execute();
  }
  // The leading :: reaches the free function; without it the method would call itself without end.
  bool ShowSEAS2000SessionForm(CSEAS2000Session& session) override { return ::ShowSEAS2000SessionForm(session); }
  CDisplayContainerView* CreateContainerFrame(CSEAS2000Messaging& service) override {
    auto* container = new TSEAS2000MessagingContainerFrame(&service, service.GetDataSetManager());
    auto* view = new TBasicTextMessagingFrame(service, service.GetDataSetManager());
    // One view fills both roles, so the container's display and messaging sides show the same
    // widget.
    container->SetDisplayFrame(view);
    container->SetMessagingFrame(view);
    // A window opened while drops already have messages lists the current drop's records at once.
    if (!service.GetSessions().empty()) view->RefreshRecords();
    return container;
  }
};

// Registered by address, so it has static lifetime; the same address lets
// UnregisterSEAS2000Screens recognise it.
CQtSEAS2000Screens seas2000FormScreens;

}  // namespace

// The binary services' screens come with the text service's.
void RegisterSEAS2000Screens() {
  SetSEAS2000Screens(&seas2000FormScreens);
  RegisterSEAS2000BinaryScreens();
}

// Clears the interface only while this object is still the installed one, so screens set by
// someone else since then stay. The binary screens are unregistered in either case.
void UnregisterSEAS2000Screens() {
  if (GetSEAS2000Screens() == &seas2000FormScreens) SetSEAS2000Screens(nullptr);
  UnregisterSEAS2000BinaryScreens();
}
