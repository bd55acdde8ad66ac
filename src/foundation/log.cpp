/*
 * Takes lines from any thread, writes them to a file and hands them to the GUI thread for display.
 * CLog forwards to a CLogImplementation that exists from Open onward. AddLine formats the line,
 * puts it into the incoming buffer and the file under the lock, then posts a message;
 * HandleMessage moves the waiting lines into the display buffer and refreshes the frame. The file
 * name is fixed at Open, but the file is created only by the first line or by OpenFile.
 */
#include "foundation/log.h"

#include <ctime>
#include <mutex>
#include <set>
#include <stdexcept>

#include "foundation/paths.h"
#include "foundation/program_folders.h"

namespace {

constexpr std::size_t kIncomingCapacity = 50;

std::int64_t SystemSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

std::atomic<LogClockFunction> g_clock{&SystemSeconds};

// Relaxed order is enough: only the function pointer itself is exchanged, and no other data
// depends on it.
std::int64_t Now() { return g_clock.load(std::memory_order_relaxed)(); }

std::optional<std::tm> UtcFields(std::int64_t t) {
  const std::time_t seconds = static_cast<std::time_t>(t);
  std::tm tm{};
  if (gmtime_r(&seconds, &tm) == nullptr) return std::nullopt;
  return tm;
}

// File names handed out in this run: two logs with the same base name opened in the same second must not
// write (and truncate) one file, nor may a log truncate a file of that name that an earlier run left.
std::mutex g_namesMutex;
std::set<std::string> g_claimedNames;

std::string ClaimUniqueName(const std::string& stem) {
  std::lock_guard<std::mutex> guard(g_namesMutex);
  std::string name = stem + ".log";
  // The set is needed besides FileExists because a claimed file may not have been created yet. If
  // "a.log" is taken, the next names tried are "a_2.log" and "a_3.log".
  for (int n = 2; g_claimedNames.count(name) != 0 || FileExists(name); ++n) name = stem + "_" + std::to_string(n) + ".log";
  g_claimedNames.insert(name);
  return name;
}

}  // namespace

std::optional<std::string> MakeLogFileName(const std::string& folder, std::string_view baseName, std::int64_t t) {
  const std::optional<std::tm> tm = UtcFields(t);
  if (!tm) return std::nullopt;
  // The folder goes in unchanged and no separator is added, so it must end with its own. Base name
  // "Wind/Data" at t = 0 gives "Wind_Data_19700101_000000.log" behind it.
  std::string name = folder;
  for (char c : baseName) {
    const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
                      c == '.';
    name += keep ? c : '_';
  }
  char stamp[64];
  std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d_%02d%02d%02d.log", tm->tm_year + 1900, tm->tm_mon + 1,
                tm->tm_mday, tm->tm_hour, tm->tm_min, tm->tm_sec);
  return name + stamp;
}

std::string FormatLogLine(std::int64_t t, std::string_view text) {
  // A time without a calendar date must not lose the line: the zeroed fields print as 1900/01/00
  // 00:00:00.
  const std::tm tm = UtcFields(t).value_or(std::tm{});
  char prefix[96];
  std::snprintf(prefix, sizeof prefix, "%12lld %04d/%02d/%02d %02d:%02d:%02d ", static_cast<long long>(t),
                tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
  std::string line = prefix;
  line.reserve(line.size() + text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0x00 || byte == 0x0A || byte == 0x0D)
      line += ' ';
    else if (byte < 0x20 || byte > 0x7E)
      line += '?';
    else
      line += c;
  }
  return line;
}

void SetLogClock(LogClockFunction clock) { g_clock.store(clock ? clock : &SystemSeconds); }

// ---- CLogImplementation

CLogImplementation::CLogImplementation(std::string baseName, std::size_t displayCapacity)
    : incoming_(kIncomingCapacity), display_(displayCapacity), baseName_(std::move(baseName)) {
  MakeFileName();
}

CLogImplementation::~CLogImplementation() {
  // Lets a thread that is inside AddLine finish its line before the file is closed.
  CLockSentinel sentinel(lock_);
  if (file_) std::fclose(file_);
  file_ = nullptr;
  frame_ = nullptr;
}

void CLogImplementation::MakeFileName() {
  logFolder_ = GetLogFolder();
  const std::optional<std::string> name = MakeLogFileName(logFolder_, baseName_, Now());
  if (!name) throw std::runtime_error("the system clock has no UTC calendar date");
  // Cuts off the four characters of ".log", so that a number can go in front of the extension.
  fileName_ = ClaimUniqueName(name->substr(0, name->size() - 4));
}

