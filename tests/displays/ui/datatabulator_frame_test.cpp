#include "displays/ui/datatabulator_frame.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/graph/graphgenerator.h"
#include "displays/tables/datatabulator.h"
#include "displays/ui/datatabulator_forms.h"
#include "displays/ui/display_screens_qt.h"
#include "displays/ui/graphgenerator_frame.h"
#include "displays/veruduvizez_display_factory.h"
#include "foundation/scripted_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "framework/ui/system_element_form.h"
#include "support/test_home.h"
#include "support/ui/clipped_texts.h"
#include "support/ui/form_design_check.h"
namespace {

// When PELAGON_SCREENSHOT_DIR is set (by hand), the widget is saved there as a picture for the notes.
void SaveScreenshot(QWidget& widget, const char* name) {
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
    widget.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

namespace DataId = VerudUvizez::DataId;

void AddRecord(CTableDataSet& drop, int i) {
  drop.AddRecord(i * 0.5, {{DataId::AcquisitionTime, i * 0.5}, {DataId::Depth, i * 6.5},
                           {DataId::Temperature, 21.5 - i}});
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Screens of the framework and the displays in a workspace for the test's lifetime.
struct Workspace {
  QMdiArea area;
  Workspace() {
    area.resize(900, 700);
    area.show();
    RegisterFrameworkScreens(&area);
    RegisterDisplayScreens();
  }
  ~Workspace() {
    QApplication::processEvents();
    UnregisterDisplayScreens();
    CScreenRegistry::Clear();
  }
};

// Types into an edit as the operator does (every keystroke an edit), over what it showed.
void Type(QLineEdit* edit, const char* text) {
  edit->selectAll();
  if (*text)
    QTest::keyClicks(edit, QString::fromLatin1(text));
  else
    QTest::keyClick(edit, Qt::Key_Delete);
}

TDataTabulatorFrame* TableFrameOf(CDisplay& display) {
  auto* container = dynamic_cast<TDisplayContainerFrame*>(display.GetViewControl());
  return container ? dynamic_cast<TDataTabulatorFrame*>(container->GetDisplayFrame()) : nullptr;
}

// A drop of `records` rows (none: its columns only) shown in a default table.
struct ShownTable {
  CTestDataSetManager manager;
  CTableDataSet drop{"Drop 1"};
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  std::shared_ptr<CDisplay> display;
  TDataTabulatorFrame* frame = nullptr;

  explicit ShownTable(int records) {
    if (records == 0)
      for (int id : {DataId::AcquisitionTime, DataId::Depth, DataId::Temperature}) drop.columns[id];
    for (int i = 0; i < records; ++i) AddRecord(drop, i);
    manager.Add(&drop);
    display = CreateDefaultTable(2000, tables, manager);
    display->Show();
    QApplication::processEvents();
    frame = TableFrameOf(*display);
  }
};

}  // namespace

// The default set made in a fresh folder: every display opens for a small drop, the table with its rows.
TEST(TableFrame, DefaultDisplaysOpenForASmallDrop) {
  Workspace workspace;
  CTestDataSetManager manager;
  CTableDataSet drop("Drop 1");
  for (int i = 0; i < 5; ++i) AddRecord(drop, i);
  manager.Add(&drop);
  CVerudUvizezDisplayFactory factory(&manager);
  const std::pair<int, const char*> defaults[] = {{3000, "Graphical Temperature"}, {3002, "Graphical Conductivity"},
                                                  {3005, "Graphical Sound Velocity"},
                                                  {2003, "Tabular Verud Uvizez Data"}};
  for (const auto& [kind, name] : defaults) {
    auto display = factory.CreateByTypeId(kind);
    ASSERT_TRUE(display) << kind;
    display->SetName(name);
    display->Show();
    QApplication::processEvents();
    auto* container = dynamic_cast<TVerudUvizezDisplayContainerFrame*>(display->GetViewControl());
    ASSERT_TRUE(container) << name;
    ASSERT_EQ(container->ListView->topLevelItemCount(), 1);
    EXPECT_EQ(container->ListView->headerItem()->text(3), QStringLiteral("Drop Status"));
    // The drop list's columns keep their widths; "File Name" takes what the others leave.
    const int widths[] = {100, 100, 150, 150, 150};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(container->ListView->columnWidth(c), widths[c]) << c;
    EXPECT_EQ(container->ListView->columnWidth(5), container->ListView->viewport()->width() - 650);
    if (kind == 2003) {
      TDataTabulatorFrame* table = TableFrameOf(*display);
      ASSERT_TRUE(table);
      EXPECT_EQ(table->GetShownRowCount(), 5);
      EXPECT_EQ(table->GetColumnCount(), 7);
      EXPECT_EQ(table->HeaderText(1), QStringLiteral("Depth [m]"));
      EXPECT_EQ(table->CellText(1, 2), QStringLiteral("13.0"));
      EXPECT_EQ(table->HeaderText(2), QString::fromUtf8("Temperature [°C]"));
      EXPECT_EQ(table->CellText(2, 4), QStringLiteral("17.5"));
      EXPECT_EQ(table->CellText(3, 0), QStringLiteral("//")) << "a column the drop lacks";
      EXPECT_EQ(table->LabelTitle->text(), QStringLiteral("Data Tabulator"));
      EXPECT_EQ(table->LabelDirections->text(), QStringLiteral("Click the right mouse button to access options"));
    } else {
      EXPECT_TRUE(dynamic_cast<TGraphGeneratorFrame*>(container->GetDisplayFrame())) << name;
    }
    display->DestroyWindow();
  }
}

// A running drop: each notification adds the new rows at the bottom and, staying with the last row, selects
// it; with that off the selection stays.
TEST(TableFrame, FollowsARunningDropRowByRow) {
  Workspace workspace;
  ShownTable shown(0);  // no records yet
  auto& [manager, drop, graphs, tables, display, frame] = shown;
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->GetShownRowCount(), 0);
  for (int i = 0; i < 6; ++i) {
    AddRecord(drop, i);
    manager.Updated(&drop);
    ASSERT_EQ(frame->GetShownRowCount(), i + 1);
    ASSERT_EQ(frame->Grid->model()->rowCount(), i + 2) << "the table's rows and the empty row below them";
    EXPECT_EQ(frame->Grid->currentIndex().row(), i);
    EXPECT_EQ(frame->CellText(1, i), QString::number(i * 6.5, 'f', 1));
  }
  {
    QSignalSpy changes(frame->Grid->model(), &QAbstractItemModel::dataChanged);
    QSignalSpy resets(frame->Grid->model(), &QAbstractItemModel::modelReset);
    manager.Updated(&drop);  // nothing new: nothing moves
    EXPECT_EQ(changes.count() + resets.count(), 0);
  }
  EXPECT_EQ(frame->GetShownRowCount(), 6);
  // A table wider than its window follows without moving sideways.
  for (int c = 0; c < frame->Grid->model()->columnCount(); ++c) frame->Grid->setColumnWidth(c, 700);
  QApplication::processEvents();
  QScrollBar* sideways = frame->Grid->horizontalScrollBar();
  ASSERT_GT(sideways->maximum(), 0);
  sideways->setValue(sideways->maximum());
  const int scrolled = sideways->value();
  AddRecord(drop, 6);
  manager.Updated(&drop);
  EXPECT_EQ(frame->Grid->currentIndex().row(), 6);
  EXPECT_EQ(sideways->value(), scrolled);
  frame->MenuItemStayWithLast->trigger();
  EXPECT_FALSE(frame->StaysWithLastRow());
  AddRecord(drop, 7);
  manager.Updated(&drop);
  EXPECT_EQ(frame->GetShownRowCount(), 8);
  EXPECT_EQ(frame->Grid->currentIndex().row(), 6);
  display->DestroyWindow();
}

// News of a drop that the table does not show leaves the table as it is: no rows from it, no reset of the
// selection; the same news of the shown drop reaches it.
TEST(TableFrame, NewsOfADropNotShownLeaveTheTableAlone) {
  Workspace workspace;
  ShownTable shown(3);
  auto& [manager, drop, graphs, tables, display, frame] = shown;
  ASSERT_TRUE(frame);
  CTableDataSet other("Drop 2");
  for (int i = 0; i < 3; ++i) AddRecord(other, i);
  manager.Add(&other);
  QApplication::processEvents();
  ASSERT_EQ(display->GetCurrentDataSet(), drop.GetId());
  frame->Grid->setCurrentIndex(frame->Grid->model()->index(1, 1));
  for (int i = 3; i < 9; ++i) AddRecord(other, i);
  manager.Updated(&other);
  display->OnDataSetChanged(other.GetId());
  EXPECT_EQ(frame->GetShownRowCount(), 3);
  EXPECT_EQ(frame->Grid->currentIndex().row(), 1);
  EXPECT_EQ(frame->Grid->currentIndex().column(), 1);
  display->OnDataSetChanged(drop.GetId());
  EXPECT_FALSE(frame->Grid->currentIndex().isValid()) << "the shown drop changed: its rows are reset";
  AddRecord(drop, 3);
  manager.Updated(&drop);
  EXPECT_EQ(frame->GetShownRowCount(), 4);
  manager.Remove(&other);
  display->DestroyWindow();
}

// A drop that lists the data ids its wrappers are asked for, in the order asked.
class CAskedDrop : public CTableDataSet {
 public:
  using CTableDataSet::CTableDataSet;
  CDataWrapper* NewDataWrapper(int dataId) override {
    asked.push_back(dataId);
    return CTableDataSet::NewDataWrapper(dataId);
  }
  std::vector<int> asked;
};

// A refresh binds every data column and the row handler to the current drop, and leaves the basis column as
// the last rebuild bound it: its values come from the row handler.
TEST(TableFrame, RefreshRebindsTheDataColumnsAndTheRowsButNotTheBasis) {
  Workspace workspace;
  CTestDataSetManager manager;
  CAskedDrop drop("Drop 1");
  for (int i = 0; i < 4; ++i) AddRecord(drop, i);
  manager.Add(&drop);
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, tables, manager));
  ASSERT_TRUE(display);
  display->Show();
  QApplication::processEvents();
  TDataTabulatorFrame* frame = TableFrameOf(*display);
  ASSERT_TRUE(frame);
  ASSERT_EQ(display->GetCurrentDataSet(), drop.GetId());
  const CDataTabulatorConfiguration& configuration = display->GetConfiguration();
  std::vector<int> expected;
  for (CDataColumnIterator it = configuration.GetDataColumns(); !it.IsAtEnd(); it.Next())
    expected.push_back(it.Current().GetDataId());
  ASSERT_FALSE(expected.empty());
  drop.asked.clear();
  configuration.GetRowHandler()->SetDataSet(&drop);
  expected.insert(expected.end(), drop.asked.begin(), drop.asked.end());
  drop.asked.clear();
  frame->RefreshAll();
  EXPECT_EQ(drop.asked, expected);
  EXPECT_EQ(frame->GetShownRowCount(), 4);
  EXPECT_EQ(frame->CellText(1, 2), QString::number(2 * 6.5, 'f', 1));
  display->DestroyWindow();
}

