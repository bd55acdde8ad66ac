/*
 * Small helpers shared by the settings frames and dialogs: a combo box selection that cannot lose
 * a stored value, a message call and a button row.
 */
#include "devices/ui/comm_frame_base.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/user_interaction.h"

void SelectOrAddObject(QComboBox* combo, int object, const QString& text) {
  // findData gives -1 when no item carries the object, so a repeated call adds no second item.
  if (combo->findData(object) < 0) combo->addItem(text, object);
  SelectItemByObject(object, combo);
}

void ShowCommMessage(const char* text) { ShowMessage(text); }

// The dialog owns both buttons; ok and cancel only hand them to the caller.
void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel) {
  auto* buttons = new QHBoxLayout();
  buttons->addStretch();
  ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setDefault(true);
  cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}
