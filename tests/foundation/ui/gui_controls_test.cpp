/*
 * Checks the helpers that restrict typing in number edits, read numbers from controls and attach
 * integers to combo and list items. Key filtering comes in three layers: FilterNumericKey judges
 * one key against the text, FilterNumericKeyInRange also applies the key and tests the resulting
 * value, and CNumericKeyFilter brings this to the key events of a live edit. The two functions
 * report through the key itself, which they set to null when the edit must not handle it any more.
 * Most tests run a table of cases through one function.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/invalid_value.h"
#include "foundation/ui/foundation_gui_controls.h"

namespace {

// The text before the key, the key, whether a decimal point and a sign are allowed, and whether
// the key should pass.
struct KeyCase {
  const char* text;
  char key;
  bool decimals;
  bool sign;
  bool passes;
};

// A sign passes only in front of the number and a point only once, each only if its flag allows
// it. Backspace passes too, as it must still reach the edit. The table calls for no check of the
// value; that is left to the range variant.
TEST(FilterNumericKey, LetsThroughOnlyWhatANumberCanTake) {
  const KeyCase cases[] = {
      {"", '5', false, false, true},     {"12", '0', false, false, true},  {"12", '\b', false, false, true},
      {"", '-', false, true, true},      {"", '+', false, true, true},     {"1", '-', false, true, false},
      {"", '-', false, false, false},    {"", '.', true, false, true},     {"1.5", '.', true, false, false},
      {"15", '.', false, false, false},  {"", 'a', true, true, false},     {"", ' ', true, true, false},
      {"-", '.', true, true, true},      {"1", 'e', true, true, false},
  };
  for (const KeyCase& c : cases) {
    QChar key(c.key);
    const bool passed = FilterNumericKey(QString::fromLatin1(c.text), key, c.decimals, c.sign);
    EXPECT_EQ(passed, c.passes) << c.text << " + " << c.key;
    // A refused key is set to null as well as reported by the result, so a caller that only looks
    // at the key drops it too.
    EXPECT_EQ(key.unicode(), passed ? static_cast<char16_t>(c.key) : 0) << c.text << " + " << c.key;
  }
}

// The edit's state before the key, the allowed range, and the text and caret expected afterwards.
struct RangeCase {
  const char* text;
  int selectionStart;  // -1: no selection, caret at cursor
  int selectionLength;
  int cursor;
  char key;
  double minimum;
  double maximum;
  const char* expected;
  int expectedCursor;  // -1: not checked
};

// The function does the edit's work itself: it puts the key in place of the selection or at the
// caret, and empties the edit if the new value is out of range. With "253" and the middle digit
// selected, '9' would make 293, above 255, so nothing is left, while '0' makes 203 and stays.
TEST(FilterNumericKeyInRange, AppliesTheKeyOrEmptiesTheEdit) {
  const RangeCase cases[] = {
      {"25", -1, 0, 2, '3', 0, 255, "253", 3},        // typed at the end, in range
      {"253", -1, 0, 3, '3', 0, 255, "", -1},         // out of range: the edit is emptied
      {"25", -1, 0, 0, '1', 0, 255, "125", 1},        // inserted at the caret
      {"253", 0, 3, 3, '9', 0, 255, "9", 1},          // over the whole text: no range test
      {"253", 0, 3, 3, '9', 300, 400, "9", 1},        // ... even when out of range
      {"253", 1, 1, 2, '9', 0, 255, "", -1},          // over part of the text: 293 is out of range
      {"253", 1, 1, 2, '0', 0, 255, "203", 2},        // ... 203 is in range
      {"", -1, 0, 0, '-', -500, 8900, "-", 1},        // a lone sign counts as 0
      {"-50", -1, 0, 3, '0', -500, 8900, "-500", 4},
      {"-500", -1, 0, 4, '1', -500, 8900, "", -1},
      {"12.", -1, 0, 3, '5', -500, 8900, "12.5", 4},
      // Every typed key is range-tested as it stands: below a minimum above 9 the edit is emptied.
      {"", -1, 0, 0, '1', 1000, 65535, "", -1},
      {"100", -1, 0, 3, '0', 1000, 65535, "1000", 4},
      {"6553", -1, 0, 4, '6', 1000, 65535, "", -1},
      {"70000", -1, 0, 0, '1', 1000, 65535, "", -1},
      {"", -1, 0, 0, '.', 0, 255, ".", 1},           // a lone point counts as 0
  };
  for (const RangeCase& c : cases) {
    QLineEdit edit;
    edit.setText(QString::fromLatin1(c.text));
    // setSelection also moves the caret to the end of the selection, so the cursor column is not
    // applied in those rows.
    if (c.selectionStart >= 0) edit.setSelection(c.selectionStart, c.selectionLength);
    else edit.setCursorPosition(c.cursor);
    QChar key(c.key);
    // The maximum comes before the minimum here, the opposite of CNumericKeyFilter's constructor.
    // Both are doubles, so the compiler would not notice a swap.
    FilterNumericKeyInRange(&edit, c.maximum, c.minimum, key);
    EXPECT_EQ(edit.text().toStdString(), c.expected) << c.text << " + " << c.key;
    // The key is consumed in each of these cases, also when the text was emptied; otherwise the
    // edit would insert the character a second time.
    EXPECT_EQ(key.unicode(), 0) << c.text << " + " << c.key;
    if (c.expectedCursor >= 0) {
      EXPECT_EQ(edit.cursorPosition(), c.expectedCursor) << c.text << " + " << c.key;
    }
  }
}

// Backspace is neither applied nor consumed: the key stays 8 and the text stays "25", so the edit
// deletes the character itself.
TEST(FilterNumericKeyInRange, LeavesBackspaceToTheEdit) {
  QLineEdit edit;
  edit.setText("25");
  QChar key(u'\b');
  FilterNumericKeyInRange(&edit, 255, 0, key);
  EXPECT_EQ(key.unicode(), 8);
  EXPECT_EQ(edit.text(), "25");
}

TEST(NumericKeyFilter, FiltersTypedKeysOfAnEdit) {
  QLineEdit port;
  new CNumericKeyFilter(&port, false, false, 0, 255);
  // The letter is refused, and so is the point because decimals are off. That leaves 2, 5 and 3,
  // and 253 is still within 255; one more 3 would make 2533, which empties the edit.
  QTest::keyClicks(&port, "2x5.3");
  EXPECT_EQ(port.text(), "253");
  QTest::keyClick(&port, '3');
  EXPECT_EQ(port.text(), "");
  QTest::keyClicks(&port, "12");
  QTest::keyClick(&port, Qt::Key_Backspace);
  EXPECT_EQ(port.text(), "1");

  QLineEdit altitude;
  // Without a range only the form of the number is checked: the second point and the trailing
  // minus are refused.
  new CNumericKeyFilter(&altitude, true, true);
  QTest::keyClicks(&altitude, "-1.2.5-");
  EXPECT_EQ(altitude.text(), "-1.25");

  // Ctrl with a letter types a control character, which is no digit: a keyboard paste, cut or select-all
  // does not reach the edit.
  QGuiApplication::clipboard()->setText("abc");
  QTest::keyClick(&altitude, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(altitude.text(), "-1.25");
  QTest::keyClick(&altitude, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&altitude, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(altitude.text(), "-1.25");
  QTest::keyClick(&altitude, Qt::Key_Left, Qt::ControlModifier);  // navigation still moves the caret
  // The text has five characters, so a caret below 5 has moved away from the end.
  EXPECT_LT(altitude.cursorPosition(), 5);
}

// One text with the results expected from the integer and the floating-point reader.
struct NumberCase {
  const char* text;
  int integer;
  double number;
};

// The whole text must be a number, apart from blanks around it, so "12a" gives nothing instead of
// 12. The integer reader also refuses forms only a double can take, such as "1.5" and "1e3", and
// 2147483648, which is one above the largest 32-bit int. Infinity, NaN and overflow such as
// "1e999" count as unreadable.
TEST(GetNumberFromControl, GivesTheNoValueResultsForUnreadableText) {
  const NumberCase cases[] = {
      {"", InvalidIntegerInput, InvalidNumberInput},
      {"abc", InvalidIntegerInput, InvalidNumberInput},
      {"1.5", InvalidIntegerInput, 1.5},
      {"-12", -12, -12.0},
      {"+7", 7, 7.0},
      {" 42 ", 42, 42.0},
      {"12a", InvalidIntegerInput, InvalidNumberInput},
      {"-", InvalidIntegerInput, InvalidNumberInput},
      {".", InvalidIntegerInput, InvalidNumberInput},
      {"+-3", InvalidIntegerInput, InvalidNumberInput},
      {"2147483648", InvalidIntegerInput, 2147483648.0},
      {"1e3", InvalidIntegerInput, 1000.0},
      {"inf", InvalidIntegerInput, InvalidNumberInput},
      {"nan", InvalidIntegerInput, InvalidNumberInput},
      {"0x10", InvalidIntegerInput, InvalidNumberInput},
      {"1e999", InvalidIntegerInput, InvalidNumberInput},
  };
  for (const NumberCase& c : cases) {
    QLineEdit edit(QString::fromLatin1(c.text));
    EXPECT_EQ(GetIntFromControl(&edit), c.integer) << '"' << c.text << '"';
    // Comparing with == works only because InvalidNumberInput is an ordinary number; a NaN would
    // not equal itself.
    EXPECT_EQ(GetDoubleFromControl(&edit), c.number) << '"' << c.text << '"';
  }
  // Labels are read like edits, while a widget that has no text gives the no-value result.
  QLabel label("300");
  EXPECT_EQ(GetIntFromControl(&label), 300);
  QWidget plain;
  EXPECT_EQ(GetIntFromControl(&plain), InvalidIntegerInput);
}

TEST(ComboAndListItems, CarryAnObjectPerItem) {
  QComboBox combo;
  EXPECT_EQ(GetSelectedComboBoxObject(&combo), InvalidIntegerInput);
  AddComboItemNumber(&combo, 42);
  EXPECT_EQ(combo.currentText(), "42");
  EXPECT_EQ(GetSelectedComboBoxObject(&combo), 42);
  // Adding an item also selects it, which Qt by itself does only for the first item of an empty
  // combo box. The byte 0xB0 is the degree sign in Latin-1, so narrow strings are not read as
  // UTF-8 here.
  AddListItem(&combo, std::string("m\xB0"), 7);
  EXPECT_EQ(combo.currentText(), QString::fromUtf8("m\u00B0"));
  EXPECT_EQ(GetSelectedComboBoxObject(&combo), 7);
  AddListItem(&combo, QStringLiteral("again"), 42);

  // Items 0 and 2 both carry 42.
  SelectItemByObject(42, &combo);
  EXPECT_EQ(combo.currentIndex(), 2);  // the later of two matches
  SelectItemByObject(5, &combo);
  EXPECT_EQ(combo.currentIndex(), 2);  // no match: unchanged
  combo.setCurrentIndex(-1);
  EXPECT_EQ(GetSelectedComboBoxObject(&combo), InvalidIntegerInput);

  QListWidget list;
  EXPECT_EQ(GetSelectedListBoxObject(&list), InvalidIntegerInput);
  auto* item = new QListWidgetItem("one", &list);
  // The list box helper reads its number from Qt::UserRole, so items made by hand must store it
  // there.
  item->setData(Qt::UserRole, 11);
  list.setCurrentRow(0);
  EXPECT_EQ(GetSelectedListBoxObject(&list), 11);
}

TEST(SetEditNumbersOnly, LetsOnlyDigitsBeTyped) {
  QLineEdit edit;
  SetEditNumbersOnly(&edit);
  QTest::keyClicks(&edit, "1a-2.3");
  EXPECT_EQ(edit.text(), "123");
  QLabel label;
  SetEditNumbersOnly(&label);  // not an edit: nothing happens
}

}  // namespace