// A frame that is not active (its container is re-parenting it) ignores a refresh: it binds nothing and keeps
// its rows; active again, the same refresh takes the drop's rows.
TEST(TableFrame, RefreshWhileNotActiveDoesNothing) {
  Workspace workspace;
  ShownTable shown(2);
  auto& [manager, drop, graphs, tables, display, frame] = shown;
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->GetShownRowCount(), 2);
  EXPECT_TRUE(frame->IsActive());
  for (int i = 2; i < 5; ++i) AddRecord(drop, i);
  frame->DisableDrawing();
  EXPECT_FALSE(frame->IsActive());
  QSignalSpy resets(frame->Grid->model(), &QAbstractItemModel::modelReset);
  frame->RefreshAll();
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(frame->GetShownRowCount(), 2);
  frame->EnableDrawing();
  EXPECT_TRUE(frame->IsActive());
  frame->RefreshAll();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(frame->GetShownRowCount(), 5);
  display->DestroyWindow();
}

// The grid ends in an empty row, also with no data at all, and the selected cell carries a dotted yellow
// border (one pixel in three) that no other cell has: left edge only in the first column, right edge only in
// the last.
TEST(TableFrame, EmptyLastRowRowLinesAndYellowBorderOfTheSelectedCell) {
  Workspace workspace;
  ShownTable shown(0);  // no records yet
  auto& [manager, drop, graphs, tables, display, frame] = shown;
  ASSERT_TRUE(frame);
  QAbstractItemModel* model = frame->Grid->model();
  EXPECT_EQ(model->rowCount(), 1) << "no rows: only the empty one";
  for (int i = 0; i < 4; ++i) AddRecord(drop, i);
  manager.Updated(&drop);
  ASSERT_EQ(model->rowCount(), 5);
  const int columns = model->columnCount();
  ASSERT_GE(columns, 3);
  for (int c = 0; c < columns; ++c) EXPECT_EQ(model->index(4, c).data().toString(), QString()) << c;
  EXPECT_FALSE(model->flags(model->index(4, 0)) & Qt::ItemIsSelectable);

  // Filled, the table draws a line under each row but none between the value cells of a row.
  frame->Grid->setCurrentIndex(model->index(3, 0));
  QApplication::processEvents();
  {
    const QImage image = frame->Grid->viewport()->grab().toImage();
    QStyleOption option;
    option.initFrom(frame->Grid);
    const QColor grid(
        static_cast<QRgb>(frame->Grid->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, frame->Grid)));
    for (int c = 0; c + 1 < columns; ++c) {
      SCOPED_TRACE(c);
      const QRect cell = frame->Grid->visualRect(model->index(1, c));
      const QRect next = frame->Grid->visualRect(model->index(1, c + 1));
      const QRect below = frame->Grid->visualRect(model->index(2, c));
      if (next.left() >= image.width()) break;
      for (int y = cell.top() + 2; y < below.top() - 2; ++y)
        ASSERT_NE(image.pixelColor(next.left() - 1, y), grid) << "a line between value cells at " << y;
      EXPECT_EQ(image.pixelColor(cell.left() + 2, below.top() - 1), grid) << "the line under the row";
    }
  }

  const auto yellow = [](const QImage& image, int x, int y) { return image.pixelColor(x, y) == QColor(Qt::yellow); };
  struct Case {
    int column;
    bool leftEdge, rightEdge;
  } cases[] = {{0, true, false}, {1, false, false}, {columns - 1, false, true}};
  for (const Case& c : cases) {
    const QModelIndex cell = model->index(1, c.column);
    frame->Grid->setCurrentIndex(cell);
    frame->Grid->scrollTo(cell);
    QApplication::processEvents();
    const QRect r = frame->Grid->visualRect(cell);
    const QImage image = frame->Grid->viewport()->grab().toImage();
    SCOPED_TRACE(c.column);
    EXPECT_TRUE(yellow(image, r.left(), r.top()));
    EXPECT_TRUE(yellow(image, r.left() + 3, r.top()));
    EXPECT_FALSE(yellow(image, r.left() + 1, r.top()));
    EXPECT_TRUE(yellow(image, r.left() + 3, r.bottom()));
    EXPECT_EQ(yellow(image, r.left(), r.top() + 3), c.leftEdge);
    EXPECT_EQ(yellow(image, r.right(), r.top() + 3), c.rightEdge);
    const QRect other = frame->Grid->visualRect(model->index(2, c.column));
    EXPECT_FALSE(yellow(image, other.left() + 3, other.top())) << "an unselected cell has no border";
  }
  display->DestroyWindow();
}

