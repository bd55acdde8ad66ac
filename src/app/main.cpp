#include <clocale>
#include <string>
#include <vector>

#include "app/app_signal_shutdown.h"
#include "app/ui/app_entry.h"
#include "platform/qt/guarded_application.h"

int main(int argc, char** argv) {
  // A signal at any moment from here on ends the program the orderly way: the default action would kill it,
  // and a live drop's records and the run's configuration would be lost.
  CSignalShutdown::CatchSignalsFromNow();
  platform::qt::GuardedApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  // The first argument may name a stored drop to open; it is a path and keeps its bytes.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return RunPelagon(app, arguments);
}
