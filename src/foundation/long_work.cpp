/*
 * Passes the progress of loops to the latest listener. Nested spans are chained through their
 * previous pointers, so they must end in reverse order.
 */
#include "foundation/long_work.h"

namespace {
CLongWorkListener* longWorkListener = nullptr;
bool longWorkTelling = false;
}  // namespace

bool ReportLongWorkProgress(std::uint32_t done, std::uint32_t total) {
  if (!longWorkListener || longWorkTelling) return false;
  // Cleared by a destructor, so that a listener that throws does not silence later reports.
  struct Telling {
    Telling() { longWorkTelling = true; }
    ~Telling() { longWorkTelling = false; }
  } telling;
  longWorkListener->OnLongWorkProgress(done, total);
  return true;
}

CLongWorkListening::CLongWorkListening(CLongWorkListener& listener) : previous(longWorkListener) {
  longWorkListener = &listener;
}

CLongWorkListening::~CLongWorkListening() { longWorkListener = previous; }
