/*
 * Edits a graph display and its profiles in place, on two tab pages. LoadFromDisplay copies the
 * display's settings into the controls; selecting a profile row makes it currentProfile and loads
 * its options, axes, colours and line styles. Most edits reach the display or profile as soon as
 * they are made, while typed axis ranges wait in their boxes for CommitRanges. Loading sets the
 * same controls, so handlers listen to signals raised by the operator alone, write back the value
 * just read, or are held off by the loading flag. List rows and profiles are tied together by the
 * profile's name.
 */
#include "displays/ui/graphgenerator_configuration_frame.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>

#include "displays/ui/display_qt_canvas.h"
#include "foundation/text_codec.h"
#include "foundation/ui/foundation_column_widths.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/user_interaction.h"

namespace {

constexpr int kCustom = -2;  // the colour lists' custom entry

// Texts and values are paired by index, in the order the list shows them, which is not the order
// of the stored values: row 3, "Bottom 1 - Left", stands for 4, and row 0, "Hidden", for 12. A
// change to one array needs the same change in the other.
const char* const kHorizontalPositions[13] = {"Hidden",          "Bottom 1 - Center", "Bottom 2 - Center", "Bottom 1 - Left",
                                              "Bottom 2 - Left", "Bottom 1 - Right",  "Bottom 2 - Right",  "Top 1 - Center",
                                              "Top 2 - Center",  "Top 1 - Left",      "Top 2 - Left",      "Top 1 - Right",
                                              "Top 2 - Right"};
constexpr int kHorizontalValues[13] = {12, 0, 1, 4, 5, 2, 3, 6, 7, 10, 11, 8, 9};
const char* const kVerticalPositions[3] = {"Hidden", "Left", "Right"};
constexpr int kVerticalValues[3] = {2, 0, 1};

// The way back from CanvasText: a profile name shown in a row is turned into the displays' own
// characters again before a profile is looked up by it.
std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

// The sample of a line style as the style lists show it: a mark 5 pixels wide at x 10, a line from 5 to 20,
// black, and white on a selected item.
QPixmap DrawLineStyleSample(int id, const QColor& color) {
  QPixmap pixmap(24, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(color);
  const int mid = 8;
  // Ids 0 to 3 are marks alone, 4 to 7 the same marks with a line through them, and 8 is the line
  // without a mark. The remainder picks the mark: 0 filled circle, 1 filled square, 2 hollow
  // circle, 3 hollow square. Id 6 gives 6 % 4 = 2, a hollow circle, and the line is added below
  // because 6 lies between 4 and 8.
  const int mark = id >= 0 && id <= 7 ? id % 4 : -1;
  if (mark >= 0) {
    p.setBrush(mark == 0 || mark == 1 ? QBrush(color) : QBrush(Qt::NoBrush));
    const QRect box(10, mid - 2, 4, 4);
    if (mark == 0 || mark == 2)
      p.drawEllipse(box);
    else
      p.drawRect(box);
  }
  if (id >= 4 && id <= 8) p.drawLine(5, mid, 20, mid);
  return pixmap;
}

QIcon DrawLineStyleItem(int id) {
  QIcon icon;
  icon.addPixmap(DrawLineStyleSample(id, Qt::black), QIcon::Normal);
  icon.addPixmap(DrawLineStyleSample(id, Qt::white), QIcon::Selected);
  return icon;
}

void FillLineStyleList(QComboBox* list) {
  list->clear();
  // The plain line comes first, so row and id differ: row 0 holds id 8 and row 1 holds id 0. The
  // id therefore travels as the item's data, and a style has to be selected and read through that
  // data and not through the row number.
  const int order[9] = {8, 0, 1, 2, 3, 4, 5, 6, 7};
  for (int id : order) list->addItem(DrawLineStyleItem(id), QString::fromLatin1(LineStyleName(static_cast<unsigned>(id))), id);
  list->setCurrentIndex(0);
}

// Returns the widget it was given, so that a control can be made bold in the same expression that
// creates it.
template <class TWidget>
TWidget* InBold(TWidget* widget) {
  QFont bold = widget->font();
  bold.setBold(true);
  widget->setFont(bold);
  return widget;
}

QLabel* FieldLabel(const QString& text, QWidget* parent) {
  auto* label = InBold(new QLabel(text, parent));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// The background of an edit or a list: white where it takes input, the frame's own colour while disabled.
void SetFieldBackground(QWidget* field, const QColor& colour) {
  QPalette colours = field->palette();
  colours.setColor(QPalette::Base, colour);
  // A list that cannot be typed into may be painted in the button colour instead of the base
  // colour, depending on the widget style, so a combo box gets both.
  if (qobject_cast<QComboBox*>(field)) colours.setColor(QPalette::Button, colour);
  field->setPalette(colours);
}

}  // namespace

// ---- Colour list

TColorBox::TColorBox(bool systemColors, QWidget* parent) : QComboBox(parent) {
  // The values hold blue in the high byte and red in the low one, the order CanvasColor unpacks:
  // 0x0000FF is red and 0xFF0000 is blue.
  const std::pair<const char*, TColor> named[] = {
      {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000},  {"Olive", 0x008080},   {"Navy", 0x800000},
      {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},   {"Silver", 0xC0C0C0},  {"Red", 0x0000FF},
      {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF}, {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
      {"White", 0xFFFFFF}, {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xF0CAA6}, {"Cream", 0xF0FBFF},
      {"Medium Gray", 0xA4A0A0}};
  for (const auto& [name, color] : named) AddColor(QString::fromLatin1(name), color);
  if (systemColors) AddColor(QStringLiteral("Button Face"), clBtnFace);
  addItem(QStringLiteral("Custom..."), kCustom);
  // The activated signal comes from the operator's choice and not from setCurrentIndex, so showing
  // a colour with SetColor does not raise ColorChanged and nothing is stored while a profile
  // loads.
  connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
    // The custom entry is a command and not a colour: it opens the colour dialog, starting from
    // the colour chosen before. The choosing flag keeps a second dialog from opening while the
    // first is up.
    if (itemData(index).toInt() == kCustom && !choosing) {
      choosing = true;
      const QColor chosen = QColorDialog::getColor(CanvasColor(static_cast<TColor>(itemData(previous).toInt())), this);
      choosing = false;
      // On cancel the list goes back to the earlier colour and ColorChanged is not raised, so the
      // stored colour stays as it was.
      if (!chosen.isValid()) {
        setCurrentIndex(previous);
        return;
      }
      SetColor(FromCanvasColor(chosen));
    }
    previous = currentIndex();
    emit ColorChanged();
  });
}

void TColorBox::AddColor(const QString& name, TColor color) {
  QPixmap swatch(16, 12);
  swatch.fill(CanvasColor(color));
  // New colours go in just before the custom entry, which keeps that entry last; until the
  // constructor has added it, they are appended. With the system colour included there are 21
  // colours in rows 0 to 20 and the custom entry in row 21, so the first chosen colour takes row
  // 21 and moves the custom entry to 22.
  insertItem(count() > 0 && itemData(count() - 1).toInt() == kCustom ? count() - 1 : count(), QIcon(swatch), name, color);
}

// Selects the row that carries this colour, adding a row called "Custom" when there is none. Added
// rows stay in the list, so showing the same colour again finds its row and adds no second one.
// The index is also kept in previous, the row to return to when the colour dialog is cancelled.
void TColorBox::SetColor(TColor color) {
  int index = findData(color);
  if (index < 0) {
    AddColor(QStringLiteral("Custom"), color);
    index = findData(color);
  }
  setCurrentIndex(index);
  previous = index;
}

TColor TColorBox::GetColor() const { return static_cast<TColor>(currentData().toInt()); }

// ---- Frame

TGraphGeneratorConfigurationFrame::TGraphGeneratorConfigurationFrame(CGraphGeneratorDisplay* display, QWidget* parent)
    : QWidget(parent), display(display) {
  FormDesign::ApplyFormDesign(this, {FormDesign::PointFont(QStringLiteral("Tahoma"), 8), FormDesign::Border::None,
                                     FormDesign::NoButtons, QSize(637, 551)});
  auto* layout = new QVBoxLayout(this);
  PageControl = new QTabWidget(this);
  layout->addWidget(PageControl);
  // Both pages have to be built and in the tab widget before the steps below: the line style lists
  // are created by BuildProfiles, and findChildren reaches just the controls that already belong
  // to this frame.
  PageControl->addTab(BuildDisplayOptions(), QStringLiteral("Display Options"));
  PageControl->addTab(BuildProfiles(), QStringLiteral("Profiles"));
  FillLineStyleList(ComboBoxCurrentFlightLineStyle);
  FillLineStyleList(ComboBoxDefaultLineStyle);
  PageControl->setCurrentIndex(0);
  // Colour lists are found here as well, since TColorBox is a QComboBox.
  for (QComboBox* list : findChildren<QComboBox*>()) SetFieldBackground(list, Qt::white);
  for (QLineEdit* edit : findChildren<QLineEdit*>()) SetFieldBackground(edit, Qt::white);
  // Grows past the design's size only where a substitute for the design's font needs more room than the
  // design gave (the program-wide font rule, foundation/ui/foundation_form_design.h): a box squashed or a
  // caption cut at the design's size.
  const QSize needed = sizeHint();
  resize(std::max(width(), needed.width()), std::max(height(), needed.height()));
}

TGraphGeneratorConfigurationFrame::~TGraphGeneratorConfigurationFrame() { currentProfile.reset(); }

QWidget* TGraphGeneratorConfigurationFrame::BuildDisplayOptions() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  // The three groups are bold; their colour lists keep the frame's face.
  auto* colors = InBold(new QGroupBox(QStringLiteral("Display Colors"), page));
  auto* grid = new QGridLayout(colors);
  // Ties each colour list to the member that keeps it and to the display's setter that receives
  // its colour. The setter is copied before it is captured, because this table is gone when the
  // handler runs.
  struct Entry {
    const char* label;
    TColorBox** box;
    void (CGraphGeneratorDisplay::*set)(TColor);
  };
  const Entry entries[] = {{"Gutter Color", &ColorBoxGutter, &CGraphGeneratorDisplay::SetGutterColor},
                           {"Background Color", &ColorBoxBackground, &CGraphGeneratorDisplay::SetBackgroundColor},
                           {"Scale Lines Color", &ColorBoxScaleLines, &CGraphGeneratorDisplay::SetScaleLineColor},
                           {"Cursor Color", &ColorBoxCursor, &CGraphGeneratorDisplay::SetCursorColor}};
  int row = 0;
  for (const Entry& e : entries) {
    grid->addWidget(FieldLabel(QString::fromLatin1(e.label), colors), row, 0);
    auto* box = new TColorBox(true, colors);
    box->setFont(font());
    *e.box = box;
    grid->addWidget(box, row++, 1);
    auto set = e.set;
    connect(box, &TColorBox::ColorChanged, this, [this, box, set] { (display->*set)(box->GetColor()); });
  }
  layout->addWidget(colors);
  auto* modes = new QHBoxLayout;
  auto* cursor = InBold(new QGroupBox(QStringLiteral("Cursor"), page));
  auto* cursorLayout = new QVBoxLayout(cursor);
  const char* cursorTexts[4] = {"Standard Crosshair Cursor", "Full Display Crosshair", "Full Display Horizontal Line",
                                "Full Display Vertical Line"};
  // Buttons are stored by mode but laid out in another order: the vertical line, mode 3, stands
  // above the horizontal line, mode 2. LoadFromDisplay uses the stored mode as the index into
  // CursorButtons.
  for (int mode : {0, 1, 3, 2}) {
    CursorButtons[mode] = InBold(new QRadioButton(QString::fromLatin1(cursorTexts[mode]), cursor));
    cursorLayout->addWidget(CursorButtons[mode]);
    connect(CursorButtons[mode], &QRadioButton::toggled, this, [this, mode](bool on) {
      // Changing the choice toggles two buttons, the old one off and the new one on; acting on the
      // second alone writes the mode once. LoadFromDisplay also gets here when it checks a button,
      // and then writes back the mode it has just read.
      if (on) display->SetCursorMode(static_cast<std::uint32_t>(mode));
    });
  }
  auto* highlight = InBold(new QGroupBox(QStringLiteral("Highlight Data Point"), page));
  auto* highlightLayout = new QVBoxLayout(highlight);
  const char* highlightTexts[4] = {"Closest To Cursor", "Along Vertical Line with Cursor",
                                   "Along Horizontal Line with Cursor", "Data Highlighting Disabled"};
  // As with the cursor, the index is the mode and the loop gives the order on screen: 0, 2, 1, 3.
  for (int mode : {0, 2, 1, 3}) {
    HighlightButtons[mode] = InBold(new QRadioButton(QString::fromLatin1(highlightTexts[mode]), highlight));
    highlightLayout->addWidget(HighlightButtons[mode]);
    connect(HighlightButtons[mode], &QRadioButton::toggled, this, [this, mode](bool on) {
      if (on) display->SetHighlightMode(static_cast<std::uint32_t>(mode));
    });
  }
  modes->addWidget(cursor);
  modes->addWidget(highlight);
  layout->addLayout(modes);
  layout->addStretch(1);
  return page;
}

