/*
 * Moves queued records from the GUI thread to a transmission device by way of one worker thread
 * per enabled port. The GUI side appends entries to a locked queue and sets a wake event; the
 * worker takes them one at a time, writes them to its own device and opens the device again after
 * a failure. Results come back as posted messages, and the handler on the port turns them into
 * status, counters and log lines. Each worker carries a generation number, so a late message about
 * the state of a replaced worker is ignored. Records may be queued while the port is disabled;
 * they wait until a worker has opened the device.
 */
#include "messaging/basictext_transport.h"

#include <algorithm>
#include <atomic>

#include "foundation/met_file_io.h"
#include "foundation/user_interaction.h"
#include "messaging/messaging_constants.h"
#include "platform/clock.h"

namespace {

// Counts threads that have not finished, those that Disable let go included, so it can exceed the
// number of enabled ports.
std::atomic<int> runningWorkers{0};

constexpr std::uint32_t kDisableWaitMs = 1000;
constexpr std::uint32_t kReportWindowMs = 1000;

}  // namespace

// What the GUI side and the workers share. Outlives the port while a worker still holds it.
struct CMessagingTransport::Shared {
  // A record on its way out. The number and the launch name serve to identify it in the log if its
  // write fails.
  struct Entry {
    std::string bytes;
    std::uint32_t number = 0;
    std::string launch;
  };

  CLock lock;
  std::deque<Entry> queue;                              // under lock
  // Equals the sum of the entry sizes: every push, pop and clear changes it under the same lock as
  // the queue. The size limit in Fits relies on it.
  std::uint32_t bytesInQueue = 0;                       // under lock
  std::uint32_t txDelay = 0;                            // under lock
  std::shared_ptr<CDeviceConfiguration> configuration;  // under lock
  std::deque<std::string> failures;                     // under lock: descriptions of failed records
  // Stays set until a wait consumes it, so a record queued just after the worker found the queue
  // empty still wakes it at its next wait.
  CEventAutoReset wake;

  // Moves the entry out so that the slow device write runs without the lock. The size is taken
  // from the moved entry, because the queue's front is gone by then.
  bool TakeQueuedData(Entry& entry) {
    CLockSentinel guard(lock);
    if (queue.empty()) return false;
    entry = std::move(queue.front());
    queue.pop_front();
    bytesInQueue -= static_cast<std::uint32_t>(entry.bytes.size());
    return true;
  }
  std::uint32_t Delay() {
    CLockSentinel guard(lock);
    return txDelay;
  }
};

// One worker's life: its stop event, its generation and the port it reports to (by posted messages only).
// The device hands received bytes to it, so it is the device's parser.
// A thread's start, message and end hooks do nothing for a port, so the worker has only its body, ThreadMain.
struct CMessagingTransport::Run : public CParser {
  // Shared ownership keeps the queue, lock and events alive for a worker that was detached and
  // outlives its port.
  std::shared_ptr<Shared> shared;
  CMessageHandlerToken target;
  std::uint32_t generation = 0;
  CEventManualReset stop;
  // Set by the thread after ThreadMain has returned, so a join that follows it has next to nothing
  // left to wait for.
  CEventManualReset ended;

  // Received bytes are counted and not kept; the port adds the count to its total.
  unsigned Parse(const char* data, unsigned count) override {
    target.Post(kReceived, count, 0);
    return count;
  }

  bool Stopped() const { return stop.IsSet(); }

  // A pause that a stop cuts short: false when stopped.
  bool Pause(std::uint32_t ms) {
    // The stop event is the sole handle, so index 0 means stopped, and any other result, the
    // timeout included, means the pause ran its full time.
    return platform::WaitAny({platform::Waitable::ForHandle(stop.GetHandle())}, ms) != 0;
  }

