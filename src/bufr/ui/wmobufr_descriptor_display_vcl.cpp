/*
 * Shows descriptors in Qt dialogs and writes the user's changes back to them. For a single value,
 * CVCLDescriptorDisplay creates the matching editor, runs it in an OK/Cancel dialog and calls
 * Store only after OK, so a cancelled editor does not write to its descriptor. A profile gets a
 * table in a dialog with just a close button, and its context menu commands write to the data
 * points directly. A sequence opens no dialog; the frame navigates into it instead. The two table
 * models work out each cell when the view asks for it, so a change to the data needs a repaint
 * signal to become visible.
 */
#include "bufr/ui/wmobufr_descriptor_display_vcl.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <charconv>
#include <cstdio>
#include <limits>
#include <locale>
#include <sstream>

#include "bufr/profile_sequence.h"
#include "bufr/table_b.h"
#include "bufr/ui/wmobufr_descriptorgroup_frame.h"
#include "foundation/invalid_value.h"
#include "foundation/text_codec.h"
#include "foundation/ui/foundation_gui_controls.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_typed_numbers.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "location/ui/location_element_frame.h"

namespace {
// Runs an editor: OK stores what is valid and nothing else; an invalid value has shown red all along.
bool RunEditor(TVCLValueFrameBase* editor, const std::string& caption) {
  return ShowControlInOkCancelDialog(editor, caption);
}

QLabel* Label(const char* text, QWidget* parent, bool bold = false) {
  auto* label = new QLabel(text, parent);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

// Writes the lowest width bits of the code, the highest first: code 5 with width 4 gives "0101",
// and code 9 with width 3 gives "001". A width of 0 gives an empty string. Positions from 64 up
// are written as 0 without shifting, because shifting a 64-bit number by 64 or more is undefined.
std::string BitsOf(std::uint64_t code, std::int32_t width) {
  std::string bits;
  for (std::int32_t i = width - 1; i >= 0; --i) bits += ((i < 64 && (code >> i) & 1u) ? '1' : '0');
  return bits;
}
}  // namespace

// ---- Display

void CVCLDescriptorDisplay::ShowInteger(CIntegerValueDescriptor& descriptor) {
  auto* editor = new TVCLIntegerDescriptorDisplayFrame(descriptor);
  // Store reads the editor's controls, so the editor must still be alive after the dialog has
  // closed and may be deleted only afterwards. The other Show methods with an editor follow the
  // same order.
  if (RunEditor(editor, descriptor.GetName())) editor->Store();
  delete editor;
}

void CVCLDescriptorDisplay::ShowFloat(CFloatValueDescriptor& descriptor) {
  auto* editor = new TVCLFloatDescriptorDisplayFrame(descriptor);
  if (RunEditor(editor, descriptor.GetName())) editor->Store();
  delete editor;
}

void CVCLDescriptorDisplay::ShowLocation(CLocationDescriptor& descriptor) {
  auto* editor = new TVCLLocationDescriptorDisplayFrame(descriptor);
  if (RunEditor(editor, descriptor.GetName())) editor->Store();
  delete editor;
}

void CVCLDescriptorDisplay::ShowText(CTextDescriptor& descriptor) {
  auto* editor = new TVCLTextDescriptorDisplayFrame(descriptor);
  if (RunEditor(editor, descriptor.GetName())) editor->Store();
  delete editor;
}

void CVCLDescriptorDisplay::ShowCodeTable(CCodeTableDescriptor& descriptor) {
  auto* editor = new TVCLTableDescriptorDisplayFrame(descriptor);
  // The table editor is a plain QWidget and not a TVCLValueFrameBase, so it cannot go through
  // RunEditor.
  if (ShowControlInOkCancelDialog(editor, descriptor.GetName())) editor->Store();
  delete editor;
}

void CVCLDescriptorDisplay::ShowSequence(CSequenceDescriptor& descriptor) {
  // Without a frame there is nothing to navigate in, and the call does nothing.
  if (frame) frame->NavigateInto(descriptor.GetId());
}

void CVCLDescriptorDisplay::ShowProfile(CFXY315005& descriptor) {
  auto* editor = new TFXY0315005VCLDisplayFrame(descriptor);
  // The constructor leaves the qualifier labels empty, so Refresh has to run before the dialog
  // shows. No Store follows, because the menu commands have already written their changes.
  editor->Refresh();
  ShowControlInCloseDialog(editor, descriptor.GetName());
  delete editor;
}

void CVCLDescriptorDisplay::ShowNotConfigurable() { ::ShowMessage(NotConfigurableText); }

// ---- Value editors

TVCLValueFrameBase::TVCLValueFrameBase(QWidget* parent) : QWidget(parent) {
  CheckBoxIsMissing = new QCheckBox("Set to missing", this);
  // Qt emits clicked for the user's clicks but not for setChecked. That is why the constructors
  // below call CheckBoxIsMissingClick themselves after ticking the box.
  connect(CheckBoxIsMissing, &QCheckBox::clicked, this, [this] { CheckBoxIsMissingClick(); });
}

void TVCLValueFrameBase::CheckBoxIsMissingClick() {
  const bool enabled = !CheckBoxIsMissing->isChecked();
  // A disabled control keeps its content, so unticking the box brings the earlier input back.
  for (QWidget* control : valueControls) control->setEnabled(enabled);
}

void TVCLValueFrameBase::Colour(QLineEdit* edit, bool valid) {
  edit->setStyleSheet(valid ? QString() : QString("QLineEdit { background-color: red; }"));
}

namespace {
// The shared layout of the integer and float editors: the value, then units, minimum and maximum.
template <class Frame>
void LayOutNumberEditor(Frame* f, bool bold) {
  f->EditValue = new QLineEdit(f);
  f->LabelUnitsLabel = Label("Units", f, bold);
  f->LabelUnits = new QLabel(f);
  f->LabelMinLabel = Label("Minimum", f, bold);
  f->LabelMin = new QLabel(f);
  f->LabelMaxLabel = Label("Maximum", f, bold);
  f->LabelMax = new QLabel(f);
  auto* grid = new QGridLayout(f);
  grid->addWidget(f->EditValue, 0, 0, 1, 2);
  grid->addWidget(f->LabelUnitsLabel, 1, 0);
  grid->addWidget(f->LabelUnits, 1, 1);
  grid->addWidget(f->LabelMinLabel, 2, 0);
  grid->addWidget(f->LabelMin, 2, 1);
  grid->addWidget(f->LabelMaxLabel, 3, 0);
  grid->addWidget(f->LabelMax, 3, 1);
  grid->addWidget(f->CheckBoxIsMissing, 4, 0, 1, 2);
}
}  // namespace

TVCLIntegerDescriptorDisplayFrame::TVCLIntegerDescriptorDisplayFrame(CIntegerValueDescriptor& descriptor,
                                                                     QWidget* parent)
    : TVCLValueFrameBase(parent), descriptor(descriptor) {
  resize(230, 133);
  LayOutNumberEditor(this, false);
  SetEditNumbersOnly(EditValue);
  // The controls have to be registered before CheckBoxIsMissingClick is called below, or a missing
  // value would leave them enabled.
  SetValueControls({EditValue, LabelMin, LabelMinLabel, LabelMax, LabelMaxLabel, LabelUnits, LabelUnitsLabel});
  LabelMin->setText(ToQString(descriptor.FormatValue(descriptor.GetMinimum())));
  LabelMax->setText(ToQString(descriptor.FormatValue(descriptor.GetMaximum())));
  LabelUnits->setText(ToQString(descriptor.GetUnits()));
  if (descriptor.IsMissing()) {
    CheckBoxIsMissing->setChecked(true);
    CheckBoxIsMissingClick();
  } else {
    EditValue->setText(ToQString(descriptor.GetValueText()));
  }
  // Connected only after the initial text is in place, so opening the editor does not run the
  // check and an empty field for a missing value does not start out red.
  connect(EditValue, &QLineEdit::textChanged, this, [this] {
    std::uint64_t value = 0;
    Colour(EditValue, ReadValue(value));
  });
}

bool TVCLIntegerDescriptorDisplayFrame::ReadValue(std::uint64_t& value) const {
  const std::string text = EditValue->text().trimmed().toStdString();
  std::int32_t number = 0;
  // The whole text must be one number within the signed 32-bit range. For "12a" the parser stops
  // before the "a", end falls short of the text's end, and the input is refused; a leading plus
  // sign is refused too.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
  // Sign extension turns a negative number into a huge unsigned one, -1 into 18446744073709551615,
  // so the check against the maximum refuses it unless the maximum reaches that far.
  const auto unsignedNumber = static_cast<std::uint64_t>(static_cast<std::int64_t>(number));
  if (unsignedNumber < descriptor.GetMinimum() || unsignedNumber > descriptor.GetMaximum()) return false;
  value = unsignedNumber;
  return true;
}

void TVCLIntegerDescriptorDisplayFrame::Store() {
  // The box takes precedence over whatever text is still in the disabled field.
  if (CheckBoxIsMissing->isChecked()) {
    descriptor.SetMissing();
    return;
  }
  std::uint64_t value = 0;
  // The red colour does not block OK, so the text is checked again here, and an invalid one leaves
  // the descriptor as it was.
  if (ReadValue(value)) descriptor.SetValue(value);
}

TVCLFloatDescriptorDisplayFrame::TVCLFloatDescriptorDisplayFrame(CFloatValueDescriptor& descriptor, QWidget* parent)
    : TVCLValueFrameBase(parent),
      descriptor(descriptor),
      minimum(descriptor.RawToReal(descriptor.GetMinimumRaw())),
      maximum(descriptor.RawToReal(descriptor.GetMaximumRaw())) {
  resize(191, 127);
  LayOutNumberEditor(this, true);
  SetValueControls({EditValue, LabelMin, LabelMinLabel, LabelMax, LabelMaxLabel, LabelUnits, LabelUnitsLabel});
  LabelMin->setText(ToQString(descriptor.FormatValue(minimum)));
  LabelMax->setText(ToQString(descriptor.FormatValue(maximum)));
  LabelUnits->setText(ToQString(descriptor.GetUnits()));
  double value = 0.0;
  // A value that GetValue cannot deliver is treated like a missing one: the box is ticked and the
  // field stays empty.
  if (descriptor.IsMissing() || !descriptor.GetValue(value)) {
    CheckBoxIsMissing->setChecked(true);
    CheckBoxIsMissingClick();
  } else {
    // Store later parses this field's text, so an accepted value is stored as precisely as the
    // text states it, not as precisely as the number behind it.
    EditValue->setText(ToQString(descriptor.FormatValue(value)));
  }
  connect(EditValue, &QLineEdit::textChanged, this, [this] {
    double v = 0.0;
    Colour(EditValue, ReadValue(v));
  });
}

bool TVCLFloatDescriptorDisplayFrame::ReadValue(double& value) const {
  // Text that is not a number gives an empty optional and is refused. The limits themselves are
  // allowed values.
  const std::optional<double> number = ParseDesktopNumber(EditValue->text());
  if (!number || *number < minimum || *number > maximum) return false;
  value = *number;
  return true;
}

void TVCLFloatDescriptorDisplayFrame::Store() {
  if (CheckBoxIsMissing->isChecked()) {
    descriptor.SetMissing();
    return;
  }
  double value = 0.0;
  if (ReadValue(value)) descriptor.SetValue(value);
}

TVCLLocationDescriptorDisplayFrame::TVCLLocationDescriptorDisplayFrame(CLocationDescriptor& descriptor,
                                                                       QWidget* parent)
    : TVCLValueFrameBase(parent), descriptor(descriptor) {
  resize(262, 85);
  if (descriptor.IsLatitude())
    LocationFrame = new TFrameLocationLatitude(this);
  else
    LocationFrame = new TFrameLocationLongitude(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 5, 5, 5);
  layout->addWidget(LocationFrame);
  layout->addWidget(CheckBoxIsMissing);
  // One entry is enough, because disabling a Qt widget also disables the controls inside it.
  SetValueControls({LocationFrame});
  double value = 0.0;
  if (descriptor.IsMissing() || !descriptor.GetValue(value)) {
    CheckBoxIsMissing->setChecked(true);
    CheckBoxIsMissingClick();
  } else {
    LocationFrame->SetValue(value);
  }
}

void TVCLLocationDescriptorDisplayFrame::Store() {
  if (CheckBoxIsMissing->isChecked()) {
    descriptor.SetMissing();
    return;
  }
  descriptor.SetValue(LocationFrame->GetValue());
}

TVCLTextDescriptorDisplayFrame::TVCLTextDescriptorDisplayFrame(CTextDescriptor& descriptor, QWidget* parent)
    : TVCLValueFrameBase(parent), descriptor(descriptor) {
  resize(320, 109);
  EditText = new QLineEdit(this);
  // The limit in characters is also one in bytes, since Store converts to code page 1252, which
  // uses one byte per character.
  EditText->setMaxLength(static_cast<int>(descriptor.GetLength()));
  LabelMaxLabel = Label("Maximum characters", this);
  LabelMax = new QLabel(QString::number(descriptor.GetLength()), this);
  LabelCharactersRemainingLabel = Label("Characters remaining", this);
  LabelCharactersRemaining = new QLabel(this);
  auto* grid = new QGridLayout(this);
  grid->addWidget(EditText, 0, 0, 1, 2);
  grid->addWidget(LabelMaxLabel, 1, 0);
  grid->addWidget(LabelMax, 1, 1);
  grid->addWidget(LabelCharactersRemainingLabel, 2, 0);
  grid->addWidget(LabelCharactersRemaining, 2, 1);
  grid->addWidget(CheckBoxIsMissing, 3, 0, 1, 2);
  SetValueControls({EditText, LabelMax, LabelMaxLabel, LabelCharactersRemaining, LabelCharactersRemainingLabel});
  connect(EditText, &QLineEdit::textChanged, this, [this] { EditTextChange(); });
  if (descriptor.IsMissing()) {
    CheckBoxIsMissing->setChecked(true);
    CheckBoxIsMissingClick();
  } else {
    std::string text;
    descriptor.GetText(text);
    EditText->setText(ToQString(text));
    // This call is needed for an empty text: setting it on an empty field changes nothing, Qt
    // sends no textChanged, and the remaining count would stay blank.
    EditTextChange();
  }
}

void TVCLTextDescriptorDisplayFrame::EditTextChange() {
  // Both numbers become signed before the subtraction, so the difference cannot wrap around. With
  // a length of 20 and the text "SHIP" the label shows 16.
  LabelCharactersRemaining->setText(
      QString::number(static_cast<int>(descriptor.GetLength()) - static_cast<int>(EditText->text().size())));
}

void TVCLTextDescriptorDisplayFrame::Store() {
  if (CheckBoxIsMissing->isChecked()) {
    descriptor.SetMissing();
    return;
  }
  // The field's text comes out of Qt as UTF-8, while the descriptor is given code page 1252.
  descriptor.SetText(Utf8ToCp1252(EditText->text().toStdString()));
}

// ---- Code tables

int CCodeTableModel::rowCount(const QModelIndex& parent) const {
  // In a flat table the cells have no children, so Qt expects 0 rows for any valid parent.
  return parent.isValid() ? 0 : static_cast<int>(descriptor.GetEntryCount());
}

QVariant CCodeTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Alignment has to be answered before the next line turns away every role but the display text.
  // An empty result tells the view to use its default.
  if (role == Qt::TextAlignmentRole && index.column() == 1) return QVariant::fromValue(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  std::uint64_t code = 0;
  std::string text;
  descriptor.GetEntry(static_cast<std::uint32_t>(index.row()), code, text);
  switch (index.column()) {
    case 0: return QString::number(code);
    // The bit text is as wide as the descriptor's code, so code 3 in a four-bit table reads
    // "0011".
    case 1: return QString::fromStdString(BitsOf(code, descriptor.GetWidth()));
    case 2: return ToQString(text);
  }
  return {};
}

QVariant CCodeTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case 0: return QString(descriptor.IsFlagTable() ? "Bit Number" : "Code Figure");
    case 1: return QString("Bit Image");
    case 2: return QString("Text ID");
  }
  return {};
}

