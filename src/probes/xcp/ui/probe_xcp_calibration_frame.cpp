/*
 * Lets the operator edit an XCP calibration in a grid of text fields, load it from a file or from
 * defaults, and accept or cancel the result. The table kRows ties each field to a calibration
 * member and its setter, while kShown lays the same fields out on screen. The frame holds three
 * states: previous_ as it was at construction, working_ which the buttons change, and the caller's
 * target_, written only by ApplyToCalibration. The form fills the fields with ShowCalibration
 * before it runs, and on OK it calls Validate before applying.
 */
#include "probes/xcp/ui/probe_xcp_calibration_frame.h"

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>

#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_message_boxes.h"
#include "foundation/ui/foundation_typed_numbers.h"
#include "foundation/ui/foundation_ui_text.h"

namespace {

// The numeric edits in checking (and applying) order, with their row caption, column and member.
struct EditRow {
  const char* caption;
  // Counted from 1 in rows of several edits, and added to the caption when an invalid field is
  // listed.
  int column;  // 0 for a row of one edit
  // ShowCalibration reads through the member pointer, while ApplyToCalibration writes through the
  // setter, so the two must name the same value.
  double CXCPCalibration::*member;
  void (CXCPCalibration::*setter)(double);
  // Gives the edit a pale green background instead of the normal one.
  bool factoryFileValue;
};

constexpr const char* kGcca = "Compass Amplitude Gain (Gcca)";
constexpr const char* kGccp = "Compass Phase Gain (Gccp)";
constexpr const char* kGcora = "Correction Amplitude Gain (Gcora)";
constexpr const char* kGcorp = "Correction Phase Gain (Gcorp)";
constexpr const char* kGefa = "Electric Field Amplitude Gain (Gefa)";
constexpr const char* kGefp = "Electric Field Phase Gain (Gefp)";
constexpr const char* kDepth = "Depth Coefficients";
constexpr const char* kT13 = "Temperature Coefficients (1-3)";
constexpr const char* kT46 = "Temperature Coefficients (4-6)";
constexpr const char* kTCorr = "Temperature Correction";

using C = CXCPCalibration;
// The position in this table is the edit's index in edits_ and rowLabels_, and kShown refers to it
// too, so inserting a row means renumbering kShown. A surplus row does not compile, but a missing
// one would leave a zero-filled entry with null pointers.
constexpr EditRow kRows[TXCPCalibrationFrame::kEdits] = {
    {kGcca, 1, &C::Gcca1, &C::SetGcca1, true},
    {kGcca, 2, &C::Gcca2, &C::SetGcca2, false},
    {kGcca, 3, &C::Gcca3, &C::SetGcca3, false},
    {kGccp, 1, &C::Gccp1, &C::SetGccp1, false},
    {kGccp, 2, &C::Gccp2, &C::SetGccp2, false},
    {kGccp, 3, &C::Gccp3, &C::SetGccp3, false},
    {kGcora, 1, &C::Gcora1, &C::SetGcora1, true},
    {kGcora, 2, &C::Gcora2, &C::SetGcora2, false},
    {kGcora, 3, &C::Gcora3, &C::SetGcora3, false},
    {kGcorp, 1, &C::Gcorp1, &C::SetGcorp1, false},
    {kGcorp, 2, &C::Gcorp2, &C::SetGcorp2, false},
    {kGcorp, 3, &C::Gcorp3, &C::SetGcorp3, false},
    {kGefa, 1, &C::Gefa1, &C::SetGefa1, true},
    {kGefa, 2, &C::Gefa2, &C::SetGefa2, false},
    {kGefa, 3, &C::Gefa3, &C::SetGefa3, false},
    {kGefp, 1, &C::Gefp1, &C::SetGefp1, false},
    {kGefp, 2, &C::Gefp2, &C::SetGefp2, false},
    {kGefp, 3, &C::Gefp3, &C::SetGefp3, false},
    {"Electric Field Amplitude Deviation (Gevfa)", 0, &C::Gevfa, &C::SetGevfa, true},
    {"Electric Field Phase Deviation (Gevfp)", 0, &C::Gevfp, &C::SetGevfp, false},
    {"Compass Amplitude Deviation (Gcvfa)", 0, &C::Gcvfa, &C::SetGcvfa, true},
    {"Compass Phase Deviation (Gcvfp)", 0, &C::Gcvfp, &C::SetGcvfp, false},
    {kDepth, 1, &C::DepthCoefficient1, &C::SetDepthCoefficient1, false},
    {kDepth, 2, &C::DepthCoefficient2, &C::SetDepthCoefficient2, false},
    {kDepth, 3, &C::DepthCoefficient3, &C::SetDepthCoefficient3, false},
    {"Probe Area", 0, &C::ProbeArea, &C::SetProbeArea, false},
    {kT13, 1, &C::TemperatureCoefficient1, &C::SetTemperatureCoefficient1, false},
    {kT13, 2, &C::TemperatureCoefficient2, &C::SetTemperatureCoefficient2, false},
    {kT13, 3, &C::TemperatureCoefficient3, &C::SetTemperatureCoefficient3, false},
    {kT46, 1, &C::TemperatureCoefficient4, &C::SetTemperatureCoefficient4, false},
    {kT46, 2, &C::TemperatureCoefficient5, &C::SetTemperatureCoefficient5, false},
    {kT46, 3, &C::TemperatureCoefficient6, &C::SetTemperatureCoefficient6, false},
    {kTCorr, 1, &C::TemperatureCorrection1, &C::SetTemperatureCorrection1, false},
    {kTCorr, 2, &C::TemperatureCorrection2, &C::SetTemperatureCorrection2, false},
};

// Rows as shown, top to bottom: caption and the indexes of kRows in its columns.
struct ShownRow {
  const char* caption;
  // Index in kRows of the row's first edit; the others follow it directly. Depth Coefficients,
  // with first 22 and count 3, covers 22, 23 and 24.
  int first;
  int count;
};
// Together the ranges must cover each index of kRows exactly once, because the constructor creates
// edits only from here and later loops visit all of them. Probe Area is index 25 but is shown
// last.
constexpr ShownRow kShown[] = {
    {kGcca, 0, 3},  {kGccp, 3, 3},  {kGcora, 6, 3},  {kGcorp, 9, 3},  {kGefa, 12, 3},
    {kGefp, 15, 3}, {"Electric Field Amplitude Deviation (Gevfa)", 18, 1},
    {"Electric Field Phase Deviation (Gevfp)", 19, 1}, {"Compass Amplitude Deviation (Gcvfa)", 20, 1},
    {"Compass Phase Deviation (Gcvfp)", 21, 1}, {kDepth, 22, 3}, {kT13, 26, 3}, {kT46, 29, 3}, {kTCorr, 32, 2},
    {"Probe Area", 25, 1},
};

const QColor kPaleGreen(0xDD, 0xFF, 0xDD);

QLabel* CalibrationBoldLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

QPushButton* Button(const char* text, int y, int height, QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setGeometry(597, y, 156, height);
  return button;
}

// An open-file dialog with its title and filter and no initial folder; the chosen path, empty when cancelled.
std::string ChooseCalibrationFile(QWidget* owner, const char* title, const char* filter) {
  QFileDialog dialog(owner);
  FoundationUi::PrepareFileDialog(dialog, title, filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Limits the choice to a single file that already exists.
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted) return {};
  return FoundationUi::ChosenFile(dialog);
}

}  // namespace

