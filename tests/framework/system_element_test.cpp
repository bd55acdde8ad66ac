/*
 * Checks how an element names, numbers, stores and shows itself. The plain tests drive a
 * CSystemElement alone, through string streams or files in a temporary folder. The window tests
 * register a scripted frame and host form in CScreenRegistry, and both append to one shared Trace,
 * so a test can compare the exact order in which the element drives them. The registry is reached
 * through static calls and outlives a test, so the fixture empties it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "framework/screen_registry.h"
#include "framework/system_element.h"
#include "support/test_home.h"
#include "framework/framework_fakes.h"

namespace {

// The expected ids are relative to the first one because elements made by other tests in the same
// process take ids too. Destroying the first element must not give its id back.
TEST(SystemElement, IdsGrowAndAreNeverReused) {
  int first;
  {
    CSystemElement a;
    first = a.GetId();
  }
  CSystemElement b;
  CSystemElement c("x");
  EXPECT_EQ(b.GetId(), first + 1);
  EXPECT_EQ(c.GetId(), first + 2);
}

TEST(SystemElement, CaptionAndWindowTitle) {
  CSystemElement e("Sample");
  EXPECT_EQ(e.GetCaption(), "Sample (System Element)");
  EXPECT_EQ(e.GetWindowTitle(), "[System Element] Sample");
  EXPECT_EQ(e.GetDefaultName(), "System Element");
  EXPECT_EQ(e.GetFileExtension(), ".cfg");
  // Only the part after the bracketed default name is replaced here, whereas SetCaption below
  // replaces the whole caption, suffix included.
  e.SetWindowTitle("Run 3");
  EXPECT_EQ(e.GetWindowTitle(), "[System Element] Run 3");
  e.SetCaption("Probe A");
  EXPECT_EQ(e.GetCaption(), "Probe A");
}

TEST(SystemElement, WritesItsSixRecords) {
  CSystemElement e("Sample");
  std::ostringstream out(std::ios::binary);
  e.WriteTo(out);
  // SYSELMNTID holds the open-window flag, zero for closed, and not the number from GetId. The
  // four -1 values are what an element without a stored placement writes.
  const std::string expected = Record("SYSELMNTNM", "Sample") + Record("SYSELMNTID", std::string(1, '\0')) +
                               Record("SYSELMNTXP", Int32(-1)) + Record("SYSELMNTYP", Int32(-1)) +
                               Record("SYSELMNTDW", Int32(-1)) + Record("SYSELMNTDH", Int32(-1));
  // The literal pins the size independently of the Record helper that builds the expected text.
  // Keys take 6 * 10 = 60 bytes and payloads 6 + 1 + 4 * 4 = 23, which leaves 54 bytes, or 9 for
  // each record, as framing.
  EXPECT_EQ(out.str().size(), 137u);
  EXPECT_EQ(out.str(), expected);
}

TEST(SystemElement, ReadsWhatIsThereAndKeepsTheRest) {
  CSystemElement e;
  // One known record is enough for the load to count as successful, although the other five are
  // absent and keep their defaults.
  std::istringstream in(Record("SYSELMNTNM", "Only"), std::ios::binary);
  e.ReadFrom(in);
  EXPECT_EQ(e.GetName(), "Only");
  EXPECT_FALSE(e.IsWindowOpen());
  EXPECT_TRUE(e.HasNoWindowPlacement());
  EXPECT_TRUE(e.LastLoadSucceeded());

  CSystemElement f("Keep");
  std::istringstream other(Record("OTHERKEY__", "x"), std::ios::binary);
  f.ReadFrom(other);
  EXPECT_EQ(f.GetName(), "Keep");
  EXPECT_FALSE(f.LastLoadSucceeded());
}

TEST(SystemElement, FileRoundTripAndMissingFiles) {
  const std::string dir = pelagon_test::MakeTempDir("element");
  CSystemElement a("Alpha");
  ASSERT_TRUE(WriteSystemElementFile(a, dir + "/a.cfg"));
  CSystemElement b;
  b.LoadFromFile(dir + "/a.cfg");
  EXPECT_EQ(b.GetName(), "Alpha");
  EXPECT_TRUE(b.LastLoadSucceeded());

  // A failed load leaves the name from the previous load in place but turns the success flag from
  // true to false.
  b.LoadFromFile(dir + "/missing.cfg");
  EXPECT_EQ(b.GetName(), "Alpha");
  EXPECT_FALSE(b.LastLoadSucceeded());
  b.LoadFromFileRegistered(dir + "/missing.cfg");
  EXPECT_EQ(b.GetName(), "Alpha");
  CSystemElement c;
  c.LoadFromFileRegistered(dir + "/a.cfg");
  EXPECT_EQ(c.GetName(), "Alpha");
  // A path through a regular file cannot be created, even as root.
  EXPECT_FALSE(WriteSystemElementFile(a, dir + "/a.cfg/inside.cfg"));
}

// Scripted screens: a frame and a host form that record what the element asks of them.
struct Trace {
  std::vector<std::string> calls;
};

// The destructor writes to the trace as well, so the Trace must outlive the frame.
class CScriptedFrame : public CElementFrame {
 public:
  explicit CScriptedFrame(Trace& t) : t(t) {}
  ~CScriptedFrame() override { t.calls.push_back("frame deleted"); }
  void OnNewData() override { t.calls.push_back("OnNewData"); }
  void Refresh() override { t.calls.push_back("Refresh"); }
  void OnElementAdded(CSystemElement*) override { t.calls.push_back("OnElementAdded"); }
  void OnElementRemoved(int) override { t.calls.push_back("OnElementRemoved"); }
  void SetParentControl(CScreenParent* p) override { t.calls.push_back(p ? "parent" : "no parent"); }
  Trace& t;
};

class CScriptedForm : public CElementHostForm {
 public:
  CScriptedForm(Trace& t, CSystemElement* e) : t(t), e(e) {}
  void SetCaption(const std::string& text) override { t.calls.push_back("caption " + text); }
  void AttachFrame(CElementFrame*, DefaultPlacement p) override {
    t.calls.push_back(p == DefaultPlacement::FrameSize ? "attach frame size" : "attach fill");
  }
  bool IsNormalState() const override { return normal; }
  bool IsMinimized() const override { return minimized; }
  void RestoreNormal() override { t.calls.push_back("restore"); }
  void ShowAndRaise() override { t.calls.push_back("show"); }
  void GetPlacement(int& l, int& tp, int& w, int& h) const override {
    l = 10;
    tp = 20;
    w = 300;
    h = 200;
  }
  // The element is told first, while the form can still answer its calls, and the form deletes
  // itself last. It must therefore be created with new, and no pointer to it may be used after
  // Close returns.
  void Close() override {
    t.calls.push_back("close");
    e->CloseWindow();
    delete this;
  }
  Trace& t;
  CSystemElement* e;
  bool normal = true;
  bool minimized = false;
};

class SystemElementWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    CScreenRegistry::RegisterFrame("SystemElement", [this](CSystemElement*) { return new CScriptedFrame(trace); });
    // The element creates its own host form, so the factory also keeps the pointer to let a test
    // change the form's state or close it.
    CScreenRegistry::SetHostFormFactory([this](CSystemElement* e) {
      form = new CScriptedForm(trace, e);
      return form;
    });
  }
  // Both factories capture the fixture, so they have to leave the registry before it is destroyed.
  // Tests that expect no screens also rely on this.
  void TearDown() override { CScreenRegistry::Clear(); }
  Trace trace;
  CScriptedForm* form = nullptr;
};

TEST_F(SystemElementWindow, ShowTwiceMakesOneWindowAndClosingStoresThePlacement) {
  CSystemElement e("Sample");
  e.Show();
  EXPECT_TRUE(e.IsWindowOpen());
  // A second Show on a minimised form restores and raises it. No second "attach" entry appears,
  // which proves that the window was reused.
  form->minimized = true;
  e.Show();
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"attach frame size", "show", "restore", "show"}));
  trace.calls.clear();

  e.NotifyFrameUpdated();
  e.RefreshFrame();
  e.SetName("Renamed");
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"OnNewData", "Refresh", "caption [System Element] Renamed"}));
  trace.calls.clear();

  form->minimized = false;
  e.DestroyWindow();
  // The frame is detached and deleted before the form closes. The placement read below comes from
  // the element, since the form no longer exists by then.
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"no parent", "frame deleted", "close"}));
  EXPECT_FALSE(e.IsWindowOpen());
  int l, t, w, h;
  e.GetWindowPlacement(l, t, w, h);
  EXPECT_EQ(std::vector<int>({l, t, w, h}), std::vector<int>({10, 20, 300, 200}));

  trace.calls.clear();
  e.NotifyFrameUpdated();  // closed: nothing
  EXPECT_TRUE(trace.calls.empty());
}

TEST_F(SystemElementWindow, ClosingAMaximisedFormStoresNothing) {
  CSystemElement e("Sample");
  e.ShowFillingWorkspace();
  EXPECT_EQ(trace.calls.front(), "attach fill");
  form->normal = false;
  // Closing starts from the form here, not from the element, which learns of it through
  // CloseWindow. As the form is not in its normal state, its 10, 20, 300, 200 are not kept.
  form->Close();
  EXPECT_FALSE(e.IsWindowOpen());
  EXPECT_TRUE(e.HasNoWindowPlacement());
}

TEST(SystemElementNoScreens, ShowWithoutScreensShowsNothing) {
  CSystemElement e("Sample");
  e.Show();
  EXPECT_FALSE(e.IsWindowOpen());
  EXPECT_EQ(e.GetFrame(), nullptr);
}

}  // namespace

namespace {

TEST_F(SystemElementWindow, AnElementStoredOpenOpensWhenItsNavigableManagerAddsIt) {
  auto element = std::make_shared<CTestElement>();
  std::istringstream stored(Record("SYSELMNTNM", "Open") + Record("SYSELMNTID", std::string(1, '\1')),
                            std::ios::binary);
  element->ReadFrom(stored);
  // After reading, the flag says open although no frame exists yet. The window itself is made when
  // the manager adds the element.
  ASSERT_TRUE(element->IsWindowOpen());
  ASSERT_EQ(element->GetFrame(), nullptr);
  CTestManager manager;
  manager.AddElement(element);
  EXPECT_NE(element->GetFrame(), nullptr);
  EXPECT_NE(form, nullptr);
  // Destroying the manager closes the windows of its elements.
}

}  // namespace

namespace {

TEST_F(SystemElementWindow, ShownInAParentThereIsNoHostForm) {
  CSystemElement e("Sample");
  CScreenParent parent;
  e.ShowInParent(&parent);
  EXPECT_TRUE(e.IsWindowOpen());
  EXPECT_EQ(e.GetHostForm(), nullptr);
  e.NotifyFrameElementAdded(&e);
  e.NotifyFrameElementRemoved(1);
  // Showing it in a host form first destroys the window it had.
  e.ShowFrameInHostForm(e.CreateCurrentFrame(), DefaultPlacement::FillWorkspace);
  EXPECT_NE(e.GetHostForm(), nullptr);
  // The new frame is created as an argument, before the call, so two frames exist for a moment.
  // The old one is detached and deleted before the new one is attached.
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"parent", "OnElementAdded", "OnElementRemoved", "no parent",
                                                   "frame deleted", "attach fill", "show"}));
  e.ShowFrameInHostForm(nullptr, DefaultPlacement::FrameSize);  // nothing
  EXPECT_TRUE(e.IsWindowOpen());
}

}  // namespace