// Columns are as wide as their header texts and 7 pixels, whatever the values; dragging a header to another
// place takes its width there while every place keeps showing its own column.
TEST(TableFrame, ColumnWidthsFollowTheHeadersAndADraggedHeaderMovesOnlyItsWidth) {
  Workspace workspace;
  ShownTable shown(4);
  TDataTabulatorFrame* frame = shown.frame;
  ASSERT_TRUE(frame);
  QHeaderView* header = frame->Grid->horizontalHeader();
  const int columns = frame->GetColumnCount();
  ASSERT_EQ(columns, 3);
  const QFontMetrics metrics(header->font());
  QList<int> widths;
  QStringList titles;
  for (int c = 0; c < columns; ++c) {
    titles.push_back(frame->HeaderText(c));
    widths.push_back(header->sectionSize(c));
    EXPECT_EQ(widths.back(), metrics.horizontalAdvance(titles.back()) + 7) << titles.back().toStdString();
  }
  const QString depthAtRow1 = frame->CellText(1, 1);
  SaveScreenshot(workspace.area, "table_columns");

  struct Drag {
    int from, to;
  } drags[] = {{1, 2}, {2, 0}, {0, 1}};
  for (const Drag& drag : drags) {
    SCOPED_TRACE(std::to_string(drag.from) + " -> " + std::to_string(drag.to));
    header->moveSection(drag.from, drag.to);
    QApplication::processEvents();
    widths.move(drag.from, drag.to);
    for (int v = 0; v < columns; ++v) {
      EXPECT_EQ(header->logicalIndex(v), v) << "place " << v << " shows another column";
      EXPECT_EQ(header->sectionSize(header->logicalIndex(v)), widths[v]) << "width at place " << v;
      EXPECT_EQ(frame->Grid->model()->headerData(header->logicalIndex(v), Qt::Horizontal).toString(), titles[v]);
    }
  }
  EXPECT_EQ(frame->Grid->model()->index(1, header->logicalIndex(1)).data().toString(), depthAtRow1);
  SaveScreenshot(workspace.area, "table_columns_after_drags");
  shown.display->DestroyWindow();
}

// The header row is drawn and measured in the grid's own font (Tahoma, 11 pixels) whatever the table's font;
// a double click anywhere in the grid, on a cell, on the header or on the empty space, toggles "Stay with
// last row".
TEST(TableFrame, HeaderInTheGridsFontAndADoubleClickAnywhereTogglesStayWithLastRow) {
  Workspace workspace;
  ShownTable shown(2);
  TDataTabulatorFrame* frame = shown.frame;
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->Grid->font().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(frame->Grid->font().pixelSize(), 11);
  auto* table = dynamic_cast<CDataTabulatorDisplay*>(shown.display.get());
  ASSERT_TRUE(table);
  table->GetConfiguration().GetFont().SetSize(40);
  frame->ApplyConfiguration();
  const QFontMetrics grid(frame->Grid->font());
  QHeaderView* header = frame->Grid->horizontalHeader();
  for (int c = 0; c < frame->GetColumnCount(); ++c)
    EXPECT_EQ(header->sectionSize(c), grid.horizontalAdvance(frame->HeaderText(c)) + 7) << c;
  EXPECT_EQ(header->font(), frame->Grid->font());

  const QRect cell = frame->Grid->visualRect(frame->Grid->model()->index(0, 0));
  const struct {
    const char* where;
    QWidget* widget;
    QPoint at;
  } clicks[] = {
      {"a cell", frame->Grid->viewport(), cell.center()},
      {"the header", header->viewport(), QPoint(5, header->height() / 2)},
      {"below the rows", frame->Grid->viewport(), QPoint(5, frame->Grid->viewport()->height() - 3)},
  };
  bool stays = frame->StaysWithLastRow();
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.where);
    QMouseEvent event(QEvent::MouseButtonDblClick, click.at, click.widget->mapToGlobal(click.at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(click.widget, &event);
    stays = !stays;
    EXPECT_EQ(frame->StaysWithLastRow(), stays);
    EXPECT_EQ(frame->MenuItemStayWithLast->isChecked(), stays);
  }
  shown.display->DestroyWindow();
}