// QRect's right and bottom are the last pixels inside the rectangle, hence the + 1 before the
// margin of 8. With the buttons ending at 597 + 156 = 753, the width comes to 761.
QSize TXCPCalibrationFrame::sizeHint() const {
  const QRect used = childrenRect();
  return QSize(used.right() + 1 + 8, used.bottom() + 1 + 8);
}

// The target must not be null, as it is copied twice here, and it must outlive the frame because
// the pointer is kept for applying. The edits stay empty until ShowCalibration is called.
TXCPCalibrationFrame::TXCPCalibrationFrame(CXCPCalibration* target, QWidget* parent)
    : QWidget(parent), target_(target), previous_(*target), working_(*target) {
  // The rows' own font is small enough for the longest bold caption to end left of the first column.
  QFont frameFont = font();
  frameFont.setPixelSize(10);
  setFont(frameFont);
  resize(760, 400);
  int y = 8;
  LabelProbeSerialNumber = CalibrationBoldLabel("Probe Serial Number", this);
  LabelProbeSerialNumber->setGeometry(0, y, 244, 21);
  EditProbeSerialNumber = new QLineEdit(this);
  EditProbeSerialNumber->setGeometry(248, y, 110, 21);
  for (const ShownRow& row : kShown) {
    // The serial number has the first line at 8, so the 15 rows run from 32 to 368.
    y += 24;
    QLabel* label = CalibrationBoldLabel(row.caption, this);
    label->setGeometry(0, y, 244, 21);
    for (int k = 0; k < row.count; ++k) {
      const int index = row.first + k;
      auto* edit = new QLineEdit(this);
      // Columns start at 248, 360 and 472; the third ends at 582, left of the buttons at 597.
      edit->setGeometry(248 + 112 * k, y, 110, 21);
      edit->setAutoFillBackground(true);
      // Must be stored before RestoreEditColor, which looks the edit up by its index.
      edits_[index] = edit;
      // Edits of one row share its label, which later supplies the name in the list of invalid
      // fields.
      rowLabels_[index] = label;
      RestoreEditColor(index);
      // The index is captured by value, so each edit keeps its own after the loop has moved on.
      connect(edit, &QLineEdit::textChanged, this, [this, index] { EditChange(index); });
    }
  }
  ButtonReadFromFactoryFile = Button("Read from factory file...", 32, 25, this);
  ButtonReadFromZR12aXCPCAL = Button("Read from ZR12a USER_APL.CAL file...", 64, 35, this);
  ButtonFactoryDefault = Button("Set to factory defaults", 106, 25, this);
  ButtonUWAPLDefault = Button("Set to University of Washington APL defaults", 138, 35, this);
  ButtonRevert = Button("Revert to previous values", 180, 25, this);
  // Two captions wrap onto a second line, as their taller buttons are meant to show.
  ButtonReadFromZR12aXCPCAL->setText(QStringLiteral("Read from ZR12a\nUSER_APL.CAL file..."));
  ButtonUWAPLDefault->setText(QStringLiteral("Set to University of\nWashington APL defaults"));
  connect(ButtonReadFromFactoryFile, &QPushButton::clicked, this, [this] { ButtonReadFromFactoryFileClick(); });
  connect(ButtonReadFromZR12aXCPCAL, &QPushButton::clicked, this, [this] { ButtonReadFromZR12aXCPCALClick(); });
  connect(ButtonFactoryDefault, &QPushButton::clicked, this, [this] { ButtonFactoryDefaultClick(); });
  connect(ButtonUWAPLDefault, &QPushButton::clicked, this, [this] { ButtonUWAPLDefaultClick(); });
  connect(ButtonRevert, &QPushButton::clicked, this, [this] { ButtonRevertClick(); });
}