  // Close and open again until it works or a stop comes; false when stopped. The first failed attempt
  // tells the port that its peer cannot be reached.
  bool Reopen(CDevice& device) {
    // Limits the unreachable message to one per call, however many attempts fail, so a long outage
    // gives one log line and not one per retry.
    bool told = false;
    for (;;) {
      if (Stopped()) return false;
      device.Close();
      if (device.Open()) {
        target.Post(kReopened, generation, 0);
        return true;
      }
      if (!told) target.Post(kUnreachable, generation, 0);
      told = true;
      if (!Pause(MessagingTiming::ReopenPeriodMs())) return false;
    }
  }

  // Sends until the queue is empty or a stop comes. The reopen flag belongs to the caller: when
  // the last queued record fails, the flag stays set and the next call opens the device again
  // before it takes a record.
  void SendQueuedData(CDevice& device, std::uint32_t delay, bool& reopen) {
    std::uint32_t windowStart = platform::GetTickCount();
    std::uint32_t sentRecords = 0, sentBytes = 0, failedRecords = 0, failedBytes = 0;
    // Posts the totals gathered since the last report and zeroes them, so no record is counted
    // twice. Totals of zero post nothing.
    const auto report = [&] {
      if (sentRecords != 0) target.Post(kSent, sentRecords, static_cast<std::int32_t>(sentBytes));
      if (failedRecords != 0) target.Post(kFailed, failedRecords, static_cast<std::int32_t>(failedBytes));
      sentRecords = sentBytes = failedRecords = failedBytes = 0;
    };
    for (;;) {
      if (Stopped()) break;
      {
        // Looks without taking: an empty queue must not start a reopen, and a record must not
        // leave the queue before the device is ready for it.
        CLockSentinel guard(shared->lock);
        if (shared->queue.empty()) break;
      }
      // The next record waits in the queue until the device is back; what happened so far is reported
      // before the wait, however long it lasts.
      if (reopen || !device.IsOpen()) {
        report();
        if (!Reopen(device) || Stopped()) break;
      }
      reopen = false;
      Shared::Entry entry;
      // The queue can have been cleared since the check above, for instance during a long reopen,
      // so finding nothing here is normal.
      if (!shared->TakeQueuedData(entry)) break;
      const auto size = static_cast<std::uint32_t>(entry.bytes.size());
      if (device.Write(entry.bytes.data(), size, true, MessagingTiming::WriteLimitMs())) {
        ++sentRecords;
        sentBytes += size;
      } else {
        // A failed record is not put back: it counts as lost, and the next one goes out after a
        // reopen.
        ++failedRecords;
        failedBytes += size;
        {
          // The description is stored before the message is posted, so the handler finds it when
          // the message arrives.
          CLockSentinel guard(shared->lock);
          std::string text = "record " + std::to_string(entry.number) + " (" + std::to_string(size) + " bytes)";
          if (!entry.launch.empty()) text += " of launch " + entry.launch;
          shared->failures.push_back(std::move(text));
        }
        target.Post(kRecordFailed, entry.number, static_cast<std::int32_t>(size));
        reopen = true;
      }
      if (Stopped()) break;
      const std::uint32_t now = platform::GetTickCount();
      // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x00000300
      // it gives 0x400, which is 1024 ms and past the window.
      if (now - windowStart > kReportWindowMs) {
        report();
        windowStart = now;
      }
      // The delay follows failed records as well as sent ones. A stop during it leaves the loop by
      // way of the final report, so the last counts are not lost.
      if (delay != 0 && !Pause(delay)) break;
    }
    report();
  }

  // An end after a stop is reported as closed. A missing configuration, a device that does not
  // open and an exception at any later point are all reported as a failed open.
  void ThreadMain() {
    // The end is reported only once the device is closed and gone, so that the port's join never waits for a
    // close (a serial port may take long to drain).
    target.Post(Work() ? kClosed : kOpenFailed, generation, 0);
  }

