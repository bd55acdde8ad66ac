/*
 * Runs the dialog that lists locations and returns the id of the picked one, and the list frame it
 * hosts. The dialog is modal, so a ModalScript is loaded with a step before ShowLocationsDialog is
 * called, and that step inspects the form and presses a button while the call is still waiting.
 * Removal, the default mark and the layout are tested on the frame or form directly, without a
 * modal run.
 */
#include "location/ui/location_manager_screens.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "foundation/scripted_dialogs.h"
#include "foundation/ui/modal_script.h"
#include "support/ui/form_design_check.h"

namespace {

std::shared_ptr<CLocation> Located(const std::string& name, double latitude, double longitude, double altitude) {
  auto location = std::make_shared<CLocation>();
  location->SetName(name);
  location->SetLatitude(latitude);
  location->SetLongitude(longitude);
  location->SetAltitude(altitude);
  return location;
}

TEST(LocationsDialog, ListsPositionsAndPicksTheSelectedRowWithOk) {
  CLocationManager manager;
  // Reef goes in first and becomes the default, yet Harbour comes first in the list: rows follow
  // the names and not the order of adding.
  manager.AddElement(Located("Reef", 10.5, -20.25, 3));
  manager.AddElement(Located("Harbour", -33.5, 151.25, 12));
  ASSERT_EQ(manager.GetDefaultElementName(), "Reef");

  // 77 serves as a marker: OK has to overwrite it, and Cancel has to leave it alone.
  int chosen = 77;
  {
    ModalScript script;
    script.Then<TLocationManagerForm>([](TLocationManagerForm* form) {
      EXPECT_EQ(form->windowTitle(), "Locations");
      auto* hosted = form->findChild<TSystemComponentFrame*>();
      // An ASSERT inside a step leaves only that lambda, not the test, so the lines after it,
      // including the click that closes the form, are skipped.
      ASSERT_NE(hosted, nullptr);
      EXPECT_EQ(hosted->palette().color(QPalette::Window), QColor(Qt::black));
      auto* list = form->findChild<QTreeWidget*>();
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->topLevelItemCount(), 2);
      EXPECT_EQ(list->headerItem()->text(1), "Latitude");
      EXPECT_EQ(list->topLevelItem(0)->text(0), "Harbour");
      // The sign stands once in front and the parts are taken from the absolute value: -33.5 is 33
      // degrees and 0.5 * 60 = 30 minutes. In the same way 151.25 gives 15 minutes.
      EXPECT_EQ(list->topLevelItem(0)->text(1), QString::fromLatin1("-33\xB0" "30'00.000\""));
      EXPECT_EQ(list->topLevelItem(0)->text(2), QString::fromLatin1("151\xB0" "15'00.000\""));
      EXPECT_EQ(list->topLevelItem(0)->text(3), "12.00");
      EXPECT_EQ(list->topLevelItem(1)->text(0), "Reef (default)");
      form->ButtonOK->click();
    });
    EXPECT_TRUE(ShowLocationsDialog(manager, chosen));
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(chosen, manager.GetElementId("Reef")) << "the row filled last is selected at the start";

  {
    ModalScript script;
    script.Then<TLocationManagerForm>([](TLocationManagerForm* form) { form->ButtonCancel->click(); });
    chosen = 77;
    EXPECT_FALSE(ShowLocationsDialog(manager, chosen));
  }
  EXPECT_EQ(chosen, 77);

  CLocationManager empty;
  {
    ModalScript script;
    script.Then<TLocationManagerForm>([](TLocationManagerForm* form) { form->ButtonOK->click(); });
    EXPECT_TRUE(ShowLocationsDialog(empty, chosen));
  }
  // OK on an empty list still returns true, with -1 as the id. A caller therefore has to check the
  // id as well as the result.
  EXPECT_EQ(chosen, -1);
}

TEST(LocationsDialog, ThePositionColumnsBelongToTheDialogNotToEveryFrame) {
  CLocationManager manager;
  manager.AddElement(Located("Reef", 10.5, -20.25, 3));
  // A frame built on its own has just the name column; the dialog opened below on the same manager
  // has four.
  CLocationManagerFrame frame(&manager);
  EXPECT_EQ(frame.GetFrame()->ListView->columnCount(), 1);
  EXPECT_EQ(frame.GetFrame()->ListView->headerItem()->text(0), "Name");

  ModalScript script;
  script.Then<TLocationManagerForm>([](TLocationManagerForm* form) {
    auto* list = form->findChild<QTreeWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->columnCount(), 4);
    EXPECT_EQ(list->headerItem()->text(1), "Latitude");
    EXPECT_EQ(list->headerItem()->text(2), "Longitude");
    EXPECT_EQ(list->headerItem()->text(3), "Altitude");
    form->ButtonCancel->click();
  });
  int chosen = 5;
  EXPECT_FALSE(ShowLocationsDialog(manager, chosen));
  EXPECT_EQ(chosen, 5);
}

