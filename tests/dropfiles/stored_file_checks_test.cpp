// What the stored-drop readers do with files that are too large, empty, damaged or cut off: a file too large
// for its kind is refused by its size before it is read, a refused file carries the reader's own reason, and a
// file whose rows stop short opens with a warning that names the rows read. Also the count a long read shows.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dropfiles/probe_drop_file.h"
#include "dropfiles/probe_drop_file_factory.h"
#include "dropfiles/probe_drop_file_pelagon_edf_file.h"
#include "dropfiles/probe_drop_file_zr12a_log.h"
#include "support/test_home.h"

namespace stored_file_checks_test {

std::string FixtureText(const std::string& name) {
  std::ifstream in(pelagon_test::TestDataDir() + "/formats/data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string CorpusText(const std::string& name) {
  std::ifstream in(pelagon_test::TestDataDir() + "/fuzz/corpus/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
  static const std::string folder = pelagon_test::MakeTempDir("stored_checks");
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// A read through the factory, as File > Open reads.
std::unique_ptr<CProbeDropFile> Open(const std::string& path) {
  CProbeDropFile::CProgressDisplay progress;
  return CreateProbeDropFileReader(path, progress);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::uint32_t ReadUInt32Le(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// A file one byte beyond the text readers' limit, made sparse: it takes no disk and, read, would be all zeros.
// Each reader refuses it by its size (the binary ones by what their first bytes hold) and keeps nothing.
TEST(StoredFileChecks, AFileTooLargeIsRefusedByItsSize) {
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"big.edf", "268435457 bytes long; a ZR40 Export Data File holds at most 268435456 bytes."},
      {"big.dta", "268435457 bytes long; a ZR12a Data File holds at most 268435456 bytes."},
      {"big.raw_xctd", "268435457 bytes long; a Pelagon raw XCTD data holds at most 268435456 bytes."},
      {"big.rdf", "268435457 bytes long; a Pelagon Ocean Probe Raw Data File holds at most 268435456 bytes."},
      // The BUFR reader gives no reason: it is refused for the probe type it cannot name.
      {"big.bufr", ""},
      // Read as type 0, its zeros name no instrument: refused for the probe type it cannot name.
      {"big.bin", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteFile(c.name, "");
    {
      const int fd = ::open(path.c_str(), O_WRONLY);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kMaximumTextDropFileBytes + 1)), 0);
      ::close(fd);
    }
    auto reader = Open(path);
    ASSERT_TRUE(reader);
    if (*c.reason)
      EXPECT_TRUE(Has(reader->GetReadError(), c.reason)) << reader->GetReadError();
    else
      EXPECT_EQ(reader->GetReadError() + reader->GetProbeTypeName(), "");
    EXPECT_EQ(reader->GetPointCount(), 0u);
    ::unlink(path.c_str());
  }
}

// Empty and damaged files are refused with the reader's own reason (the BUFR and ZR12A readers name none and
// no probe type), never opened with no points.
TEST(StoredFileChecks, DamagedFilesAreRefusedWithTheirReason) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const std::string frame = std::string(32, '1') + "," + std::string(32, '0') + "," + std::string(32, '0') + "," +
                            std::string(32, '1') + ",\r\n";
  const std::string bufr = std::string("BUFR\x00\x00\x50\x04", 8) + std::string(20, '\0');
  const std::string legacy = CorpusText("rdf_reader/legacy_xbt.rdf");
  const std::string seas = CorpusText("seas2000_binary_reader/profile_type1.bin");
  const Case cases[] = {
      {"empty.raw_xctd", "", "The file holds no XCTD frame line"},
      {"zeros.raw_xctd", std::string(4096, '\0'), "The file holds no XCTD frame line"},
      {"short.raw_xctd", frame.substr(0, 100), "The file holds no XCTD frame line"},
      {"empty.dta", "", ""},
      {"zeros.dta", std::string(4096, '\0'), ""},
      {"empty.edf", "", "does not begin with the first line of a ZR40 Export Data File"},
      {"zeros.edf", std::string(4096, '\0'), "does not begin with the first line of a ZR40 Export Data File"},
      {"empty.rdf", "", "0 bytes long"},
      {"half.rdf", legacy.substr(0, legacy.size() / 2),
       "The file ends at byte 1075, before the data of a Pelagon Ocean Probe Raw Data File, which begin at byte "
       "2138: it was cut off."},
      {"zeros.rdf", std::string(4096, '\0'), "The file holds nothing but zero bytes: its contents were never written."},
      {"garbage.rdf", std::string(4096, '\x5a'),
       "The file is no Pelagon Ocean Probe Raw Data File: it begins neither with \"SRDF\" nor with the name of a "
       "probe."},
      {"cut.bufr", bufr, ""},
      // A message cut short would read its missing temperatures as zeros.
      {"cut.bin", seas.substr(0, 2000), "The file ends before its message: it holds 2000 bytes, a type 1 message 2447."},
      {"missing.dta", "", "The file cannot be opened."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteFile(c.name, c.bytes);
    if (std::string(c.name) == "missing.dta") ::unlink(path.c_str());
    auto reader = Open(path);
    ASSERT_TRUE(reader);
    if (*c.reason)
      EXPECT_TRUE(Has(reader->GetReadError(), c.reason)) << reader->GetReadError();
    else
      EXPECT_EQ(reader->GetReadError() + reader->GetProbeTypeName(), "");
    EXPECT_EQ(reader->GetPointCount(), 0u);
  }
  // A file with one frame line opens.
  auto reader = Open(WriteFile("one.raw_xctd", frame));
  EXPECT_EQ(reader->GetReadError(), "");
  EXPECT_EQ(reader->GetPointCount(), 1u);
}

// A file cut off in its last row opens with the whole rows before it and a warning that names them; one cut
// off before its rows opens empty with a warning; a whole file reads without one.
TEST(StoredFileChecks, AFileCutOffWarnsWithTheRowsRead) {
  struct Case {
    const char* name;
    const char* fixture;
    std::size_t cut;  // bytes taken off the end
    std::uint32_t rows;
    const char* warning;
  };
  const std::string edf3 = FixtureText("edf3_xbt.edf");
  const std::size_t edfHeader = edf3.size() - edf3.find("// Data\r\n");
  const std::string dta = FixtureText("zr12a_xbt.dta");
  const std::size_t dtaHeader = dta.size() - dta.find("    Time     Depth");
  const Case cases[] = {
      {"whole.edf", "edf3_xbt.edf", 0, 9, ""},
      {"cut.edf", "edf3_xbt.edf", 12, 8, "The file stops short in its last row: 8 rows were read."},
      // A last row whole by its form is kept without its line end; a carriage return alone ended it.
      {"line_end.edf", "edf3_xbt.edf", 2, 9, ""},
      {"carriage_return.edf", "edf3_xbt.edf", 1, 9, ""},
      {"header.edf", "edf3_xbt.edf", edfHeader, 0, "The file ends before its data rows: no rows were read."},
      {"cut2.edf", "edf2_xbt.edf", 10, 8, "The file stops short in its last row: 8 rows were read."},
      {"whole.dta", "zr12a_xbt.dta", 0, 9, ""},
      {"cut.dta", "zr12a_xbt.dta", 12, 8, "The file stops short in its last row: 8 rows were read."},
      {"header.dta", "zr12a_xbt.dta", dtaHeader, 0, "The file ends before its data rows: no rows were read."},
      {"cut_xsv.dta", "zr12a_xsv.dta", 12, 8, "The file stops short in its last row: 8 rows were read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = FixtureText(c.fixture);
    ASSERT_GT(text.size(), c.cut);
    auto reader = Open(WriteFile(c.name, text.substr(0, text.size() - c.cut)));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetReadError(), "");
    EXPECT_NE(reader->GetProbeTypeName(), "");
    EXPECT_EQ(reader->GetPointCount(), c.rows);
    EXPECT_EQ(reader->GetReadWarning(), c.warning);
  }
}

// A file cut inside its last value opens without that row: the cut value (15 for 1525.90, 70 for 70.34) never
// reaches the drop, whatever the row's count of cells. Every row kept holds what the whole file holds.
TEST(StoredFileChecks, ACutLastValueIsNotKept) {
  struct Case {
    const char* name;
    const char* fixture;
    std::size_t cut;  // bytes taken off the end, the line end included
  };
  const Case cases[] = {
      {"sound_velocity.edf", "edf3_xbt.edf", 7},  // "1525.90" read as 15
      {"last_digit.edf", "edf3_xbt.edf", 3},
      {"version2.edf", "edf2_xbt.edf", 4},
      {"xctd.edf", "edf3_xctd.edf", 4},
      {"fahrenheit.dta", "zr12a_xbt.dta", 5},  // "70.34" read as 70
      {"last_digit.dta", "zr12a_xbt.dta", 3},
      {"deceleration.dta", "zr12a_xbp.dta", 4},  // a table of one column
      {"xsv.dta", "zr12a_xsv.dta", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = FixtureText(c.fixture);
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    auto whole = Open(WriteFile(std::string("whole_") + c.name, text));
    auto cut = Open(WriteFile(c.name, text.substr(0, text.size() - c.cut)));
    ASSERT_TRUE(whole && cut);
    ASSERT_GT(whole->GetPointCount(), 1u);
    const std::uint32_t rows = whole->GetPointCount() - 1;
    EXPECT_EQ(cut->GetReadError(), "");
    EXPECT_EQ(cut->GetPointCount(), rows);
    EXPECT_EQ(cut->GetReadWarning(), "The file stops short in its last row: " + std::to_string(rows) + " rows were read.");
    ASSERT_EQ(cut->GetColumnCount(), whole->GetColumnCount());
    for (std::uint32_t r = 0; r < cut->GetPointCount(); ++r)
      for (std::uint32_t k = 0; k < cut->GetColumnCount(); ++k)
        EXPECT_EQ(cut->GetValue(static_cast<int>(r), static_cast<int>(k)),
                  whole->GetValue(static_cast<int>(r), static_cast<int>(k)))
            << r << ' ' << k;
  }
}

// A last row without its line end is judged by the nearest row before it that holds every cell and a value in
// its last: rows between whose last cell is "-99" or missing say nothing of the column's form, and with no such
// row before it a row with a value in its last cell is taken as cut.
TEST(StoredFileChecks, ACutLastRowIsJudgedByTheLastValueCellBeforeIt) {
  struct Case {
    const char* name;
    const char* rows;
    std::uint32_t kept;
    bool told;
  };
  const Case cases[] = {
      {"fewer decimals", "0.1 1.5 10.25\r\n0.2 1.6 -99\r\n0.3 1.7\r\n0.4 1.8 10.3", 3, true},
      {"as many decimals", "0.1 1.5 10.25\r\n0.2 1.6 -99\r\n0.3 1.7\r\n0.4 1.8 10.30", 4, false},
      {"last cell missing", "0.1 1.5 10.25\r\n0.2 1.6 -99\r\n0.4 1.8 -99", 3, false},
      {"a cell short", "0.1 1.5 10.25\r\n0.2 1.6 10.26\r\n0.4 1.8", 2, true},
      {"no value before it", "0.1 1.5 -99\r\n0.2 1.6\r\n0.4 1.8 10.30", 2, true},
  };
  const std::string edf3 = FixtureText("edf3_xbt.edf");
  const std::string header = edf3.substr(0, edf3.find("// Data\r\n") + 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPelagonEDFFile reader;
    CProbeDropFile::CProgressDisplay progress;
    reader.ReadText(progress, "cut.edf", header + c.rows);
    EXPECT_EQ(reader.GetReadError(), "");
    EXPECT_EQ(reader.GetColumnCount(), 3u);
    EXPECT_EQ(reader.GetPointCount(), c.kept);
    EXPECT_EQ(reader.GetReadWarning(),
              c.told ? "The file stops short in its last row: " + std::to_string(c.kept) + " rows were read." : "");
  }
}

// The frame word of an XCTD row of version 3 is its second cell, in hexadecimal: a row of one cell, or one
// whose cell is no hexadecimal number, has none and answers the empty word, as a row past the table does.
TEST(StoredFileChecks, AnExportDataFileRowsFrameWordIsItsSecondCell) {
  const std::string edf3 = FixtureText("edf3_xctd.edf");
  const std::string text = edf3.substr(0, edf3.find("// Data\r\n") + 9) +
                           "0.00\t0x0000ABCD\t1.24\t24.26\t50.0\r\n0.04\r\n0.08\tzz\t1.3\r\n0.12\tFFFFFFFF\r\n";
  CPelagonEDFFile reader;
  CProbeDropFile::CProgressDisplay progress;
  reader.ReadText(progress, "frames.edf", text);
  ASSERT_EQ(reader.GetPointCount(), 4u);
  const std::int64_t expected[] = {0xABCD, 0, 0, 0xFFFFFFFFll, 0};
  for (int r = 0; r < 5; ++r) EXPECT_EQ(reader.GetXCTDFrameAt(r), expected[r]) << r;
  EXPECT_EQ(reader.GetFilePath(), "frames.edf");
}

// Counts what a reader shows; cancels once it has seen enough refreshes.
class CCountingProgress : public CProbeDropFile::CProgressDisplay {
 public:
  void Show() override { shown = true; }
  void Hide() override { hidden = shown; }
  void SetCaption(const std::string& text) override {
    caption = text;
    captions.push_back(text);
  }
  void Refresh() override { refreshedAt[caption] = count; }
  bool ShouldContinue() override { return cancelAfter == 0 || refreshes < cancelAfter; }
  void SetMaximum(int value) override {
    maximum = value;
    maxima[caption] = value;
  }
  void SetPosition(std::uint32_t value) override {
    count = value;
    Due();
  }
  void SetRefreshStep(std::uint32_t value) override {
    step = value;
    steps[caption] = value;
  }
  void Advance(std::uint32_t value) override {
    count += value;
    Due();
  }
  void Increment() override {
    ++count;
    Due();
  }

  bool shown = false, hidden = false;
  int maximum = 0;
  std::string caption;
  std::vector<std::string> captions;
  std::map<std::string, int> maxima;
  std::map<std::string, std::uint32_t> steps, counts, refreshedAt;
  std::uint32_t count = 0, step = 1, next = 0;
  unsigned refreshes = 0, cancelAfter = 0;

 private:
  void Due() {
    counts[caption] = count;
    if (count == 0 || count >= next) {
      next = count + step;
      ++refreshes;
    }
  }
};

// Answers Cancel at its nth question; counts the line steps of the first pass.
class CCancelAtProgress : public CProbeDropFile::CProgressDisplay {
 public:
  explicit CCancelAtProgress(unsigned cancelAt) : cancelAt(cancelAt) {}
  void SetCaption(const std::string& text) override { captions.push_back(text); }
  bool ShouldContinue() override { return cancelAt == 0 || ++asked < cancelAt; }
  void Advance(std::uint32_t) override { ++advances; }

  std::vector<std::string> captions;
  unsigned cancelAt = 0, asked = 0, advances = 0;
};

// The Cancel is asked before every row, the first included: one pressed as the rows begin reads none of them.
TEST(StoredFileChecks, ACancelBeforeTheFirstRowReadsNoRow) {
  const std::string text = FixtureText("edf3_xbt.edf");
  CCancelAtProgress whole(0);
  CPelagonEDFFile all;
  all.ReadText(whole, "whole.edf", text);
  ASSERT_EQ(all.GetPointCount(), 9u);
  // The first pass asks once for its block and once a line after the first (a step each); the rows' pass asks
  // once for its block, then before each row.
  CCancelAtProgress cancel(whole.advances + 3);
  CPelagonEDFFile none;
  none.ReadText(cancel, "cancel.edf", text);
  EXPECT_EQ(cancel.asked, whole.advances + 3);
  EXPECT_EQ(none.GetPointCount(), 0u);
  EXPECT_EQ(std::count(cancel.captions.begin(), cancel.captions.end(), "Reading probe data...."), 0);
}

// A reader made by the factory hands on the display it was read on, so that the drop built from it counts its
// rows there and hears the operator's Cancel there; a reader read otherwise hands on one that shows nothing
// and never cancels, until it is given one.
TEST(StoredFileChecks, AReaderHandsOnTheDisplayItWasReadOn) {
  const std::string path = WriteFile("display.edf", FixtureText("edf3_xbt.edf"));
  CCountingProgress progress;
  std::unique_ptr<CProbeDropFile> reader = CreateProbeDropFileReader(path, progress);
  ASSERT_TRUE(reader);
  EXPECT_EQ(&reader->GetProgressDisplay(), &progress);
  CPelagonEDFFile bare;
  CProbeDropFile::CProgressDisplay& none = bare.GetProgressDisplay();
  EXPECT_NE(&none, static_cast<CProbeDropFile::CProgressDisplay*>(&progress));
  EXPECT_TRUE(none.ShouldContinue());
  CCountingProgress given;
  bare.SetProgressDisplay(given);
  EXPECT_EQ(&bare.GetProgressDisplay(), &given);
}

// A long export data file shows its read as the characters of its lines against the file's size, a refresh
// every 1000, then its rows against their number, a refresh every 100, ending on the last row; each refresh
// lets the program answer the operator, and Cancel stops the read: nothing is opened. The raw XCTD and ZR12A
// readers show no progress at all.
TEST(StoredFileChecks, ALongReadShowsItsCountAndCanBeCancelled) {
  std::ostringstream dta;
  dta << " Probe Type = XBT T-7\r\n       Date = 2019/07/04\r\n       Time = 09:05:07\r\n\r\n"
      << "    Time     Depth   Resistance    (C)       (F) \r\n\r\n";
  std::ostringstream raw;
  const std::string frame = std::string(32, '1') + "," + std::string(32, '0') + "," + std::string(32, '0') + "," +
                            std::string(32, '1') + ",\r\n";
  const std::string edf3 = FixtureText("edf3_xbt.edf");
  std::ostringstream edf;
  edf << edf3.substr(0, edf3.find("// Data\r\n") + 9);
  for (int i = 0; i < 30000; ++i) {
    dta << "    " << i / 10 << ".0       1.2       4075     24.26     75.67\r\n";
    raw << frame;
    edf << "    " << i / 10 << ".0\t4018.279\t" << i << ".0400\t24.95\t1529.81\r\n";
  }
  struct Case {
    const char* name;
    std::string bytes;
    bool shown;
  };
  const Case cases[] = {{"long.dta", dta.str(), false}, {"long.raw_xctd", raw.str(), false}, {"long.edf", edf.str(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(c.bytes.size(), 1u << 20);
    const std::string path = WriteFile(c.name, c.bytes);
    CCountingProgress progress;
    auto reader = CreateProbeDropFileReader(path, progress);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->GetPointCount(), 30000u);
    if (!c.shown) {
      EXPECT_FALSE(progress.shown);
      EXPECT_EQ(progress.refreshes, 0u);
      CCountingProgress cancelling;
      cancelling.cancelAfter = 3;
      EXPECT_TRUE(CreateProbeDropFileReader(path, cancelling));
      continue;
    }
    EXPECT_TRUE(progress.shown);
    EXPECT_TRUE(progress.hidden);
    const std::vector<std::string> captions{"Reading file....", "Reading probe data...."};
    EXPECT_EQ(progress.captions, captions);
    // The lines after the first, without their line ends.
    std::size_t characters = 0;
    {
      std::istringstream lines(c.bytes);
      std::string line;
      std::getline(lines, line);
      while (std::getline(lines, line)) characters += line.size() - (!line.empty() && line.back() == '\r');
    }
    EXPECT_EQ(progress.maxima["Reading file...."], static_cast<int>(c.bytes.size()));
    EXPECT_EQ(progress.steps["Reading file...."], 1000u);
    EXPECT_EQ(progress.counts["Reading file...."], characters);
    EXPECT_EQ(progress.maxima["Reading probe data...."], 30000);
    EXPECT_EQ(progress.steps["Reading probe data...."], 100u);
    EXPECT_EQ(progress.counts["Reading probe data...."], 30000u);
    EXPECT_EQ(progress.refreshedAt["Reading probe data...."], 30000u);
    EXPECT_GE(progress.refreshes, characters / 2000 + 30000 / 100);  // a line may carry a count past its step

    CCountingProgress cancelling;
    cancelling.cancelAfter = 3;
    EXPECT_FALSE(CreateProbeDropFileReader(path, cancelling));
    EXPECT_LT(cancelling.count, c.bytes.size());
  }
}

// An export data file read from its path, block by block (lines running over from one block into the next),
// gives the drop and the dump that the same text read in memory gives.
TEST(StoredFileChecks, AFileReadInBlocksReadsAsItsText) {
  const std::string edf3 = FixtureText("edf3_xctd.edf");
  std::string text = edf3.substr(0, edf3.find("// Data\r\n") + 9);
  const std::string rows = edf3.substr(text.size());
  while (text.size() < 3 * kDropFileBlockBytes + 100) text += rows;
  const std::string path = WriteFile("blocks.edf", text);
  CPelagonEDFFile fromFile, fromText;
  CProbeDropFile::CProgressDisplay progress;
  fromFile.Read(progress, path);
  fromText.ReadText(progress, path, text);
  ASSERT_GT(fromFile.GetPointCount(), 3 * kDropFileBlockBytes / 100);
  EXPECT_EQ(fromFile.GetPointCount(), fromText.GetPointCount());
  EXPECT_EQ(fromFile.GetReadWarning(), "");
  EXPECT_EQ(fromFile.DumpText(), fromText.DumpText());
  bool same = true;
  for (std::uint32_t r = 0; r < fromFile.GetPointCount(); ++r) {
    same = same && fromFile.GetXCTDFrameAt(static_cast<int>(r)) == fromText.GetXCTDFrameAt(static_cast<int>(r));
    for (std::uint32_t k = 0; k < fromFile.GetColumnCount(); ++k)
      same = same && fromFile.GetValue(static_cast<int>(r), static_cast<int>(k)) ==
                         fromText.GetValue(static_cast<int>(r), static_cast<int>(k));
  }
  EXPECT_TRUE(same);
}

// A ZR12A data file read from its path, block by block, gives the rows, frame words, warning and listing that
// the same bytes read in memory give, whether its last row is whole or cut, its lines end in CR LF or LF; the
// listing of a file that changed since it was read lists no rows rather than those of another file.
TEST(StoredFileChecks, AZR12AFileReadInBlocksReadsAsItsBytes) {
  const std::string xctd = FixtureText("zr12a_xctd.dta");
  const std::size_t tableAt = xctd.find("      0 ");
  ASSERT_NE(tableAt, std::string::npos);
  std::string crlf = xctd.substr(0, tableAt);
  const std::string rows = xctd.substr(tableAt);
  while (crlf.size() < 3 * kDropFileBlockBytes + 100) crlf += rows;
  std::string lf = crlf;
  for (std::size_t at = lf.find('\r'); at != std::string::npos; at = lf.find('\r', at)) lf.erase(at, 1);
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {{"crlf.dta", crlf},
                        {"lf.dta", lf},
                        {"cut.dta", crlf.substr(0, crlf.size() - 20)},
                        {"cut_lf.dta", lf.substr(0, 2 * kDropFileBlockBytes + 7)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteFile(c.name, c.bytes);
    CZR12aDataFile fromFile, fromBytes;
    CProbeDropFile::CProgressDisplay progress;
    fromFile.Read(progress, path);
    fromBytes.ReadBytes(progress, path, c.bytes);
    ASSERT_GT(fromFile.GetPointCount(), 2 * kDropFileBlockBytes / 100);
    EXPECT_EQ(fromFile.GetPointCount(), fromBytes.GetPointCount());
    EXPECT_EQ(fromFile.GetReadError(), "");
    EXPECT_EQ(fromFile.GetReadWarning(), fromBytes.GetReadWarning());
    const std::string listing = fromFile.DebugListing();
    EXPECT_EQ(listing, fromBytes.DebugListing());
    bool same = true;
    for (std::uint32_t r = 0; r <= fromFile.GetPointCount(); ++r) {
      same = same && fromFile.GetXCTDFrameAt(static_cast<int>(r)) == fromBytes.GetXCTDFrameAt(static_cast<int>(r));
      for (std::uint32_t k = 0; k < fromFile.GetColumnCount(); ++k)
        same = same && fromFile.GetValue(static_cast<int>(r), static_cast<int>(k)) ==
                           fromBytes.GetValue(static_cast<int>(r), static_cast<int>(k));
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(fromFile.GetXCTDFrameAt(1), 0x80000001ll);

    // The fields stay the texts read: the file changed or gone, the listing and the texts are the same.
    WriteFile(c.name, c.bytes + "\n");
    EXPECT_EQ(fromFile.DebugListing(), listing);
    std::filesystem::remove(path);
    EXPECT_EQ(fromFile.DebugListing(), listing);
    EXPECT_NE(listing.find("01011010010110100000000000000010"), std::string::npos);
  }
}

// Where the last rows of a file are cut, byte by byte: the rows whose cells all lie before the cut are kept as
// the whole file holds them, a row cut anywhere (in its leading blanks too) is dropped with a warning, and a
// last row that is whole by its format is kept although its line end is missing. A file whose directory lies
// at its end (the directory layout of a raw data file) is refused wherever it is cut.
TEST(StoredFileCuts, CutPositionsInTheLastRowsOfEachKind) {
  struct Case {
    const char* name;
    std::string whole;
    std::size_t lastRows;  // the file's last lines are rows: the cuts fall in these
    bool refused;          // every cut is refused
    bool toldCut = true;   // a row cut off is told; a raw XCTD file passes over a line that is no frame line
  };
  std::string frames;
  for (int i = 0; i < 6; ++i)
    frames += std::string(31, '0') + (i % 2 ? "1" : "0") + "," + std::string(32, '1') + "," + std::string(32, '0') +
              "," + std::string(31, '1') + (i % 3 ? "0" : "1") + ",\r\n";
  const std::string directory = CorpusText("rdf_reader/directory_xbt.rdf");
  const Case cases[] = {
      {"xbt.dta", FixtureText("zr12a_xbt.dta"), 3, false},
      {"xctd.dta", FixtureText("zr12a_xctd.dta"), 2, false},
      {"xcp.dta", FixtureText("zr12a_xcp.dta"), 2, false},  // its rows end in blanks
      {"xbp.dta", FixtureText("zr12a_xbp.dta"), 3, false},
      {"lf.dta", FixtureText("zr12a_xbt_both_english_lf.dta"), 2, false},
      {"xbt.edf", FixtureText("edf3_xbt.edf"), 3, false},
      {"xbt2.edf", FixtureText("edf2_xbt.edf"), 3, false},
      {"xctd.edf", FixtureText("edf3_xctd.edf"), 2, false},  // a last column of four digits
      {"xcp.edf", FixtureText("edf3_xcp.edf"), 2, false},    // its rows end in a tab
      {"frames.raw_xctd", frames, 3, false, false},
      {"directory.rdf", directory, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto whole = Open(WriteFile(std::string("whole_") + c.name, c.whole));
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->GetReadError(), "");
    ASSERT_EQ(whole->GetReadWarning(), "");
    // Where each of the last rows begins and where its last cell ends.
    std::vector<std::pair<std::size_t, std::size_t>> rows;
    std::size_t from = c.whole.size();
    for (std::size_t i = 0; i < c.lastRows; ++i) {
      const std::size_t end = c.whole.find_last_not_of(" \t\r\n", from - 1) + 1;
      const std::size_t start = c.whole.rfind('\n', end - 1) + 1;
      rows.insert(rows.begin(), {start, end});
      from = start;
    }
    const std::size_t first = c.refused ? ReadUInt32Le(c.whole, 4) - 100 : rows.front().first;
    const std::uint32_t before = whole->GetPointCount() - static_cast<std::uint32_t>(c.lastRows);
    std::string failures;
    for (std::size_t cut = first; cut < c.whole.size(); ++cut) {
      auto read = Open(WriteFile(c.name, c.whole.substr(0, cut)));
      if (c.refused) {
        if (read->GetReadError().empty() || read->GetPointCount() != 0) failures += " " + std::to_string(cut);
        continue;
      }
      std::uint32_t expected = before;
      bool inside = false;
      for (const auto& [start, end] : rows) {
        if (end <= cut) ++expected;
        if (start < cut && cut < end) inside = true;
      }
      const std::string warning =
          inside && c.toldCut
              ? "The file stops short in its last row: " + std::to_string(expected) + " rows were read."
              : "";
      bool same = read->GetReadError().empty() && read->GetPointCount() == expected && read->GetReadWarning() == warning;
      for (std::uint32_t r = 0; same && r < expected; ++r) {
        same = read->GetXCTDFrameAt(static_cast<int>(r)) == whole->GetXCTDFrameAt(static_cast<int>(r));
        for (std::uint32_t k = 0; k < whole->GetColumnCount(); ++k)
          same = same && read->GetValue(static_cast<int>(r), static_cast<int>(k)) ==
                             whole->GetValue(static_cast<int>(r), static_cast<int>(k));
      }
      if (!same)
        failures += " " + std::to_string(cut) + " (" + std::to_string(read->GetPointCount()) + " rows, \"" +
                    read->GetReadWarning() + read->GetReadError() + "\")";
    }
    EXPECT_EQ(failures, "") << "cuts that read wrong";
  }
}

// Lines of blanks between a ZR12A data file's rows are no rows, where an export data file's line of blanks is a
// row without values; an export data file cut off in its header before the list of its columns is refused
// with what it lacks, one cut after that list opens empty with a warning.
TEST(StoredFileCuts, BlankLinesAndCutHeaders) {
  const std::string dta = FixtureText("zr12a_xbt.dta");
  const std::size_t row = dta.find("    0.5 ");
  std::string blanks = dta;
  blanks.insert(row, "\r\n        \r\n\t\r\n");
  const std::string edf = FixtureText("edf3_xbt.edf");
  std::string edfBlanks = edf;
  edfBlanks.insert(edf.find("0.5\t"), "   \r\n");
  for (const auto& [name, text, fixture, blankRow] :
       {std::tuple<const char*, std::string, const char*, int>{"blanks.dta", blanks, "zr12a_xbt.dta", -1},
        {"blanks.edf", edfBlanks, "edf3_xbt.edf", 3}}) {
    SCOPED_TRACE(name);
    auto read = Open(WriteFile(name, text));
    auto whole = Open(WriteFile(std::string("whole_") + name, FixtureText(fixture)));
    ASSERT_EQ(read->GetPointCount(), whole->GetPointCount() + (blankRow < 0 ? 0 : 1));
    EXPECT_EQ(read->GetReadWarning(), "");
    for (std::uint32_t r = 0; r < read->GetPointCount(); ++r) {
      const int at = static_cast<int>(r);
      if (at == blankRow) {
        for (std::uint32_t k = 0; k < read->GetColumnCount(); ++k)
          EXPECT_TRUE(IsMissingValue(read->GetValue(at, static_cast<int>(k)))) << k;
        continue;
      }
      const int wholeRow = blankRow >= 0 && at > blankRow ? at - 1 : at;
      for (std::uint32_t k = 0; k < read->GetColumnCount(); ++k)
        EXPECT_EQ(read->GetValue(at, static_cast<int>(k)), whole->GetValue(wholeRow, static_cast<int>(k)))
            << r << ' ' << k;
    }
  }

  struct Case {
    const char* name;
    const char* fixture;
    const char* cutBefore;  // the file ends right before this text
    const char* error;      // "" when it opens
    const char* warning;
  };
  const Case cases[] = {
      {"before_fields.edf", "edf3_xbt.edf", "// Data Fields",
       "The file ends before its list of data fields (\"// Data Fields\"): it was cut off.", ""},
      {"memo.edf", "edf3_xbt.edf", "Second cast",
       "The file ends before its list of data fields (\"// Data Fields\"): it was cut off.", ""},
      {"field_count.edf", "edf3_xbt.edf", "Num Data Fields",
       "The file ends in its list of data fields, before its count (\"Num Data Fields\"): it was cut off.", ""},
      {"fields.edf", "edf3_xbt.edf", "Field3 ",
       "The file ends in its list of data fields (2 of its 5 fields are named): it was cut off.", ""},
      {"data_line.edf", "edf3_xbt.edf", "// Data\r\n", "", "The file ends before its data rows: no rows were read."},
      {"heading.edf", "edf2_xbt.edf", "Depth (m)  -",
       "The file ends before its column heading (the \"Depth\" line that names the columns): it was cut off.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = FixtureText(c.fixture);
    const std::size_t at = text.find(c.cutBefore);
    ASSERT_NE(at, std::string::npos);
    auto read = Open(WriteFile(c.name, text.substr(0, at)));
    EXPECT_EQ(read->GetReadError(), c.error);
    EXPECT_EQ(read->GetReadWarning(), c.warning);
    EXPECT_EQ(read->GetPointCount(), 0u);
  }
}

// A file whose rows follow a header that lacks what names them was not cut off: it is refused with what it
// lacks, never sent looking for a rest that does not exist.
TEST(StoredFileCuts, RowsAfterAHeaderWithoutItsFieldListNameWhatItLacks) {
  struct Case {
    const char* name;
    const char* fixture;
    const char* from;  // the text from here up to `to` is taken out
    const char* to;
    const char* error;
  };
  const Case cases[] = {
      {"no_fields.edf", "edf3_xbt.edf", "// Data Fields", "0.2\t4024",
       "The file lacks its list of data fields (\"// Data Fields\"): its rows cannot be read."},
      {"no_count.edf", "edf3_xbt.edf", "Num Data Fields", "0.2\t4024",
       "The file lacks the count of its data fields (\"Num Data Fields\"): its rows cannot be read."},
      {"few_fields.edf", "edf3_xbt.edf", "Field3 ", "0.2\t4024",
       "The file lacks names of its data fields (2 of its 5 fields are named): its rows cannot be read."},
      {"no_data_line.edf", "edf3_xbt.edf", "// Data\r\n", "0.2\t4024",
       "The file lacks the \"// Data\" line before its rows: its rows cannot be read."},
      {"xctd_no_fields.edf", "edf3_xctd.edf", "// Data Fields", "0.200\t8000",
       "The file lacks its list of data fields (\"// Data Fields\"): its rows cannot be read."},
      {"no_heading.edf", "edf2_xbt.edf", "Depth (m)  -", "1.2\t24.26",
       "The file lacks its column heading (the \"Depth\" line that names the columns): its rows cannot be read."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = FixtureText(c.fixture);
    const std::size_t from = text.find(c.from);
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = text.find(c.to, from);
    ASSERT_NE(to, std::string::npos);
    auto read = Open(WriteFile(c.name, text.substr(0, from) + text.substr(to)));
    EXPECT_EQ(read->GetReadError(), c.error);
    EXPECT_EQ(read->GetPointCount(), 0u);
  }
}

}  // namespace stored_file_checks_test