// selectedCode starts as the descriptor's present code, so it holds a usable code even if the user
// never picks a row.
TVCLTableDescriptorDisplayFrame::TVCLTableDescriptorDisplayFrame(CCodeTableDescriptor& descriptor, QWidget* parent)
    : QWidget(parent), descriptor(descriptor), selectedCode(descriptor.GetCode()) {
  resize(534, 361);
  ListView = new QTableView(this);
  // The view is the model's parent and deletes it along with itself.
  ListView->setModel(new CCodeTableModel(descriptor, ListView));
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListView->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->verticalHeader()->hide();
  ListView->setColumnWidth(0, 75);
  ListView->setColumnWidth(1, 75);
  ListView->setColumnWidth(2, 350);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ListView);
  // The current code's row shows selected (the first one when the table lists a code twice).
  for (std::uint32_t i = 0; i < descriptor.GetEntryCount(); ++i) {
    std::uint64_t code = 0;
    std::string text;
    descriptor.GetEntry(i, code, text);
    if (code == selectedCode) {
      ListView->selectRow(static_cast<int>(i));
      ListView->scrollTo(ListView->model()->index(static_cast<int>(i), 0));
      break;
    }
  }
  // Connected after the loop above, so preselecting the current row does not count as a choice. If
  // the table does not list the current code, no row is selected and selectedCode keeps it.
  connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this](const QItemSelection& selected, const QItemSelection&) {
            // The signal also comes when a selection is merely removed. The list is then empty,
            // and the last chosen code stays.
            if (!selected.indexes().isEmpty()) SelectRow(selected.indexes().first().row());
          });
}

