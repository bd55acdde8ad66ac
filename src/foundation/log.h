#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <boost/circular_buffer.hpp>

#include "foundation/error.h"
#include "foundation/lock.h"
#include "foundation/message_handler.h"

// What a log's display (the log frame) offers the log: it is told when it is attached and whenever new
// lines reach the display buffer. Called on the GUI thread.
class CLogFrameInterface {
 public:
  virtual ~CLogFrameInterface() = default;
  virtual void UpdateLabels() = 0;
  virtual void Refresh() = 0;
};

// "<base>_YYYYMMDD_HHMMSS.log" in folder, the base name cleaned to letters, digits, blanks and points;
// nullopt when t has no UTC calendar date.
std::optional<std::string> MakeLogFileName(const std::string& folder, std::string_view baseName, std::int64_t t);
// t right-aligned in 12 columns, the UTC date and time, and the text with NUL, LF and CR as blanks and every
// other byte outside 0x20-0x7E as "?".
std::string FormatLogLine(std::int64_t t, std::string_view text);

// The clock of the logs, in seconds since 1970; tests replace it (nullptr restores the system clock).
using LogClockFunction = std::int64_t (*)();
void SetLogClock(LogClockFunction clock);

class CLogImplementation final : public CMessageHandler {
 public:
  // Names the file (nothing is created yet); std::runtime_error when the clock has no UTC calendar date.
  CLogImplementation(std::string baseName, std::size_t displayCapacity);
  ~CLogImplementation();

  void OpenFileLocked();
  // Any thread.
  void AddLine(std::string text);
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  void AttachFrame(CLogFrameInterface* frame);
  void DetachFrame() { frame_ = nullptr; }
  std::size_t GetLineCount() const { return display_.size(); }
  std::size_t GetCapacity() const { return display_.capacity(); }
  bool GetLine(std::size_t index, std::string& text) const;
  const std::string& GetFileName() const { return fileName_; }

 private:
  void MakeFileName();
  void OpenFile();  // the caller holds the lock

  boost::circular_buffer<std::string> incoming_;  // under lock_
  boost::circular_buffer<std::string> display_;   // GUI thread
  bool fileAttempted_ = false;
  std::string baseName_;
  std::string logFolder_;
  std::string fileName_;
  std::FILE* file_ = nullptr;  // under lock_; null when not open or after a failed write
  CLogFrameInterface* frame_ = nullptr;
  CLock lock_;
};

// An event log: one file per log in the log folder (lines end with CR LF and are flushed at once) and a
// display buffer of the latest lines for the log frame. Write may be called from any thread; everything else
// on the GUI thread. Until Open every call does nothing.
class CLog {
 public:
  CLog() = default;
  ~CLog();
  CLog(const CLog&) = delete;
  CLog& operator=(const CLog&) = delete;

  // Once only: a second Open changes nothing. No file or folder is created yet. A clock without a UTC
  // calendar date raises std::runtime_error, and the log stays closed.
  void Open(const std::string& baseName, std::size_t displayCapacity);
  bool IsOpen() const { return impl_.load(std::memory_order_acquire) != nullptr; }
  // Creates the file now (at most one attempt in the log's life).
  void OpenFile();
  void Write(std::string text);
  void WriteSoftwareVersion();

  std::size_t GetLineCount() const;
  std::size_t GetCapacity() const;
  // Display line index (0 = oldest); false, text untouched, when there is none.
  bool GetLine(std::size_t index, std::string& text) const;
  std::string GetFileName() const;
  void AttachFrame(CLogFrameInterface* frame);
  void DetachFrame();

 private:
  std::atomic<CLogImplementation*> impl_{nullptr};
};

// Each line of the error becomes one log line.
void WriteErrorToLog(CLog& log, const CError& error);
CLog& LogError(CLog& log, const CError& error);
// Writes nothing for an empty pointer.
CLog& LogError(CLog& log, const std::shared_ptr<const CError>& error);
