/*
 * Lets the operator pick one probe drop configuration by name from a list filled in the
 * constructor. Moving or clicking the selection leads to UpdateLabels, which looks the name up in
 * the manager and shows its probe and device. The caller runs Execute and then reads
 * GetSelectedName.
 */
#include "probes/ui/probe_drop_configuration_select_form.h"

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"
#include "probes/probe_drop_configuration.h"
#include "probes/probe_drop_configuration_manager.h"

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& caption, int x, int y, int width, bool bold) {
  auto* label = new QLabel(caption, parent);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  label->setGeometry(x, y, width, 17);
  return label;
}

}  // namespace

TProbeDropConfigurationSelectForm::TProbeDropConfigurationSelectForm(CProbeDropConfigurationManager* manager)
    : QDialog(DialogOwner(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), manager(manager) {
  setWindowTitle(QStringLiteral("Select Probe Drop Configuration"));
  FormDesign::ApplyFormDesign(this, {font(), FormDesign::Border::SingleFixed, FormDesign::NoButtons,
                                     QSize(360, 293), FormDesign::Position::ScreenCentre});

  ListBox = new QListWidget(this);
  ListBox->setGeometry(6, 6, 347, 188);
  ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  LabelProbeConfigurationNameLabel = MakeLabel(this, QStringLiteral("Probe"), 6, 200, 160, true);
  LabelProbeConfigurationName = MakeLabel(this, QString(), 6, 218, 170, false);
  LabelDataAcquisitionDeviceLabel = MakeLabel(this, QStringLiteral("Data Acquisition Device"), 180, 200, 173, true);
  LabelDataAcquisitionDevice = MakeLabel(this, QString(), 180, 218, 173, false);

  ButtonUpdateSelected = new QPushButton(QStringLiteral("Update Selected Configuration"), this);
  ButtonUpdateSelected->setGeometry(6, 260, 196, 25);
  // Without auto-default this button does not take the Enter key when it has the focus; Enter
  // stays with OK.
  ButtonUpdateSelected->setAutoDefault(false);
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonOK->setGeometry(208, 260, 70, 25);
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonCancel->setGeometry(283, 260, 70, 25);
  ButtonCancel->setAutoDefault(false);
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ButtonUpdateSelected, &QPushButton::clicked, this, [this] { ButtonUpdateSelectedClick(); });
  connect(ListBox, &QListWidget::itemClicked, this, [this] { ListBoxClick(); });
  // The keyboard moves the selection too; the labels follow it.
  connect(ListBox, &QListWidget::currentRowChanged, this, [this] { UpdateLabels(); });

  // The list is a snapshot of names. Each later lookup goes back to the manager by name, so no
  // pointer to a configuration is kept here.
  for (auto it = manager->BeginConst(); it != manager->EndConst(); ++it)
    ListBox->addItem(ToQString((*it)->GetName()));
  UpdateLabels();
}

// True does not prove that a configuration was picked: OK also closes an empty list, and
// GetSelectedName then returns an empty text.
bool TProbeDropConfigurationSelectForm::Execute() { return exec() == QDialog::Accepted; }

std::string TProbeDropConfigurationSelectForm::GetSelectedName() const {
  const QListWidgetItem* item = ListBox->currentItem();
  // The current item can exist without being selected, so both are checked.
  return item && item->isSelected() ? ToAnsiString(item->text()) : std::string();
}

void TProbeDropConfigurationSelectForm::UpdateLabels() {
  if (ListBox->count() == 0) return;
  // Falls back to the first line when nothing is selected. This can raise currentRowChanged and so
  // run UpdateLabels once more from inside itself; by then the line is selected, and the nested
  // call goes no deeper.
  if (!ListBox->currentItem() || !ListBox->currentItem()->isSelected()) ListBox->setCurrentRow(0);
  if (auto configuration = manager->FindByName(GetSelectedName())) {
    LabelProbeConfigurationName->setText(ToQString(configuration->GetProbeConfigurationName()));
    LabelDataAcquisitionDevice->setText(ToQString(configuration->GetDeviceName()));
  }
}

void TProbeDropConfigurationSelectForm::ButtonUpdateSelectedClick() {
  auto configuration = manager->FindByName(GetSelectedName());
  // Configure is called on the manager's own configuration. The labels are read again when it
  // returns true; the captions in the list stay as they were filled.
  if (configuration && configuration->Configure()) UpdateLabels();
}
