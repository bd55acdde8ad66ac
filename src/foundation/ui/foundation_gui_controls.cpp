/*
 * Helpers that read numbers from controls, fill and query lists by an integer object, and restrict
 * what can be typed into an edit. CNumericKeyFilter intercepts key presses and passes each typed
 * character to FilterNumericKey, which judges it by kind; with a range set,
 * FilterNumericKeyInRange then builds the resulting text and changes the edit itself. The two
 * stages share the key by reference, and a key of 0 means that the edit must not see it. The Get
 * functions parse the finished text separately and report bad input through the invalid-input
 * constants.
 */
#include "foundation/ui/foundation_gui_controls.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextEdit>

#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_ui_text.h"

namespace {

constexpr char16_t kBackspace = 8;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C library's text-to-double rule: the leading number of the text, 0 when there is none.
double LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // from_chars takes no leading "+", so the sign is consumed here and applied at the end.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double value = 0.0;
  // The fixed format stops at an exponent, so "1e5" reads as 1; "12.5x" reads as 12.5 and a lone
  // "-" as 0.
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value, std::chars_format::fixed);
  if (ec != std::errc() || end == text.data() + i) return 0.0;
  return negative ? -value : value;
}

// Tries the control types in turn; a control of another type yields an empty text, which the Get
// functions report as invalid.
QString ControlText(const QWidget* control) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) return spin->text();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control)) return plain->toPlainText();
  if (const auto* rich = qobject_cast<const QTextEdit*>(control)) return rich->toPlainText();
  return {};
}

std::string Trimmed(const QString& text) { return text.trimmed().toStdString(); }

void SelectLast(QComboBox* combo) { combo->setCurrentIndex(combo->count() - 1); }

}  // namespace

// Judges the key against the text before it is inserted. With decimals allowed, "." passes on "12"
// and is refused on "1.2".
bool FilterNumericKey(const QString& text, QChar& key, bool decimals, bool sign) {
  const char16_t k = key.unicode();
  if (k == kBackspace || (k >= u'0' && k <= u'9')) return true;
  if (k == u'+' || k == u'-') {
    if (!(sign && text.isEmpty())) key = QChar(0);
  } else if (k == u'.') {
    if (!(decimals && !text.contains(u'.'))) key = QChar(0);
  } else {
    key = QChar(0);
  }
  return key.unicode() != 0;
}

// Expects a key that FilterNumericKey has accepted. The maximum comes before the minimum here, the
// reverse of the CNumericKeyFilter constructor.
void FilterNumericKeyInRange(QLineEdit* edit, double maximum, double minimum, QChar& key) {
  if (key.unicode() == kBackspace) return;
  const QString text = edit->text();
  if (edit->hasSelectedText() && edit->selectedText().size() >= text.size()) {
    // Typing over the whole text starts a new entry; it is not range-tested.
    edit->setText(QString(key));
    // The key is the whole text now, so the cursor goes behind its one character.
    edit->setCursorPosition(1);
  } else {
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const auto length = edit->hasSelectedText() ? edit->selectedText().size() : 0;
    // The key replaces the selection or goes in at the cursor: "123" with "2" selected and key "5"
    // gives "153".
    const QString candidate = text.left(start) + key + text.mid(start + length);
    const double value = LeadingNumber(candidate.toStdString());
    // With a range of 0 to 100, "5" typed at the end of "10" makes 105, and the edit is emptied.
    if (value >= minimum && value <= maximum) {
      edit->setText(candidate);
      edit->setCursorPosition(start + 1);
    } else {
      edit->clear();
    }
  }
  // The edit has been changed already; a surviving key would be inserted a second time.
  key = QChar(0);
}

// The whole trimmed text must be one number: "+12" gives 12, while "12a", a lone "+" and a value
// too large for int are invalid.
int GetIntFromControl(const QWidget* control) {
  const std::string text = Trimmed(ControlText(control));
  std::size_t i = 0;
  if (!text.empty() && text[0] == '+') i = 1;
  // from_chars accepts a minus, so after the skipped "+" it would read this as -5.
  if (i < text.size() && text[i] == '-' && i == 1) return InvalidIntegerInput;  // "+-5"
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return InvalidIntegerInput;
  return value;
}