  // True when the device was open and the worker ended normally.
  bool Work() {
    // The worker clones the configuration once and works on its copy, so settings changed while it
    // runs take effect at the next Enable. Declared outside the try block, the copy also outlives
    // the device made from it.
    std::unique_ptr<CDeviceConfiguration> configuration;
    {
      CLockSentinel guard(shared->lock);
      if (shared->configuration) configuration.reset(shared->configuration->Clone());
    }
    try {
      std::unique_ptr<CDevice> device;
      if (configuration) device.reset(configuration->CreateDevice(this));
      // A delay beyond the dialog's 5000 ms can only come from a damaged settings file; paused for up to
      // 49 days after each record, the port would never send what is queued.
      std::uint32_t delay = std::min(shared->Delay(), kMaxTXDelay);
      if (!device || !device->Open()) return false;
      target.Post(kOpened, generation, 0);
      bool reopen = false;
      // Sends what was queued before the device opened, without waiting for a wake.
      SendQueuedData(*device, delay, reopen);
      for (;;) {
        const int which = platform::WaitAny(
            {platform::Waitable::ForHandle(stop.GetHandle()), platform::Waitable::ForHandle(shared->wake.GetHandle())},
            platform::kInfinite);
        // Index 1 is the wake event; the stop event or any other result ends the worker.
        if (which != 1) break;
        // Read again at each wake. A new delay therefore applies from the next round, not to a
        // round that is still emptying the queue.
        delay = std::min(shared->Delay(), kMaxTXDelay);
        SendQueuedData(*device, delay, reopen);
      }
      device->Close();
      return true;
    } catch (...) {
      // Nothing may leave the worker: a device that throws ends it as a failed port.
      return false;
    }
  }
};

CMessagingTransport::CMessagingTransport(CLog& log)
    : status_(TransportTexts::kPortDisabled), log_(log), shared_(std::make_shared<Shared>()) {
  shared_->configuration = CreateDeviceConfiguration(3);
}

// Records still queued go with the port and are not logged here, so LogLostRecords has to be
// called before.
CMessagingTransport::~CMessagingTransport() {
  frame_ = nullptr;
  Disable();
}

// Count and bytes are read under one lock, so the two figures in the log line belong to the same
// moment.
void CMessagingTransport::LogLostRecords() {
  std::size_t records = 0;
  std::uint32_t bytes = 0;
  {
    CLockSentinel guard(shared_->lock);
    records = shared_->queue.size();
    bytes = shared_->bytesInQueue;
  }
  if (records > 0)
    log_.Write("transmission port " + name_ + " removed with " + std::to_string(records) + " records (" +
               std::to_string(bytes) + " bytes) not sent: they are lost");
}

bool CMessagingTransport::MatchTransportName(const std::shared_ptr<CMessagingTransport>& port,
                                             const std::string& name) {
  return port && port->GetName() == name;
}

void CMessagingTransport::SetDefaultSerialConfiguration() { SetDeviceConfiguration(CreateDeviceConfiguration(1)); }
void CMessagingTransport::SetDefaultTCPIPConfiguration() { SetDeviceConfiguration(CreateDeviceConfiguration(3)); }
void CMessagingTransport::SetDefaultUDPConfiguration() { SetDeviceConfiguration(CreateDeviceConfiguration(9)); }

// Stores a clone, so later changes to the caller's object cannot reach a worker that is cloning
// the stored one. Null is accepted and leaves the port without a configuration, which makes a
// worker end as failed.
void CMessagingTransport::SetDeviceConfiguration(const std::shared_ptr<CDeviceConfiguration>& configuration) {
  std::shared_ptr<CDeviceConfiguration> copy(configuration ? configuration->Clone() : nullptr);
  CLockSentinel guard(shared_->lock);
  shared_->configuration = std::move(copy);
}

// Returns a copy; edits to it count only once they are passed to SetDeviceConfiguration.
std::shared_ptr<CDeviceConfiguration> CMessagingTransport::GetDeviceConfiguration() const {
  CLockSentinel guard(shared_->lock);
  return std::shared_ptr<CDeviceConfiguration>(shared_->configuration ? shared_->configuration->Clone() : nullptr);
}

