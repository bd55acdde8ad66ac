// The XCP screens: the drop views' table and menu, the live read-outs, the configuration dialog in its modes;
// and a picture of the live view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "acquisition/xcp_raw_record.h"
#include "app/app_fakes.h"
#include "displays/ui/graphgenerator_frame.h"
#include "probes/xcp/probe_xcp_drop.h"
#include "probes/xcp/ui/probe_xcp_configuration_form.h"
#include "probes/xcp/ui/probe_xcp_drop_frame.h"
#include "support/ui/form_design_check.h"
#include "support/ui/state_bar_check.h"
namespace {

// Builds one raw record from ten channel values. The field power fills the second and third values
// and the rotation the fifth and sixth, so both field channels and both rotation values move
// together. The default power of 1e-3 is 10 * log10(1e-3) = -30 dB, which the tests read back as
// "-30.0". The caller supplies indexes that rise by one from 0.
CXCPRawRecord Sample(std::int32_t index, double rotation, double temperaturePower = 1e-3, double fieldPower = 1e-3) {
  return CXCPRawRecord(index, {temperaturePower, fieldPower, fieldPower, 1500.0, rotation, rotation, 1e-6, 1e-2, 1e-9,
                               2e-9});
}

// A live drop with 10 quiet samples and, when asked, a launch of 50 turning ones and more after it.
std::shared_ptr<CXCPProbeDropAcquisition> LiveDrop(app_test::CHeadlessRun& run, CProbeDropConfiguration& configuration,
                                                   int turning) {
  CXCPProbeConfigurationSea probe;
  // Shorter than the default of 0.5, so the smoothed values follow the samples within fewer
  // records.
  probe.SetSmoothingTimeConstant(0.1);
  auto drop = std::dynamic_pointer_cast<CXCPProbeDropAcquisition>(
      probe.CreateProbeDropAcquisition(&run.application, configuration));
  // The field has to be in place before the first record is processed: the velocities are computed
  // from it, and a drop without a field has none. The values are nanotesla: 27000 and 1000
  // horizontal, 40000 vertical.
  drop->GetMagneticField().SetCustomValues(27000.0, 1000.0, 40000.0);
  CXCPProcessing& processing = drop->GetXCPProcessing();
  // One index runs through both loops, so the quiet samples are 0 to 9 and the first turning one
  // is 10.
  std::int32_t next = 0;
  // 5 Hz lies below the default minimum probe rotation of 13, so these records do not start a
  // launch.
  for (int i = 0; i < 10; ++i) processing.ProcessRecord(Sample(next++, 5.0));
  // The rotation swings slowly between 15.5 and 16.5 Hz and so stays above the minimum of 13. With
  // turning at 0 the loop does nothing and the drop is left before its launch.
  for (int i = 0; i < turning; ++i) processing.ProcessRecord(Sample(next++, 16.0 + 0.5 * std::sin(i / 20.0)));
  return drop;
}

// Ten quiet and 80 turning samples make rows 0 to 89. Row 5 stands for the time before the launch
// and row 80 for the time after it.
TEST(XCPDropView, ColumnsBeforeAndAfterTheLaunch) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 80);
  TXCPProbeDropFrame frame(*drop);
  frame.Refresh();
  EXPECT_EQ(frame.GetRecordCount(), 90);
  ASSERT_EQ(frame.GetColumnCount(), 13);
  // The degree sign needs the four-digit form: in "\xC2\xB0C" the hexadecimal escape would swallow
  // the following C. The superscript three is followed by a bracket, so its UTF-8 bytes can be
  // written directly. toStdString gives UTF-8 to compare with.
  const char* headings[] = {"Acquisition Time (mm:ss.x)",     "Drop Time (mm:ss.x)",
                            "Depth (m)",                      "N/S Velocity (cm/sec)",
                            "E/W Velocity (cm/sec)",          "Velocity Error (cm/sec)",
                            "Temperature (\u00B0C)",         "Sound Velocity (m/sec)",
                            "Density (kg/m\xC2\xB3)",         "Rotation (Hz)",
                            "Channel Power - T (dBFS)",       "Channel Power - E-Field (dBFS)",
                            "Channel Power - H-Field (dBFS)"};
  for (int i = 0; i < 13; ++i) EXPECT_EQ(frame.GetColumnHeading(i).toStdString(), headings[i]) << i;
  // Column 13 and row 90 are one past the end. They give an empty string, which differs from the
  // "//" of a value that is missing in an existing row.
  EXPECT_EQ(frame.GetColumnHeading(13), QString());
  EXPECT_EQ(frame.GetCellText(90, 0), QString());
  // Before the launch: times, temperature, rotation and powers, but no profile values.
  for (int column : {2, 3, 4, 5, 7, 8}) EXPECT_EQ(frame.GetCellText(5, column), QStringLiteral("//")) << column;
  for (int column : {0, 6, 9, 10, 11, 12}) EXPECT_NE(frame.GetCellText(5, column), QStringLiteral("//")) << column;
  EXPECT_EQ(frame.GetCellText(5, 10), QStringLiteral("-30.0"));
  EXPECT_EQ(frame.GetCellText(5, 9), QStringLiteral("5.0"));
  // After it: velocities in cm/s with one decimal.
  const CXCPRecord& record = drop->GetXCPProcessing().GetRecord(80);
  // Depth and velocity mean something only in a record that belongs to the profile, so the test
  // stops here if record 80 does not. The reference stays usable because no further record is
  // processed below.
  ASSERT_TRUE(record.HasDropIndex());
  char text[32];
  // The record holds metres per second: 0.123 would be shown as "12.3".
  std::snprintf(text, sizeof text, "%.1f", record.GetVelocityNorthSouth() * 100.0);
  EXPECT_EQ(frame.GetCellText(80, 3).toStdString(), text);
  std::snprintf(text, sizeof text, "%.2f", record.GetDepth());
  EXPECT_EQ(frame.GetCellText(80, 2).toStdString(), text);
  // No Refresh follows, so headings and cell texts must follow the unit at once. The depth changes
  // to feet, while the velocities stay in cm/sec in both systems.
  frame.UseEnglishUnits();
  EXPECT_EQ(frame.GetColumnHeading(2), QStringLiteral("Depth (ft)"));
  EXPECT_EQ(frame.GetColumnHeading(3), QStringLiteral("N/S Velocity (cm/sec)"));
  // The record keeps metres whatever the table shows: 30.48 m would read "100.00". The divisor
  // differs from 0.3048 by about 1.2e-12, far too little to reach the second decimal.
  std::snprintf(text, sizeof text, "%.2f", record.GetDepth() / 0.3048000000012192);
  EXPECT_EQ(frame.GetCellText(80, 2).toStdString(), text);
}

