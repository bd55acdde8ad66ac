// The XBT probe configuration dialog: what it shows, what OK checks and stores, and what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>

#include "foundation/scripted_dialogs.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/ui/probe_xbt_configuration_form.h"
#include "support/ui/screenshot.h"

namespace {

// The next error box shown (the list of fields that are no number) is read and closed: "error box: " and its
// text, or nothing while the window in front is no error box.
void CloseErrorBoxLater(std::string& told) {
  QTimer::singleShot(0, [&told] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    told = "error box: " + box->text().toStdString();
    box->accept();
  });
}

// When PELAGON_SCREENSHOT_DIR is set (by hand), the widget is saved there as a picture for the notes.
TEST(XBTConfigurationForm, ShowsTheConfiguration) {
  CXBTModelProbeConfiguration t7(XBTModels::T7);
  t7.SetName("Ship");
  TXBTProbeConfigurationForm form(t7);
  form.ShowConfiguration();
  EXPECT_EQ(form.GetCaptionText(true), QStringLiteral("XBT Probe Configuration - Ship (Read-only)"));
  EXPECT_EQ(form.LabelDefaultTerminalDepth->text(), QStringLiteral("760 meters"));
  EXPECT_FALSE(form.CheckBoxCustomDepth->isChecked());
  // 760 m is no item of the list: the selection stays at 1500, in the disabled list and its caption.
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->currentText(), QStringLiteral("1500"));
  EXPECT_FALSE(form.ComboBoxCustomTerminalDepth->isEnabled());
  // Each dependent field's caption is enabled with it, by its check box.
  auto caption = [&form](const char* text) {
    for (QLabel* label : form.findChildren<QLabel*>())
      if (label->text() == QString::fromLatin1(text)) return label;
    return static_cast<QLabel*>(nullptr);
  };
  const char* const dependent[] = {"Custom Terminal Depth", "Custom Coefficient A", "Custom Coefficient C",
                                   "Custom Depth ="};
  for (const char* text : dependent) {
    ASSERT_NE(caption(text), nullptr) << text;
    EXPECT_FALSE(caption(text)->isEnabled()) << text;
  }
  form.CheckBoxCustomDepth->setChecked(true);
  form.CheckBoxCalculateCustom->setChecked(true);
  for (const char* text : dependent) EXPECT_TRUE(caption(text)->isEnabled()) << text;
  EXPECT_EQ(form.LabelIGOSSDepthEquation->text(), QString::fromUtf8("0 + 6.691\u2219t - 0.00225\u2219t\u00B2"));
  EXPECT_EQ(form.EditSalinity->text(), QStringLiteral("30.0"));
  EXPECT_EQ(form.EditNoiseThreshold->text(), QStringLiteral("4.0"));
  EXPECT_EQ(form.EditAveragingWindow->text(), QStringLiteral("9"));

  CXBTModelProbeConfiguration t5(XBTModels::T5);
  TXBTProbeConfigurationForm t5Form(t5);
  t5Form.ShowConfiguration();
  EXPECT_EQ(t5Form.LabelIGOSSDepthEquation->text(), QStringLiteral("N/A"));
  EXPECT_FALSE(t5Form.LabelIGOSSDepthEquation->isEnabled());
  EXPECT_FALSE(t5Form.LabelIGOSSDepthEquationLabel->isEnabled());
  EXPECT_TRUE(form.LabelIGOSSDepthEquationLabel->isEnabled());
}

// The equations and the coefficients are shown whole, even where they are wider than the dialog's design
// widths (150-pixel labels, 50-pixel edits).
TEST(XBTConfigurationForm, EquationsAndCoefficientsAreShownWhole) {
  CXBTModelProbeConfiguration t4(XBTModels::T4);
  t4.SetCustomFallRateCoefficients(0.0, 6.472, -0.000255);
  TXBTProbeConfigurationForm form(t4);
  form.ShowConfiguration();
  form.show();
  QApplication::processEvents();
  for (QLabel* label : {form.LabelStandardDepthEquation, form.LabelIGOSSDepthEquation, form.LabelCustomEquation})
    EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
        << label->text().toStdString();
  QLineEdit* c = form.EditCustomDepthCoefficient[2];
  EXPECT_EQ(c->text(), QStringLiteral("-0.000255"));
  EXPECT_GE(c->width(), c->fontMetrics().horizontalAdvance(c->text()) + 8);
  form.hide();
}

