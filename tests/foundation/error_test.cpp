/*
 * Checks how an error builds its list of text lines and how errors are thrown, caught and turned
 * into one string. A subclass supplies its own lines through AddOwnMessages, while AddMessages
 * takes over the lines of a cause, which come first. Lines, begin, end and GetErrorText all read
 * that list and must agree on it, whether it is read once or twice, before or after a copy, or on
 * two threads. The last tests cover the pointer type an error is thrown as, and the text made from
 * a captured exception.
 */
#include "foundation/error.h"

#include <cerrno>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// A failed system call's error takes its code from errno when it is made, never from an argument; the socket
// and serial errors are also made from a given code.
static_assert(std::is_default_constructible_v<CWin32Error> && !std::is_constructible_v<CWin32Error, int>);
static_assert(std::is_constructible_v<CSocketError, int> && std::is_constructible_v<CSerialError, int>);

// Adds one line chosen by the test, which makes wrapping easy to follow: it stands after the lines
// taken over with AddMessages.
class CContextError : public CError {
 public:
  explicit CContextError(std::string line) : line_(std::move(line)) {}

 protected:
  void AddOwnMessages() const override { AddMessage(line_); }

 private:
  std::string line_;
};

// Belongs to the non-fatal branch, so ThrowError has to choose the other pointer type for it.
class CRecoverable : public CNonFatalError {
 protected:
  void AddOwnMessages() const override { AddMessage("recoverable"); }
};

