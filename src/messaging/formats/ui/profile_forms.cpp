/*
 * Builds the Qt configuration forms and the drop list of the profile formats and registers them
 * with the core, which reaches them through CProfileMessagingScreens. Each Run call makes a form
 * on the stack and executes it; LoadSettings copies the service's settings into the controls and
 * StoreSettings copies them back, both after the base form's part. While the operator types,
 * change handlers mark a bad field; StoreSettings parses the fields again and skips those
 * unchanged or not accepted. The NMEA 0183 and binary forms share one class, told apart by which
 * service pointer is set.
 */
#include "messaging/formats/ui/profile_forms.h"

#include <QButtonGroup>
#include <QBoxLayout>
#include <QGridLayout>
#include <QSpacerItem>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>
#include <optional>

#include "foundation/ui/foundation_form_design.h"
#include "dataset/data_set.h"
#include "foundation/text_codec.h"
#include "foundation/ui/foundation_typed_numbers.h"
#include "messaging/formats/ui/profile_form_fields.h"
#include "foundation/ui/foundation_ui_text.h"
#include "messaging/formats/profile_screens.h"
#include "messaging/formats/veruduvizez_basictext.h"
#include "messaging/ui/basictext_frame.h"

namespace {

// The search resumes behind the inserted value, so a value that itself contains the placeholder is
// not expanded again. The placeholder must not be empty: it would match at each position and the
// loop would not end.
void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

// Works on labels and check boxes alike, as it needs just text() and setText(). The replacement is
// done on Windows-1252 bytes, the encoding of the service's names, and the result goes back to Qt
// as UTF-8.
template <class Widget>
void Replace(Widget* widget, const std::string& placeholder, const std::string& value) {
  std::string text = ToAnsiString(widget->text());
  ReplaceAll(text, placeholder, value);
  widget->setText(QString::fromStdString(Cp1252ToUtf8(text)));
}

// The bold font is meant for the caption, but Qt passes a parent's font on to its children;
// controls put in the box go through Place, which takes the bold off again.
QGroupBox* Group(const char* caption, QWidget* parent, int x, int y, int w, int h) {
  auto* box = new QGroupBox(caption, parent);
  box->setGeometry(x, y, w, h);
  QFont bold = box->font();
  bold.setBold(true);
  box->setFont(bold);
  return box;
}

// Coordinates are relative to the control's parent. Setting the weight explicitly keeps the bold
// of the enclosing group box from reaching the control.
template <class Control>
Control* Place(Control* control, int x, int y, int w, int h) {
  QFont plain = control->font();
  plain.setBold(false);
  control->setFont(plain);
  control->setGeometry(x, y, w, h);
  return control;
}

// The colour is for the operator, the "invalid" property for IsMarkedInvalid. A field that becomes
// valid again gets the application's own base colour back, not a fixed white, so it follows the
// desktop theme.
void Mark(QLineEdit* edit, bool valid) {
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Base, valid ? QPalette().color(QPalette::Base) : QColor(Qt::red));
  edit->setPalette(palette);
  edit->setProperty("invalid", !valid);
}

// Lowest and highest accepted tolerance, both included. The change handlers and StoreSettings use
// the same pairs, so a field that is marked red is also one that is not stored.
constexpr double kTemperatureTolerance[] = {0.0001, 5.0};
constexpr double kSoundVelocityTolerance[] = {0.01, 500.0};

// The field's number (C locale); false when it is not one or lies outside the range.
bool ReadNumber(const QLineEdit* edit, double low, double high, double& value) {
  // The decimal separator is the user's: where that is a comma, "0,5" reads as 0.5 and "0.5" is
  // refused.
  return ReadProfileFormNumber(edit, low, high, value);
}

// Both limits come from the service class and are themselves accepted; an empty field is refused
// because it holds no number.
bool ReadCount(const QLineEdit* edit, std::uint32_t& value) {
  return ReadProfileFormWholeNumber(edit, CPelagonASCIIMessaging::kMinimumInflectionPoints,
                                    CPelagonASCIIMessaging::kMaximumInflectionPoints, value);
}

// The text as Windows-1252 bytes; false when a character has no such byte or the text would break the
// messages.
bool ReadInvalidText(const QLineEdit* edit, std::string& text) {
  // The conversion must come first, since it fills the text that the second test looks at. The
  // text is overwritten even when the answer is false, so callers use it after a true result.
  return ReadProfileFormText(edit, text) && CPelagonASCIIMessaging::IsAcceptableInvalidDataText(text);
}

}  // namespace

