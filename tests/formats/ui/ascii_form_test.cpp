#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGroupBox>
#include <QLocale>
#include <QMdiArea>
#include <QPixmap>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/ui/form_design_check.h"
#include "dataset/data_set_manager.h"
#include "foundation/scripted_dialogs.h"
#include "formats/fake_drops.h"
#include "framework/screen_registry.h"
#include "framework/system_navigator.h"
#include "framework/ui/system_element_form.h"
#include "messaging/formats/nmea0183.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "messaging/formats/pelagon_binary.h"
#include "messaging/ui/basictext_frame.h"
#include "messaging/formats/ui/profile_forms.h"
#include "messaging/ui/messaging_manager_frame.h"

namespace {

struct Fixture {
  Fixture() : service(std::make_unique<CPelagonASCIITXMessaging>(&drops)) {
    service->SetName("ASCII");
    service->GetAutoSaveFolder();  // the transmission page fills in the default folder
  }
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::unique_ptr<CPelagonASCIITXMessaging> service;
};

// Loading shows the stored settings (the data-format buttons by value, not by position); storing without
// any edit leaves every stored value exactly as it was, a tolerance of 0.123 included.
TEST(AsciiForm, UnchangedFormKeepsEverySetting) {
  Fixture fixture;
  CPelagonASCIITXMessaging& s = *fixture.service;
  s.SetDataFormatNoiseReduced();
  s.SetEnglishUnits();
  s.SetXBTCalibratedAndUncalibrated();
  s.SetXBPSaveComplete();
  s.SetLineEndingLF();
  s.SetMaximumInflectionPoints(120);
  s.SetToleranceTemperature(0.123);
  s.SetToleranceSoundVelocity(0.0001);
  s.SetInvalidDataText("");
  std::ostringstream before(std::ios::binary);
  s.WriteTo(before);

  TPelagonASCIIMessagingConfigurationForm form(s);
  form.LoadSettings();
  EXPECT_TRUE(form.RadioButtonNoiseReduced->isChecked());
  EXPECT_TRUE(form.RadioButtonUnitsEnglish->isChecked());
  EXPECT_TRUE(form.RadioButtonBothTemps->isChecked());
  EXPECT_TRUE(form.RadioButtonXBPComplete->isChecked());
  EXPECT_EQ(form.ComboBoxLineEnding->currentIndex(), 1);
  EXPECT_EQ(form.EditMaximumNumberOfPoints->text(), "120");
  EXPECT_EQ(form.EditToleranceTemperature->text(), "0.123");
  form.StoreSettings();
  std::ostringstream after(std::ios::binary);
  s.WriteTo(after);
  EXPECT_EQ(after.str(), before.str());

  form.RadioButtonAveraged->setChecked(true);
  form.StoreSettings();
  EXPECT_TRUE(s.IsDataFormatAveraged());

  // Two digits can be typed into the number of points; a stored 120 is shown whole all the same.
  form.EditMaximumNumberOfPoints->clear();
  QTest::keyClicks(form.EditMaximumNumberOfPoints, "123");
  EXPECT_EQ(form.EditMaximumNumberOfPoints->text(), "12");
}

// A stored invalid-data text longer than the field's five characters (a settings file holds any length)
// shows cut, and closing the dialog without an edit keeps it whole: stored from the field, every missing
// value of the messages would change from then on.
TEST(AsciiForm, AStoredInvalidDataTextLongerThanItsFieldSurvivesAnUnchangedClose) {
  Fixture fixture;
  CPelagonASCIITXMessaging& s = *fixture.service;
  ASSERT_TRUE(s.SetInvalidDataText("INVALID"));
  {
    TPelagonASCIIMessagingConfigurationForm form(s);
    form.LoadSettings();
    EXPECT_EQ(form.EditInvalidDataIndicator->text(), "INVAL");
    form.StoreSettings();
  }
  EXPECT_EQ(s.GetInvalidDataText(), "INVALID");
  TPelagonASCIIMessagingConfigurationForm form(s);
  form.LoadSettings();
  form.EditInvalidDataIndicator->setText("N/A");
  form.StoreSettings();
  EXPECT_EQ(s.GetInvalidDataText(), "N/A");
}

// Number fields turn red outside their ranges and keep the old value; accepted values are stored; an
// invalid-data text that would break the columns is refused likewise.
TEST(AsciiForm, FieldsOutsideTheirRangesKeepTheOldValue) {
  struct Case {
    QLineEdit* TPelagonASCIIMessagingConfigurationForm::*field;
    QString text;
    bool stored;
  };
  const Case cases[] = {
      {&TPelagonASCIIMessagingConfigurationForm::EditMaximumNumberOfPoints, "1", false},
      {&TPelagonASCIIMessagingConfigurationForm::EditMaximumNumberOfPoints, "501", false},
      {&TPelagonASCIIMessagingConfigurationForm::EditMaximumNumberOfPoints, "500", true},
      {&TPelagonASCIIMessagingConfigurationForm::EditToleranceTemperature, QStringLiteral("0.00001"), false},
      {&TPelagonASCIIMessagingConfigurationForm::EditToleranceTemperature, QStringLiteral("5"), true},
      {&TPelagonASCIIMessagingConfigurationForm::EditToleranceSoundVelocity, "600", false},
      {&TPelagonASCIIMessagingConfigurationForm::EditToleranceSoundVelocity, "x", false},
      {&TPelagonASCIIMessagingConfigurationForm::EditToleranceSoundVelocity, QStringLiteral("0.01"), true},
      {&TPelagonASCIIMessagingConfigurationForm::EditInvalidDataIndicator, "9,9", false},
      {&TPelagonASCIIMessagingConfigurationForm::EditInvalidDataIndicator, "NA", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    Fixture fixture;
    CPelagonASCIITXMessaging& s = *fixture.service;
    std::ostringstream before(std::ios::binary);
    s.WriteTo(before);
    TPelagonASCIIMessagingConfigurationForm form(s);
    form.LoadSettings();
    (form.*c.field)->setText(c.text);
    EXPECT_EQ(TPelagonASCIIMessagingConfigurationForm::IsMarkedInvalid(form.*c.field), !c.stored);
    form.StoreSettings();
    std::ostringstream after(std::ios::binary);
    s.WriteTo(after);
    EXPECT_EQ(after.str() != before.str(), c.stored);
  }
}

// The tolerances are shown and read with the user's decimal separator: under a comma "0,25" is the number
// and "0.25" none.
TEST(AsciiForm, TolerancesTakeTheUsersDecimalSeparator) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  Fixture fixture;
  CPelagonASCIITXMessaging& s = *fixture.service;
  s.SetToleranceTemperature(0.5);
  TPelagonASCIIMessagingConfigurationForm form(s);
  form.LoadSettings();
  EXPECT_EQ(form.EditToleranceTemperature->text(), "0,5");
  form.EditToleranceTemperature->setText(QStringLiteral("0.25"));
  EXPECT_TRUE(TPelagonASCIIMessagingConfigurationForm::IsMarkedInvalid(form.EditToleranceTemperature));
  form.EditToleranceTemperature->setText(QStringLiteral("0,25"));
  EXPECT_FALSE(TPelagonASCIIMessagingConfigurationForm::IsMarkedInvalid(form.EditToleranceTemperature));
  form.StoreSettings();
  QLocale::setDefault(before);
  EXPECT_EQ(s.GetToleranceTemperature(), 0.25);
}

// A number out of its range and an indicator that would break the messages' columns (a comma, a tab) keep
// their stored settings without a message: "Close" ends the dialog.
TEST(AsciiForm, ClosingKeepsBadNumbersAndAColumnBreakingTextSilently) {
  struct Case {
    QLineEdit* TPelagonASCIIMessagingConfigurationForm::*field;
    QString text;
    const char* message;  // nullptr: closes
  };
  const Case cases[] = {
      {&TPelagonASCIIMessagingConfigurationForm::EditMaximumNumberOfPoints, "1", nullptr},
      {&TPelagonASCIIMessagingConfigurationForm::EditMaximumNumberOfPoints, "2.5", nullptr},
      {&TPelagonASCIIMessagingConfigurationForm::EditToleranceTemperature, "0.00001", nullptr},
      {&TPelagonASCIIMessagingConfigurationForm::EditToleranceSoundVelocity, "x", nullptr},
      {&TPelagonASCIIMessagingConfigurationForm::EditInvalidDataIndicator, "9,9", nullptr},
      {&TPelagonASCIIMessagingConfigurationForm::EditInvalidDataIndicator, "9\t9", nullptr},
      {&TPelagonASCIIMessagingConfigurationForm::EditToleranceSoundVelocity, "0.5", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    pelagon_test::CScriptedDialogs dialogs;
    Fixture fixture;
    std::ostringstream before(std::ios::binary);
    fixture.service->WriteTo(before);
    TPelagonASCIIMessagingConfigurationForm form(*fixture.service);
    form.LoadSettings();
    form.show();
    (form.*c.field)->setText(c.text);
    form.done(TBasicTextMessagingConfigurationForm::kCloseResult);
    EXPECT_EQ(form.isVisible(), c.message != nullptr);
    if (c.message) {
      EXPECT_EQ(dialogs.shown, std::vector<std::string>{c.message});
      continue;
    }
    EXPECT_TRUE(dialogs.shown.empty());
    form.StoreSettings();
    std::ostringstream after(std::ios::binary);
    fixture.service->WriteTo(after);
    EXPECT_EQ(after.str() != before.str(), c.text == "0.5");
  }
}

// The page selector brings either page to the front; the captions carry the format's own words.
TEST(AsciiForm, PagesAndCaptions) {
  Fixture fixture;
  TPelagonASCIIMessagingConfigurationForm form(*fixture.service);
  EXPECT_EQ(form.Pages->currentWidget(), form.GroupBoxMessageGeneration);
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR")) {
    form.LoadSettings();
    form.grab().save(QString(folder) + "/ascii_form.png");
  }
  form.ComboBoxDisplay->setCurrentIndex(1);
  EXPECT_EQ(form.Pages->currentWidget(), form.GroupBoxDataDestinations);
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
    form.grab().save(QString(folder) + "/ascii_form_transmission.png");
  form.ComboBoxDisplay->setCurrentIndex(0);
  EXPECT_EQ(form.Pages->currentWidget(), form.GroupBoxMessageGeneration);
  EXPECT_EQ(form.windowTitle(), "Pelagon Standard ASCII Transmission Messaging");
  EXPECT_EQ(form.LabelAutoSaveFileInformation->text(),
            "Automatically-saved Pelagon Standard ASCII Transmission files use the  for the file name, plus the "
            "extension .txt.");
  EXPECT_EQ(form.CheckBoxSelectAtAcquisitionStart->text(),
            "Select transmission ports when starting a real-time Probe Drop.");
  EXPECT_EQ(form.CheckBoxAutomaticallySave->text(), "Automatically save messages for real-time Probe Drops.");
  EXPECT_EQ(form.ComboBoxLineEnding->itemText(0), "<CR><LF> (\\r\\n)");
}

// The form's design: Tahoma 8 pt, a dialog border with its close button, at least its client area.
TEST(AsciiForm, FormDesign) {
  Fixture fixture;
  TPelagonASCIIMessagingConfigurationForm form(*fixture.service);
  FormDesignCheck::ExpectDesign(
      &form,
      {.pixels = 0, .points = 8, .client = QSize(637, 497), .position = FormDesign::Position::ScreenCentre},
      "ASCII form");
  FormDesignCheck::ExpectFont(form.GroupBoxMessageGeneration->font(), {.pixels = 0, .points = 8}, "generation page");
  EXPECT_TRUE(form.GroupBoxMessageGeneration->font().bold());
}

// The groups of the message generation page, each where and as large as the form's layout puts it; the XBT
// group is wider, so that no caption of it is cut (the dialog text sweep checks that).
TEST(AsciiForm, GroupBoxGeometry) {
  Fixture fixture;
  TPelagonASCIIMessagingConfigurationForm form(*fixture.service);
  struct Case {
    const char* caption;
    QRect geometry;
  };
  const Case cases[] = {{"Data Format", {9, 21, 250, 106}},          {"Units", {268, 21, 250, 106}},
                        {"Message Format", {9, 128, 250, 135}},      {"XBT - Temperature Data", {268, 128, 280, 135}},
                        {"Inflection Points", {9, 262, 250, 159}},   {"XBP - Display/Transmit", {268, 262, 250, 68}},
                        {"XBP - Save to file", {268, 332, 250, 89}}};
  const QList<QGroupBox*> boxes = form.GroupBoxMessageGeneration->findChildren<QGroupBox*>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const auto it = std::find_if(boxes.begin(), boxes.end(), [&](QGroupBox* box) { return box->title() == c.caption; });
    ASSERT_NE(it, boxes.end());
    EXPECT_EQ((*it)->geometry(), c.geometry);
  }
}

