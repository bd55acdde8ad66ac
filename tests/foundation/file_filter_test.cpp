/*
 * Checks the filter texts for file dialogs: one element gives a description with its pattern, and
 * a filter joins its elements with a bar.
 */
#include "foundation/file_filter.h"

#include <sstream>

#include <gtest/gtest.h>

namespace {

using MetFileIO::CFileFilter;
using MetFileIO::CFileFilterElement;

TEST(FileFilterTest, FilterTexts) {
  struct Case {
    const char* extension;
    const char* description;
    const char* expected;
  };
  // The extension may come with a leading dot, with "*." or with neither. It is written in lower
  // case in the label and in upper case in the pattern, so ".EdF" gives "(*.edf)|*.EDF".
  const Case cases[] = {
      {".txt", "NMEA GPS Messages", "NMEA GPS Messages (*.txt)|*.TXT"},
      {".raw_xctd", "XCTD", "XCTD (*.raw_xctd)|*.RAW_XCTD"},
      {".bufr", "BUFR", "BUFR (*.bufr)|*.BUFR"},
      {"bufr", "BUFR", "BUFR (*.bufr)|*.BUFR"},
      {"*.bufr", "BUFR", "BUFR (*.bufr)|*.BUFR"},
      {".", "Any", "Any (*.)|*."},
      {".bufr.txt", "Listing", "Listing (*.bufr.txt)|*.BUFR.TXT"},
      {".EdF", "", " (*.edf)|*.EDF"},
  };
  for (const Case& c : cases) {
    CFileFilterElement element(c.extension, c.description);
    EXPECT_EQ(element.GetFilterText(), c.expected) << c.extension;
    // GetExtension returns the text as it was given; the dot and case changes show only in the
    // filter text.
    EXPECT_EQ(element.GetExtension(), c.extension);
    std::ostringstream out;
    out << element;
    EXPECT_EQ(out.str(), c.expected);
  }
}

TEST(FileFilterTest, EmptyExtensionChangesNothingAndDefaultsAreEmpty) {
  CFileFilterElement element(".csv", "CSV");
  element.SetExtension("");
  EXPECT_EQ(element.GetExtension(), ".csv");
  EXPECT_EQ(element.GetFilterText(), "CSV (*.csv)|*.CSV");
  EXPECT_EQ(CFileFilterElement().GetFilterText(), " (*.)|*.");
}

TEST(FileFilterTest, DialogFilterJoinsElements) {
  CFileFilter filter;
  EXPECT_EQ(filter.GetDialogFilter(), "");
  CFileFilterElement element(".edf", "Export");
  filter.Add(element);
  EXPECT_EQ(filter.GetDialogFilter(), "Export (*.edf)|*.EDF");
  element.SetDescription("changed");  // Add kept a copy
  // Add returns the filter, which allows chaining. The bar stands only between elements, with none
  // at the end.
  filter.Add(CFileFilterElement(".dta", "ZR12A")).Add(CFileFilterElement(".bin", "Binary"));
  EXPECT_EQ(filter.GetDialogFilter(), "Export (*.edf)|*.EDF|ZR12A (*.dta)|*.DTA|Binary (*.bin)|*.BIN");
}

}  // namespace
