// The thermistor calibration form: each typed number is stored at once, and point B is checked on OK.
#include <gtest/gtest.h>

#include <QTimer>

#include "foundation/scripted_dialogs.h"
#include "probes/probe_drop_information.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/ui/probe_xbt_calibration_form.h"

namespace {

// Each row types into point B's two edits on a form that is never shown and calls CheckFields
// directly, so no dialog loop runs. The rows pin both ends of the accepted temperatures: 14.95 and
// 15.05 pass while 14.949 and 15.051 are listed. A temperature of 0 lies far outside that range
// yet passes, because it stands for no calibration.
TEST(XBTCalibrationForm, PointBIsChecked) {
  struct Case {
    const char* temperature;
    const char* resistance;
    QString list;
  };
  const Case cases[] = {
      {"14.95", "7850", {}},
      {"15.05", "7850", {}},
      {"14.949", "7850", QStringLiteral("Temperature Coefficient B\n")},
      {"15.051", "7850", QStringLiteral("Temperature Coefficient B\n")},
      {"", "", QStringLiteral("Temperature Coefficient B\nResistance Coefficient B\n")},
      {"0", "7850", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temperature);
    CXBTModelProbeConfiguration configuration(XBTModels::EnhancedGreyKelp);
    CProbeDropInformation information;
    TXBTProbeCalibrationForm form(configuration, information);
    // Temperature goes in before resistance, so in the "0" row the 7850 is typed when the
    // configuration already says there is no calibration.
    form.EditTempCal[1]->setText(QString::fromLatin1(c.temperature));
    form.EditResCal[1]->setText(QString::fromLatin1(c.resistance));
    // Starting with a line already in the list shows that CheckFields appends: for 14.949 the
    // result is "earlier", then "Temperature Coefficient B".
    QString list = QStringLiteral("earlier\n");
    EXPECT_EQ(form.CheckFields(list), c.list.isEmpty());
    EXPECT_EQ(list, QStringLiteral("earlier\n") + c.list);
    // The member is a const char*, so a plain == would compare addresses; the QString comparison
    // looks at the characters.
    if (QString::fromLatin1(c.temperature) == QStringLiteral("0")) {
      // No calibration: point B's resistance is 0 while its edit keeps what was typed.
      EXPECT_EQ(form.EditResCal[1]->text(), QStringLiteral("7850"));
      EXPECT_EQ(configuration.GetResistanceCalibrationB(), 0.0);
    } else if (QString::fromLatin1(c.resistance).isEmpty()) {
      // An empty resistance leaves the invalid marker, which must stay distinct from the 0 that
      // means no calibration.
      EXPECT_TRUE(IsInvalidValue(configuration.GetResistanceCalibrationB()));
    } else {
      EXPECT_EQ(configuration.GetResistanceCalibrationB(), 7850.0);  // stored as typed
    }
  }
  // The list brings its own trailing newline, which is why a blank line separates the last field
  // from the advice.
  EXPECT_EQ(TXBTProbeCalibrationForm::InvalidInputText(QStringLiteral("Temperature Coefficient B\n")),
            QStringLiteral("The following fields have invalid input:\n\nTemperature Coefficient B\n\nTo continue "
                           "without calibration coefficients, \nenter zeros in the invalid fields."));
}

TEST(XBTCalibrationForm, ShowsTheStoredCoefficientsAndClearsOnlyTheEdits) {
  CXBTModelProbeConfiguration configuration(XBTModels::EnhancedGreyKelp);
  configuration.SetName("EGK");
  configuration.SetTemperatureCalibrationB(15.01);
  configuration.SetResistanceCalibrationB(7851.505093);
  CProbeDropInformation information;
  TXBTProbeCalibrationForm form(configuration, information);
  form.ShowCoefficients();
  EXPECT_EQ(form.GetCaptionText(), QStringLiteral("Enhanced Grey Kelp - EGK"));
  EXPECT_EQ(form.EditTempCal[1]->text(), QStringLiteral("15.01"));
  // All ten digits must survive the display; a six-digit format would show 7851.51 and lose
  // precision.
  EXPECT_EQ(form.EditResCal[1]->text(), QStringLiteral("7851.505093"));
  // Temperature A was never set, and an unset coefficient appears as empty text, not as a number.
  EXPECT_EQ(form.EditTempCal[0]->text(), QString());
  form.ButtonClear->click();
  EXPECT_EQ(form.EditTempCal[1]->text(), QString());
  EXPECT_EQ(configuration.GetTemperatureCalibrationB(), 15.01);
}

// A failed look-up clears the drop's probe serial number, whatever the result code; the known codes say why.
TEST(XBTCalibrationForm, AFailedLookUpClearsTheSerialNumber) {
  // The code 7 stands for any result without a message of its own: the first line stays empty, but
  // the serial number is still cleared.
  const std::pair<int, const char*> cases[] = {
      {-3, "Thermistor calibration file not found."},
      {-2, "Error reading thermistor calibration file."},
      {-4, "Probe serial number not found in thermistor calibration file."},
      {7, ""},
  };
  for (const auto& [code, text] : cases) {
    SCOPED_TRACE(code);
    CXBTModelProbeConfiguration configuration(XBTModels::EnhancedGreyKelp);
    CProbeDropInformation information;
    information.SetProbeSerialNumber("1234");
    TXBTProbeCalibrationForm form(configuration, information);
    // Must be queued before the call below, which blocks until the dialog closes. The click runs
    // inside that dialog's event loop, and Cancel is what makes the call return false.
    QTimer::singleShot(0, &form, [&form] { form.ButtonCancel->click(); });
    EXPECT_FALSE(form.EditAfterLoadFailure(code));
    EXPECT_EQ(information.GetProbeSerialNumber(), "");
    const QString shown = form.LabelLoadCalFileResultsLabel->text();
    // Only the first line of the label is compared, so text after a line break does not affect the
    // test.
    EXPECT_EQ(shown.section(QLatin1Char('\n'), 0, 0), QString::fromLatin1(text));
    EXPECT_EQ(form.EditTempCal[1]->text(), QString());
  }
}

// OK checks point B only: A and C may be empty or hold text that is no number, and then keep what they held.
// With no calibration (temperature B 0), OK leaves resistance B at 0 whatever its edit shows.
TEST(XBTCalibrationForm, OkStoresTheNumbersTypedAndChecksOnlyPointB) {
  struct Case {
    const char* name;
    const char* temperatureA;
    const char* temperatureB;
    const char* resistanceB;
    double storedA, storedB, storedResistanceB;
  };
  const Case cases[] = {
      {"every point read", "2.5", "15.01", "7851.5", 2.5, 15.01, 7851.5},
      {"A no number", "2.5x", "15.01", "7851.5", 1.0, 15.01, 7851.5},
      {"A empty", "", "15.01", "7851.5", 1.0, 15.01, 7851.5},
      {"no calibration", "2.5", "0", "7850", 2.5, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pelagon_test::CScriptedDialogs dialogs;
    CXBTModelProbeConfiguration configuration(XBTModels::EnhancedGreyKelp);
    // A preset of 1.0 tells a refused text from a stored one: "2.5x" must leave 1.0, not the 2.5
    // at its start.
    configuration.SetTemperatureCalibrationA(1.0);
    CProbeDropInformation information;
    information.SetProbeSerialNumber("1234");
    TXBTProbeCalibrationForm form(configuration, information);
    bool closed = false;
    QTimer::singleShot(0, &form, [&] {
      form.EditTempCal[0]->setText(QString::fromLatin1(c.temperatureA));
      form.EditTempCal[1]->setText(QString::fromLatin1(c.temperatureB));
      form.EditResCal[1]->setText(QString::fromLatin1(c.resistanceB));
      form.EditTempCal[2]->setText(QStringLiteral("x"));
      form.ButtonOK->click();
      closed = !form.isVisible();
      // If OK were refused, the dialog would stay open and block the test forever; Cancel ends it,
      // and the expectation on closed then reports the failure.
      if (!closed) form.ButtonCancel->click();
    });
    EXPECT_TRUE(form.EditCoefficients());
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(configuration.GetTemperatureCalibrationA(), c.storedA);
    EXPECT_EQ(configuration.GetTemperatureCalibrationB(), c.storedB);
    EXPECT_EQ(configuration.GetResistanceCalibrationB(), c.storedResistanceB);
    EXPECT_EQ(form.EditResCal[1]->text(), QString::fromLatin1(c.resistanceB));
    EXPECT_TRUE(IsInvalidValue(configuration.GetTemperatureCalibrationC()));
  }
}

// Typed key by key, each text that reads is stored at once; one that does not stores nothing, and Cancel
// takes nothing back (the drop drops its working copy instead).
TEST(XBTCalibrationForm, EachKeystrokeThatReadsIsStoredAtOnce) {
  struct Case {
    const char* name;
    QString keys;
    double stored;
  };
  // For "15.01x" the readable beginnings are stored in turn up to 15.01; the x makes the text
  // unreadable, so 15.01 remains. A lone minus never reads, so the preset 1.0 remains.
  const Case cases[] = {
      {"a number", QStringLiteral("15.01"), 15.01},
      {"a number then a letter", QStringLiteral("15.01x"), 15.01},
      {"a minus alone", QStringLiteral("-"), 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CXBTModelProbeConfiguration configuration(XBTModels::EnhancedGreyKelp);
    configuration.SetTemperatureCalibrationB(1.0);
    CProbeDropInformation information;
    information.SetProbeSerialNumber("1234");
    TXBTProbeCalibrationForm form(configuration, information);
    double whileShown = 0;
    QTimer::singleShot(0, &form, [&] {
      // Empties the edit so the keys do not join text already there; the minus row also shows that
      // clearing stores nothing.
      form.EditTempCal[1]->clear();
      // Inserting one character at a time changes the text once per key, which a single setText
      // would not do.
      for (QChar key : c.keys) form.EditTempCal[1]->insert(QString(key));
      // Read before Cancel, so that comparing it with the value after closing shows Cancel changed
      // nothing.
      whileShown = configuration.GetTemperatureCalibrationB();
      form.ButtonCancel->click();
    });
    EXPECT_FALSE(form.EditCoefficients());
    EXPECT_EQ(whileShown, c.stored);
    EXPECT_EQ(configuration.GetTemperatureCalibrationB(), c.stored);
  }
}

}  // namespace