// Builds the same set of controls for either axis and connects them to handlers that take the axis
// as a flag. The controls are written into the axis struct passed in, which LoadAxis, CommitRanges
// and EnableProfileControls then use.
QWidget* TGraphGeneratorConfigurationFrame::BuildAxisGroup(const QString& title, AxisControls& axis, QWidget* parent) {
  auto* group = new QGroupBox(title, parent);
  auto* grid = new QGridLayout(group);
  // The axis is told apart by address, so the argument has to be the frame's own Horizontal or
  // Vertical member; a copy of Vertical would be treated as the horizontal axis.
  const bool vertical = &axis == &Vertical;
  axis.Data = new QComboBox(group);
  axis.Position = new QComboBox(group);
  axis.Minimum = new QLineEdit(group);
  axis.Maximum = new QLineEdit(group);
  axis.UnitsMinimum = new QLabel(QStringLiteral("Units"), group);
  axis.UnitsMaximum = new QLabel(QStringLiteral("Units"), group);
  axis.Formats = new QComboBox(group);
  axis.Conversions = new QComboBox(group);
  axis.ScaleLines = InBold(new QCheckBox(QStringLiteral("Display Scale Lines"), group));
  const char* labels[] = {"Data", "Position", "Minimum", "Maximum", "Format", "Units"};
  QWidget* fields[] = {axis.Data, axis.Position, axis.Minimum, axis.Maximum, axis.Formats, axis.Conversions};
  for (int i = 0; i < 6; ++i) {
    QLabel* label = FieldLabel(QString::fromLatin1(labels[i]), group);
    // The first four captions, Data to Maximum, are remembered so that EnableProfileControls can
    // grey them along with their fields; Format and Units are left out of that.
    if (i < 4) axis.Labels.push_back(label);
    grid->addWidget(label, i, 0);
    grid->addWidget(fields[i], i, 1);
  }
  grid->addWidget(axis.UnitsMinimum, 2, 2);
  grid->addWidget(axis.UnitsMaximum, 3, 2);
  grid->addWidget(axis.ScaleLines, 6, 1);
  if (vertical)
    for (const char* text : kVerticalPositions) axis.Position->addItem(QString::fromLatin1(text));
  else
    for (const char* text : kHorizontalPositions) axis.Position->addItem(QString::fromLatin1(text));
  // The position list is filled and set before its signal is connected below, so building it does
  // not call PositionChanged.
  axis.Position->setCurrentIndex(0);
  for (const bool maximum : {false, true}) {
    QLineEdit* edit = maximum ? axis.Maximum : axis.Minimum;
    // While the operator types, the box is just coloured by whether the number would be accepted;
    // storing it is left to CommitRanges. The textEdited signal is not raised by setText, so
    // WriteRange does not come through here. The profile is tested first because ReadRangeEnd
    // dereferences it.
    connect(edit, &QLineEdit::textEdited, this, [this, edit, vertical, maximum] {
      double base = 0;
      ShowRangeValidity(edit, currentProfile && ReadRangeEnd(vertical, maximum, base));
    });
  }
  connect(axis.Data, QOverload<int>::of(&QComboBox::activated), this, [this, vertical] { DataChanged(vertical); });
  // Unlike activated, currentIndexChanged is also raised when code sets the index. That is why
  // PositionChanged has to look at the loading flag and the handlers of the other lists do not.
  connect(axis.Position, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          [this, vertical] { PositionChanged(vertical); });
  connect(axis.Formats, QOverload<int>::of(&QComboBox::activated), this, [this, vertical] { FormatChanged(vertical); });
  connect(axis.Conversions, QOverload<int>::of(&QComboBox::activated), this,
          [this, vertical] { ConversionChanged(vertical); });
  connect(axis.ScaleLines, &QCheckBox::toggled, this, [this, vertical](bool on) {
    if (!currentProfile) return;
    if (vertical)
      currentProfile->GetConfiguration().SetDisplayVerticalScaleLines(on);
    else
      currentProfile->GetConfiguration().SetDisplayHorizontalScaleLines(on);
  });
  return group;
}