// ---- Transmission page

TVerudUvizezBasicTextMessagingConfigurationForm::TVerudUvizezBasicTextMessagingConfigurationForm(
    CBasicTextMessaging& service, QWidget* parent)
    : TBasicTextMessagingConfigurationForm(service, parent) {
  // This caption brings its own placeholder, so it has to be set before the Replace call for the
  // check box at the end of the constructor.
  CheckBoxSelectAtAcquisitionStart->setText("Select transmission ports when starting a real-time <data acquisition>.");
  Replace(LabelAutoSaveFileInformation, "<basic text file>", service.GetTypeName());
  setWindowTitle(QString::fromStdString(Cp1252ToUtf8(service.GetTypeName() + " Messaging")));
  Replace(LabelAutoSaveFileInformation, "<data set id>", service.GetDataSetIdCaption());
  Replace(LabelAutoSaveFileInformation, "<extension>", service.GetSavedMessagesExtension());
  for (QWidget* widget : std::initializer_list<QWidget*>{LabelInstructions2})
    Replace(static_cast<QLabel*>(widget), "<data acquisitions>", service.GetDataSetKindPluralName());
  Replace(CheckBoxAutomaticallySave, "<data acquisitions>", service.GetDataSetKindPluralName());
  Replace(CheckBoxTransmitAtEnd, "<data acquisitions>", service.GetDataSetKindPluralName());
  // The singular placeholder does not match inside "<data acquisitions>", because the closing
  // bracket is part of it; the two forms can be replaced independently.
  Replace(CheckBoxSelectAtAcquisitionStart, "<data acquisition>", service.GetDataSetKindName());
}

// ---- List of drops

std::string TVerudUvizezBasicTextMessagingContainerFrame::GetDataSetIdColumnText(CDataSet* d) {
  return DropIdColumnText(*d);
}
std::string TVerudUvizezBasicTextMessagingContainerFrame::GetSerialNumberColumnText(CDataSet* d) {
  return SerialNumberColumnText(*d);
}
std::string TVerudUvizezBasicTextMessagingContainerFrame::GetStatusColumnText(CDataSet* d) {
  return DropStatusColumnText(*d);
}
std::string TVerudUvizezBasicTextMessagingContainerFrame::GetLaunchTimeColumnText(CDataSet* d) {
  return DropDateTimeColumnText(*d);
}
// The part-number column carries the probe type for these formats.
std::string TVerudUvizezBasicTextMessagingContainerFrame::GetPartNumberColumnText(CDataSet* d) {
  return ProbeTypeColumnText(*d);
}
std::string TVerudUvizezBasicTextMessagingContainerFrame::GetFileNameColumnText(CDataSet* d) {
  return FileNameColumnText(*d);
}

// Turns the single transmission page into two: the existing group of data destinations leaves the
// form's layout and becomes the second page of a stack, behind a new, empty generation group. The
// caller fills that group and connects the chooser, which does not switch pages by itself.
TVerudUvizezBasicTextMessagingConfigurationForm::TPages
TVerudUvizezBasicTextMessagingConfigurationForm::AddMessageGenerationPage() {
  // The cast is unchecked, so the base form's layout has to be a QVBoxLayout.
  auto* formLayout = static_cast<QVBoxLayout*>(layout());
  // Taking the group out of the layout neither deletes nor hides it; it stays a child of the form
  // until the stack adopts it below.
  formLayout->removeWidget(GroupBoxDataDestinations);
  // The generation group is made without a parent; addWidget gives it to the stack, which then
  // owns it.
  TPages made{new QComboBox(this), new QStackedWidget(this), new QGroupBox("Message Generation")};
  made.display->setFixedSize(191, 21);
  made.display->addItems({"Message Generation", "Message Transmission"});
  QFont bold = made.generation->font();
  bold.setBold(true);
  made.generation->setFont(bold);
  made.pages->addWidget(made.generation);
  made.pages->addWidget(GroupBoxDataDestinations);
  // The chooser goes in at the top and the stack right under it, with the stretch factor that lets
  // the pages take the spare height.
  formLayout->insertWidget(0, made.display);
  formLayout->insertWidget(1, made.pages, 1);
  return made;
}

// ---- ASCII form