// In a drop's settings the terminal depth is not applied, so its list is not enabled either, custom depth or
// not: a choice there would be silently ignored while OK processes the drop anew. The read-only view, which
// stores nothing anyway, shows the list of a custom depth enabled as the configuration dialog does.
TEST(XBTConfigurationForm, TheDepthListIsDisabledWhereTheDepthIsNotApplied) {
  for (bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only" : "drop");
    CXBTModelProbeConfiguration t7(XBTModels::T7);
    t7.SetCustomTerminalDepth(700.0);
    TXBTProbeConfigurationForm form(t7);
    bool listEnabled = true, boxChecked = false;
    QTimer::singleShot(0, &form, [&] {
      listEnabled = form.ComboBoxCustomTerminalDepth->isEnabled();
      boxChecked = form.CheckBoxCustomDepth->isChecked();
      form.ButtonCancel->click();
    });
    EXPECT_FALSE(readOnly ? form.ExecuteReadOnly() : form.ExecuteForProbeDrop());
    EXPECT_TRUE(boxChecked);
    EXPECT_EQ(listEnabled, readOnly);
  }
}

// Without a custom depth the list selects the model's own depth when it holds it, else stays at 1500; ticking
// the box and OK stores what the list shows.
TEST(XBTConfigurationForm, TickingCustomDepthStoresTheSelectedItem) {
  struct Case {
    const XBTModel* model;
    QString shown;
    double stored;
  };
  const Case cases[] = {{&XBTModels::T10, QStringLiteral("200"), 200.0},
                        {&XBTModels::LowTide, QStringLiteral("1000"), 1000.0},
                        {&XBTModels::T7, QStringLiteral("1500"), 1500.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    CXBTModelProbeConfiguration configuration(*c.model);
    ASSERT_TRUE(configuration.UsesStandardTerminalDepth());
    TXBTProbeConfigurationForm form(configuration);
    form.ShowConfiguration();
    EXPECT_EQ(form.ComboBoxCustomTerminalDepth->currentText(), c.shown);
    form.CheckBoxCustomDepth->setChecked(true);
    form.ApplyToConfiguration();
    EXPECT_FALSE(configuration.UsesStandardTerminalDepth());
    EXPECT_EQ(configuration.GetTerminalDepth(), c.stored);
  }
}

// A list without a selection gives the object the list answers for no selection, 9999999.
TEST(XBTConfigurationForm, TickingCustomDepthWithoutASelectionStoresTheNoSelectionObject) {
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  TXBTProbeConfigurationForm form(configuration);
  form.ShowConfiguration();
  form.CheckBoxCustomDepth->setChecked(true);
  form.ComboBoxCustomTerminalDepth->setCurrentIndex(-1);
  form.ApplyToConfiguration();
  EXPECT_FALSE(configuration.UsesStandardTerminalDepth());
  EXPECT_EQ(configuration.GetTerminalDepth(), 9999999.0);
}

// A custom terminal depth that the list does not hold (one taken from a stored drop) is shown and kept as
// it is; OK does not turn it into 1500 m.
TEST(XBTConfigurationForm, TerminalDepthChoices) {
  struct Case {
    double depth;
    QString shown;
  };
  const Case cases[] = {{457.2, QStringLiteral("457.2")},
                        {700.0, QStringLiteral("700")},
                        {kNoTerminationDepth, QStringLiteral("No termination")},
                        {0.0, QStringLiteral("0")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    CXBTModelProbeConfiguration configuration(XBTModels::T7);
    configuration.SetCustomTerminalDepth(c.depth);
    TXBTProbeConfigurationForm form(configuration);
    form.ShowConfiguration();
    EXPECT_TRUE(form.CheckBoxCustomDepth->isChecked());
    EXPECT_EQ(form.ComboBoxCustomTerminalDepth->currentText(), c.shown);
    form.ApplyToConfiguration();
    EXPECT_EQ(configuration.GetTerminalDepth(), c.depth);
    form.CheckBoxCustomDepth->setChecked(false);
    form.ApplyToConfiguration();
    EXPECT_TRUE(configuration.UsesStandardTerminalDepth());
  }
}

// Typing stores nothing; OK lists the fields that are no number while the dialog stays open, and otherwise
// closes and stores each number its setter accepts. A number the setter refuses (red) passes and leaves the
// value the configuration had, never a part of it ("150" is no 15). The averaging window is cut toward zero,
// as it is stored: 9.7 is the window 9.
TEST(XBTConfigurationForm, TypedValuesAreCheckedOnOk) {
  struct Case {
    const char* name;
    QLineEdit* TXBTProbeConfigurationForm::*edit;
    const char* text;
    const char* refusal;  // nullptr: the dialog closes with OK
    std::uint32_t window = 9;  // stored on OK
    double salinity = 30.0;
    double noise = -1;  // -1: as the configuration had it
  };
  const Case cases[] = {
      {"window 9.7", &TXBTProbeConfigurationForm::EditAveragingWindow, "9.7", nullptr, 9},
      {"window 8", &TXBTProbeConfigurationForm::EditAveragingWindow, "8", nullptr, 9},
      {"window 0", &TXBTProbeConfigurationForm::EditAveragingWindow, "0", nullptr, 9},
      {"window 0.5", &TXBTProbeConfigurationForm::EditAveragingWindow, "0.5", nullptr, 9},
      {"window 21", &TXBTProbeConfigurationForm::EditAveragingWindow, "21", nullptr, 21},
      {"window 23", &TXBTProbeConfigurationForm::EditAveragingWindow, "23", nullptr, 9},
      {"window huge", &TXBTProbeConfigurationForm::EditAveragingWindow, "1e30", nullptr, 9},
      {"salinity 150", &TXBTProbeConfigurationForm::EditSalinity, "150", nullptr, 9, 30.0},
      {"salinity 100.1", &TXBTProbeConfigurationForm::EditSalinity, "100.1", nullptr, 9, 30.0},
      {"salinity empty", &TXBTProbeConfigurationForm::EditSalinity, "",
       "error box: The following fields have invalid input:\n\nSalinity (ppt)\n"},
      {"salinity 0", &TXBTProbeConfigurationForm::EditSalinity, "0", nullptr, 9, 0.0},
      {"noise 10.5", &TXBTProbeConfigurationForm::EditNoiseThreshold, "10.5", nullptr},
      {"noise 10", &TXBTProbeConfigurationForm::EditNoiseThreshold, "10", nullptr, 9, 30.0, 10.0},
      {"noise letters", &TXBTProbeConfigurationForm::EditNoiseThreshold, "abc",
       "error box: The following fields have invalid input:\n\nNoise Threshold\n"},
      {"noise 1.5x", &TXBTProbeConfigurationForm::EditNoiseThreshold, "1.5x",
       "error box: The following fields have invalid input:\n\nNoise Threshold\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pelagon_test::CScriptedDialogs dialogs;
    CXBTModelProbeConfiguration configuration(XBTModels::T7);
    const double noiseBefore = configuration.GetStoredNoiseThreshold();
    TXBTProbeConfigurationForm form(configuration);
    bool openAfterRefusal = false;
    std::string box;
    QTimer::singleShot(0, &form, [&] {
      form.CheckBoxCalculateCustom->setChecked(true);
      form.EditCustomDepthCoefficient[1]->setText(QStringLiteral("7"));
      (form.*c.edit)->setText(QString::fromLatin1(c.text));
      EXPECT_EQ(configuration.GetFallRateCoefficientB(), 6.472);  // typing stored nothing
      CloseErrorBoxLater(box);
      form.ButtonOK->click();
      openAfterRefusal = form.isVisible();
      if (std::string(c.name) == "salinity 150") test_support::SaveScreenshot(form, "xbt_configuration_salinity_refused");
      if (openAfterRefusal) form.ButtonCancel->click();
    });
    EXPECT_EQ(form.ExecuteEdit(), c.refusal == nullptr);
    std::vector<std::string> told = dialogs.shown;
    if (!box.empty()) told.push_back(box);
    if (c.refusal) {
      EXPECT_TRUE(openAfterRefusal);
      EXPECT_EQ(told, std::vector<std::string>{c.refusal});
      EXPECT_TRUE(configuration.UsesStandardCoefficients());
      EXPECT_EQ(configuration.GetSalinity(), 30.0);
      EXPECT_EQ(configuration.GetAveragingWindow(), 9u);
    } else {
      EXPECT_FALSE(openAfterRefusal);
      EXPECT_TRUE(told.empty());
      EXPECT_EQ(configuration.GetFallRateCoefficientB(), 7.0);
      EXPECT_EQ(configuration.GetAveragingWindow(), c.window);
      EXPECT_EQ(configuration.GetSalinity(), c.salinity);
      EXPECT_EQ(configuration.GetStoredNoiseThreshold(), c.noise < 0 ? noiseBefore : c.noise);
    }
  }
}

// While the operator types, an edit whose text its setter would refuse turns red, and back once an accepted
// value stands there; a refused coefficient leaves "Custom Depth =" as it was, an accepted one takes its place.
TEST(XBTConfigurationForm, TypedValuesTheSetterWouldRefuseTurnTheEditRed) {
  struct Case {
    QLineEdit* TXBTProbeConfigurationForm::*edit;
    const char* text;
    bool red;
  };
  const Case cases[] = {
      {&TXBTProbeConfigurationForm::EditAveragingWindow, "9.7", false},
      {&TXBTProbeConfigurationForm::EditAveragingWindow, "8", true},
      {&TXBTProbeConfigurationForm::EditAveragingWindow, "0", true},
      {&TXBTProbeConfigurationForm::EditAveragingWindow, "23", true},
      {&TXBTProbeConfigurationForm::EditAveragingWindow, "21", false},
      {&TXBTProbeConfigurationForm::EditSalinity, "0", false},
      {&TXBTProbeConfigurationForm::EditSalinity, "100", false},
      {&TXBTProbeConfigurationForm::EditSalinity, "100.1", true},
      {&TXBTProbeConfigurationForm::EditSalinity, "-0.1", true},
      {&TXBTProbeConfigurationForm::EditSalinity, "x", true},
      {&TXBTProbeConfigurationForm::EditNoiseThreshold, "0", false},
      {&TXBTProbeConfigurationForm::EditNoiseThreshold, "10", false},
      {&TXBTProbeConfigurationForm::EditNoiseThreshold, "10.5", true},
  };
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  TXBTProbeConfigurationForm form(configuration);
  form.ShowConfiguration();
  const QColor window = form.EditSalinity->palette().color(QPalette::Base);
  ASSERT_NE(window, QColor(Qt::red));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QLineEdit* edit = form.*c.edit;
    edit->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(edit->palette().color(QPalette::Base), c.red ? QColor(Qt::red) : window);
  }
  EXPECT_EQ(configuration.GetSalinity(), 30.0);

  // The coefficient edits are button-coloured while custom coefficients are off, window-coloured while on.
  QLineEdit* b = form.EditCustomDepthCoefficient[1];
  EXPECT_EQ(b->palette().color(QPalette::Base), QApplication::palette(b).color(QPalette::Button));
  form.CheckBoxCalculateCustom->setChecked(true);
  EXPECT_EQ(b->palette().color(QPalette::Base), window);
  const double a = configuration.GetFallRateCoefficientA(), c = configuration.GetFallRateCoefficientC();
  const std::pair<const char*, double> coefficients[] = {{"-100", -100}, {"100", 100}, {"100.5", 100}, {"7", 7}};
  for (const auto& [text, shown] : coefficients) {
    SCOPED_TRACE(text);
    b->setText(QString::fromLatin1(text));
    EXPECT_EQ(b->palette().color(QPalette::Base), std::string(text) == "100.5" ? QColor(Qt::red) : window);
    EXPECT_EQ(form.LabelCustomEquation->text(), TXBTProbeConfigurationForm::FormatDepthEquation(a, shown, c));
  }
}

// Numbers are read and shown in the desktop's number format: with a decimal comma, "35,5" is 35.5.
TEST(XBTConfigurationForm, NumbersFollowTheDesktopsDecimalSeparator) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    CXBTModelProbeConfiguration configuration(XBTModels::T7);
    TXBTProbeConfigurationForm form(configuration);
    QTimer::singleShot(0, &form, [&] {
      EXPECT_EQ(form.EditSalinity->text(), QStringLiteral("30,0"));
      form.EditSalinity->setText(QStringLiteral("35,5"));
      form.ButtonOK->click();
    });
    EXPECT_TRUE(form.ExecuteEdit());
    EXPECT_EQ(configuration.GetSalinity(), 35.5);
  }
  QLocale::setDefault(before);
}

