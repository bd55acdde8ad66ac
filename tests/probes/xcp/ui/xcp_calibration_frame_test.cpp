/*
 * Drives the XCP calibration form and its frame as a user would, without showing them. The frame
 * fills its edits from a working copy of the calibration; typed text, default sets and files
 * change what the edits show, and the calibration passed in changes only when the form is accepted
 * with every edit readable. Message boxes and file dialogs block their caller, so a ModalScript
 * that will answer them is set up before the call that opens them. Tests that change a locale or
 * the remembered dialog folder put it back, since these are shared by the whole process.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <clocale>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/modal_script.h"
#include "probes/xcp/ui/probe_xcp_calibration_frame.h"
#include "support/test_home.h"
#include "support/ui/form_design_check.h"

namespace xcp_calibration_frame_test {

namespace {

// Does nothing unless the environment variable names a folder, so an ordinary run writes no
// pictures. The widget needn't be visible, as grab renders it off screen.
void SaveScreenshot(QWidget& widget, const char* name) {
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
    widget.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

// Applying answers nothing: a failure shows as the target left unchanged (the callers validate first).
static_assert(std::is_void_v<decltype(std::declval<TXCPCalibrationFrame&>().ApplyToCalibration())>);

// Edit indexes in checking order.
constexpr int kGcca2 = 1, kGefa1 = 12, kGefa2 = 13, kProbeArea = 25, kTemperature4 = 29;

// Accepting writes back what the edits show even when nobody typed, so the stored numbers are
// rounded to the digits shown.
TEST(XCPCalibrationFrame, OKWithoutChangesStoresTheShownDigits) {
  CXCPCalibration calibration;
  calibration.SetUWAPLDefaults();
  TXCPCalibrationForm form(&calibration);
  // Centred on the screen, not over the window that owns it.
  EXPECT_EQ(FormDesign::PositionOf(&form), FormDesign::Position::ScreenCentre);
  EXPECT_TRUE(FormDesignCheck::CentredOnScreen(&form));
  form.Frame->ShowCalibration();
  EXPECT_EQ(form.Frame->Edit(kGefa2)->text(), "107.991112729");
  // Every field shows its number from the start: a long negative coefficient keeps its sign in view.
  for (int i = 0; i < TXCPCalibrationFrame::kEdits; ++i) EXPECT_EQ(form.Frame->Edit(i)->cursorPosition(), 0) << i;
  SaveScreenshot(form, "xcp_calibration");
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The values as the edits show them, 12 significant digits, not the set's longer numbers.
  const struct {
    const char* name;
    double stored;
  } cases[] = {{"Gefa 1", 23866.1204458}, {"Gefa 2", 107.991112729}, {"Gcca 1", 1809.877761},
               {"Gefp 2", 9.759010754}, {"Gcora 3", 0.0717425016}};
  // Same order as the cases above. Exact comparison holds because the text read from an edit and
  // the literal are the same decimal number and so give the same double.
  const double got[] = {calibration.Gefa1, calibration.Gefa2, calibration.Gcca1, calibration.Gefp2, calibration.Gcora3};
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(got[i], cases[i].stored) << cases[i].name;
}

// The values are shown in the C form and read in it: in a decimal-comma locale OK takes every shown value, where
// read by the locale each would be refused.
TEST(XCPCalibrationFrame, ShownValuesReadBackInADecimalCommaLocale) {
  const QLocale before;
  // Copied into a string because the next setlocale call may overwrite the text behind the
  // returned pointer.
  const std::string numericBefore = std::setlocale(LC_NUMERIC, nullptr);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // Qt takes its default from QLocale, the C library's number functions from LC_NUMERIC, so both
  // are switched. A null result means that the locale isn't installed and LC_NUMERIC stays as it
  // was, which would leave half of the test without effect.
  const bool german = std::setlocale(LC_NUMERIC, "de_DE.utf8") != nullptr;
  CXCPCalibration calibration;
  calibration.SetUWAPLDefaults();
  TXCPCalibrationForm form(&calibration);
  form.Frame->ShowCalibration();
  QString list;
  const bool valid = form.Frame->ListInvalidFields(list);
  form.accept();
  // Both locales are restored before the first check, so that a failure can't carry the German
  // setting into later tests.
  std::setlocale(LC_NUMERIC, numericBefore.c_str());
  QLocale::setDefault(before);
  EXPECT_TRUE(german) << "the de_DE.utf8 locale is installed";
  EXPECT_TRUE(valid) << list.toStdString();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(calibration.Gefa2, 107.991112729);
}

TEST(XCPCalibrationFrame, SizesAndEveryCaptionShowsWhole) {
  CXCPCalibration calibration;
  TXCPCalibrationForm form(&calibration);
  EXPECT_EQ(form.size(), QSize(757, 442));
  EXPECT_EQ(form.Frame->geometry(), QRect(0, 0, 757, 400)) << "along the top, as wide as the client area";
  EXPECT_FALSE(form.ButtonOK->isDefault());
  // OK ends at 593 + 75 = 668, 6 short of Cancel, which ends at 749, 8 short of the form's right
  // edge.
  EXPECT_EQ(form.ButtonOK->geometry(), QRect(593, 406, 75, 25));
  EXPECT_EQ(form.ButtonCancel->geometry(), QRect(674, 406, 75, 25));
  // Columns at 248, 360 and 472, each edit 110 x 21.
  const struct {
    // The columns are 112 apart, an edit's 110 and a gap of 2. The edits picked include rows that
    // don't begin at a multiple of three, so an edit's column can't be had from its index modulo
    // 3.
    int edit, x;
  } columns[] = {{0, 248}, {1, 360}, {2, 472}, {18, 248}, {25, 248}, {29, 248}, {31, 472}, {33, 360}};
  for (const auto& c : columns) {
    EXPECT_EQ(form.Frame->Edit(c.edit)->x(), c.x) << c.edit;
    EXPECT_EQ(form.Frame->Edit(c.edit)->size(), QSize(110, 21)) << c.edit;
  }
  const QPushButton* buttons[] = {form.Frame->ButtonReadFromFactoryFile, form.Frame->ButtonReadFromZR12aXCPCAL,
                                  form.Frame->ButtonFactoryDefault, form.Frame->ButtonUWAPLDefault,
                                  form.Frame->ButtonRevert};
  for (const QPushButton* button : buttons) {
    EXPECT_EQ(button->x(), 597) << button->text().toStdString();
    EXPECT_EQ(button->width(), 156) << button->text().toStdString();
  }
  // A caption wider than its label would be cut; every label ends left of the first column.
  for (const QLabel* label : form.Frame->findChildren<QLabel*>()) {
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
    // QRect::right is x + width - 1, so a label may end directly at the column but not reach into
    // it.
    EXPECT_LT(label->geometry().right(), 248) << label->text().toStdString();
    EXPECT_TRUE(label->font().bold()) << label->text().toStdString();
  }
}

TEST(XCPCalibrationFrame, TypedValuesAndTheInvalidList) {
  CXCPCalibration calibration;
  TXCPCalibrationForm form(&calibration);
  form.Frame->ShowCalibration();
  // An exponent is valid input, while an empty edit, a decimal comma and a letter are not; the
  // three bad edits lie in different rows, so the list must name each row.
  form.Frame->Edit(kGefa1)->setText("1e3");
  form.Frame->Edit(kGcca2)->setText("");
  form.Frame->Edit(kProbeArea)->setText("5,8");
  form.Frame->Edit(kTemperature4)->setText("x");
  QString list;
  EXPECT_FALSE(form.Frame->ListInvalidFields(list));
  // The number after a caption is the edit's place in its row, not the coefficient's: the fourth
  // temperature coefficient is the first edit of the row for 4 to 6. The probe area has a single
  // edit and gets no number.
  EXPECT_EQ(list, "Compass Amplitude Gain (Gcca) 2\nProbe Area\nTemperature Coefficients (4-6) 1\n");
  QString message;
  // The script must be set up first: accept doesn't return until its message box is answered.
  ModalScript script;
  script.AcceptMessage(message);
  form.accept();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(message, "The following fields have invalid input:\n\n" + list);
  EXPECT_NE(form.result(), QDialog::Accepted);
  // One bad field holds back all of them: Gefa 1 reads well as 1e3, yet its old value stays.
  EXPECT_EQ(calibration.Gefa1, 25268.0);
  // Applied without the check: the edits before the first that does not read reach the working copy (Gcca 1
  // does, Gefa 1 lies after the empty Gcca 2), the target stays as it was.
  form.Frame->Edit(0)->setText("1800");
  form.Frame->ApplyToCalibration();
  EXPECT_EQ(form.Frame->GetWorkingCopy().Gcca1, 1800.0);
  EXPECT_EQ(form.Frame->GetWorkingCopy().Gefa1, 25268.0);
  EXPECT_EQ(calibration.Gcca1, 1813.0);
  // The 1800 typed for the unchecked apply is taken back here, otherwise the next OK would store
  // it.
  form.Frame->Edit(0)->setText("1813");
  form.Frame->Edit(kGcca2)->setText("-0.5");
  form.Frame->Edit(kProbeArea)->setText("5.8");
  form.Frame->Edit(kTemperature4)->setText("2e-5");
  // Now every edit reads, so the whole set is stored, with the 1e3 that has stood in its edit
  // since the first attempt.
  form.accept();
  EXPECT_EQ(calibration.Gefa1, 1000.0);
  EXPECT_EQ(calibration.Gcca2, -0.5);
  EXPECT_EQ(calibration.ProbeArea, 5.8);
  EXPECT_EQ(calibration.Gcca1, 1813.0);
}

TEST(XCPCalibrationFrame, DefaultsFilesRevertAndCancel) {
  CXCPCalibration calibration;
  calibration.SetProbeSerialNumber("9");
  TXCPCalibrationForm form(&calibration);
  form.Frame->ShowCalibration();
  // A default set replaces the coefficients but not the serial number, which belongs to the single
  // probe.
  form.Frame->ButtonUWAPLDefaultClick();
  EXPECT_EQ(form.Frame->EditProbeSerialNumber->text(), "9");
  EXPECT_EQ(form.Frame->Edit(0)->text(), "1809.877761");

  const std::string path = pelagon_test::MakeTempDir("xcpcal") + "/probe.cal";
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read. The reader drops the SN prefix, takes the second value, 1800.5, as Gcca 1 and the
  // fourth, 24000, as Gefa 1.
  std::ofstream(path) << "SN4711,1800.5,900,24000,495,501\n";
  form.Frame->ReadFactoryFile(path);
  EXPECT_EQ(form.Frame->EditProbeSerialNumber->text(), "4711");
  EXPECT_EQ(form.Frame->Edit(0)->text(), "1800.5");
  EXPECT_EQ(form.Frame->Edit(kGefa1)->text(), "24000");

  QString message;
  ModalScript script;
  script.AcceptMessage(message);
  // The same file is no XCP.CAL, so this reader reports it in a message box.
  form.Frame->ReadZR12aFile(path);
  EXPECT_EQ(message, "Not able to read XCP.CAL file.");

  // Nothing was accepted so far, so the calibration passed in still holds serial number 9 and
  // 1813, and reverting fetches them back over both the default set and the file.
  form.Frame->ButtonRevertClick();
  EXPECT_EQ(form.Frame->EditProbeSerialNumber->text(), "9");
  EXPECT_EQ(form.Frame->Edit(0)->text(), "1813");
  form.Frame->ButtonFactoryDefaultClick();
  form.reject();
  EXPECT_EQ(calibration.ProbeSerialNumber, "9");
  EXPECT_EQ(calibration.Gcca1, 1813.0);
}

// Each file button opens its own dialog, in no remembered folder; cancelled, it changes and says nothing.
TEST(XCPCalibrationFrame, FileDialogsStartInNoRememberedFolder) {
  const std::string remembered = pelagon_test::MakeTempDir("xcpcalfolder") + "/";
  // The remembered folder is a global shared by the dialogs; it is set to a real folder here so
  // that a dialog starting in it would be noticed.
  const std::string saved = LastDialogFolder;
  LastDialogFolder = remembered;
  CXCPCalibration calibration;
  calibration.SetProbeSerialNumber("7");
  TXCPCalibrationFrame frame(&calibration);
  frame.ShowCalibration();
  const struct {
    void (TXCPCalibrationFrame::*click)();
    const char* title;
    const char* filter;
  } cases[] = {{&TXCPCalibrationFrame::ButtonReadFromFactoryFileClick, "Open XCP Factory File", "XCP Factory File"},
               {&TXCPCalibrationFrame::ButtonReadFromZR12aXCPCALClick, "Open XCP.CAL", "XCP.CAL File"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    QString title, filter, folder;
    ModalScript script;
    // Runs while the file dialog is open. It only collects what the dialog shows, to be checked
    // after the click has returned, and then rejects it, because the click handler waits until the
    // dialog closes.
    script.Then<QFileDialog>([&](QFileDialog* dialog) {
      title = dialog->windowTitle();
      filter = dialog->nameFilters().value(0);
      folder = dialog->directory().canonicalPath();
      dialog->reject();
    });
    (frame.*c.click)();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_EQ(title, c.title);
    EXPECT_TRUE(filter.startsWith(QLatin1String(c.filter))) << filter.toStdString();
    // Canonical paths on both sides, so that a trailing slash or a symbolic link can't make one
    // folder look like two.
    EXPECT_NE(folder, QDir(QString::fromStdString(remembered)).canonicalPath());
    EXPECT_EQ(frame.EditProbeSerialNumber->text(), "7");
  }
  LastDialogFolder = saved;
}

TEST(XCPCalibrationFrame, HiddenSerialNumberReappearsWithOne) {
  CXCPCalibration calibration;
  TXCPCalibrationFrame frame(&calibration);
  frame.HideProbeSerialNumber();
  frame.ShowCalibration();
  // isHidden tells whether the edit itself was hidden; isVisible would be false in any case,
  // because the frame is never shown.
  EXPECT_TRUE(frame.EditProbeSerialNumber->isHidden());
  const std::string path = pelagon_test::MakeTempDir("xcpcal2") + "/probe.cal";
  // The last value has no line end after it, and the file must still be read.
  std::ofstream(path) << "SN12,1,2,3,4,5";
  frame.ReadFactoryFile(path);
  EXPECT_FALSE(frame.EditProbeSerialNumber->isHidden());
}

}  // namespace

}  // namespace xcp_calibration_frame_test
