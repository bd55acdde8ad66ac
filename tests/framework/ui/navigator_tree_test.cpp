#include <gtest/gtest.h>
#include "support/ui/screenshot.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFontInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/system_element.h"
#include "framework/system_navigator.h"
#include "framework/ui/navigator_tree.h"
#include "framework/ui/new_system_element_form.h"
#include "framework/ui/system_component_frame.h"
#include "framework/ui/system_element_form.h"
#include "support/ui/form_design_check.h"

namespace {

class CNode : public CSystemElement {
 public:
  explicit CNode(const std::string& name) : CSystemElement(name) {}
  void OnOpen() override { ++opened; }
  int opened = 0;
};

std::vector<QString> Texts(const QAbstractItemModel& model, const QModelIndex& parent) {
  std::vector<QString> texts;
  for (int row = 0; row < model.rowCount(parent); ++row) texts.push_back(model.index(row, 0, parent).data().toString());
  return texts;
}

TEST(NavigatorTreeUi, ModelFollowsTheTreeAndPassesTheModelTester) {
  CSystemNavigator navigator;
  TSystemNavigatorTree view(&navigator);
  QAbstractItemModelTester tester(view.ItemModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  CNode app("App"), displays("Displays"), a("A\xB0"), b("B"), c("C"), other("Other");
  navigator.AddRoot(&app);
  navigator.AddChild(&app, &displays);
  navigator.AddChild(&displays, &a);
  navigator.AddChild(&displays, &b);
  navigator.AddChild(&displays, &c);
  navigator.AddChild(&app, &other);
  navigator.MoveUp(&c);
  navigator.MoveDown(&a);
  navigator.MoveUp(&a);
  b.SetCaption("B renamed");
  navigator.RefreshTexts();

  auto& model = *view.ItemModel();
  const QModelIndex root = model.index(0, 0);
  const QModelIndex displaysIndex = model.index(0, 0, root);
  EXPECT_EQ(root.data().toString(), QStringLiteral("App (System Element)"));
  EXPECT_EQ(Texts(model, displaysIndex),
            (std::vector<QString>{QStringLiteral("A\u00B0 (System Element)"), QStringLiteral("C (System Element)"),
                                  QStringLiteral("B renamed")}));
  EXPECT_TRUE(view.isExpanded(root));

  CNode inserted("Inserted");
  navigator.GetTreeModel()->InsertBefore(&b, &inserted);
  navigator.GetTreeModel()->Select(&inserted);
  EXPECT_EQ(model.index(2, 0, displaysIndex).data().toString(), QStringLiteral("Inserted (System Element)"));
  EXPECT_EQ(view.currentIndex(), model.index(2, 0, displaysIndex));

  navigator.Remove(&displays);  // its subtree goes with it, the inserted node included
  EXPECT_EQ(model.rowCount(root), 1);
  EXPECT_EQ(navigator.GetTreeModel()->NodeOf(&inserted), 0);
  navigator.Remove(&app);
  EXPECT_EQ(model.rowCount(), 0);
  navigator.AddRoot(&other);
  EXPECT_EQ(model.rowCount(), 1);
  navigator.GetTreeModel()->Clear();
  EXPECT_EQ(model.rowCount(), 0);
  navigator.AddRoot(&app);
  EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("App (System Element)"));
}

// A bitmap handed over as its file's bytes joins the tree's images; bytes that are no image add nothing.
TEST(NavigatorTreeUi, AddImageTakesABitmapAndRefusesWhatIsNone) {
  CSystemNavigator navigator;
  TSystemNavigatorTree view(&navigator);
  CTreeviewNavigator* tree = navigator.GetTreeModel();
  ASSERT_NE(tree, nullptr);
  QImage picture(16, 16, QImage::Format_RGB32);
  picture.fill(Qt::red);
  QByteArray file;
  QBuffer buffer(&file);
  ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
  ASSERT_TRUE(picture.save(&buffer, "BMP"));
  const std::vector<std::uint8_t> bitmap(file.begin(), file.end());
  const int first = tree->AddImage(bitmap);
  EXPECT_GE(first, 0);
  EXPECT_EQ(tree->AddImage(bitmap), first + 1);
  EXPECT_EQ(tree->AddImage({}), -1);
  EXPECT_EQ(tree->AddImage({'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'}), -1);
}

TEST(NavigatorTreeUi, LeftClickOpensTheElement) {
  CSystemNavigator navigator;
  TSystemNavigatorTree view(&navigator);
  view.resize(300, 200);
  view.show();
  CNode app("App"), child("Child");
  navigator.AddRoot(&app);
  navigator.AddChild(&app, &child);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  const QModelIndex childIndex = view.model()->index(0, 0, view.model()->index(0, 0));
  const QPoint at = view.visualRect(childIndex).center();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
  EXPECT_EQ(child.opened, 1);
  EXPECT_EQ(app.opened, 0);

  // A right click does not select the node under the mouse: the node selected before stays current.
  const QModelIndex appIndex = view.model()->index(0, 0);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(appIndex).center());
  ASSERT_EQ(view.currentIndex(), appIndex);
  QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
  EXPECT_EQ(view.currentIndex(), appIndex);
  EXPECT_TRUE(view.selectionModel()->isSelected(appIndex));
  EXPECT_FALSE(view.selectionModel()->isSelected(childIndex));
}