TEST(XCPDropView, MenuOrderAndGraphChoice) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 0);
  TXCPProbeDropFrame frame(*drop);
  QStringList captions;
  // Hidden entries are left out and separators become "-", so the comparison covers the grouping
  // as well as the order of what the operator sees.
  for (QAction* item : frame.PopupMenu->actions())
    if (item->isVisible()) captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
  // The texts are compared exactly, including the space at the end of "Data: Original ".
  const QStringList expected = {"Hide Graphical Display",       "Hide Tabular Display",
                                "Hide Probe Drop Info",         "-",
                                "Edit Probe Drop Information...", "Edit Probe Configuration...",
                                "Edit Geomagnetic Field...",    "Save Probe Drop To File...",
                                "-",                            "Graphical Display Data",
                                "Set Default Scaling",          "-",
                                "Data: Original ",              "Data: Noise Reduced",
                                "Data: Averaged",               "-",
                                "Units: Metric",                "Units: English"};
  EXPECT_EQ(captions, expected);
  CXCPDropColumns& columns = frame.GetColumns();
  EXPECT_TRUE(columns.MenuGraphicalDisplay[0]->isChecked());
  // trigger acts like a click. Both entries are checked afterwards because the choice is
  // exclusive: ticking entry 3 has to untick entry 0.
  columns.MenuGraphicalDisplay[3]->trigger();
  EXPECT_TRUE(columns.MenuGraphicalDisplay[3]->isChecked());
  EXPECT_FALSE(columns.MenuGraphicalDisplay[0]->isChecked());
}

