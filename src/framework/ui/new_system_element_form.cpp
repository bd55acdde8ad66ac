#include "framework/ui/new_system_element_form.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QKeyEvent>

#include "foundation/text_codec.h"
#include "foundation/ui/foundation_form_design.h"

TNewSystemElementForm::TNewSystemElementForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("New "));
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::SingleFixed, FormDesign::AllButtons, QSize(319, 137),
             FormDesign::Position::ScreenCentre});
  const QFont bold = FormDesign::Tahoma(11, true);
  auto* nameLabel = new QLabel(QStringLiteral("Name"), this);
  nameLabel->setFont(bold);
  nameLabel->move(11, 9);
  EditName = new QLineEdit(this);
  EditName->setFont(FormDesign::Tahoma(13));
  FormDesign::Place(EditName, 11, 24, 300, 24);
  EditName->installEventFilter(this);
  auto* typeLabel = new QLabel(QStringLiteral("Type"), this);
  typeLabel->setFont(bold);
  typeLabel->move(11, 53);
  ComboBox = new QComboBox(this);
  ComboBox->setFont(FormDesign::Tahoma(13));
  FormDesign::Place(ComboBox, 11, 68, 300, 24);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(154, 103, 75, 25);
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setGeometry(235, 103, 75, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The typed character: letters, digits, backspace, blank and - . _ ~ go through; any other character is
// swallowed. Keys without a character (arrows, Delete) and shortcuts are the edit's own.
bool TNewSystemElementForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditName && event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() == 1 && text[0].unicode() >= 0x20) {
      const char16_t c = text[0].unicode();
      const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                           c == '-' || c == '.' || c == '_' || c == '~';
      if (!allowed) return true;
    }
  }
  return QDialog::eventFilter(watched, event);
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
