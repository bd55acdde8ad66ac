#pragma once
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "bufr/descriptor_bit_image.h"

// A developer's form that appends bits, words and texts to a bit image by hand and logs its state after
// each step: the bit count as five digits, a blank, then every byte of the image in hexadecimal.
class TDescriptorBitImageTestForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDescriptorBitImageTestForm(QWidget* parent = nullptr);

  // "%05d " and every byte, the last (partly used or empty) one included, as two upper-case hex digits.
  std::string StateText() const;

  void ButtonClearClick();
  void ButtonClearDisplayClick();
  void ButtonAddBit1Click();
  void ButtonAddBit0Click();
  void ButtonAddWord8BitClick();
  void ButtonAddWord32BitClick();
  void ButtonAddStringClick();

  QPushButton *ButtonClear, *ButtonClearDisplay, *ButtonAddBit1, *ButtonAddBit0, *ButtonAddWord8Bit,
      *ButtonAddWord32Bit, *ButtonAddString;
  QLineEdit *EditAddWord8Bit, *EditAddWord32Bit, *EditAddWord32BitCount, *EditAddString;
  QPlainTextEdit *MemoBitImage, *Memo;

 private:
  void Log(const char* label, bool showBits = true);

  CDescriptorBitImage image;
};