void CLogImplementation::OpenFile() {
  if (fileAttempted_) return;
  // Set before anything can fail, so that an attempt is not repeated for each line. It also keeps
  // the file closed after a failed write: opening it again with "w" would erase the lines already
  // stored.
  fileAttempted_ = true;
  if (logFolder_.empty() || fileName_.empty()) return;
  if (!FolderExists(logFolder_)) CreateFolder(logFolder_);
  file_ = std::fopen(fileName_.c_str(), "wbe");  // "e": not inherited by programs the log frame starts
}

void CLogImplementation::OpenFileLocked() {
  CLockSentinel sentinel(lock_);
  OpenFile();
}

void CLogImplementation::AddLine(std::string text) {
  std::string line = FormatLogLine(Now(), text);
  {
    CLockSentinel sentinel(lock_);
    // When the GUI thread falls behind, a full buffer overwrites its oldest line: the 51st waiting
    // line pushes out the first. That line is then missing from the display, not from the file.
    incoming_.push_back(line);
    OpenFile();
    if (file_) {
      const bool written = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
                           std::fwrite("\r\n", 1, 2, file_) == 2 && std::fflush(file_) == 0;
      if (!written) {  // a full disk: the log goes on without its file
        std::fclose(file_);
        file_ = nullptr;
      }
    }
  }
  // Each line posts a message, but the first one handled takes over all waiting lines; later ones
  // may find the buffer empty and merely refresh.
  Post(WM_USER, 0, 0);
}

void CLogImplementation::HandleMessage(std::uint32_t, std::uint32_t, std::int32_t) {
  {
    CLockSentinel sentinel(lock_);
    for (std::string& line : incoming_) display_.push_back(std::move(line));
    incoming_.clear();
  }
  // Called after the lock is released, so that a slow redraw does not hold up threads that write.
  if (frame_) frame_->Refresh();
}

void CLogImplementation::AttachFrame(CLogFrameInterface* frame) {
  // The first frame stays until it is detached; another one offered meanwhile is ignored.
  if (frame == nullptr || frame_ != nullptr) return;
  frame_ = frame;
  frame_->UpdateLabels();
}

bool CLogImplementation::GetLine(std::size_t index, std::string& text) const {
  if (index >= display_.size()) return false;
  text = display_[index];
  return true;
}

// ---- CLog

CLog::~CLog() { delete impl_.exchange(nullptr); }

void CLog::Open(const std::string& baseName, std::size_t displayCapacity) {
  if (IsOpen()) return;
  // The release store pairs with the acquire loads: a thread that sees the pointer also sees the
  // finished object. If the constructor throws, the store is not reached.
  impl_.store(new CLogImplementation(baseName, displayCapacity), std::memory_order_release);
}

void CLog::OpenFile() {
  if (CLogImplementation* impl = impl_.load(std::memory_order_acquire)) impl->OpenFileLocked();
}

void CLog::Write(std::string text) {
  if (CLogImplementation* impl = impl_.load(std::memory_order_acquire)) impl->AddLine(std::move(text));
}

void CLog::WriteSoftwareVersion() {
  if (IsOpen()) Write("Software: " + GetProgramTitle() + " version " + GetProgramFileVersion());
}

std::size_t CLog::GetLineCount() const {
  const CLogImplementation* impl = impl_.load(std::memory_order_acquire);
  return impl ? impl->GetLineCount() : 0;
}

std::size_t CLog::GetCapacity() const {
  const CLogImplementation* impl = impl_.load(std::memory_order_acquire);
  return impl ? impl->GetCapacity() : 0;
}

bool CLog::GetLine(std::size_t index, std::string& text) const {
  const CLogImplementation* impl = impl_.load(std::memory_order_acquire);
  return impl && impl->GetLine(index, text);
}

std::string CLog::GetFileName() const {
  const CLogImplementation* impl = impl_.load(std::memory_order_acquire);
  return impl ? impl->GetFileName() : std::string();
}

void CLog::AttachFrame(CLogFrameInterface* frame) {
  if (CLogImplementation* impl = impl_.load(std::memory_order_acquire)) impl->AttachFrame(frame);
}

void CLog::DetachFrame() {
  if (CLogImplementation* impl = impl_.load(std::memory_order_acquire)) impl->DetachFrame();
}

// ---- errors into logs

void WriteErrorToLog(CLog& log, const CError& error) {
  // Lines are written one by one because FormatLogLine would turn line breaks within one text into
  // blanks. Lines of other threads may fall between them.
  for (const std::string& line : error.Lines()) log.Write(line);
}

CLog& LogError(CLog& log, const CError& error) {
  WriteErrorToLog(log, error);
  return log;
}

CLog& LogError(CLog& log, const std::shared_ptr<const CError>& error) {
  if (error) WriteErrorToLog(log, *error);
  return log;
}
