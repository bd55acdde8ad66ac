/*
 * Lets a user append bits, numbers and text to one bit image by hand and shows the outcome of
 * every click. Each button handler changes the member image and then calls Log, which adds a line
 * with StateText to Memo and rewrites MemoBitImage with the bits. Input that ReadNumber refuses
 * leaves the image alone, turns a field red and is logged without touching the bit view. The image
 * lives as long as the form, and only ButtonClearClick empties it.
 */
#include "bufr/ui/wmobufr_descriptor_bitimage_testform.h"

#include <QFontDatabase>
#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "foundation/text_codec.h"
#include "foundation/ui/foundation_form_design.h"

namespace {
// A signed 32-bit number, decimal or hexadecimal after "0x"; the hexadecimal form is the number's 32 bits.
bool ReadNumber(const QString& text, std::int32_t& value) {
  bool ok = false;
  const QString trimmed = text.trimmed();
  if (trimmed.startsWith("0x", Qt::CaseInsensitive)) {
    // With the prefix cut off, a bare "0x", which is the initial text of both word fields, leaves
    // an empty string, and the conversion reports failure.
    const qulonglong bits = trimmed.mid(2).toULongLong(&ok, 16);
    // Parsing in 64 bits makes a number of more than 32 bits recognisable, so it is refused
    // instead of being cut.
    if (!ok || bits > UINT32_MAX) return false;
    // Going through the unsigned type keeps the bit pattern: 0xFFFFFFFF becomes -1 and 0x80000000
    // becomes -2147483648.
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    return true;
  }
  // Decimal input must lie in the signed range, so 4294967295 is refused although 0xFFFFFFFF, the
  // same 32 bits, is accepted.
  const qlonglong number = trimmed.toLongLong(&ok, 10);
  if (!ok || number < INT32_MIN || number > INT32_MAX) return false;
  value = static_cast<std::int32_t>(number);
  return true;
}

void Colour(QLineEdit* edit, bool valid) {
  // An empty style sheet removes the red and gives the field its normal look back.
  edit->setStyleSheet(valid ? QString() : QString("QLineEdit { background-color: red; }"));
}
}  // namespace

TDescriptorBitImageTestForm::TDescriptorBitImageTestForm(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Bit Image Test Form");
  FormDesign::ApplyFormDesign(this, {font(), FormDesign::Border::Dialog, FormDesign::CloseButton,
                                     QSize(743, 668), FormDesign::Position::ScreenCentre});
  auto button = [this](const char* text, int x, int y) {
    auto* b = new QPushButton(text, this);
    b->setGeometry(x, y, 105, 25);
    return b;
  };
  auto edit = [this](const char* text, int x, int y, int width, int maxLength) {
    auto* e = new QLineEdit(text, this);
    e->setGeometry(x, y, width, 23);
    // A maxLength of 0 leaves the line edit's own default limit in place.
    if (maxLength > 0) e->setMaxLength(maxLength);
    return e;
  };
  ButtonClear = button("Clear", 8, 4);
  ButtonClearDisplay = button("Clear Display", 115, 4);
  ButtonAddBit1 = button("Add Bit 1", 8, 31);
  ButtonAddBit0 = button("Add Bit 0", 8, 58);
  ButtonAddWord8Bit = button("Add Word (8-Bit)", 8, 86);
  // Four characters hold "0x" and two hexadecimal digits; the 10 of the 32-bit field hold "0x" and
  // eight.
  EditAddWord8Bit = edit("0x", 115, 88, 70, 4);
  ButtonAddWord32Bit = button("Add Word (32-Bit)", 8, 113);
  EditAddWord32Bit = edit("0x", 115, 115, 70, 10);
  EditAddWord32BitCount = edit("", 193, 115, 30, 2);
  ButtonAddString = button("Add String", 8, 141);
  EditAddString = edit("", 115, 143, 200, 0);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  MemoBitImage = new QPlainTextEdit(this);
  MemoBitImage->setGeometry(8, 170, 727, 46);
  Memo = new QPlainTextEdit(this);
  Memo->setGeometry(8, 220, 727, 444);
  for (QPlainTextEdit* memo : {MemoBitImage, Memo}) {
    memo->setReadOnly(true);
    memo->setFont(fixed);
  }
  // The platform's substitute for the form's font can be wider than the one these places were laid out for:
  // at 105 pixels "Add Word (32-Bit)" would then be cut, and a cut caption hides which word width the button
  // appends. Only then do the left buttons widen to their widest caption and what stands right of them move
  // over by as much; while the captions fit, every control keeps its designed place.
  int extra = 0;
  const std::initializer_list<QPushButton*> column = {ButtonClear,       ButtonAddBit1,      ButtonAddBit0,
                                                      ButtonAddWord8Bit, ButtonAddWord32Bit, ButtonAddString};
  // As extra starts at 0, short captions never shrink the column. If the widest caption needs 120
  // pixels, extra is 120 - 105 = 15, and a field at x 115 moves to 130.
  for (QPushButton* b : column) extra = std::max(extra, b->sizeHint().width() - b->width());
  if (extra > 0) {
    for (QPushButton* b : column) b->resize(b->width() + extra, b->height());
    ButtonClearDisplay->resize(ButtonClearDisplay->width() + extra, ButtonClearDisplay->height());
    for (QWidget* moved : std::initializer_list<QWidget*>{
             ButtonClearDisplay, EditAddWord8Bit, EditAddWord32Bit, EditAddWord32BitCount, EditAddString})
      moved->move(moved->x() + extra, moved->y());
  }
  connect(ButtonClear, &QPushButton::clicked, this, [this] { ButtonClearClick(); });
  connect(ButtonClearDisplay, &QPushButton::clicked, this, [this] { ButtonClearDisplayClick(); });
  connect(ButtonAddBit1, &QPushButton::clicked, this, [this] { ButtonAddBit1Click(); });
  connect(ButtonAddBit0, &QPushButton::clicked, this, [this] { ButtonAddBit0Click(); });
  connect(ButtonAddWord8Bit, &QPushButton::clicked, this, [this] { ButtonAddWord8BitClick(); });
  connect(ButtonAddWord32Bit, &QPushButton::clicked, this, [this] { ButtonAddWord32BitClick(); });
  connect(ButtonAddString, &QPushButton::clicked, this, [this] { ButtonAddStringClick(); });
  // This logs the starting state, so it has to come after both memos exist.
  Log("Bit Image State     ");
}

