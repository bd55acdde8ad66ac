/*
 * Converts font settings between CFont and Qt and lets the operator edit them in a dialog built
 * from an embedded QFontDialog and a colour combo box. EditWithDialog drives the whole path: the
 * CFontDialog constructor loads the settings through ToQFont and ToQColor, the operator changes
 * the two choosers, and on acceptance CopyFromQFont writes both results back. The colour travels
 * beside the font on that path, since a QFont carries none.
 */
#include "foundation/ui/foundation_font_dialog.h"

#include <array>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "foundation/ui/foundation_ui_text.h"

namespace {

// The name becomes the entry's text in the colour combo box. Red sits in the low byte, so 0x000080
// is Maroon and 0x800000 is Navy.
struct NamedColour {
  const char* name;
  std::int32_t stored;  // 0x00BBGGRR
};

// The sixteen colours a font dialog offers.
constexpr std::array<NamedColour, 16> kColours{{{"Black", 0x000000},   {"Maroon", 0x000080}, {"Green", 0x008000},
                                                {"Olive", 0x008080},   {"Navy", 0x800000},   {"Purple", 0x800080},
                                                {"Teal", 0x808000},    {"Gray", 0x808080},   {"Silver", 0xC0C0C0},
                                                {"Red", 0x0000FF},     {"Lime", 0x00FF00},   {"Yellow", 0x00FFFF},
                                                {"Blue", 0xFF0000},    {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
                                                {"White", 0xFFFFFF}}};

QIcon Swatch(const QColor& colour) {
  QPixmap pixmap(16, 12);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

}  // namespace

// Bits above the low 24 are dropped: 0x01000080 gives red 128, green 0, blue 0, just as 0x00000080
// does.
QColor ToQColor(std::int32_t storedColour) {
  const auto value = static_cast<std::uint32_t>(storedColour);
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// Alpha has no place in the stored layout and is left out.
std::int32_t ToStoredColour(const QColor& colour) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(colour.red()) |
                                   (static_cast<std::uint32_t>(colour.green()) << 8) |
                                   (static_cast<std::uint32_t>(colour.blue()) << 16));
}

QFont ToQFont(const CFont& font) {
  QFont qfont(ToQString(font.GetName()));
  // setPointSize needs a size above zero; without one the font keeps Qt's default size.
  if (font.GetSize() > 0) qfont.setPointSize(font.GetSize());
  qfont.setBold(font.GetBold() != 0);
  qfont.setItalic(font.GetItalic() != 0);
  qfont.setUnderline(font.GetUnderline() != 0);
  qfont.setStrikeOut(font.GetStrikeOut() != 0);
  return qfont;
}

void CopyFromQFont(CFont& font, const QFont& qfont, const QColor& colour) {
  font.SetName(ToAnsiString(qfont.family()));
  // Compared as QColor so that bits ToQColor ignores survive: a stored 0x01000080 stays when
  // Maroon comes back, where a write would make it 0x00000080.
  if (ToQColor(font.GetColor()) != colour) font.SetColor(ToStoredColour(colour));
  // pointSize() is -1 for a font sized in pixels; the stored size then stays.
  if (qfont.pointSize() > 0) font.SetSize(qfont.pointSize());
  font.SetBold(qfont.bold() ? 1 : 0);
  font.SetItalic(qfont.italic() ? 1 : 0);
  font.SetUnderline(qfont.underline() ? 1 : 0);
  font.SetStrikeOut(qfont.strikeOut() ? 1 : 0);
}

bool EditWithDialog(CFont& font) {
  CFontDialog dialog(font);
  if (dialog.exec() != QDialog::Accepted) return false;
  CopyFromQFont(font, dialog.SelectedFont(), dialog.SelectedColour());
  return true;
}

CFontDialog::CFontDialog(const CFont& font, QWidget* parent) : QDialog(parent) {
  setWindowModality(Qt::ApplicationModal);
  setWindowTitle(QStringLiteral("Font"));

  fonts_ = new QFontDialog(this);
  // A native dialog could not be embedded, and the buttons below serve font and colour together.
  fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  // Qt::Widget turns the chooser from a window of its own into a child that the layout can place.
  fonts_->setWindowFlags(Qt::Widget);

  colours_ = new QComboBox(this);
  for (const NamedColour& named : kColours)
    colours_->addItem(Swatch(ToQColor(named.stored)), QString::fromLatin1(named.name), ToQColor(named.stored));

  auto* colourRow = new QHBoxLayout;
  auto* colourLabel = new QLabel(QStringLiteral("&Color:"), this);
  colourLabel->setBuddy(colours_);
  colourRow->addWidget(colourLabel);
  colourRow->addWidget(colours_);
  colourRow->addStretch();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fonts_);
  layout->addLayout(colourRow);
  layout->addWidget(buttons);

  // Set last: SetCurrentColour searches the combo box, so the named colours must be in it already.
  SetCurrentFont(ToQFont(font));
  SetCurrentColour(ToQColor(font.GetColor()));
}

QFont CFontDialog::SelectedFont() const { return fonts_->currentFont(); }

QColor CFontDialog::SelectedColour() const { return colours_->currentData().value<QColor>(); }

void CFontDialog::SetCurrentFont(const QFont& font) { fonts_->setCurrentFont(font); }

void CFontDialog::SetCurrentColour(const QColor& colour) {
  // The lookup goes by the QColor in the item data; a colour without an entry gets one, so that
  // SelectedColour returns it unchanged.
  int index = colours_->findData(colour);
  if (index < 0) {
    colours_->addItem(Swatch(colour), QStringLiteral("Custom"), colour);
    index = colours_->count() - 1;
  }
  colours_->setCurrentIndex(index);
}
