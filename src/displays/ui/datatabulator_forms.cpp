/*
 * Builds the Qt forms in which the operator sets up a data table: two small dialogs for the
 * interval and the levels of a row handler, and the larger form for the basis column, the data
 * columns and the data selector. In the small dialogs typed text is parsed, converted to the base
 * unit, checked against the basis range and handed to the handler on OK. The table form makes its
 * changes in a working copy, which replaces the caller's configuration only when its dialog is
 * accepted. List and combo items carry data, format, unit or handler ids, and the handlers read
 * those ids back to address the copy. The controls are refilled from the copy after a change, so
 * the copy has to be updated first.
 */
#include "displays/ui/datatabulator_forms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <sstream>

#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "units/data_conversion.h"
#include "units/formatter.h"

namespace {

// Uses a decimal point whatever the locale, and the stream's default of six significant digits, so
// 1013.256 is shown as 1013.26.
QString NumberText(double value) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << value;
  return QString::fromStdString(text.str());
}

// Without a conversion the typed number is taken to be in the base unit already.
double ToBase(const std::shared_ptr<CDataConversion>& conversion, double value) {
  return conversion ? conversion->ConvertToBase(value) : value;
}

// Only Cancel is connected here, because each form has to check or store its input before OK may
// close it. The row has no parent yet, so the caller must add it to a layout.
QHBoxLayout* Buttons(QDialog* dialog, QPushButton*& ok, QPushButton*& cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  ok = new QPushButton(QStringLiteral("OK"), dialog);
  cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
  ok->setFixedSize(75, 25);
  cancel->setFixedSize(75, 25);
  ok->setDefault(true);
  row->addWidget(ok);
  row->addWidget(cancel);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return row;
}

}  // namespace

// Reads a number written with the locale's decimal sign. The result is written to value even when
// the answer is false, so callers must look at the answer first.
bool ParseOperatorNumber(const QString& text, double& value) {
  QString t = text.trimmed();
  const QString decimal = QLocale().decimalPoint();
  if (decimal != QStringLiteral(".")) {
    // Where the decimal sign is a comma, "12,5" becomes "12.5" and is read as 12.5, while a typed
    // "12.5" is refused instead of being guessed at.
    if (t.contains(QLatin1Char('.'))) return false;
    t.replace(decimal, QStringLiteral("."));
  }
  bool ok = false;
  value = QLocale::c().toDouble(t, &ok);
  // Qt also parses words such as "inf" and "nan" as numbers; the finite test keeps them out of the
  // range checks and the handler.
  return ok && std::isfinite(value);
}

// ---- the two handler dialogs

namespace {

constexpr const char* kEmptyText = "The interval field is empty, please enter a value.";
constexpr const char* kInvalidText = "The interval field contains an invalid value, please re-enter.";
constexpr const char* kBelowText = "The interval entered is less than the minimum allowed value, please re-enter.";
constexpr const char* kAboveText = "The interval entered is greater than the maximum allowed value, please re-enter.";

QLabel* BoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

// The allowed range in the base unit: the basis element's default range, never below 0.
void AllowedRange(const CDataArtifacts& basis, double& minimum, double& maximum) {
  // An element ranging from -90 to 60 is offered here as 0 to 60, so a typed -5 is refused as too
  // small.
  minimum = std::max(0.0, basis.DefaultMinimum());
  maximum = basis.DefaultMaximum();
}

// "Type of data:", "Range:" and "Units:", their values left for the form to show.
QGridLayout* BasisLabels(QWidget* parent, QLabel*& type, QLabel*& range, QLabel*& units) {
  // The grid has no parent until the caller adds it to a layout. The three value labels stay empty
  // unless ShowBasis has something to put in them.
  auto* grid = new QGridLayout;
  type = new QLabel(parent);
  range = new QLabel(parent);
  units = new QLabel(parent);
  grid->addWidget(BoldLabel(QStringLiteral("Type of data:"), parent), 0, 0);
  grid->addWidget(type, 0, 1);
  grid->addWidget(BoldLabel(QStringLiteral("Range:"), parent), 1, 0);
  grid->addWidget(range, 1, 1);
  grid->addWidget(BoldLabel(QStringLiteral("Units:"), parent), 2, 0);
  grid->addWidget(units, 2, 1);
  grid->setColumnStretch(1, 1);
  return grid;
}

// The type of data, its allowed range and the unit, in the shown unit; the range and unit need a conversion.
void ShowBasis(const CDataArtifacts* basis, const std::shared_ptr<CDataConversion>& conversion, QLabel* type,
               QLabel* range, QLabel* units) {
  if (basis) {
    type->setText(ToQString(basis->GetName()));
    if (conversion) {
      double minimum = 0, maximum = 0;
      AllowedRange(*basis, minimum, maximum);
      range->setText(NumberText(conversion->ConvertFromBase(minimum)) + QStringLiteral(" - ") +
                     NumberText(conversion->ConvertFromBase(maximum)));
    }
  }
  if (conversion) units->setText(ToQString(conversion->GetName()));
}

// A refusal says why (nothing without a basis, where no range exists) and leaves the edit focused.
bool Refuse(QLineEdit* edit, const char* text) {
  if (text) ::ShowMessage(text);
  edit->setFocus();
  edit->selectAll();
  return false;
}

// The number typed in the shown unit.
bool ReadTypedValue(QLineEdit* edit, double& value) {
  // Blanks alone count as empty and get their own message rather than the one for an invalid
  // number.
  if (edit->text().trimmed().isEmpty()) return Refuse(edit, kEmptyText);
  if (!ParseOperatorNumber(edit->text(), value)) return Refuse(edit, kInvalidText);
  return true;
}

// A value in the base unit against the basis element's allowed range.
bool CheckBasisValue(QLineEdit* edit, const CDataArtifacts* basis, double base) {
  if (!basis) return Refuse(edit, nullptr);
  double minimum = 0, maximum = 0;
  AllowedRange(*basis, minimum, maximum);
  // Both ends are allowed: in a range of 0 to 60, the values 0 and 60 pass. An interval of 0
  // therefore gets through here and is caught by WhyRefused afterwards.
  if (base < minimum) return Refuse(edit, kBelowText);
  if (base > maximum) return Refuse(edit, kAboveText);
  return true;
}

}  // namespace