// A header cell: grey face, white text, a black frame, a silver edge at the top and left and a grey one at the
// right and bottom. Value cells are written in the table's font colour, a selected one in white.
TEST(TableFrame, HeaderCellsAreGreyWithTheirEdgesAndValuesTakeTheTableFontColour) {
  Workspace workspace;
  ShownTable shown(2);
  TDataTabulatorFrame* frame = shown.frame;
  ASSERT_TRUE(frame);
  QHeaderView* header = frame->Grid->horizontalHeader();
  QApplication::processEvents();
  const QImage image = header->viewport()->grab().toImage();
  const int left = header->sectionViewportPosition(1), top = 0;
  const int right = left + header->sectionSize(1), bottom = header->height();
  ASSERT_GT(right - left, 6);
  ASSERT_GT(bottom - top, 6);
  const QRgb black = qRgb(0, 0, 0), silver = qRgb(0xC0, 0xC0, 0xC0), grey = qRgb(0x80, 0x80, 0x80);
  const struct {
    int x, y;
    QRgb colour;
  } pixels[] = {
      {left, top, black},          {right - 1, top, black},       {left + 1, top + 1, silver},
      {right - 1, top + 1, silver}, {left, top + 1, silver},      {left, bottom - 1, silver},
      {right - 1, top + 2, grey},  {right - 1, bottom - 1, grey}, {left + 1, bottom - 1, grey},
      {left + 2, top + 2, grey},
  };
  for (const auto& p : pixels) EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
  bool white = false;
  for (int x = left + 2; x < right - 2 && !white; ++x)
    for (int y = top + 2; y < bottom - 2 && !white; ++y) white = image.pixel(x, y) == qRgb(255, 255, 255);
  EXPECT_TRUE(white) << "the header text is white";

  auto* table = dynamic_cast<CDataTabulatorDisplay*>(shown.display.get());
  ASSERT_TRUE(table);
  table->GetConfiguration().GetFont().SetColor(0x0000FF);  // red, as the font stores it
  frame->ApplyConfiguration();
  EXPECT_EQ(frame->Grid->model()->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
  EXPECT_EQ(frame->Grid->palette().color(QPalette::HighlightedText), QColor(Qt::white));
  shown.display->DestroyWindow();
}

// Write to File: ".txt" in place of another extension; the chosen file is replaced without a question, while a
// file that only the extension's change named is asked about (no means it stays); a write that fails is
// reported.
TEST(TableFrame, WriteToFileReplacesTheChosenFileAndReportsAFailure) {
  Workspace workspace;
  pelagon_test::CScriptedDialogs dialogs;
  ShownTable shown(3);
  auto& [manager, drop, graphs, tables, display, frame] = shown;
  ASSERT_TRUE(frame);

  const std::filesystem::path folder = std::filesystem::path(pelagon_test::MakeTempDir("pelagon_table_ui_test"));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string txt = (folder / "drop.txt").string();
  ASSERT_TRUE(frame->WriteToFile((folder / "drop.dat").string()));
  const std::string table = ReadAll(txt);
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 5);
  EXPECT_TRUE(dialogs.shown.empty());

  std::ofstream(txt, std::ios::binary) << "replace me";
  EXPECT_TRUE(frame->WriteToFile(txt));
  EXPECT_TRUE(dialogs.shown.empty()) << "the chosen file is replaced without a question";
  EXPECT_EQ(ReadAll(txt), table);

  std::ofstream(txt, std::ios::binary) << "keep me";
  dialogs.answers = {false};
  EXPECT_FALSE(frame->WriteToFile((folder / "drop.dat").string()));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].find("yesno: drop.txt"), std::string::npos);
  EXPECT_EQ(ReadAll(txt), "keep me");
  dialogs.answers = {true};
  EXPECT_TRUE(frame->WriteToFile((folder / "drop.dat").string()));
  EXPECT_EQ(ReadAll(txt), table);

  dialogs.shown.clear();
  EXPECT_FALSE(frame->WriteToFile((folder / "missing" / "drop.txt").string()));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].find("message: The table could not be written to"), std::string::npos);
  display->DestroyWindow();
  std::filesystem::remove_all(folder);
}

// "Configure..." from the table's own menu: the handler returns with the window whole; the accepted dialog
// then replaces the window from the event loop.
TEST(TableFrame, ConfigureFromItsMenuNeverDestroysTheWindowUnderTheMenu) {
  Workspace workspace;
  ShownTable shown(1);
  auto& display = shown.display;
  QPointer<TDataTabulatorFrame> frame = shown.frame;
  ASSERT_TRUE(frame);
  CDisplayContainerView* container = display->GetViewControl();

  // Accepts the dialog once it shows (looked for on each pass of the event loop, a bounded number of times);
  // armed before the menu command, so that a dialog opened under the menu would be accepted as well.
  bool dialogSeen = false;
  int passes = 0;
  std::function<void()> acceptDialog = [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
        if (auto* form =
                dialog->findChild<TDataTabulatorConfigurationForm*>(QString(), Qt::FindDirectChildrenOnly)) {
          dialogSeen = true;
          form->WorkingCopy().RemoveDataColumn(DataId::Temperature);
          dialog->accept();
          return;
        }
    if (++passes < 20) QTimer::singleShot(0, qApp, acceptDialog);
  };
  QTimer::singleShot(0, qApp, acceptDialog);

  frame->MenuItemConfiguration->trigger();
  ASSERT_TRUE(frame) << "the window under the menu is still there";
  EXPECT_EQ(display->GetViewControl(), container);

  for (int i = 0; i < 25 && !dialogSeen; ++i) QApplication::processEvents();
  QApplication::processEvents();
  EXPECT_TRUE(dialogSeen);
  EXPECT_FALSE(frame) << "the accepted edit replaced the window";
  TDataTabulatorFrame* rebuilt = TableFrameOf(*display);
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(rebuilt->GetColumnCount(), 2);
  display->DestroyWindow();
}

// "Configure..." cancelled: the window stays, its columns are made anew (a width dragged by the operator goes
// back to its header's) and its rows are reset.
TEST(TableFrame, ConfigureCancelledRebuildsTheColumns) {
  Workspace workspace;
  ShownTable shown(1);
  QPointer<TDataTabulatorFrame> frame = shown.frame;
  ASSERT_TRUE(frame);
  const int designed = frame->Grid->columnWidth(1);
  frame->Grid->setColumnWidth(1, designed + 80);
  bool dialogSeen = false;
  int passes = 0;
  std::function<void()> cancelDialog = [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(widget);
          dialog && dialog->isVisible() &&
          dialog->findChild<TDataTabulatorConfigurationForm*>(QString(), Qt::FindDirectChildrenOnly)) {
        dialogSeen = true;
        dialog->reject();
        return;
      }
    if (++passes < 20) QTimer::singleShot(0, qApp, cancelDialog);
  };
  QTimer::singleShot(0, qApp, cancelDialog);
  frame->MenuItemConfiguration->trigger();
  for (int i = 0; i < 25 && !dialogSeen; ++i) QApplication::processEvents();
  QApplication::processEvents();
  ASSERT_TRUE(dialogSeen);
  ASSERT_TRUE(frame) << "a cancelled edit keeps the window";
  EXPECT_EQ(frame->Grid->columnWidth(1), designed);
  shown.display->DestroyWindow();
}

// "Data Selector" shows the basis, its allowed range and unit, and takes only an interval in that range that
// the handler accepts; each refusal says why and keeps the form open.
TEST(TableForms, DataSelectorRefusesWithTheReason) {
  pelagon_test::CScriptedDialogs dialogs;
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  CDataTabulatorConfiguration configuration(&tables);
  configuration.SetBasisColumn(DataId::Depth);
  auto handler = std::dynamic_pointer_cast<CRowHandlerForSpecificIntervals>(configuration.SetRowHandler(3));
  ASSERT_TRUE(handler);
  TRowHandlerForSpecificIntervalsForm form(*handler);
  EXPECT_EQ(form.windowTitle(), "Data Selector");
  EXPECT_EQ(form.LabelDataType->text(), "Depth");
  EXPECT_EQ(form.LabelRange->text(), "0 - 1000");
  EXPECT_EQ(form.LabelUnits->text(), "meters");
  EXPECT_EQ(form.EditInterval->text(), "-1e+07") << "an interval never given shows the invalid value";
  struct Case {
    const char* text;
    const char* message;  // empty: taken
  } cases[] = {{"", "The interval field is empty, please enter a value."},
               {"abc", "The interval field contains an invalid value, please re-enter."},
               {"-1", "The interval entered is less than the minimum allowed value, please re-enter."},
               {"1000.5", "The interval entered is greater than the maximum allowed value, please re-enter."},
               {"0", "greater than 0"},
               {"0.000001", "more rows than the table can hold"},
               {"2,5", "contains an invalid value"},  // the system's separator here is the point
               {"2.5", ""}};
  for (const Case& c : cases) {
    dialogs.shown.clear();
    form.EditInterval->setText(QString::fromLatin1(c.text));
    const bool taken = form.ApplyInterval();
    EXPECT_EQ(taken, *c.message == 0) << c.text;
    if (*c.message) {
      ASSERT_EQ(dialogs.shown.size(), 1u) << c.text;
      EXPECT_NE(dialogs.shown[0].find(c.message), std::string::npos) << dialogs.shown[0];
    }
    if (std::string(c.text) == "1000.5") {
      form.show();
      SaveScreenshot(form, "tabulator_data_selector_refused");
    }
  }
  EXPECT_EQ(handler->GetInterval(), 2.5);
  EXPECT_GT(handler->GetRowCount(), 0);

  // Under a system whose decimal separator is the comma, "3,5" is the number and "3.5" none.
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  form.EditInterval->setText(QStringLiteral("3.5"));
  EXPECT_FALSE(form.ApplyInterval());
  form.EditInterval->setText(QStringLiteral("3,5"));
  EXPECT_TRUE(form.ApplyInterval());
  QLocale::setDefault(before);
  EXPECT_EQ(handler->GetInterval(), 3.5);
}

