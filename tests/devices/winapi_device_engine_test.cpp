#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <poll.h>
#include <string>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "device_test_support.h"
#include "devices/device_winapi_device.h"

namespace winapi_device_engine_test {

using device_test::Recorder;

constexpr std::uint32_t kWait = 10000;

// A handle object whose reads and writes complete when the test says so, so that the engine can be given
// exactly the events it must choose between.
class FakeCommunication : public CWinAPICommunication {
 public:
  struct Write {
    std::string bytes;
    int readsBefore;  // reads completed when the write was started
  };
  // Called on the worker thread in StartWrite, after the write was recorded (and completed, unless held).
  std::function<void(const std::string&)> onWrite;
  // From the first write on, this many reads complete one byte each as soon as they are started.
  int streamedReads = 0;
  // Writes stay pending for good (a line that takes nothing).
  bool holdWrites = false;
  // StartWrite raises, as a port that refuses the write does.
  bool failWrites = false;
  // Taking a completed read raises, as a port whose read failed does.
  bool failReads = false;

  FakeCommunication() {
    if (::pipe(stuck_) != 0) stuck_[0] = stuck_[1] = -1;
  }
  ~FakeCommunication() override {
    for (int fd : stuck_)
      if (fd >= 0) ::close(fd);
  }

  void Open(const platform::EventHandle&) override {}
  int Close() override { return -1; }
  void StartRead() override {
    std::lock_guard<std::mutex> guard(mutex_);
    read_.Clear();
    if (streaming_) CompleteAReadLocked();
  }
  void StartWrite(const char* data, unsigned count) override {
    if (failWrites) ThrowErrno<CWriteFileError>(EIO);
    const std::string bytes(data, count);
    {
      std::lock_guard<std::mutex> guard(mutex_);
      writes_.push_back({bytes, reads_});
      if (holdWrites)
        write_.SetPending(stuck_[0], POLLOUT);  // the read end of a pipe never becomes writable
      else
        write_.SetCompleted(count);
      if (!streaming_) {
        streaming_ = true;
        CompleteAReadLocked();
      }
    }
    if (onWrite) onWrite(bytes);
  }
  bool GetReadResult(unsigned& count) override {
    const bool taken = Take(read_, count);
    if (taken && failReads) ThrowErrno<CReadFileError>(EIO);
    return taken;
  }
  bool GetWriteResult(unsigned& count) override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (write_.IsPending()) return false;
    count = write_.Count();
    write_.Clear();
    return true;
  }
  int GetHandle() override { return -1; }
  int ReleaseHandle() override { return -1; }
  platform::Event& GetReadEvent() override { return read_.GetEvent(); }
  platform::Event& GetWriteEvent() override { return write_.GetEvent(); }
  CWinAPIBuffer& GetReadBuffer() override { return readBuffer_; }
  CWinAPIBuffer& GetWriteBuffer() override { return writeBuffer_; }
  CWinAPIOverlapped& GetReadOverlapped() override { return read_; }
  CWinAPIOverlapped& GetWriteOverlapped() override { return write_; }
  std::string GetTypeName() override { return "Fake"; }
  std::string GetDescription() override { return "fake line"; }

  std::vector<Write> Writes() {
    std::lock_guard<std::mutex> guard(mutex_);
    return writes_;
  }
  int Reads() {
    std::lock_guard<std::mutex> guard(mutex_);
    return reads_;
  }

 private:
  void CompleteAReadLocked() {
    if (reads_ >= streamedReads) return;
    ++reads_;
    read_.SetCompleted(1);
  }
  bool Take(CWinAPIOverlapped& record, unsigned& count) {
    std::lock_guard<std::mutex> guard(mutex_);
    if (record.GetState() != platform::AsyncRecord::State::Completed) return false;
    count = record.Count();
    record.Clear();
    return true;
  }

