/*
 * Checks the conversion between CFont and Qt's font and colour types, and the dialog that edits a
 * CFont through them. EditWithDialog blocks until the dialog closes, so a ModalScript handler is
 * queued first to change the controls and then accept or reject. Flags return from Qt as 0 or 1,
 * and colours are stored as integers with red in the lowest byte.
 */
#include <QComboBox>
#include <QFontDialog>
#include <gtest/gtest.h>

#include "foundation/font.h"
#include "foundation/ui/foundation_font_dialog.h"
#include "modal_script.h"

namespace {

TEST(FontSettings, CopyToAndFromAQtFont) {
  CFont font;
  font.SetBold(1);
  font.SetUnderline(2);  // any non-zero flag counts as set
  font.SetSize(12);
  const QFont qfont = ToQFont(font);
  EXPECT_EQ(qfont.family(), "Tahoma");
  EXPECT_EQ(qfont.pointSize(), 12);
  EXPECT_TRUE(qfont.bold());
  EXPECT_FALSE(qfont.italic());
  EXPECT_TRUE(qfont.underline());
  EXPECT_FALSE(qfont.strikeOut());

  CFont back;
  CopyFromQFont(back, qfont, Qt::black);
  EXPECT_EQ(back.GetName(), "Tahoma");
  EXPECT_EQ(back.GetSize(), 12);
  EXPECT_EQ(back.GetBold(), 1);
  EXPECT_EQ(back.GetItalic(), 0);
  EXPECT_EQ(back.GetUnderline(), 1);
  EXPECT_EQ(back.GetStrikeOut(), 0);
  EXPECT_EQ(back.GetColor(), 0);
}

// The stored integer has blue above green above red, the reverse of the usual web notation:
// 0x123456 is red 0x56, green 0x34, blue 0x12.
TEST(FontSettings, ColoursKeepTheStoredLayout) {
  EXPECT_EQ(ToQColor(0x0000FF), QColor(Qt::red));
  EXPECT_EQ(ToQColor(0xFF0000), QColor(Qt::blue));
  EXPECT_EQ(ToQColor(0x123456), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(ToStoredColour(QColor(0x56, 0x34, 0x12)), 0x123456);

  // A colour the dialog hands back unchanged keeps its stored value, whatever its upper byte.
  CFont font;
  // QColor has no place for this upper byte, so converting back would lose it. CopyFromQFont must
  // therefore keep the stored value when the colour is the same.
  font.SetColor(static_cast<std::int32_t>(0xFF000008u));
  CopyFromQFont(font, ToQFont(font), ToQColor(font.GetColor()));
  EXPECT_EQ(font.GetColor(), static_cast<std::int32_t>(0xFF000008u));
}

TEST(FontSettings, TheDialogChangesTheSettingsOnlyWhenConfirmed) {
  CFont font;
  font.SetSize(11);
  const CFont before = font;
  {
    ModalScript script;
    script.Then<CFontDialog>([](CFontDialog* dialog) {
      // A colour is chosen before cancelling, so the test fails if the dialog writes to the font
      // before it is accepted.
      dialog->ColourChooser()->setCurrentIndex(dialog->ColourChooser()->findText("Blue"));
      dialog->reject();
    });
    EXPECT_FALSE(EditWithDialog(font));
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(font == before);
  }
  ModalScript script;
  script.Then<CFontDialog>([](CFontDialog* dialog) {
    EXPECT_EQ(dialog->SelectedColour(), QColor(Qt::black));
    EXPECT_EQ(dialog->SelectedFont().pointSize(), 11);
    QFont chosen = dialog->SelectedFont();
    chosen.setPointSize(14);
    chosen.setStrikeOut(true);
    dialog->SetCurrentFont(chosen);
    dialog->ColourChooser()->setCurrentIndex(dialog->ColourChooser()->findText("Blue"));
    dialog->accept();
  });
  EXPECT_TRUE(EditWithDialog(font));
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(font.GetSize(), 14);
  EXPECT_EQ(font.GetStrikeOut(), 1);
  EXPECT_EQ(font.GetColor(), 0xFF0000);
  EXPECT_FALSE(font.GetName().empty());
}

// Without an entry of its own, such a colour could not be shown as selected, and accepting the
// dialog would change it.
TEST(FontSettings, AColourOutsideTheListIsOffered) {
  CFont font;
  font.SetColor(0x123456);
  CFontDialog dialog(font);
  EXPECT_EQ(dialog.SelectedColour(), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(dialog.ColourChooser()->currentText(), "Custom");
}

}  // namespace