void TVCLTableDescriptorDisplayFrame::SelectRow(int row) {
  if (row < 0 || static_cast<std::uint32_t>(row) >= descriptor.GetEntryCount()) return;
  std::string text;
  // GetEntry writes the row's code straight into selectedCode; the text is needed only to make the
  // call.
  descriptor.GetEntry(static_cast<std::uint32_t>(row), selectedCode, text);
}

// ---- Profile points

int CProfilePointModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(profile.GetDataPoints().size());
}

QVariant CProfilePointModel::data(const QModelIndex& index, int role) const {
  // The view may ask for a row that the profile no longer has, so the row is checked against the
  // current number of points before it is used.
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= profile.GetDataPoints().size()) return {};
  if (role == Qt::TextAlignmentRole && index.column() >= 2) return QVariant::fromValue(Qt::AlignCenter);
  if (role != Qt::DisplayRole) return {};
  const CFXY315005DataPoint& point = *profile.GetDataPoints()[static_cast<std::size_t>(index.row())];
  // Formats a value less an offset with two decimals: 283.15 with an offset of 273.15 gives
  // "10.00". A missing or unreadable value shows as "//".
  auto fixed = [](const CFloatValueDescriptor& d, double offset) {
    double v = 0.0;
    if (d.IsMissing() || !d.GetValue(v)) return QString("//");
    char text[64];
    std::snprintf(text, sizeof text, "%01.02f", v - offset);
    return QString(text);
  };
  auto meaning = [](const CCodeTableDescriptor& d) {
    std::string text;
    d.GetMeaning(d.GetCode(), text);
    return ToQString(text);
  };
  switch (index.column()) {
    case 0: return fixed(point.GetDepth(), 0.0);
    case 1: return fixed(point.GetTemperature(), 0.0);
    // Both temperature columns read the same descriptor, so setting it to missing turns both into
    // "//".
    case 2: return fixed(point.GetTemperature(), KelvinOffset);
    case 3: return meaning(point.GetDepthQualityFlag());
    case 4: return meaning(point.GetTemperatureQualityFlag());
  }
  return {};
}