// The sixteen readouts at their designed places at the head of the left panel (273 wide, wider than the
// stored view's), headings 16 and values 25 pixels high (or as high as Tahoma's substitute needs) in bold
// Tahoma, every heading whole; the information box below them as high as its fields down to the unit name.
TEST(XCPDropView, LiveReadoutsAtTheirPlaces) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 0);
  TXCPProbeDropAcquisitionFrame frame(*drop);
  EXPECT_EQ(frame.PanelLeft->width(), 273);
  // The tops rise by 45 from 5 to 320. Of each 45 pixels the heading takes 16, a gap 1 and the
  // value 25, which leaves 3 before the next heading.
  const struct {
    QLabel* heading;
    QLabel* value;
    int top;
  } rows[] = {{frame.LabelRotationLabel, frame.LabelRotation, 5},
              {frame.LabelDepthLabel, frame.LabelDepth, 50},
              {frame.LabelTemperatureLabel, frame.LabelTemperature, 95},
              {frame.LabelVelocityNorthSouthLabel, frame.LabelVelocityNorthSouth, 140},
              {frame.LabelVelocityEastWestLabel, frame.LabelVelocityEastWest, 185},
              {frame.LabelChannelPowerTemperatureLabel, frame.LabelChannelPowerTemperature, 230},
              {frame.LabelChannelPowerEFieldLabel, frame.LabelChannelPowerEField, 275},
              {frame.LabelChannelPowerHFieldLabel, frame.LabelChannelPowerHField, 320}};
  // A label's geometry is relative to its parent, so the places below compare only if all the
  // labels share this one.
  QWidget* readouts = frame.LabelRotationLabel->parentWidget();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.heading->text().toStdString());
    // For the depth row, with its top at 50, the heading is expected at y 50 and the value at y
    // 67. The last number is the font size in pixels, not the label's height.
    const struct {
      QLabel* label;
      QRect place;
      int pixels;
    } labels[] = {{row.heading, {2, row.top, 250, 16}, 13}, {row.value, {2, row.top + 17, 250, 25}, 24}};
    for (const auto& l : labels) {
      EXPECT_EQ(l.label->parentWidget(), readouts);
      QRect place = l.place;
      // Only the height may grow with the font: a heading whose font is 18 pixels high is expected
      // 18 high instead of 16, still at the same top.
      place.setHeight(std::max(place.height(), l.label->fontMetrics().height()));
      EXPECT_EQ(l.label->geometry(), place);
      FormDesignCheck::ExpectFont(l.label->font(), {.pixels = l.pixels}, "readout");
      EXPECT_TRUE(l.label->font().bold());
    }
    // The right geometry does not prove that the text fits in it, so the heading's text is
    // measured as well.
    FormDesignCheck::ExpectTextsFit(row.heading, {row.heading->text()}, "heading");
  }
  // The box ends 10 pixels below the unit name, wherever the fields above it have put that label.
  EXPECT_EQ(frame.ScrollBox->height(), frame.LabelDAQName->y() + frame.LabelDAQName->height() + 10);
}

TEST(XCPDropView, LivePanelBeforeTheLaunchAndAFadingChannel) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 0);
  TXCPProbeDropAcquisitionFrame frame(*drop);
  StateBarCheck::ExpectEveryStateLineWhole(frame, "XCP");
  // The read-outs take the newest record here. The test calls this by hand because the samples
  // went straight into the processing.
  frame.OnNewData();
  EXPECT_EQ(frame.LabelDepth->text(), QStringLiteral("//"));
  EXPECT_EQ(frame.LabelVelocityNorthSouth->text(), QStringLiteral("//"));
  EXPECT_EQ(frame.LabelVelocityEastWest->text(), QStringLiteral("//"));
  EXPECT_EQ(frame.LabelRotation->text(), QStringLiteral("5.0"));
  EXPECT_EQ(frame.LabelChannelPowerTemperature->text(), QStringLiteral("-30.0"));
  // Black is checked first, so that the red further down is known to come from the weak sample.
  EXPECT_EQ(frame.LabelChannelPowerTemperature->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(frame.LabelRotationLabel->text(), QStringLiteral("Rotation (Hz)"));
  // The raw temperature power at the -60 dBFS level: red at once, whatever the smoothed power says.
  drop->GetXCPProcessing().ProcessRecord(Sample(10, 5.0, 1e-6));
  frame.OnNewData();
  EXPECT_EQ(frame.LabelChannelPowerTemperature->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(frame.LabelChannelPowerEField->palette().color(QPalette::WindowText), QColor(Qt::black));
  frame.UseEnglishUnits();
  frame.Refresh();
  EXPECT_EQ(frame.LabelDepthLabel->text(), QStringLiteral("Depth (ft)"));
  EXPECT_EQ(frame.LabelVelocityEastWestLabel->text(), QStringLiteral("E/W Velocity (cm/sec)"));
}

TEST(XCPDropView, LiveViewPicture) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 1500);
  // LiveDrop feeds the processing directly, without Start or a bridge, so nothing has moved the
  // drop's own state on. It is set by hand before the frame is built.
  drop->SetInProgressState();
  TXCPProbeDropAcquisitionFrame frame(*drop);
  // A fixed size gives pictures that can be compared from run to run.
  frame.resize(1100, 760);
  frame.Refresh();
  frame.OnNewData();
  // Shows that the launch was recognised, so the picture is not one of missing values.
  EXPECT_NE(frame.LabelVelocityNorthSouth->text(), QStringLiteral("//"));
  // The picture is written only when the variable names a folder; otherwise the test ends with the
  // check above. A picture that cannot be saved fails the test.
  if (const char* dir = std::getenv("PELAGON_SCREENSHOT_DIR")) {
    frame.show();
    EXPECT_TRUE(frame.grab().save(QString::fromUtf8(dir) + QStringLiteral("/xcp_live_view.png")));
  }
}

