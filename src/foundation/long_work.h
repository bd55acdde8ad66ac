#pragma once
#include <cstdint>

// How far a long loop of the GUI thread has come, for an operation that shows progress around work it cannot
// count beforehand: a stored drop's registration, where each messaging session goes over every record. The
// operation listens for its span (CLongWorkListening); loops report wherever they run, and outside such a span
// nobody hears them. A report made while the listener is being told (its display lets the program run, and
// other work with it) is dropped, so that no other loop moves the display or nests another refresh.
// GUI thread only.
class CLongWorkListener {
 public:
  // `done` of `total` steps of the loop that reports; each loop starts again from 0.
  virtual void OnLongWorkProgress(std::uint32_t done, std::uint32_t total) = 0;

 protected:
  ~CLongWorkListener() = default;
};

// True when a listener was told: the program may have run meanwhile, so the loop's data may have changed.
bool ReportLongWorkProgress(std::uint32_t done, std::uint32_t total);

// The listener hears the reports while this lives; the one before it hears them again afterwards.
class CLongWorkListening {
 public:
  explicit CLongWorkListening(CLongWorkListener& listener);
  ~CLongWorkListening();
  CLongWorkListening(const CLongWorkListening&) = delete;
  CLongWorkListening& operator=(const CLongWorkListening&) = delete;

 private:
  CLongWorkListener* previous;
};