// Levels are added one at a time, listed in order without repeats, removed or cleared; the handler gets the
// list on OK only, and a level typed but not added is not added by OK.
TEST(TableForms, UserDefinedLevelsAddRemoveClear) {
  pelagon_test::CScriptedDialogs dialogs;
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  CDataTabulatorConfiguration configuration(&tables);
  configuration.SetBasisColumn(DataId::Depth);
  auto handler = std::dynamic_pointer_cast<CRowHandlerForUserDefinedIntervals>(configuration.SetRowHandler(4));
  ASSERT_TRUE(handler);
  handler->GetLevels() = {30, 30, 20};
  TRowHandlerForUserDefinedIntervalsForm form(*handler);
  const auto listed = [&form] {
    QStringList lines;
    for (int i = 0; i < form.ListBox->count(); ++i) lines << form.ListBox->item(i)->text();
    return lines.join(QLatin1Char(' '));
  };
  EXPECT_EQ(listed(), "20 30") << "repeats go when the dialog opens";
  EXPECT_EQ(form.LabelRange->text(), "0 - 1000");
  for (const char* level : {"10", "5", "7.5"}) {
    form.EditEntry->setText(QString::fromLatin1(level));
    EXPECT_TRUE(form.ButtonAddClick()) << level;
    EXPECT_EQ(form.EditEntry->text(), "");
  }
  EXPECT_EQ(listed(), "5 7.5 10 20 30");
  form.EditEntry->setText(QStringLiteral("5"));
  EXPECT_FALSE(form.ButtonAddClick());
  EXPECT_EQ(form.EditEntry->text(), "5") << "a level already listed changes nothing";
  form.EditEntry->setText(QStringLiteral("2000"));
  EXPECT_FALSE(form.ButtonAddClick());
  EXPECT_EQ(dialogs.shown,
            std::vector<std::string>{
                "message: The interval entered is greater than the maximum allowed value, please re-enter."});
  form.ListBox->setCurrentRow(1);
  form.ButtonRemoveClick();
  EXPECT_EQ(listed(), "5 10 20 30");
  EXPECT_EQ(handler->GetLevels(), (std::list<double>{30, 30, 20})) << "nothing reaches the handler before OK";
  form.show();
  SaveScreenshot(form, "tabulator_user_defined_levels");
  form.EditEntry->setText(QStringLiteral("15"));
  ASSERT_TRUE(form.StoreLevels()) << "15 is still typed";
  EXPECT_EQ(handler->GetLevels(), (std::list<double>{5, 10, 20, 30}));
  EXPECT_EQ(dialogs.shown.size(), 1u) << "OK tells nothing of the text left typed";
  form.ButtonClearClick();
  EXPECT_EQ(form.ListBox->count(), 0);
  ASSERT_TRUE(form.StoreLevels());
  EXPECT_TRUE(handler->GetLevels().empty());
}

// The configuration form edits a working copy: the selected column's header, width and unit change there,
// the table's own configuration only when the copy is handed back.
TEST(TableForms, ConfigurationEditsAWorkingCopy) {
  CTestDataSetManager manager;
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, tables, manager));
  CDataTabulatorConfiguration& original = display->GetConfiguration();
  const std::string header = original.GetDataColumnHeader(DataId::Temperature);
  TDataTabulatorConfigurationForm form(original);
  ASSERT_EQ(form.ListColumns->count(), 2);
  form.ListColumns->setCurrentRow(1);
  ASSERT_TRUE(form.EditHeader->isEnabled());
  EXPECT_EQ(ToAnsiString(form.EditHeader->text()), header) << "the edit shows the header the column has";
  emit form.EditHeader->textEdited(QStringLiteral("T"));
  const int width = form.WorkingCopy().GetDataColumnWidth(DataId::Temperature);
  Type(form.EditWidth, "7");
  const int fahrenheit = form.ComboUnit->findText(QStringLiteral("Fahrenheit"), Qt::MatchContains);
  if (fahrenheit >= 0) {
    form.ComboUnit->setCurrentIndex(fahrenheit);
    emit form.ComboUnit->activated(fahrenheit);
  }
  CDataTabulatorConfiguration& copy = form.WorkingCopy();
  EXPECT_EQ(copy.GetDataColumnHeader(DataId::Temperature), "T");
  EXPECT_NE(width, 7);
  EXPECT_EQ(copy.GetDataColumnWidth(DataId::Temperature), 7) << "the working copy takes the width as typed";
  EXPECT_EQ(form.EditWidth->text(), "7") << "a change of units shows the width kept";
  EXPECT_EQ(original.GetDataColumnHeader(DataId::Temperature), header);
  form.ButtonWidthDefault->click();
  EXPECT_EQ(copy.GetDataColumnWidth(DataId::Temperature), 2);
  original = copy;
  EXPECT_EQ(original.GetDataColumnHeader(DataId::Temperature), "T");
  // "Available Data" offers only what is not a column yet.
  const auto available = [&form] {
    std::vector<int> ids;
    for (int i = 0; i < form.ListAvailable->count(); ++i) ids.push_back(form.ListAvailable->item(i)->data(Qt::UserRole).toInt());
    return ids;
  };
  const auto offers = [&](int id) {
    const std::vector<int> ids = available();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  };
  EXPECT_FALSE(offers(DataId::Temperature));
  const std::size_t before = available().size();
  ASSERT_GT(before, 0u);
  const int firstOffered = available().front();
  form.ListAvailable->setCurrentRow(0);
  form.ButtonAdd->click();
  EXPECT_FALSE(offers(firstOffered));
  EXPECT_EQ(available().size(), before - 1);
  EXPECT_TRUE(copy.HasDataColumn(firstOffered));
  for (int r = 0; r < form.ListColumns->count(); ++r)
    if (form.ListColumns->item(r)->data(Qt::UserRole).toInt() == firstOffered) form.ListColumns->setCurrentRow(r);
  form.ButtonRemove->click();
  EXPECT_TRUE(offers(firstOffered));
}