QWidget* TGraphGeneratorConfigurationFrame::BuildProfiles() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* instructions = new QLabel(
      QStringLiteral("To display data using Graph Generator, add one or more profiles, and set the data fields for the "
                     "horizontal and vertical axis appropriately.  The options below correspond to the selected "
                     "profile only."),
      page);
  InBold(instructions);
  instructions->setWordWrap(true);
  instructions->setAlignment(Qt::AlignCenter);
  grid->addWidget(instructions, 0, 0, 1, 2);
  auto* selected = new QHBoxLayout;
  LabelSelectedProfileLabel = FieldLabel(QStringLiteral("Selected Profile:"), page);
  LabelSelectedProfile = new QLabel(page);
  selected->addWidget(LabelSelectedProfileLabel);
  selected->addWidget(LabelSelectedProfile, 1);
  grid->addLayout(selected, 1, 0, 1, 2);

  auto* listRow = new QHBoxLayout;
  ListView = new QTreeWidget(page);
  ListView->setColumnCount(3);
  ListView->setHeaderLabels({QStringLiteral("Profiles"), QStringLiteral("Horizontal Axis"), QStringLiteral("Vertical Axis")});
  ListView->setColumnWidth(0, 150);
  ListView->setColumnWidth(1, 185);
  ListView->setColumnWidth(2, 185);
  KeepDesignedColumnWidths(*ListView);
  ListView->setRootIsDecorated(false);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->setFixedHeight(93);
  listRow->addWidget(ListView, 1);
  auto* buttons = new QVBoxLayout;
  ButtonAddProfile = new QPushButton(QStringLiteral("Add Profile"), page);
  ButtonRemoveProfile = new QPushButton(QStringLiteral("Remove Profile"), page);
  ButtonRenameProfile = new QPushButton(QStringLiteral("Rename Profile"), page);
  for (QPushButton* b : {ButtonAddProfile, ButtonRemoveProfile, ButtonRenameProfile}) buttons->addWidget(b);
  buttons->addStretch(1);
  listRow->addLayout(buttons);
  grid->addLayout(listRow, 2, 0, 1, 2);
  connect(ButtonAddProfile, &QPushButton::clicked, this, [this] { ButtonAddProfileClick(); });
  connect(ButtonRemoveProfile, &QPushButton::clicked, this, [this] { ButtonRemoveProfileClick(); });
  connect(ButtonRenameProfile, &QPushButton::clicked, this, [this] { ButtonRenameProfileClick(); });
  // An empty selection, as clearSelection leaves it for a moment, is ignored, and currentProfile
  // keeps its value until another row is selected.
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] {
    const auto rows = ListView->selectedItems();
    if (rows.isEmpty()) return;
    // The ranges typed for the profile being left are confirmed first.
    if (currentProfile && rows.first()->text(0) != CanvasText(currentProfile->GetConfiguration().GetName()))
      CommitRanges();
    ListViewSelectItem(rows.first());
  });

  // Builds one group of four lists, two rows of a name list followed by its value list, and hands
  // the lists back through the pointer references. The colour list is made without the system
  // colour.
  auto styleGroup = [page](const QString& title, QComboBox*& colorName, TColorBox*& color, QComboBox*& styleName,
                           QComboBox*& style) {
    auto* group = new QGroupBox(title, page);
    auto* g = new QGridLayout(group);
    colorName = new QComboBox(group);
    color = new TColorBox(false, group);
    styleName = new QComboBox(group);
    style = new QComboBox(group);
    g->addWidget(FieldLabel(QStringLiteral("Color"), group), 0, 0);
    g->addWidget(colorName, 0, 1);
    g->addWidget(color, 0, 2);
    g->addWidget(FieldLabel(QStringLiteral("Style"), group), 1, 0);
    g->addWidget(styleName, 1, 1);
    g->addWidget(style, 1, 2);
    return group;
  };
  auto* left = new QVBoxLayout;
  left->addWidget(styleGroup(QStringLiteral("Profile Color/Line Styles for Current Probe Drops"),
                             ComboBoxCurrentFlightColorName, ColorBoxCurrentFlightColor,
                             ComboBoxCurrentFlightLineStyleName, ComboBoxCurrentFlightLineStyle));
  left->addWidget(styleGroup(QStringLiteral("Profile Color/Line Styles Defaults"), ComboBoxDefaultColorName,
                             ColorBoxDefaultColor, ComboBoxDefaultLineStyleName, ComboBoxDefaultLineStyle));
  connect(ComboBoxCurrentFlightColorName, QOverload<int>::of(&QComboBox::activated), this, [this] { ShowCurrentDropColor(); });
  connect(ComboBoxCurrentFlightLineStyleName, QOverload<int>::of(&QComboBox::activated), this,
          [this] { ShowCurrentDropLineStyle(); });
  connect(ColorBoxCurrentFlightColor, &TColorBox::ColorChanged, this, [this] { StoreCurrentDropColor(); });
  connect(ComboBoxCurrentFlightLineStyle, QOverload<int>::of(&QComboBox::activated), this,
          [this] { StoreCurrentDropLineStyle(); });
  connect(ComboBoxDefaultColorName, QOverload<int>::of(&QComboBox::activated), this, [this] { ShowDefaultColor(); });
  connect(ComboBoxDefaultLineStyleName, QOverload<int>::of(&QComboBox::activated), this, [this] { ShowDefaultLineStyle(); });
  connect(ColorBoxDefaultColor, &TColorBox::ColorChanged, this, [this] { StoreDefaultColor(); });
  connect(ComboBoxDefaultLineStyle, QOverload<int>::of(&QComboBox::activated), this, [this] { StoreDefaultLineStyle(); });

  auto* options = new QGroupBox(QStringLiteral("Options"), page);
  auto* optionsLayout = new QVBoxLayout(options);
  CheckBoxDisplay = InBold(new QCheckBox(QStringLiteral("Display Profile"), options));
  CheckBoxAutomaticallyScale = InBold(new QCheckBox(QStringLiteral("Automatically scale axis during launch"), options));
  CheckBoxDisplayDataPriorLaunch = InBold(new QCheckBox(QStringLiteral("Display data prior to launch"), options));
  CheckBoxDisplayDataAfterTermination = InBold(new QCheckBox(QStringLiteral("Display data after termination of probe drop"), options));
  using Setter = void (CProfileConfiguration::*)(bool);
  const std::pair<QCheckBox*, Setter> flags[] = {
      {CheckBoxDisplay, &CProfileConfiguration::SetDisplay},
      {CheckBoxAutomaticallyScale, &CProfileConfiguration::SetAutomaticallyScale},
      {CheckBoxDisplayDataPriorLaunch, &CProfileConfiguration::SetDisplayDataPriorToLaunch},
      {CheckBoxDisplayDataAfterTermination, &CProfileConfiguration::SetDisplayDataAfterTermination}};
  for (const auto& [box, set] : flags) {
    optionsLayout->addWidget(box);
    // Loading a profile raises toggled too. ListViewSelectItem has set currentProfile by then, so
    // the value just read goes back into the profile it came from.
    connect(box, &QCheckBox::toggled, this, [this, set = set](bool on) {
      if (currentProfile) (currentProfile->GetConfiguration().*set)(on);
    });
  }
  left->addWidget(options);
  grid->addLayout(left, 3, 0);
  auto* right = new QVBoxLayout;
  right->addWidget(BuildAxisGroup(QStringLiteral("Horizontal Axis"), Horizontal, page));
  right->addWidget(BuildAxisGroup(QStringLiteral("Vertical Axis"), Vertical, page));
  grid->addLayout(right, 3, 1);
  return page;
}

