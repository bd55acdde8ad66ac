// What the export data file and ZR12A readers give for each file of their fuzzing corpora, whole and cut off
// three quarters through, set against the listing kept beside this test (tests/dropfiles/data/reads/): every
// value of every point, the family getters a drop is built from, the header and the messages. A reader made
// faster or smaller must give the same drop. PELAGON_WRITE_READ_LISTINGS=1 writes the listings anew.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file_pelagon_edf_file.h"
#include "dropfiles/probe_drop_file_zr12a_log.h"

namespace {

std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string Listing(CProbeDropFile& reader) {
  std::ostringstream out;
  out << "error " << reader.GetReadError() << "\nwarning " << reader.GetReadWarning() << "\nprobe "
      << reader.GetProbeTypeName() << "\nserial " << reader.GetProbeSerialNumber() << "\ndate "
      << reader.GetDropDateText() << ' ' << reader.GetDropTimeText() << "\nimperial " << reader.UsesImperialUnits()
      << " calibrated " << reader.IsCalibratedTemperatureOnly() << " uncalibrated "
      << reader.IsUncalibratedTemperatureOnly() << "\nposition " << Number(reader.GetLatitude()) << ' '
      << Number(reader.GetLongitude()) << "\nxbp rate " << Number(reader.GetXBPSampleRate()) << " sensitivity "
      << Number(reader.GetXBPProbeSensitivity()) << "\npoints " << reader.GetPointCount() << " columns "
      << reader.GetColumnCount() << '\n';
  for (int p = 0; p < static_cast<int>(reader.GetPointCount()); ++p) {
    for (int column = 0; column < static_cast<int>(reader.GetColumnCount()); ++column)
      out << Number(reader.GetValue(p, column)) << ' ';
    out << "| " << Number(reader.GetDepthAt(p)) << ' ' << Number(reader.GetTemperatureAt(p)) << ' '
        << Number(reader.GetCalibratedTemperatureAt(p)) << ' ' << Number(reader.GetResistanceAt(p)) << ' '
        << Number(reader.GetSoundVelocityAt(p)) << ' ' << reader.GetXCTDFrameAt(p) << ' '
        << Number(reader.GetXCTDConductivityAt(p)) << ' ' << Number(reader.GetXBPDecelerationAt(p)) << ' '
        << reader.GetXCPSampleAt(p) << ' ' << Number(reader.GetXCPVelocityNorthAt(p)) << '\n';
  }
  return out.str();
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string ListingOf(const std::string& extension, const std::string& bytes) {
  CProbeDropFile::CProgressDisplay progress;
  if (extension == ".edf") {
    CPelagonEDFFile reader;
    reader.ReadText(progress, "x.edf", bytes);
    return Listing(reader) + reader.DumpText();
  }
  CZR12aDataFile reader;
  reader.ReadBytes(progress, "x.dta", bytes);
  return Listing(reader);
}

TEST(StoredReads, EveryValueAsListed) {
  const std::filesystem::path root = PELAGON_TEST_DATA_DIR;
  const bool write = std::getenv("PELAGON_WRITE_READ_LISTINGS") != nullptr;
  int files = 0;
  for (const char* corpus : {"edf_reader", "zr12a_reader"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root / "fuzz/corpus" / corpus)) {
      const std::string extension = entry.path().extension().string();
      if (extension != ".edf" && extension != ".dta") continue;
      const std::string bytes = ReadAll(entry.path());
      for (const bool cut : {false, true}) {
        const std::string listing = ListingOf(extension, cut ? bytes.substr(0, bytes.size() * 3 / 4) : bytes);
        const std::filesystem::path kept =
            root / "dropfiles/data/reads" / (entry.path().filename().string() + (cut ? ".cut.txt" : ".txt"));
        if (write) {
          std::filesystem::create_directories(kept.parent_path());
          std::ofstream(kept, std::ios::binary) << listing;
        }
        EXPECT_EQ(listing, ReadAll(kept)) << kept;
        ++files;
      }
    }
  }
  EXPECT_GT(files, 0);
}

// A version 2 XCP row begins with its depth, and its time reads that first column as every version's does.
TEST(StoredReads, TheXcpTimeIsTheFirstColumnOfEveryVersion) {
  CProbeDropFile::CProgressDisplay progress;
  CPelagonEDFFile reader;
  reader.ReadText(progress, "x.edf",
                  ReadAll(std::filesystem::path(PELAGON_TEST_DATA_DIR) / "fuzz/corpus/edf_reader/edf2_xcp.edf"));
  ASSERT_GT(reader.GetPointCount(), 0u);
  ASSERT_FALSE(IsMissingValue(reader.GetValue(0, 0)));
  EXPECT_EQ(reader.GetXCPDepthAt(0), reader.GetValue(0, 0));
  for (int p = 0; p < static_cast<int>(reader.GetPointCount()); ++p)
    EXPECT_EQ(reader.GetXCPTimeAt(p), reader.GetValue(p, 0)) << p;
}

}  // namespace