// At its own size the live view's graph status box shows its lines whole with the newest values of every
// profile: nothing is drawn in its last columns, which stay the box's gutter colour.
TEST(XCPDropView, TheGraphStatusLinesAreWholeAtTheViewsOwnSize) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 1500);
  drop->SetInProgressState();
  TXCPProbeDropAcquisitionFrame frame(*drop);
  // The frame is not resized here, unlike for the picture, because the lines have to fit at the
  // width the view chooses itself.
  EXPECT_GE(frame.width(), 800);
  frame.Refresh();
  frame.OnNewData();
  frame.show();
  // Showing the frame queues layout and paint events. They have to run before the status box is
  // grabbed.
  QApplication::processEvents();
  auto* graph = frame.findChild<TGraphGeneratorFrame*>();
  ASSERT_NE(graph, nullptr);
  const QImage status = graph->PaintBoxStatus->grab().toImage();
  // The corner pixel is read next, and an empty image would have none.
  ASSERT_GT(status.width(), 20);
  // The bottom right corner supplies the background colour, so the test depends on no particular
  // palette.
  const QRgb gutter = status.pixel(status.width() - 1, status.height() - 1);
  // A blank box would leave lastDrawn at -1 and pass the edge check, so something drawn has to be
  // found first.
  bool drawn = false;
  for (int x = 0; x < status.width() && !drawn; ++x)
    for (int y = 0; y < status.height() && !drawn; ++y) drawn = status.pixel(x, y) != gutter;
  EXPECT_TRUE(drawn) << "the status box shows its lines";
  // The columns are visited from left to right, so the last assignment holds the rightmost column
  // with a drawn pixel.
  int lastDrawn = -1;
  for (int x = 0; x < status.width(); ++x)
    for (int y = 0; y < status.height(); ++y)
      if (status.pixel(x, y) != gutter) lastDrawn = x;
  // The last four columns must be empty: in a box 200 wide, lastDrawn may be 195 at most, which
  // leaves 196 to 199 clear.
  EXPECT_LT(lastDrawn, status.width() - 4) << "a line runs to the box's right edge";
}

// The order of the members matters: the form is constructed from the configuration and its
// calibration, so the configuration must be declared first. It is then also destroyed last.
struct FormRun {
  CXCPProbeConfigurationSea configuration;
  TProbeConfigurationXCPForm form{configuration, configuration.GetCalibration()};
  QString Selected(QComboBox* box) const { return box->currentText(); }
};