class ElementFormUi : public ::testing::Test {
 protected:
  void SetUp() override {
    workspace.resize(1000, 700);
    workspace.show();
    RegisterFrameworkScreens(&workspace);
  }
  void TearDown() override { CScreenRegistry::Clear(); }
  QMdiArea workspace;
};

TEST_F(ElementFormUi, StoredPlacementIsAppliedAndKeptWhenClosed) {
  CNode element("Sample");
  std::istringstream stored(std::string("<TNX>SYSELMNTXP\x04\0\0\0\x0A\0\0\0", 23) +
                                std::string("<TNX>SYSELMNTYP\x04\0\0\0\x14\0\0\0", 23) +
                                std::string("<TNX>SYSELMNTDW\x04\0\0\0\xFF\xFF\xFF\xFF", 23) +
                                std::string("<TNX>SYSELMNTDH\x04\0\0\0\x2C\x01\0\0", 23),
                            std::ios::binary);
  element.ReadFrom(stored);
  element.Show();
  ASSERT_TRUE(element.IsWindowOpen());
  auto* form = dynamic_cast<TSystemElementForm*>(element.GetHostForm());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("[System Element] Sample"));
  EXPECT_EQ(form->pos(), QPoint(10, 20));
  EXPECT_EQ(form->widget()->size(), QSize(522, 300));  // the frame's own width, the stored height

  form->move(30, 40);
  element.SetName("Renamed");
  EXPECT_EQ(form->windowTitle(), QStringLiteral("[System Element] Renamed"));
  element.DestroyWindow();
  EXPECT_FALSE(element.IsWindowOpen());
  int l, t, w, h;
  element.GetWindowPlacement(l, t, w, h);
  EXPECT_EQ(std::vector<int>({l, t, w, h}), std::vector<int>({30, 40, 522, 300}));
}

// A placement stored on a larger screen is brought back into the workspace (1000 x 700), shrunk where it
// cannot fit, so no window opens out of reach.
TEST_F(ElementFormUi, StoredPlacementOutsideTheWorkspaceIsBroughtIn) {
  struct Case {
    int left, top, width, height;
  };
  const Case cases[] = {{3000, 2000, 400, 300}, {800, 600, 400, 300}, {-50, 10, 5000, 4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    CNode element("Far");
    std::string records;
    const std::pair<const char*, int> values[] = {
        {"SYSELMNTXP", c.left}, {"SYSELMNTYP", c.top}, {"SYSELMNTDW", c.width}, {"SYSELMNTDH", c.height}};
    for (const auto& [key, value] : values) {
      records += std::string("<TNX>") + key + std::string("\x04\0\0\0", 4);
      for (int byte = 0; byte < 4; ++byte)
        records += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * byte)) & 0xFF);
    }
    std::istringstream stored(records, std::ios::binary);
    element.ReadFrom(stored);
    element.Show();
    auto* form = dynamic_cast<TSystemElementForm*>(element.GetHostForm());
    ASSERT_NE(form, nullptr);
    const QRect area(QPoint(0, 0), workspace.viewport()->size());
    EXPECT_TRUE(area.contains(form->geometry())) << form->geometry().x() << "," << form->geometry().y() << " "
                                                 << form->geometry().width() << "x" << form->geometry().height();
    element.DestroyWindow();
  }
}

