/*
 * Exercises the parts that devices share: the wording of a state, the numbering and default
 * answers of a device, and the buffer between incoming bytes and a parser. The buffer tests script
 * how many bytes the parser takes, then compare what it was offered with what the buffer still
 * holds. No device is opened here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/device.h"
#include "devices/device_file.h"

namespace {

// Takes at most `take` bytes per call and records what it was offered.
class StingyParser : public CParser {
 public:
  explicit StingyParser(std::vector<unsigned> takes) : takes_(std::move(takes)) {}
  unsigned Parse(const char* data, unsigned count) override {
    offered.emplace_back(data, count);
    // Past the end of the script the answer is 0, so an empty script makes a parser that takes
    // nothing.
    const unsigned take = call_ < takes_.size() ? takes_[call_] : 0;
    ++call_;
    return take;
  }
  std::vector<std::string> offered;

 private:
  std::vector<unsigned> takes_;
  std::size_t call_ = 0;
};

TEST(DeviceStateText, AppendsCommunicationAndTheStateWord) {
  const struct {
    int state;
    const char* word;
  } cases[] = {{1, "disabled"}, {2, "starting..."}, {3, "started"}, {4, "ending..."}, {5, "ended"},
               {6, "error"},    {0, "unknown"},     {7, "unknown"}, {9, "unknown"}};
  for (const auto& c : cases) {
    std::string text;
    AppendDeviceStateText(c.state, text);
    EXPECT_EQ(text, std::string("communication ") + c.word) << c.state;
  }
  std::string kept = "port: ";
  AppendDeviceStateText(2, kept);
  EXPECT_EQ(kept, "port: communication starting...");
}

TEST(Device, NumbersCountUpAndTheBaseRefusesSend) {
  COutputFileConfiguration configuration;
  COutputFile first(configuration);
  COutputFile second(configuration);
  // Only the difference is checked, since devices made earlier in the same process may have moved
  // the count.
  EXPECT_EQ(second.GetNumber(), first.GetNumber() + 1);
  EXPECT_FALSE(first.Send("abc"));
  int state = 42;
  EXPECT_FALSE(first.GetState(state));
  // A refused query must leave the caller's variable as it was.
  EXPECT_EQ(state, 42);
}

TEST(ParseBuffer, KeepsWhatTheParserLeavesAndOffersItAgainFirst) {
  StingyParser parser({3, 0, 9});
  CParseBuffer buffer(&parser);
  buffer.Append("0123456789", 10);
  buffer.Parse();
  // One Parse makes two offers: 3 of 10 bytes are taken, the other 7 are offered at once, and the
  // answer 0 ends the loop.
  ASSERT_EQ(parser.offered.size(), 2u);
  EXPECT_EQ(parser.offered[1], "3456789");
  EXPECT_EQ(buffer.GetLength(), 7u);
  buffer.Append("ab", 2);
  buffer.Parse();
  EXPECT_EQ(parser.offered[2], "3456789ab");
  // The third answer, 9, covers the 7 kept bytes and the 2 new ones.
  EXPECT_EQ(buffer.GetLength(), 0u);
}

TEST(ParseBuffer, EmptyBufferCallsNoParser) {
  StingyParser parser({});
  CParseBuffer buffer(&parser);
  buffer.Parse();
  EXPECT_TRUE(parser.offered.empty());
}

TEST(ParseBuffer, FillsUpToItsCapacityOnly) {
  StingyParser parser({});
  CParseBuffer buffer(&parser);
  const std::string big(3000, 'x');
  EXPECT_EQ(buffer.Append(big.data(), 3000), 2048u);
  EXPECT_FALSE(buffer.AppendByte('y'));
  EXPECT_EQ(buffer.Append("z", 1), 0u);

  CParseBuffer small(&parser, 200);
  small.Append(big.data(), 100);
  // 100 + 5000 goes past the capacity, so the length stops at 200.
  small.Commit(5000);
  EXPECT_EQ(small.GetLength(), 200u);
  // Dropping more than is held must empty the buffer, not wrap the unsigned length.
  small.DropFront(500);
  EXPECT_EQ(small.GetLength(), 0u);
}

}  // namespace
