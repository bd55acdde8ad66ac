/*
 * A modal dialog that asks for the name and type of a new element. The caller fills the list with
 * AddType, runs Execute, and after a true result reads GetName and GetSelectedType. An event
 * filter on the name field stops unwanted characters before the field sees them.
 */
#include "framework/ui/new_system_element_form.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QInputMethodEvent>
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
  // Makes eventFilter see the field's events before the field does.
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
  // OK goes straight to accept with no check of the fields, so the caller has to deal with an
  // empty name.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {

// Only ASCII letters count, so an accented letter such as é is refused.
bool IsNameCharacter(char16_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Empty text passes, which lets through keys without a character and input-method events that
// commit nothing.
bool AllNameCharacters(const QString& text) {
  for (const QChar c : text)
    if (!IsNameCharacter(c.unicode())) return false;
  return true;
}

}  // namespace

// Typed characters (keys and input-method text alike): letters, digits, backspace, blank and - . _ ~ go
// through; every other character, control characters included, is swallowed. Keys without a character
// (arrows, Delete) stay the edit's. Return, Escape and Tab stay the dialog's (default button, Cancel, next
// control), which they reach before any character does.
bool TNewSystemElementForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditName && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Shift is masked out, so Ctrl+Shift with a letter is treated like Ctrl. Ctrl+Alt, which is
    // how AltGr can arrive, does not equal Ctrl alone and goes on to the character check.
    const Qt::KeyboardModifiers held = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    // Ctrl with a letter types a control character (Ctrl+V is 0x16), whatever text the key event shows.
    if (held == Qt::ControlModifier && !text.isEmpty() && key->key() != Qt::Key_Backspace) return true;
    if (text.size() == 1) {
      const char16_t c = text[0].unicode();
      const bool passes = IsNameCharacter(c) || c == '\b' || c == 0x7F || c == '\r' || c == '\n' || c == '\t' ||
                          c == 0x1B;
      // Returning true ends the event here, so the field never receives the key.
      if (!passes) return true;
    } else if (!AllNameCharacters(text)) {
      return true;
    }
  }
  // Only committed text is judged, not the text still being composed. One refused character drops
  // the whole commit.
  if (watched == EditName && event->type() == QEvent::InputMethod &&
      !AllNameCharacters(static_cast<QInputMethodEvent*>(event)->commitString()))
    return true;
  return QDialog::eventFilter(watched, event);
}

// A plain Escape is taken here and leaves the dialog open, where QDialog's own handler would
// reject it. With a modifier held, the key goes on to QDialog.
void TNewSystemElementForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The kind id travels as the item's data, so equal names can still stand for different kinds. Each
// added type becomes the current one until Execute selects the first.
void TNewSystemElementForm::AddType(const std::string& name, int kindId) {
  ComboBox->addItem(QString::fromStdString(Cp1252ToUtf8(name)), kindId);
  ComboBox->setCurrentIndex(ComboBox->count() - 1);
}

// Blocks until the dialog is closed. The name field is not cleared, so a second run starts with
// the earlier text.
bool TNewSystemElementForm::Execute() {
  if (ComboBox->count() > 0) ComboBox->setCurrentIndex(0);
  return exec() == QDialog::Accepted;
}

std::string TNewSystemElementForm::GetName() const { return Utf8ToCp1252(EditName->text().toStdString()); }

// kNoSelectedType comes back when no type was added, as an empty list has current index -1.
int TNewSystemElementForm::GetSelectedType() const {
  return ComboBox->currentIndex() < 0 ? kNoSelectedType : ComboBox->currentData().toInt();
}
