/*
 * Shows the probe drop configurations as a list with six settings tabs below it, and carries the
 * shared settings between those tabs and the manager. CProbeDropConfigurationManagerFrame drives
 * the widget: FillList fills and sorts the rows and then calls LoadSettings, while ApplyChanges
 * runs the shared apply and then SaveSettings. Both settings methods work on the startup mode and
 * the manager's global configuration and end with the naming frame. LoadSettings has to run before
 * SaveSettings, or the start values of the controls would replace the stored settings.
 */
#include "probes/ui/probe_drop_configuration_manager_frame.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_ui_text.h"
#include "location/ui/location_element_frame.h"
#include "probes/ui/probe_drop_custom_fields_frame.h"
#include "probes/ui/probe_drop_naming_frame.h"

namespace {

QGroupBox* MakeGroup(const char* caption, QWidget* parent) {
  auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
  return group;
}

// A radio button whose partners sit in another group box: its handler keeps the three exclusive.
QRadioButton* MakeLooseRadio(const char* caption, QWidget* parent) {
  auto* radio = new QRadioButton(QString::fromLatin1(caption), parent);
  radio->setAutoExclusive(false);
  return radio;
}

// The left margin of 20 pixels sets the explanation in from the radio button above it, and word
// wrap lets a long one continue on further lines.
QLabel* MakeNote(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setWordWrap(true);
  label->setContentsMargins(20, 0, 0, 0);
  return label;
}

}  // namespace