// LoadFromConfiguration fills the controls and StoreToConfiguration writes them back, so the round
// trip runs without opening the dialog.
TEST(XCPConfigurationForm, DefaultsAndWhatOKStores) {
  FormRun run;
  TProbeConfigurationXCPForm& form = run.form;
  form.LoadFromConfiguration();
  EXPECT_EQ(form.LabelDefaultTerminalDepth->text(), QStringLiteral("1500 meters"));
  EXPECT_FALSE(form.CheckBoxCustomDepth->isChecked());
  EXPECT_FALSE(form.ComboBoxCustomTerminalDepth->isEnabled());
  EXPECT_EQ(run.Selected(form.ComboBoxCustomTerminalDepth), QStringLiteral("1500"));
  EXPECT_EQ(run.Selected(form.ComboBoxMinimumSignalLevel), QStringLiteral("-60.0"));
  // The label shows the level as a power: 10^(-60 / 10) = 1e-06.
  EXPECT_EQ(form.LabelMinimumSignalLevel->text(), QStringLiteral("1e-06"));
  EXPECT_EQ(run.Selected(form.ComboBoxMinimumProbeRotation), QStringLiteral("13"));
  EXPECT_EQ(run.Selected(form.ComboBoxMaximumError), QStringLiteral("3.0"));
  EXPECT_EQ(run.Selected(form.ComboBoxSmoothingTimeConstant), QStringLiteral("0.5"));
  EXPECT_EQ(run.Selected(form.ComboBoxSalinity), QStringLiteral("30"));
  EXPECT_EQ(form.ComboBoxCustomTerminalDepth->itemText(form.ComboBoxCustomTerminalDepth->count() - 1),
            QStringLiteral("No termination"));
  // The items carry the level without its sign, so 80 selects -80 dBFS. The label must follow the
  // selection by itself: 10^(-80 / 10) = 1e-08.
  form.ComboBoxMinimumSignalLevel->setCurrentIndex(form.ComboBoxMinimumSignalLevel->findData(80));
  EXPECT_EQ(form.LabelMinimumSignalLevel->text(), QStringLiteral("1e-08"));
  form.CheckBoxCustomDepth->setChecked(true);
  EXPECT_TRUE(form.ComboBoxCustomTerminalDepth->isEnabled());
  // The item data -1 marks "No termination". It is stored as the depth 4294967295, which is 2^32 -
  // 1 and exact in a double, so it can be compared with EXPECT_EQ.
  form.ComboBoxCustomTerminalDepth->setCurrentIndex(form.ComboBoxCustomTerminalDepth->findData(-1));
  form.CheckBoxTiltCorrection->setChecked(true);
  // The item data counts tenths of a cm/s: 45 is 4.5 cm/s and is stored as 0.045 m/s.
  form.ComboBoxMaximumError->setCurrentIndex(form.ComboBoxMaximumError->findData(45));
  form.StoreToConfiguration();
  EXPECT_EQ(run.configuration.GetTerminalDepth(), 4294967295.0);
  EXPECT_EQ(run.configuration.GetMinimumSignalLevel(), -80.0);
  EXPECT_TRUE(run.configuration.IsTiltCorrectionEnabled());
  EXPECT_DOUBLE_EQ(run.configuration.GetMaximumVelocityError(), 0.045);
  // Reopened: no termination is ticked and selected; clearing the box restores the standard depth.
  form.LoadFromConfiguration();
  EXPECT_TRUE(form.CheckBoxCustomDepth->isChecked());
  EXPECT_EQ(run.Selected(form.ComboBoxCustomTerminalDepth), QStringLiteral("No termination"));
  form.CheckBoxCustomDepth->setChecked(false);
  form.StoreToConfiguration();
  EXPECT_EQ(run.configuration.GetTerminalDepth(), 1500.0);
}

// The designed look: a fixed single border without title-bar buttons, 782 x 485, "General" first, and the depth
// list in the window colour while the custom depth is in use and in the button face while it is not.
TEST(XCPConfigurationForm, Design) {
  FormRun run;
  TProbeConfigurationXCPForm& form = run.form;
  form.LoadFromConfiguration();
  FormDesignCheck::Expected expected;
  expected.buttons = FormDesign::NoButtons;
  expected.client = QSize(782, 485);
  expected.position = FormDesign::Position::ScreenCentre;
  FormDesignCheck::ExpectDesign(&form, expected, "XCP Probe Configuration");
  EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheetStandard);
  EXPECT_TRUE(form.ButtonOK->isDefault());
  // The colour is read anew at each call, because ticking the box changes the list's palette. A
  // colour kept from before the tick would be the old one.
  auto base = [&form] { return form.ComboBoxCustomTerminalDepth->palette().color(QPalette::Base); };
  EXPECT_EQ(base(), QApplication::palette().color(QPalette::Button));
  form.CheckBoxCustomDepth->setChecked(true);
  EXPECT_EQ(base(), QApplication::palette().color(QPalette::Base));
}