// ---- Specific Intervals

TRowHandlerForSpecificIntervalsForm::TRowHandlerForSpecificIntervalsForm(CRowHandlerForSpecificIntervals& handler,
                                                                         QWidget* parent)
    : QDialog(parent), handler(handler) {
  setWindowTitle(QStringLiteral("Data Selector"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BoldLabel(QStringLiteral("Enter the desired interval"), this));
  layout->addLayout(BasisLabels(this, LabelDataType, LabelRange, LabelUnits));
  EditInterval = new QLineEdit(this);
  layout->addWidget(EditInterval);
  layout->addLayout(Buttons(this, ButtonOK, ButtonCancel));
  // The dialog closes only when the interval was taken; after a refusal it stays open with the
  // typed text still in place.
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    if (ApplyInterval()) accept();
  });
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(11), FormDesign::Border::Dialog, FormDesign::NoButtons, QSize(219, 162),
             FormDesign::Position::ScreenCentre});
  FormDesign::SetTabOrder({EditInterval, ButtonOK, ButtonCancel});
  // Runs last because it writes into the labels and the edit created above.
  LoadControls();
}

void TRowHandlerForSpecificIntervalsForm::LoadControls() {
  ShowBasis(handler.GetBasisArtifacts(), handler.GetBasisConversion(), LabelDataType, LabelRange, LabelUnits);
  // The handler keeps its interval in the base unit, so it is converted for display; without a
  // conversion the edit stays empty.
  if (handler.GetBasisConversion())
    EditInterval->setText(NumberText(handler.GetBasisConversion()->ConvertFromBase(handler.GetInterval())));
}

bool TRowHandlerForSpecificIntervalsForm::ReadInterval(double& entry) { return ReadTypedValue(EditInterval, entry); }

bool TRowHandlerForSpecificIntervalsForm::CheckInterval(double base) {
  return CheckBasisValue(EditInterval, handler.GetBasisArtifacts(), base);
}

bool TRowHandlerForSpecificIntervalsForm::ApplyInterval() {
  double entry = 0;
  if (!ReadInterval(entry)) return false;
  // Converted before the checks, because both the allowed range and the handler work in the base
  // unit. With a unit 1000 times the base unit, a typed 0.5 is checked and stored as 500.
  const double base = ToBase(handler.GetBasisConversion(), entry);
  if (!CheckInterval(base)) return false;
  // The handler refuses more (no interval of 0, none that would make more rows than a table holds). Closed
  // as accepted, the dialog would report the interval taken while the handler kept its old one; the reason
  // is shown instead and the dialog stays open.
  const std::string reason = handler.WhyRefused(base);
  if (!reason.empty()) {
    ::ShowMessage(reason);
    EditInterval->setFocus();
    return false;
  }
  // WhyRefused has just tested the same value over the same range, so this call does take the
  // interval and recomputes the rows.
  handler.SetInterval(base);
  return true;
}

// The form writes to the handler only in ApplyInterval, so cancelling leaves interval and rows as
// they were.
bool ShowIntervalsForm(CRowHandlerForSpecificIntervals& handler) {
  TRowHandlerForSpecificIntervalsForm form(handler);
  return form.Execute();
}

// ---- User Defined Levels