// Builds the tabs and their controls with start values only; the stored settings arrive with
// LoadSettings. The manager must be valid already at this point, because the naming and custom
// fields frames are given its objects during construction.
TProbeDropConfigurationManagerFrame::TProbeDropConfigurationManagerFrame(CProbeDropConfigurationManager* manager,
                                                                         CSystemComponentFrame* callbacks)
    : TSystemComponentFrame(callbacks), manager(manager), callbacks(callbacks) {
  resize(700, 400);
  // SortByCaption compares column 0, and ShowElement writes columns 1 and 2, so the order of these
  // headings is bound to both methods.
  ListView->setColumnCount(3);
  ListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Probe Configuration"),
                             QStringLiteral("Data Acquisition Device")});
  for (int column = 0; column < 3; ++column) ListView->setColumnWidth(column, 150);

  PageControl = new QTabWidget(this);
  // The tabs reach to 10 + 685 = 695 and 162 + 233 = 395, which leaves 5 pixels free at the right
  // and at the bottom of the 700 by 400 frame.
  PageControl->setGeometry(10, 162, 685, 233);
  // Six tabs on 685 pixels: a slightly smaller font keeps them all in sight.
  QFont tabFont = PageControl->tabBar()->font();
  // The application's font may be sized in pixels, when it has no point size to scale.
  if (tabFont.pixelSize() > 0)
    tabFont.setPixelSize(std::max(1, qRound(tabFont.pixelSize() * 0.85)));
  else
    tabFont.setPointSizeF(tabFont.pointSizeF() * 0.85);
  // A font of 12 pixels becomes qRound(10.2) = 10 pixels and one of 10 points becomes 8.5 points.
  // The lower limit of 1 is there because Qt refuses a pixel size of 0.
  PageControl->tabBar()->setFont(tabFont);
  // The pages are created without a parent; addTab below hands them to the tab widget, which then
  // owns them.
  TabSheetStartup = new QWidget;
  TabSheetDisplay = new QWidget;
  TabSheetNaming = new QWidget;
  TabSheetDefaultInfo = new QWidget;
  TabSheetCustomFields = new QWidget;
  TabSheetLocation = new QWidget;
  PageControl->addTab(TabSheetStartup, QStringLiteral("Probe Drop Startup"));
  PageControl->addTab(TabSheetDisplay, QStringLiteral("Probe Drop Display"));
  PageControl->addTab(TabSheetNaming, QStringLiteral("Probe Drop Naming"));
  PageControl->addTab(TabSheetDefaultInfo, QStringLiteral("Default Info"));
  PageControl->addTab(TabSheetCustomFields, QStringLiteral("Custom Info Fields"));
  PageControl->addTab(TabSheetLocation, QStringLiteral("Location Entry"));

  // Probe Drop Startup.
  {
    auto* page = new QVBoxLayout(TabSheetStartup);
    QGroupBox* group = MakeGroup("When starting a new probe drop:", TabSheetStartup);
    page->addWidget(group);
    auto* rows = new QVBoxLayout(group);
    rows->setSpacing(2);
    // Adds one radio button with its explanation below it. The three buttons share the group box
    // as parent, so Qt's automatic exclusion works among them and they need no click handlers,
    // unlike the location buttons.
    auto addChoice = [&](const char* caption, const char* explanation) {
      auto* radio = new QRadioButton(QString::fromLatin1(caption), group);
      rows->addWidget(radio);
      rows->addWidget(MakeNote(explanation, group));
      return radio;
    };
    RadioButtonSelectEachTime = addChoice(
        "Select the probe drop configuration each time",
        "one of the above probe drop configurations will have to be selected each time a probe drop is started.");
    RadioButtonSelectEverything =
        addChoice("Select all parts of the probe drop configuration each time",
                  "the probe configuration, data acquisition device, and other parameters will have to be selected "
                  "each time a probe drop is started.");
    RadioButtonSelectDefault = addChoice(
        "Select the default probe drop configuration",
        "the default probe drop configuration will be selected each time a probe drop is started.");
    rows->addStretch();
    // One choice is checked from the start, so SaveSettings still finds a startup mode when
    // LoadSettings matches none of the three.
    RadioButtonSelectEachTime->setChecked(true);
  }

  // Probe Drop Naming and Custom Info Fields: each frame fills its tab and edits the manager's own object.
  {
    // Both frames are created without a parent and get one when the layout of their page takes
    // them in. The naming frame takes part in LoadSettings and SaveSettings; the custom fields
    // frame does not, so its list is filled right here.
    FrameNaming = new TProbeDropNamingFrame(manager->GetNaming());
    auto* naming = new QVBoxLayout(TabSheetNaming);
    naming->setContentsMargins(0, 0, 0, 0);
    naming->addWidget(FrameNaming);
    FrameCustomFields = new TCustomFieldsFrame(manager->GetCustomFields());
    auto* fields = new QVBoxLayout(TabSheetCustomFields);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(FrameCustomFields);
    FrameCustomFields->FillList();
  }

  // Probe Drop Display.
  {
    auto* page = new QHBoxLayout(TabSheetDisplay);
    QGroupBox* data = MakeGroup("Data display", TabSheetDisplay);
    auto* grid = new QGridLayout(data);
    ComboBoxDefaultUnits = new QComboBox(data);
    ComboBoxDefaultDataFormat = new QComboBox(data);
    grid->addWidget(new QLabel(QStringLiteral("Units"), data), 0, 0);
    grid->addWidget(ComboBoxDefaultUnits, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Format"), data), 1, 0);
    grid->addWidget(ComboBoxDefaultDataFormat, 1, 1);
    // The empty row below takes up the spare height, which keeps the two combo rows together at
    // the top.
    grid->setRowStretch(2, 1);
    // LoadSettings selects by the numbers 0 and 1 given here, while SaveSettings asks whether the
    // current index is 0. Number and position therefore have to agree in both combos: a new item
    // placed before "Metric" or "Original" would make SaveSettings store the wrong choice.
    AddListItem(ComboBoxDefaultUnits, QStringLiteral("Metric"), 0);
    AddListItem(ComboBoxDefaultUnits, QStringLiteral("English"), 1);
    AddListItem(ComboBoxDefaultDataFormat, QStringLiteral("Original"), 0);
    AddListItem(ComboBoxDefaultDataFormat, QStringLiteral("Averaged"), 1);
    SelectItemByObject(0, ComboBoxDefaultUnits);
    SelectItemByObject(0, ComboBoxDefaultDataFormat);
    page->addWidget(data);

    QGroupBox* window = MakeGroup("Probe drop window", TabSheetDisplay);
    auto* checks = new QVBoxLayout(window);
    CheckBoxDefaultShowDisplayGraphical = new QCheckBox(QStringLiteral("Show graphical display"), window);
    CheckBoxDefaultShowTabularDisplay = new QCheckBox(QStringLiteral("Show tabular display"), window);
    CheckBoxDefaultShowProbeDropStatus = new QCheckBox(QStringLiteral("Show probe drop status"), window);
    checks->addWidget(CheckBoxDefaultShowDisplayGraphical);
    checks->addWidget(CheckBoxDefaultShowTabularDisplay);
    checks->addWidget(CheckBoxDefaultShowProbeDropStatus);
    checks->addStretch();
    page->addWidget(window);
  }

  // Default Info.
  {
    auto* page = new QHBoxLayout(TabSheetDefaultInfo);
    QGroupBox* basic = MakeGroup("Basic Drop Information", TabSheetDefaultInfo);
    auto* grid = new QGridLayout(basic);
    EditDefaultOperatorName = new QLineEdit(basic);
    EditProbeSerialNumber = new QLineEdit(basic);
    grid->addWidget(new QLabel(QStringLiteral("Operator Name"), basic), 0, 0);
    grid->addWidget(EditDefaultOperatorName, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Probe Serial Number"), basic), 1, 0);
    grid->addWidget(EditProbeSerialNumber, 1, 1);
    grid->setRowStretch(2, 1);
    page->addWidget(basic);

    QGroupBox* memo = MakeGroup("Memo", TabSheetDefaultInfo);
    auto* memoLayout = new QVBoxLayout(memo);
    Memo = new QPlainTextEdit(memo);
    // Without wrapping, a line on the screen is exactly one memo line as SaveSettings stores it.
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoLayout->addWidget(Memo);
    page->addWidget(memo);
  }

  // Location Entry.
  {
    auto* page = new QVBoxLayout(TabSheetLocation);
    page->setContentsMargins(6, 4, 6, 4);
    page->setSpacing(2);
    QGroupBox* fixed = MakeGroup("Default probe drop location entry", TabSheetLocation);
    auto* fixedRow = new QHBoxLayout(fixed);
    fixedRow->setContentsMargins(8, 2, 8, 4);
    // The choice with its three entries stacked under it: latitude and longitude at the choice's left edge,
    // the depth 6 pixels further left, each 5 pixels below the one above.
    auto* stack = new QWidget(fixed);
    RadioButtonEnterDefaultLocation = MakeLooseRadio("Enter the location below for each drop", stack);
    FrameLatitude = new TFrameLocationLatitude(stack);
    FrameLongitude = new TFrameLocationLongitude(stack);
    FrameOceanDepth = new TFrameLocationOceanDepth(stack);
    // The depth field sits at left - 6, so 6 is the smallest value that keeps it inside the stack,
    // at x = 0.
    const int left = 6;
    RadioButtonEnterDefaultLocation->setGeometry(QRect(QPoint(left, 0), RadioButtonEnterDefaultLocation->sizeHint()));
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first free row and +
    // 5 the gap. A button 20 pixels high at y = 0 has its bottom at 19, which puts the latitude at
    // 25.
    FrameLatitude->move(left, RadioButtonEnterDefaultLocation->geometry().bottom() + 1 + 5);
    FrameLongitude->move(left, FrameLatitude->geometry().bottom() + 1 + 5);
    FrameOceanDepth->move(left - 6, FrameLongitude->geometry().bottom() + 1 + 5);
    // The stack has no layout that could report a size, so its size is worked out from its
    // children. The rectangle starts out null, and uniting it with the first child gives just that
    // child's geometry.
    QRect taken;
    for (QWidget* field : {static_cast<QWidget*>(RadioButtonEnterDefaultLocation), static_cast<QWidget*>(FrameLatitude),
                           static_cast<QWidget*>(FrameLongitude), static_cast<QWidget*>(FrameOceanDepth)})
      taken |= field->geometry();
    // right() and bottom() are inclusive: a rightmost column of 259 needs a width of 260.
    stack->setFixedSize(taken.right() + 1, taken.bottom() + 1);
    for (QLabel* caption : {FrameLatitude->LabelLocation, FrameLongitude->LabelLocation, FrameOceanDepth->LabelOceanDepth}) {
      QFont plain = caption->font();
      plain.setBold(false);
      caption->setFont(plain);
    }
    fixedRow->addWidget(stack);
    fixedRow->addStretch();
    page->addWidget(fixed);

    QGroupBox* automatic = MakeGroup("Automatic probe drop location entry", TabSheetLocation);
    auto* automaticRows = new QVBoxLayout(automatic);
    automaticRows->setContentsMargins(8, 2, 8, 4);
    automaticRows->setSpacing(2);
    RadioButtonLaunchLocation =
        MakeLooseRadio("Enter location automatically from GPS device when probe drop launch is detected.", automatic);
    RadioButtonDeploymentLocation =
        MakeLooseRadio("Enter location from GPS device when probe is deployed. (New Drop Express button push)", automatic);
    automaticRows->addWidget(RadioButtonLaunchLocation);
    automaticRows->addWidget(RadioButtonDeploymentLocation);
    automaticRows->addWidget(
        new QLabel(QStringLiteral("(Note: Both options require location input to be configured and enabled)"), automatic));
    page->addWidget(automatic);
    page->addStretch();
    // The handlers hang on clicked, not toggled: setChecked raises toggled but not clicked. The
    // handlers can therefore set each other's buttons without calling one another, and
    // LoadSettings can check buttons without starting them.
    connect(RadioButtonEnterDefaultLocation, &QRadioButton::clicked, this,
            [this] { RadioButtonEnterDefaultLocationClick(); });
    connect(RadioButtonLaunchLocation, &QRadioButton::clicked, this, [this] { RadioButtonLaunchLocationClick(); });
    connect(RadioButtonDeploymentLocation, &QRadioButton::clicked, this,
            [this] { RadioButtonDeploymentLocationClick(); });
  }

  PageControl->setCurrentIndex(0);
}

// The five child frames go first, while the list frame part they sit beside still stands.
TProbeDropConfigurationManagerFrame::~TProbeDropConfigurationManagerFrame() {
  for (QWidget* child : {static_cast<QWidget*>(FrameCustomFields), static_cast<QWidget*>(FrameNaming),
                         static_cast<QWidget*>(FrameLatitude), static_cast<QWidget*>(FrameLongitude),
                         static_cast<QWidget*>(FrameOceanDepth)}) {
    // Taken out of its tab page first, the child is no longer among the widgets the page deletes
    // later, so it is destroyed exactly once.
    child->setParent(nullptr);
    delete child;
  }
}

// Follows the "Enter the location below" choice, both on a click and on loading. SaveSettings
// reads the three fields whether they are enabled or not.
void TProbeDropConfigurationManagerFrame::EnableLocationFields(bool enabled) {
  if (enabled) {
    FrameLatitude->Enable();
    FrameLongitude->Enable();
    FrameOceanDepth->Enable();
  } else {
    FrameLatitude->Disable();
    FrameLongitude->Disable();
    FrameOceanDepth->Disable();
  }
}

// A click always leaves a radio button checked; these three are not auto-exclusive, so their handlers keep
// them apart across the two group boxes.
void TProbeDropConfigurationManagerFrame::RadioButtonEnterDefaultLocationClick() {
  // With auto-exclusion off, a click on a button that is already checked unchecks it. Setting it
  // again here keeps the choice from vanishing on a second click.
  RadioButtonEnterDefaultLocation->setChecked(true);
  EnableLocationFields(true);
  RadioButtonLaunchLocation->setChecked(false);
  RadioButtonDeploymentLocation->setChecked(false);
}

void TProbeDropConfigurationManagerFrame::RadioButtonLaunchLocationClick() {
  RadioButtonLaunchLocation->setChecked(true);
  // The position is to come from the GPS device in this mode, so the default entries are locked;
  // the deployment choice below does the same.
  EnableLocationFields(false);
  RadioButtonEnterDefaultLocation->setChecked(false);
  RadioButtonDeploymentLocation->setChecked(false);
}

void TProbeDropConfigurationManagerFrame::RadioButtonDeploymentLocationClick() {
  RadioButtonDeploymentLocation->setChecked(true);
  EnableLocationFields(false);
  RadioButtonEnterDefaultLocation->setChecked(false);
  RadioButtonLaunchLocation->setChecked(false);
}

void TProbeDropConfigurationManagerFrame::LoadSettings() {
  CProbeDropConfiguration& global = manager->GetGlobalConfiguration();
  // The first mode that answers true wins, and checking its button unchecks the other two. If none
  // answers true, the button checked before stays.
  if (manager->IsStartupModeSelectEverything())
    RadioButtonSelectEverything->setChecked(true);
  else if (manager->IsStartupModeSelectEachTime())
    RadioButtonSelectEachTime->setChecked(true);
  else if (manager->IsStartupModeSelectDefault())
    RadioButtonSelectDefault->setChecked(true);

  SelectItemByObject(global.UsesSecondDisplayUnits() ? 1 : 0, ComboBoxDefaultUnits);
  SelectItemByObject(global.UsesSecondDataFormat() ? 1 : 0, ComboBoxDefaultDataFormat);
  EditDefaultOperatorName->setText(ToQString(global.GetOperatorName()));
  EditProbeSerialNumber->setText(ToQString(global.GetProbeSerialNumber()));
  CheckBoxDefaultShowDisplayGraphical->setChecked(global.ShowsGraphicalDisplay());
  CheckBoxDefaultShowTabularDisplay->setChecked(global.ShowsTabularDisplay());
  CheckBoxDefaultShowProbeDropStatus->setChecked(global.ShowsInformation());

  // The three buttons mirror three separate flags of the global configuration. No click handler
  // runs here, so the fields have to be enabled or disabled explicitly afterwards.
  RadioButtonLaunchLocation->setChecked(global.UsesLaunchLocationEntry());
  RadioButtonDeploymentLocation->setChecked(global.UsesDeploymentLocationEntry());
  RadioButtonEnterDefaultLocation->setChecked(global.UsesDefaultLocationEntry());
  EnableLocationFields(global.UsesDefaultLocationEntry());
  FrameLongitude->SetValue(global.GetDefaultLongitude());
  FrameLatitude->SetValue(global.GetDefaultLatitude());
  FrameOceanDepth->SetDepth(global.GetDefaultOceanDepth());

  QStringList lines;
  for (const std::string& line : global.GetMemoLines()) lines << ToQString(line);
  // The lines are joined with a break between them and none at the end, so the lines "a" and "b"
  // show as two lines without an empty third one. No memo lines give an empty text.
  Memo->setPlainText(lines.join(QLatin1Char('\n')));
  FrameNaming->LoadSettings();
}

// Writes the tabs back in the counterpart of LoadSettings; a setting added to one method needs its
// partner in the other, or it is lost or reset on the next apply.
void TProbeDropConfigurationManagerFrame::SaveSettings() {
  CProbeDropConfiguration& global = manager->GetGlobalConfiguration();
  if (RadioButtonSelectEverything->isChecked())
    manager->SetStartupModeSelectEverything();
  else if (RadioButtonSelectEachTime->isChecked())
    manager->SetStartupModeSelectEachTime();
  else if (RadioButtonSelectDefault->isChecked())
    manager->SetStartupModeSelectDefault();

  if (ComboBoxDefaultUnits->currentIndex() == 0)
    global.UseFirstDisplayUnits();
  else
    global.UseSecondDisplayUnits();
  if (ComboBoxDefaultDataFormat->currentIndex() == 0)
    global.UseFirstDataFormat();
  else
    global.UseSecondDataFormat();
  global.SetOperatorName(ToAnsiString(EditDefaultOperatorName->text()));
  global.SetProbeSerialNumber(ToAnsiString(EditProbeSerialNumber->text()));
  global.SetShowGraphicalDisplay(CheckBoxDefaultShowDisplayGraphical->isChecked());
  global.SetShowTabularDisplay(CheckBoxDefaultShowTabularDisplay->isChecked());
  global.SetShowInformation(CheckBoxDefaultShowProbeDropStatus->isChecked());
  // All three flags are written, the false ones too, so that an earlier choice does not stay set
  // beside the new one.
  global.SetLaunchLocationEntry(RadioButtonLaunchLocation->isChecked());
  global.SetDeploymentLocationEntry(RadioButtonDeploymentLocation->isChecked());
  global.SetDefaultLocationEntry(RadioButtonEnterDefaultLocation->isChecked());
  // An empty or unreadable angle is out of every range, so the stored one stays.
  global.SetDefaultLatitude(FrameLatitude->GetValue());
  global.SetDefaultLongitude(FrameLongitude->GetValue());
  global.SetDefaultOceanDepth(FrameOceanDepth->GetDepth());

  // AddMemoLine adds to what is there, so the old lines go first; with an empty text the memo
  // simply stays cleared.
  global.ClearMemo();
  const QString text = Memo->toPlainText();
  if (!text.isEmpty()) {
    // split returns at least one part, so back() has an element to look at. "a", an empty line,
    // "b" and a closing break split into four parts, of which the last is dropped; the empty line
    // in the middle is kept.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.back().isEmpty()) lines.removeLast();  // a closing line break opens no further line
    for (const QString& line : lines) global.AddMemoLine(ToAnsiString(line));
  }
  FrameNaming->SaveSettings();
}

CProbeDropConfigurationManagerFrame::CProbeDropConfigurationManagerFrame(CProbeDropConfigurationManager* manager)
    : CSystemComponentListFrame(manager) {
  // In the constructor body, virtual calls already reach this class's own GetFrame and
  // CreateFrameWidget, which they would not do from the base constructor.
  GetFrame()->PageControl->setCurrentIndex(0);
}

TProbeDropConfigurationManagerFrame* CProbeDropConfigurationManagerFrame::CreateFrameWidget() {
  // The widget keeps plain pointers to the manager and to this object, and LoadSettings and
  // SaveSettings go through the first, so the manager has to stay alive while they can be called.
  return new TProbeDropConfigurationManagerFrame(manager, this);
}

// The order matters: the rows must exist before one is selected, and the selection must be made
// before SortByCaption, which reads it and restores it. LoadSettings comes last and overwrites the
// tabs, so entries not yet stored by ApplyChanges are replaced on a refill.
void CProbeDropConfigurationManagerFrame::FillList() {
  CSystemComponentListFrame::FillList();
  // Each row was selected as it was added, so the last configuration of the collection ends selected.
  int last = 0;
  // Each pass overwrites the id, so ids 4, 7, 2 leave 2, the last in collection order and not the
  // highest. An empty collection leaves 0, which stands for no selection.
  for (auto it = manager->BeginConst(); it != manager->EndConst(); ++it) last = (*it)->GetId();
  if (last != 0) frame->SelectId(last);
  SortByCaption();
  frame->LoadSettings();
}

void CProbeDropConfigurationManagerFrame::ApplyChanges() {
  CSystemComponentListFrame::ApplyChanges();
  GetFrame()->SaveSettings();
}

// Sorts the rows of the widget only; the order of the manager's collection does not change.
void CProbeDropConfigurationManagerFrame::SortByCaption() {
  QTreeWidget* list = frame->ListView;
  // Read before the rows are taken out, since an item that leaves the tree takes its selection
  // with it.
  const int selected = frame->SelectedId();
  // takeTopLevelItem hands the item over without deleting it, so between here and addTopLevelItem
  // the rows belong to this vector; leaving early would leak them and empty the list.
  std::vector<QTreeWidgetItem*> rows;
  while (list->topLevelItemCount() > 0) rows.push_back(list->takeTopLevelItem(0));
  // The collator compares by the rules of the language in use instead of by character codes. The
  // stable sort leaves rows with equal captions in the order they had before.
  QCollator collator;
  std::stable_sort(rows.begin(), rows.end(),
                   [&collator](QTreeWidgetItem* a, QTreeWidgetItem* b) { return collator.compare(a->text(0), b->text(0)) < 0; });
  for (QTreeWidgetItem* row : rows) list->addTopLevelItem(row);
  if (selected != 0) frame->SelectId(selected);
}

void CProbeDropConfigurationManagerFrame::ShowElement(CProbeDropConfiguration& configuration,
                                                      QTreeWidgetItem* item) {
  if (!item) return;
  // The shared filler runs first, so that the two names written afterwards replace whatever it put
  // into columns 1 and 2.
  CSystemComponentListFrame::ShowElement(configuration, item);
  item->setText(1, ToQString(configuration.GetProbeConfigurationName()));
  item->setText(2, ToQString(configuration.GetDeviceName()));
}