TEST_F(ElementFormUi, FillWorkspaceWithoutAPlacementAndClosingByTheUser) {
  CNode element("Sample");
  element.ShowFillingWorkspace();
  auto* form = dynamic_cast<TSystemElementForm*>(element.GetHostForm());
  ASSERT_NE(form, nullptr);
  const QSize area = workspace.viewport()->size();
  EXPECT_EQ(form->size(), QSize(area.width() - 10, area.height() - 10));
  // Placing and showing the form stores no placement: only the operator's moves and the close do.
  EXPECT_TRUE(element.HasNoWindowPlacement());
  form->close();
  EXPECT_FALSE(element.IsWindowOpen());
  EXPECT_EQ(element.GetHostForm(), nullptr);
  EXPECT_FALSE(element.HasNoWindowPlacement());
}

// A workspace destroyed with a form still shown takes the form with it, without a close: the element lets go
// of the form and its frame (else it would show, place or free them again later) and opens anew.
TEST_F(ElementFormUi, AWorkspaceDestroyedWithTheFormShownLeavesTheElementNoForm) {
  CNode element("Sample");
  auto own = std::make_unique<QMdiArea>();
  own->resize(800, 600);
  own->show();
  RegisterFrameworkScreens(own.get());
  element.Show();
  ASSERT_NE(dynamic_cast<TSystemElementForm*>(element.GetHostForm()), nullptr);
  own.reset();
  EXPECT_EQ(element.GetHostForm(), nullptr);
  EXPECT_FALSE(element.IsWindowOpen());
  RegisterFrameworkScreens(&workspace);
  element.Show();
  auto* form = dynamic_cast<TSystemElementForm*>(element.GetHostForm());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->mdiArea(), &workspace);
  element.DestroyWindow();
}

// A workspace narrower than a new form's first size (a small screen, a wide navigator) still gets the form
// whole inside it, not with its left part out of reach.
TEST_F(ElementFormUi, FillWorkspaceInANarrowWorkspaceStartsInsideIt) {
  workspace.resize(500, 400);
  CNode element("Narrow");
  element.ShowFillingWorkspace();
  auto* form = dynamic_cast<TSystemElementForm*>(element.GetHostForm());
  ASSERT_NE(form, nullptr);
  const QRect area(QPoint(0, 0), workspace.viewport()->size());
  EXPECT_TRUE(area.contains(form->geometry())) << form->x() << "," << form->y() << " " << form->width() << "x"
                                               << form->height();
  element.DestroyWindow();
}

// A new window starts where the system's MDI client puts a new child: 0,0 alone, the cascade's next free
// place while others are open. Opened at its own size it is put at 0,0 all the same; filling the workspace
// it keeps that start; a stored place is kept even where another window stands.
TEST_F(ElementFormUi, ANewWindowAtItsOwnSizeGoesTo00AndAFillingOneKeepsItsStart) {
  workspace.resize(1200, 900);
  for (const bool filling : {false, true}) {
    SCOPED_TRACE(filling ? "filling the workspace" : "its own size");
    CNode first("Same");
    CNode second("Same");
    for (CNode* node : {&first, &second}) filling ? node->ShowFillingWorkspace() : node->Show();
    auto* one = dynamic_cast<TSystemElementForm*>(first.GetHostForm());
    auto* two = dynamic_cast<TSystemElementForm*>(second.GetHostForm());
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->pos(), QPoint(0, 0));
    if (filling) {
      EXPECT_GT(two->x(), 0);
      EXPECT_GT(two->y(), 0);
      EXPECT_EQ(two->size(), workspace.viewport()->size() - QSize(10, 10));
    } else {
      EXPECT_EQ(two->pos(), QPoint(0, 0));
      EXPECT_EQ(two->widget()->size(), QSize(522, 405));  // the frame's own size
    }
    first.DestroyWindow();
    second.DestroyWindow();
  }
  CNode open("Open");
  open.Show();
  CNode stored("Stored");
  std::istringstream zero(std::string("<TNX>SYSELMNTXP\x04\0\0\0\0\0\0\0", 23) +
                              std::string("<TNX>SYSELMNTYP\x04\0\0\0\0\0\0\0", 23) +
                              std::string("<TNX>SYSELMNTDW\x04\0\0\0\x2C\x01\0\0", 23) +
                              std::string("<TNX>SYSELMNTDH\x04\0\0\0\x2C\x01\0\0", 23),
                          std::ios::binary);
  stored.ReadFrom(zero);
  stored.Show();
  EXPECT_EQ(
      stored.GetHostForm() ? dynamic_cast<TSystemElementForm*>(stored.GetHostForm())->pos() : QPoint(-1, -1),
      QPoint(0, 0));
  open.DestroyWindow();
  stored.DestroyWindow();
}

