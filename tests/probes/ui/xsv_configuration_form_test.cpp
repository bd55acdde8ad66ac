// The XSV probe configuration dialog: what it shows in each mode, what OK checks and stores, and that Cancel
// and the read-only view change nothing.
#include <gtest/gtest.h>

#include <QGroupBox>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QFontMetrics>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QTimer>

#include "foundation/scripted_dialogs.h"
#include "probes/frequency/frequency_test_support.h"
#include "probes/probe_drop_configuration_fakes.h"
#include "probes/xsv/probe_xsv_drop.h"
#include "probes/xsv/probe_xsv_configuration.h"
#include "probes/xsv/ui/probe_xsv_configuration_form.h"
#include "support/ui/clipped_texts.h"
#include "support/ui/form_design_check.h"
#include "support/ui/screenshot.h"

namespace {

using Mode = CXSVProbeConfiguration::EditMode;

struct EditorGuard {
  EditorGuard() { RegisterXSVProbeConfigurationScreens(); }
  ~EditorGuard() { CXSVProbeConfiguration::SetEditor(nullptr); }
};

TEST(XSVConfigurationForm, ShowsTheConfiguration) {
  CXSVProbeConfiguration xsv01(XSVModels::XSV01);
  xsv01.SetName("Bay");
  TXSVProbeConfigurationForm form(xsv01);
  form.LoadFromConfiguration();
  EXPECT_EQ(form.ComposeCaption(true), QStringLiteral("XSV Probe Configuration - Bay (Read-only)"));
  EXPECT_EQ(form.LabelDefaultTerminalDepth->text(), QStringLiteral("850 meters"));
  EXPECT_FALSE(form.CheckBoxCustomDepth->isChecked());
  EXPECT_FALSE(form.ComboBoxCustomTerminalDepth->isEnabled());
  // 850 is no item of the list, which stays on its 1500 while the standard depth is in use.
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->currentText(), QStringLiteral("1500"));
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->findText(QStringLiteral("850")), -1);
  EXPECT_EQ(form.LabelStandardDepthEquation->text(), QString::fromUtf8("0 + 5.367\u2219t - 0.001476\u2219t\u00B2"));
  EXPECT_EQ(form.EditCustomDepthCoefficient[0]->text(), QStringLiteral("0"));
  EXPECT_EQ(form.EditCustomDepthCoefficient[1]->text(), QStringLiteral("5.367"));
  EXPECT_EQ(form.EditCustomDepthCoefficient[2]->text(), QStringLiteral("-0.001476"));
  EXPECT_FALSE(form.EditCustomDepthCoefficient[0]->isEnabled());

  CXSVProbeConfiguration xsv02(XSVModels::XSV02);
  TXSVProbeConfigurationForm other(xsv02);
  other.LoadFromConfiguration();
  EXPECT_EQ(other.ComboBoxCustomTerminalDepth->currentText(), QStringLiteral("2000"));
  EXPECT_EQ(other.ComposeCaption(true), QStringLiteral("XSV Probe Configuration (Read-only)"));
}

// The error box in front (the list of fields that are no number) is read and closed: its text, or nothing
// while the window in front is no error box.
std::string CloseErrorBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr) return {};
  EXPECT_EQ(box->icon(), QMessageBox::Critical);
  const std::string text = box->text().toStdString();
  box->accept();
  return text;
}

bool IsRed(const QLineEdit* edit) { return edit->palette().color(QPalette::Base) == QColor(Qt::red); }