TPelagonASCIIMessagingConfigurationForm::TPelagonASCIIMessagingConfigurationForm(CPelagonASCIIMessaging& service,
                                                                                 QWidget* parent)
    : TVerudUvizezBasicTextMessagingConfigurationForm(service, parent), service(service) {
  FormDesign::ApplyFormDesign(this,
                              {FormDesign::PointFont(QStringLiteral("Tahoma"), 8), FormDesign::Border::Dialog,
                               FormDesign::CloseButton, QSize(637, 497), FormDesign::Position::ScreenCentre});
  ListViewTransports->setFixedSize(508, 209);  // room for the buttons in the narrower window
  // Has to come before the groups below are made, as they are children of the generation page it
  // returns.
  const TPages pages = AddMessageGenerationPage();
  ComboBoxDisplay = pages.display;
  Pages = pages.pages;
  GroupBoxMessageGeneration = pages.generation;

  QWidget* page = GroupBoxMessageGeneration;
  // Qt makes radio buttons exclusive among the children of one parent, so each group box is a
  // choice of its own. Moving a button to another box would change which buttons it switches off.
  QGroupBox* format = Group("Data Format", page, 9, 21, 250, 106);
  RadioButtonOriginal = Place(new QRadioButton("Original ", format), 12, 18, 220, 20);
  RadioButtonAveraged = Place(new QRadioButton("Averaged", format), 12, 39, 220, 20);
  RadioButtonNoiseReduced = Place(new QRadioButton("Noise Reduced", format), 12, 60, 220, 20);
  RadioButtonInflectionPoints = Place(new QRadioButton("Inflection Points", format), 12, 81, 220, 20);
  // Each radio group starts with one button checked, so there is a choice to store even where
  // LoadSettings finds no matching setting.
  RadioButtonOriginal->setChecked(true);

  QGroupBox* units = Group("Units", page, 268, 21, 250, 106);
  RadioButtonUnitsMetric = Place(new QRadioButton("Metric", units), 12, 18, 220, 20);
  RadioButtonUnitsEnglish = Place(new QRadioButton("English", units), 12, 39, 220, 20);
  RadioButtonUnitsMetric->setChecked(true);

  QGroupBox* message = Group("Message Format", page, 9, 128, 250, 135);
  Place(new QLabel("Line ending", message), 12, 18, 220, 16);
  ComboBoxLineEnding = Place(new QComboBox(message), 12, 35, 180, 21);
  // The order matters: LoadSettings and StoreSettings take index 1 as LF, and StoreSettings takes
  // any other index as CR LF.
  ComboBoxLineEnding->addItems({"<CR><LF> (\\r\\n)", "<LF> (\\n)"});
  Place(new QLabel("Invalid data indicator", message), 12, 60, 220, 16);
  EditInvalidDataIndicator = Place(new QLineEdit(message), 12, 77, 80, 21);
  EditInvalidDataIndicator->setMaxLength(static_cast<int>(CPelagonASCIIMessaging::kInvalidDataTextLength));
  CheckBoxIncludePreLaunchData = Place(new QCheckBox("Include pre-launch data", message), 12, 105, 220, 20);

  // 280, not 250: two captions need 261 pixels in the fonts Linux gives for Tahoma, and cut short they hide
  // which temperatures the operator chooses.
  QGroupBox* xbt = Group("XBT - Temperature Data", page, 268, 128, 280, 135);
  RadioButtonUncalibratedTemp = Place(new QRadioButton("Generate XBT uncalibrated data", xbt), 12, 18, 262, 20);
  RadioButtonCalibratedTemp = Place(new QRadioButton("Generate XBT calibrated data", xbt), 12, 39, 262, 20);
  RadioButtonBothTemps = Place(new QRadioButton("Generate both calibrated and uncalibrated", xbt), 12, 60, 262, 20);
  RadioButtonUncalibratedTemp->setChecked(true);
  CheckBoxIncludeCalIdentifier = Place(new QCheckBox("Include a \"Calibration\" identifier", xbt), 12, 85, 262, 20);
  CheckBoxIncludeCalCoeff = Place(new QCheckBox("Include thermistor characterization data", xbt), 12, 106, 262, 20);
  CheckBoxIncludeCalIdentifier->setChecked(true);
  CheckBoxIncludeCalCoeff->setChecked(true);

  QGroupBox* inflection = Group("Inflection Points", page, 9, 262, 250, 159);
  Place(new QLabel("Maximum number of points", inflection), 12, 18, 220, 16);
  EditMaximumNumberOfPoints = Place(new QLineEdit(inflection), 12, 35, 60, 21);
  // The validator just limits typing to at most two digits and lets the field be empty; whether
  // the number lies in the allowed range is decided by ReadCount, which turns an empty field red.
  EditMaximumNumberOfPoints->setValidator(
      new QRegularExpressionValidator(QRegularExpression("[0-9]{0,2}"), EditMaximumNumberOfPoints));
  // The tolerances have no five-character limit and show the stored value exactly: cut short, or rounded to one
  // decimal, a field would show another number than the setting holds, and closing the form would store it.
  Place(new QLabel("Tolerance (Temperature)", inflection), 12, 62, 220, 16);
  EditToleranceTemperature = Place(new QLineEdit(inflection), 12, 79, 60, 21);
  Place(new QLabel("Tolerance (Sound Velocity)", inflection), 12, 106, 220, 16);
  EditToleranceSoundVelocity = Place(new QLineEdit(inflection), 12, 123, 60, 21);

  QGroupBox* display = Group("XBP - Display/Transmit", page, 268, 262, 250, 68);
  RadioButtonXBPDisplayInflectionPoints = Place(new QRadioButton("Display inflection points", display), 12, 18, 232, 20);
  RadioButtonXBPDisplayReducedByTen =
      Place(new QRadioButton("Display reduced-by-10 data set ", display), 12, 40, 232, 20);
  RadioButtonXBPDisplayInflectionPoints->setChecked(true);

  // Separate from the display choice above, so a drop can be shown as inflection points and saved
  // complete; the complete set is offered for the file alone.
  QGroupBox* write = Group("XBP - Save to file", page, 268, 332, 250, 89);
  RadioButtonWriteInflectionPoints = Place(new QRadioButton("Save to file inflection points", write), 12, 18, 232, 20);
  RadioButtonXBPWriteReducedByTen =
      Place(new QRadioButton("Save to file reduced-by-ten data set", write), 12, 40, 232, 20);
  RadioButtonXBPComplete = Place(new QRadioButton("Save to file complete data set", write), 12, 62, 232, 20);
  RadioButtonWriteInflectionPoints->setChecked(true);

  // Connected once all controls exist. The handlers also run when LoadSettings puts different text
  // into a field, so a stored value outside its range is marked as soon as it is loaded, before
  // the operator types anything.
  connect(ComboBoxDisplay, &QComboBox::currentIndexChanged, this, [this] { ComboBoxDisplayChange(); });
  connect(EditMaximumNumberOfPoints, &QLineEdit::textChanged, this, [this] { EditMaximumNumberOfPointsChange(); });
  connect(EditToleranceTemperature, &QLineEdit::textChanged, this, [this] { EditToleranceTemperatureChange(); });
  connect(EditToleranceSoundVelocity, &QLineEdit::textChanged, this, [this] { EditToleranceSoundVelocityChange(); });
  connect(EditInvalidDataIndicator, &QLineEdit::textChanged, this, [this] { EditInvalidDataIndicatorChange(); });
  // The box has been on index 0 since its items were added, so this sends no change signal; the
  // page is therefore also set directly below.
  ComboBoxDisplay->setCurrentIndex(0);
  ComboBoxLineEnding->setCurrentIndex(0);
  Pages->setCurrentWidget(GroupBoxMessageGeneration);
}