TRowHandlerForUserDefinedIntervalsForm::TRowHandlerForUserDefinedIntervalsForm(
    CRowHandlerForUserDefinedIntervals& handler, QWidget* parent)
    : QDialog(parent), handler(handler) {
  setWindowTitle(QStringLiteral("User Defined Levels"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(BoldLabel(QStringLiteral("Enter the desired interval"), this));
  layout->addLayout(BasisLabels(this, LabelDataType, LabelRange, LabelUnits));
  auto* entryRow = new QHBoxLayout;
  EditEntry = new QLineEdit(this);
  ButtonAdd = new QPushButton(QStringLiteral("Add"), this);
  entryRow->addWidget(EditEntry, 1);
  entryRow->addWidget(ButtonAdd);
  layout->addLayout(entryRow);
  auto* listRow = new QHBoxLayout;
  ListBox = new QListWidget(this);
  auto* listButtons = new QVBoxLayout;
  ButtonRemove = new QPushButton(QStringLiteral("Remove"), this);
  ButtonClear = new QPushButton(QStringLiteral("Clear"), this);
  listButtons->addWidget(ButtonRemove);
  listButtons->addWidget(ButtonClear);
  listButtons->addStretch();
  listRow->addWidget(ListBox, 1);
  listRow->addLayout(listButtons);
  layout->addLayout(listRow);
  layout->addLayout(Buttons(this, ButtonOK, ButtonCancel));
  // Enter in the entry adds the level; OK is not the default here.
  ButtonOK->setDefault(false);
  // Qt makes push buttons in a dialog auto-default, so with only the default flag cleared OK would
  // still take over the Enter key on getting the focus.
  ButtonOK->setAutoDefault(false);
  ButtonAdd->setDefault(true);
  connect(ButtonAdd, &QPushButton::clicked, this, [this] { ButtonAddClick(); });
  connect(ButtonRemove, &QPushButton::clicked, this, [this] { ButtonRemoveClick(); });
  connect(ButtonClear, &QPushButton::clicked, this, [this] { ButtonClearClick(); });
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    // StoreLevels has nothing left to refuse, since each new level was checked when it was added,
    // so OK closes the dialog.
    if (StoreLevels()) accept();
  });
  ListBox->setFixedSize(189, 100);
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(11), FormDesign::Border::Dialog, FormDesign::NoButtons, QSize(287, 267),
             FormDesign::Position::ScreenCentre});
  FormDesign::SetTabOrder({EditEntry, ButtonAdd, ListBox, ButtonRemove, ButtonClear, ButtonOK, ButtonCancel});
  LoadControls();
}

void TRowHandlerForUserDefinedIntervalsForm::LoadControls() {
  ShowBasis(handler.GetBasisArtifacts(), handler.GetBasisConversion(), LabelDataType, LabelRange, LabelUnits);
  // The form edits its own list of levels in the base unit; the handler's list is not touched
  // until StoreLevels.
  levels.assign(handler.GetLevels().begin(), handler.GetLevels().end());
  RefreshLevelList();
}

// Keeps row i of the box showing levels[i], which ButtonRemoveClick depends on. Sorting must
// therefore happen before the box is filled.
void TRowHandlerForUserDefinedIntervalsForm::RefreshLevelList() {
  // Without a conversion the levels cannot be shown in a unit, so neither their order nor the box
  // is touched; StoreLevels still has them sorted by the handler.
  if (!handler.GetBasisConversion()) return;
  std::sort(levels.begin(), levels.end());
  levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
  ListBox->clear();
  // Repeats are judged on the exact base value, not on this text, so two levels that differ only
  // beyond six digits show alike but remain two rows.
  for (double level : levels) ListBox->addItem(NumberText(handler.GetBasisConversion()->ConvertFromBase(level)));
}

bool TRowHandlerForUserDefinedIntervalsForm::ReadEntry(double& entry) { return ReadTypedValue(EditEntry, entry); }

bool TRowHandlerForUserDefinedIntervalsForm::CheckEntry(double base) {
  return CheckBasisValue(EditEntry, handler.GetBasisArtifacts(), base);
}

bool TRowHandlerForUserDefinedIntervalsForm::ButtonAddClick() {
  double entry = 0;
  if (!ReadEntry(entry)) return false;
  const double base = ToBase(handler.GetBasisConversion(), entry);
  if (!CheckEntry(base)) return false;
  // Compared in the base unit, so "100" and "100.0" are the same level. The repeat is turned down
  // without a message and the entry keeps its text.
  if (std::find(levels.begin(), levels.end(), base) != levels.end()) return false;  // already listed
  levels.push_back(base);
  RefreshLevelList();
  // Emptied and focused again so that several levels can be typed one after the other with Enter.
  EditEntry->clear();
  EditEntry->setFocus();
  return true;
}

void TRowHandlerForUserDefinedIntervalsForm::ButtonRemoveClick() {
  const int row = ListBox->currentRow();
  // The current row is -1 when nothing is selected, and erasing at that position would be
  // undefined.
  if (row < 0 || row >= static_cast<int>(levels.size())) return;
  levels.erase(levels.begin() + row);
  RefreshLevelList();
}

void TRowHandlerForUserDefinedIntervalsForm::ButtonClearClick() {
  levels.clear();
  // Empties the box directly, because RefreshLevelList returns before its own clear when there is
  // no conversion.
  ListBox->clear();
}

bool TRowHandlerForUserDefinedIntervalsForm::StoreLevels() {
  // Text left in the entry box is not a level: only Add adds one.
  handler.GetLevels().assign(levels.begin(), levels.end());
  // The handler counts and answers its rows straight from this list, so putting it in order is all
  // that is needed; there is no row computation to repeat as there is for intervals.
  handler.NormaliseLevels();
  return true;
}