// A table whose basis column names no data element yet: its format box and its edits stay open to the
// operator (the format box empty), only the units box without units is closed.
TEST(TableForms, BasisEditorsStayEnabledWithoutABasisElement) {
  CVerudUvizezDataTabulatorFactory tables;
  CDataTabulatorConfiguration configuration(&tables);
  ASSERT_EQ(configuration.GetBasisColumn().GetDataArtifacts(), nullptr);
  TDataTabulatorConfigurationForm form(configuration);
  EXPECT_EQ(form.ComboBasisFormat->count(), 0);
  for (QWidget* editor : std::initializer_list<QWidget*>{form.ComboBasisFormat, form.EditBasisWidth,
                                                          form.ButtonBasisWidthDefault, form.EditBasisHeader,
                                                          form.EditBasisMissingText})
    EXPECT_TRUE(editor->isEnabled()) << editor->metaObject()->className();
  EXPECT_FALSE(form.ComboBasisUnit->isEnabled());
}

// The basis column's own editors change the working copy only: format, units (the default header follows
// them), header, width and missing-data text; a new basis element shows its own formats and units.
TEST(TableForms, BasisColumnEditorsChangeTheWorkingCopy) {
  CTestDataSetManager manager;
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, tables, manager));
  CDataTabulatorConfiguration& original = display->GetConfiguration();
  original.SetBasisColumn(DataId::Depth);
  ASSERT_EQ(original.GetBasisDataId(), DataId::Depth);
  const std::string header = original.GetBasisColumn().GetHeader();
  TDataTabulatorConfigurationForm form(original);
  SaveScreenshot(form, "table_configuration_basis");
  CDataTabulatorConfiguration& copy = form.WorkingCopy();
  EXPECT_EQ(form.ComboBasis->currentData().toInt(), DataId::Depth);
  ASSERT_TRUE(form.EditBasisHeader->isEnabled());
  ASSERT_GT(form.ComboBasisFormat->count(), 0);
  EXPECT_EQ(form.ComboBasisFormat->currentData().toInt(), copy.GetBasisColumn().GetFormatId());
  EXPECT_EQ(form.EditBasisHeader->text().toStdString(), header) << "the edit shows the header the column has";
  EXPECT_EQ(form.EditBasisMissingText->text().toStdString(), copy.GetBasisMissingText());

  const int feet = form.ComboBasisUnit->findText(QStringLiteral("Feet"), Qt::MatchContains);
  ASSERT_GE(feet, 0);
  form.ComboBasisUnit->setCurrentIndex(feet);
  emit form.ComboBasisUnit->activated(feet);
  EXPECT_EQ(copy.GetBasisColumn().GetConversionId(), form.ComboBasisUnit->itemData(feet).toInt());
  EXPECT_NE(form.EditBasisHeader->text().toStdString(), header) << "the default header follows the units";
  const int lastFormat = form.ComboBasisFormat->count() - 1;
  form.ComboBasisFormat->setCurrentIndex(lastFormat);
  emit form.ComboBasisFormat->activated(lastFormat);
  EXPECT_EQ(copy.GetBasisColumn().GetFormatId(), form.ComboBasisFormat->itemData(lastFormat).toInt());

  emit form.EditBasisHeader->textEdited(QStringLiteral("Z"));
  emit form.EditBasisMissingText->textEdited(QStringLiteral("---"));
  Type(form.EditBasisWidth, "12");
  EXPECT_EQ(copy.GetBasisColumn().GetHeader(), "Z");
  EXPECT_EQ(copy.GetBasisColumn().GetMissingText(), "---");
  EXPECT_EQ(copy.GetBasisColumn().GetWidth(), 12);
  form.ButtonBasisWidthDefault->click();
  EXPECT_EQ(copy.GetBasisColumn().GetWidth(), 4) << "one more than the longest own text";
  EXPECT_EQ(form.EditBasisWidth->text(), "4");
  EXPECT_EQ(original.GetBasisColumn().GetHeader(), header) << "the edited configuration changed before OK";

  // Another basis element: its own formats, units and default header.
  const int time = form.ComboBasis->findData(DataId::AcquisitionTime);
  ASSERT_GE(time, 0);
  form.ComboBasis->setCurrentIndex(time);
  emit form.ComboBasis->activated(time);
  EXPECT_EQ(copy.GetBasisDataId(), DataId::AcquisitionTime);
  EXPECT_EQ(form.ComboBasisFormat->currentData().toInt(), copy.GetBasisColumn().GetFormatId());
  EXPECT_EQ(form.EditBasisHeader->text().toStdString(), copy.GetBasisColumn().GetHeader());
  EXPECT_NE(copy.GetBasisColumn().GetHeader(), header);
}