QVariant CProfilePointModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The order must match the columns in data, and the check against 4 below must follow the number
  // of captions.
  static const char* const kCaptions[] = {"Depth (m)", "Temperature (K)", "Temperature (C)", "Depth Quality Flag",
                                          "Temperature Quality Flag"};
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4) return {};
  return QString(kCaptions[section]);
}

void CProfilePointModel::RepaintAll() {
  // The signal makes the view ask for all cells again but keeps its selection, so the user can
  // apply another command to the same rows. An empty profile has no last row to name and is
  // skipped.
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 4));
}

TFXY0315005VCLDisplayFrame::TFXY0315005VCLDisplayFrame(CFXY315005& profile, QWidget* parent)
    : QWidget(parent), profile(profile) {
  resize(701, 484);
  LabelDepthQualityFlagQualifier = new QLabel(this);
  LabelTemperatureQualityFlagQualifier = new QLabel(this);
  auto* labels = new QFormLayout;
  labels->addRow("Depth Data Quality Flag Qualitifer:", LabelDepthQualityFlagQualifier);
  labels->addRow("Temperature Data Quality Flag Qualifier:", LabelTemperatureQualityFlagQualifier);
  ListView = new QTableView(this);
  // The frame keeps its own pointer to the model for Reload and RepaintAll, while the view owns
  // it.
  model = new CProfilePointModel(profile, ListView);
  ListView->setModel(model);
  ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Several rows can be selected together, which the "at selected data points" commands depend on.
  ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView->verticalHeader()->hide();
  const int widths[] = {60, 100, 100, 200, 200};
  for (int c = 0; c < 5; ++c) ListView->setColumnWidth(c, widths[c]);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(labels);
  layout->addWidget(ListView, 1);
  PopupMenu = new QMenu(this);
  // In all three commands the argument chooses the quantity: true for depth, false for
  // temperature.
  PopupMenu->addAction("Set Depth Invalid (at selected data points)", this, [this] { SetInvalid(true); });
  PopupMenu->addAction("Set Depth Quality Flag (at selected data points)", this, [this] { SetQualityFlag(true); });
  PopupMenu->addAction("Set Depth Quality Flag Qualifier (for all data points)", this, [this] { SetQualifier(true); });
  PopupMenu->addAction("Set Temperature Invalid (at selected data points)", this, [this] { SetInvalid(false); });
  PopupMenu->addAction("Set Temperature Quality Flag (at selected data points)", this,
                       [this] { SetQualityFlag(false); });
  PopupMenu->addAction("Set Temperature Quality Flag Qualifier (for all data points)", this,
                       [this] { SetQualifier(false); });
  // With this policy the view emits customContextMenuRequested instead of handling the menu
  // itself.
  ListView->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu->popup(ListView->viewport()->mapToGlobal(at)); });
}

