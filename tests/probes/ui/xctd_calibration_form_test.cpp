// The XCTD calibration dialog: formula texts, and OK storing every working value as custom.
#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "foundation/invalid_value.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"
#include "probes/xctd/probe_xctdtsk_record.h"
#include "probes/xctd/ui/probe_xctdtsk_calibration_form.h"

namespace {

TEST(XCTDCalibrationForm, FormulaTexts) {
  struct Case {
    double a, b, c, d;
    QChar letter;
    QString text;
  };
  const Case cases[] = {
      {0, 1, 0, 0, 'X', QString::fromUtf8("0.0 + 1.0\u2219X")},
      {0.5, 1, 0, 0, 'X', QString::fromUtf8("0.5 + 1\u2219X")},
      {0, -2, 0, 0, 'X', QString::fromUtf8("-2\u2219X")},
      {0, 3.425432, -0.0004703, 0, 't', QString::fromUtf8("3.42543\u2219t - 0.0004703\u2219t\u00B2")},
      {1, 0, 0, 2e-6, 'X', QString::fromUtf8("1 + 2e-06\u2219X\u00B3")},
      {0, 0, 0, 0, 't', QString()},
  };
  for (const Case& k : cases) EXPECT_EQ(XCTDFormulaText(k.a, k.b, k.c, k.d, k.letter), k.text) << k.text.toStdString();
}

// OK stores all twelve working values as custom coefficients: unedited ones as their exact doubles, after
// Revert the probe's and the model's values; Cancel stores nothing.
TEST(XCTDCalibrationForm, OKStoresEveryWorkingValueAsCustom) {
  CXCTDTSK01ProbeConfiguration c;
  c.SetProbeTemperatureCoefficient(0, 0.123456789);  // as from the probe's EEPROM; shown as "0.123457"
  {
    TXCTDTSKProbeCalibrationForm form(c);
    form.Fill();
    EXPECT_EQ(form.Edit(1, 0)->text(), QStringLiteral("0.123457"));
    form.Commit();
  }
  EXPECT_EQ(c.GetCustomTemperatureCoefficient(0), 0.123456789);
  EXPECT_EQ(c.GetCustomDepthCoefficient(1), 3.425432);
  EXPECT_EQ(c.GetCustomDepthCoefficient(2), -0.0004703);
  EXPECT_EQ(c.GetCustomConductivityCoefficient(1), 1.0);
  EXPECT_EQ(c.GetCustomConductivityCoefficient(3), 0.0);
  {
    TXCTDTSKProbeCalibrationForm form(c);
    form.Fill();
    form.Edit(2, 1)->setText(QStringLiteral("1.01"));
    form.Commit();
  }
  EXPECT_EQ(c.GetCustomConductivityCoefficient(1), 1.01);
  {
    // Revert then Cancel: the form only showed other values.
    TXCTDTSKProbeCalibrationForm form(c);
    c.SetProbeConductivityCoefficient(1, 1.02);
    form.ButtonRevertClick();
    EXPECT_EQ(form.Edit(2, 1)->text(), QStringLiteral("1.02"));
  }
  EXPECT_EQ(c.GetCustomConductivityCoefficient(1), 1.01);
  {
    // Revert then OK: the probe's and the model's values become the custom ones.
    TXCTDTSKProbeCalibrationForm form(c);
    form.ButtonRevertClick();
    form.Commit();
  }
  EXPECT_EQ(c.GetCustomConductivityCoefficient(1), 1.02);
  EXPECT_EQ(c.GetCustomTemperatureCoefficient(0), 0.123456789);
  EXPECT_EQ(c.GetCustomDepthCoefficient(1), 3.425432);
}

// A box that holds no number strictly between -100 and 100 turns red and keeps its last good value, which
// OK stores; no message is shown.
TEST(XCTDCalibrationForm, BadInputTurnsTheBoxRedAndOKStoresItsLastGoodValue) {
  struct Case {
    std::vector<const char*> typed;
    bool red;
    double stored;
  };
  const Case cases[] = {
      {{"100"}, true, 3.425432},       {{"-100"}, true, 3.425432}, {{""}, true, 3.425432},
      {{"abc"}, true, 3.425432},       {{"99.999"}, false, 99.999}, {{"2.5", ""}, true, 2.5},
      {{"2.5", "2.5x", "-3"}, false, -3.0}, {{"+2.5"}, false, 2.5},  {{"+"}, true, 3.425432},
      {{"+-2"}, true, 3.425432},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.typed.back());
    CXCTDTSK01ProbeConfiguration c;
    TXCTDTSKProbeCalibrationForm form(c);
    bool red = false;
    bool boxShown = false;
    QTimer::singleShot(0, [&] {
      for (const char* text : k.typed) form.Edit(0, 1)->setText(QString::fromLatin1(text));
      red = form.Edit(0, 1)->styleSheet().contains(QStringLiteral("red"));
      form.ButtonOK->click();
      QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          boxShown = true;
          box->accept();
        }
      });
    });
    EXPECT_TRUE(form.Execute());
    QApplication::processEvents();
    EXPECT_EQ(red, k.red);
    EXPECT_FALSE(boxShown);
    EXPECT_EQ(c.GetCustomDepthCoefficient(1), k.stored);
  }
}

// Execute fills the form, shows it and writes back only on OK; Cancel leaves the configuration as it was.
// Revert fills texts and formulas only: a red box stays red.
TEST(XCTDCalibrationForm, ExecuteWritesBackOnlyOnOKAndRevertKeepsTheColours) {
  CXCTDTSK01ProbeConfiguration c;
  {
    TXCTDTSKProbeCalibrationForm form(c);
    QString shown;
    QTimer::singleShot(0, [&] {
      shown = form.Edit(0, 1)->text();
      form.Edit(0, 1)->setText(QStringLiteral("2.5"));
      form.ButtonCancel->click();
    });
    EXPECT_FALSE(form.Execute());
    EXPECT_EQ(shown, QStringLiteral("3.42543"));
    EXPECT_TRUE(CXCTDTSKRecord::IsMissing(c.GetCustomDepthCoefficient(1)));
  }
  TXCTDTSKProbeCalibrationForm form(c);
  form.Fill();
  form.Edit(0, 1)->setText(QStringLiteral("100"));
  ASSERT_TRUE(form.Edit(0, 1)->styleSheet().contains(QStringLiteral("red")));
  form.ButtonRevertClick();
  EXPECT_EQ(form.Edit(0, 1)->text(), QStringLiteral("3.42543"));
  EXPECT_TRUE(form.Edit(0, 1)->styleSheet().contains(QStringLiteral("red")));
}

}  // namespace