void TPelagonASCIIMessagingConfigurationForm::ComboBoxDisplayChange() {
  // Index 0 is the generation page; any other index, including -1 for no selection, shows the
  // transmission page.
  Pages->setCurrentWidget(ComboBoxDisplay->currentIndex() == 0 ? static_cast<QWidget*>(GroupBoxMessageGeneration)
                                                                : GroupBoxDataDestinations);
}

// Reads the property that Mark leaves. A field that has not been marked yet has no such property,
// which reads as false and so counts as valid.
bool TPelagonASCIIMessagingConfigurationForm::IsMarkedInvalid(const QLineEdit* edit) {
  return edit->property("invalid").toBool();
}

// Runs on each change of the text, whether typed or set by the program.
void TPelagonASCIIMessagingConfigurationForm::EditMaximumNumberOfPointsChange() {
  // The number is dropped here; typing changes the mark, and the service gets the value from
  // StoreSettings.
  std::uint32_t value;
  Mark(EditMaximumNumberOfPoints, ReadCount(EditMaximumNumberOfPoints, value));
}

// With the range 0.0001 to 5, an entry of 5 is accepted, while 0 and 6 turn the field red.
void TPelagonASCIIMessagingConfigurationForm::EditToleranceTemperatureChange() {
  double value;
  Mark(EditToleranceTemperature, ReadNumber(EditToleranceTemperature, kTemperatureTolerance[0], kTemperatureTolerance[1], value));
}