// Cancelling keeps the handler's levels, because additions and removals were made on the form's
// own list.
bool ShowLevelsForm(CRowHandlerForUserDefinedIntervals& handler) {
  TRowHandlerForUserDefinedIntervalsForm form(handler);
  return form.Execute();
}

// ---- Table configuration

TDataTabulatorConfigurationForm::TDataTabulatorConfigurationForm(CDataTabulatorConfiguration& configuration,
                                                                 QWidget* parent)
    : QWidget(parent), target(&configuration), copy(configuration) {
  // Set before the bold font is derived from it below, so that both fonts share the same face and
  // size.
  setFont(FormDesign::Tahoma(11));
  // Two groups, as the table is made: the basis column with the data selector that picks rows by it, then
  // the data columns with the selected column's settings.
  auto* layout = new QVBoxLayout(this);
  QFont bold = font();
  bold.setBold(true);
  auto* basisGroup = GroupBoxDataInterval =
      new QGroupBox(QStringLiteral("Basis Column / Data Selection"), this);
  basisGroup->setFont(bold);
  auto* columnsGroup = new QGroupBox(QStringLiteral("Columns"), this);
  columnsGroup->setFont(bold);
  layout->addWidget(basisGroup);
  layout->addWidget(columnsGroup, 1);
  // Labels stand right-aligned left of their control; the bold ones mark what the table cannot do without.
  const auto label = [this](const char* text, bool strong = false) {
    auto* made = new QLabel(QString::fromLatin1(text), this);
    made->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The weight is only noted here. The labels later inherit the bold font of their group, and
    // the loop further down reads this property to decide which of them stay bold.
    made->setProperty("strong", strong);
    return made;
  };

  auto* basisEditors = new QGridLayout(basisGroup);
  ComboBasis = new QComboBox(this);
  ComboBasisFormat = new QComboBox(this);
  ComboBasisUnit = new QComboBox(this);
  EditBasisWidth = new QLineEdit(this);
  ButtonBasisWidthDefault = new QPushButton(QStringLiteral("Set To Default"), this);
  EditBasisHeader = new QLineEdit(this);
  EditBasisMissingText = new QLineEdit(this);
  ComboDataSelector = new QComboBox(this);
  ButtonConfigureSelector = new QPushButton(QStringLiteral("Configure..."), this);
  basisEditors->addWidget(label("Basis Column", true), 0, 0);
  // Editors without a button span columns 1 and 2; in the width and selector rows column 2 holds
  // the button instead.
  basisEditors->addWidget(ComboBasis, 0, 1, 1, 2);
  basisEditors->addWidget(label("Format"), 1, 0);
  basisEditors->addWidget(ComboBasisFormat, 1, 1, 1, 2);
  basisEditors->addWidget(label("Units"), 2, 0);
  basisEditors->addWidget(ComboBasisUnit, 2, 1, 1, 2);
  basisEditors->addWidget(label("Column Header"), 3, 0);
  basisEditors->addWidget(EditBasisHeader, 3, 1, 1, 2);
  basisEditors->addWidget(label("Column Width"), 4, 0);
  basisEditors->addWidget(EditBasisWidth, 4, 1);
  basisEditors->addWidget(ButtonBasisWidthDefault, 4, 2);
  basisEditors->addWidget(label("Missing/Bad Data Identifier"), 5, 0);
  basisEditors->addWidget(EditBasisMissingText, 5, 1, 1, 2);
  basisEditors->addWidget(label("Data Selector"), 6, 0);
  basisEditors->addWidget(ComboDataSelector, 6, 1);
  basisEditors->addWidget(ButtonConfigureSelector, 6, 2);
  basisEditors->setColumnStretch(1, 1);

  // The table's columns on the left, what can still become one on the right, the buttons between.
  auto* columns = new QGridLayout(columnsGroup);
  LabelColumns = label("Columns", true);
  LabelColumns->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QLabel* labelAvailable = label("Available Data", true);
  labelAvailable->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  columns->addWidget(LabelColumns, 0, 0);
  columns->addWidget(labelAvailable, 0, 2);
  ListColumns = new QListWidget(this);
  columns->addWidget(ListColumns, 1, 0, 5, 1);
  ButtonAdd = new QPushButton(QStringLiteral("<< Add"), this);
  ButtonRemove = new QPushButton(QStringLiteral("Remove >>"), this);
  ButtonUp = new QPushButton(QStringLiteral("Move Up"), this);
  ButtonDown = new QPushButton(QStringLiteral("Move Down"), this);
  columns->addWidget(ButtonAdd, 1, 1);
  columns->addWidget(ButtonRemove, 2, 1);
  columns->addWidget(ButtonUp, 3, 1);
  columns->addWidget(ButtonDown, 4, 1);
  // The lists span rows 1 to 5 and the buttons fill rows 1 to 4, so the stretching fifth row takes
  // the spare height and keeps the buttons together at the top.
  columns->setRowStretch(5, 1);
  ListAvailable = new QListWidget(this);
  columns->addWidget(ListAvailable, 1, 2, 5, 1);

  auto* editors = new QGridLayout;
  ComboFormat = new QComboBox(this);
  ComboUnit = new QComboBox(this);
  EditWidth = new QLineEdit(this);
  ButtonWidthDefault = new QPushButton(QStringLiteral("Set To Default"), this);
  EditHeader = new QLineEdit(this);
  EditMissingText = new QLineEdit(this);
  // These labels are kept as members because EnableColumnControls greys them together with their
  // editors.
  LabelColumnFormat = label("Format", true);
  LabelColumnUnits = label("Units");
  LabelColumnHeader = label("Column Header", true);
  LabelColumnWidth = label("Column Width");
  LabelMissingDataIdentifier = label("Missing/Bad Data Identifier", true);
  editors->addWidget(LabelColumnFormat, 0, 0);
  editors->addWidget(ComboFormat, 0, 1, 1, 2);
  editors->addWidget(LabelColumnUnits, 1, 0);
  editors->addWidget(ComboUnit, 1, 1, 1, 2);
  editors->addWidget(LabelColumnHeader, 2, 0);
  editors->addWidget(EditHeader, 2, 1, 1, 2);
  editors->addWidget(LabelColumnWidth, 3, 0);
  editors->addWidget(EditWidth, 3, 1);
  editors->addWidget(ButtonWidthDefault, 3, 2);
  editors->addWidget(LabelMissingDataIdentifier, 4, 0);
  editors->addWidget(EditMissingText, 4, 1, 1, 2);
  editors->setColumnStretch(1, 1);
  // Until this call the editors' layout has no parent; adding it moves its widgets into the
  // Columns group, where the font loop below can find them.
  columns->addLayout(editors, 6, 0, 1, 3);
  // The groups' captions are bold; what they hold is not.
  QFont normal = bold;
  // The controls are created as children of the form and become children of a group when its
  // layout takes them. The loop must therefore come after the layouts are filled, or it would miss
  // controls and leave them bold.
  normal.setBold(false);
  for (QGroupBox* group : {basisGroup, columnsGroup})
    for (QWidget* inside : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      inside->setFont(inside->property("strong").toBool() ? bold : normal);

  // activated is sent for the operator's own choice and not when code sets the index, so refilling
  // a combo box does not write back into the copy. Formats and units belong to the element, so a
  // new basis reloads all its settings.
  connect(ComboBasis, &QComboBox::activated, this, [this] {
    copy.SetBasisColumn(ComboBasis->currentData().toInt());
    ShowBasisSettings();
  });
  // Another format or unit shows the new default header; the width edit keeps what it showed.
  connect(ComboBasisFormat, &QComboBox::activated, this, [this] {
    copy.SetBasisFormatter(ComboBasisFormat->currentData().toInt());
    ShowBasisHeader();
  });
  connect(ComboBasisUnit, &QComboBox::activated, this, [this] {
    copy.SetBasisConversion(ComboBasisUnit->currentData().toInt());
    ShowBasisHeader();
  });
  // textEdited is sent for typing and not for setText, so showing a width does not count as
  // entering one.
  connect(EditBasisWidth, &QLineEdit::textEdited, this, [this] { WidthTyped(EditBasisWidth, true); });
  connect(ButtonBasisWidthDefault, &QPushButton::clicked, this, [this] {
    copy.SetBasisColumnWidth(TabulatorNotSet);
    // Read back from the copy, because the edit has to show the resulting width and not the
    // TabulatorNotSet just passed in.
    EditBasisWidth->setText(QString::number(copy.GetBasisColumnWidth()));
  });
  connect(EditBasisHeader, &QLineEdit::textEdited, this, [this](const QString& text) {
    copy.SetBasisHeader(ToAnsiString(text));
    // The width is asked for again after each header change, so the edit keeps showing what the
    // copy answers for the new header.
    EditBasisWidth->setText(QString::number(copy.GetBasisColumn().GetWidth()));
  });
  connect(EditBasisMissingText, &QLineEdit::textEdited, this,
          [this](const QString& text) { copy.SetBasisMissingText(ToAnsiString(text)); });
  connect(ButtonAdd, &QPushButton::clicked, this, [this] {
    if (QListWidgetItem* item = ListAvailable->currentItem()) {
      // The new column goes in relative to the selected one; with nothing selected
      // SelectedColumnId gives TabulatorNotSet.
      const int selected = SelectedColumnId();
      copy.AddDataColumn(item->data(Qt::UserRole).toInt(), selected);
      FillDataColumns();
      FillAvailableData();
      ShowActiveColumn();
    }
  });
  connect(ButtonRemove, &QPushButton::clicked, this, [this] {
    copy.RemoveDataColumn(SelectedColumnId());
    FillDataColumns();
    FillAvailableData();
    // When the last column goes, the list is left empty and FillDataColumns sends no row change,
    // so the editors have to be cleared from here.
    ShowActiveColumn();
  });
  connect(ButtonUp, &QPushButton::clicked, this, [this] {
    // The copy moves the column first; MoveSelectedColumnItem then reads the new position from it
    // and makes the list follow.
    copy.MoveDataColumnUp(SelectedColumnId());
    MoveSelectedColumnItem();
  });
  connect(ButtonDown, &QPushButton::clicked, this, [this] {
    copy.MoveDataColumnDown(SelectedColumnId());
    MoveSelectedColumnItem();
  });
  connect(ComboDataSelector, &QComboBox::activated, this, [this] { SelectorChanged(); });
  connect(ButtonConfigureSelector, &QPushButton::clicked, this, [this] { copy.ConfigureRowHandler(); });
  connect(ListColumns, &QListWidget::currentRowChanged, this, [this] { ShowActiveColumn(); });
  connect(ComboFormat, &QComboBox::activated, this, [this] {
    copy.SetDataColumnFormatter(SelectedColumnId(), ComboFormat->currentData().toInt());
    // Reloads all the column's editors, not just the header as for the basis column, so the width
    // shown is also the one the copy now answers.
    ShowActiveColumn();
  });
  connect(ComboUnit, &QComboBox::activated, this, [this] {
    copy.SetDataColumnConversion(SelectedColumnId(), ComboUnit->currentData().toInt());
    ShowActiveColumn();
  });
  connect(EditWidth, &QLineEdit::textEdited, this, [this] { WidthTyped(EditWidth, false); });
  connect(ButtonWidthDefault, &QPushButton::clicked, this, [this] {
    const int id = SelectedColumnId();
    copy.SetDataColumnWidth(id, TabulatorNotSet);
    // With no column selected there is no width to read back, and the edit stays as it is.
    if (copy.HasDataColumn(id)) EditWidth->setText(QString::number(copy.GetDataColumnWidth(id)));
  });
  connect(EditHeader, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int id = SelectedColumnId();
    copy.SetDataColumnHeader(id, ToAnsiString(text));
    if (copy.HasDataColumn(id)) EditWidth->setText(QString::number(copy.GetDataColumnWidth(id)));
  });
  connect(EditMissingText, &QLineEdit::textEdited, this,
          [this](const QString& text) { copy.SetDataColumnMissingText(SelectedColumnId(), ToAnsiString(text)); });
  // Both lists as wide as the longest element name ("Temperature Calibrated (Noise Reduced)"), so that no name
  // is cut or needs the horizontal scroll bar.
  int widestName = 0;
  // Measured only now that the loop above has given the lists their normal font; before it they
  // would inherit the group's bold one and come out too wide.
  for (CDataArtifactsIterator it = copy.GetDataArtifacts(); !it.IsAtEnd(); it.Next())
    widestName =
        std::max(widestName, ListAvailable->fontMetrics().horizontalAdvance(ToQString(it.Current()->GetName())));
  for (QListWidget* list : {ListColumns, ListAvailable}) {
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // With a widest name of 240 pixels, a frame of 1, a scroll bar of 17 and no spacing this gives
    // 240 + 2 + 17 + 0 + 8 = 267. The scroll bar is counted in so that its appearance does not
    // cover a name.
    list->setMinimumWidth(widestName + 2 * list->frameWidth() + scrollBar + 2 * list->spacing() + 8);
  }
  // Needs the controls and connections above: selecting the first column sends the row change that
  // fills its editors.
  LoadFromConfiguration();
  // "Configure..." starts enabled whatever the handler (one without settings does nothing); it follows the
  // handler from the operator's first choice of a data selector on.
  ButtonConfigureSelector->setEnabled(true);
  // The basis group 201 pixels high, or what its rows need in a wider font.
  basisGroup->setFixedHeight(std::max(201, basisGroup->minimumSizeHint().height()));
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(11), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(542, 501)});
}