std::string CMessagingTransport::GetCommunicationSettingsText() const {
  CLockSentinel guard(shared_->lock);
  return shared_->configuration ? shared_->configuration->GetDescription() : std::string();
}

// Refused while launches are assigned to the port. The edit is made on a clone, so the stored
// settings stay as they were when ApplyFrame returns false.
void CMessagingTransport::Configure() {
  if (GetLaunchCount() > 0) {
    ::ShowMessage(TransportTexts::kCannotConfigure);
    return;
  }
  std::shared_ptr<CDeviceConfiguration> old = GetDeviceConfiguration();
  if (old) {
    std::shared_ptr<CDeviceConfiguration> edited(old->Clone());
    if (edited->ApplyFrame()) {
      SetDeviceConfiguration(edited);
      LogSettingsChanged(old.get(), edited.get());
      if (IsEnabled()) ::ShowMessage(TransportTexts::kChangesLater);
    }
  }
  if (frame_) frame_->UpdateTransportStatus(*this);
}

// The wake lets an idle worker read the new delay at once. With an empty queue it sends nothing
// and goes back to waiting.
void CMessagingTransport::SetTXDelay(std::uint32_t ms) {
  ms = std::min(ms, kMaxTXDelay);
  std::uint32_t old;
  {
    CLockSentinel guard(shared_->lock);
    old = shared_->txDelay;
    shared_->txDelay = ms;
  }
  LogTXDelayChanged(old, ms);
  Wake();
}

std::uint32_t CMessagingTransport::GetTXDelay() const {
  CLockSentinel guard(shared_->lock);
  return shared_->txDelay;
}

// Does nothing while a thread is held, even one that has finished, until its end message has been
// handled or Disable has been called.
void CMessagingTransport::Enable() {
  if (thread_.joinable()) return;
  auto run = std::make_shared<Run>();
  run->shared = shared_;
  run->target = GetToken();
  // Raised before the thread starts, so from here on messages from earlier workers no longer
  // match.
  run->generation = ++generation_;
  // Counted before the thread exists; otherwise a worker that ends quickly could decrement first
  // and the count would drop below its true value.
  ++runningWorkers;
  try {
    // The lambda holds its own reference to the run, which keeps the events and the shared state
    // valid after a detach.
    thread_ = std::thread([run] {
      run->ThreadMain();
      run->ended.Set();
      --runningWorkers;
    });
  } catch (...) {
    --runningWorkers;
    status_ = TransportTexts::kPortError;
    if (frame_) frame_->UpdateTransportStatus(*this);
    LogOpenFailed();
    return;
  }
  run_ = std::move(run);
}

// Waits a limited time so that a blocked write or close cannot freeze the GUI. The status is not
// changed here: the worker's end message does that, unless a newer worker was enabled meanwhile.
void CMessagingTransport::Disable() {
  if (!thread_.joinable()) return;
  run_->stop.Set();
  const int which = platform::WaitAny({platform::Waitable::ForHandle(run_->ended.GetHandle())}, kDisableWaitMs);
  if (which == 0)
    thread_.join();
  else
    thread_.detach();  // still in a write: it ends by itself within its write limit and reports then
  run_.reset();
}

// Called when the worker has posted its end message, so the join is short. It is what allows
// Enable to start a thread again. After Disable there is no run left and nothing happens.
void CMessagingTransport::EndWorker(std::uint32_t generation) {
  if (run_ && run_->generation == generation) {
    run_->stop.Set();
    if (thread_.joinable()) thread_.join();
    run_.reset();
  }
}

int CMessagingTransport::RunningWorkers() { return runningWorkers.load(); }

void CMessagingTransport::Wake() { shared_->wake.Set(); }