TEST(ErrorTest, ClassesGiveTheirLines) {
  // errno is set just before the error is made and cleared right after, while the lines are read
  // later. The expected id 104 can therefore come only from a code captured during construction.
  errno = ECONNRESET;
  CSocketSendError send;
  errno = 0;
  const std::string reset = "Connection reset by peer";
  struct Case {
    const char* name;
    Lines actual;
    Lines expected;
  };
  // The comma expressions set errno and then construct the error, so nothing runs in between that
  // could change errno. The ids are Linux errno values, for example 104 for ECONNRESET. 99999 has
  // no system text and gives the fallback line.
  const Case cases[] = {
      {"send", send.Lines(),
       {"error sending data (send or sendto) using socket", "windows error id: 104", reset}},
      {"create", (errno = EMFILE, CSocketCreateError()).Lines(),
       {"error creating socket", "windows error id: 24", "Too many open files"}},
      {"connect", CSocketConnectError(ECONNREFUSED).Lines(),
       {"error connecting socket to ip address", "windows error id: 111", "Connection refused"}},
      {"bind", (errno = EADDRINUSE, CSocketBindError()).Lines(),
       {"error binding socket to ip address", "windows error id: 98", "Address already in use"}},
      {"nonblocking", (errno = EBADF, CSocketSetNonBlockingError()).Lines(),
       {"error setting socket to non-blocking", "windows error id: 9", "Bad file descriptor"}},
      {"recv", CSocketRecvError(ECONNRESET).Lines(),
       {"error receiving data (recv or recvfrom) using socket", "windows error id: 104", reset}},
      {"socket", CSocketError(ECONNRESET).Lines(), {"windows error id: 104", reset}},
      {"nonfatal socket", CNonFatalSocketError(ECONNRESET).Lines(), {"windows error id: 104", reset}},
      {"win32 unknown code", (errno = 99999, CWin32Error()).Lines(),
       {"windows api error", "windows error id: 99999", "error message not available"}},
      {"win32", (errno = ENOENT, CWin32Error()).Lines(),
       {"windows api error", "windows error id: 2", "No such file or directory"}},
      {"nonfatal win32", (errno = EACCES, CNonFatalWin32Error()).Lines(),
       {"windows error id: 13", "Permission denied"}},
      {"serial", CSerialError(EIO).Lines(), {"windows error id: 5", "Input/output error"}},
      {"file", CFileNoOpenError("x.cfg").Lines(), {"unable to open file: x.cfg"}},
      {"plain", CError().Lines(), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;
}

TEST(ErrorTest, ErrnoTextStaysInTheCLocaleAndReadingTwiceDoesNotDuplicate) {
  CSocketSendError error = (errno = EPIPE, CSocketSendError());
  // A read that appended to a kept list would show up here, since the second and third reads would
  // hold the lines more than once.
  const Lines first = error.Lines();
  EXPECT_EQ(first, error.Lines());
  Lines iterated(error.begin(), error.end());
  EXPECT_EQ(first, iterated);
  EXPECT_EQ(first.back(), "Broken pipe");
}

TEST(ErrorTest, WrappingKeepsCauseFirstOrderAndCopiesKeepTheText) {
  CFileNoOpenError cause("a.cfg");
  CContextError middle("loading settings");
  // Wrapping twice: middle puts the cause before its own line, then outer puts both of those
  // before its own, giving cause, middle, outer.
  middle.AddMessages(cause);
  CContextError outer("starting up");
  outer.AddMessages(middle);
  EXPECT_EQ(outer.Lines(), (Lines{"unable to open file: a.cfg", "loading settings", "starting up"}));
  EXPECT_EQ(GetErrorText(outer), "unable to open file: a.cfg loading settings starting up ");

  const CError copy(outer);  // a plain CError of a subclass object keeps the whole text
  EXPECT_EQ(copy.Lines(), outer.Lines());
  // Adding middle to outer left middle itself unchanged, so the assigned error has two lines and
  // not three.
  CError assigned;
  assigned = middle;
  EXPECT_EQ(assigned.Lines(), (Lines{"unable to open file: a.cfg", "loading settings"}));
}

// One error handed to two threads (a unit's worker throws it while the GUI thread shows it): each is handed
// its own copy, and each copy reads the whole text however the two threads interleave.
TEST(ErrorTest, CopiesHandedToTwoThreadsReadTheWholeText) {
  const Lines expected = {"error connecting socket to ip address", "windows error id: 111", "Connection refused",
                          "reading the ring"};
  // Each round makes fresh copies that the test has not read before the two threads start.
  for (int round = 0; round < 50; ++round) {
    auto thrown = std::make_shared<CContextError>("reading the ring");
    thrown->AddMessages(CSocketConnectError(ECONNREFUSED));
    const CError handed[2] = {CError(*thrown), CError(*thrown)};
    // Each thread writes just its own element and the sum is read after both joins, so plain ints
    // are enough.
    int mismatches[2] = {0, 0};
    const auto reader = [&](int which) {
      for (int i = 0; i < 20; ++i) {
        const CError copy(handed[which]);
        CError assigned;
        assigned = handed[which];
        const Lines iterated(handed[which].begin(), handed[which].end());
        if (copy.Lines() != expected || assigned.Lines() != expected || iterated != expected ||
            handed[which].Lines() != expected)
          ++mismatches[which];
      }
    };
    std::thread gui(reader, 0);
    std::thread worker(reader, 1);
    gui.join();
    worker.join();
    ASSERT_EQ(mismatches[0] + mismatches[1], 0) << "round " << round;
  }
}

// Taking over another error after the text was read: the next read has the new lines in front.
TEST(ErrorTest, LinesTakenOverAfterAReadAreRead) {
  CContextError error("outer");
  EXPECT_EQ(error.Lines(), (Lines{"outer"}));
  error.AddMessages(CFileNoOpenError("a.cfg"));
  EXPECT_EQ(error.Lines(), (Lines{"unable to open file: a.cfg", "outer"}));
  EXPECT_EQ(Lines(error.begin(), error.end()), (Lines{"unable to open file: a.cfg", "outer"}));
  // An error that was already read as empty must take the whole list on assignment; the earlier
  // empty result may not stick.
  CError plain;
  EXPECT_EQ(plain.Lines(), Lines{});
  plain = error;
  EXPECT_EQ(plain.Lines(), (Lines{"unable to open file: a.cfg", "outer"}));
}

// Either end of the list may be asked for first; both belong to one built list.
TEST(ErrorTest, EndTakenBeforeBeginSpansTheSameList) {
  CContextError error("outer");
  error.AddMessages(CFileNoOpenError("a.cfg"));
  const auto end = error.end();
  const auto begin = error.begin();
  EXPECT_EQ(Lines(begin, end), (Lines{"unable to open file: a.cfg", "outer"}));
}

TEST(ErrorTest, ErrorTextJoinsLinesWithTrailingBlanks) {
  // Each line is followed by one blank, the last one included, so two lines give "a b " and an
  // error without lines gives an empty string.
  CContextError a("a");
  CContextError b("b");
  b.AddMessages(a);
  EXPECT_EQ(GetErrorText(b), "a b ");
  EXPECT_EQ(GetErrorText(CError()), "");
}

TEST(ErrorTest, ThrownPointerTypeFollowsTheKind) {
  bool fatalCaught = false;
  // To a catch clause, shared pointers to related classes are unrelated types, so a handler
  // matches only the exact pointer type thrown. CFileNoOpenError must therefore arrive as
  // shared_ptr<CError>, not as a pointer to its own class.
  try {
    ThrowError<CFileNoOpenError>("y.cfg");
  } catch (const std::shared_ptr<CNonFatalError>&) {
    FAIL() << "a fatal error must not reach the non-fatal handler";
  } catch (const std::shared_ptr<CError>& e) {
    fatalCaught = true;
    EXPECT_EQ(GetErrorText(*e), "unable to open file: y.cfg ");
  }
  EXPECT_TRUE(fatalCaught);

  // The same with the handlers swapped: CRecoverable has to arrive as shared_ptr<CNonFatalError>,
  // although the object is of a further derived class.
  bool nonFatalCaught = false;
  try {
    ThrowError<CRecoverable>();
  } catch (const std::shared_ptr<CError>&) {
    FAIL() << "a non-fatal error must not reach the fatal handler";
  } catch (const std::shared_ptr<CNonFatalError>& e) {
    nonFatalCaught = true;
    EXPECT_EQ(GetErrorText(*e), "recoverable ");
  }
  EXPECT_TRUE(nonFatalCaught);

  try {
    // The context error takes over the cause's lines before its own and is thrown as the fatal
    // pointer type.
    RethrowWithContext<CContextError>(CFileNoOpenError("z.cfg"), "while loading");
  } catch (const std::shared_ptr<CError>& e) {
    EXPECT_EQ(e->Lines(), (Lines{"unable to open file: z.cfg", "while loading"}));
  }
}

TEST(ErrorTest, ExceptionTextAtADispatchBoundary) {
  // Keeps whatever the callable throws as an exception_ptr, so the text is made after the handler
  // has ended. A callable that returns normally gives a null pointer.
  const auto captured = [](auto thrower) {
    try {
      thrower();
    } catch (...) {
      return std::current_exception();
    }
    return std::exception_ptr();
  };
  // The program's own errors keep the trailing blank of GetErrorText, a standard exception gives
  // its what() text as it is, and a thrown int gets a fixed text.
  EXPECT_EQ(GetExceptionText(captured([] { ThrowError<CFileNoOpenError>("a"); })), "unable to open file: a ");
  EXPECT_EQ(GetExceptionText(captured([] { ThrowError<CRecoverable>(); })), "recoverable ");
  EXPECT_EQ(GetExceptionText(captured([] { throw std::runtime_error("boom"); })), "boom");
  EXPECT_EQ(GetExceptionText(captured([] { throw 42; })), "unknown exception");
}

}  // namespace