bool TDataTabulatorConfigurationForm::ShowInDialog() {
  // Starts afresh from the caller's configuration, so changes left in the copy by a cancelled
  // showing are dropped.
  copy = *target;
  LoadFromConfiguration();
  ButtonConfigureSelector->setEnabled(true);
  // Cancelling returns before the copy is handed over, which also discards a format that loading
  // itself stored.
  if (!ShowControlInOkCancelDialog(this, "Data Tabulator Configuration")) return false;
  StoreToConfiguration();
  return true;
}

void TDataTabulatorConfigurationForm::LoadFromConfiguration() {
  LoadBasisColumn();
  FillAvailableData();
  FillDataColumns();
  FillBasisFormats();
  FillDataSelector();
  // Must run before the check below, which reads the format this call leaves selected.
  ShowActiveColumn();
  // The format shown for the selected column is stored into it: a column whose own format is not among
  // those offered takes the last offered one.
  if (copy.HasDataColumn(SelectedColumnId()) && ComboFormat->currentIndex() >= 0) {
    copy.SetDataColumnFormatter(SelectedColumnId(), ComboFormat->currentData().toInt());
    // Shown again because the stored format can change what the copy answers for the column's
    // other settings.
    ShowActiveColumn();
  }
}

// The one place where the form changes the caller's configuration. target is a plain pointer, so
// that configuration has to outlive the form.
void TDataTabulatorConfigurationForm::StoreToConfiguration() { *target = copy; }