// Refills every edit from working_. Text typed but not yet applied is overwritten, since working_
// takes typed values only in ApplyToCalibration.
void TXCPCalibrationFrame::ShowCalibration() {
  for (int i = 0; i < kEdits; ++i) {
    edits_[i]->setText(QString::fromStdString(FormatCalibrationValue(working_.*kRows[i].member)));
    // Shown from its start: a value longer than the field keeps its sign and leading digits in view.
    edits_[i]->setCursorPosition(0);
    // QLineEdit signals only when its text really changes, so the colour is brought up to date
    // here in either case.
    EditChange(i);
  }
  EditProbeSerialNumber->setText(ToQString(working_.ProbeSerialNumber));
  // A serial number brings back fields hidden by HideProbeSerialNumber; an empty one leaves their
  // visibility as it is.
  if (!working_.ProbeSerialNumber.empty()) {
    LabelProbeSerialNumber->setVisible(true);
    EditProbeSerialNumber->setVisible(true);
  }
}

void TXCPCalibrationFrame::HideProbeSerialNumber() {
  LabelProbeSerialNumber->setVisible(false);
  EditProbeSerialNumber->setVisible(false);
}

// Leaves value untouched and returns false when the text does not parse.
bool TXCPCalibrationFrame::ReadEditValue(int index, double& value) const {
  const std::optional<double> parsed = ParseTypedNumber(edits_[index]->text());
  if (!parsed) return false;
  value = *parsed;
  return true;
}

void TXCPCalibrationFrame::RestoreEditColor(int index) {
  QPalette palette = edits_[index]->palette();
  palette.setColor(QPalette::Base, kRows[index].factoryFileValue ? kPaleGreen : QApplication::palette().color(QPalette::Base));
  edits_[index]->setPalette(palette);
}

// Runs at each change of the text, so red appears while typing and gives way to the row's own
// colour once the text parses again.
void TXCPCalibrationFrame::EditChange(int index) {
  double value = 0.0;
  if (ReadEditValue(index, value)) {
    RestoreEditColor(index);
    return;
  }
  QPalette palette = edits_[index]->palette();
  palette.setColor(QPalette::Base, Qt::red);
  edits_[index]->setPalette(palette);
}

// Appends one line per invalid edit, in kRows order rather than screen order, so Probe Area comes
// before the temperature coefficients.
bool TXCPCalibrationFrame::ListInvalidFields(QString& list) const {
  bool allValid = true;
  for (int i = 0; i < kEdits; ++i) {
    double value = 0.0;
    if (ReadEditValue(i, value)) continue;
    allValid = false;
    list += rowLabels_[i]->text();
    // The second edit of the first row is listed as "Compass Amplitude Gain (Gcca) 2"; a
    // single-edit row is listed by its caption alone.
    if (kRows[i].column > 0) list += QLatin1Char(' ') + QString::number(kRows[i].column);
    list += QLatin1Char('\n');
  }
  return allValid;
}