void TFXY0315005VCLDisplayFrame::Refresh() {
  model->Reload();
  WriteQualifierLabel(true);
  WriteQualifierLabel(false);
}

void TFXY0315005VCLDisplayFrame::WriteQualifierLabel(bool depth) {
  const auto& points = profile.GetDataPoints();
  QLabel* label = depth ? LabelDepthQualityFlagQualifier : LabelTemperatureQualityFlagQualifier;
  if (points.empty()) {
    label->setText(QString());
    return;
  }
  // The first point speaks for the whole profile, in keeping with SetQualifier, which gives all
  // points the same code. Without points the label is blank.
  const CFXY315005DataPoint& first = *points.front();
  const CCodeTableDescriptor& d = depth ? first.GetDepthQualifier() : first.GetTemperatureQualifier();
  std::string meaning;
  d.GetMeaning(d.GetCode(), meaning);
  // The meaning is added after arg has run, so a percent sign in it cannot be taken for a
  // placeholder.
  label->setText(QString("(%1) ").arg(d.GetCode()) + ToQString(meaning));
}

std::vector<int> TFXY0315005VCLDisplayFrame::SelectedRows() const {
  std::vector<int> rows;
  for (const QModelIndex& index : ListView->selectionModel()->selectedRows()) rows.push_back(index.row());
  // Qt does not promise the rows in table order. Sorting makes the front entry the topmost
  // selected row, the one whose flag SetQualityFlag opens.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void TFXY0315005VCLDisplayFrame::SetInvalid(bool depth) {
  const auto& points = profile.GetDataPoints();
  for (int row : SelectedRows()) {
    if (static_cast<std::size_t>(row) >= points.size()) continue;
    (depth ? points[static_cast<std::size_t>(row)]->GetDepth() : points[static_cast<std::size_t>(row)]->GetTemperature())
        .SetMissing();
  }
  // The points were changed without the model's knowledge, so the view has to be told to read them
  // again.
  model->RepaintAll();
}

