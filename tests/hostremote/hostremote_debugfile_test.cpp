// The protocol test script: its sentence lines against a golden file made by hand from the script's table
// (tests/hostremote/data/README.md), the layout of the file, and a path that cannot be written.
#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostremote/hostremote_debugfile.h"
#include "support/test_home.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last line end";
  return lines;
}

TEST(HostRemoteTestScript, SentencesAndLayout) {
  unsigned next = 0;
  std::ostringstream out(std::ios::binary);
  WriteHostRemoteTestScript(out, [&] { return next++; });
  const std::string text = out.str();
  EXPECT_EQ(text.size(), 137576u);
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  const std::vector<std::string> lines = Lines(text);
  ASSERT_EQ(lines.size(), 255u);
  std::string sentences;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t number = i + 1;
    if (number == 1 || number == 250) {
      ASSERT_EQ(lines[i].size(), 65536u);
      for (char c : lines[i]) ASSERT_TRUE(c >= 32 && c <= 125) << int(c);
    } else if ((number >= 6 && number <= 244) || number == 255) {
      sentences += lines[i] + "\r\n";
    } else {
      EXPECT_EQ(lines[i], "") << number;
    }
  }
  EXPECT_EQ(sentences, ReadAll(pelagon_test::TestDataDir() + "/hostremote/data/test_script_sentences.txt"));
  EXPECT_EQ(lines[254], "$ZR40HOST,SHR*69");
  EXPECT_EQ(lines[0].substr(0, 3), " !\"");  // the random characters, in order of the generator's values
}

// Each random line is drawn from a generator seeded from the clock as the line begins: lines begun in one
// second are alike, lines of two seconds are not.
TEST(HostRemoteTestScript, EachRandomLineIsSeededFromTheClock) {
  const std::string folder = pelagon_test::MakeTempDir("seeded");
  struct Case {
    const char* name;
    std::vector<std::time_t> seconds;
    bool alike;
  };
  for (const Case& c : {Case{"one second", {1000, 1000}, true}, Case{"two seconds", {1000, 1001}, false}}) {
    std::size_t call = 0;
    const std::string path = folder + "/" + c.name + ".txt";
    WriteHostRemoteTestScript(path, [&] { return c.seconds[std::min(call++, c.seconds.size() - 1)]; });
    EXPECT_EQ(call, 2u) << c.name;
    const std::vector<std::string> lines = Lines(ReadAll(path));
    ASSERT_EQ(lines.size(), 255u) << c.name;
    EXPECT_EQ(lines[0] == lines[249], c.alike) << c.name;
  }
}

// The clock-seeded random line: the count of characters, each from space to "}", no line end.
TEST(HostRemoteTestScript, RandomLineFromTheClockSeededGenerator) {
  for (const std::size_t count : {std::size_t{0}, std::size_t{255}, std::size_t{256}, std::size_t{65536}}) {
    std::ostringstream out;
    WriteRandomCharacterLine(out, count);
    const std::string line = out.str();
    ASSERT_EQ(line.size(), count);
    for (const char c : line) ASSERT_TRUE(c >= 32 && c <= 125) << static_cast<int>(c);
  }
}

// An existing file is emptied and written anew; a path that cannot be written leaves no file.
TEST(HostRemoteTestScript, AnExistingFileIsReplacedAndAnUnwritablePathLeavesNone) {
  const std::string folder = pelagon_test::MakeTempDir("script");
  std::ofstream(folder + "/file") << "x";
  // A path through a regular file cannot be created, whoever runs the test.
  WriteHostRemoteTestScript(folder + "/file/script.txt");
  EXPECT_FALSE(std::ifstream(folder + "/file/script.txt").good());
  const std::string path = folder + "/script.txt";
  std::ofstream(path, std::ios::binary) << std::string(200000, 'x');
  WriteHostRemoteTestScript(path);
  EXPECT_EQ(ReadAll(path).size(), 137576u);
}

}  // namespace