// Reports whether a record may be queued, and counts and logs it as dropped if not. The lock is
// released before the caller appends, which is harmless as far as the worker goes, since it only
// takes bytes out.
bool CMessagingTransport::Fits(std::uint32_t size, const std::string& launch) {
  std::uint32_t held = 0;
  {
    CLockSentinel guard(shared_->lock);
    held = shared_->bytesInQueue;
  }
  const std::uint32_t limit = MessagingTiming::MaxBytesQueued();
  // The first test keeps the subtraction from wrapping below zero. With a limit of 1000 and a
  // record of 300 bytes, 700 held bytes still pass and 701 do not.
  if (size <= limit && held <= limit - size) return true;
  ++recordsDropped_;
  // A dropped record uses up a number too, so the numbers in the log stay unique across dropped
  // and failed records.
  log_.Write("transmission port " + name_ + " queue full (" + std::to_string(held) + " bytes unsent): record " +
             std::to_string(nextRecordNumber_++) + " (" + std::to_string(size) + " bytes)" +
             (launch.empty() ? std::string() : " of launch " + launch) + " dropped, " +
             std::to_string(recordsDropped_) + " dropped in all");
  return false;
}

std::uint32_t CMessagingTransport::LogUnsentAtExit() {
  const std::uint32_t bytes = GetBytesQueued();
  if (bytes > 0)
    log_.Write("transmission port " + name_ + " has " + std::to_string(GetRecordsInQueue()) + " records (" +
               std::to_string(bytes) + " bytes) not sent at exit");
  return bytes;
}

std::uint32_t CMessagingTransport::GetRecordsInQueue() const {
  CLockSentinel guard(shared_->lock);
  return static_cast<std::uint32_t>(shared_->queue.size());
}

void CMessagingTransport::QueueRecord(const std::string& bytes, const std::string& launch) {
  const auto size = static_cast<std::uint32_t>(bytes.size());
  if (!Fits(size, launch)) {
    if (frame_) frame_->UpdateTransportCounters(*this);
    return;
  }
  {
    CLockSentinel guard(shared_->lock);
    shared_->queue.push_back(Shared::Entry{bytes, nextRecordNumber_++, launch});
    shared_->bytesInQueue += size;
  }
  ++recordsQueued_;
  bytesQueuedTotal_ += static_cast<std::int32_t>(size);
  Wake();
  if (frame_) frame_->UpdateTransportQueued(*this);
}

// Queues a batch with one wake and one frame update at the end. A record that does not fit is
// skipped, and a smaller one after it may still go in.
void CMessagingTransport::QueueRecords(const std::deque<CBasicTextRecord>& records, const std::string& launch) {
  std::int32_t queued = 0;
  for (const CBasicTextRecord& record : records) {
    const auto size = static_cast<std::uint32_t>(record.GetBytes().size());
    if (!Fits(size, launch)) continue;
    // Taken after Fits, which locks for itself, and released at the end of each pass so that a
    // busy worker can take entries during a long batch.
    CLockSentinel guard(shared_->lock);
    shared_->queue.push_back(Shared::Entry{std::string(record.GetBytes()), nextRecordNumber_++, launch});
    shared_->bytesInQueue += size;
    bytesQueuedTotal_ += static_cast<std::int32_t>(size);
    ++queued;
  }
  recordsQueued_ += queued;
  Wake();
  if (frame_) frame_->UpdateTransportQueued(*this);
}

// Discards the records without logging or counting them. One that the worker has already taken
// still goes out.
void CMessagingTransport::ClearQueue() {
  CLockSentinel guard(shared_->lock);
  shared_->queue.clear();
  shared_->bytesInQueue = 0;
}

bool CMessagingTransport::HasQueuedData() const {
  CLockSentinel guard(shared_->lock);
  return !shared_->queue.empty();
}

std::uint32_t CMessagingTransport::GetBytesQueued() const {
  CLockSentinel guard(shared_->lock);
  return shared_->bytesInQueue;
}