void TFXY0315005VCLDisplayFrame::SetQualityFlag(bool depth) {
  const auto& points = profile.GetDataPoints();
  const std::vector<int> rows = SelectedRows();
  // Without a current cell the row is -1, which the cast turns into a huge number, so this check
  // also ends the command in that case.
  if (rows.empty() || static_cast<std::size_t>(ListView->currentIndex().row()) >= points.size()) return;
  // The return type is spelled out as a reference so that callers reach the flag inside the point;
  // a plain lambda would deduce a value type.
  auto flagOf = [depth](CFXY315005DataPoint& p) -> CCodeTableDescriptor& {
    return depth ? p.GetDepthQualityFlag() : p.GetTemperatureQualityFlag();
  };
  CCodeTableDescriptor& first = flagOf(*points[static_cast<std::size_t>(rows.front())]);
  CVCLDescriptorDisplay display;
  display.ShowCodeTable(first);
  // The dialog writes the chosen code into this first flag, so the code is read only after it has
  // closed and is then given to the selected points.
  const std::uint64_t code = first.GetCode();
  for (int row : rows)
    if (static_cast<std::size_t>(row) < points.size()) flagOf(*points[static_cast<std::size_t>(row)]).SetCode(code);
  model->RepaintAll();
}

void TFXY0315005VCLDisplayFrame::SetQualifier(bool depth) {
  const auto& points = profile.GetDataPoints();
  if (points.empty()) return;
  auto qualifierOf = [depth](CFXY315005DataPoint& p) -> CCodeTableDescriptor& {
    return depth ? p.GetDepthQualifier() : p.GetTemperatureQualifier();
  };
  // The first point's qualifier serves as the one to edit, and its code then goes to every point
  // whatever rows are selected.
  CCodeTableDescriptor& first = qualifierOf(*points.front());
  CVCLDescriptorDisplay display;
  display.ShowCodeTable(first);
  for (CFXY315005DataPoint* point : points) qualifierOf(*point).SetCode(first.GetCode());
  // No table column shows a qualifier, so rewriting the label is enough and the rows need no
  // repaint.
  WriteQualifierLabel(depth);
}