// ---- Position tables

int TGraphGeneratorConfigurationFrame::HorizontalPositionToIndex(int value) {
  for (int i = 0; i < 13; ++i)
    if (kHorizontalValues[i] == value) return i;
  return 0;
}

// The reverse lookup, index 9 giving 10. With no row selected the index is -1 and the result is 0,
// which is "Bottom 1 - Center" and not "Hidden".
int TGraphGeneratorConfigurationFrame::HorizontalPositionFromIndex(int index) {
  return index >= 0 && index < 13 ? kHorizontalValues[index] : 0;
}

// Same scheme as the horizontal table: 0 gives row 1, "Left", and an unknown value gives row 0,
// "Hidden".
int TGraphGeneratorConfigurationFrame::VerticalPositionToIndex(int value) {
  for (int i = 0; i < 3; ++i)
    if (kVerticalValues[i] == value) return i;
  return 0;
}

// An index outside the table gives 0, the value of "Left"; "Hidden" is 2.
int TGraphGeneratorConfigurationFrame::VerticalPositionFromIndex(int index) {
  return index >= 0 && index < 3 ? kVerticalValues[index] : 0;
}

// ---- Loading

bool TGraphGeneratorConfigurationFrame::Execute() {
  LoadFromDisplay();
  ShowControlInCloseDialog(this, "Graph Generator Configuration", [this] {
    CommitRanges();
    return true;
  });
  return true;
}