// The list of drops shows each drop's attributes.
TEST(AsciiForm, ListOfDropsShowsDropAttributes) {
  Fixture fixture;
  auto drop = formats_test::MakeDrop(formats_test::Family::XBT);
  drop->texts[1007] = "T5/20 0017";
  drop->texts[1006] = "07/04/2019 09:05:07";
  drop->texts[1001] = "T-7 (part 1234)";
  drop->ints[1300] = 1302;
  fixture.drops.AddElement(drop);
  {
    TVerudUvizezBasicTextMessagingContainerFrame frame(fixture.service.get(), &fixture.drops);
    EXPECT_EQ(frame.GetDataSetIdColumnText(drop.get()), "T5/20 0017");
    EXPECT_EQ(frame.GetSerialNumberColumnText(drop.get()), "1234567");
    EXPECT_EQ(frame.GetStatusColumnText(drop.get()), "Drop In Progress");
    drop->ints[1300] = 1309;
    EXPECT_EQ(frame.GetStatusColumnText(drop.get()), "Terminated");
    EXPECT_EQ(frame.GetLaunchTimeColumnText(drop.get()), "07/04/2019 09:05:07");
    EXPECT_EQ(frame.GetPartNumberColumnText(drop.get()), "T-7 (part 1234)");
    EXPECT_EQ(frame.GetFileNameColumnText(drop.get()), "T7_00017.RDF");
  }

  // Opened as the program opens it, the service's window lists the drop with those texts in their columns
  // (the file column shows the session's own file, which the framework's frame fills).
  QMdiArea workspace;
  RegisterFrameworkScreens(&workspace);
  RegisterMessagingScreens();
  RegisterProfileMessagingScreens();
  fixture.service->Show();
  QCoreApplication::processEvents();
  auto* shown = dynamic_cast<TVerudUvizezBasicTextMessagingContainerFrame*>(fixture.service->GetViewControl());
  ASSERT_NE(shown, nullptr);
  QTreeWidgetItem* row = shown->RowOf(drop->GetId());
  ASSERT_NE(row, nullptr);
  using Column = TBasicTextMessagingContainerFrame::Column;
  const std::pair<Column, const char*> columns[] = {
      {Column::kDataSetId, "T5/20 0017"},          {Column::kSerialNumber, "1234567"},
      {Column::kStatus, "Terminated"},             {Column::kLaunchTime, "07/04/2019 09:05:07"},
      {Column::kPartNumber, "T-7 (part 1234)"}};
  for (const auto& [column, text] : columns) EXPECT_EQ(row->text(column), text) << "column " << column;
  EXPECT_TRUE(row->isSelected());
  fixture.service.reset();
  UnregisterProfileMessagingScreens();
  UnregisterMessagingScreens();
  CScreenRegistry::Clear();
}