// Every field that is no number is listed in one message, in the form's order; the custom coefficients only
// while they are in use.
TEST(XBTConfigurationForm, FieldsThatAreNoNumberAreListedTogether) {
  struct Case {
    bool custom;
    const char* expected;
  };
  const Case cases[] = {
      {true, "Custom Coefficient A\nCustom Coefficient C\nSalinity (ppt)\nAveraging Window\n"},
      {false, "Salinity (ppt)\nAveraging Window\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.custom);
    pelagon_test::CScriptedDialogs dialogs;
    CXBTModelProbeConfiguration configuration(XBTModels::T7);
    TXBTProbeConfigurationForm form(configuration);
    std::string box;
    QTimer::singleShot(0, &form, [&] {
      form.CheckBoxCalculateCustom->setChecked(c.custom);
      form.EditCustomDepthCoefficient[0]->setText(QStringLiteral("x"));
      form.EditCustomDepthCoefficient[2]->setText(QString());
      form.EditSalinity->setText(QStringLiteral("3;5"));
      form.EditAveragingWindow->setText(QStringLiteral("nine"));
      CloseErrorBoxLater(box);
      form.ButtonOK->click();
      EXPECT_TRUE(form.isVisible());
      form.ButtonCancel->click();
    });
    EXPECT_FALSE(form.ExecuteEdit());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(box, std::string("error box: The following fields have invalid input:\n\n") + c.expected);
    EXPECT_EQ(configuration.GetSalinity(), 30.0);
  }
}

// The drop's settings dialog checks nothing on OK: a text that is no number stores nothing and shows no box,
// a number the setter accepts is stored.
TEST(XBTConfigurationForm, TheDropsDialogClosesOnOkWithoutChecking) {
  pelagon_test::CScriptedDialogs dialogs;
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  TXBTProbeConfigurationForm form(configuration);
  std::string box;
  bool open = true;
  QTimer::singleShot(0, &form, [&] {
    form.EditSalinity->setText(QStringLiteral("abc"));
    form.EditAveragingWindow->setText(QStringLiteral("11"));
    CloseErrorBoxLater(box);
    form.ButtonOK->click();
    open = form.isVisible();
    if (open) form.ButtonCancel->click();
  });
  EXPECT_TRUE(form.ExecuteForProbeDrop());
  EXPECT_FALSE(open);
  EXPECT_TRUE(box.empty()) << box;
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(configuration.GetSalinity(), 30.0);
  EXPECT_EQ(configuration.GetAveragingWindow(), 11u);
}

// Each coefficient is stored as its setter takes it: A and B typed beside a refused C are stored, C keeps the
// value it had.
TEST(XBTConfigurationForm, ARefusedCoefficientKeepsItsValueAndTheOthersAreStored) {
  pelagon_test::CScriptedDialogs dialogs;
  CXBTModelProbeConfiguration configuration(XBTModels::T7);
  TXBTProbeConfigurationForm form(configuration);
  QTimer::singleShot(0, &form, [&] {
    form.CheckBoxCalculateCustom->setChecked(true);
    form.EditCustomDepthCoefficient[0]->setText(QStringLiteral("1"));
    form.EditCustomDepthCoefficient[1]->setText(QStringLiteral("7"));
    form.EditCustomDepthCoefficient[2]->setText(QStringLiteral("100.5"));
    // Refused: the equation keeps the coefficient it had.
    EXPECT_EQ(form.LabelCustomEquation->text(),
              TXBTProbeConfigurationForm::FormatDepthEquation(1, 7, configuration.GetFallRateCoefficientC()));
    form.ButtonOK->click();
  });
  const double c = configuration.GetFallRateCoefficientC();
  ASSERT_TRUE(form.ExecuteEdit());
  EXPECT_TRUE(dialogs.shown.empty());
  EXPECT_EQ(configuration.GetFallRateCoefficientA(), 1.0);
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 7.0);
  EXPECT_EQ(configuration.GetFallRateCoefficientC(), c);

  // Unchecking custom coefficients returns to the standard ones even when the edits hold text.
  TXBTProbeConfigurationForm again(configuration);
  QTimer::singleShot(0, &again, [&] {
    again.CheckBoxCalculateCustom->setChecked(false);
    again.EditCustomDepthCoefficient[0]->setText(QStringLiteral("x"));
    again.ButtonOK->click();
  });
  ASSERT_TRUE(again.ExecuteEdit());
  EXPECT_TRUE(configuration.UsesStandardCoefficients());
}

}  // namespace