// Filling the workspace keeps the form's current left and top: from 26,26 in a workspace of 1000 x 601 the
// window's rectangle runs from 26,26 to 1016,617. A form starts with a client area of 684 x 562.
TEST_F(ElementFormUi, FillWorkspaceKeepsTheCurrentTopLeft) {
  workspace.resize(QSize(1000, 601) + workspace.size() - workspace.viewport()->size());
  QApplication::processEvents();
  ASSERT_EQ(workspace.viewport()->size(), QSize(1000, 601));
  CNode element("Sample");
  TSystemElementForm form(&element, &workspace);
  EXPECT_EQ(form.size().shrunkBy(form.contentsMargins()), QSize(684, 562));
  form.move(26, 26);
  form.AttachFrame(new TSystemElementFrame(&element), DefaultPlacement::FillWorkspace);
  EXPECT_EQ(form.geometry(), QRect(QPoint(26, 26), QPoint(1015, 616)));  // right and bottom exclusive: 1016, 617
}

class CMenuElement : public CSystemElement {
 public:
  CElementFrame* CreateFrame() override {
    class CFrameWithMenu : public TSystemElementFrame {
     public:
      using TSystemElementFrame::TSystemElementFrame;
      QMenuBar* GetHostMenu() override {
        auto* bar = new QMenuBar(this);
        bar->addMenu(QStringLiteral("File"));
        return bar;
      }
    };
    return new CFrameWithMenu(this);
  }
};

TEST_F(ElementFormUi, TheViewsMenuStandsAboveItAndIsNotPartOfTheClientSize) {
  CMenuElement element;
  element.Show();
  auto* form = dynamic_cast<TSystemElementForm*>(element.GetHostForm());
  ASSERT_NE(form, nullptr);
  auto* bar = form->widget()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->actions().size(), 1);
  form->close();
  int l, t, w, h;
  element.GetWindowPlacement(l, t, w, h);
  EXPECT_EQ(QSize(w, h), QSize(522, 405));
}

// The framework's dialogs and list frames with their designed font, border, title-bar buttons and size.
TEST(FrameworkFormsDesign, EveryFormHasItsDesign) {
  using FormDesignCheck::Expected;
  struct Case {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
    Expected expected;
  };
  const Case cases[] = {
      {"new element dialog",
       [] { return std::make_unique<TNewSystemElementForm>(); },
       {.buttons = FormDesign::AllButtons,
        .client = QSize(319, 137),
        .exactClient = true,
        .position = FormDesign::Position::ScreenCentre}},
      {"list frame",
       [] { return std::make_unique<TSystemComponentFrame>(nullptr); },
       {.checkButtons = false, .client = QSize(700, 162)}},
      {"navigable list frame",
       [] { return std::make_unique<TNavigableSystemComponentFrame>(nullptr, nullptr); },
       {.checkButtons = false, .client = QSize(700, 253)}},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<QWidget> form = c.make();
    FormDesignCheck::ExpectDesign(form.get(), c.expected, c.name);
  }
  // The container dialogs: a dialog border, the frame's size and 10 more wide, 100 more high.
  TSystemComponentFrame hosted(nullptr);
  {
    TSystemComponentContainerFormClose dialog(&hosted);
    FormDesignCheck::ExpectDesign(
        &dialog,
        {.client = QSize(710, 262), .exactClient = true, .position = FormDesign::Position::ScreenCentre},
        "Close dialog");
  }
  {
    TSystemComponentContainerFormOKCancel dialog(&hosted);
    FormDesignCheck::ExpectDesign(
        &dialog,
        {.client = QSize(710, 262), .exactClient = true, .position = FormDesign::Position::ScreenCentre},
        "OK/Cancel dialog");
  }
  TNewSystemElementForm form;
  EXPECT_EQ(form.EditName->font().pixelSize(), 13);
  EXPECT_EQ(form.ComboBox->font().pixelSize(), 13);
  EXPECT_EQ(form.EditName->geometry(), QRect(11, 24, 300, 24));
  EXPECT_EQ(form.ComboBox->geometry(), QRect(11, 68, 300, 24));
  TSystemComponentFrame frame(nullptr);
  EXPECT_TRUE(frame.ButtonAdd->font().bold());
  EXPECT_EQ(frame.ButtonAdd->font().pixelSize(), 11);
  EXPECT_EQ(frame.ButtonAdd->pos(), QPoint(frame.width() - 5 - frame.ButtonAdd->width(), 10));
}