  std::mutex mutex_;
  CWinAPIOverlapped read_;
  CWinAPIOverlapped write_;
  CWinAPIBuffer readBuffer_;
  CWinAPIBuffer writeBuffer_;
  std::vector<Write> writes_;
  int reads_ = 0;
  bool streaming_ = false;
  int stuck_[2] = {-1, -1};
};

// The engine over the handle objects the test made, one per cycle, in order.
class EngineDevice : public CWinAPIDevice {
 public:
  ~EngineDevice() override { Close(); }
  void Add(std::unique_ptr<FakeCommunication> next) {
    std::lock_guard<std::mutex> guard(mutex_);
    next_.push_back(std::move(next));
  }
  CDeviceConfiguration* GetConfiguration() override { return nullptr; }
  CWinAPICommunication* CreateCommunication() override {
    std::lock_guard<std::mutex> guard(mutex_);
    if (next_.empty()) return new FakeCommunication;
    FakeCommunication* made = next_.front().release();
    next_.pop_front();
    return made;
  }

 private:
  std::mutex mutex_;
  std::deque<std::unique_ptr<FakeCommunication>> next_;
};

// Runs made while the process may open no further descriptor.
template <class F>
void WithoutDescriptors(F made) {
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  const int lowestFree = ::dup(0);
  ::close(lowestFree);
  rlimit low = saved;
  low.rlim_cur = static_cast<rlim_t>(lowestFree);
  setrlimit(RLIMIT_NOFILE, &low);
  made();
  setrlimit(RLIMIT_NOFILE, &saved);
}

class WinAPIDeviceEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    period_ = DeviceReconnectPeriodMs();
    SetDeviceReconnectPeriodMs(100);
  }
  void TearDown() override { SetDeviceReconnectPeriodMs(period_); }

  platform::HeadlessDriver driver_;
  std::uint32_t period_ = 0;
};

// A write that completed while a new write request came: both are served, and the completed write's bytes
// are counted all the same.
TEST_F(WinAPIDeviceEngineTest, AWriteThatCompletedBesideAWriteRequestIsCounted) {
  EngineDevice device;
  auto made = std::make_unique<FakeCommunication>();
  FakeCommunication* line = made.get();
  // The first write completes at once and the next string is sent at that moment: the write-done and the
  // write-request events are signalled together at the worker's next wait.
  line->onWrite = [&](const std::string& bytes) {
    if (bytes == "first") device.Send("second!");
  };
  device.Add(std::move(made));
  Recorder owner;
  ASSERT_TRUE(device.Open());
  device.SetNotificationTarget(owner.GetToken());
  ASSERT_TRUE(device.Send("first"));
  ASSERT_TRUE(driver_.RunUntil([&] { return line->Writes().size() == 2; }, kWait));
  EXPECT_TRUE(driver_.RunUntil([&] { return owner.LastTotal(DEVICE_MSG_BYTES_WRITTEN) == 12; }, kWait))
      << "bytes written told: " << owner.LastTotal(DEVICE_MSG_BYTES_WRITTEN);
  EXPECT_EQ(device.GetBytesWritten(), 12u);
  EXPECT_EQ(owner.Count(DEVICE_MSG_BYTES_WRITTEN), 2u);
  device.Close();
}

// The queued string is handed to the write under the queue lock: a Send from another thread waits until the
// write has been started, so the string being written cannot change under it.
TEST_F(WinAPIDeviceEngineTest, ASendWaitsWhileAQueuedStringIsHandedToTheWrite) {
  EngineDevice device;
  auto made = std::make_unique<FakeCommunication>();
  FakeCommunication* line = made.get();
  std::thread probe;
  std::atomic<bool> sent{false};
  bool sentDuringWrite = false;
  line->onWrite = [&](const std::string& bytes) {
    if (bytes != "first") return;
    probe = std::thread([&] {
      device.Send("probe");
      sent = true;
    });
    // Bounded: a Send taken meanwhile shows within this many looks.
    for (int look = 0; look < 30 && !sent; ++look) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sentDuringWrite = sent.load();
  };
  device.Add(std::move(made));
  ASSERT_TRUE(device.Open());
  ASSERT_TRUE(device.Send("first"));
  ASSERT_TRUE(driver_.RunUntil([&] { return line->Writes().size() == 2; }, kWait));
  probe.join();
  EXPECT_FALSE(sentDuringWrite);
  EXPECT_EQ(line->Writes()[1].bytes, "probe");
  device.Close();
}

