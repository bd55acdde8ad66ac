/*
 * Drives a CLocationInputNavigator through its public calls and watches what reaches the view, the
 * popup menu and the settings screens. The fixture puts scripted replacements for these three into
 * program-wide registries before a test body runs and takes them out afterwards. A test sets what
 * the user would choose (a menu entry, a file name), pops the menu up and then reads the recorded
 * calls and the state of the input behind the navigator. The last test writes the navigator to a
 * file and compares bytes after loading it into a second one.
 */
#include "location/location_input_navigator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devices/comm_socket_configuration.h"
#include "devices/device_serial_configuration.h"
#include "framework/screen_registry.h"
#include "location/location_test_support.h"
#include "platform/headless_driver.h"
#include "support/record_bytes.h"
#include "support/test_home.h"

namespace {

using location_test::Sentence;

class CountingFrame : public CElementFrame {
 public:
  void OnNewData() override { ++newData; }
  void Refresh() override { ++refreshes; }
  void SetParentControl(CScreenParent*) override {}
  int newData = 0;
  int refreshes = 0;
};

// Logs each request as one string in asked, so a test can compare title and filter together; an
// empty file plays the user cancelling the file dialog.
class ScriptedScreens : public CLocationInputScreens {
 public:
  std::string SelectSentenceFile(const std::string& title, const std::string& filter) override {
    asked.push_back(title + "|" + filter);
    return file;
  }
  void ShowSettings(CLocationInput&, const std::string& title) override { asked.push_back("settings " + title); }
  std::string file;
  std::vector<std::string> asked;
};

// Runs the choice inside the popup call itself, so the command is over when ShowPopupMenu returns.
// With pick at -1 nothing is chosen and the menu is merely recorded.
class ScriptedMenu : public CPopupMenuPresenter {
 public:
  void Popup(const std::vector<std::string>& captions, std::function<void(int)> chosen) override {}
  void PopupWithStates(const std::vector<std::string>& c, const std::vector<bool>& e,
                       std::function<void(int)> chosen) override {
    // Recorded before the choice runs: after picking kEnable the captions still describe the input
    // as it was, and seeing "Disable" takes a second popup.
    captions = c;
    enabled = e;
    if (pick >= 0) chosen(pick);
  }
  std::vector<std::string> captions;
  std::vector<bool> enabled;
  int pick = -1;
};

class NavigatorTest : public ::testing::Test {
 protected:
  NavigatorTest() {
    SetLocationInputScreens(&screens);
    CScreenRegistry::SetPopupMenuPresenter(menu);
    CScreenRegistry::RegisterFrame(kLocationInputFrameKind, [this](CSystemElement*) -> CElementFrame* {
      // The fixture keeps a plain pointer to look at the counters and does not delete the frame.
      frame = new CountingFrame;
      return frame;
    });
  }
  // This body runs before the members are destroyed, so the registries let go of screens, menu and
  // the lambda holding this while those still exist.
  ~NavigatorTest() override {
    SetLocationInputScreens(nullptr);
    CScreenRegistry::Clear();
  }

