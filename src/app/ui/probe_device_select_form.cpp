/*
 * Lets the operator pick an acquisition unit in a modal dialog and hands back its name.
 * SelectDataAcquisitionDevice makes the form, fills it and runs it. The constructor only lays out
 * and connects the widgets, so LoadDevices has to run before the form is shown or the list is
 * empty. The rows hold texts copied from the units, and nothing here refreshes them while the
 * dialog is open.
 */
#include "app/ui/probe_device_select_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/ui/foundation_form_design.h"
#include "app/veruduvizez_data_acquisition_devices_impl.h"
#include "foundation/ui/foundation_ui_text.h"

TOceanDeviceSelectForm::TOceanDeviceSelectForm(CVerudUvizezDataAcquisitionDevicesImpl& devices, QWidget* parent)
    : QDialog(parent), devices(devices) {
  setWindowTitle("Select XBT Probe Data Acquisition Devices");
  auto* layout = new QVBoxLayout(this);
  ListView = new QTreeWidget(this);
  ListView->setRootIsDecorated(false);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->setHeaderLabels(
      {"Device Name", "Serial Number", "Communication Status", "Acquisition Status", "Device Type"});
  const int widths[] = {100, 100, 150, 150, 250};
  // The header labels, these widths and the texts set in LoadDevices share one column order; a new
  // column changes all three and this bound.
  for (int i = 0; i < 5; ++i) ListView->setColumnWidth(i, widths[i]);
  layout->addWidget(ListView, 1);

  auto* row = new QHBoxLayout();
  LabelSelectedLabel = new QLabel("Selected XBT Device", this);
  LabelSelectedLabel->setFont(FormDesign::Tahoma(11, true));
  LabelSelectedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  LabelSelected = new QLabel(this);
  LabelSelected->setFixedWidth(300);
  ButtonOK = new QPushButton("OK", this);
  ButtonCancel = new QPushButton("Cancel", this);
  row->addWidget(LabelSelectedLabel);
  row->addWidget(LabelSelected);
  row->addStretch(1);
  row->addWidget(ButtonOK);
  row->addWidget(ButtonCancel);
  layout->addLayout(row);

  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Connected before LoadDevices runs, so that its preselection of the first row also fills the
  // label.
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] { ListViewSelectItem(); });

  FormDesign::ApplyFormDesign(this, {.border = FormDesign::Border::Sizeable,
                                     .client = QSize(579, 235),
                                     .position = FormDesign::Position::ScreenCentre});
}

void TOceanDeviceSelectForm::LoadDevices() {
  ListView->clear();
  auto& manager = devices.GetManager();
  for (auto it = manager.Begin(); it != manager.End(); ++it) {
    CZR40& unit = **it;
    // The list as parent appends the item as a row and owns it; clear() above deletes the rows of
    // an earlier load.
    auto* item = new QTreeWidgetItem(ListView);
    item->setText(0, ToQString(unit.GetDeviceName()));
    item->setText(1, ToQString(unit.GetSerialNumberText()));
    item->setText(2, ToQString(unit.GetCommunicationText()));
    item->setText(3, ToQString(unit.GetReadinessText()));
    item->setText(4, ToQString(unit.GetDeviceTypeName()));
  }
  // With a row preselected, OK works at once. Without units nothing is selected, and OK then
  // counts as no choice.
  if (ListView->topLevelItemCount() > 0) ListView->setCurrentItem(ListView->topLevelItem(0));
}

void TOceanDeviceSelectForm::ListViewSelectItem() {
  const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
  // The label is for display only; the result is read from the list's selection.
  if (!selected.isEmpty()) LabelSelected->setText(selected.front()->text(0));
}

bool SelectDataAcquisitionDevice(CVerudUvizezDataAcquisitionDevicesImpl& devices, std::string& name) {
  TOceanDeviceSelectForm form(devices, DialogOwner());
  form.LoadDevices();
  if (form.exec() != QDialog::Accepted) return false;
  const QList<QTreeWidgetItem*> selected = form.ListView->selectedItems();
  if (selected.isEmpty()) return false;
  // Column 0 has to stay the device name. The caller's string is written only here, so Cancel or
  // an empty selection leaves it untouched.
  name = ToAnsiString(selected.front()->text(0));
  return true;
}
