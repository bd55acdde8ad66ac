#include "location/location_log.h"

#include <utility>

#include "foundation/log.h"

namespace {

LocationLogSink& Sink() {
  static LocationLogSink sink;
  return sink;
}

// Kept to the end of the process: its message window must not outlive the GUI queue at exit.
CLog& EventLog() {
  static CLog* log = new CLog;
  log->Open("Location", 100);
  return *log;
}

}  // namespace

void SetLocationLogSink(LocationLogSink sink) { Sink() = std::move(sink); }

void WriteLocationLog(const std::string& line) {
  if (const LocationLogSink& sink = Sink()) {
    sink(line);
    return;
  }
  EventLog().Write(line);
}