// The working copy takes each keystroke: only OK hands it on, so a half-typed width never reaches the table.
// A column keeps 0 to 50; the edit then shows the width kept, the caret after it.
void TDataTabulatorConfigurationForm::WidthTyped(QLineEdit* edit, bool basis) {
  const int typed = GetIntFromControl(edit);
  // Text that yields no number leaves both the copy and the edit alone, so the operator can go on
  // typing.
  if (typed == InvalidIntegerInput) return;
  const int id = SelectedColumnId();
  if (!basis && !copy.HasDataColumn(id)) return;
  if (basis)
    copy.SetBasisColumnWidth(static_cast<unsigned>(typed));
  else
    copy.SetDataColumnWidth(id, static_cast<unsigned>(typed));
  const int kept = basis ? copy.GetBasisColumnWidth() : copy.GetDataColumnWidth(id);
  // The text is rewritten only when the copy kept another number; doing it each time would throw
  // the caret to the end while the operator edits in the middle.
  if (kept == typed) return;
  edit->setText(QString::number(kept));
  edit->setCursorPosition(static_cast<int>(edit->text().size()));
}

// Gives the data id stored with the current item, or TabulatorNotSet when no item is current.
// Callers that read a column's settings test the id with HasDataColumn first.
int TDataTabulatorConfigurationForm::SelectedColumnId() const {
  QListWidgetItem* item = ListColumns->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : TabulatorNotSet;
}

