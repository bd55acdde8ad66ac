#pragma once
#include <cstdint>
#include <vector>

// Windowed filters over the stream of one value per record, held by the probe families' processing.
// A window always has an even number of slots; slot i takes the value added when (count mod size) was i.
// The invalid value is stored like any other value but left out of every result, and a result without a
// single valid value is the invalid value. GUI thread only; no lock.

// One value per record in, one filtered value out.
class CAveraging {
 public:
  virtual ~CAveraging() = default;
  virtual double GetValue() const = 0;
  virtual void Reset() = 0;
  virtual void AddValue(const double& value) = 0;
  virtual double Compute() = 0;
};

// The mean of the valid values in the window.
class CAveragingBasic : public CAveraging {
 public:
  CAveragingBasic();

  // Rounds n up to an even number, resizes the window and starts afresh.
  void SetWindowSize(unsigned n);
  std::size_t GetWindowSize() const { return window_.size(); }

  double GetValue() const override { return value_; }
  // Starts afresh: every slot is emptied, so values of an earlier pass never mix into the next one (a profile
  // processed again would otherwise begin with the last values of the pass before in its first results).
  void Reset() override;
  // Does nothing while the window has no slots.
  void AddValue(const double& value) override;
  double Compute() override;

 protected:
  const std::vector<double>& Window() const { return window_; }
  // The slot the next value goes into, the value it replaces being window_[slot].
  std::size_t NextSlot() const { return next_; }
  // Stores the value in the next slot with its result already known.
  void Store(double value, double result);
  std::size_t ValidCount() const { return valid_; }

 private:
  // Advanced slot by slot: a division per value would cost more than the median it feeds.
  std::size_t next_ = 0;
  double value_;
  std::vector<double> window_;
  std::size_t valid_ = 0;  // valid values in the window
};

// The median of the valid values in the window; of an even number of them, the upper middle one. The
// valid values are kept sorted as they come and go, one insertion and one removal per value.
class CMedianCalculator : public CAveragingBasic {
 public:
  CMedianCalculator() = default;
  void Reset() override;
  void AddValue(const double& value) override;
  double Compute() override;

 private:
  std::vector<double> work_;
  std::vector<double> sorted_;
  // Zeros of either sign compare equal, so which one a sort puts in the middle depends on the order of
  // the window: while the window holds one (or a NaN), the median is taken by sorting the window as it
  // stands.
  std::size_t zeros_ = 0;
};

// A window that answers both the median and the mean of the values added since the last SetWindowSize.
// Each is worked out when asked: the median from the valid values kept sorted as they come and go (the
// window sorted as it stands while it holds a zero or a NaN, as CMedianCalculator does), the mean summed over
// the window in slot order.
class CStatistics {
 public:
  CStatistics();

  // Rounds n up to an even number, resizes the window and clears the results.
  void SetWindowSize(unsigned n);
  std::size_t GetWindowSize() const { return window_.size(); }

  // Does nothing while the window has no slots.
  void AddValue(const double& value);
  double GetMedian() const;
  double GetMean() const;

 private:
  void Clear();

  std::vector<double> window_;
  std::vector<double> sorted_;
  mutable std::vector<double> work_;
  std::size_t next_ = 0;    // the slot the next value goes into
  std::size_t filled_ = 0;  // slots written since the window was sized
  std::size_t zeros_ = 0;  // zeros and NaN among the valid values
};