// Changes no calibration value; it shows a message only when at least one field fails.
bool TXCPCalibrationFrame::Validate() {
  QString list;
  if (ListInvalidFields(list)) return true;
  QMessageBox::critical(this, FoundationUi::ProgramTitleText(),
                        QStringLiteral("The following fields have invalid input:\n\n") + list);
  return false;
}

// Every value is parsed back from its text, including those the operator did not touch, so what is
// stored is the number as displayed.
void TXCPCalibrationFrame::ApplyToCalibration() {
  working_.SetProbeSerialNumber(ToAnsiString(EditProbeSerialNumber->text()));
  for (int i = 0; i < kEdits; ++i) {
    double value = 0.0;
    // Stops before target_ is assigned, so the caller never gets a half-updated calibration,
    // though working_ already holds the serial number and the earlier edits. Calling Validate
    // first avoids this path.
    if (!ReadEditValue(i, value)) return;
    (working_.*kRows[i].setter)(value);
  }
  *target_ = working_;
}

// The file is read into working_, so a loaded calibration reaches the caller only when it is
// applied.
void TXCPCalibrationFrame::ReadFactoryFile(const std::string& path) {
  if (working_.ReadFactoryFile(path)) {
    ShowCalibration();
  } else {
    FoundationUi::ShowMessageBox(QStringLiteral("Not able to read factory calibration file."));
  }
}

void TXCPCalibrationFrame::ReadZR12aFile(const std::string& path) {
  if (working_.ReadZR12aCalibrationFile(path)) {
    ShowCalibration();
  } else {
    FoundationUi::ShowMessageBox(QStringLiteral("Not able to read XCP.CAL file."));
  }
}

void TXCPCalibrationFrame::ButtonReadFromFactoryFileClick() {
  const std::string path = ChooseCalibrationFile(this, "Open XCP Factory File", "XCP Factory File (*.cal)|*.CAL");
  if (!path.empty()) ReadFactoryFile(path);
}

void TXCPCalibrationFrame::ButtonReadFromZR12aXCPCALClick() {
  const std::string path = ChooseCalibrationFile(this, "Open XCP.CAL", "XCP.CAL File (*.cal)|*.CAL");
  if (!path.empty()) ReadZR12aFile(path);
}

void TXCPCalibrationFrame::ButtonFactoryDefaultClick() {
  working_.SetFactoryDefaults();
  ShowCalibration();
}

void TXCPCalibrationFrame::ButtonUWAPLDefaultClick() {
  working_.SetUWAPLDefaults();
  ShowCalibration();
}

// Goes back to the values at construction, however many files or defaults were loaded since, and
// can itself be followed by further edits.
void TXCPCalibrationFrame::ButtonRevertClick() {
  working_ = previous_;
  ShowCalibration();
}

TXCPCalibrationForm::TXCPCalibrationForm(CXCPCalibration* calibration, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("XCP Calibration"));
  // Set before the frame is placed, because the frame takes its width from the dialog. The frame's
  // height of 400 leaves room for the buttons at 406.
  setFixedSize(757, 442);
  Frame = new TXCPCalibrationFrame(calibration, this);
  // Along the top, as wide as the client area.
  Frame->setGeometry(0, 0, width(), Frame->height());
  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  ButtonOK->setGeometry(593, 406, 75, 25);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  ButtonCancel->setGeometry(674, 406, 75, 25);
  // QDialog::accept is virtual, so the click reaches the override below with its validation.
  connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  FormDesign::SetPosition(this, FormDesign::Position::ScreenCentre);
}

void TXCPCalibrationForm::accept() {
  // Invalid input keeps the dialog open with what the operator typed.
  if (!Frame->Validate()) return;
  // The text cannot have changed since Validate, so each field parses and the target is written
  // before the dialog closes.
  Frame->ApplyToCalibration();
  QDialog::accept();
}

// Returns true only after OK with valid input, when the calibration has been updated; Cancel
// returns false and leaves it unchanged.
bool TXCPCalibrationForm::Execute() {
  Frame->ShowCalibration();
  return exec() == QDialog::Accepted;
}

// Installs a function that builds a fresh form for each request and blocks until it closes. The
// form lives on the stack, so the calibration reference is needed only during the call.
void RegisterXCPCalibrationScreens() {
  SetXCPCalibrationDialogHook([](CXCPCalibration& calibration) {
    TXCPCalibrationForm form(&calibration);
    return form.Execute();
  });
}