void TDataTabulatorConfigurationForm::MoveSelectedColumnItem() {
  const int from = ListColumns->currentRow();
  const int to = copy.GetDataColumnIndex(SelectedColumnId());
  // At either end of the list the copy has nothing to move, so both positions are equal and the
  // item stays.
  if (from < 0 || to < 0 || to >= ListColumns->count() || to == from) return;
  // Taking the item out changes the current row, which would fill the editors for a neighbouring
  // column. The same column is selected afterwards, so its editors need no refill.
  const QSignalBlocker blocker(ListColumns);
  // In A, B, C with C moved up, from is 2 and to is 1: taking C leaves A, B and inserting at 1
  // gives A, C, B. The form owns the item between these two calls, so nothing may return in
  // between.
  QListWidgetItem* item = ListColumns->takeItem(from);
  ListColumns->insertItem(to, item);
  ListColumns->setCurrentRow(to);
}

// Fills the editors from the copy for the selected column, or empties and greys them when there is
// none. Both combo boxes are rebuilt each time, because each element offers its own formats and
// units.
void TDataTabulatorConfigurationForm::ShowActiveColumn() {
  const int id = SelectedColumnId();
  const bool has = copy.HasDataColumn(id);
  loading = true;
  ComboFormat->clear();
  ComboUnit->clear();
  if (has) {
    CDataArtifacts::FormatterList formats;
    copy.GetDataColumnFormatters(id, formats);
    for (const auto& format : formats) AddListItem(ComboFormat, format->GetName(), format->GetId());
    SelectItemByObject(copy.GetDataColumnFormatterId(id), ComboFormat);
    CDataArtifacts::ConversionList units;
    copy.GetDataColumnConversions(id, units);
    for (const auto& unit : units) AddListItem(ComboUnit, unit->GetName(), unit->GetId());
    SelectItemByObject(copy.GetDataColumnConversionId(id), ComboUnit);
    EditWidth->setText(QString::number(copy.GetDataColumnWidth(id)));
    EditHeader->setText(ToQString(copy.GetDataColumnHeader(id)));
    EditMissingText->setText(ToQString(copy.GetDataColumnMissingText(id)));
  } else {
    EditHeader->clear();
    EditMissingText->clear();
    EditWidth->clear();
  }
  // Has to come before the units check below, since it would enable an empty units box again.
  EnableColumnControls(has);
  // A column without units to choose from keeps its units box grey.
  if (has && ComboUnit->count() == 0) ComboUnit->setEnabled(false);
  loading = false;
}

// The Add button and the list of available data are left out on purpose of this set: with no
// columns in the table they are the way to get the first one.
void TDataTabulatorConfigurationForm::EnableColumnControls(bool enabled) {
  for (QWidget* editor : std::initializer_list<QWidget*>{ComboFormat, ComboUnit, EditWidth, ButtonWidthDefault,
                                                          EditHeader, EditMissingText, LabelColumnFormat,
                                                          LabelColumnUnits, LabelColumnHeader, LabelColumnWidth,
                                                          LabelMissingDataIdentifier, LabelColumns, ListColumns,
                                                          ButtonRemove, ButtonUp, ButtonDown})
    editor->setEnabled(enabled);
}

void TDataTabulatorConfigurationForm::LoadBasisColumn() {
  ComboBasis->clear();
  for (CDataArtifactsIterator it = copy.GetBasisArtifacts(); !it.IsAtEnd(); it.Next())
    ComboBasis->addItem(ToQString(it.Current()->GetName()), it.Current()->GetDataId());
  // A basis that is not offered gives index -1 and leaves the box without a selection. Setting the
  // index sends no activated signal, so the settings have to be shown by the next call.
  ComboBasis->setCurrentIndex(ComboBasis->findData(copy.GetBasisDataId()));
  ShowBasisSettings();
}