// Names are kept unique and sorted, so assigning a launch twice has no effect and one RemoveLaunch
// is enough to free the port.
void CMessagingTransport::AddLaunch(const std::string& name) {
  if (std::find(launches_.begin(), launches_.end(), name) != launches_.end()) return;
  launches_.push_back(name);
  std::sort(launches_.begin(), launches_.end());
  if (frame_) frame_->UpdateTransportLaunches(*this);
}

void CMessagingTransport::RemoveLaunch(const std::string& name) {
  auto it = std::find(launches_.begin(), launches_.end(), name);
  if (it == launches_.end()) return;
  launches_.erase(it);
  if (frame_) frame_->UpdateTransportLaunches(*this);
}

std::string CMessagingTransport::GetLaunchesText() const {
  std::string text;
  for (const std::string& launch : launches_) {
    if (!text.empty()) text += ", ";
    text += launch;
  }
  return text;
}

void CMessagingTransport::WriteSettings(std::ostream& stream) {
  MetFileIO::WriteElement<std::string>(stream, name_, "VESKTPTRNM");
  MetFileIO::WriteElement<std::uint32_t>(stream, GetTXDelay(), "VESKTPTRTD");
  MetFileIO::WriteElement<bool>(stream, autoUse_, "VESKTPTRAU");
  MetFileIO::WriteElement<bool>(stream, IsEnabled(), "VESKTPTRAO");
  // Written under the configuration's own tag, which is how ReadSettings knows the kind of device.
  if (std::shared_ptr<CDeviceConfiguration> configuration = GetDeviceConfiguration())
    MetFileIO::WriteElementAsText(stream, *configuration, configuration->GetTag());
}

// Offers the reader one prototype for each known tag and adopts the first, in table order, that
// was found. Both UDP tags are read into the same kind of configuration.
void CMessagingTransport::ReadSettings(std::istream& stream) {
  const unsigned kinds[] = {1, 3, 9, 9};
  const char* const tags[] = {"SERPORTCFG", "TCPIPSOCKT", "UDP_SOCKET", "UDPOSOCKET"};
  std::shared_ptr<CDeviceConfiguration> prototypes[4];
  MetFileIO::CFileElementInformationConfirm<CDeviceConfiguration>* elements[4] = {};
  std::uint32_t delay = GetTXDelay();
  bool open = false;
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>("VESKTPTRNM", &name_);
  reader.AddElement<std::uint32_t>("VESKTPTRTD", &delay);
  reader.AddElement<bool>("VESKTPTRAU", &autoUse_);
  reader.AddElement<bool>("VESKTPTRAO", &open);
  for (int i = 0; i < 4; ++i) {
    prototypes[i] = CreateDeviceConfiguration(kinds[i]);
    if (prototypes[i])
      elements[i] = reader.AddElement(std::make_unique<MetFileIO::CFileElementInformationConfirm<CDeviceConfiguration>>(
          tags[i], prototypes[i].get()));
  }
  reader.Read(stream);
  {
    CLockSentinel guard(shared_->lock);
    // Stored directly, so loading logs no delay change; the worker applies the upper limit when it
    // reads the value.
    shared_->txDelay = delay;
  }
  bool configured = false;
  for (int i = 0; i < 4 && !configured; ++i) {
    if (elements[i] && elements[i]->WasFound()) {
      SetDeviceConfiguration(prototypes[i]);
      configured = true;
    }
  }
  // Without a configuration from the stream the port stays closed, even if it was saved as open.
  // Enable comes last because the worker clones the configuration as it starts.
  if (!configured) open = false;
  if (open) Enable();
}