// A window opened on a service that already holds sessions shows the current drop's records at once, before
// any news of the drop arrives: the text formats, the binary and the NMEA 0183 services alike.
TEST(AsciiForm, AWindowOpenedOnSessionsShowsTheirRecordsAtOnce) {
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  const std::function<std::shared_ptr<CVerudUvizezBasicTextMessaging>()> makers[] = {
      [&] { return std::make_shared<CPelagonASCIITXMessaging>(&drops); },
      [&] { return std::make_shared<CStandardBinaryMessaging>(&drops); },
      [&] { return std::make_shared<CNMEA0183Messaging>(&drops); }};
  RegisterMessagingScreens();
  RegisterProfileMessagingScreens();
  for (const auto& make : makers) {
    auto service = make();
    SCOPED_TRACE(service->GetTypeName());
    auto drop = formats_test::MakeDrop(formats_test::Family::XBT);
    drop->ints[101270] = 5;  // a stored drop: no auto-save file
    drops.AddElement(drop);
    QCoreApplication::processEvents();
    auto session = service->FindSession(static_cast<std::uint32_t>(drop->GetId()));
    ASSERT_NE(session, nullptr);
    ASSERT_FALSE(session->GetRecords().empty());
    service->SetCurrentDataSet(drop->GetId());
    std::unique_ptr<CDisplayContainerView> view(service->CreateContainerFrame());
    auto* container = dynamic_cast<TBasicTextMessagingContainerFrame*>(view.get());
    ASSERT_NE(container, nullptr);
    auto* frame = dynamic_cast<TBasicTextMessagingFrame*>(container->GetDisplayFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ListView->model()->rowCount(), static_cast<int>(session->GetRecords().size()));
    view.reset();
    drops.RemoveById(drop->GetId());
  }
  UnregisterProfileMessagingScreens();
  UnregisterMessagingScreens();
}

}  // namespace
