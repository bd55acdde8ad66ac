#include "framework/ui/new_system_element_form.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "foundation/text_codec.h"

TNewSystemElementForm::TNewSystemElementForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New "));
  setFixedSize(319, 137);
  QFont bold = font();
  bold.setBold(true);
  auto* nameLabel = new QLabel(QStringLiteral("Name"), this);
  nameLabel->setFont(bold);
  nameLabel->move(11, 9);
  EditName = new QLineEdit(this);
  EditName->setGeometry(11, 24, 300, 24);
  // Pasted text is filtered as well: a pasted "/" or "\\" would put the element's file outside its folder.
  EditName->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9 ._~-]*")), EditName));
  auto* typeLabel = new QLabel(QStringLiteral("Type"), this);
  typeLabel->setFont(bold);
  typeLabel->move(11, 53);
  ComboBox = new QComboBox(this);
  ComboBox->setGeometry(11, 68, 300, 24);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(154, 103, 75, 25);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setGeometry(235, 103, 75, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TNewSystemElementForm::AddType(const std::string& name, int kindId) {
  ComboBox->addItem(QString::fromStdString(Cp1252ToUtf8(name)), kindId);
  ComboBox->setCurrentIndex(ComboBox->count() - 1);
}

bool TNewSystemElementForm::Execute() {
  if (ComboBox->count() > 0) ComboBox->setCurrentIndex(0);
  return exec() == QDialog::Accepted;
}

std::string TNewSystemElementForm::GetName() const { return Utf8ToCp1252(EditName->text().toStdString()); }

int TNewSystemElementForm::GetSelectedType() const {
  return ComboBox->currentIndex() < 0 ? kNoSelectedType : ComboBox->currentData().toInt();
}
