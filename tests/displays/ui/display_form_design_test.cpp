// The displays' forms and frames as they are designed: font, border, title-bar buttons, client area, tab order
// and colours, one row a form.
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

#include "dataset/artifacts_data_id.h"
#include "displays/display_manager.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/tables/datatabulator_configuration.h"
#include "displays/ui/datatabulator_forms.h"
#include "displays/ui/datatabulator_frame.h"
#include "displays/ui/display_manager_frame.h"
#include "displays/ui/graphgenerator_configuration_frame.h"
#include "displays/ui/graphgenerator_frame.h"
#include "displays/veruduvizez_display_factory.h"
#include "framework/system_navigator.h"
#include "support/ui/form_design_check.h"

namespace display_form_design_test {

namespace DataId = VerudUvizez::DataId;
using FormDesignCheck::Expected;

// Builds each form or frame of the displays and holds it against its designed look. A case is a
// name and a function: the function constructs its widget over a fresh World, hands it to the
// check callback with the expected design and tab order, then asserts details of its own while the
// widget still lives. The loop at the end supplies the World and the callback. The table view
// frame ignores the callback and asserts everything itself.
struct World {
  // Declared first because the members below take its address: members are built in this order and
  // destroyed in reverse, so whatever is pointed to outlives its user. For the same reason the
  // display manager comes last, after the navigator and factory it is given.
  CTestDataSetManager manager;
  CSystemNavigator navigator;
  CVerudUvizezDisplayFactory factory{&manager};
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  CGraphGeneratorDisplay graph{&manager, &graphs};
  CDataTabulatorConfiguration configuration{&tables};
  CDisplayManager displays{&navigator, &factory};
};

struct FormCase {
  const char* name;
  // The callback takes the widget, its expected design and the widgets in tab order; it must be
  // called while the widget is alive. An empty list leaves the tab order unchecked.
  std::function<void(World&, const std::function<void(QWidget*, const Expected&, std::vector<QWidget*>)>&)> build;
};

TEST(DisplayFormDesign, EveryFormAsDesigned) {
  const FormCase cases[] = {
      {"graph view frame",
       [](World& w, const auto& check) {
         TGraphGeneratorFrame frame(&w.graph, &w.manager);
         check(&frame, {.checkButtons = false, .client = QSize(651, 679), .exactClient = true}, {});
         EXPECT_EQ(frame.palette().color(QPalette::Window), QColor(0xC8, 0xC8, 0xC8));
         // A child widget paints its palette's window colour only with this flag set, so the grey
         // tested above would not show without it.
         EXPECT_TRUE(frame.autoFillBackground());
       }},
      {"graph configuration frame",
       [](World& w, const auto& check) {
         TGraphGeneratorConfigurationFrame frame(&w.graph);
         check(&frame, {.pixels = 0, .points = 8, .checkButtons = false, .client = QSize(637, 551)}, {});
       }},
      {"display manager frame",
       [](World& w, const auto& check) {
         CDisplayManagerFrame frame(&w.displays);
         auto* f = static_cast<TDisplayManagerFrame*>(frame.GetFrame());
         check(f, {.checkButtons = false, .client = QSize(700, 352), .exactClient = true},
               {f->ListView, f->ButtonAdd, f->ButtonRemove, f->ButtonConfigure, f->ButtonRename, f->ButtonSetDefault,
                f->ButtonMoveUp, f->ButtonMoveDown, f->ButtonDefault});
         EXPECT_TRUE(f->ButtonMoveDown->font().bold());
         EXPECT_EQ(f->ButtonMoveDown->geometry().top(), 290);  // wider where a caption needs it
       }},
      {"table view frame",
       [](World& w, const auto&) {
         // The cast gives null when the created display is of another type. The assertion that
         // follows then leaves only this function, and the loop still goes on to the next form.
         // The pointer is declared before the frame, which is given the bare address, so the
         // display outlives it.
         auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, w.tables, w.manager));
         ASSERT_TRUE(display);
         TDataTabulatorFrame frame(display.get(), &w.manager);
         EXPECT_EQ(frame.font().family(), QStringLiteral("Lucida Console"));
         EXPECT_EQ(frame.font().pixelSize(), 19);
         for (QLabel* label : {frame.LabelTitle, frame.LabelDirections}) {
           EXPECT_EQ(label->font().family(), QStringLiteral("Tahoma"));
           EXPECT_EQ(label->font().pixelSize(), 11);
           EXPECT_TRUE(label->font().italic());
           EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::black));
           EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
           // Masked, so the vertical alignment may be anything.
           EXPECT_EQ(label->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
           frame.resize(400, 300);
           // The frame is never shown, so its layout has to be run by hand before heights and
           // positions can be read.
           frame.layout()->activate();
           // 13 pixels is the least height, and a taller font wins: a line height of 15 gives 15,
           // one of 12 gives 13.
           EXPECT_EQ(label->height(), std::max(13, QFontMetrics(label->font()).height()));
           // The title sits at the top and the directions start right where it ends, with no gap:
           // a title 15 high puts them at 15.
           EXPECT_EQ(label->y(), label == frame.LabelTitle ? 0 : frame.LabelTitle->height());
         }
         EXPECT_EQ(frame.Grid->font().family(), QStringLiteral("Tahoma"));
         EXPECT_EQ(frame.Grid->font().pixelSize(), 11);
         EXPECT_EQ(frame.Grid->verticalHeader()->defaultSectionSize(), 16);
         EXPECT_GE(16, QFontMetrics(frame.Grid->font()).height()) << "a row shows its text whole";
         const QList<QAction*> items = frame.PopupMenu->actions();
         // An assertion, since the lines below index up to 4; the separator counts as an item.
         ASSERT_EQ(items.size(), 5);
         EXPECT_EQ(items[0]->text(), QStringLiteral("Stay with last row"));
         EXPECT_TRUE(items[0]->isChecked());
         EXPECT_EQ(items[1]->text(), QStringLiteral("Write to File..."));
         EXPECT_EQ(items[2]->text(), QStringLiteral("Set Font..."));
         EXPECT_TRUE(items[3]->isSeparator());
         EXPECT_EQ(items[4]->text(), QStringLiteral("Configure..."));
       }},
      {"table configuration",
       [](World& w, const auto& check) {
         TDataTabulatorConfigurationForm form(w.configuration);
         check(&form, {.checkButtons = false, .client = QSize(542, 501)}, {});
       }},
      {"Data Selector",
       [](World& w, const auto& check) {
         w.configuration.SetBasisColumn(DataId::Depth);
         // Handler 3 has to be the specific-intervals one, or the cast yields null. The form takes
         // the handler by reference, so this pointer must stay in scope as long as the form.
         auto handler =
             std::dynamic_pointer_cast<CRowHandlerForSpecificIntervals>(w.configuration.SetRowHandler(3));
         ASSERT_TRUE(handler);
         TRowHandlerForSpecificIntervalsForm form(*handler);
         check(&form,
               {.buttons = FormDesign::NoButtons,
                .client = QSize(219, 162),
                .position = FormDesign::Position::ScreenCentre},
               {form.EditInterval, form.ButtonOK, form.ButtonCancel});
         EXPECT_EQ(form.ButtonOK->size(), QSize(75, 25));
         EXPECT_EQ(form.ButtonCancel->size(), QSize(75, 25));
         EXPECT_TRUE(form.ButtonOK->isDefault());
       }},
      {"User Defined Levels",
       [](World& w, const auto& check) {
         w.configuration.SetBasisColumn(DataId::Depth);
         auto handler =
             std::dynamic_pointer_cast<CRowHandlerForUserDefinedIntervals>(w.configuration.SetRowHandler(4));
         ASSERT_TRUE(handler);
         TRowHandlerForUserDefinedIntervalsForm form(*handler);
         check(&form,
               {.buttons = FormDesign::NoButtons,
                .client = QSize(287, 267),
                .position = FormDesign::Position::ScreenCentre},
               {form.EditEntry, form.ButtonAdd, form.ListBox, form.ButtonRemove, form.ButtonClear,
                form.ButtonOK, form.ButtonCancel});
         EXPECT_EQ(form.ListBox->size(), QSize(189, 100));
         EXPECT_EQ(form.ButtonOK->size(), QSize(75, 25));
         // Enter presses the default button of a dialog unless another button has the focus, so
         // here it adds the typed entry instead of accepting the form.
         EXPECT_TRUE(form.ButtonAdd->isDefault());
         EXPECT_FALSE(form.ButtonOK->isDefault());
       }},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    // New for each case, so a basis column or row handler chosen by one never reaches the next.
    World world;
    QTemporaryDir folder;
    // The slash is added because the temporary folder's path comes without one at its end.
    world.displays.SetConfigurationFolder(folder.path().toStdString() + "/");
    c.build(world, [&c](QWidget* form, const Expected& expected, std::vector<QWidget*> tabOrder) {
      FormDesignCheck::ExpectDesign(form, expected, c.name);
      if (!tabOrder.empty()) EXPECT_TRUE(FormDesignCheck::InTabOrder(tabOrder)) << c.name;
    });
  }
}

}  // namespace display_form_design_test