// A value off a list's grid (from a file or the host) is kept by OK, not replaced by the list's default.
TEST(XCPConfigurationForm, AStoredValueOffTheGridSurvivesOK) {
  FormRun run;
  // The setters report whether they took the value. A refused one would leave the default, and the
  // test would then check the wrong thing.
  ASSERT_TRUE(run.configuration.SetMaximumVelocityError(0.042));
  ASSERT_TRUE(run.configuration.SetMinimumSignalLevel(-65.0));
  run.form.LoadFromConfiguration();
  EXPECT_EQ(run.Selected(run.form.ComboBoxMaximumError), QStringLiteral("4.2"));
  // The power the configuration applies to the kept level: whole tens of decibels, that of -60 dBFS.
  EXPECT_EQ(run.form.LabelMinimumSignalLevel->text(), QStringLiteral("1e-06"));
  // The handler is run without a new selection, to show that it agrees with what loading
  // displayed. -65 counts as -60 here and gives 1e-06; unrounded it would be about 3.2e-07.
  run.form.ComboBoxMinimumSignalLevelChange();
  EXPECT_EQ(run.form.LabelMinimumSignalLevel->text(), QStringLiteral("1e-06"));
  run.form.StoreToConfiguration();
  EXPECT_DOUBLE_EQ(run.configuration.GetMaximumVelocityError(), 0.042);
  EXPECT_EQ(run.configuration.GetMinimumSignalLevel(), -65.0);
}

// A stored value finer than its list's unit is shown with its own digits and stored back unchanged, not cut
// to the whole unit (a depth of 2000 ft from a stored drop is 609.6 m, not 609 m).
TEST(XCPConfigurationForm, AStoredValueFinerThanTheListsUnitSurvivesOK) {
  // Each case names a setting by functions and a pointer to member, because every pass builds its
  // own form. The stored value is in the configuration's unit and the shown text in the list's:
  // 0.0425 m/s is shown as "4.25" cm/s.
  struct Case {
    const char* name;
    bool (*set)(CXCPProbeConfiguration&);
    QComboBox* TProbeConfigurationXCPForm::*box;
    double (*get)(CXCPProbeConfiguration&);
    double stored;
    const char* shown;
  };
  const Case cases[] = {
      {"terminal depth", [](CXCPProbeConfiguration& c) { return c.SetCustomTerminalDepth(609.6); },
       &TProbeConfigurationXCPForm::ComboBoxCustomTerminalDepth,
       [](CXCPProbeConfiguration& c) { return c.GetTerminalDepth(); }, 609.6, "609.6"},
      {"velocity error", [](CXCPProbeConfiguration& c) { return c.SetMaximumVelocityError(0.0425); },
       &TProbeConfigurationXCPForm::ComboBoxMaximumError,
       [](CXCPProbeConfiguration& c) { return c.GetMaximumVelocityError(); }, 0.0425, "4.25"},
      {"salinity", [](CXCPProbeConfiguration& c) { return c.SetSalinity(35.5); },
       &TProbeConfigurationXCPForm::ComboBoxSalinity,
       [](CXCPProbeConfiguration& c) { return c.GetSalinity(); }, 35.5, "35.5"},
      {"smoothing", [](CXCPProbeConfiguration& c) { return c.SetSmoothingTimeConstant(0.55); },
       &TProbeConfigurationXCPForm::ComboBoxSmoothingTimeConstant,
       [](CXCPProbeConfiguration& c) { return c.GetSmoothingTimeConstant(); }, 0.55, "0.55"},
      {"signal level", [](CXCPProbeConfiguration& c) { return c.SetMinimumSignalLevel(-65.5); },
       &TProbeConfigurationXCPForm::ComboBoxMinimumSignalLevel,
       [](CXCPProbeConfiguration& c) { return c.GetMinimumSignalLevel(); }, -65.5, "-65.5"},
      {"rotation", [](CXCPProbeConfiguration& c) { return c.SetMinimumProbeRotation(12.5); },
       &TProbeConfigurationXCPForm::ComboBoxMinimumProbeRotation,
       [](CXCPProbeConfiguration& c) { return c.GetMinimumProbeRotation(); }, 12.5, "12.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new configuration and form for each case, so that a value set in one cannot affect the
    // next.
    FormRun run;
    ASSERT_TRUE(c.set(run.configuration));
    run.form.LoadFromConfiguration();
    EXPECT_EQ(run.Selected(run.form.*c.box), QString::fromLatin1(c.shown));
    // Opened twice, the list still holds one item for the stored value.
    run.form.LoadFromConfiguration();
    // The parentheses are needed because -> binds tighter than .*. findText gives the first match,
    // and this check and the next together prove there is just one: with 20 grid items the value
    // sits at index 20 of 21. Added twice, it would still be found at 20 while the last index was
    // 21.
    EXPECT_EQ((run.form.*c.box)->findText(QString::fromLatin1(c.shown)), (run.form.*c.box)->currentIndex());
    EXPECT_EQ((run.form.*c.box)->findText(QString::fromLatin1(c.shown)),
              (run.form.*c.box)->count() - 1);
    run.form.StoreToConfiguration();
    EXPECT_DOUBLE_EQ(c.get(run.configuration), c.stored);
    // A grid item chosen instead stores the item.
    (run.form.*c.box)->setCurrentIndex(0);
    // The stored value's item is the last one, so index 0 is a grid item. Saving it must replace
    // the stored value, which shows that the extra item is not kept against the operator's choice.
    run.form.StoreToConfiguration();
    EXPECT_NE(c.get(run.configuration), c.stored);
  }
}

TEST(XCPConfigurationForm, ReadOnlyAndCancelChangeNothing) {
  CXCPProbeConfigurationSea configuration;
  // A copy, so that a change made through the form cannot alter what it is compared with.
  const CXCPCalibration before = configuration.GetCalibration();
  for (bool readOnly : {true, false}) {
    TProbeConfigurationXCPForm form(configuration, configuration.GetCalibration());
    // Execute and ExecuteReadOnly block while the dialog is open, so the steps are queued
    // beforehand and run in the dialog's event loop. With the form as context, the timer cannot
    // fire after the form is gone.
    QTimer::singleShot(0, &form, [&form, readOnly] {
      if (readOnly) {
        EXPECT_FALSE(form.TabSheetStandard->isEnabled());
        EXPECT_FALSE(form.TabSheetCalibration->isEnabled());
        EXPECT_TRUE(form.windowTitle().endsWith(QStringLiteral(" (Read-only)")));
        form.accept();
      } else {
        // Something has to be changed before the cancel, or there would be nothing to discard.
        form.CheckBoxTrueHeading->setChecked(true);
        form.reject();
      }
    });
    // The read-only pass ends with accept and returns true, the other with reject and returns
    // false, so readOnly is also the expected result. Even the accepted pass must leave the
    // configuration alone.
    EXPECT_EQ(readOnly ? form.ExecuteReadOnly() : form.Execute(), readOnly);
    EXPECT_FALSE(configuration.UsesTrueNorth());
    EXPECT_TRUE(configuration.GetCalibration() == before);
  }
}

}  // namespace

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>