// What the dialog shows when it opens and on a change of the basis column's format or units: "Configure..."
// starts enabled whatever the data selector and follows it once the operator picks one; a selected column whose
// format is not offered takes the last offered one (the edited configuration keeps its own); another basis
// format or unit shows the new default header and leaves the width edit as it was.
TEST(TableForms, OpeningStateAndBasisFormatOrUnitChanges) {
  CTestDataSetManager manager;
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, tables, manager));
  CDataTabulatorConfiguration& original = display->GetConfiguration();

  struct Selector {
    int typeId;
    bool configurable;
  } selectors[] = {{1, false}, {3, true}, {4, true}};
  for (const Selector& start : selectors) {
    SCOPED_TRACE(start.typeId);
    original.SetRowHandler(start.typeId);
    ASSERT_EQ(original.GetRowHandler()->GetTypeId(), start.typeId);
    TDataTabulatorConfigurationForm form(original);
    EXPECT_TRUE(form.ButtonConfigureSelector->isEnabled()) << "enabled on opening";
    if (start.typeId == 1) {
      // Every element name shows whole in both lists, without the horizontal scroll bar.
      form.show();
      QApplication::processEvents();
      for (QListWidget* list : {form.ListAvailable, form.ListColumns}) {
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        for (int i = 0; i < list->count(); ++i)
          EXPECT_LE(list->fontMetrics().horizontalAdvance(list->item(i)->text()), list->viewport()->width())
              << list->item(i)->text().toStdString();
      }
      SaveScreenshot(form, "table_configuration_opening_all_records");
    }
    for (const Selector& chosen : selectors) {
      const int index = form.ComboDataSelector->findData(chosen.typeId);
      ASSERT_GE(index, 0);
      form.ComboDataSelector->setCurrentIndex(index);
      emit form.ComboDataSelector->activated(index);
      EXPECT_EQ(form.ButtonConfigureSelector->isEnabled(), chosen.configurable) << "chosen " << chosen.typeId;
    }
  }

  // A format that does not belong to the first column's element.
  ASSERT_FALSE(original.GetDataColumns().IsAtEnd());
  const int first = original.GetDataColumns().Current().GetDataId();
  CDataArtifacts::FormatterList offered;
  original.GetDataColumnFormatters(first, offered);
  ASSERT_GE(offered.size(), 2u);
  CDataArtifacts::FormatterList others;
  original.GetBasisColumn().GetFormatters(others);
  int foreign = TabulatorNotSet;
  for (const auto& candidate : others)
    if (std::none_of(offered.begin(), offered.end(), [&](const auto& f) { return f->GetId() == candidate->GetId(); }))
      foreign = candidate->GetId();
  ASSERT_NE(foreign, TabulatorNotSet);
  original.SetDataColumnFormatter(first, foreign);
  ASSERT_EQ(original.GetDataColumnFormatterId(first), foreign);
  {
    TDataTabulatorConfigurationForm form(original);
    ASSERT_EQ(form.ListColumns->currentRow(), 0);
    EXPECT_EQ(form.WorkingCopy().GetDataColumnFormatterId(first), offered.back()->GetId());
    EXPECT_EQ(form.ComboFormat->currentIndex(), form.ComboFormat->count() - 1);
    EXPECT_EQ(original.GetDataColumnFormatterId(first), foreign) << "the edited configuration changed before OK";
  }
  original.SetDataColumnFormatter(first, offered.front()->GetId());
  {
    TDataTabulatorConfigurationForm form(original);
    EXPECT_EQ(form.WorkingCopy().GetDataColumnFormatterId(first), offered.front()->GetId()) << "an offered one stays";
  }

  original.SetBasisColumn(DataId::Depth);
  TDataTabulatorConfigurationForm form(original);
  CDataTabulatorConfiguration& copy = form.WorkingCopy();
  const QString width = form.EditBasisWidth->text();
  const std::string header = copy.GetBasisColumn().GetHeader();
  const int feet = form.ComboBasisUnit->findText(QStringLiteral("Feet"), Qt::MatchContains);
  ASSERT_GE(feet, 0);
  form.ComboBasisUnit->setCurrentIndex(feet);
  emit form.ComboBasisUnit->activated(feet);
  ASSERT_NE(copy.GetBasisColumn().GetHeader(), header);
  ASSERT_NE(QString::number(copy.GetBasisColumn().GetWidth()), width) << "the default width follows the header";
  EXPECT_EQ(form.EditBasisHeader->text().toStdString(), copy.GetBasisColumn().GetHeader());
  EXPECT_EQ(form.EditBasisWidth->text(), width) << "a change of units re-showed the width";
  const int lastFormat = form.ComboBasisFormat->count() - 1;
  form.ComboBasisFormat->setCurrentIndex(lastFormat);
  emit form.ComboBasisFormat->activated(lastFormat);
  EXPECT_EQ(form.EditBasisWidth->text(), width) << "a change of format re-showed the width";
}

// A basis format that the configuration holds but the dialog does not offer (one of another element) leaves
// the last offered item selected; a typed column header shows the column's width (unless a width is being
// typed).
TEST(TableForms, AValueNotOfferedShowsTheLastItemAndAHeaderShowsItsWidth) {
  CTestDataSetManager manager;
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, tables, manager));
  CDataTabulatorConfiguration& original = display->GetConfiguration();
  ASSERT_FALSE(original.GetDataColumns().IsAtEnd());
  const int first = original.GetDataColumns().Current().GetDataId();
  CDataArtifacts::FormatterList basisOffered, columnOffered;
  original.GetBasisFormatters(basisOffered);
  original.GetDataColumnFormatters(first, columnOffered);
  int foreign = TabulatorNotSet;
  for (const auto& candidate : columnOffered)
    if (std::none_of(basisOffered.begin(), basisOffered.end(),
                     [&](const auto& f) { return f->GetId() == candidate->GetId(); }))
      foreign = candidate->GetId();
  ASSERT_NE(foreign, TabulatorNotSet);
  original.SetBasisFormatter(foreign);
  ASSERT_EQ(original.GetBasisFormatterId(), foreign);
  TDataTabulatorConfigurationForm form(original);
  ASSERT_GT(form.ComboBasisFormat->count(), 0);
  EXPECT_EQ(form.ComboBasisFormat->currentIndex(), form.ComboBasisFormat->count() - 1);

  ASSERT_EQ(form.ListColumns->currentRow(), 0);
  CDataTabulatorConfiguration& copy = form.WorkingCopy();
  Type(form.EditHeader, "A header much longer than any default one");
  EXPECT_EQ(copy.GetDataColumnHeader(first), "A header much longer than any default one");
  EXPECT_EQ(form.EditWidth->text(), QString::number(copy.GetDataColumnWidth(first)));
  EXPECT_GE(copy.GetDataColumnWidth(first), 40);
  Type(form.EditWidth, "7");
  Type(form.EditHeader, "B");
  EXPECT_EQ(form.EditWidth->text(), "7") << "a width typed stays the column's width";
}

// A width goes into the working copy as it is typed: the column keeps 0 to 50, and the edit then shows the
// width kept with the caret after it ("55" keeps 5, "-1" the width before); text that is no whole number
// stores nothing and stays; no message is shown. The basis column's width alike.
TEST(TableForms, WidthsAreStoredAsTypedAndKeptWithin0To50) {
  CTestDataSetManager manager;
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, tables, manager));
  pelagon_test::CScriptedDialogs dialogs;
  TDataTabulatorConfigurationForm form(display->GetConfiguration());
  CDataTabulatorConfiguration& copy = form.WorkingCopy();
  ASSERT_EQ(form.ListColumns->count(), 2);
  form.ListColumns->setCurrentRow(1);
  const int id = form.ListColumns->item(1)->data(Qt::UserRole).toInt();
  struct Case {
    const char* typed;
    int stored;        // the column's width afterwards
    const char* shown; // the edit's text afterwards
  };
  const Case cases[] = {{"55", 5, "5"}, {"0", 0, "0"}, {"-1", 0, "0"}, {"12", 12, "12"},
                        {"9.5", 9, "9.5"}, {"", 9, ""}, {"12a", 12, "12a"}, {"50", 50, "50"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(form.EditWidth, c.typed);
    EXPECT_EQ(copy.GetDataColumnWidth(id), c.stored);
    EXPECT_EQ(form.EditWidth->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(form.EditWidth->cursorPosition(), form.EditWidth->text().size());
  }
  EXPECT_TRUE(dialogs.shown.empty());
  // The other column shows its own width, and the first one keeps its own.
  form.ListColumns->setCurrentRow(0);
  const int other = form.ListColumns->item(0)->data(Qt::UserRole).toInt();
  EXPECT_EQ(form.EditWidth->text(), QString::number(copy.GetDataColumnWidth(other)));
  form.ListColumns->setCurrentRow(1);
  EXPECT_EQ(form.EditWidth->text(), "50");

  Type(form.EditBasisWidth, "60");
  EXPECT_EQ(copy.GetBasisColumn().GetWidth(), 6);
  EXPECT_EQ(form.EditBasisWidth->text(), "6");
  form.StoreToConfiguration();
  EXPECT_EQ(display->GetConfiguration().GetBasisColumn().GetWidth(), 6);
  EXPECT_TRUE(dialogs.shown.empty());
}

// Moving a column moves its item and keeps it selected; nothing is refilled, so what the edits hold stays.
TEST(TableForms, MoveUpAndDownMoveTheItemAndRefillNothing) {
  CTestDataSetManager manager;
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, tables, manager));
  TDataTabulatorConfigurationForm form(display->GetConfiguration());
  CDataTabulatorConfiguration& copy = form.WorkingCopy();
  ASSERT_EQ(form.ListColumns->count(), 2);
  const int first = form.ListColumns->item(0)->data(Qt::UserRole).toInt();
  const int second = form.ListColumns->item(1)->data(Qt::UserRole).toInt();
  form.ListColumns->setCurrentRow(1);
  Type(form.EditWidth, "12a");
  const auto order = [&form] {
    std::vector<int> ids;
    for (int i = 0; i < form.ListColumns->count(); ++i) ids.push_back(form.ListColumns->item(i)->data(Qt::UserRole).toInt());
    return ids;
  };
  struct Step {
    QPushButton* button;
    std::vector<int> order;
    int row;
  };
  const Step steps[] = {{form.ButtonUp, {second, first}, 0},
                        {form.ButtonUp, {second, first}, 0},
                        {form.ButtonDown, {first, second}, 1},
                        {form.ButtonDown, {first, second}, 1}};
  for (const Step& step : steps) {
    step.button->click();
    EXPECT_EQ(order(), step.order);
    EXPECT_EQ(copy.GetDataColumnIndex(second), step.row);
    EXPECT_EQ(form.ListColumns->currentRow(), step.row);
    EXPECT_EQ(form.EditWidth->text(), "12a") << "the edits are not shown again";
  }
}