void TGraphGeneratorConfigurationFrame::LoadFromDisplay() {
  const std::uint32_t cursor = display->GetCursorMode();
  // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for a
  // moment on each button. With all of them cleared, a mode above 3 leaves no button checked
  // instead of the one from an earlier load.
  for (QRadioButton* b : CursorButtons) b->setAutoExclusive(false), b->setChecked(false), b->setAutoExclusive(true);
  if (cursor <= 3) CursorButtons[cursor]->setChecked(true);
  const std::uint32_t highlight = display->GetHighlightMode();
  for (QRadioButton* b : HighlightButtons) b->setAutoExclusive(false), b->setChecked(false), b->setAutoExclusive(true);
  if (highlight <= 3) HighlightButtons[highlight]->setChecked(true);
  ColorBoxGutter->SetColor(display->GetGutterColor());
  ColorBoxBackground->SetColor(display->GetBackgroundColor());
  ColorBoxScaleLines->SetColor(display->GetScaleLineColor());
  ColorBoxCursor->SetColor(display->GetCursorColor());
  // The data lists have to be filled before FillProfileList, because that selects the first
  // profile and LoadProfile then looks for the profile's data in them.
  FillDataList(Horizontal.Data);
  FillDataList(Vertical.Data);
  if (display->GetProfileCount() != 0) {
    EnableProfileControls(true);
    FillProfileList();
  } else {
    EnableProfileControls(false);
  }
}

// Each row carries the data id, which is what LoadProfile selects by and DataChanged stores.
// Without a profile factory the list stays empty.
void TGraphGeneratorConfigurationFrame::FillDataList(QComboBox* list) {
  list->clear();
  CGraphGeneratorProfileFactory* factory = display->GetProfileFactory();
  if (!factory) return;
  for (auto it = factory->SelectableDataArtifactsBegin(); it != factory->SelectableDataArtifactsEnd(); ++it)
    list->addItem(CanvasText((*it)->GetName()), (*it)->GetDataId());
  if (list->count() > 0) list->setCurrentIndex(0);
}

// The list view owns the new row. Column 0 is more than a caption: its text is the key by which
// the profile is found again, so it has to stay equal to the profile's name.
QTreeWidgetItem* TGraphGeneratorConfigurationFrame::AddProfileRow(CProfile& profile) {
  const CProfileConfiguration& c = profile.GetConfiguration();
  auto* row = new QTreeWidgetItem(ListView);
  row->setText(0, CanvasText(c.GetName()));
  row->setText(1, CanvasText(c.GetHorizontalDataName()));
  row->setText(2, CanvasText(c.GetVerticalDataName()));
  return row;
}

void TGraphGeneratorConfigurationFrame::FillProfileList() {
  ListView->clear();
  for (auto it = display->ProfilesBegin(); it != display->ProfilesEnd(); ++it) AddProfileRow(**it);
  if (ListView->topLevelItemCount() > 0) {
    QTreeWidgetItem* first = ListView->topLevelItem(0);
    // Selecting the row raises itemSelectionChanged, and that handler is what makes the first
    // profile current and loads it.
    ListView->setCurrentItem(first);
    first->setSelected(true);
    ListView->scrollToItem(first);
  }
}

void TGraphGeneratorConfigurationFrame::ListViewSelectItem(QTreeWidgetItem* row) {
  if (!row || row->text(0).isEmpty()) return;
  // currentProfile is set before loading because the check boxes write to it as they are set. When
  // no profile has the row's name it becomes empty, and the editing handlers then do nothing.
  currentProfile = display->FindProfile(FromQt(row->text(0)));
  if (currentProfile) LoadProfile(*currentProfile);
}

// Shows one profile in all the controls of the page. The colour and line style steps go through
// SelectedRowProfile and not through the argument, so this profile's row has to be the selected
// one when this is called.
void TGraphGeneratorConfigurationFrame::LoadProfile(CProfile& profile) {
  CProfileConfiguration& c = profile.GetConfiguration();
  LabelSelectedProfile->setText(CanvasText(c.GetName()));
  CheckBoxDisplay->setChecked(c.GetDisplay());
  CheckBoxDisplayDataAfterTermination->setChecked(c.GetDisplayDataAfterTermination());
  CheckBoxDisplayDataPriorLaunch->setChecked(c.GetDisplayDataPriorToLaunch());
  CheckBoxAutomaticallyScale->setChecked(c.GetAutomaticallyScale());
  SelectItemByObject(c.GetVerticalDataId(), Vertical.Data);
  SelectItemByObject(c.GetHorizontalDataId(), Horizontal.Data);
  LoadAxis(profile, false);
  LoadAxis(profile, true);
  ComboBoxCurrentFlightColorName->clear();
  ComboBoxCurrentFlightLineStyleName->clear();
  // Both name lists get a row per entry with the data set's id as its data, and CurrentDropEntry
  // uses that id to find the entry again. Adding to an empty list makes its first row current, so
  // the two calls after the loop show the first entry; with no entries they do nothing.
  for (auto it = profile.EntriesBegin(); it != profile.EntriesEnd(); ++it) {
    ComboBoxCurrentFlightColorName->addItem(CanvasText(it->mName), static_cast<int>(it->mDataSetId));
    ComboBoxCurrentFlightLineStyleName->addItem(CanvasText(it->mName), static_cast<int>(it->mDataSetId));
  }
  ShowCurrentDropColor();
  ShowCurrentDropLineStyle();
  ComboBoxDefaultColorName->clear();
  ComboBoxDefaultLineStyleName->clear();
  // Rows are numbered from 1 and entries from 0: "Launch 3" is row 2 and entry 2. The handlers
  // below use the row index directly as the entry number.
  for (unsigned i = 0; i < c.GetFlightColors().GetCount(); ++i)
    ComboBoxDefaultColorName->addItem(QStringLiteral("Launch %1").arg(i + 1));
  for (unsigned i = 0; i < c.GetFlightLineStyles().GetCount(); ++i)
    ComboBoxDefaultLineStyleName->addItem(QStringLiteral("Launch %1").arg(i + 1));
  ComboBoxDefaultColorName->setCurrentIndex(0);
  ComboBoxDefaultLineStyleName->setCurrentIndex(0);
  ShowDefaultColor();
  ShowDefaultLineStyle();
}

