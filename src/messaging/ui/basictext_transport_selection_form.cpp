/*
 * Presents a service's ports as a checklist in a modal dialog and gives the checked ones to a
 * session. Execute sets the order: fill the list, run the dialog, and only on acceptance read the
 * check marks back. Between filling and reading, the rows themselves hold the choice, and each
 * row's name is what leads back to its port. The constructor builds the widgets but leaves the
 * list empty.
 */
#include "messaging/ui/basictext_transport_selection_form.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"

// The window hints ask for a title bar without the usual system menu and close button, leaving OK
// and Cancel as the visible ways out. Both messaging and session are held by reference and must
// outlive the form.
TBasicTextMessagingTransportSelectionForm::TBasicTextMessagingTransportSelectionForm(CBasicTextMessaging& messaging,
                                                                                     CBasicTextSession& session,
                                                                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), messaging(messaging),
      session(session) {
  setWindowTitle("Select Transmission Ports");
  const QFont tahoma = FormDesign::Tahoma();
  FormDesign::ApplyFormDesign(this, {tahoma, FormDesign::Border::Dialog, FormDesign::NoButtons,
                                     QSize(525, 328), FormDesign::Position::ScreenCentre});
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(7, 7, 7, 7);
  QFont bold = tahoma;
  bold.setBold(true);
  auto label = [&](const QString& text, bool isBold) {
    auto* made = new QLabel(text, this);
    // Names of services and sessions are shown literally; with Qt's automatic detection a name
    // containing markup would be rendered as rich text.
    made->setTextFormat(Qt::PlainText);
    if (isBold) made->setFont(bold);
    return made;
  };
  LabelMessagingTypeLabel = label("Messaging Type", true);
  LabelMessagingType = label(ToQString(messaging.GetTypeName()), false);
  LabelMessagingNameLabel = label("Messaging Name", true);
  LabelMessagingName = label(ToQString(messaging.GetName()), false);
  LabelDataAcquisitionNameLabel = label(ToQString(messaging.GetDataSetKindName()), true);
  LabelDataAcquisitionName = label(ToQString(session.GetName()), false);
  LabelInstructions = label(
      ToQString("Select the transmission ports this messaging service should use for this " +
                messaging.GetDataSetKindName()),
      false);
  LabelMessagingType->setFixedWidth(400);
  // The form's 525 pixels less the 7-pixel margin on either side leave 511, the width of the list
  // below as well.
  LabelInstructions->setFixedWidth(511);
  layout->addWidget(LabelMessagingTypeLabel, 0, 0);
  layout->addWidget(LabelMessagingType, 0, 1);
  layout->addWidget(LabelMessagingNameLabel, 1, 0);
  layout->addWidget(LabelMessagingName, 1, 1);
  layout->addWidget(LabelDataAcquisitionNameLabel, 2, 0);
  layout->addWidget(LabelDataAcquisitionName, 2, 1);
  layout->addWidget(LabelInstructions, 3, 0, 1, 2);
  ListViewTransports = new QTreeWidget(this);
  ListViewTransports->setFixedSize(511, 144);
  ListViewTransports->setRootIsDecorated(false);
  ListViewTransports->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewTransports->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewTransports->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListViewTransports->setHeaderLabels({"Name", "Status", "Connection"});
  ListViewTransports->setColumnWidth(0, 100);
  ListViewTransports->setColumnWidth(1, 60);
  ListViewTransports->setColumnWidth(2, 220);
  layout->addWidget(ListViewTransports, 4, 0, 1, 2);
  // Two lines, as a check box does not wrap its text.
  CheckBoxDoNotShow = new QCheckBox(ToQString("Disable selection of transmission ports when starting " +
                                              messaging.GetDataSetKindPluralName() + "\nfor this messaging service"),
                                    this);
  layout->addWidget(CheckBoxDoNotShow, 5, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  ButtonOK = new QPushButton("OK", this);
  ButtonCancel = new QPushButton("Cancel", this);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);
  layout->addLayout(buttons, 6, 0, 1, 2);
  // These two results are what Execute tests; closing the dialog with Escape also counts as a
  // rejection.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts from an empty list, so a second call gives no duplicate rows but does discard check marks
// the user has made. The initial marks come from each port's automatic-use setting, which is only
// read here: changing a mark does not alter it.
void TBasicTextMessagingTransportSelectionForm::ShowTransports() {
  ListViewTransports->clear();
  for (auto it = messaging.TransportsBegin(); it != messaging.TransportsEnd(); ++it) {
    auto* row = new QTreeWidgetItem(ListViewTransports);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, (*it)->GetAutoUse() ? Qt::Checked : Qt::Unchecked);
    // More than a caption: AssignCheckedTransports uses this text to find the port again.
    row->setText(0, ToQString((*it)->GetName()));
    row->setText(1, (*it)->IsEnabled() ? "Enabled" : "Disabled");
    row->setTextAlignment(1, Qt::AlignCenter);
    row->setText(2, ToQString((*it)->GetCommunicationSettingsText()));
  }
}

// Only adds: an unchecked row is passed over and does not take its port out of the session. A name
// the service no longer finds is skipped without a message.
void TBasicTextMessagingTransportSelectionForm::AssignCheckedTransports() {
  for (int i = 0; i < ListViewTransports->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = ListViewTransports->topLevelItem(i);
    if (row->checkState(0) != Qt::Checked) continue;
    if (auto port = messaging.FindTransport(ToAnsiString(row->text(0)))) session.AddTransport(port);
  }
}

// Anything but acceptance returns at once, so Cancel discards a ticked check box along with the
// port choice. The box works one way: ticked, it turns the selection at start off; left clear, it
// leaves the setting alone and does not turn it on.
void TBasicTextMessagingTransportSelectionForm::Execute() {
  ShowTransports();
  if (RunModal(*this) != QDialog::Accepted) return;
  AssignCheckedTransports();
  if (CheckBoxDoNotShow->isChecked()) messaging.SetSelectPortsAtStart(false);
}

// The form lives on the stack and Execute returns only when the dialog has closed, so the ports
// are assigned by the time the caller goes on.
void SelectTransports(CBasicTextMessaging& messaging, CBasicTextSession& session) {
  TBasicTextMessagingTransportSelectionForm form(messaging, session);
  form.Execute();
}