// The configuration frame at its own size (542 x 501, or what a wider font needs), the basis group 201 pixels
// high above the data columns, every text whole; shown, the OK/Cancel dialog stands round the frame, 25
// pixels wider and 80 higher, its buttons below it.
// The columns editor: the table's columns on the left with their labels ("Columns", bold), "Available Data"
// on the right, "<< Add" and "Remove >>" between; with no column selected the list and the column controls
// are disabled, and "<< Add" brings them back with the new column selected.
TEST(TableForms, ColumnsListStandsLeftOfTheAvailableDataAndFollowsTheSelection) {
  CTestDataSetManager manager;
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, tables, manager));
  TDataTabulatorConfigurationForm form(display->GetConfiguration());
  form.show();
  QApplication::processEvents();
  QStringList labels;
  for (QLabel* label : form.findChildren<QLabel*>()) labels << label->text();
  for (const char* text : {"Basis Column", "Format", "Units", "Column Header", "Column Width",
                           "Missing/Bad Data Identifier", "Data Selector", "Columns", "Available Data"})
    EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text << " in " << labels.join("|").toStdString();
  EXPECT_EQ(form.LabelColumns->text(), QStringLiteral("Columns"));
  EXPECT_TRUE(form.LabelColumns->font().bold());
  EXPECT_TRUE(form.LabelColumnHeader->font().bold());
  EXPECT_FALSE(form.LabelColumnUnits->font().bold());
  const auto left = [&form](QWidget* w) { return w->mapTo(&form, QPoint(0, 0)).x(); };
  EXPECT_LT(left(form.ListColumns), left(form.ButtonAdd));
  EXPECT_LT(left(form.ButtonAdd), left(form.ListAvailable));
  EXPECT_EQ(form.ButtonAdd->text(), QStringLiteral("<< Add"));
  EXPECT_EQ(form.ButtonRemove->text(), QStringLiteral("Remove >>"));
  ASSERT_EQ(form.ListColumns->count(), 2);
  EXPECT_EQ(form.ListColumns->currentRow(), 0) << "the first column is selected at the start";

  for (int i = 0; i < 10 && form.ListColumns->count() > 0; ++i) form.ButtonRemove->click();
  for (QWidget* w : std::initializer_list<QWidget*>{form.ListColumns, form.LabelColumns, form.ButtonRemove,
                                                     form.ButtonUp, form.ButtonDown, form.EditHeader,
                                                     form.LabelColumnFormat})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  EXPECT_TRUE(form.ButtonAdd->isEnabled());
  EXPECT_TRUE(form.ListAvailable->isEnabled());
  form.ListAvailable->setCurrentRow(0);
  form.ButtonAdd->click();
  ASSERT_EQ(form.ListColumns->count(), 1);
  EXPECT_EQ(form.ListColumns->currentRow(), 0);
  EXPECT_TRUE(form.ListColumns->isEnabled());
  EXPECT_TRUE(form.ButtonRemove->isEnabled());
  EXPECT_TRUE(form.EditHeader->isEnabled());
}

TEST(TableForms, ConfigurationDialogKeepsItsGroupsInOrderAndItsTextsWhole) {
  CTestDataSetManager manager;
  CVerudUvizezGraphGeneratorFactory graphs;
  CVerudUvizezDataTabulatorFactory tables;
  auto display = std::dynamic_pointer_cast<CDataTabulatorDisplay>(CreateDefaultTable(2000, tables, manager));
  TDataTabulatorConfigurationForm form(display->GetConfiguration());
  form.show();
  QApplication::processEvents();
  SaveScreenshot(form, "table_configuration");
  EXPECT_EQ(pelagon_test::ClippedTexts(form), std::vector<std::string>{});
  const auto top = [&form](QWidget* w) { return w->mapTo(&form, QPoint(0, 0)).y(); };
  EXPECT_LT(top(form.ComboBasis), top(form.EditBasisWidth));
  EXPECT_LT(top(form.EditBasisWidth), top(form.ComboDataSelector));
  EXPECT_LT(top(form.ComboDataSelector), top(form.ListColumns));
  EXPECT_LT(top(form.ListColumns), top(form.EditWidth));
  EXPECT_GE(form.width(), 542);
  EXPECT_GE(form.height(), 501);
  EXPECT_GE(form.GroupBoxDataInterval->height(), 201);
  EXPECT_EQ(form.GroupBoxDataInterval->height(),
            std::max(201, form.GroupBoxDataInterval->minimumSizeHint().height()));
  form.hide();

  bool dialogSeen = false;
  int passes = 0;
  const QSize frameSize = form.size();
  std::function<void()> lookAndCancel = [&] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QDialog*>(widget);
          dialog && dialog->isVisible() &&
          dialog->findChild<TDataTabulatorConfigurationForm*>(QString(), Qt::FindDirectChildrenOnly) ==
              &form) {
        dialogSeen = true;
        EXPECT_EQ(dialog->windowTitle(), "Data Tabulator Configuration");
        EXPECT_EQ(dialog->size(), frameSize + QSize(25, 80));
        EXPECT_EQ(form.parentWidget(), dialog);
        EXPECT_EQ(form.y(), 0);
        EXPECT_TRUE(FormDesignCheck::CentredOnScreen(dialog));
        for (QPushButton* button : dialog->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
          EXPECT_GE(button->y(), form.height()) << button->text().toStdString() << " below the frame";
        dialog->reject();
        return;
      }
    if (++passes < 20) QTimer::singleShot(0, qApp, lookAndCancel);
  };
  QTimer::singleShot(0, qApp, lookAndCancel);
  EXPECT_FALSE(form.ShowInDialog());
  EXPECT_TRUE(dialogSeen);
}
