/*
 * Checks the text of the ZR12a log written for an XCP drop. CXCPLogOfParts takes date, time,
 * configuration, field and records and writes to a string stream; Lines cuts that output at each
 * CR LF, and Split cuts a data line into its 34 fields. The header is tested over an empty record
 * list, the data lines over one record without a sample and one with known channel values.
 */
#include "probes/xcp/probe_xcp_zr12a_log.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "geomag/magnetic_field.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "support/xcp_log_of_parts.h"
#include "probes/xcp/probe_xcp_record.h"

namespace {

// A bare LF doesn't split, so it would stay inside a line and show up in a comparison or in the
// line count.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

// Fields of a data line split at the widths the format gives them.
std::vector<std::string> Split(const std::string& line) {
  // The offsets follow from the widths: field 8, the sample index, starts after 7 + 10 + 11 + 5 ·
  // 10 = 78 characters.
  static const int widths[34] = {7, 10, 11, 10, 10, 10, 10, 10, 14, 14, 14, 14, 10, 14, 14, 14, 14,
                                 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14};
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (const int w : widths) {
    // substr throws when a line ends before the field's start, so a line that is far too short
    // fails here; the check after the loop catches a line that is too long or whose last field is
    // cut.
    fields.push_back(line.substr(at, static_cast<std::size_t>(w)));
    at += static_cast<std::size_t>(w);
  }
  EXPECT_EQ(at, line.size());
  return fields;
}

TEST(XCPZR12aLog, HeaderAsTheOlderUnitWroteIt) {
  CXCPProbeConfigurationSea config;
  config.SetTiltCorrection(true);
  CMagneticField field;
  // 27000 nT north and 0 east: the header gives the horizontal field in tesla, 2.7e-05, and the
  // declination as a unit vector, (1, 0).
  ASSERT_TRUE(field.SetCustomValues(27000.0, 0.0, 40000.0));
  field.SetLatitude(12.5);
  field.SetLongitude(-45.25);
  const std::deque<CXCPRecord> none;
  CXCPLogOfParts file("2026/12/17", "13:45:00", config, field, none);
  std::ostringstream out;
  file.WriteHeader(out);
  const std::vector<std::string> lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 26u);
  const std::vector<std::string> expected = {
      " Probe Type = XCP",
      "       Date = 2026/12/17",
      "       Time = 13:45:00",
      "",
      "  Serial #     = ",
      "  Latitude     =    12.50000",
      "  Longitude    =   -45.25000",
      "  Year         =       0.000",
      "  Fh, Fz       =  2.70000000e-05 4.00000000e-05",
      "  Declination  =  (1.000000,0.000000)",
      "  Tilt Correct =  T",
      "  True Heading =  F",
      "  Probe Area   =   580.0000",
      "  Gcca         =     1813.00000000000         0.00000000000000         0.00000000000000",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
  // Depth in metres at drop time t is 12.18 + 4.276 t - 0.00063 t², the coefficients in this
  // order.
  EXPECT_EQ(lines[21], "  Depth Coef   =   12.18000       4.276000      -0.0006300000");
  EXPECT_EQ(lines[22], "  Temp Correct = 0.000000       0.000000");
  EXPECT_EQ(lines[23], "");
  EXPECT_EQ(lines[24].substr(0, 30), "    Time     Depth       Temp ");
  EXPECT_EQ(lines[25], "");
}

TEST(XCPZR12aLog, RecordLinesHold34Values) {
  CXCPProbeConfigurationSea config;
  CMagneticField field;
  ASSERT_TRUE(field.SetCustomValues(27000.0, 0.0, 40000.0));
  std::deque<CXCPRecord> records;
  records.emplace_back();  // no raw sample at all
  CXCPRawRecord raw(7, {1e-3, 2e-3, 3e-3, 1500.0, 16.0, 16.5, 4e-6, 9e-4, 1e-9, 2e-9});
  CXCPRawRecord smoothed;
  // Smoothing starts from zero, so with weight 0.2 the 16.5 Hz of the H channel becomes 0.2 · 16.5
  // = 3.3 Hz; the raw 16.5 keeps its own field.
  smoothed.Smooth(raw, config);
  CXCPRecord record(raw, smoothed);
  // Drop index 12 at ten records a second is the 1.2 s expected in the time field.
  record.SetRecordIndex(12, config);
  records.push_back(record);
  CXCPLogOfParts file("d", "t", config, field, records);
  std::ostringstream out;
  CProbeDropFile::CProgressDisplay progress;
  file.WriteBody(out, progress);
  const std::vector<std::string> lines = Lines(out.str());
  // WriteBody puts out the header's 26 lines as well, so the two records are at positions 26 and
  // 27.
  ASSERT_EQ(lines.size(), 28u);
  const std::vector<std::string> empty = Split(lines[26]);
  EXPECT_EQ(empty[8], "            -1");
  const std::vector<std::string> f = Split(lines[27]);
  EXPECT_EQ(f[0], "    1.2");
  EXPECT_EQ(f[8], "             7");
  EXPECT_EQ(f[9], "  1.000000e-03");
  EXPECT_EQ(f[12], "   1500.00");
  EXPECT_EQ(f[14], "       16.5000");
  EXPECT_EQ(f[21], "       3.30000");  // smoothed H frequency, weight 0.2
}

}  // namespace