// The range here is 0.01 to 500, so 20 passes although it would be refused as a temperature
// tolerance.
void TPelagonASCIIMessagingConfigurationForm::EditToleranceSoundVelocityChange() {
  double value;
  Mark(EditToleranceSoundVelocity, ReadNumber(EditToleranceSoundVelocity, kSoundVelocityTolerance[0], kSoundVelocityTolerance[1], value));
}

// Checks both that the text can be written in Windows-1252 and that the service accepts it as an
// indicator.
void TPelagonASCIIMessagingConfigurationForm::EditInvalidDataIndicatorChange() {
  std::string text;
  Mark(EditInvalidDataIndicator, ReadInvalidText(EditInvalidDataIndicator, text));
}

// Besides filling the controls, it remembers the text of the four edit fields in the loaded
// members. StoreSettings compares with them to tell which fields the operator changed, so a field
// added here needs the same pair of steps.
void TPelagonASCIIMessagingConfigurationForm::LoadSettings() {
  TVerudUvizezBasicTextMessagingConfigurationForm::LoadSettings();
  // Original is what remains when none of the three other formats is set, so the form shows a
  // choice in each case.
  if (service.IsDataFormatNoiseReduced())
    RadioButtonNoiseReduced->setChecked(true);
  else if (service.IsDataFormatAveraged())
    RadioButtonAveraged->setChecked(true);
  else if (service.IsDataFormatInflectionPoints())
    RadioButtonInflectionPoints->setChecked(true);
  else
    RadioButtonOriginal->setChecked(true);
  (service.IsEnglishUnits() ? RadioButtonUnitsEnglish : RadioButtonUnitsMetric)->setChecked(true);
  // Three independent tests without a fallback: if none holds, the button checked before stays
  // checked, at first the uncalibrated one from the constructor.
  if (service.IsXBTUncalibratedOnly()) RadioButtonUncalibratedTemp->setChecked(true);
  if (service.IsXBTCalibratedOnly()) RadioButtonCalibratedTemp->setChecked(true);
  if (service.IsXBTCalibratedAndUncalibrated()) RadioButtonBothTemps->setChecked(true);
  CheckBoxIncludeCalIdentifier->setChecked(service.IncludeCalibrationIdentifier());
  CheckBoxIncludeCalCoeff->setChecked(service.IncludeCalibrationCoefficients());
  (service.IsXBPSaveReducedByTen() ? RadioButtonXBPWriteReducedByTen
   : service.IsXBPSaveComplete()   ? RadioButtonXBPComplete
                                   : RadioButtonWriteInflectionPoints)
      ->setChecked(true);
  (service.IsXBPDisplayReducedByTen() ? RadioButtonXBPDisplayReducedByTen : RadioButtonXBPDisplayInflectionPoints)
      ->setChecked(true);
  ComboBoxLineEnding->setCurrentIndex(service.IsLineEndingLF() ? 1 : 0);
  CheckBoxIncludePreLaunchData->setChecked(service.IncludePreLaunchData());
  // What the field shows, which its five characters may cut: the close compares against that.
  EditInvalidDataIndicator->setText(QString::fromStdString(Cp1252ToUtf8(service.GetInvalidDataText())));
  loadedInvalidText = EditInvalidDataIndicator->text();
  // The text handed to the field is remembered, not read back from it as above, because this field
  // sets no length limit that could cut it.
  loadedPoints = QString::number(service.GetMaximumInflectionPoints());
  EditMaximumNumberOfPoints->setText(loadedPoints);
  // The comparison in StoreSettings is between texts, so a tolerance with many digits is not
  // rewritten through a parse when nobody touched the field.
  loadedTemperature = ProfileFormNumberText(service.GetToleranceTemperature());
  EditToleranceTemperature->setText(loadedTemperature);
  loadedSoundVelocity = ProfileFormNumberText(service.GetToleranceSoundVelocity());
  EditToleranceSoundVelocity->setText(loadedSoundVelocity);
}

