/*
 * Checks the navigator tree, its mouse and icon handling, and the menus and nodes of a manager.
 * SetTreeView has to come first because it creates the model; a null view is enough for that. The
 * navigator then turns calls about elements into numbered nodes in the model, which the tests
 * inspect directly. CNode, CRecordingView and RecordingPresenter record what they are asked to do,
 * and the later tests drive a CTestManager whose changes must show up in the tree and the menus.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/framework_fakes.h"
#include "framework/screen_registry.h"
#include "framework/system_navigator.h"
#include "support/test_home.h"

namespace {

using Calls = std::vector<std::string>;

// Nodes share one call log by reference, so the log must be declared before them. The caption is
// public so that a test can change it without the navigator being told.
class CNode : public CSystemNavigatorElement {
 public:
  CNode(std::string caption, Calls& calls, std::string icon = "") : caption(std::move(caption)), icon(std::move(icon)), calls(calls) {}
  void ShowPopupMenu() override { calls.push_back(caption + " menu"); }
  void ShowChildPopupMenu(CSystemNavigatorElement* child) override {
    calls.push_back(caption + " child menu " + child->GetCaption());
  }
  void OnOpen() override { calls.push_back(caption + " open"); }
  void OnDoubleClick() override { calls.push_back(caption + " double"); }
  std::string GetCaption() override { return caption; }
  std::string GetIconName() override { return icon; }
  std::string caption;
  std::string icon;
  Calls& calls;
};

class CRecordingView : public CNavigatorTreeView {
 public:
  // Returns the position of this request among the loads so far, so the first name gets 0. The
  // name "missing" is logged too but answers -1, the result of a failed load.
  int AddIconResource(const std::string& name) override {
    loads.push_back(name);
    return name == "missing" ? -1 : static_cast<int>(loads.size()) - 1;
  }
  void ExpandNode(int number) override { expanded.push_back(number); }
  std::vector<std::string> loads;
  std::vector<int> expanded;
};

// Lists the texts in display order. Parent 0 stands for the top level, which has no node of its
// own.
std::vector<std::string> Children(const CTreeviewNavigator& model, int parent) {
  std::vector<std::string> texts;
  for (int row = 0; row < model.ChildCount(parent); ++row) texts.push_back(model.TextOf(model.ChildAt(parent, row)));
  return texts;
}

TEST(SystemNavigator, NothingHappensBeforeATreeView) {
  Calls calls;
  CNode a("A", calls);
  CSystemNavigator navigator;
  navigator.AddRoot(&a);
  navigator.RefreshTexts();
  navigator.Remove(&a);
  EXPECT_EQ(navigator.GetTreeModel(), nullptr);
}

TEST(SystemNavigator, NodesNumbersMovesAndRemoval) {
  Calls calls;
  CNode a("A", calls), b("B", calls), c("C", calls), d("D", calls);
  CRecordingView view;
  CSystemNavigator navigator;
  navigator.SetTreeView(&view);
  auto& model = *navigator.GetTreeModel();

  navigator.AddRoot(&a);
  navigator.AddChild(&a, &b);
  navigator.AddChild(&a, &c);
  navigator.AddChild(&d, &b);  // d has no node: nothing
  // Nodes are numbered from 1 in order of creation, and 0 means that an element has no node. The
  // skipped AddChild used up no number.
  EXPECT_EQ(model.NodeOf(&a), 1);
  EXPECT_EQ(model.NodeOf(&b), 2);
  EXPECT_EQ(model.NodeOf(&c), 3);
  EXPECT_TRUE(model.IsExpanded(1));
  // Adding a child expands its parent, so two successful additions give two requests for node 1.
  EXPECT_EQ(view.expanded, (std::vector<int>{1, 1}));
  EXPECT_EQ(Children(model, 1), (std::vector<std::string>{"B", "C"}));

  navigator.MoveUp(&c);
  EXPECT_EQ(Children(model, 1), (std::vector<std::string>{"C", "B"}));
  // C is already first and B already last, so neither move changes anything. Moves do not wrap
  // around.
  navigator.MoveUp(&c);
  navigator.MoveDown(&b);
  EXPECT_EQ(Children(model, 1), (std::vector<std::string>{"C", "B"}));
  navigator.MoveDown(&c);
  EXPECT_EQ(Children(model, 1), (std::vector<std::string>{"B", "C"}));

  b.caption = "B2";
  navigator.RefreshTexts();
  EXPECT_EQ(Children(model, 1), (std::vector<std::string>{"B2", "C"}));

  navigator.Remove(&a);
  EXPECT_EQ(model.ChildCount(0), 0);
  // The children's nodes went away together with their parent's.
  EXPECT_EQ(model.NodeOf(&b), 0);
  navigator.AddRoot(&d);
  // Numbers 1 to 3 are not given out again after their nodes are removed.
  EXPECT_EQ(model.NodeOf(&d), 4);

  // Clear takes every node away but keeps the records: an element is looked up by its first record, whose
  // node is gone, so every operation on it does nothing, and none of them runs away or throws.
  model.Clear();
  EXPECT_EQ(model.ChildCount(0), 0);
  // This makes node 5, but D's first record still names the vanished node 4. D is therefore
  // visible in the tree while NodeOf answers 0, and the calls below that start from the element
  // find nothing to act on.
  navigator.AddRoot(&d);
  EXPECT_EQ(model.ChildCount(0), 1);
  EXPECT_EQ(model.NodeOf(&d), 0);
  navigator.AddChild(&d, &a);
  EXPECT_EQ(model.ChildCount(5), 0);
  EXPECT_EQ(model.NodeOf(&a), 0);
  navigator.MoveUp(&d);
  navigator.MoveDown(&d);
  navigator.Remove(&d);
  EXPECT_EQ(Children(model, 0), (std::vector<std::string>{"D"}));
}

// A node deleted with its parent's node takes only the parent's record away: an element placed under a second
// tree parent keeps its first record, whose node is gone, so it is then looked up as having no node.
TEST(SystemNavigator, RemovingANodeErasesOnlyItsOwnRecord) {
  Calls calls;
  CNode a("A", calls), b("B", calls), c("C", calls);
  CSystemNavigator navigator;
  navigator.SetTreeView(nullptr);
  auto& model = *navigator.GetTreeModel();
  navigator.AddRoot(&a);
  navigator.AddChild(&a, &b);  // node 2
  navigator.AddRoot(&c);
  navigator.AddChild(&c, &b);  // node 4; b's tree parent is now c
  navigator.Remove(&a);
  EXPECT_EQ(Children(model, 0), (std::vector<std::string>{"C"}));
  EXPECT_EQ(Children(model, 3), (std::vector<std::string>{"B"}));
  // The two directions of lookup differ here: B leads to its first record and the vanished node 2,
  // while node 4 still leads to B. Remove starts from the element, so it leaves node 4 standing.
  EXPECT_EQ(model.NodeOf(&b), 0);
  EXPECT_EQ(model.ElementOf(4), &b);
  navigator.Remove(&b);
  EXPECT_EQ(Children(model, 3), (std::vector<std::string>{"B"}));
}

TEST(SystemNavigator, MouseEventsGoToTheElementOrItsMenuParent) {
  Calls calls;
  CNode a("A", calls), b("B", calls);
  CSystemNavigator navigator;
  navigator.SetTreeView(nullptr);
  auto& model = *navigator.GetTreeModel();
  navigator.AddRoot(&a);
  navigator.AddChild(&a, &b);
  // The menu parent is set separately from the tree parent given to AddChild. It sends B's context
  // menu to A, while A, which has none, shows its own.
  navigator.SetParent(&b, &a);

  model.OnMouseUp(true, 2);
  model.OnMouseUp(false, 2);
  model.OnDoubleClick(2);
  model.OnContextPopup(2);
  model.OnContextPopup(1);
  // An unknown node number and 0, the top level, reach no element, so neither adds a call to the
  // log.
  model.OnContextPopup(99);
  model.OnMouseUp(true, 0);
  EXPECT_EQ(calls, (Calls{"B open", "B double", "A child menu B", "A menu"}));
}

TEST(SystemNavigator, IconsAreLoadedOncePerName) {
  Calls calls;
  CNode a("A", calls, "probe"), b("B", calls, "probe"), c("C", calls), d("D", calls, "missing"),
      e("E", calls, "missing");
  CRecordingView view;
  CSystemNavigator navigator;
  navigator.SetTreeView(&view);
  auto& model = *navigator.GetTreeModel();
  for (CNode* n : {&a, &b, &c, &d, &e}) navigator.AddRoot(n);
  EXPECT_EQ(model.ImageOf(model.NodeOf(&a)), 0);
  // B shares A's image index because the name "probe" was already loaded, so the view is asked for
  // it only once.
  EXPECT_EQ(model.ImageOf(model.NodeOf(&b)), 0);
  EXPECT_EQ(model.ImageOf(model.NodeOf(&c)), -1);
  EXPECT_EQ(model.ImageOf(model.NodeOf(&e)), -1);
  // A failed load is tried again for the next node.
  EXPECT_EQ(view.loads, (std::vector<std::string>{"probe", "missing", "missing"}));
}

// A navigable manager keeps its element nodes under its own node, in display order.
class RecordingPresenter : public CPopupMenuPresenter {
 public:
  // Calls back before returning, as if the user chose at once. A negative choose shows the menu
  // without choosing anything.
  void Popup(const std::vector<std::string>& captions, std::function<void(int)> chosen) override {
    shown = captions;
    if (choose >= 0) chosen(choose);
  }
  std::vector<std::string> shown;
  int choose = -1;
};

TEST(NavigableSystemComponent, NodesFollowTheManager) {
  CSystemNavigator navigator;
  navigator.SetTreeView(nullptr);
  auto& model = *navigator.GetTreeModel();
  CTestManager manager(&navigator);
  manager.SetConfigurationFolder(pelagon_test::MakeTempDir("nodes") + "/");
  manager.SetName("Tests");
  // The manager has no node yet while these are added, so AddAllNodes below has to create the
  // element nodes once the manager is in the tree.
  for (const char* name : {"B", "A", "C"}) manager.AddElement(std::make_shared<CTestElement>(name));
  navigator.AddRoot(&manager);
  manager.AddAllNodes();
  const int root = model.NodeOf(&manager);
  EXPECT_EQ(model.TextOf(root), "Tests");
  EXPECT_EQ(Children(model, root),
            (std::vector<std::string>{"B (Test Element)", "A (Test Element)", "C (Test Element)"}));

  // From B, A, C the order becomes A, B, C, then A, B, C, A [2]. Renaming C to Z and removing B
  // leaves A, Z, A [2], with the tree changed at each step and not rebuilt.
  manager.MoveUp("A");
  manager.AddElement(std::make_shared<CTestElement>("A"));  // appended last as "A [2]"
  manager.RenameElement("C", "Z");
  manager.RemoveElement("B");
  EXPECT_EQ(Children(model, root),
            (std::vector<std::string>{"A (Test Element)", "Z (Test Element)", "A [2] (Test Element)"}));
  EXPECT_EQ(manager.Order(), (std::vector<std::string>{"A", "Z", "A [2]"}));
  manager.RemoveAllNodes();
  EXPECT_EQ(model.ChildCount(root), 0);
}

// An item made by NewItem belongs to the menu but shows only once it is added, at the end.
TEST(PopupMenu, NewItemShowsOnlyOnceAdded) {
  struct Menu : CPopupMenu {
    void Build() override {}
  } menu;
  int clicks = 0;
  // The menu owns the item, so the raw pointer must not be deleted. Positions follow the order of
  // AddItem, not of NewItem.
  CMenuItem* later = menu.NewItem();
  later->Caption = "Later";
  later->OnClick = [&clicks] { clicks += 10; };
  CMenuItem* first = menu.NewItem();
  first->Caption = "First";
  first->OnClick = [&clicks] { ++clicks; };
  EXPECT_TRUE(menu.GetCaptions().empty());
  menu.AddItem(first);
  menu.AddItem(later);
  EXPECT_EQ(menu.GetCaptions(), (std::vector<std::string>{"First", "Later"}));
  menu.Click(1);
  menu.Click(0);
  menu.Click(2);
  // The different steps show which handlers ran: position 1 adds 10, position 0 adds 1, and
  // position 2 is past the end and does nothing.
  EXPECT_EQ(clicks, 11);
}

TEST(NavigableSystemComponent, PopupMenus) {
  ScriptedUser user;
  auto presenter = std::make_shared<RecordingPresenter>();
  CScreenRegistry::SetPopupMenuPresenter(presenter);
  CSystemNavigator navigator;
  // The manager keeps working with the navigator, so the navigator is declared first and destroyed
  // last.
  CTestManager manager(&navigator);
  manager.SetConfigurationFolder(pelagon_test::MakeTempDir("menus") + "/");
  auto a = manager.AddElement(std::make_shared<CTestElement>("A"));
  auto b = manager.AddElement(std::make_shared<CTestElement>("B"));

  presenter->choose = 0;
  manager.ShowPopupMenu();
  EXPECT_EQ(presenter->shown, (std::vector<std::string>{"Configure..."}));
  EXPECT_EQ(manager.configured, 1);
  EXPECT_EQ(manager.GetParentMenu()->GetName(), "");

  // Positions count the separator, so 3 is "Configure..." in the child menu.
  presenter->choose = 3;
  manager.ShowChildPopupMenu(a.get());  // captions are not names: no element, no menu
  EXPECT_EQ(b->configured + a->configured, 0);
  // The manager looks the child up by taking its caption as a name. The default "A (Test Element)"
  // matches no element, so the captions are set equal to the names.
  a->SetCaption("A");
  b->SetCaption("B");
  manager.ShowChildPopupMenu(a.get());
  manager.ShowChildPopupMenu(b.get());
  EXPECT_EQ(presenter->shown, (std::vector<std::string>{"Remove", "Rename", "-", "Configure..."}));
  EXPECT_EQ(a->configured, 1);
  EXPECT_EQ(b->configured, 1);

  presenter->choose = 1;
  user.typed = {"Bee"};
  manager.ShowChildPopupMenu(b.get());
  EXPECT_EQ(b->GetName(), "Bee");

  presenter->choose = 0;
  user.yes = true;
  manager.ShowChildPopupMenu(a.get());
  EXPECT_EQ(user.questions.back(), "Remove A?");
  EXPECT_FALSE(manager.NameExists("A"));
  // This test has no fixture to empty the registry, so it removes its presenter itself to keep it
  // out of later tests.
  CScreenRegistry::Clear();
}

}  // namespace