// Input that keeps coming (every read completes as soon as it is started) holds no queued string back.
TEST_F(WinAPIDeviceEngineTest, ASteadyStreamOfInputHoldsNoQueuedStringBack) {
  constexpr int kReads = 300;
  EngineDevice device;
  auto made = std::make_unique<FakeCommunication>();
  FakeCommunication* line = made.get();
  line->streamedReads = kReads;
  // Two strings queued behind one write request: the second waits for the first one's write-done event,
  // which a completed read outranks.
  line->onWrite = [&](const std::string& bytes) {
    if (bytes != "A") return;
    device.Send("B");
    device.Send("C");
  };
  device.Add(std::move(made));
  Recorder owner;
  ASSERT_TRUE(device.Open());
  device.SetNotificationTarget(owner.GetToken());
  ASSERT_TRUE(device.Send("A"));
  ASSERT_TRUE(driver_.RunUntil([&] { return line->Writes().size() == 3 && line->Reads() == kReads; }, kWait));
  const auto writes = line->Writes();
  EXPECT_EQ(writes[2].bytes, "C");
  EXPECT_LT(writes[2].readsBefore, kReads) << "the last string went out only once the input stopped";
  device.Close();
}

// A cycle that ends on an error with a string in hand (its write refused, or a read that failed while it
// was being written) leaves that string queued: the next cycle sends it whole without another Send.
TEST_F(WinAPIDeviceEngineTest, AStringLeftByAFailedCycleGoesOutOnTheNext) {
  const struct {
    const char* how;
    bool failWrite;
    const char* error;
  } cases[] = {{"write refused", true, "windows api error: write file"},
               {"read failed during the write", false, "windows api error: read file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    EngineDevice device;
    auto failing = std::make_unique<FakeCommunication>();
    if (c.failWrite) {
      failing->failWrites = true;
    } else {
      failing->holdWrites = true;
      failing->streamedReads = 1;  // completes once the write has started
      failing->failReads = true;
    }
    auto next = std::make_unique<FakeCommunication>();
    FakeCommunication* line = next.get();
    device.Add(std::move(failing));
    device.Add(std::move(next));
    Recorder owner;
    ASSERT_TRUE(device.Open());
    device.SetNotificationTarget(owner.GetToken());
    ASSERT_TRUE(device.Send("left over"));
    ASSERT_TRUE(driver_.RunUntil([&] { return line->Writes().size() == 1; }, kWait))
        << "the next cycle sent nothing";
    EXPECT_EQ(line->Writes()[0].bytes, "left over");
    ASSERT_TRUE(driver_.RunUntil([&] { return device.GetBytesWritten() == 9u; }, kWait));
    device.Close();
    driver_.ProcessPending();
    EXPECT_EQ(owner.Count(DEVICE_MSG_ERROR), 1u);
    const auto lines = device_test::TakeErrorLines(device);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), c.error);
    const auto states = owner.States();
    ASSERT_GE(states.size(), 5u);
    EXPECT_EQ(std::vector<std::uint32_t>(states.begin(), states.begin() + 5),
              (std::vector<std::uint32_t>{2, 3, 5, 2, 3}));
  }
}