// The full edit's working copy takes each accepted coefficient as it is typed; a text that is no number or
// out of range turns its edit red and leaves the last accepted value; OK lists the texts that are no number
// in an error box and stays open, while an out-of-range number does not hold OK.
TEST(XSVConfigurationForm, FullEditTakesCoefficientsAsTyped) {
  EditorGuard editor;
  CXSVProbeConfiguration configuration(XSVModels::XSV01);
  TXSVProbeConfigurationForm form(configuration);
  std::string told;
  bool openAfterRefusal = false;
  QTimer::singleShot(0, &form, [&] {
    form.CheckBoxCalculateCustom->setChecked(true);
    QLineEdit* b = form.EditCustomDepthCoefficient[1];
    const struct {
      const char* text;
      bool red;
      double stored;
    } typing[] = {{"", true, 5.367}, {"1", false, 1.0}, {"15", false, 15.0}, {"150", true, 15.0}};
    for (const auto& step : typing) {
      b->setText(QString::fromLatin1(step.text));
      EXPECT_EQ(IsRed(b), step.red) << step.text;
      EXPECT_EQ(configuration.GetFallRateCoefficientB(), step.stored) << step.text;
    }
    EXPECT_EQ(form.LabelCustomEquation->text(), QString::fromUtf8("0 + 15\u2219t - 0.001476\u2219t\u00B2"));
    form.EditCustomDepthCoefficient[0]->setText(QStringLiteral("abc"));
    EXPECT_TRUE(IsRed(form.EditCustomDepthCoefficient[0]));
    QTimer::singleShot(0, &form, [&] { told = CloseErrorBox(); });
    form.ButtonOK->click();
    openAfterRefusal = form.isVisible();
    test_support::SaveScreenshot(form, "xsv_configuration_refused");
    form.EditCustomDepthCoefficient[0]->setText(QStringLiteral("0"));
    form.ButtonOK->click();
  });
  ASSERT_TRUE(form.Execute(Mode::Full));
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(told, "The following fields have invalid input:\n\nCustom Coefficient A\n");
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 15.0);
  EXPECT_EQ(configuration.GetCustomCoefficient(0), 0.0);
  EXPECT_TRUE(IsInvalidValue(configuration.GetCustomCoefficient(2)));

  // Unreadable B and C are listed in that order.
  CXSVProbeConfiguration both(XSVModels::XSV01);
  TXSVProbeConfigurationForm two(both);
  told.clear();
  QTimer::singleShot(0, &two, [&] {
    two.CheckBoxCalculateCustom->setChecked(true);
    two.EditCustomDepthCoefficient[2]->setText(QStringLiteral("x"));
    two.EditCustomDepthCoefficient[1]->setText(QStringLiteral("y"));
    QTimer::singleShot(0, &two, [&] { told = CloseErrorBox(); });
    two.ButtonOK->click();
    two.reject();
  });
  EXPECT_FALSE(two.Execute(Mode::Full));
  EXPECT_EQ(told, "The following fields have invalid input:\n\nCustom Coefficient B\nCustom Coefficient C\n");

  // Ticking the box and OK without typing keeps the standard equation.
  CXSVProbeConfiguration untouched(XSVModels::XSV01);
  TXSVProbeConfigurationForm tick(untouched);
  QTimer::singleShot(0, &tick, [&] {
    tick.CheckBoxCalculateCustom->setChecked(true);
    tick.ButtonOK->click();
  });
  ASSERT_TRUE(tick.Execute(Mode::Full));
  EXPECT_TRUE(untouched.UsesStandardCoefficients());
}

// The drop's coefficients-only edit checks nothing at OK: a refused text only turned its edit red, and OK closes
// with the last coefficient each edit accepted (stored at OK, the drop's configuration being live). Switching
// the custom depth does not repaint a refused edit.
TEST(XSVConfigurationForm, CoefficientsOnlyOkClosesWithTheLastAcceptedValues) {
  EditorGuard editor;
  pelagon_test::CScriptedDialogs dialogs;
  CXSVProbeConfiguration configuration(XSVModels::XSV01);
  ASSERT_TRUE(configuration.SetCustomCoefficientB(6.0));
  TXSVProbeConfigurationForm form(configuration);
  std::string told;
  bool closedByOk = false;
  QTimer::singleShot(0, &form, [&] {
    QLineEdit* a = form.EditCustomDepthCoefficient[0];
    QLineEdit* b = form.EditCustomDepthCoefficient[1];
    for (const char* text : {"1", "15", "150"}) b->setText(QString::fromLatin1(text));
    EXPECT_TRUE(IsRed(b));
    EXPECT_EQ(configuration.GetFallRateCoefficientB(), 6.0) << "nothing stored before OK";
    a->setText(QStringLiteral("abc"));
    EXPECT_TRUE(IsRed(a));
    QTimer::singleShot(0, &form, [&] { told = CloseErrorBox(); });
    form.ButtonOK->click();
    closedByOk = !form.isVisible();
    if (!closedByOk) form.reject();
  });
  ASSERT_TRUE(form.Execute(Mode::CoefficientsOnly));
  EXPECT_TRUE(closedByOk);
  EXPECT_EQ(told, "");
  EXPECT_EQ(dialogs.shown, std::vector<std::string>{});
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 15.0);
  EXPECT_EQ(configuration.GetFallRateCoefficientA(), 0.0);

  CXSVProbeConfiguration full(XSVModels::XSV01);
  TXSVProbeConfigurationForm edit(full);
  QTimer::singleShot(0, &edit, [&] {
    edit.CheckBoxCalculateCustom->setChecked(true);
    edit.EditCustomDepthCoefficient[2]->setText(QStringLiteral("x"));
    edit.CheckBoxCustomDepth->setChecked(true);
    EXPECT_TRUE(IsRed(edit.EditCustomDepthCoefficient[2])) << "the terminal depth box touches only its list";
    EXPECT_TRUE(edit.ComboBoxCustomTerminalDepth->isEnabled());
    edit.reject();
  });
  EXPECT_FALSE(edit.Execute(Mode::Full));
}