// Choices are written to the service unconditionally, the edit fields under conditions. An edit
// field that is not accepted is passed over without a message here, and the service keeps its
// former value.
void TPelagonASCIIMessagingConfigurationForm::StoreSettings() {
  TVerudUvizezBasicTextMessagingConfigurationForm::StoreSettings();
  // At most one button of a group is checked, so the order of the tests does not matter; with none
  // checked, the service's setting is left as it is.
  if (RadioButtonOriginal->isChecked())
    service.SetDataFormatOriginal();
  else if (RadioButtonNoiseReduced->isChecked())
    service.SetDataFormatNoiseReduced();
  else if (RadioButtonAveraged->isChecked())
    service.SetDataFormatAveraged();
  else if (RadioButtonInflectionPoints->isChecked())
    service.SetDataFormatInflectionPoints();
  if (RadioButtonUnitsMetric->isChecked())
    service.SetMetricUnits();
  else if (RadioButtonUnitsEnglish->isChecked())
    service.SetEnglishUnits();
  if (RadioButtonUncalibratedTemp->isChecked())
    service.SetXBTUncalibratedOnly();
  else if (RadioButtonCalibratedTemp->isChecked())
    service.SetXBTCalibratedOnly();
  else if (RadioButtonBothTemps->isChecked())
    service.SetXBTCalibratedAndUncalibrated();
  if (CheckBoxIncludeCalCoeff->isChecked())
    service.SetIncludeCalibrationCoefficients();
  else
    service.ClearIncludeCalibrationCoefficients();
  if (CheckBoxIncludeCalIdentifier->isChecked())
    service.SetIncludeCalibrationIdentifier();
  else
    service.ClearIncludeCalibrationIdentifier();
  if (RadioButtonXBPDisplayInflectionPoints->isChecked())
    service.SetXBPDisplayInflectionPoints();
  else if (RadioButtonXBPDisplayReducedByTen->isChecked())
    service.SetXBPDisplayReducedByTen();
  if (RadioButtonWriteInflectionPoints->isChecked())
    service.SetXBPSaveInflectionPoints();
  else if (RadioButtonXBPWriteReducedByTen->isChecked())
    service.SetXBPSaveReducedByTen();
  else if (RadioButtonXBPComplete->isChecked())
    service.SetXBPSaveComplete();
  if (ComboBoxLineEnding->currentIndex() == 1)
    service.SetLineEndingLF();
  else
    service.SetLineEndingCRLF();
  if (CheckBoxIncludePreLaunchData->isChecked())
    service.SetIncludePreLaunchData();
  else
    service.ClearIncludePreLaunchData();
  // A field is stored only when the operator changed it and it holds an accepted value: stored as it stands,
  // an invalid-data text longer than its field's five characters (a settings file holds any length), which the
  // field shows cut, would change every missing value of the messages at the next close.
  std::string text;
  // The reader is called only for changed text, and the text variable is used only after it has
  // accepted the field.
  if (EditInvalidDataIndicator->text() != loadedInvalidText && ReadInvalidText(EditInvalidDataIndicator, text))
    service.SetInvalidDataText(text);
  std::uint32_t count;
  // Typing "30" and then restoring the loaded "20" counts as unchanged. Turning "5" into "05"
  // counts as changed, but stores the same 5.
  if (EditMaximumNumberOfPoints->text() != loadedPoints && ReadCount(EditMaximumNumberOfPoints, count))
    service.SetMaximumInflectionPoints(count);
  double value;
  // For example, with 0.2 loaded and "9" typed, the text differs but 9 is above 5, so the service
  // keeps 0.2.
  if (EditToleranceTemperature->text() != loadedTemperature &&
      ReadNumber(EditToleranceTemperature, kTemperatureTolerance[0], kTemperatureTolerance[1], value))
    service.SetToleranceTemperature(value);
  if (EditToleranceSoundVelocity->text() != loadedSoundVelocity &&
      ReadNumber(EditToleranceSoundVelocity, kSoundVelocityTolerance[0], kSoundVelocityTolerance[1], value))
    service.SetToleranceSoundVelocity(value);
}

// ---- NMEA 0183 and binary services

