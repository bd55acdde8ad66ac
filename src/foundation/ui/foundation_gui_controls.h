#pragma once
#include <string>

#include <QChar>
#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;

// Small helpers that the configuration screens use with their edits, combo boxes and list boxes. Item objects are
// kept as an int in each item's Qt::UserRole data.

// Lets digits and backspace through; "+"/"-" only when signs are allowed and the text is empty; "." only when
// decimals are allowed and the text has none. A refused key is set to 0. True when the key survived.
bool FilterNumericKey(const QString& text, QChar& key, bool decimals, bool sign);

// Applies a key that FilterNumericKey let through to the edit, keeping the edit's number within [minimum, maximum];
// a text whose leading number (0 when none) falls outside empties the edit. Typing over the whole text is not
// range-tested. The key is swallowed (set to 0), except a
// backspace, which the edit handles itself.
void FilterNumericKeyInRange(QLineEdit* edit, double maximum, double minimum, QChar& key);

// The control's text as an integer, or InvalidIntegerInput when it is not one.
int GetIntFromControl(const QWidget* control);
// The control's text as a number, or InvalidNumberInput when it is not one.
double GetDoubleFromControl(const QWidget* control);

// Adds the number as text and as the item's object, and selects it.
void AddComboItemNumber(QComboBox* combo, int number);
// Adds the text (Windows-1252) with its object and selects it.
void AddListItem(QComboBox* combo, const std::string& text, int object);
void AddListItem(QComboBox* combo, const QString& text, int object);

// The selected item's object, or InvalidIntegerInput when nothing is selected.
int GetSelectedListBoxObject(const QListWidget* list);
int GetSelectedComboBoxObject(const QComboBox* combo);

// Selects every item that carries the object in turn, so the last one stays selected; no match changes nothing.
void SelectItemByObject(int object, QComboBox* combo);

// Lets only digits be typed into an edit; other controls are left alone.
void SetEditNumbersOnly(QWidget* control);

// Binds the numeric key filters to an edit: every typed character goes through FilterNumericKey and, when a range
// is given, FilterNumericKeyInRange. The filter belongs to the edit.
class CNumericKeyFilter : public QObject {
  Q_OBJECT
 public:
  CNumericKeyFilter(QLineEdit* edit, bool decimals, bool sign);
  CNumericKeyFilter(QLineEdit* edit, bool decimals, bool sign, double minimum, double maximum);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edit_;
  bool decimals_;
  bool sign_;
  bool ranged_;
  double minimum_;
  double maximum_;
};
