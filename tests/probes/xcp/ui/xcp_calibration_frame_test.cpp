#include "probes/xcp/ui/probe_xcp_calibration_frame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "foundation/ui/modal_script.h"
#include "support/test_home.h"

namespace xcp_calibration_frame_test {

namespace {

void SaveScreenshot(QWidget& widget, const char* name) {
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
    widget.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

// Edit indexes in checking order.
constexpr int kGcca2 = 1, kGefa1 = 12, kGefa2 = 13, kProbeArea = 25, kTemperature4 = 29;

TEST(XCPCalibrationFrame, OKWithoutChangesKeepsEveryDigit) {
  CXCPCalibration calibration;
  calibration.SetUWAPLDefaults();
  const CXCPCalibration before = calibration;
  TXCPCalibrationForm form(&calibration);
  form.Frame->ShowCalibration();
  EXPECT_EQ(form.Frame->Edit(kGefa2)->text(), "107.991112729");
  // Every field shows its number from the start: a long negative coefficient keeps its sign in view.
  for (int i = 0; i < TXCPCalibrationFrame::kEdits; ++i) EXPECT_EQ(form.Frame->Edit(i)->cursorPosition(), 0) << i;
  SaveScreenshot(form, "xcp_calibration");
  form.accept();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(calibration.Gefa1, 23866.12044581);
  EXPECT_EQ(calibration.Gefa2, 107.99111272898);
  EXPECT_TRUE(calibration == before);
}

TEST(XCPCalibrationFrame, TypedValuesAndTheInvalidList) {
  CXCPCalibration calibration;
  TXCPCalibrationForm form(&calibration);
  form.Frame->ShowCalibration();
  form.Frame->Edit(kGefa1)->setText("1e3");
  form.Frame->Edit(kGcca2)->setText("");
  form.Frame->Edit(kProbeArea)->setText("5,8");
  form.Frame->Edit(kTemperature4)->setText("x");
  QString list;
  EXPECT_FALSE(form.Frame->ListInvalidFields(list));
  EXPECT_EQ(list, "Compass Amplitude Gain (Gcca) 2\nProbe Area\nTemperature Coefficients (4-6) 1\n");
  QString message;
  ModalScript script;
  script.AcceptMessage(message);
  form.accept();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(message, "The following fields have invalid input:\n\n" + list);
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(calibration.Gefa1, 25268.0);
  // Applied without the check: the edits before the first that does not read reach the working copy (Gcca 1
  // does, Gefa 1 lies after the empty Gcca 2), the target stays as it was.
  form.Frame->Edit(0)->setText("1800");
  EXPECT_FALSE(form.Frame->ApplyToCalibration());
  EXPECT_EQ(form.Frame->GetWorkingCopy().Gcca1, 1800.0);
  EXPECT_EQ(form.Frame->GetWorkingCopy().Gefa1, 25268.0);
  EXPECT_EQ(calibration.Gcca1, 1813.0);
  form.Frame->Edit(0)->setText("1813");
  form.Frame->Edit(kGcca2)->setText("-0.5");
  form.Frame->Edit(kProbeArea)->setText("5.8");
  form.Frame->Edit(kTemperature4)->setText("2e-5");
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
  form.Frame->ButtonUWAPLDefaultClick();
  EXPECT_EQ(form.Frame->EditProbeSerialNumber->text(), "9");
  EXPECT_EQ(form.Frame->Edit(0)->text(), "1809.877761");

  const std::string path = pelagon_test::MakeTempDir("xcpcal") + "/probe.cal";
  std::ofstream(path) << "SN4711,-1800.5,900,2.4e4,495,501\n";
  form.Frame->ReadFactoryFile(path);
  EXPECT_EQ(form.Frame->EditProbeSerialNumber->text(), "4711");
  EXPECT_EQ(form.Frame->Edit(0)->text(), "-1800.5");
  EXPECT_EQ(form.Frame->Edit(kGefa1)->text(), "24000");

  QString message;
  ModalScript script;
  script.AcceptMessage(message);
  form.Frame->ReadZR12aFile(path);
  EXPECT_EQ(message, "Not able to read XCP.CAL file.");

  form.Frame->ButtonRevertClick();
  EXPECT_EQ(form.Frame->EditProbeSerialNumber->text(), "9");
  EXPECT_EQ(form.Frame->Edit(0)->text(), "1813");
  form.Frame->ButtonFactoryDefaultClick();
  form.reject();
  EXPECT_EQ(calibration.ProbeSerialNumber, "9");
  EXPECT_EQ(calibration.Gcca1, 1813.0);
}

TEST(XCPCalibrationFrame, HiddenSerialNumberReappearsWithOne) {
  CXCPCalibration calibration;
  TXCPCalibrationFrame frame(&calibration);
  frame.HideProbeSerialNumber();
  frame.ShowCalibration();
  EXPECT_TRUE(frame.EditProbeSerialNumber->isHidden());
  const std::string path = pelagon_test::MakeTempDir("xcpcal2") + "/probe.cal";
  std::ofstream(path) << "SN12,1,2,3,4,5";
  frame.ReadFactoryFile(path);
  EXPECT_FALSE(frame.EditProbeSerialNumber->isHidden());
}

}  // namespace

}  // namespace xcp_calibration_frame_test