// The designed look: Tahoma 8 pt, a fixed single border without title-bar buttons, 381 x 341, the depth list in
// Tahoma 10 pt, right-aligned coefficient captions, and edits in the window colour while custom coefficients
// are in use and in the button face while they are not.
TEST(XSVConfigurationForm, Design) {
  CXSVProbeConfiguration configuration(XSVModels::XSV01);
  TXSVProbeConfigurationForm form(configuration);
  form.LoadFromConfiguration();
  FormDesignCheck::Expected expected;
  expected.pixels = 0;
  expected.points = 8;
  expected.buttons = FormDesign::NoButtons;
  expected.client = QSize(381, 341);
  expected.position = FormDesign::Position::ScreenCentre;
  FormDesignCheck::ExpectDesign(&form, expected, "XSV Probe Configuration");
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->font().pointSize(), 10);
  // Bold: the two boxes' captions, the left-hand labels and the custom equation; the rest stays plain.
  const struct {
    QWidget* widget;
    bool bold;
  } weights[] = {
      {form.findChildren<QGroupBox*>().value(0), true},
      {form.findChildren<QGroupBox*>().value(1), true},
      {form.LabelCustomTerminalDepthLabel, true},
      {form.LabelCustomDepthCoefficientLabel[2], true},
      {form.LabelCustomEquation, true},
      {form.LabelDefaultTerminalDepth, false},
      {form.CheckBoxCustomDepth, false},
      {form.CheckBoxCalculateCustom, false},
      {form.ComboBoxCustomTerminalDepth, false},
      {form.EditCustomDepthCoefficient[0], false},
      {form.LabelStandardDepthEquation, false},
  };
  for (const auto& w : weights) {
    ASSERT_NE(w.widget, nullptr);
    EXPECT_EQ(w.widget->font().bold(), w.bold) << w.widget->metaObject()->className();
  }
  EXPECT_EQ(form.LabelCustomDepthCoefficientLabel[1]->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_TRUE(form.ButtonOK->isDefault());
  const QColor face = QApplication::palette().color(QPalette::Button);
  const QColor window = QApplication::palette().color(QPalette::Base);
  EXPECT_EQ(form.EditCustomDepthCoefficient[0]->palette().color(QPalette::Base), face);
  form.CheckBoxCalculateCustom->setChecked(true);
  EXPECT_EQ(form.EditCustomDepthCoefficient[0]->palette().color(QPalette::Base), window);
  // The combo box follows its check box in every view; only the check box itself is held in the others.
  form.CheckBoxCustomDepth->setChecked(true);
  EXPECT_TRUE(form.ComboBoxCustomTerminalDepth->isEnabled());
}

