/*
 * Turns a stream of values into running means and medians over a ring of slots. AddValue
 * overwrites the oldest slot once the ring is full and then renews the result, which the getters
 * only hand out. The median filter keeps a second, sorted copy of the window in step with the
 * slots, and both must change together.
 */
#include "probes/probe_drop_filters.h"

#include <algorithm>

#include "foundation/invalid_value.h"

namespace {

// 5 becomes 6, while 6 and 0 stay as they are.
unsigned RoundUpToEven(unsigned n) { return n + (n % 2); }

// Keeps the slots below the new size, appends empty ones up to it.
void ResizeWindow(std::vector<double>& window, unsigned n) { window.resize(RoundUpToEven(n), InvalidValue); }

}  // namespace

CAveragingBasic::CAveragingBasic() : value_(InvalidValue) { Reset(); }

void CAveragingBasic::SetWindowSize(unsigned n) {
  // Resized first, because the virtual Reset then empties the new slots too and, in the median
  // filter, the sorted copy.
  ResizeWindow(window_, n);
  Reset();
}

void CAveragingBasic::Reset() {
  count_ = 0;
  value_ = InvalidValue;
  std::fill(window_.begin(), window_.end(), InvalidValue);
}

void CAveragingBasic::AddValue(const double& value) {
  const std::size_t size = window_.size();
  if (size == 0) return;
  window_[count_ % size] = value;
  value_ = Compute();
  ++count_;
}

double CAveragingBasic::Compute() {
  double sum = InvalidValue;
  unsigned valid = 0;
  for (double v : window_) {
    if (IsInvalidValue(v)) continue;
    // The first valid value replaces the invalid marker, which must not enter the sum.
    sum = valid == 0 ? v : sum + v;
    ++valid;
  }
  return valid == 0 ? InvalidValue : sum / valid;
}

double CMedianCalculator::Compute() {
  work_.clear();
  for (double v : Window())
    if (!IsInvalidValue(v)) work_.push_back(v);
  if (work_.empty()) return InvalidValue;
  std::sort(work_.begin(), work_.end());
  // Of 1, 2, 3, 4 this takes index 2, the value 3.
  return work_[work_.size() / 2];
}

void CMedianCalculator::Reset() {
  CAveragingBasic::Reset();
  sorted_.clear();
  unordered_ = 0;
}

void CMedianCalculator::AddValue(const double& value) {
  if (Window().empty()) return;
  const auto unordered = [](double v) { return !(v < 0.0 || v > 0.0); };
  // Read before the slot is overwritten: this is the value that leaves the sorted copy.
  const double old = Window()[NextSlot()];
  const bool oldKept = !IsInvalidValue(old) && !unordered(old);
  const bool newKept = !IsInvalidValue(value) && !unordered(value);
  if (!IsInvalidValue(old) && unordered(old)) --unordered_;
  if (!IsInvalidValue(value) && unordered(value)) ++unordered_;
  // The value taken out and the one put in, in one move through the few sorted values.
  std::size_t at = sorted_.size();
  if (oldKept) {
    at = static_cast<std::size_t>(std::lower_bound(sorted_.begin(), sorted_.end(), old) - sorted_.begin());
    if (!newKept) sorted_.erase(sorted_.begin() + static_cast<std::ptrdiff_t>(at));
  } else if (newKept) {
    sorted_.push_back(value);
  }
  if (newKept) {
    // The new value takes the old one's place and slides to its own: in 1, 3, 5 with 5 replaced by
    // 2, the 3 moves up and 1, 2, 3 remain.
    sorted_[at] = value;
    while (at > 0 && value < sorted_[at - 1]) {
      sorted_[at] = sorted_[at - 1];
      --at;
    }
    while (at + 1 < sorted_.size() && sorted_[at + 1] < value) {
      sorted_[at] = sorted_[at + 1];
      ++at;
    }
    sorted_[at] = value;
  }
  if (unordered_ != 0) {
    // The base class stores the value and calls this class's Compute; sorted_ is already up to
    // date, so the quick way resumes once the last zero or NaN has left.
    CAveragingBasic::AddValue(value);
    return;
  }
  Store(value, sorted_.empty() ? InvalidValue : sorted_[sorted_.size() / 2]);
}

CStatistics::CStatistics() { Clear(); }

void CStatistics::SetWindowSize(unsigned n) {
  ResizeWindow(window_, n);
  Clear();
}

void CStatistics::Clear() {
  count_ = 0;
  sum_ = InvalidValue;
  median_ = InvalidValue;
  mean_ = InvalidValue;
}

void CStatistics::AddValue(const double& value) {
  const std::size_t size = window_.size();
  if (size == 0) return;
  window_[count_ % size] = value;
  ++count_;
  // Clear leaves old values in the slots, so only those written since count: after three values in
  // ten slots, slots 0 to 2.
  const std::size_t filled = std::min<std::size_t>(count_, size);
  work_.clear();
  sum_ = InvalidValue;
  for (std::size_t i = 0; i < filled; ++i) {
    const double v = window_[i];
    if (IsInvalidValue(v)) continue;
    work_.push_back(v);
    sum_ = work_.size() == 1 ? v : sum_ + v;
  }
  if (work_.empty()) {
    median_ = InvalidValue;
    mean_ = InvalidValue;
    return;
  }
  std::sort(work_.begin(), work_.end());
  median_ = work_[work_.size() / 2];
  mean_ = sum_ / static_cast<double>(work_.size());
}
