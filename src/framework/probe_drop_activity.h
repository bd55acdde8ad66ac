#pragma once

// What the application asks of an open drop before it lets the program end: a live drop answers whether its
// acquisition is active. Drops read from files do not implement it.
class CProbeDropActivity {
 public:
  virtual ~CProbeDropActivity() = default;
  virtual bool IsDropInProgress() = 0;
};