// Takes an exponent, so "1e5" gives 100000; a decimal comma is refused by the character test.
double GetDoubleFromControl(const QWidget* control) {
  const std::string text = Trimmed(ControlText(control));
  // Decimal notation only: an "inf" or "nan" taken here would be stored as a setting and spoil every value
  // computed from it.
  for (char c : text)
    if (!(IsDigit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) return InvalidNumberInput;
  std::size_t i = 0;
  if (!text.empty() && text[0] == '+') i = 1;
  if (i < text.size() && text[i] == '-' && i == 1) return InvalidNumberInput;
  double value = 0.0;
  // from_chars ignores the locale, so the point is the decimal sign on every system.
  const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return InvalidNumberInput;
  return value;
}

void AddComboItemNumber(QComboBox* combo, int number) {
  combo->addItem(QString::number(number), number);
  SelectLast(combo);
}

void AddListItem(QComboBox* combo, const std::string& text, int object) { AddListItem(combo, ToQString(text), object); }

void AddListItem(QComboBox* combo, const QString& text, int object) {
  combo->addItem(text, object);
  SelectLast(combo);
}

int GetSelectedListBoxObject(const QListWidget* list) {
  const int row = list->currentRow();
  // currentRow() is -1 when the list has no current item, and item() would then return null.
  if (row < 0) return InvalidIntegerInput;
  return list->item(row)->data(Qt::UserRole).toInt();
}

int GetSelectedComboBoxObject(const QComboBox* combo) {
  const int index = combo->currentIndex();
  if (index < 0) return InvalidIntegerInput;
  // An item stored without an object reads as 0.
  return combo->itemData(index).toInt();
}

void SelectItemByObject(int object, QComboBox* combo) {
  // The loop runs on after a match, and each change of index emits the combo box's signals. Items
  // without an object match 0.
  for (int i = 0; i < combo->count(); ++i)
    if (combo->itemData(i).toInt() == object) combo->setCurrentIndex(i);
}

void SetEditNumbersOnly(QWidget* control) {
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit) return;
  // The pattern also accepts an empty text, so the edit can be cleared. setValidator takes no
  // ownership; the edit as parent frees the validator.
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

CNumericKeyFilter::CNumericKeyFilter(QLineEdit* edit, bool decimals, bool sign)
    : QObject(edit), edit_(edit), decimals_(decimals), sign_(sign), ranged_(false), minimum_(0), maximum_(0) {
  // The filter takes effect on construction, and as a child of the edit it needs no owner
  // elsewhere.
  edit->installEventFilter(this);
}

CNumericKeyFilter::CNumericKeyFilter(QLineEdit* edit, bool decimals, bool sign, double minimum, double maximum)
    : QObject(edit), edit_(edit), decimals_(decimals), sign_(sign), ranged_(true), minimum_(minimum),
      maximum_(maximum) {
  edit->installEventFilter(this);
}

// Returning true keeps the key press from the edit. Without a range, "7" survives and the edit
// inserts it; with one, the range step inserts it and zeroes the key, so the press is swallowed. A
// refused "x" is swallowed either way.
bool CNumericKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != edit_ || event->type() != QEvent::KeyPress) return false;
  const auto* keyEvent = static_cast<QKeyEvent*>(event);
  // Ctrl with a letter types a control character (paste, cut, copy, select all...): like every other key that
  // is no digit, sign or point it is swallowed. Other shortcuts, navigation and the dialog keys (Enter,
  // Escape, Tab) are not typed characters.
  const auto modifiers = keyEvent->modifiers();
  if ((modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::MetaModifier)) &&
      keyEvent->key() >= Qt::Key_A && keyEvent->key() <= Qt::Key_Z)
    return true;
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  QChar key;
  // Identified by key code, since its text is a control character that the test below would pass
  // on unfiltered.
  if (keyEvent->key() == Qt::Key_Backspace) {
    key = QChar(kBackspace);
  } else {
    const QString text = keyEvent->text();
    // Keys that produce no single printable character, such as arrows, Enter or Delete, go to the
    // edit untouched.
    if (text.size() != 1 || text[0].unicode() < 0x20 || text[0].unicode() == 0x7F) return false;
    key = text[0];
  }
  // The range step runs just for keys that passed the first; a backspace comes out of it unchanged
  // and is left to the edit.
  if (FilterNumericKey(edit_->text(), key, decimals_, sign_) && ranged_)
    FilterNumericKeyInRange(edit_, maximum_, minimum_, key);
  return key.unicode() == 0;
}