// Shows the settings of the copy's current basis. The formats and units are refilled and not just
// reselected, because they depend on the element.
void TDataTabulatorConfigurationForm::ShowBasisSettings() {
  loading = true;
  FillBasisFormats();
  FillBasisUnits();
  EditBasisWidth->setText(QString::number(copy.GetBasisColumnWidth()));
  ShowBasisHeader();
  EditBasisMissingText->setText(ToQString(copy.GetBasisMissingText()));
  loading = false;
}

void TDataTabulatorConfigurationForm::FillBasisFormats() {
  ComboBasisFormat->clear();
  CDataArtifacts::FormatterList formats;
  copy.GetBasisFormatters(formats);
  for (const auto& format : formats) AddListItem(ComboBasisFormat, format->GetName(), format->GetId());
  SelectItemByObject(copy.GetBasisFormatterId(), ComboBasisFormat);
}

void TDataTabulatorConfigurationForm::FillBasisUnits() {
  ComboBasisUnit->clear();
  CDataArtifacts::ConversionList units;
  copy.GetBasisConversions(units);
  for (const auto& unit : units) AddListItem(ComboBasisUnit, unit->GetName(), unit->GetId());
  SelectItemByObject(copy.GetBasisConversionId(), ComboBasisUnit);
  // Greyed here because EnableColumnControls deals only with the data columns' editors. A box that
  // was empty for one basis is enabled again when the next one has units.
  ComboBasisUnit->setEnabled(ComboBasisUnit->count() > 0);
}

void TDataTabulatorConfigurationForm::ShowBasisHeader() {
  // Setting the text does not send textEdited, so a default header shown here is not stored as if
  // the operator had typed it.
  EditBasisHeader->setText(ToQString(copy.GetBasisHeader()));
}

// The selection keeps its row (the first when there was none, the last when it is past the end).
void TDataTabulatorConfigurationForm::FillDataColumns() {
  const int row = ListColumns->currentRow();
  {
    // Clearing and refilling would otherwise run ShowActiveColumn on a half-filled list. The block
    // ends with this scope, so that selecting the row below does reach it.
    const QSignalBlocker quiet(ListColumns);
    ListColumns->clear();
    for (CDataColumnIterator it = copy.GetDataColumns(); !it.IsAtEnd(); it.Next()) {
      auto* item = new QListWidgetItem(ToQString(it.Current().GetDataName()), ListColumns);
      item->setData(Qt::UserRole, it.Current().GetDataId());
    }
  }
  // With row 3 of four columns removed, three remain and the selection becomes row 2; with no
  // earlier selection -1 becomes row 0.
  if (ListColumns->count() > 0) ListColumns->setCurrentRow(std::clamp(row, 0, ListColumns->count() - 1));
}

// Each item is selected as it is added, so a current handler that is not offered leaves the last one selected.
void TDataTabulatorConfigurationForm::FillDataSelector() {
  ComboDataSelector->clear();
  for (auto it = copy.GetRowHandlersBegin(); it != copy.GetRowHandlersEnd(); ++it)
    AddListItem(ComboDataSelector, (*it)->GetName(), (*it)->GetTypeId());
  // GetRowHandler answers a "Nothing" handler with type id 0 when none is current, so there is an
  // id to look for in that case too.
  SelectItemByObject(copy.GetRowHandler()->GetTypeId(), ComboDataSelector);
}

// Only what is not a column yet: an element added leaves the list, a removed one comes back in its offered
// place; the selection keeps its row (the last row when that is past the end).
void TDataTabulatorConfigurationForm::FillAvailableData() {
  const int row = ListAvailable->currentRow();
  ListAvailable->clear();
  for (CDataArtifactsIterator it = copy.GetDataArtifacts(); !it.IsAtEnd(); it.Next()) {
    // Asks the copy, so a column must have been added or removed there before this list is
    // refilled.
    if (copy.HasDataColumn(it.Current()->GetDataId())) continue;
    auto* item = new QListWidgetItem(ToQString(it.Current()->GetName()), ListAvailable);
    item->setData(Qt::UserRole, it.Current()->GetDataId());
  }
  // After row 2 is added as a column, the next element moves up into row 2 and is selected, so
  // repeated clicks on Add take one element after the other.
  if (ListAvailable->count() > 0) ListAvailable->setCurrentRow(std::clamp(row, 0, ListAvailable->count() - 1));
}

void TDataTabulatorConfigurationForm::SelectorChanged() {
  copy.SetRowHandler(ComboDataSelector->currentData().toInt());
  // Asked of the handler now current in the copy: "All Records" and "Nothing" grey the button,
  // intervals and levels enable it.
  ButtonConfigureSelector->setEnabled(copy.GetRowHandler()->IsConfigurable());
}

// Answers true only when the operator accepted, and only then has the configuration been
// overwritten.
bool ShowTableConfiguration(CDataTabulatorConfiguration& configuration) {
  TDataTabulatorConfigurationForm form(configuration);
  return form.ShowInDialog();
}
