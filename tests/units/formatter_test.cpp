/*
 * Pins the exact text, id, name and numeric flag of the value formatters. Tables of value, id and
 * expected text run through small helpers that build a fresh formatter per check, mostly by id
 * through CreateFormatter. Two compile-time templates look at which class declares a method, which
 * the texts alone cannot show. The locale test changes process-wide state: it records its texts
 * first, then switches, then compares, and a scope guard puts the old locale back for the tests
 * that follow.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <locale>
#include <memory>
#include <string>
#include <type_traits>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "units/formatter_factory.h"
#include "units/formatter_number.h"
#include "units/formatter_position.h"
#include "units/formatter_time.h"

namespace {

// Kept as a separate string and joined with +, because a hex escape swallows the hex digits after
// it: writing the byte straight before 30 in one literal would read as a single, longer escape.
const std::string kDeg = "\xB0";  // Windows-1252 degree sign

// The temporary formatter lives until Format has returned its string. An id without a class does
// not fail here but gives the one-decimal layout, so ids 32 and 33 have to go through AnyFormatter
// instead.
std::string Text(int id, double value) { return CreateFormatter(id)->Format(value); }

// The value comes before the id, the reverse of Text's parameters. A row with the two swapped does
// not compile, since brace initialisation refuses to narrow a double literal to int.
struct TextCase {
  double value;
  int id;
  std::string text;
};

// Uses EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the id and
// value in the message tell which row failed.
void ExpectTexts(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    EXPECT_EQ(Text(c.id, c.value), c.text) << "id " << c.id << " value " << c.value;
  }
}

// Makes the formatters made directly by the drop views (ids 32 and 33) next to those of the factory.
std::unique_ptr<CFormatter> AnyFormatter(int id) {
  // These two ids must be caught before the factory sees them, as it would answer with the
  // one-decimal layout: 3723.4 under id 32 is "62:03.40" from here but would be "3723.4" from
  // CreateFormatter.
  if (id == 32) return std::make_unique<CFormatterMinsSecsPrecision2>();
  if (id == 33) return std::make_unique<CFormatterMinsSecsPrecision3>();
  return CreateFormatter(id);
}

// Id 2 is scientific and ids 3 to 10 show id - 3 decimals. A negative value that rounds to zero
// keeps its sign: -0.04 gives "-0" and "-0.0".
TEST(NumberFormatter, WorkedExamples) {
  const std::vector<std::pair<double, std::vector<std::string>>> rows = {
      {1234.5678,
       {"1.234568e+03", "1235", "1234.6", "1234.57", "1234.568", "1234.5678", "1234.56780", "1234.567800",
        "1234.5678000"}},
      {-987.654321,
       {"-9.876543e+02", "-988", "-987.7", "-987.65", "-987.654", "-987.6543", "-987.65432", "-987.654321",
        "-987.6543210"}},
      {0.0, {"0.000000e+00", "0", "0.0", "0.00", "0.000", "0.0000", "0.00000", "0.000000", "0.0000000"}},
      {-0.04,
       {"-4.000000e-02", "-0", "-0.0", "-0.04", "-0.040", "-0.0400", "-0.04000", "-0.040000", "-0.0400000"}},
  };
  // The lookup texts[id - 2] is unchecked, so a row needs nine texts, in id order from 2 to 10.
  for (const auto& [value, texts] : rows) {
    for (int id = 2; id <= 10; ++id) EXPECT_EQ(Text(id, value), texts[id - 2]) << "id " << id << " value " << value;
  }
}

// 0.00001 disappears at four decimals and shows at five. Large values are written out in full in
// the fixed layouts, and the exponent has at least two digits but grows to three for 1e100.
TEST(NumberFormatter, EdgeCases) {
  ExpectTexts({
      {2.0, 3, "2"},
      {0.00001, 7, "0.0000"},
      {0.00001, 8, "0.00001"},
      {1e20, 4, "100000000000000000000.0"},
      {1e100, 2, "1.000000e+100"},
      {1e-5, 2, "1.000000e-05"},
  });
}

// 3723.4 s is 1 h 2 min 3.4 s, or 62.0567 minutes, hence 62, 62.1 and 62.06 for ids 17 to 19. Id
// 14 rounds the 2.0567 minutes left after the hour to 2.1. The negative value must give the same
// text behind a single leading minus.
TEST(TimeFormatter, ValueOf3723Point4AndItsNegative) {
  const std::vector<std::pair<int, std::string>> rows = {
      {11, "01:02:03"}, {12, "01:02:03.4"}, {13, "1:02"},     {14, "1:02.1"},    {15, "62:03"},
      {16, "62:03.4"},  {32, "62:03.40"},   {33, "62:03.400"}, {17, "62"},       {18, "62.1"},
      {19, "62.06"},    {20, "3723"},       {21, "3723.4"},    {22, "3723.40"},
  };
  for (const auto& [id, text] : rows) {
    EXPECT_EQ(AnyFormatter(id)->Format(3723.4), text) << id;
    EXPECT_EQ(AnyFormatter(id)->Format(-3723.4), "-" + text) << id;
  }
}

// Padding of the first field differs by layout: zero is "00:00:00" with seconds after the hours,
// but "0:00" for hours and minutes alone.
TEST(TimeFormatter, EdgeCases) {
  ExpectTexts({
      {0.0, 11, "00:00:00"},
      {0.0, 13, "0:00"},
      {0.0, 15, "00:00"},
      {0.0, 16, "00:00.0"},
      {0.0, 17, "0"},
      {0.0, 20, "0"},
      // Whole-second layouts cut the seconds.
      {59.9, 11, "00:00:59"},
      {59.9, 15, "00:59"},
      {3599.9, 11, "00:59:59"},
      {3599.9, 15, "59:59"},
      // The first field widens.
      {360000.0, 11, "100:00:00"},
      {360000.0, 13, "100:00"},
      {360000.0, 15, "6000:00"},
      // The sign stays where the magnitude shows as zero; minus zero gets none.
      {-0.4, 11, "-00:00:00"},
      {-0.4, 15, "-00:00"},
      {-0.4, 20, "-0"},
      {-0.0, 11, "00:00:00"},
      // Non-finite values are split like any other: the fields of an infinite value are NaN, never signed.
      {HUGE_VAL, 11, "inf:nan:nan"},
      {-HUGE_VAL, 15, "-inf:nan"},
      {HUGE_VAL, 13, "inf:nan"},
      {std::nan(""), 16, "nan:nan"},
      {-std::nan(""), 11, "nan:nan:nan"},
  });
}

// A last field that rounds up to 60 carries into the field before it; no field ever shows 60.
TEST(TimeFormatter, RoundingUpToSixtyCarries) {
  // In 3599.96 the seconds round from 59.96 to 60.0, which lifts the minutes from 59 to 60 and so
  // the hours to 1. For ids 13 and 14 the minutes are the rounded field: 7199 s is 1 h 59.98 min
  // and becomes "2:00".
  ExpectTexts({
      {59.96, 16, "01:00.0"},
      {59.96, 12, "00:01:00.0"},
      {3599.96, 12, "01:00:00.0"},
      {-3599.96, 12, "-01:00:00.0"},
      {3570.0, 13, "1:00"},    // 59.5 minutes
      {3597.0, 14, "1:00.0"},  // 59.95 minutes
      {7199.0, 13, "2:00"},
      {119.9999, 16, "02:00.0"},
  });
  EXPECT_EQ(CFormatterMinsSecsPrecision2().Format(59.996), "01:00.00");
  // Minutes are the first field here, so they do not wrap into hours: 59 min 59.9996 s becomes 60
  // minutes.
  EXPECT_EQ(CFormatterMinsSecsPrecision3().Format(3599.9996), "60:00.000");
}

// Ids 23 to 29 show one to seven decimals, and 30 and 31 split the fraction: 0.5 degrees is 30
// minutes. The nine texts must stay in id order, because texts[id - 23] is unchecked.
TEST(PositionFormatter, TwelveAndAHalfInEveryLayout) {
  const std::vector<std::string> texts = {"12.5",    "12.50",    "12.500",     "12.5000",  "12.50000",
                                          "12.500000", "12.5000000", "12" + kDeg + "30'00\"", "12" + kDeg + "30'00.0\""};
  for (int id = 23; id <= 31; ++id) EXPECT_EQ(Text(id, 12.5), texts[id - 23]) << id;
}

// 12.3456 splits as 0.3456 * 60 = 20.736 minutes, then 0.736 * 60 = 44.16 seconds, shown as 44 or
// 44.2. The sign belongs to the whole value, so -0.5 reads "-0" degrees although its degree field
// is zero. The double nearest 12.1 lies just below it, so a plain split ends at 5 minutes and
// almost 60 seconds; 0.99999 gives 59 minutes 59.964 seconds and carries twice.
TEST(PositionFormatter, EdgeCases) {
  ExpectTexts({
      {12.3456, 23, "12.3"},
      {-12.5, 25, "-12.500"},
      {-12.5, 30, "-12" + kDeg + "30'00\""},
      {-45.25, 30, "-45" + kDeg + "15'00\""},
      {-45.25, 31, "-45" + kDeg + "15'00.0\""},
      {-45.2625, 30, "-45" + kDeg + "15'45\""},
      {-45.2625, 31, "-45" + kDeg + "15'45.0\""},
      {-0.5, 30, "-0" + kDeg + "30'00\""},
      {0.01, 30, "0" + kDeg + "00'36\""},
      {0.01, 31, "0" + kDeg + "00'36.0\""},
      {0.0, 30, "0" + kDeg + "00'00\""},
      {-0.0, 30, "0" + kDeg + "00'00\""},
      {0.0, 24, "0.00"},
      {179.999, 24, "180.00"},
      {200.25, 30, "200" + kDeg + "15'00\""},
      {12.3456, 30, "12" + kDeg + "20'44\""},
      {12.3456, 31, "12" + kDeg + "20'44.2\""},
      {5.0 + 5.3 / 3600.0, 30, "5" + kDeg + "00'05\""},
      {5.0 + 5.3 / 3600.0, 31, "5" + kDeg + "00'05.3\""},
      // Seconds that round up to 60 carry into the minutes and on into the degrees.
      {12.1, 30, "12" + kDeg + "06'00\""},
      {12.1, 31, "12" + kDeg + "06'00.0\""},
      {0.99999, 30, "1" + kDeg + "00'00\""},
      {-0.99999, 31, "-1" + kDeg + "00'00.0\""},
  });
}

// A std::type_info cannot be copied, so the row holds a reference; the object lives as long as the
// program, which keeps the reference valid.
struct FactoryRow {
  int id;
  const std::type_info& type;
  std::string name;
  bool numeric;
};

// Names repeat between the number and position layouts (ids 4 and 23, for instance), so the type
// and id are what tell two rows apart.
TEST(FormatterFactory, EveryIdMakesItsClass) {
  const std::vector<FactoryRow> rows = {
      {2, typeid(CFormatterScientific), "Scientific Notation", true},
      {3, typeid(CFormatterPrecision0), "Fixed Notation - 0 decimal places", true},
      {4, typeid(CFormatterPrecision1), "Fixed Notation - 1 decimal place", true},
      {5, typeid(CFormatterPrecision2), "Fixed Notation - 2 decimal places", true},
      {6, typeid(CFormatterPrecision3), "Fixed Notation - 3 decimal places", true},
      {7, typeid(CFormatterPrecision4), "Fixed Notation - 4 decimal places", true},
      {8, typeid(CFormatterPrecision5), "Fixed Notation - 5 decimal places", true},
      {9, typeid(CFormatterPrecision6), "Fixed Notation - 6 decimal places", true},
      {10, typeid(CFormatterPrecision7), "Fixed Notation - 7 decimal places", true},
      {11, typeid(CFormatterHrsMinsSecs), "hrs:mins:secs", false},
      {12, typeid(CFormatterHrsMinsSecsPrecision1), "hrs:mins:secs.x", false},
      {13, typeid(CFormatterHrsMins), "hrs:mins", false},
      {14, typeid(CFormatterHrsMinsPrecision1), "hrs:mins.x", false},
      {15, typeid(CFormatterMinsSecs), "mins:secs", false},
      {16, typeid(CFormatterMinsSecsPrecision1), "mins:secs.x", false},
      {17, typeid(CFormatterMins), "minutes", false},
      {18, typeid(CFormatterMinsPrecision1), "minutes.x", false},
      {19, typeid(CFormatterMinsPrecision2), "minutes.xx", false},
      {20, typeid(CFormatterSecs), "seconds", false},
      {21, typeid(CFormatterSecsPrecision1), "seconds.x", false},
      {22, typeid(CFormatterSecsPrecision2), "seconds.xx", false},
      {23, typeid(CFormatterLocation1), "Fixed Notation - 1 decimal place", true},
      {24, typeid(CFormatterLocation2), "Fixed Notation - 2 decimal places", true},
      {25, typeid(CFormatterLocation3), "Fixed Notation - 3 decimal places", true},
      {26, typeid(CFormatterLocation4), "Fixed Notation - 4 decimal places", true},
      {27, typeid(CFormatterLocation5), "Fixed Notation - 5 decimal places", true},
      {28, typeid(CFormatterLocation6), "Fixed Notation - 6 decimal places", true},
      {29, typeid(CFormatterLocation7), "Fixed Notation - 7 decimal places", true},
      {30, typeid(CFormatterLocationDegsMinsSecs), "degs:mins:secs", true},
      {31, typeid(CFormatterLocationDegsMinsSecsPrecision1), "degs:mins:secs.x", true},
  };
  for (const FactoryRow& row : rows) {
    SCOPED_TRACE(row.id);
    const std::unique_ptr<CFormatter> formatter = CreateFormatter(row.id);
    const std::unique_ptr<CFormatter> clone = formatter->Clone();
    EXPECT_NE(clone.get(), formatter.get());
    // The clone goes through the same checks as its source; typeid on the dereferenced base
    // pointer gives the dynamic type, so a clone of the wrong class is caught.
    for (const CFormatter* f : {formatter.get(), clone.get()}) {
      EXPECT_EQ(typeid(*f), row.type);
      EXPECT_EQ(f->GetId(), row.id);
      EXPECT_EQ(f->GetName(), row.name);
      EXPECT_EQ(f->IsNumeric(), row.numeric);
    }
  }
}

// Number and position layouts answer IsNumeric with the base's own operation; only the time layouts
// override it.
template <class T>
constexpr bool KeepsBaseIsNumeric() {
  // For an inherited member, &T::IsNumeric has the type of the class that declares it, not of T.
  // It therefore matches CFormatter only while neither T nor a class between them overrides the
  // method.
  return std::is_same_v<decltype(&T::IsNumeric), bool (CFormatter::*)() const>;
}

// A broken rule here stops the build instead of failing a run.
TEST(FormatterFactory, OnlyTimeLayoutsOverrideIsNumeric) {
  static_assert(KeepsBaseIsNumeric<CFormatterScientific>());
  static_assert(KeepsBaseIsNumeric<CFormatterPrecision0>());
  static_assert(KeepsBaseIsNumeric<CFormatterPrecision7>());
  static_assert(KeepsBaseIsNumeric<CFormatterLocation1>());
  static_assert(KeepsBaseIsNumeric<CFormatterLocation7>());
  static_assert(KeepsBaseIsNumeric<CFormatterLocationDegsMinsSecs>());
  static_assert(KeepsBaseIsNumeric<CFormatterLocationDegsMinsSecsPrecision1>());
  static_assert(!KeepsBaseIsNumeric<CFormatterHrsMinsSecs>());
  static_assert(!KeepsBaseIsNumeric<CFormatterMinsSecsPrecision3>());
  static_assert(!KeepsBaseIsNumeric<CFormatterSecsPrecision2>());
  SUCCEED();
}

// Each position formatter gives its own id, clone, name and text; none takes them from a shared layer.
template <class T>
constexpr bool DeclaresItsOwnOperations() {
  // Stricter than KeepsBaseIsNumeric: the pointer type must name T itself, so a method inherited
  // from any base gives false. The signature must match exactly; since C++17 even an added
  // noexcept would change the type and break the match.
  return std::is_same_v<decltype(&T::GetId), int (T::*)() const> &&
         std::is_same_v<decltype(&T::Clone), std::unique_ptr<CFormatter> (T::*)() const> &&
         std::is_same_v<decltype(&T::GetName), std::string (T::*)() const> &&
         std::is_same_v<decltype(&T::Format), std::string (T::*)(double) const>;
}

TEST(PositionFormatters, EachOverridesItsOwnOperations) {
  static_assert(DeclaresItsOwnOperations<CFormatterLocation1>());
  static_assert(DeclaresItsOwnOperations<CFormatterLocation2>());
  static_assert(DeclaresItsOwnOperations<CFormatterLocation3>());
  static_assert(DeclaresItsOwnOperations<CFormatterLocation4>());
  static_assert(DeclaresItsOwnOperations<CFormatterLocation5>());
  static_assert(DeclaresItsOwnOperations<CFormatterLocation6>());
  static_assert(DeclaresItsOwnOperations<CFormatterLocation7>());
  static_assert(DeclaresItsOwnOperations<CFormatterLocationDegsMinsSecs>());
  static_assert(DeclaresItsOwnOperations<CFormatterLocationDegsMinsSecsPrecision1>());
  SUCCEED();
}

// A formatter can report an id that CreateFormatter does not map back to its class: passing 32 or
// 33 to the factory yields a formatter whose id is 4.
TEST(FormatterFactory, DirectOnlyFormattersReportIdsTheFactoryDoesNotMake) {
  const CFormatterMinsSecsPrecision2 hundredths;
  const CFormatterMinsSecsPrecision3 thousandths;
  EXPECT_EQ(hundredths.GetId(), 32);
  EXPECT_EQ(hundredths.GetName(), "mins:secs.xx");
  EXPECT_FALSE(hundredths.IsNumeric());
  EXPECT_EQ(thousandths.GetId(), 33);
  EXPECT_EQ(thousandths.GetName(), "mins:secs.xxx");
  EXPECT_FALSE(thousandths.IsNumeric());
}

// The fallback is a real formatter, not null, and it reports its own id 4 rather than the one
// asked for. That is why IsFormatter says no for the requested id, and how a caller can notice the
// substitution.
TEST(FormatterFactory, IdsWithoutAClassGiveTheOneDecimalLayout) {
  for (int id : {0, 1, 32, 33, 34, 1000, -1}) {
    SCOPED_TRACE(id);
    const std::unique_ptr<CFormatter> formatter = CreateFormatter(id);
    const CFormatter& ref = *formatter;
    EXPECT_EQ(typeid(ref), typeid(CFormatterPrecision1));
    EXPECT_EQ(formatter->GetId(), 4);
    EXPECT_FALSE(IsFormatter(std::shared_ptr<CFormatter>(CreateFormatter(id)), id));
  }
}

TEST(IsFormatter, SearchesByIdOnly) {
  std::vector<std::shared_ptr<CFormatter>> list = {CreateFormatter(2), CreateFormatter(3), CreateFormatter(4),
                                                   CreateFormatter(23)};
  // Returns the first match or null, so the results are asserted before they are dereferenced.
  auto find = [&](int id) -> std::shared_ptr<CFormatter> {
    for (const auto& f : list) {
      if (IsFormatter(f, id)) return f;
    }
    return nullptr;
  };
  ASSERT_TRUE(find(3));
  EXPECT_EQ(find(3)->GetName(), "Fixed Notation - 0 decimal places");
  EXPECT_FALSE(find(11));
  // Same name as id 4, found by its own id.
  ASSERT_TRUE(find(23));
  EXPECT_EQ(find(23)->GetName(), find(4)->GetName());
  // The names are equal, so only the pointer proves that the fourth element was found and not the
  // third.
  EXPECT_EQ(find(23).get(), list[3].get());
  EXPECT_FALSE(IsFormatter(nullptr, 0));
}

// Switches the C library and the C++ global locale to German for the scope; the test fails when the
// locale is missing (scripts/setup generates it).
class GermanLocale {
 public:
  // The C locale name is copied into a string because a later setlocale call may overwrite the
  // buffer it returned. Both old locales are saved before the body changes anything.
  GermanLocale() : m_savedC(std::setlocale(LC_ALL, nullptr)), m_savedCpp(std::locale()) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        m_name = name;
        break;
      }
    }
    // Constructing std::locale from an unknown name throws, so this waits for setlocale to have
    // accepted one. With no name found, nothing has changed and Active returns false.
    if (!m_name.empty()) std::locale::global(std::locale(m_name));
  }
  ~GermanLocale() {
    // Setting a named global C++ locale also sets the C locale, so the saved C locale has to be
    // restored last.
    std::locale::global(m_savedCpp);
    std::setlocale(LC_ALL, m_savedC.c_str());
  }
  // A copy would restore the locales a second time, at the end of its own life.
  GermanLocale(const GermanLocale&) = delete;
  GermanLocale& operator=(const GermanLocale&) = delete;
  bool Active() const { return !m_name.empty(); }

 private:
  std::string m_savedC;
  std::locale m_savedCpp;
  std::string m_name;
};

TEST(FormatterLocale, GermanLocaleGivesTheSameTextsAsC) {
  // 1234567.891 and 1e20 are long enough to show digit grouping if a locale added it.
  const double values[] = {1234.5678, -987.654321, 0.0, -0.04, 3723.4, -45.2625, 12.1, 1e20, 1234567.891};
  std::vector<int> ids;
  for (int id = 2; id <= 33; ++id) ids.push_back(id);
  std::vector<std::string> inC;
  for (int id : ids) {
    for (double v : values) inC.push_back(AnyFormatter(id)->Format(v));
  }

  // Must come after the loop above, which needs the original locale. The destructor also runs when
  // an ASSERT below leaves the test early.
  const GermanLocale german;
  ASSERT_TRUE(german.Active()) << "de_DE.UTF-8 is missing: run scripts/setup";
  // Proves that printf-style output now uses a decimal comma; without this the comparison could
  // pass with no switch having happened.
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_STREQ(probe, "1,5") << "the German locale did not take effect";

  // Runs along inC, so these loops must visit ids and values in the same nesting order as those
  // that filled it.
  std::size_t i = 0;
  for (int id : ids) {
    for (double v : values) {
      EXPECT_EQ(AnyFormatter(id)->Format(v), inC[i]) << "id " << id << " value " << v;
      ++i;
    }
  }
  // A literal check beside the relative one: a decimal point and no thousands separators.
  EXPECT_EQ(Text(4, 1234567.891), "1234567.9");
}

}  // namespace