// "No termination" and a stored depth off the list: shown as they are, stored as they are.
TEST(XSVConfigurationForm, TerminalDepthChoicesSurviveOK) {
  EditorGuard editor;
  for (double depth : {850.0, kNoTerminationDepth, 1200.0}) {
    SCOPED_TRACE(depth);
    CXSVProbeConfiguration configuration(XSVModels::XSV02);
    ASSERT_TRUE(configuration.SetCustomTerminalDepth(depth));
    TXSVProbeConfigurationForm form(configuration);
    QTimer::singleShot(0, &form, [&] {
      EXPECT_TRUE(form.CheckBoxCustomDepth->isChecked());
      form.ButtonOK->click();
    });
    ASSERT_TRUE(form.Execute(Mode::Full));
    EXPECT_EQ(configuration.GetTerminalDepth(), depth);
  }
  CXSVProbeConfiguration configuration(XSVModels::XSV01);
  TXSVProbeConfigurationForm form(configuration);
  QTimer::singleShot(0, &form, [&] {
    form.CheckBoxCustomDepth->setChecked(true);
    form.ComboBoxCustomTerminalDepth->setCurrentText(QStringLiteral("No termination"));
    form.ButtonOK->click();
  });
  ASSERT_TRUE(form.Execute(Mode::Full));
  EXPECT_TRUE(configuration.IsTerminationDisabled());
}

// Cancel leaves what was typed untaken in either edit; Set Default resets the configuration the dialog edits at
// once, so in the full edit (on a working copy) Cancel discards it and in the coefficients-only edit (on the
// drop's own configuration) it stays. Nothing in the read-only view changes the configuration.
TEST(XSVConfigurationForm, CancelAndReadOnlyChangeNothing) {
  EditorGuard editor;
  struct Case {
    Mode mode;
    bool setDefault;
    double coefficientB;
    bool standardDepth;
  };
  const Case cases[] = {{Mode::Full, false, 6.0, false},
                        {Mode::Full, true, 6.0, false},
                        {Mode::CoefficientsOnly, false, 6.0, false},
                        {Mode::CoefficientsOnly, true, 5.367, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.mode)) + (c.setDefault ? " with Set Default" : ""));
    CXSVProbeConfiguration configuration(XSVModels::XSV01);
    configuration.SetName("Bay");
    ASSERT_TRUE(configuration.SetCustomCoefficientB(6.0));
    ASSERT_TRUE(configuration.SetCustomTerminalDepth(300.0));
    QTimer::singleShot(0, [&c] {
      auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      for (QPushButton* b : form->findChildren<QPushButton*>())
        if (c.setDefault && b->text() == QStringLiteral("Set Default")) b->click();
      for (QLineEdit* e : form->findChildren<QLineEdit*>()) e->setText(QStringLiteral("9"));
      form->reject();
    });
    EXPECT_FALSE(c.mode == Mode::Full ? configuration.Configure() : configuration.EditCoefficients());
    EXPECT_EQ(configuration.GetFallRateCoefficientB(), c.coefficientB);
    EXPECT_EQ(configuration.UsesStandardTerminalDepth(), c.standardDepth);
    EXPECT_EQ(configuration.GetName(), "Bay");
  }
  CXSVProbeConfiguration configuration(XSVModels::XSV01);
  configuration.SetName("Bay");
  ASSERT_TRUE(configuration.SetCustomCoefficientB(6.0));
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TXSVProbeConfigurationForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("XSV Probe Configuration - Bay (Read-only)"));
    for (QLineEdit* e : form->EditCustomDepthCoefficient) EXPECT_FALSE(e->isEnabled());
    EXPECT_FALSE(form->CheckBoxCalculateCustom->isEnabled());
    EXPECT_FALSE(form->ButtonSetDefault->isEnabled());
    form->EditCustomDepthCoefficient[1]->setText(QStringLiteral("9"));
    form->ButtonOK->click();
  });
  EXPECT_EQ(configuration.ShowReadOnly(), 1);
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 6.0);

  // The coefficients-only edit takes new coefficients on OK, never the terminal depth.
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TXSVProbeConfigurationForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->CheckBoxCustomDepth->isEnabled());
    form->EditCustomDepthCoefficient[1]->setText(QStringLiteral("5.5"));
    form->ButtonOK->click();
  });
  EXPECT_TRUE(configuration.EditCoefficients());
  EXPECT_EQ(configuration.GetFallRateCoefficientB(), 5.5);
  EXPECT_TRUE(configuration.UsesStandardTerminalDepth());
}