// Messages about the state of a worker are checked against the current generation. The counts are
// not, because what a replaced worker sent or lost still belongs to the port's totals.
void CMessagingTransport::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  switch (message) {
    case kOpened:
      if (wParam != generation_) return;  // a worker that was replaced meanwhile
      status_ = TransportTexts::kPortEnabled;
      if (frame_) frame_->UpdateTransportStatus(*this);
      LogOpened();
      break;
    case kClosed:
    case kOpenFailed:
      if (wParam != generation_) return;  // never let an old worker's end stop a newer one
      EndWorker(wParam);
      status_ = message == kClosed ? TransportTexts::kPortDisabled : TransportTexts::kPortError;
      if (frame_) frame_->UpdateTransportStatus(*this);
      if (message == kClosed)
        LogClosed();
      else
        LogOpenFailed();
      break;
    case kSent:
      recordsSent_ += static_cast<std::int32_t>(wParam);
      bytesSent_ += lParam;
      if (frame_) frame_->UpdateTransportCounters(*this);
      break;
    case kFailed:
      recordsFailed_ += static_cast<std::int32_t>(wParam);
      bytesFailed_ += lParam;
      // Shown at once: while every write fails no sent count comes to refresh the frame, which would go on
      // showing no failure while the records are lost.
      if (frame_) frame_->UpdateTransportCounters(*this);
      break;
    case kRecordFailed: {
      std::deque<std::string> failures;
      {
        CLockSentinel guard(shared_->lock);
        // Takes all waiting descriptions at once. If three records failed before the first message
        // is handled, that message logs all three and the other two find the list empty.
        failures.swap(shared_->failures);
      }
      // The counters say how many records were lost, not which drop's: named nowhere else, a lost
      // record of a drop could not be sent again.
      for (const std::string& failure : failures)
        log_.Write("transmission port " + name_ + " failed to send " + failure);
      break;
    }
    case kReopened:
      if (wParam != generation_) return;
      log_.Write("transmission port " + name_ + " reopened");
      // A reopen that worked at the first attempt never showed the port as unreachable, so its
      // status needs no change.
      if (status_ == TransportTexts::kPeerUnreachable) {
        status_ = TransportTexts::kPortEnabled;
        if (frame_) frame_->UpdateTransportStatus(*this);
      }
      break;
    case kUnreachable:
      if (wParam != generation_) return;
      status_ = TransportTexts::kPeerUnreachable;
      if (frame_) frame_->UpdateTransportStatus(*this);
      log_.Write("transmission port " + name_ + ": peer unreachable (" + GetCommunicationSettingsText() +
                 "), retrying every " + std::to_string(MessagingTiming::ReopenPeriodMs()) + " ms; " +
                 std::to_string(GetBytesQueued()) + " bytes wait");
      break;
    case kReceived:
      bytesReceived_ += static_cast<std::int32_t>(wParam);
      break;
    default:
      break;
  }
}

void CMessagingTransport::LogOpened() {
  log_.Write("transmission port " + name_ + " successfully opened");
  LogSettings();
}

void CMessagingTransport::LogOpenFailed() {
  log_.Write("transmission port " + name_ + " failed to open");
  LogSettings();
}

void CMessagingTransport::LogClosed() { log_.Write("transmission port " + name_ + " closed"); }

void CMessagingTransport::LogSettings() {
  log_.Write("communication settings: " + GetCommunicationSettingsText());
  log_.Write("transmission delay: " + GetTXDelayText());
}

void CMessagingTransport::LogSettingsChanged(CDeviceConfiguration* oldConfiguration,
                                             CDeviceConfiguration* newConfiguration) {
  log_.Write("transmission port " + name_ + " communication settings changed");
  log_.Write("old communication settings: " + (oldConfiguration ? oldConfiguration->GetDescription() : std::string()));
  log_.Write("new communication settings: " + (newConfiguration ? newConfiguration->GetDescription() : std::string()));
}

void CMessagingTransport::LogTXDelayChanged(std::uint32_t oldDelay, std::uint32_t newDelay) {
  log_.Write("transmission port " + name_ + " transmission delay changed");
  log_.Write("old transmission delay: " + std::to_string(oldDelay));
  log_.Write("new transmission delay: " + std::to_string(newDelay));
}