// A wait that fails stops the worker, and the device is closed with it: nothing more is taken to send, and
// a later Open starts a worker again.
TEST_F(WinAPIDeviceEngineTest, AFailedWaitStopsTheWorkerAndClosesTheDevice) {
  EngineDevice device;
  std::unique_ptr<FakeCommunication> broken;
  // Its overlapped records have no event, so the worker's wait on them fails.
  WithoutDescriptors([&] { broken = std::make_unique<FakeCommunication>(); });
  ASSERT_LT(broken->GetReadEvent().Fd(), 0);
  device.Add(std::move(broken));
  Recorder owner;
  ASSERT_TRUE(device.Open());
  device.SetNotificationTarget(owner.GetToken());
  ASSERT_TRUE(driver_.RunUntil([&] { return owner.States().size() >= 4; }, kWait));
  EXPECT_EQ(owner.States(), (std::vector<std::uint32_t>{2, 3, 5, 1}));
  EXPECT_EQ(owner.Count(DEVICE_MSG_ERROR), 1u);
  const auto lines = device_test::TakeErrorLines(device);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "windows api error");
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.Send("for nobody"));
  EXPECT_EQ(device.GetBytesQueued(), 0u);

  ASSERT_TRUE(device.Open()) << "a later Open starts the worker again";
  ASSERT_TRUE(driver_.RunUntil([&] { return owner.States().size() >= 6; }, kWait));
  EXPECT_EQ(owner.States()[5], 3u) << "the next cycle started";
  EXPECT_TRUE(device.IsOpen());
  EXPECT_TRUE(device.Send("now sent"));
  device.Close();
}

// UndefinedBehaviorSanitizer checks virtual calls through a pipe, which it cannot open without descriptors:
// this one runs in the plain and ThreadSanitizer builds (g++ and clang say "AddressSanitizer" apart).
#if defined(__SANITIZE_ADDRESS__)
#define WINAPI_DEVICE_ENGINE_TEST_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WINAPI_DEVICE_ENGINE_TEST_UNDER_ASAN 1
#endif
#endif
#if !defined(WINAPI_DEVICE_ENGINE_TEST_UNDER_ASAN)
// No thread can be made for the worker: Open says so, and the device takes nothing to send.
TEST_F(WinAPIDeviceEngineTest, OpenFailsWhenNoWorkerCanBeStarted) {
  EngineDevice device;
  bool opened = true;
  WithoutDescriptors([&] { opened = device.Open(); });
  EXPECT_FALSE(opened);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.Send("for nobody"));
  EXPECT_TRUE(device.Open()) << "once threads can be made again";
  EXPECT_TRUE(device.IsOpen());
  device.Close();
}
#endif

// A write queue given a limit drops the connection of a line that takes nothing: the Send beyond it is
// refused, the queue discarded and the error told; on this engine that error stops the worker.
TEST_F(WinAPIDeviceEngineTest, AWriteQueueLimitDropsALineThatTakesNothing) {
  EngineDevice device;
  auto made = std::make_unique<FakeCommunication>();
  FakeCommunication* line = made.get();
  line->holdWrites = true;
  device.Add(std::move(made));
  device.SetWriteQueueLimit(10);
  Recorder owner;
  ASSERT_TRUE(device.Open());
  device.SetNotificationTarget(owner.GetToken());
  ASSERT_TRUE(device.Send("123456"));
  ASSERT_TRUE(driver_.RunUntil([&] { return line->Writes().size() == 1; }, kWait));
  EXPECT_FALSE(device.Send("7890ab")) << "12 bytes would wait";
  ASSERT_TRUE(driver_.RunUntil([&] { return owner.Count(DEVICE_MSG_ERROR) == 1; }, kWait));
  const auto lines = device_test::TakeErrorLines(device);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(),
            "communication dropped: the peer does not read what is sent (more than 10 bytes waiting; 6 bytes "
            "discarded)");
  EXPECT_EQ(device.GetBytesDiscarded(), 6u);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.Send("x"));
  device.Close();
}

}  // namespace winapi_device_engine_test