// Shows the stored ends of one axis as text. QLineEdit::setText clears the modified mark, so what
// is written here counts as untouched and CommitRanges does not store the rounded text back.
void TGraphGeneratorConfigurationFrame::WriteRange(bool vertical) {
  if (!currentProfile) return;
  const CProfileConfiguration& c = currentProfile->GetConfiguration();
  AxisControls& axis = vertical ? Vertical : Horizontal;
  const int flag = vertical ? 2 : 0;
  writingRange[flag] = true;
  axis.Minimum->setText(CanvasText(vertical ? c.FormatVerticalNumber(c.GetVerticalMinimum())
                                            : c.FormatHorizontalNumber(c.GetHorizontalMinimum())));
  writingRange[flag] = false;
  writingRange[flag + 1] = true;
  axis.Maximum->setText(CanvasText(vertical ? c.FormatVerticalNumber(c.GetVerticalMaximum())
                                            : c.FormatHorizontalNumber(c.GetHorizontalMaximum())));
  writingRange[flag + 1] = false;
}

void TGraphGeneratorConfigurationFrame::LoadAxis(CProfile& profile, bool vertical) {
  CProfileConfiguration& c = profile.GetConfiguration();
  AxisControls& axis = vertical ? Vertical : Horizontal;
  axis.ScaleLines->setChecked(vertical ? c.GetDisplayVerticalScaleLines() : c.GetDisplayHorizontalScaleLines());
  // Setting the index raises currentIndexChanged; the flag keeps PositionChanged from treating it
  // as the operator's choice.
  loading = true;
  axis.Position->setCurrentIndex(vertical ? VerticalPositionToIndex(c.GetVerticalAxisPosition())
                                          : HorizontalPositionToIndex(c.GetHorizontalAxisPosition()));
  loading = false;
  WriteRange(vertical);
  axis.Formats->clear();
  // Row 0 carries -1 in place of a formatter's id. It is shown when the axis has no formatter, and
  // also when its formatter is not in the list: findData then returns -1, which the maximum below
  // raises to 0.
  axis.Formats->addItem(QStringLiteral("Automatic"), -1);
  for (const auto& formatter : vertical ? c.GetVerticalFormats() : c.GetHorizontalFormats())
    if (formatter) axis.Formats->addItem(CanvasText(formatter->GetName()), formatter->GetId());
  const auto selected = vertical ? c.GetVerticalFormatter() : c.GetHorizontalFormatter();
  axis.Formats->setCurrentIndex(selected ? std::max(0, axis.Formats->findData(selected->GetId())) : 0);
  axis.Conversions->clear();
  for (const auto& conversion : vertical ? c.GetVerticalConversions() : c.GetHorizontalConversions())
    if (conversion) axis.Conversions->addItem(CanvasText(conversion->GetName()), conversion->GetId());
  // The last conversion is preselected, and stays so when the axis has none of its own; otherwise
  // the axis's conversion is selected next and its label is put beside both range boxes.
  if (axis.Conversions->count() > 0) axis.Conversions->setCurrentIndex(axis.Conversions->count() - 1);
  if (const auto conversion = vertical ? c.GetVerticalConversion() : c.GetHorizontalConversion()) {
    SelectItemByObject(conversion->GetId(), axis.Conversions);
    axis.UnitsMinimum->setText(CanvasText(conversion->GetLabel()));
    axis.UnitsMaximum->setText(CanvasText(conversion->GetLabel()));
  }
}

// ---- Editing

bool TGraphGeneratorConfigurationFrame::ReadRangeEnd(bool vertical, bool maximum, double& base) {
  const CProfileConfiguration& c = currentProfile->GetConfiguration();
  QLineEdit* edit = maximum ? (vertical ? Vertical.Maximum : Horizontal.Maximum)
                            : (vertical ? Vertical.Minimum : Horizontal.Minimum);
  if (!(vertical ? c.GetVerticalData() : c.GetHorizontalData())) return false;
  const double value = GetDoubleFromControl(edit);
  if (value == InvalidNumberInput || value == kNoValue) return false;
  const auto conversion = vertical ? c.GetVerticalConversion() : c.GetHorizontalConversion();
  base = conversion ? conversion->ConvertToBase(value) : value;
  return vertical ? (maximum ? c.IsValidVerticalMaximum(base) : c.IsValidVerticalMinimum(base))
                  : (maximum ? c.IsValidHorizontalMaximum(base) : c.IsValidHorizontalMinimum(base));
}

void TGraphGeneratorConfigurationFrame::ShowRangeValidity(QLineEdit* edit, bool valid) {
  QPalette colours = edit->palette();
  colours.setColor(QPalette::Base, valid ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xFF, 0x00, 0x00));
  edit->setPalette(colours);
}

// Stores the typed range ends of both axes in currentProfile. It has to run before anything that
// refills the boxes, switches the profile or changes the units in which they are read.
void TGraphGeneratorConfigurationFrame::CommitRanges() {
  if (!currentProfile) return;
  QLineEdit* edits[4] = {Horizontal.Minimum, Horizontal.Maximum, Vertical.Minimum, Vertical.Maximum};
  CProfileConfiguration& c = currentProfile->GetConfiguration();
  using Setter = bool (CProfileConfiguration::*)(const double&);
  const Setter setters[4] = {&CProfileConfiguration::SetHorizontalMinimum, &CProfileConfiguration::SetHorizontalMaximum,
                             &CProfileConfiguration::SetVerticalMinimum, &CProfileConfiguration::SetVerticalMaximum};
  for (int i = 0; i < 4; ++i) {
    // An end the operator did not touch keeps its stored value, never the rounded text it is shown as; one
    // the axis refuses (shown red) leaves the stored value as it was.
    double base = 0;
    // The index encodes the box: 2 and 3 are vertical, odd ones are maximums, so 3 is the vertical
    // maximum. Each end is checked right before it is stored, so a maximum is checked after the
    // new minimum of its axis is in place.
    if (edits[i]->isModified() && ReadRangeEnd(i >= 2, i % 2 == 1, base)) (c.*setters[i])(base);
    // The mark is cleared for a refused end as well, so the same text is not tried again until the
    // operator edits it.
    edits[i]->setModified(false);
  }
}

void TGraphGeneratorConfigurationFrame::DataChanged(bool vertical) {
  if (!currentProfile) return;
  AxisControls& axis = vertical ? Vertical : Horizontal;
  // The typed ends belong to the old data and its units, and LoadAxis below overwrites the boxes,
  // so they are stored first.
  CommitRanges();
  const int id = GetSelectedComboBoxObject(axis.Data);
  CProfileConfiguration& c = currentProfile->GetConfiguration();
  if (vertical)
    c.SetVerticalData(id);
  else
    c.SetHorizontalData(id);
  // The profile is told about the new data before the axis is loaded again, so that the formats,
  // conversions and range shown are those it has afterwards.
  currentProfile->OnAxisDataChanged();
  LoadAxis(*currentProfile, vertical);
  const auto rows = ListView->selectedItems();
  // Keeps the profile's row in step: column 1 names the horizontal data, column 2 the vertical.
  if (!rows.isEmpty()) rows.first()->setText(vertical ? 2 : 1, axis.Data->currentText());
}