// Set Default in a drop's coefficients-only edit resets its configuration even when the dialog is then
// cancelled, and the profile is rebuilt with it: depths of the old coefficients would stand beside the
// standard ones the drop now names.
TEST(XSVConfigurationForm, SetDefaultThenCancelRebuildsTheDropsProfile) {
  EditorGuard editor;
  CProbeDropFile::CProgressDisplay progress;
  drop_config_test::CTestRun run;
  CXSVProbeConfiguration prototype(XSVModels::XSV01);
  CXSVProbeDrop drop(&run.application, prototype);
  frequency_test::CFakeFrequencyDropFile file;
  file.rows = 60;
  for (std::uint32_t i = 0; i < file.rows; ++i) file.velocities.push_back(1480.0);
  file.SetProgressDisplay(progress);
  drop.SetInformation(file);
  ASSERT_TRUE(drop.GetXSVConfiguration().SetCustomCoefficientB(6.0));
  drop.GetXSVProcessing().Reprocess();
  const auto& records = drop.GetXSVProcessing().GetRecordQueue();
  ASSERT_EQ(records.size(), 60u);
  ASSERT_NEAR(records[10].GetDepthCustom(), 6.0 - 0.001476, 1e-9);
  QTimer::singleShot(0, [] {
    auto* form = dynamic_cast<TXSVProbeConfigurationForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->ButtonSetDefault->click();
    form->reject();
  });
  EXPECT_FALSE(drop.EditCoefficients());
  EXPECT_TRUE(drop.GetXSVConfiguration().UsesStandardCoefficients());
  EXPECT_NEAR(records[10].GetDepthCustom(), 5.367 - 0.001476, 1e-9);
}

// The values stand in one column at 160, or just clear of the widest bold caption where the substitute font
// makes a caption reach past 160; every caption and value shows whole at the designed tops.
TEST(XSVConfigurationForm, CaptionsAndValuesStandAtTheirPlacesAndShowWhole) {
  CXSVProbeConfiguration configuration(XSVModels::XSV01);
  TXSVProbeConfigurationForm form(configuration);
  form.LoadFromConfiguration();
  form.show();
  QFont bold = form.font();
  bold.setBold(true);
  int widest = 0;
  for (const char* caption : {"Default Terminal Depth", "Custom Terminal Depth", "Standard Depth =",
                              "Custom Coefficient A", "Custom Coefficient B", "Custom Coefficient C", "Custom Depth ="})
    widest = std::max(widest, QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(caption)));
  const int column = std::max(160, 15 + widest + 4);
  const struct {
    const char* name;
    QWidget* value;
    int top;
    QSize least;  // the designed size, which a text may only widen
  } values[] = {
      {"default depth", form.LabelDefaultTerminalDepth, 23, QSize(0, 0)},
      {"custom depth", form.ComboBoxCustomTerminalDepth, 78, QSize(135, 24)},
      {"standard equation", form.LabelStandardDepthEquation, 24, QSize(150, 13)},
      {"coefficient A", form.EditCustomDepthCoefficient[0], 78, QSize(57, 21)},
      {"coefficient B", form.EditCustomDepthCoefficient[1], 102, QSize(57, 21)},
      {"coefficient C", form.EditCustomDepthCoefficient[2], 127, QSize(57, 21)},
      {"custom equation", form.LabelCustomEquation, 159, QSize(150, 13)},
  };
  for (const auto& v : values) {
    EXPECT_EQ(v.value->pos(), QPoint(column, v.top)) << v.name;
    EXPECT_GE(v.value->width(), v.least.width()) << v.name;
    EXPECT_GE(v.value->height(), v.least.height()) << v.name;
    if (auto* label = qobject_cast<QLabel*>(v.value)) {
      EXPECT_GE(label->width(), label->sizeHint().width()) << v.name;
      if (v.least.width() > 0)
        EXPECT_EQ(label->size(), label->sizeHint().expandedTo(v.least)) << v.name << ": no wider than its text needs";
    }
  }
  for (QLabel* caption : form.findChildren<QLabel*>()) {
    if (caption->x() != 15) continue;
    EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->text().toStdString();
    EXPECT_LT(caption->geometry().right(), column) << caption->text().toStdString();
  }
  EXPECT_EQ(pelagon_test::ClippedTexts(form), std::vector<std::string>{});
}

}  // namespace
