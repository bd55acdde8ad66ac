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
  // The slot the next value goes into (the window holds slots); its value is the one that value replaces.
  std::size_t NextSlot() const { return count_ % window_.size(); }
  // What AddValue does with the result already known.
  void Store(double value, double result) {
    window_[NextSlot()] = value;
    value_ = result;
    ++count_;
  }

 private:
  std::uint32_t count_ = 0;
  double value_;
  std::vector<double> window_;
};

// The median of the valid values in the window; of an even number of them, the upper middle one. Its Reset
// and AddValue stand for sorting the whole window anew on every value, with the same results bit for bit at
// one insertion and one removal a value (the sort per record was a third of a drop's processing): AddValue
// keeps the valid values sorted as they come and go, and leaves the median to Compute's sort of the window
// while it holds a zero or a NaN (zeros of either sign compare equal, so which one stands in the middle
// depends on the order the sort meets them in).
class CMedianCalculator : public CAveragingBasic {
 public:
  CMedianCalculator() = default;
  void Reset() override;
  void AddValue(const double& value) override;
  double Compute() override;

 private:
  std::vector<double> work_;
  std::vector<double> sorted_;  // the window's valid values other than zeros and NaN, ascending
  std::size_t unordered_ = 0;   // the window's zeros and NaN
};

// A window that answers both the median and the mean of the values added since the last SetWindowSize.
class CStatistics {
 public:
  CStatistics();
  // Rounds n up to an even number, resizes the window and clears the results.
  void SetWindowSize(unsigned n);
  std::size_t GetWindowSize() const { return window_.size(); }
  // Does nothing while the window has no slots.
  void AddValue(const double& value);
  double GetMedian() const { return median_; }
  double GetMean() const { return mean_; }

 private:
  void Clear();

  std::vector<double> window_;
  std::vector<double> work_;
  std::uint32_t count_ = 0;
  double sum_;
  double median_;
  double mean_;
};