void TGraphGeneratorConfigurationFrame::PositionChanged(bool vertical) {
  // The flag is set while LoadAxis or EnableProfileControls moves the list. Without it, clearing
  // the controls could store "Hidden" in a profile.
  if (loading || !currentProfile) return;
  CProfileConfiguration& c = currentProfile->GetConfiguration();
  if (vertical)
    c.SetVerticalAxisPosition(static_cast<CProfileConfiguration::EVAxisLabelPosition>(
        VerticalPositionFromIndex(Vertical.Position->currentIndex())));
  else
    c.SetHorizontalAxisPosition(static_cast<CProfileConfiguration::EHAxisLabelPosition>(
        HorizontalPositionFromIndex(Horizontal.Position->currentIndex())));
}

// Stores the chosen format, with -1 for the automatic one. The range boxes are not rewritten here
// and keep their text until the next WriteRange.
void TGraphGeneratorConfigurationFrame::FormatChanged(bool vertical) {
  if (!currentProfile) return;
  CProfileConfiguration& c = currentProfile->GetConfiguration();
  const int id = GetSelectedComboBoxObject(vertical ? Vertical.Formats : Horizontal.Formats);
  if (vertical)
    c.SetVerticalFormat(id);
  else
    c.SetHorizontalFormat(id);
}

void TGraphGeneratorConfigurationFrame::ConversionChanged(bool vertical) {
  if (!currentProfile) return;
  CProfileConfiguration& c = currentProfile->GetConfiguration();
  AxisControls& axis = vertical ? Vertical : Horizontal;
  // Typed ends are in the units shown when they were typed.
  CommitRanges();
  const int id = GetSelectedComboBoxObject(axis.Conversions);
  if (vertical)
    c.SetVerticalConversion(id);
  else
    c.SetHorizontalConversion(id);
  // The stored ends are in base units, so a change of units alters just how they are shown: the
  // boxes are written again and both unit labels follow.
  if (const auto conversion = vertical ? c.GetVerticalConversion() : c.GetHorizontalConversion()) {
    WriteRange(vertical);
    axis.UnitsMinimum->setText(CanvasText(conversion->GetLabel()));
    axis.UnitsMaximum->setText(CanvasText(conversion->GetLabel()));
  }
}

// ---- Colours and line styles

std::shared_ptr<CProfile> TGraphGeneratorConfigurationFrame::SelectedRowProfile() const {
  const auto rows = ListView->selectedItems();
  if (rows.isEmpty()) return nullptr;
  return display->FindProfile(FromQt(rows.first()->text(0)));
}

// Finds the entry that a name list points at, or null when there is no profile, no row or no entry
// with that id. The pointer leads into the profile's own entries while the shared pointer is
// dropped on return, so use it at once and do not keep it.
CProfileData* TGraphGeneratorConfigurationFrame::CurrentDropEntry(QComboBox* names) const {
  auto profile = SelectedRowProfile();
  if (!profile || names->currentIndex() < 0) return nullptr;
  auto entry = profile->FindEntry(names->currentData().toInt());
  return entry == profile->EntriesEnd() ? nullptr : &*entry;
}

void TGraphGeneratorConfigurationFrame::ShowCurrentDropColor() {
  // SetColor does not raise ColorChanged, so showing the colour does not store it again.
  if (CProfileData* entry = CurrentDropEntry(ComboBoxCurrentFlightColorName)) ColorBoxCurrentFlightColor->SetColor(entry->mColor);
}

void TGraphGeneratorConfigurationFrame::ShowCurrentDropLineStyle() {
  if (CProfileData* entry = CurrentDropEntry(ComboBoxCurrentFlightLineStyleName))
    SelectItemByObject(entry->mLineStyle, ComboBoxCurrentFlightLineStyle);
}

void TGraphGeneratorConfigurationFrame::StoreCurrentDropColor() {
  // Written straight into the profile's entry, the one chosen in the name list beside the colour.
  if (CProfileData* entry = CurrentDropEntry(ComboBoxCurrentFlightColorName)) entry->mColor = ColorBoxCurrentFlightColor->GetColor();
}

void TGraphGeneratorConfigurationFrame::StoreCurrentDropLineStyle() {
  if (CProfileData* entry = CurrentDropEntry(ComboBoxCurrentFlightLineStyleName))
    entry->mLineStyle = GetSelectedComboBoxObject(ComboBoxCurrentFlightLineStyle);
}

void TGraphGeneratorConfigurationFrame::ShowDefaultColor() {
  auto profile = SelectedRowProfile();
  const int i = ComboBoxDefaultColorName->currentIndex();
  // An empty list has index -1, which as an unsigned entry number would be 4294967295, so it is
  // kept out here and in the three methods that follow.
  if (profile && i >= 0)
    ColorBoxDefaultColor->SetColor(profile->GetConfiguration().GetFlightColors().GetEntry(static_cast<unsigned>(i)).GetColor());
}

void TGraphGeneratorConfigurationFrame::ShowDefaultLineStyle() {
  auto profile = SelectedRowProfile();
  const int i = ComboBoxDefaultLineStyleName->currentIndex();
  if (profile && i >= 0)
    SelectItemByObject(profile->GetConfiguration().GetFlightLineStyles().GetEntry(static_cast<unsigned>(i)).GetColor(),
                       ComboBoxDefaultLineStyle);
}

void TGraphGeneratorConfigurationFrame::StoreDefaultColor() {
  auto profile = SelectedRowProfile();
  const int i = ComboBoxDefaultColorName->currentIndex();
  if (profile && i >= 0)
    profile->GetConfiguration().GetFlightColors().GetEntry(static_cast<unsigned>(i)).SetColor(ColorBoxDefaultColor->GetColor());
}

void TGraphGeneratorConfigurationFrame::StoreDefaultLineStyle() {
  auto profile = SelectedRowProfile();
  const int i = ComboBoxDefaultLineStyleName->currentIndex();
  if (profile && i >= 0)
    profile->GetConfiguration().GetFlightLineStyles().GetEntry(static_cast<unsigned>(i)).SetColor(
        GetSelectedComboBoxObject(ComboBoxDefaultLineStyle));
}