TEST(NewElementFormUi, EscapeLeavesTheDialogOpenCancelCloses) {
  TNewSystemElementForm form;
  form.show();
  QTest::keyClick(form.EditName, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  const auto buttons = form.findChildren<QPushButton*>();
  const auto cancel = std::find_if(buttons.begin(), buttons.end(),
                                   [](QPushButton* b) { return b->text() == QStringLiteral("Cancel"); });
  ASSERT_NE(cancel, buttons.end());
  (*cancel)->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(NewElementFormUi, NameFilterAndKinds) {
  TNewSystemElementForm form;
  EXPECT_EQ(form.GetSelectedType(), kNoSelectedType);
  form.AddType("First", 4);
  form.AddType("Second", 7);
  EXPECT_EQ(form.GetSelectedType(), 7);
  QTest::keyClicks(form.EditName, QStringLiteral("a-b c.d_e~f9/\\:*"));
  EXPECT_EQ(form.GetName(), "a-b c.d_e~f9");
  QTest::keyClick(form.EditName, Qt::Key_Backspace);
  EXPECT_EQ(form.GetName(), "a-b c.d_e~f");
  // Control characters are swallowed like any other: Ctrl+A, Ctrl+V and Ctrl+X change nothing.
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  QTest::keyClick(form.EditName, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(form.EditName, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(form.EditName, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(form.GetName(), "a-b c.d_e~f");
  // Input-method text is filtered as typed keys are.
  QInputMethodEvent composed;
  composed.setCommitString(QString::fromUtf8("\xC3\xA9"));
  QApplication::sendEvent(form.EditName, &composed);
  EXPECT_EQ(form.GetName(), "a-b c.d_e~f");
  QInputMethodEvent plain;
  plain.setCommitString(QStringLiteral("g"));
  QApplication::sendEvent(form.EditName, &plain);
  EXPECT_EQ(form.GetName(), "a-b c.d_e~fg");
  form.EditName->clear();
  form.EditName->insert(QStringLiteral("x/y*z"));  // pasted text is not filtered
  EXPECT_EQ(form.GetName(), "x/y*z");
}

}  // namespace

// With other windows open a new window takes the next cascade place, each a step to the right and lower (back at
// the top where the room ends), on a place of its own until every place is taken; a closed window's place is
// taken again. From there it is as large as the workspace less 10 pixels, however many are open.
TEST_F(ElementFormUi, NewWindowsTakeTheNextCascadePlaceAtOneSize) {
  struct Case {
    QSize workspace;
    int sidewaysStep;  // 0: the workspace's own cascade step
    int distinct;      // windows after the first that get places of their own
  } cases[] = {{QSize(1130, 760), 0, 7}, {QSize(749, 500), 8, 3}};
  for (const Case& c : cases) {
    workspace.resize(c.workspace);
    QApplication::processEvents();
    const QSize room = workspace.viewport()->size();
    SCOPED_TRACE(std::to_string(room.width()) + "x" + std::to_string(room.height()));
    const int step = CascadeStep(workspace);
    const int sideways = c.sidewaysStep ? c.sidewaysStep : step;
    std::vector<std::unique_ptr<CNode>> nodes;
    std::vector<QRect> places;
    const auto open = [&] {
      nodes.push_back(std::make_unique<CNode>("N" + std::to_string(nodes.size())));
      nodes.back()->ShowFillingWorkspace();
      QApplication::processEvents();
      auto* form = dynamic_cast<TSystemElementForm*>(nodes.back()->GetHostForm());
      return form ? form->geometry() : QRect();
    };
    for (int i = 0; i < 12; ++i) places.push_back(open());
    test_support::SaveScreenshot(workspace, room.width() > 900 ? "cascade_twelve_windows_large" : "cascade_twelve_windows_default");
    EXPECT_EQ(places[0], QRect(0, 0, room.width() - 10, room.height() - 10)) << "alone it fills the workspace";
    for (int i = 1; i < 12; ++i) {
      SCOPED_TRACE(i);
      const QRect& place = places[i];
      EXPECT_EQ(place.size(), room - QSize(10, 10)) << "every new window as large as the workspace less 10";
      if (i > 1 && i <= c.distinct) {
        EXPECT_EQ(place.x(), places[i - 1].x() + sideways) << "a step to the right of the one before";
        EXPECT_TRUE(place.y() == places[i - 1].y() + step || place.y() == 0) << "a step lower, or at the top";
      }
      if (i == c.distinct + 1) {
        EXPECT_EQ(place.topLeft(), QPoint(0, 0)) << "every place taken: the first again";
      }
    }
    for (int i = 1; i <= c.distinct; ++i)
      for (int j = 0; j < i; ++j) EXPECT_NE(places[i].topLeft(), places[j].topLeft()) << i << " on " << j;
    for (std::size_t i = c.distinct + 1; i < nodes.size(); ++i) nodes[i]->DestroyWindow();
    nodes[2]->DestroyWindow();
    QApplication::processEvents();
    EXPECT_EQ(open().topLeft(), places[2].topLeft()) << "a closed window's place is free again";
    for (auto& node : nodes) node->DestroyWindow();
  }
}

// Widened while shown, a list frame keeps its list's right margin and its buttons at the right edge; a frame
// laid out anew before it is shown keeps the designed places.
TEST(ListFrameUi, TheListAndTheButtonsFollowTheRightEdge) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TSystemComponentFrame>()> make;
    int buttons;
  };
  const Case cases[] = {
      {"list frame", [] { return std::make_unique<TSystemComponentFrame>(nullptr); }, 5},
      {"navigable list frame", [] { return std::make_unique<TNavigableSystemComponentFrame>(nullptr, nullptr); }, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<TSystemComponentFrame> frame = c.make();
    frame->show();
    QApplication::processEvents();
    const QRect list = frame->ListView->geometry();
    const QList<QPushButton*> buttons = frame->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(buttons.size(), c.buttons);
    std::vector<QRect> before;
    for (QPushButton* button : buttons) before.push_back(button->geometry());
    frame->resize(frame->width() + 100, frame->height() + 30);
    QApplication::processEvents();
    EXPECT_EQ(frame->ListView->geometry(), list.adjusted(0, 0, 100, 0));
    for (int i = 0; i < buttons.size(); ++i) EXPECT_EQ(buttons[i]->geometry(), before[i].translated(100, 0)) << i;
  }
}

// With Tahoma's own widths every caption fits a 125-pixel button: the buttons stay 125 x 25 at 570 and the
// list 555 wide. Only a substitute font that draws them wider widens the column.
TEST(ListFrameUi, WithTahomaTheButtonsAndTheListKeepTheirDesignedSizes) {
  TNavigableSystemComponentFrame frame(nullptr, nullptr);
  if (QFontInfo(frame.ButtonDefault->font()).family() != QStringLiteral("Tahoma"))
    GTEST_SKIP() << "Tahoma is not installed: the substitute's widths decide";
  EXPECT_EQ(frame.ListView->geometry(), QRect(10, 10, 555, 235));
  for (QPushButton* button : frame.findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) {
    SCOPED_TRACE(button->text().toStdString());
    EXPECT_EQ(button->x(), 570);
    EXPECT_EQ(button->size(), QSize(125, 25));
  }
}