TTransmitXCTDAsConfigurationForm::TTransmitXCTDAsConfigurationForm(CBasicTextMessaging& service, const char* caption,
                                                                   const char* fileKind, QWidget* parent)
    : TBasicTextMessagingConfigurationForm(service, parent) {
  // Common part of the two constructors below, which delegate here and then set their own service
  // pointer. Until one of them has done so, LoadSettings and StoreSettings have no service to work
  // with.
  setWindowTitle(caption);
  // 70 px taller than the plain transmission page, for the added group below the folder controls.
  setFixedSize(width(), 539);
  // Follows the resize, since the centred position depends on the final size.
  FormDesign::CentreOnScreen(this);
  LabelInstructions2->setText("Ports which are checked are automatically used for real-time probe drops.");
  LabelAutoSaveFileInformation->setText(QString("Automatically-saved ") + fileKind +
                                        " messaging files use the probe drop identifier for the file name, plus "
                                        "the extension .txt.");
  CheckBoxAutomaticallySave->setText("Automatically save messages for real-time prob drops.");
  CheckBoxSelectAtAcquisitionStart->setText("Select transmission ports when starting a real-time probe drop");
  GroupBoxTransmitXCTDAs = new QGroupBox("Transmit XCTD/XCP data as XBT/XSV data", GroupBoxDataDestinations);
  GroupBoxTransmitXCTDAs->setFixedSize(518, 77);
  RadioButtonTransmitAsXBTData = new QRadioButton("Transmit as XBT data", GroupBoxTransmitXCTDAs);
  RadioButtonTransmitAsXSVData = new QRadioButton("Transmit as XSV data", GroupBoxTransmitXCTDAs);
  RadioButtonTransmitAsXBTData->setFont(FormDesign::PointFont("Tahoma", 8, true));
  RadioButtonTransmitAsXSVData->setFont(FormDesign::PointFont("Tahoma", 8, true));
  FormDesign::Place(RadioButtonTransmitAsXBTData, 6, 24, 350, 17);
  FormDesign::Place(RadioButtonTransmitAsXSVData, 6, 46, 350, 17);
  // rowCount() is the first free row, so the group lands below the existing controls and spans all
  // columns. Without a grid layout it remains a child of the data group that no layout positions.
  if (auto* grid = qobject_cast<QGridLayout*>(GroupBoxDataDestinations->layout()))
    grid->addWidget(GroupBoxTransmitXCTDAs, grid->rowCount(), 0, 1, grid->columnCount());
}

TTransmitXCTDAsConfigurationForm::TTransmitXCTDAsConfigurationForm(CNMEA0183Messaging& service, QWidget* parent)
    : TTransmitXCTDAsConfigurationForm(service, "Pelagon NMEA0183 Messaging Configuration", "NMEA0183", parent) {
  // Set after the delegated constructor has finished; it marks this form as the NMEA 0183 one, and
  // binary is not set here.
  nmea = &service;
  LabelInstructions2->setFixedWidth(419);
  GroupBoxDataDestinations->setFixedHeight(497);
  // The transmit-as group stands at its designed place; its row of the data group keeps the room for it.
  if (auto* grid = qobject_cast<QGridLayout*>(GroupBoxDataDestinations->layout())) {
    // indexOf gives -1 if the shared constructor found no grid to add the group to, and then there
    // is no cell to replace.
    const int index = grid->indexOf(GroupBoxTransmitXCTDAs);
    if (index >= 0) {
      int row = 0, column = 0, rows = 0, columns = 0;
      // The cell has to be read before the item is taken out, as the spacer goes into the same
      // row, column and span.
      grid->getItemPosition(index, &row, &column, &rows, &columns);
      // takeAt hands over the layout item, which must be deleted here; the group box itself is not
      // deleted and remains a child of the data group.
      delete grid->takeAt(index);
      // The spacer has the size of the group, 518 by 77, so the rows above do not spread into the
      // space where it stands.
      grid->addItem(new QSpacerItem(518, 77, QSizePolicy::Fixed, QSizePolicy::Fixed), row, column, rows, columns);
    }
  }
  // Works now that the grid no longer manages the group; otherwise the next layout pass would move
  // it. Its lower edge is at 417 + 77 = 494, inside the data group's fixed height of 497.
  FormDesign::Place(GroupBoxTransmitXCTDAs, 6, 417, 518, 77);
  if (auto* page = qobject_cast<QBoxLayout*>(layout())) {
    // The group's height is fixed, so without this alignment any spare height of the page would be
    // shared out above and below it.
    page->setAlignment(GroupBoxDataDestinations, Qt::AlignTop);
    // Close leaves the page's bottom row and stands at its designed top, 5 below the data group.
    for (int i = 0; i < page->count(); ++i)
      if (QLayout* row = page->itemAt(i)->layout()) row->removeWidget(ButtonClose);
    // No layout sizes the button any more, so its own size hint is used.
    const QSize close = ButtonClose->sizeHint();
    // Places the right edge 4 pixels from the form's: a button 75 wide starts at width() - 79.
    ButtonClose->setGeometry(width() - 4 - close.width(), 506, close.width(), close.height());
  }
}