  platform::HeadlessDriver driver;
  ScriptedScreens screens;
  std::shared_ptr<ScriptedMenu> menu = std::make_shared<ScriptedMenu>();
  CountingFrame* frame = nullptr;
  // Declared last and therefore destroyed first, while the menu, the screens and the driver are
  // still there.
  CLocationInputNavigator navigator;
};

TEST_F(NavigatorTest, TheNodeIsLocationInputWhateverNameTheFileHolds) {
  std::istringstream file(Record("SYSELMNTNM", "Something else"), std::ios::binary);
  navigator.ReadFrom(file);
  for (const std::string& text : {navigator.GetName(), navigator.GetCaption(), navigator.GetTypeName(),
                                  navigator.GetWindowTitle()})
    EXPECT_EQ(text, "Location Input");
  EXPECT_EQ(navigator.GetIconName(), "LOCATIONINPUTICON");
  // The node's own configure command is the element's: only the menu's "Configure..." opens the settings.
  EXPECT_FALSE(navigator.Configure());
  EXPECT_TRUE(screens.asked.empty());
}

TEST_F(NavigatorTest, NotificationsReachTheOpenView) {
  CScreenParent parent;
  navigator.ShowInParent(&parent);
  ASSERT_NE(frame, nullptr);
  struct Case {
    std::uint32_t message;
    int newData, refreshes;
  };
  const Case cases[] = {{2025, 1, 0}, {2026, 0, 1}, {2027, 0, 1}, {2028, 0, 1}, {2029, 0, 0}, {2030, 0, 0}};
  for (const Case& c : cases) {
    // Without the reset the row for 2026 would still see the one OnNewData call that 2025 caused.
    frame->newData = frame->refreshes = 0;
    navigator.HandleMessage(c.message, 0, 0);
    EXPECT_EQ(frame->newData, c.newData) << c.message;
    EXPECT_EQ(frame->refreshes, c.refreshes) << c.message;
  }
}

TEST_F(NavigatorTest, TheMenuFollowsTheInputAndPlaysATextFileIn) {
  CLocationInput& input = *navigator.GetLocationInput();
  navigator.ShowPopupMenu();
  // The separator takes a place of its own in both lists, so "Configure..." has index 4 and
  // enabled[1] below is "Read From File...".
  EXPECT_EQ(menu->captions, (std::vector<std::string>{"Enable", "Read From File...", "Clear Messages", "-", "Configure..."}));
  EXPECT_EQ(menu->enabled, (std::vector<bool>{true, true, true, true, true}));

  // A file of 30 GGA sentences, one with a bad checksum in between, read through the menu.
  screens.file = pelagon_test::MakeTempDir("nmea") + "/gga.txt";
  {
    // The inner block closes the stream, so the whole file is on disk before the menu reads it.
    std::ofstream out(screens.file, std::ios::binary);
    for (int i = 0; i < 30; ++i) {
      // Starting at 10 keeps the time six characters long: 120010 for i = 0 up to 120039 for i =
      // 29, which is why the latest second is 39.
      out << Sentence("GPGGA,1200" + std::to_string(10 + i) + ",4807.038,N,01131.000,E,1,08,0.9,545.4,M,,M,,") << "\r\n";
      // The same text sums to 47, so *48 is refused and the count stays at 30 instead of 31.
      if (i == 10) out << "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*48\r\n";
    }
  }
  menu->pick = CLocationInputPopupMenu::kReadFromFile;
  navigator.ShowPopupMenu();
  EXPECT_EQ(screens.asked.back(), "Location Input from text file|NMEA GPS Messages (*.txt)|*.TXT");
  EXPECT_EQ(input.GetRecordCount(), 30u);
  CLocationInputRecord latest;
  ASSERT_TRUE(input.GetLatestRecord(latest, 60));
  EXPECT_EQ(latest.GetSecond(), 39);

  // Cancelled choice: nothing.
  screens.file.clear();
  navigator.ShowPopupMenu();
  EXPECT_EQ(input.GetRecordCount(), 30u);

  // Clear Messages empties the list; Configure... opens the settings.
  menu->pick = CLocationInputPopupMenu::kClearMessages;
  navigator.ShowPopupMenu();
  EXPECT_EQ(input.GetRecordCount(), 0u);
  menu->pick = CLocationInputPopupMenu::kConfigure;
  navigator.ShowPopupMenu();
  EXPECT_EQ(screens.asked.back(), "settings Location Input");

  // While enabled: "Disable", and no file can be read.
  const std::uint16_t port = location_test::FreeUdpPort();
  input.SetUDPInput();
  input.GetUDPConfiguration().ParseIPAddress("127.0.0.1");
  input.GetUDPConfiguration().SetPort(port);
  // One command serves both ways: picked while disabled it enables the input, and picked again
  // below it disables it.
  menu->pick = CLocationInputPopupMenu::kEnable;
  navigator.ShowPopupMenu();
  ASSERT_TRUE(input.IsEnabled());
  menu->pick = -1;
  navigator.ShowPopupMenu();
  EXPECT_EQ(menu->captions[0], "Disable");
  EXPECT_FALSE(menu->enabled[1]);
  menu->pick = CLocationInputPopupMenu::kEnable;
  navigator.ShowPopupMenu();
  EXPECT_FALSE(input.IsEnabled());
}

TEST_F(NavigatorTest, LocationInputCfgIsWrittenAndReadBackByteForByte) {
  CLocationInput& input = *navigator.GetLocationInput();
  input.EnableDBT();
  input.EnableZDA();
  input.SetSerialInput();
  input.GetSerialConfiguration().SetBaudRate(4800);
  input.GetSerialConfiguration().SetPort(3);
  const std::string folder = pelagon_test::MakeTempDir("config");
  const std::string path = folder + "/locationinput.cfg";
  ASSERT_TRUE(WriteSystemElementFile(navigator, path));
  auto bytesOf = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string written = bytesOf(path);
  // The element's own records come first, the input's settings after them.
  std::ostringstream settings(std::ios::binary);
  input.WriteTo(settings);
  // Also guards the subtraction below: with a shorter file the unsigned difference would wrap and
  // substr would throw.
  ASSERT_GT(written.size(), settings.str().size());
  EXPECT_EQ(written.substr(written.size() - settings.str().size()), settings.str());
  // find gives the first match, so no LOCINPT record stands among the element's own records.
  EXPECT_EQ(written.find("<TNX>LOCINPT"), written.size() - settings.str().size());

  CLocationInputNavigator loaded;
  loaded.LoadFromFile(path);
  EXPECT_TRUE(loaded.GetLocationInput()->IsSerialInput());
  EXPECT_TRUE(loaded.GetLocationInput()->IsDBTEnabled());
  const std::string again = folder + "/again.cfg";
  ASSERT_TRUE(WriteSystemElementFile(loaded, again));
  // Comparing the bytes also covers settings not asked for by name above, such as baud rate 4800
  // and port 3.
  EXPECT_EQ(bytesOf(again), written);
}

}  // namespace