// ---- Profiles

void TGraphGeneratorConfigurationFrame::ButtonAddProfileClick() {
  // Stores what was typed for the profile being left, before the new row is selected and the boxes
  // are refilled.
  CommitRanges();
  auto profile = display->NewProfile();
  QTreeWidgetItem* row = AddProfileRow(*profile);
  // Clearing first makes the selection below a real change, which runs the selection handler. It
  // finds the new profile by the name in its row, makes it current and loads it.
  ListView->clearSelection();
  ListView->setCurrentItem(row);
  row->setSelected(true);
  ListView->scrollToItem(row);
  // Needed for the first profile, since the controls are disabled while the display has none.
  EnableProfileControls(true);
}

void TGraphGeneratorConfigurationFrame::ButtonRemoveProfileClick() {
  if (display->GetProfileCount() == 0) {
    ::ShowMessage("There are no profiles to delete");
    return;
  }
  const auto rows = ListView->selectedItems();
  if (rows.isEmpty()) {
    ::ShowMessage("Please select a profile to delete");
    return;
  }
  QTreeWidgetItem* row = rows.first();
  // The row goes only after the display has removed the profile; if it refuses, the list is left
  // as it is.
  if (!display->RemoveProfile(FromQt(row->text(0)))) return;
  const int index = ListView->indexOfTopLevelItem(row);
  // The row above takes over, or the new first row when the first was removed: removing row 2
  // selects row 1, removing row 0 selects what was row 1. Both numbers are taken before the row is
  // deleted.
  const int next = index > 0 ? index - 1 : 0;
  // What was typed for the removed profile goes with it.
  for (QLineEdit* edit : {Horizontal.Minimum, Horizontal.Maximum, Vertical.Minimum, Vertical.Maximum})
    edit->setModified(false);
  // Deleting the selected row can change the selection and so run the handler that commits ranges,
  // which is why the modified marks are cleared before this.
  delete row;
  if (ListView->topLevelItemCount() > 0) {
    QTreeWidgetItem* select = ListView->topLevelItem(next);
    // Made current ahead of the selection, so the handler sees the same profile, skips the commit
    // and goes straight to loading it.
    currentProfile = display->FindProfile(FromQt(select->text(0)));
    ListView->clearSelection();
    ListView->setCurrentItem(select);
    select->setSelected(true);
  } else {
    // Must come before the controls are cleared: unchecking the boxes raises toggled, and with a
    // profile still current that would store false in it.
    currentProfile.reset();
    ListView->clearSelection();
    EnableProfileControls(false);
  }
}

void TGraphGeneratorConfigurationFrame::ButtonRenameProfileClick() {
  const auto rows = ListView->selectedItems();
  if (rows.isEmpty()) {
    ::ShowMessage("Please select a profile to rename");
    return;
  }
  QTreeWidgetItem* row = rows.first();
  auto profile = display->FindProfile(FromQt(row->text(0)));
  if (!profile) return;
  const std::string current = profile->GetConfiguration().GetName();
  // Asks until the name is free. An empty answer or the unchanged name ends it without renaming; a
  // name already in use brings the question back with the old name filled in.
  for (;;) {
    const std::string answer = ::InputTextBox("Pelagon", "Enter a new name for the profile", current);
    if (answer.empty() || answer == current) return;
    if (!display->HasProfile(answer)) {
      // The profile and its row are renamed together, because the row's text is how the profile is
      // found from then on.
      profile->GetConfiguration().SetName(answer);
      row->setText(0, CanvasText(answer));
      return;
    }
    ::ShowMessage("That name already exists. Please enter a new name.");
  }
}

// Enables or disables the controls that need a profile. Disabling also empties them, so nothing of
// the last profile stays on show; enabling leaves their contents to LoadProfile. Call it with
// false only when currentProfile is empty.
void TGraphGeneratorConfigurationFrame::EnableProfileControls(bool enable) {
  QList<QWidget*> controls = {CheckBoxDisplay, CheckBoxAutomaticallyScale, CheckBoxDisplayDataPriorLaunch,
                              CheckBoxDisplayDataAfterTermination, ComboBoxCurrentFlightColorName,
                              ComboBoxCurrentFlightLineStyle, LabelSelectedProfileLabel, LabelSelectedProfile};
  for (AxisControls* axis : {&Horizontal, &Vertical}) {
    controls << axis->ScaleLines << axis->Minimum << axis->Maximum << axis->Position << axis->Data;
    for (QLabel* label : axis->Labels) controls << label;
  }
  if (!enable) {
    // Moving the position lists to row 0 would otherwise reach PositionChanged.
    loading = true;
    for (QCheckBox* box : {CheckBoxDisplay, CheckBoxAutomaticallyScale, CheckBoxDisplayDataPriorLaunch,
                           CheckBoxDisplayDataAfterTermination, Horizontal.ScaleLines, Vertical.ScaleLines})
      box->setChecked(false);
    for (AxisControls* axis : {&Horizontal, &Vertical}) {
      for (int flag : {0, 1}) writingRange[(axis == &Vertical ? 2 : 0) + flag] = true;
      axis->Minimum->clear();
      axis->Maximum->clear();
      for (int flag : {0, 1}) writingRange[(axis == &Vertical ? 2 : 0) + flag] = false;
      axis->UnitsMinimum->clear();
      axis->UnitsMaximum->clear();
      axis->Position->setCurrentIndex(0);
      axis->Data->setCurrentIndex(axis->Data->count() > 0 ? 0 : -1);
    }
    LabelSelectedProfile->clear();
    ComboBoxCurrentFlightColorName->setCurrentIndex(ComboBoxCurrentFlightColorName->count() > 0 ? 0 : -1);
    loading = false;
  }
  for (QWidget* control : controls) control->setEnabled(enable);
  // Disabled fields take the window's colour; enabling paints them white again, which also removes
  // the red of a refused range.
  const QColor background = enable ? QColor(Qt::white) : palette().color(QPalette::Window);
  for (QWidget* field : std::initializer_list<QWidget*>{
           Horizontal.Minimum, Horizontal.Maximum, Vertical.Minimum, Vertical.Maximum, ComboBoxCurrentFlightColorName,
           Horizontal.Position, Vertical.Position, Horizontal.Data, Vertical.Data, ComboBoxCurrentFlightLineStyle})
    SetFieldBackground(field, background);
}

// The frame lives for this call and works on the display itself, so the changes are there when it
// returns.
void ShowGraphConfiguration(CGraphGeneratorDisplay& display) {
  TGraphGeneratorConfigurationFrame frame(&display);
  frame.Execute();
}
