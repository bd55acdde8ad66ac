// The host remote service with a link the test plays: sentences are fed to its parser as the device's worker
// would, tasks run on the (headless) GUI thread, and what the service sends is read back from the fake link.
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "devices/device_queued.h"
#include "framework/screen_registry.h"
#include "foundation/log.h"
#include "hostremote/hostremote_messaging.h"
#include "hostremote/hostremote_parser.h"
#include "hostremote/hostremote_screens.h"
#include "hostremote/hostremote_state.h"
#include "hostremote_fakes.h"
#include "hostremote_rig.h"
#include "platform/gui_queue.h"
#include "platform/headless_driver.h"

namespace {

using namespace std::string_literals;
using namespace hostremote_test;

TEST(HostRemoteParser, FramingAndDispatch) {
  const std::string ihr = Host("IHR");
  const std::string lowerCase = "$ZR40HOST,QST,UNITS*0f\r\n";
  const std::string foreignBadSum = "$ZR30HOST,IHR*00\r\n";
  const std::string echoed = "$ZR40REMOTE,RCA*74\r\n";
  const struct {
    const char* name;
    bool checksum;
    std::string input;
    std::vector<std::string> replies;
  } cases[] = {
      {"good sentence", true, ihr, {"STA,ALL,READY,T-7,DEFAULT,6.472,-0.00216,760,0,0,0,0,METRIC"}},
      {"noise before it", true, "xx\r\n\r\nnoise" + ihr, {"STA,ALL,READY,T-7,DEFAULT,6.472,-0.00216,760,0,0,0,0,METRIC"}},
      {"cut short by a new $", true, "$ZR40HOST,QS" + Host("QST,UNITS"), {"STA,UNITS,METRIC"}},
      {"lone LF", true, "\n", {}},
      {"lower-case checksum, checked", true, lowerCase, {"CER,CHKSM,0F,QST,UNITS"}},
      {"lower-case checksum, not checked", false, lowerCase, {"STA,UNITS,METRIC"}},
      {"foreign talker, bad sum, checked", true, foreignBadSum, {"CER,CHKSM,74,IHR"}},
      {"foreign talker, bad sum, not checked", false, foreignBadSum, {"CER,NACMD,74,IHR"}},
      {"own talker echoed", true, echoed, {"CER,NACMD,74,RCA"}},
      {"LF without CR", true, "$ZR40HOST,IHR*73\n", {"CER,NACMD,73,IHR"}},
      {"unknown word", true, Host("XYZ"), {"CER,NACMD," + Xor("ZR40HOST,XYZ") + ",XYZ"}},
      {"too long, then a good one", true, "$" + std::string(600, 'A') + "\r\n" + Host("QST,UNITS"), {"STA,UNITS,METRIC"}},
      {"a run of CR past the limit, then a good one", true,
       "$ZR40HOST,QST,UNITS" + std::string(600, '\r') + "*0F\r\n" + Host("QST,UNITS"), {"STA,UNITS,METRIC"}},
      {"TAB and NUL dropped", true, "$ZR40HOST,QST,\tUN\0ITS*0F\r\n"s, {"STA,UNITS,METRIC"}},
      {"bad argument", true, Host("QST,NOPE"), {"CER,INVAL," + Xor("ZR40HOST,QST,NOPE") + ",$ZR40HOST,QST,NOPE*" + Xor("ZR40HOST,QST,NOPE")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.checksum);
    rig.ToWaitingForHost();
    rig.Feed(c.input);
    EXPECT_EQ(rig.Sent(), c.replies);
  }
  // Byte by byte gives the same as in one piece.
  Rig rig;
  rig.ToWaitingForHost();
  for (char c : ihr) rig.Feed(std::string(1, c));
  EXPECT_EQ(rig.Sent().size(), 1u);
  EXPECT_EQ(rig.State(), "idle");
}

// The checksum switch is read when the link is made: changed while the link runs, it takes effect on the
// next one.
TEST(HostRemoteParser, TheChecksumSwitchHoldsForTheLinksLife) {
  const std::string lowerCase = "$ZR40HOST,QST,UNITS*0f\r\n";
  for (const bool checked : {true, false}) {
    SCOPED_TRACE(checked);
    Rig rig(checked);
    rig.ToWaitingForHost();
    rig.service.GetConfiguration().SetChecksumEnabled(!checked);
    rig.Feed(lowerCase);
    EXPECT_EQ(rig.Sent(), std::vector<std::string>{checked ? "CER,CHKSM,0F,QST,UNITS" : "STA,UNITS,METRIC"});
    auto owned = std::make_unique<CFakeDevice>();
    rig.device = owned.get();
    rig.service.AttachDevice(std::move(owned));
    rig.Feed(lowerCase);
    EXPECT_EQ(rig.Sent(), std::vector<std::string>{checked ? "STA,UNITS,METRIC" : "CER,CHKSM,0F,QST,UNITS"});
  }
}

// The buffer holds 511 characters before the line end: such a sentence is still dispatched; one more printable
// character drops it without a reply.
TEST(HostRemoteParser, LongestSentenceFillsTheBuffer) {
  const struct {
    std::size_t filler;
    std::size_t replies;
  } cases[] = {{507, 1}, {508, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.filler);
    Rig rig;
    rig.ToWaitingForHost();
    rig.Feed("$" + std::string(c.filler, 'A') + "*00\r\n");
    const std::vector<std::string> sent = rig.Sent();
    ASSERT_EQ(sent.size(), c.replies);
    if (c.replies) EXPECT_EQ(sent[0].rfind("CER,CHKSM,", 0), 0u) << sent[0];
  }
}

// A service deleted while its window is open closes that window with it; a form left open would show an
// empty frame and, when closed, reach back into the deleted service.
struct WindowTrace {
  std::vector<std::string> calls;
};

class CTracedFrame : public CElementFrame {
 public:
  explicit CTracedFrame(WindowTrace& trace) : trace_(trace) {}
  ~CTracedFrame() override { trace_.calls.push_back("frame deleted"); }
  void SetParentControl(CScreenParent*) override {}

 private:
  WindowTrace& trace_;
};

class CTracedScreens : public CHostRemoteScreens {
 public:
  explicit CTracedScreens(WindowTrace& trace) : trace_(trace) {}
  void RunConfigurationFrame(CHostRemoteMessaging&) override {}
  CElementFrame* CreateStatusFrame(CHostRemoteMessaging&) override { return new CTracedFrame(trace_); }

 private:
  WindowTrace& trace_;
};

class CTracedForm : public CElementHostForm {
 public:
  CTracedForm(WindowTrace& trace, CSystemElement* element) : trace_(trace), element_(element) {}
  void SetCaption(const std::string&) override {}
  void AttachFrame(CElementFrame*, DefaultPlacement) override {}
  bool IsNormalState() const override { return true; }
  bool IsMinimized() const override { return false; }
  void RestoreNormal() override {}
  void ShowAndRaise() override {}
  void GetPlacement(int& left, int& top, int& width, int& height) const override {
    left = top = 0;
    width = height = 100;
  }
  void Close() override {
    trace_.calls.push_back("form closed");
    element_->CloseWindow();
    delete this;
  }

 private:
  WindowTrace& trace_;
  CSystemElement* element_;
};

TEST(HostRemoteService, DeletedWithItsWindowOpenItClosesTheHostForm) {
  WindowTrace trace;
  CTracedScreens screens(trace);
  CHostRemoteScreens* previous = SetHostRemoteScreens(&screens);
  CScreenRegistry::SetHostFormFactory(
      [&trace](CSystemElement* element) -> CElementHostForm* { return new CTracedForm(trace, element); });
  {
    CFakeApplication app;
    CHostRemoteMessaging service(app, nullptr);
    service.Show();
    ASSERT_TRUE(service.IsWindowOpen());
    ASSERT_NE(service.GetHostForm(), nullptr);
  }
  EXPECT_EQ(trace.calls, (std::vector<std::string>{"frame deleted", "form closed"}));
  CScreenRegistry::Clear();
  SetHostRemoteScreens(previous);
}

// Every sentence, accepted or not, reaches the log; replies too.
TEST(HostRemoteService, LogsSentencesAndStateChanges) {
  Rig rig;
  rig.ToWaitingForHost();
  rig.Feed(Host("IHR"));
  EXPECT_TRUE(rig.LogHas("$ZR40HOST,IHR*73"));
  EXPECT_TRUE(rig.LogHas("$ZR40REMOTE,STA,ALL,"));
  EXPECT_TRUE(rig.LogHas("state change -> old state = waiting for host, new state = idle"));
}

TEST(HostRemoteService, FullQueueDropsTheRestSilently) {
  Rig rig;
  rig.ToWaitingForHost();
  // Thirty rejected sentences before the GUI thread runs any task: one error task each.
  for (int i = 0; i < 30; ++i) {
    const std::string bad = "$ZR40HOST,XYZ*00\r\n";
    rig.service.GetParser()->Parse(bad.data(), static_cast<unsigned>(bad.size()));
  }
  rig.driver->ProcessPending();
  const std::vector<std::string> sent = rig.Sent();
  // The first 25 are answered in order; the last 5 get no reply and no log line.
  ASSERT_EQ(sent.size(), 25u);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "CER,CHKSM," + Xor("ZR40HOST,XYZ") + ",XYZ"), 25);
  EXPECT_FALSE(rig.LogHas("dropped"));
  EXPECT_FALSE(rig.LogHas("OER"));
}

