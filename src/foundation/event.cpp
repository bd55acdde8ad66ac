/*
 * Spends a one-shot token: the first Signal sets the event and drops the handle, even when setting
 * fails.
 */
#include "foundation/event.h"

bool CEventToken::Signal() {
  if (!held_) return true;
  const bool done = handle_.Set();
  handle_ = platform::EventHandle();
  held_ = false;
  return done;
}