std::string TDescriptorBitImageTestForm::StateText() const {
  char count[16];
  // The width of five is a minimum, not a limit: a 32-bit count can take ten digits, which with
  // the blank and the terminating zero still fit in 16 characters.
  std::snprintf(count, sizeof count, "%05u ", image.GetBitCount());
  std::string text = count;
  for (std::uint8_t byte : image.GetBytes()) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", byte);
    text += hex;
  }
  return text;
}

void TDescriptorBitImageTestForm::Log(const char* label, bool showBits) {
  // Every label is padded to 20 characters, so in the fixed-width font the counts and bytes of all
  // lines start in the same column.
  Memo->appendPlainText(QString::fromLatin1(label) + QString::fromStdString(StateText()));
  if (!showBits) return;
  std::string bits;
  image.AppendBitText(bits);
  MemoBitImage->setPlainText(QString::fromStdString(bits));
}

void TDescriptorBitImageTestForm::ButtonClearClick() {
  image.Clear();
  Log("Clear               ");
}

void TDescriptorBitImageTestForm::ButtonClearDisplayClick() {
  // The image itself is kept, and the emptied log starts again with a line giving its current
  // state.
  Memo->clear();
  Log("Bit Image State     ");
}

void TDescriptorBitImageTestForm::ButtonAddBit1Click() {
  image.AppendOneBit();
  Log("Add Bit 1           ");
}

void TDescriptorBitImageTestForm::ButtonAddBit0Click() {
  image.AppendZeroBit();
  Log("Add Bit 0           ");
}

void TDescriptorBitImageTestForm::ButtonAddWord8BitClick() {
  std::int32_t value = 0;
  if (!ReadNumber(EditAddWord8Bit->text(), value)) {
    // The red stays while the user types and goes away with the next number this button accepts.
    Colour(EditAddWord8Bit, false);
    Log("Add Word8bit error  ", false);
    return;
  }
  // Only the low eight bits count: 300 is appended as 44 (0x2C) and -1 as 255.
  image.AppendByte(static_cast<std::uint8_t>(value & 0xFF));
  Colour(EditAddWord8Bit, true);
  Log("Add Word8bit        ");
}

void TDescriptorBitImageTestForm::ButtonAddWord32BitClick() {
  std::int32_t value = 0, count = 0;
  // Both fields must hold a number. The count field starts empty, so the button reports an error
  // until a count is entered.
  if (!ReadNumber(EditAddWord32Bit->text(), value) || !ReadNumber(EditAddWord32BitCount->text(), count)) {
    Colour(EditAddWord32Bit, false);
    Log("Add Word32bit error ", false);
    return;
  }
  // A count outside 0 to 32 is taken as a full word, so 40 and -1 both give 32, while 0 stays 0.
  if (count < 0 || count > 32) count = 32;
  // The value is sign-extended to 64 bits first, so -1 is passed as 64 one bits together with the
  // count.
  image.AppendBits(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), static_cast<std::uint32_t>(count));
  Colour(EditAddWord32Bit, true);
  Log("Add Word32bit       ");
}

void TDescriptorBitImageTestForm::ButtonAddStringClick() {
  // Qt delivers UTF-8, in which "é" takes two bytes. In code page 1252 it is the single byte 0xE9,
  // so each character adds eight bits.
  image.AppendText(Utf8ToCp1252(EditAddString->text().toStdString()));
  Log("Add String          ");
}