TEST(HostRemoteService, FloodOfBadInputIsAnsweredOrDroppedWithinBounds) {
  Rig rig;
  rig.ToWaitingForHost();
  std::mt19937 random(47);
  std::size_t answered = 0;
  for (int round = 0; round < 200; ++round) {
    std::string junk;
    const int length = static_cast<int>(random() % 700);
    for (int i = 0; i < length; ++i) {
      const unsigned r = random() % 100;
      junk += r < 5 ? '$' : r < 10 ? '\n' : r < 12 ? '*' : static_cast<char>(random() % 256);
    }
    rig.Feed(junk);
    answered += rig.Sent().size();
  }
  // Whatever came in, the machine still answers a good sentence and stands where it stood.
  rig.Feed(Host("QST,UNITS"));
  EXPECT_EQ(rig.Sent(), std::vector<std::string>{"STA,UNITS,METRIC"});
  EXPECT_EQ(rig.State(), "waiting for host");
  EXPECT_GT(answered, 0u);
}

TEST(HostRemoteService, StartingADropForTheHost) {
  const struct {
    const char* name;
    std::int32_t status;
    bool throws;
    std::vector<std::string> replies;
    const char* state;
  } cases[] = {
      {"ready", 4, false, {"STA,PROBE,T-7,DEFAULT,6.472,-0.00216,760", "STA,ZR40,READY", "LLS,LOAD,0"}, "load"},
      {"no status", 0, false, {"OER,0074,0000"}, "idle"},
      {"busy", 2, false, {"OER,0078,0000"}, "idle"},
      {"standby", 3, false, {"OER,0079,0000"}, "idle"},
      {"the start throws", 4, true, {"STA,PROBE,T-7,DEFAULT,6.472,-0.00216,760", "STA,ZR40,READY", "OER,0079,0002"}, "idle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.ToIdle();
    rig.app.unitStatus = c.status;
    rig.app.startThrows = c.throws;
    rig.Feed(Host("IPD,0"));
    EXPECT_EQ(rig.Sent(), c.replies);
    EXPECT_EQ(rig.State(), c.state);
  }
  // The operational error is logged before and after its OER.
  Rig rig;
  rig.ToIdle();
  rig.app.unitStatus = 2;
  rig.Feed(Host("IPD,0"));
  std::vector<std::string> lines;
  for (const std::string& line : rig.LogLines())
    if (line.find("op error") != std::string::npos || line.find("OER") != std::string::npos) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("op error -> error code:120 error id:0"), std::string::npos);
  EXPECT_NE(lines[1].find("$ZR40REMOTE,OER,0078,0000"), std::string::npos);
  // The sentence is logged whole, its CR LF with it: the log keeps it one line, showing the line end as blanks.
  ASSERT_GE(lines[1].size(), 2u);
  EXPECT_EQ(lines[1].substr(lines[1].size() - 2), "  ") << lines[1];
  EXPECT_NE(lines[2].find("op error -> error code:120 error id:0"), std::string::npos);
}

}  // namespace