// After Remove and Yes the row below the removed one is selected, or the row above when it was the last; every
// refilled row keeps its position columns.
TEST(LocationsDialog, RemoveSelectsTheNextRowAndRowsKeepTheirPositions) {
  pelagon_test::CScriptedDialogs dialogs;
  CLocationManager manager;
  for (const char* name : {"Alpha", "Bravo", "Charlie"}) manager.AddElement(Located(name, 1.0, 2.0, 3.0));
  CLocationManagerFrame frame(&manager);
  // The column is added before FillList, so that the rows are filled with it in place.
  AddListColumn(frame, "Latitude");
  frame.FillList();
  TSystemComponentFrame* list = frame.GetFrame();
  EXPECT_EQ(list->SelectedId(), manager.GetElementId("Charlie")) << "the row filled last";

  // Bravo is in the middle, so Charlie moves up into its place and is selected. Removing Charlie
  // afterwards leaves no row below, and the selection falls back to Alpha.
  list->SelectId(manager.GetElementId("Bravo"));
  // Supplies the Yes to the question that OnRemove asks; the list is set anew before the second
  // removal.
  dialogs.answers = {true};
  frame.OnRemove();
  ASSERT_EQ(list->ListView->topLevelItemCount(), 2);
  EXPECT_EQ(list->SelectedId(), manager.GetElementId("Charlie"));

  dialogs.answers = {true};
  frame.OnRemove();
  ASSERT_EQ(list->ListView->topLevelItemCount(), 1);
  EXPECT_EQ(list->SelectedId(), manager.GetElementId("Alpha"));

  ASSERT_TRUE(manager.AddElement(Located("Delta", -4.5, 0.0, 0.0)));
  frame.FillList();
  list->SelectId(manager.GetElementId("Delta"));
  // Making Delta the default changes the text of its row, and the position beside the name must
  // survive that.
  frame.OnMakeDefault();
  ASSERT_EQ(list->ListView->topLevelItemCount(), 2);
  EXPECT_EQ(list->ListView->topLevelItem(1)->text(0), "Delta (default)");
  EXPECT_EQ(list->ListView->topLevelItem(1)->text(1), QString::fromLatin1("-4\xB0" "30'00.000\""));
}

// The dialog is a fixed dialog around its frame, its two buttons by the bottom right corner: for the designed
// frame of 555 x 159 the client area is 565 x 259 with OK at 373,226 and Cancel at 468,226.
TEST(LocationsDialog, AFixedDialogAroundItsFrame) {
  CLocationManager manager;
  CLocationManagerFrame frame(&manager);
  // Sized before the form is built, because the form takes its own measures from the frame: 555 +
  // 10 wide and 159 + 100 high.
  frame.GetFrame()->resize(555, 159);
  TLocationManagerForm form(frame.GetFrame());
  FormDesignCheck::Expected expected;
  expected.family = QStringLiteral("MS Sans Serif");
  expected.pixels = 0;
  expected.points = 8;
  expected.client = QSize(565, 259);
  expected.position = FormDesign::Position::ScreenCentre;
  // The list frame is shrunk below its design here (its buttons stand past 555) to pin the arithmetic.
  expected.textsWhole = false;
  FormDesignCheck::ExpectDesign(&form, expected, "Locations");
  // The buttons have a font of their own, unlike the MS Sans Serif expected of the form.
  for (QPushButton* button : {form.ButtonOK, form.ButtonCancel}) {
    EXPECT_EQ(button->font().family(), "Tahoma");
    EXPECT_EQ(button->font().pointSize(), 8);
  }
  // Both buttons end 8 pixels above the bottom: 226 + 25 = 251 of 259. Cancel ends 8 pixels from
  // the right, 468 + 89 = 557 of 565, and OK stops 6 pixels before Cancel.
  EXPECT_EQ(form.ButtonOK->geometry(), QRect(373, 226, 89, 25));
  EXPECT_EQ(form.ButtonCancel->geometry(), QRect(468, 226, 89, 25));
  EXPECT_EQ(frame.GetFrame()->pos(), QPoint(5, 0));
  EXPECT_EQ(frame.GetFrame()->parentWidget(), &form);
}

}  // namespace