TTransmitXCTDAsConfigurationForm::TTransmitXCTDAsConfigurationForm(CPelagonBinaryMessaging& service,
                                                                   QWidget* parent)
    : TTransmitXCTDAsConfigurationForm(service, "Pelagon Binary Messaging Configuration", "Pelagon binary",
                                       parent) {
  // Set after the delegated constructor; nmea is not set here, and LoadSettings goes to the binary
  // service when nmea is null.
  binary = &service;
  // The binary services always hold a running drop's words until it ends; the form does not offer it.
  CheckBoxTransmitAtEnd->hide();
}

void TTransmitXCTDAsConfigurationForm::LoadSettings() {
  TBasicTextMessagingConfigurationForm::LoadSettings();
  // When nmea is null, binary is used without a test, so one of the two must be set before the
  // settings are loaded.
  const bool asXSV = nmea ? nmea->IsTransmitAsXSV() : binary->IsTransmitAsXSV();
  (asXSV ? RadioButtonTransmitAsXSVData : RadioButtonTransmitAsXBTData)->setChecked(true);
}

// A setting that is not XSV was shown as XBT by LoadSettings, so storing the untouched form sets
// the service to XBT.
void TTransmitXCTDAsConfigurationForm::StoreSettings() {
  TBasicTextMessagingConfigurationForm::StoreSettings();
  if (RadioButtonTransmitAsXBTData->isChecked()) {
    // Each pointer is tested on its own, so just the service this form was made for is changed.
    if (nmea) nmea->SetTransmitAsXBT();
    if (binary) binary->SetTransmitAsXBT();
  } else if (RadioButtonTransmitAsXSVData->isChecked()) {
    if (nmea) nmea->SetTransmitAsXSV();
    if (binary) binary->SetTransmitAsXSV();
  }
}

// ---- Registration

namespace {

// Bridge from the core's interface to the Qt forms. It holds no state: each call gets its service
// from the caller and builds a fresh form for it.
class CQtProfileMessagingScreens : public CProfileMessagingScreens {
 public:
  void RunASCIIConfigurationForm(CPelagonASCIIMessaging& service) override {
    // The form keeps a reference to the service and lives on the stack, so both have to last until
    // Execute returns.
    TPelagonASCIIMessagingConfigurationForm form(service);
    form.Execute();
  }
  void RunNMEA0183ConfigurationForm(CNMEA0183Messaging& service) override {
    // The argument's type selects the constructor that sets nmea; the same class with a binary
    // service, below, sets the other pointer.
    TTransmitXCTDAsConfigurationForm form(service);
    form.Execute();
  }
  void RunBinaryConfigurationForm(CPelagonBinaryMessaging& service) override {
    TTransmitXCTDAsConfigurationForm form(service);
    form.Execute();
  }
  void RunTransmissionConfigurationForm(CBasicTextMessaging& service) override {
    // Used without a derived form: just the transmission page, with its placeholders filled from
    // this service.
    TVerudUvizezBasicTextMessagingConfigurationForm form(service);
    form.Execute();
  }
  CDisplayContainerView* CreateContainerFrame(CBasicTextMessaging& service) override {
    auto* container = new TVerudUvizezBasicTextMessagingContainerFrame(&service, service.GetDataSetManager());
    auto* view = new TBasicTextMessagingFrame(service, service.GetDataSetManager());
    // One frame serves as both the display and the message part of the container, so both setters
    // get the same pointer.
    container->SetDisplayFrame(view);
    container->SetMessagingFrame(view);
    // Drops that already have sessions are shown at once; with no sessions there is nothing to
    // list yet.
    if (!service.GetSessions().empty()) view->RefreshRecords();
    return container;
  }
};

// Has static storage, so the core can hold a plain pointer to it that no one has to delete.
CQtProfileMessagingScreens profileScreens;

}  // namespace

// The screens registered before, if any, are replaced and not remembered; calling it twice leaves
// the same object registered.
void RegisterProfileMessagingScreens() {
  SetProfileMessagingScreens(&profileScreens);
}

// Clears the registration only while it is still this object, so screens that someone else
// registered in the meantime stay in place.
void UnregisterProfileMessagingScreens() {
  if (GetProfileMessagingScreens() == &profileScreens) SetProfileMessagingScreens(nullptr);
}