#include "foundation/scripted_dialogs.h"
#include "foundation/ui/modal_script.h"
#include "geomag/magnetic_field.h"
#include "geomag/ui/magnetic_field_form.h"
#include "location/geoid_separation.h"
#include "location/ui/location_element_frame.h"
#include "location/ui/location_frame.h"
#include "support/test_home.h"

namespace {

// "Save Probe Drop To File..." offers the ZR12a data file only; a path that cannot be written is told to the
// operator instead of passing in silence.
TEST(XCPDropView, SavingOffersTheZR12aFileAndTellsOfAFailure) {
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  auto drop = LiveDrop(run, configuration, 80);
  TXCPProbeDropFrame frame(*drop);
  const std::string folder = pelagon_test::MakeTempDir("xcpsave") + "/";
  // "plain" is an ordinary file, so "plain/saved" names a path inside a file and cannot be
  // created, whatever rights the user has. The temporary stream closes the file at the end of the
  // statement.
  std::ofstream(folder + "plain") << "x";
  for (const std::string& name : {std::string("saved"), std::string("plain/saved")}) {
    // New for each pass, so the messages counted below belong to this save alone.
    pelagon_test::CScriptedDialogs dialogs;
    ModalScript script;
    // The step must be registered before the menu entry is triggered, since the trigger returns
    // only after the dialog has closed.
    script.Then<QFileDialog>([&](QFileDialog* dialog) {
      EXPECT_EQ(dialog->nameFilters().size(), 1);
      EXPECT_TRUE(dialog->nameFilters().value(0).contains(QStringLiteral("ZR12a Data File")));
      dialog->setDirectory(QString::fromStdString(folder));
      // The edit is found by the object name it has inside Qt's own file dialog. The full path is
      // typed, without a suffix.
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QString::fromStdString(folder + name));
      AcceptDialog(dialog);
    });
    frame.MenuSaveToFile->trigger();
    // The checks inside the step run only if a file dialog appeared; this proves that it did.
    EXPECT_TRUE(script.Finished());
    if (name == "saved") {
      // The typed name had no suffix, so the save has to add ".dta".
      EXPECT_TRUE(std::ifstream(folder + "saved.dta").good());
      EXPECT_TRUE(dialogs.shown.empty());
    } else {
      ASSERT_EQ(dialogs.shown.size(), 1u);
      EXPECT_NE(dialogs.shown[0].find("could not be written"), std::string::npos) << dialogs.shown[0];
    }
  }
}