namespace {

// A task answers its protocol errors itself; whatever else it raises passes through the task runner to the
// GUI thread's boundary, which shows it: the host hears nothing and the machine goes on.
// The clock task holds no copy of its sentence: an error raised while it works is answered as an error
// without a record is, and nothing of the task's own follows.
TEST(HostRemoteService, AnErrorOfTheClockTaskIsAnsweredWithoutAQuote) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<CHostRemoteError>()> error;
    std::vector<std::string> replies;
  };
  const Case cases[] = {
      {"out of sequence", [] { return std::make_shared<CHostRemoteOutOfSequenceError>(); }, {"CER,ISCMD,,"}},
      {"invalid arguments", [] { return std::make_shared<CHostRemoteInvalidArgsError>(); }, {"CER,INVAL,,"}},
      {"operational", [] { return std::make_shared<CHostRemoteOperationalError>(121, 2); }, {"OER,0079,0002"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.ToIdle();
    rig.app.onSetSystemTime = [&c] { throw c.error(); };
    rig.Feed(Host("STD,5,3,2019,14,7,9"));
    EXPECT_EQ(rig.Sent(), c.replies);
    EXPECT_EQ(rig.State(), "idle");
  }
}

// An operational error handed to the service writes its lines (those it took over from its cause, then its
// own) once as it answers OER and once after; its code and value are written as signed numbers.
TEST(HostRemoteService, AnOperationalErrorIsLoggedAroundItsOER) {
  struct CTwoLineError : CError {
   protected:
    void AddOwnMessages() const override {
      AddMessage("cause: first line");
      AddMessage("cause: second line");
    }
  };
  struct Case {
    const char* name;
    std::function<std::shared_ptr<CHostRemoteError>()> error;
    const char* oer;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"negative value", [] { return std::make_shared<CHostRemoteOperationalError>(103, -1); }, "OER,0067,4294967295",
       {"op error -> error code:103 error id:-1"}},
      {"with a cause of two lines",
       [] { return std::make_shared<CHostRemoteOperationalError>(121, 2, CTwoLineError()); }, "OER,0079,0002",
       {"cause: first line", "cause: second line", "op error -> error code:121 error id:2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    rig.ToIdle();
    rig.service.HandleHostRemoteError(c.error());
    rig.Pump();
    EXPECT_EQ(rig.Sent(), std::vector<std::string>{c.oer});
    std::vector<std::string> expected = c.lines;
    expected.push_back(std::string("$ZR40REMOTE,") + c.oer);
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    std::vector<std::string> logged;
    for (const std::string& line : rig.LogLines())
      if (line.find("cause:") != std::string::npos || line.find("op error") != std::string::npos ||
          line.find("OER") != std::string::npos)
        logged.push_back(line);
    ASSERT_EQ(logged.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
      EXPECT_NE(logged[i].find(expected[i]), std::string::npos) << logged[i] << " / " << expected[i];
  }
}

TEST(HostRemoteService, ATaskThatThrowsReachesTheGuiBoundaryUnanswered) {
  struct CThrowingTask : CHostRemoteTask {
    explicit CThrowingTask(int kind) : kind(kind) {}
    void Run(CHostRemoteSession&, CHostRemoteApplication&) override {
      if (kind == 0) throw std::runtime_error("broken task");
      if (kind == 1) throw std::shared_ptr<CError>(new CError());
      throw 47;
    }
    int kind;
  };
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    hostremote_test::Rig rig;
    rig.ToWaitingForHost();
    int shown = 0;
    const platform::DispatchExceptionHook previous =
        platform::SetDispatchExceptionHook([&shown](std::exception_ptr) { ++shown; });
    rig.service.QueueTask(std::make_shared<CThrowingTask>(kind));
    rig.driver->ProcessPending();
    platform::SetDispatchExceptionHook(previous);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(rig.Sent().empty());
    EXPECT_FALSE(rig.LogHas("op error -> error code:121"));
    // The machine goes on.
    rig.Feed(hostremote_test::Host("QST,UNITS"));
    EXPECT_EQ(rig.Sent(), std::vector<std::string>{"STA,UNITS,METRIC"});
  }
}

}  // namespace

namespace {

// Whatever a state's tick raises is written to the log: nothing reaches the host, nothing reaches the GUI
// thread's boundary (whose box would come back at every tick), the state stays and the next tick runs.
TEST(HostRemoteService, ATickThatThrowsIsLoggedAndTheNextTickRuns) {
  const struct {
    int kind;
    const char* logged;
  } cases[] = {{0, "host remote -> tick failed: stage unreadable"},
               {1, nullptr},
               {2, nullptr},
               {3, "host remote -> tick failed"},
               {4, "op error -> error code:104 error id:5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    hostremote_test::Rig rig;
    rig.ToIdle();
    rig.Feed(hostremote_test::Host("IPD,0"));
    ASSERT_EQ(rig.State(), "load");
    rig.Sent();
    int shown = 0;
    const platform::DispatchExceptionHook previous =
        platform::SetDispatchExceptionHook([&shown](std::exception_ptr) { ++shown; });
    rig.app.stageThrows = c.kind;
    rig.Tick();
    platform::SetDispatchExceptionHook(previous);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(rig.Sent(), std::vector<std::string>{});
    if (c.logged) {
      EXPECT_TRUE(rig.LogHas(c.logged));
    }
    EXPECT_FALSE(rig.LogHas("error code:121"));
    EXPECT_EQ(rig.State(), "load");
    rig.app.stageThrows = -1;
    rig.app.drops.begin()->second.stage = 7;
    rig.Tick();
    EXPECT_EQ(rig.State(), "termination");
  }
}

// A burst of sentences within one second: every one is answered, and every sentence received and sent is
// in the log, each once, in the order it came and went.
TEST(HostRemoteService, EverySentenceOfABurstIsAnsweredAndLogged) {
  hostremote_test::Rig rig;
  rig.ToIdle();
  rig.Tick();
  // Fewer lines than the log's display keeps, so that all of them can be read back.
  constexpr int kSentences = 40;
  const std::string question = hostremote_test::Host("QST,UNITS");
  std::string answer;
  for (int i = 0; i < kSentences; ++i) {
    rig.Feed(question);
    if (i == 0) answer = rig.device->sent.back();
  }
  EXPECT_EQ(rig.Sent().size(), static_cast<std::size_t>(kSentences));
  const auto trimmed = [](std::string text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
  };
  std::vector<std::string> logged;
  for (const std::string& line : rig.LogLines())
    if (line.find("$ZR40") != std::string::npos) logged.push_back(line);
  ASSERT_GE(logged.size(), static_cast<std::size_t>(2 * kSentences));
  logged.erase(logged.begin(), logged.end() - 2 * kSentences);
  for (std::size_t i = 0; i < logged.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(logged[i].find(trimmed(i % 2 == 0 ? question : answer)), std::string::npos) << logged[i];
  }
  EXPECT_FALSE(rig.LogHas("not written"));
}

// Every error and every text the device reports reaches the log, however many sentences came in the same
// second: the error that ended a connection is why it ended.
TEST(HostRemoteService, EveryDeviceErrorAndTextIsLogged) {
  struct Case {
    const char* name;
    int sentences;
  };
  for (const Case c : {Case{"quiet second", 0}, Case{"busy second", 30}}) {
    SCOPED_TRACE(c.name);
    hostremote_test::Rig rig;
    rig.ToIdle();
    rig.Tick();
    for (int i = 0; i < c.sentences; ++i) rig.Feed(hostremote_test::Host("QST,UNITS"));
    const auto count = [&](const std::string& text) {
      std::size_t n = 0;
      for (const std::string& line : rig.LogLines()) n += line.find(text) != std::string::npos;
      return n;
    };
    for (int i = 0; i < 3; ++i) {
      rig.device->errors.push_back(std::make_shared<CDeviceWriteQueueFullError>(65536, 70000));
      rig.service.Post(DEVICE_MSG_ERROR);  // as the device's worker tells it
      rig.device->texts.push_back("remote ip info " + std::to_string(i));
      rig.service.Post(DEVICE_MSG_TEXT);
    }
    rig.Pump();
    EXPECT_EQ(count("communication dropped: the peer does not read what is sent (more than 65536 bytes "
                    "waiting; 70000 bytes discarded)"),
              3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(count("remote ip info " + std::to_string(i)), 1u) << i;
  }
}

}  // namespace
