#include "probes/probe_drop_filters.h"

#include <algorithm>
#include <cmath>

#include "foundation/invalid_value.h"

namespace {

unsigned RoundUpToEven(unsigned n) { return n + (n % 2); }

// Keeps the slots below the new size, appends empty ones up to it.
void ResizeWindow(std::vector<double>& window, unsigned n) { window.resize(RoundUpToEven(n), InvalidValue); }

// The sum of the valid values among the window's first `filled` slots, in slot order, and how many there are;
// the sum is the invalid value when there is none.
struct ValidSum {
  double sum = InvalidValue;
  std::size_t count = 0;
};
ValidSum SumValid(const std::vector<double>& window, std::size_t filled) {
  ValidSum result;
  for (std::size_t i = 0; i < filled; ++i) {
    if (IsInvalidValue(window[i])) continue;
    result.sum = result.count == 0 ? window[i] : result.sum + window[i];
    ++result.count;
  }
  return result;
}

double MeanOf(const ValidSum& s) { return s.count == 0 ? InvalidValue : s.sum / static_cast<double>(s.count); }

// Gathers the valid values of the window's first `filled` slots, in slot order, into `work`, sorted ascending,
// and answers the upper median (the invalid value when there is none).
double SortedUpperMedian(const std::vector<double>& window, std::size_t filled, std::vector<double>& work) {
  work.clear();
  for (std::size_t i = 0; i < filled; ++i) {
    if (!IsInvalidValue(window[i])) work.push_back(window[i]);
  }
  if (work.empty()) return InvalidValue;
  std::sort(work.begin(), work.end());
  return work[work.size() / 2];
}

}  // namespace

CAveragingBasic::CAveragingBasic() : value_(InvalidValue) { Reset(); }

void CAveragingBasic::SetWindowSize(unsigned n) {
  ResizeWindow(window_, n);
  Reset();
}

void CAveragingBasic::Reset() {
  next_ = 0;
  valid_ = 0;
  value_ = InvalidValue;
  std::fill(window_.begin(), window_.end(), InvalidValue);
}

void CAveragingBasic::Store(double value, double result) {
  double& slot = window_[next_];
  valid_ += static_cast<std::size_t>(!IsInvalidValue(value)) - static_cast<std::size_t>(!IsInvalidValue(slot));
  slot = value;
  value_ = result;
  next_ = next_ + 1 == window_.size() ? 0 : next_ + 1;
}

void CAveragingBasic::AddValue(const double& value) {
  const std::size_t size = window_.size();
  if (size == 0) return;
  // An invalid value into a window without a valid one (a filter of a value the drop does not have)
  // leaves the result invalid.
  if (valid_ == 0 && IsInvalidValue(value)) {
    Store(value, InvalidValue);
    return;
  }
  double& slot = window_[next_];
  valid_ += static_cast<std::size_t>(!IsInvalidValue(value)) - static_cast<std::size_t>(!IsInvalidValue(slot));
  slot = value;
  value_ = Compute();
  next_ = next_ + 1 == size ? 0 : next_ + 1;
}

double CAveragingBasic::Compute() { return MeanOf(SumValid(window_, window_.size())); }

double CMedianCalculator::Compute() { return SortedUpperMedian(Window(), Window().size(), work_); }

void CMedianCalculator::Reset() {
  CAveragingBasic::Reset();
  sorted_.clear();
  zeros_ = 0;
}

void CMedianCalculator::AddValue(const double& value) {
  if (Window().empty()) return;
  // An invalid value into a window without a valid one (the median of a value the drop does not have).
  if (IsInvalidValue(value) && sorted_.empty() && zeros_ == 0) {
    Store(value, InvalidValue);
    return;
  }
  // Zeros and NaN (which is never kept sorted) send the median to the sort.
  auto unordered = [](double v) { return !(v < 0.0 || v > 0.0); };
  const double old = Window()[NextSlot()];
  if (!IsInvalidValue(old)) {
    if (unordered(old)) --zeros_;
    if (!std::isnan(old)) sorted_.erase(std::lower_bound(sorted_.begin(), sorted_.end(), old));
  }
  if (!IsInvalidValue(value)) {
    if (unordered(value)) ++zeros_;
    if (!std::isnan(value)) sorted_.insert(std::upper_bound(sorted_.begin(), sorted_.end(), value), value);
  }
  if (zeros_ == 0) {
    Store(value, sorted_.empty() ? InvalidValue : sorted_[sorted_.size() / 2]);
    return;
  }
  // The window as it will stand, sorted as before.
  work_.clear();
  const std::size_t next = NextSlot();
  for (std::size_t i = 0; i < Window().size(); ++i) {
    const double v = i == next ? value : Window()[i];
    if (!IsInvalidValue(v)) work_.push_back(v);
  }
  std::sort(work_.begin(), work_.end());
  Store(value, work_.empty() ? InvalidValue : work_[work_.size() / 2]);
}

CStatistics::CStatistics() = default;

void CStatistics::SetWindowSize(unsigned n) {
  ResizeWindow(window_, n);
  std::fill(window_.begin(), window_.end(), InvalidValue);
  Clear();
}

void CStatistics::Clear() {
  next_ = 0;
  filled_ = 0;
  zeros_ = 0;
  sorted_.clear();
  sorted_.reserve(window_.size());
}

void CStatistics::AddValue(const double& value) {
  const std::size_t size = window_.size();
  if (size == 0) return;
  auto unordered = [](double v) { return !(v < 0.0 || v > 0.0); };
  double& slot = window_[next_];
  if (!IsInvalidValue(slot)) {
    if (unordered(slot)) --zeros_;
    if (!std::isnan(slot)) sorted_.erase(std::lower_bound(sorted_.begin(), sorted_.end(), slot));
  }
  if (!IsInvalidValue(value)) {
    if (unordered(value)) ++zeros_;
    if (!std::isnan(value)) sorted_.insert(std::upper_bound(sorted_.begin(), sorted_.end(), value), value);
  }
  slot = value;
  next_ = next_ + 1 == size ? 0 : next_ + 1;
  if (filled_ < size) ++filled_;
}

double CStatistics::GetMedian() const {
  if (zeros_ == 0) return sorted_.empty() ? InvalidValue : sorted_[sorted_.size() / 2];
  // Which zero a sort puts in the middle depends on the window's order: the window is sorted as it stands.
  return SortedUpperMedian(window_, filled_, work_);
}

double CStatistics::GetMean() const {
  return MeanOf(SumValid(window_, filled_));
}