// The position a drop takes from the GPS is given to the real "Geomagnetic Field" dialog with the field's own
// altitude, 0 above the ellipsoid (shown as the ellipsoid's depth below the geoid there); the field is
// computed for it when the operator asks, and OK keeps that altitude, so the dialog opened again shows it
// with the values.
TEST(XCPDropView, AGPSPositionIsShownAtTheFieldsAltitudeInTheFieldDialog) {
  CMagneticField::SetModelFolder(pelagon_test::TestDataDir() + "/../data/geomag/");
  // A constant separation makes the altitude shown predictable. This hook, the model folder and
  // the registered dialog are shared by the whole process, so the end of the test resets them.
  SetGeoidSeparationModel([](double, double) { return 49.11; });
  RegisterMagneticFieldScreens();
  app_test::CHeadlessRun run;
  CProbeDropConfiguration configuration(&run.application);
  // The drop is made here and not by LiveDrop, which would give it custom field values; the first
  // opening has to find none.
  CXCPProbeConfigurationSea probe;
  auto drop = std::dynamic_pointer_cast<CXCPProbeDropAcquisition>(
      probe.CreateProbeDropAcquisition(&run.application, configuration));
  drop->GetInformation().SetPosition(36.6, -121.9);  // as a fix gives it
  // The first opening finds no values and computes them. The second shows what OK kept from the
  // first.
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    QString latitude, altitude, north;
    ModalScript script;
    script.Then<QDialog>([&](QDialog* opened) {
      auto* dialog = dynamic_cast<TMagneticFieldForm*>(opened);
      // Another dialog is closed at once, so that the run does not hang. The strings then stay
      // empty and the checks below fail.
      if (!dialog) return opened->reject();
      // The texts are copied before the computation, since they have to show what the dialog
      // opened with, and the dialog is gone once EditGeomagneticField returns.
      latitude = dialog->LocationFrame->Latitude->EditLocation->text();
      altitude = dialog->LocationFrame->EditAltitude->text();
      north = dialog->EditNorthSouth->text();
      dialog->ButtonComputeMagneticFieldClick();
      // OK is clicked on a later turn of the dialog's event loop, after this step has returned.
      QTimer::singleShot(0, dialog, [dialog] { dialog->ButtonOK->click(); });
    });
    EXPECT_TRUE(drop->EditGeomagneticField());
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(latitude.toDouble(), 36.6);
    EXPECT_FALSE(altitude.isEmpty());
    // The dialog counts from the geoid, here 49.11 m above the ellipsoid, so altitude 0 on the
    // ellipsoid reads 0 - 49.11 = -49.11.
    EXPECT_EQ(altitude.toDouble(), -49.11) << altitude.toStdString();
    EXPECT_EQ(north.isEmpty(), opening == 0) << "no values until computed, then the field's own";
    // Converted back, -49.11 + 49.11 is 0 again; the tolerance allows for rounding. An altitude
    // taken over unconverted would be off by 49.11 m, and the second opening would show it.
    EXPECT_NEAR(drop->GetMagneticField().GetAltitude(), 0.0, 1e-9) << "above the ellipsoid";
    EXPECT_EQ(drop->GetInformation().GetLatitude(), 36.6);
  }
  // Without this, later tests in the same process would meet the real dialog, the constant geoid
  // and this model folder.
  SetMagneticFieldDialogHook(nullptr);
  SetGeoidSeparationModel(nullptr);
  CMagneticField::SetModelFolder("");
}

}  // namespace
