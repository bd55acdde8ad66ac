#pragma once
#include <cstdint>

#include <QColor>
#include <QDialog>
#include <QFont>

#include "foundation/font.h"

class QComboBox;
class QFontDialog;

// Stored colours keep the layout 0x00BBGGRR.
QColor ToQColor(std::int32_t storedColour);
std::int32_t ToStoredColour(const QColor& colour);

// The font settings as a Qt font (face, size, styles); the colour is separate in Qt.
QFont ToQFont(const CFont& font);
// Takes face, size and styles from the Qt font and the colour; a colour that equals the stored one keeps the
// stored value as it was.
void CopyFromQFont(CFont& font, const QFont& qfont, const QColor& colour);

// Edits the font settings in the font dialog; true when the operator confirmed (the settings then hold the
// dialog's font), false when cancelled (the settings are unchanged).
bool EditWithDialog(CFont& font);

// The font dialog: face, style, size and effects, plus the colour of the text.
class CFontDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CFontDialog(const CFont& font, QWidget* parent = nullptr);

  QFont SelectedFont() const;
  QColor SelectedColour() const;
  void SetCurrentFont(const QFont& font);
  void SetCurrentColour(const QColor& colour);

  QFontDialog* FontChooser() const { return fonts_; }
  QComboBox* ColourChooser() const { return colours_; }

 private:
  QFontDialog* fonts_;
  QComboBox* colours_;
};
