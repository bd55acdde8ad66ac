// The XCTD calibration dialog: formula texts, and OK storing every working value as custom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "foundation/invalid_value.h"
#include "probes/xctd/probe_xctdtsk_configuration.h"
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
    EXPECT_EQ(form.Edit(1, 0)->text(), QStringLiteral("0.123457"));
    ASSERT_TRUE(form.Commit());
  }
  EXPECT_EQ(c.GetCustomTemperatureCoefficient(0), 0.123456789);
  EXPECT_EQ(c.GetCustomDepthCoefficient(1), 3.425432);
  EXPECT_EQ(c.GetCustomDepthCoefficient(2), -0.0004703);
  EXPECT_EQ(c.GetCustomConductivityCoefficient(1), 1.0);
  EXPECT_EQ(c.GetCustomConductivityCoefficient(3), 0.0);
  {
    TXCTDTSKProbeCalibrationForm form(c);
    form.Edit(2, 1)->setText(QStringLiteral("1.01"));
    ASSERT_TRUE(form.Commit());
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
    ASSERT_TRUE(form.Commit());
  }
  EXPECT_EQ(c.GetCustomConductivityCoefficient(1), 1.02);
  EXPECT_EQ(c.GetCustomTemperatureCoefficient(0), 0.123456789);
  EXPECT_EQ(c.GetCustomDepthCoefficient(1), 3.425432);
}

TEST(XCTDCalibrationForm, OutOfRangeInputIsRefusedNamingTheField) {
  struct Case {
    const char* text;
    bool accepted;
  };
  for (const Case& k : {Case{"100", false}, Case{"-100", false}, Case{"", false}, Case{"abc", false},
                        Case{"99.999", true}}) {
    SCOPED_TRACE(k.text);
    CXCTDTSK01ProbeConfiguration c;
    TXCTDTSKProbeCalibrationForm form(c);
    form.Edit(0, 1)->setText(QString::fromLatin1(k.text));
    QString shown;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        box->accept();
      }
    });
    EXPECT_EQ(form.Commit(), k.accepted);
    if (k.accepted) {
      EXPECT_EQ(c.GetCustomDepthCoefficient(1), 99.999);
    } else {
      EXPECT_NE(shown.indexOf(QStringLiteral("Depth Coefficient B")), -1) << shown.toStdString();
      EXPECT_TRUE(IsInvalidValue(c.GetCustomDepthCoefficient(1)));
    }
  }
}

}  // namespace
