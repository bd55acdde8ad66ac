#include "foundation/long_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace long_work_test {

// Hears reports; while told, it can report again itself, as work that its display lets run would.
class CHeard : public CLongWorkListener {
 public:
  explicit CHeard(std::string name, std::vector<std::string>& heard) : name(std::move(name)), heard(heard) {}
  void OnLongWorkProgress(std::uint32_t done, std::uint32_t total) override {
    heard.push_back(name + " " + std::to_string(done) + "/" + std::to_string(total));
    if (!nested) return;
    nested = false;
    nestedTold = ReportLongWorkProgress(done + 1, total);
  }
  bool nested = false;  // once
  bool nestedTold = true;

 private:
  std::string name;
  std::vector<std::string>& heard;
};

// Reports reach the listener of the innermost span only, none outside every span, and one made while a
// listener is being told is dropped, so that no other work's loop moves the display or nests a refresh.
// A report says whether a listener was told (the program may have run meanwhile).
TEST(LongWork, ReportsReachTheInnermostListenerAndNeverNest) {
  std::vector<std::string> heard;
  CHeard outer("outer", heard), inner("inner", heard);
  EXPECT_FALSE(ReportLongWorkProgress(1, 9));
  {
    CLongWorkListening listening(outer);
    EXPECT_TRUE(ReportLongWorkProgress(2, 9));
    {
      CLongWorkListening again(inner);
      inner.nested = true;
      EXPECT_TRUE(ReportLongWorkProgress(3, 9));
    }
    ReportLongWorkProgress(5, 9);
  }
  EXPECT_FALSE(ReportLongWorkProgress(6, 9));
  EXPECT_EQ(heard, (std::vector<std::string>{"outer 2/9", "inner 3/9", "outer 5/9"}));
  EXPECT_FALSE(inner.nestedTold);
}

}  // namespace long_work_test
