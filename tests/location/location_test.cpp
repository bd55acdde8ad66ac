/*
 * Checks a location object and its text helpers: clamping setters, the tagged binary stream,
 * copying, the geoid correction, the object's own frame, the dialog hook and the formatting
 * functions. Tables of cases run through one loop by way of member or function pointers, and small
 * helpers turn a location into bytes and back. The geoid model, the dialog editor and the frame
 * registry live outside the location, so a test that installs one takes it out again at its end;
 * otherwise later tests would start with it in place.
 */
#include "location/location.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "framework/screen_registry.h"
#include "location/geoid_separation.h"

namespace clocation_test {

namespace {

std::string Written(CLocation& location) {
  std::ostringstream stream(std::ios::binary);
  location.WriteTo(stream);
  return stream.str();
}

// Reads on top of whatever the location already holds, so a test can preset values and see which
// of them the read replaces.
void ReadInto(CLocation& location, const std::string& bytes) {
  std::istringstream stream(bytes, std::ios::binary);
  location.ReadFrom(stream);
}

// One record as the file holds it: "<TNX>", the key, the length 8 and the little-endian double.
std::string DoubleRecord(const std::string& key, double value) {
  // The length has to be given as 4 because the literal holds zero bytes; without it the string
  // would end after \x08. With a ten-character key a record is 5 + 10 + 4 + 8 = 27 bytes.
  std::string record = "<TNX>" + key + std::string("\x08\x00\x00\x00", 4);
  unsigned char bytes[8];
  // Copies the bytes in the order of the machine, which matches the file's order on a
  // little-endian host.
  std::memcpy(bytes, &value, 8);
  record.append(reinterpret_cast<const char*>(bytes), 8);
  return record;
}

// Pairs a setter with its getter through member pointers, so that one loop can drive latitude,
// longitude and altitude alike.
struct ClampCase {
  const char* what;
  void (CLocation::*set)(double);
  double (CLocation::*get)() const;
  double given;
  double stored;
};

// The ranges are -90 to 90, -180 to 180 and -500 to 8900, limits included. A value outside takes
// the nearer limit, so -90.5 is stored as -90, and is not rejected.
TEST(Location, SettersKeepValuesWithinTheirRanges) {
  const ClampCase cases[] = {
      {"latitude above", &CLocation::SetLatitude, &CLocation::GetLatitude, 95, 90},
      {"latitude at limit", &CLocation::SetLatitude, &CLocation::GetLatitude, -90, -90},
      {"latitude below", &CLocation::SetLatitude, &CLocation::GetLatitude, -90.5, -90},
      {"latitude inside", &CLocation::SetLatitude, &CLocation::GetLatitude, 45.25, 45.25},
      {"longitude below", &CLocation::SetLongitude, &CLocation::GetLongitude, -181, -180},
      {"longitude above", &CLocation::SetLongitude, &CLocation::GetLongitude, 180.001, 180},
      {"longitude at limit", &CLocation::SetLongitude, &CLocation::GetLongitude, 180, 180},
      {"altitude above", &CLocation::SetAltitude, &CLocation::GetAltitude, 9000, 8900},
      {"altitude below", &CLocation::SetAltitude, &CLocation::GetAltitude, -600, -500},
      {"altitude at limit", &CLocation::SetAltitude, &CLocation::GetAltitude, -500, -500},
  };
  for (const ClampCase& c : cases) {
    CLocation location;
    (location.*c.set)(c.given);
    EXPECT_EQ((location.*c.get)(), c.stored) << c.what;
  }
  CLocation location;
  // Depth and depth offset have no range: a negative depth and a huge offset come back unchanged.
  location.SetOceanDepth(-5, 1000000);
  EXPECT_EQ(location.GetOceanDepth(), -5);
  EXPECT_EQ(location.GetDepthOffset(), 1000000);
  // NaN is neither below nor above a limit, so it passes the clamp and is stored. It never equals
  // itself, hence isnan instead of a comparison.
  location.SetLatitude(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(location.GetLatitude()));
}

// Five records of 27 bytes make 135, so the size alone shows that the name is not written. The
// order of the records is fixed as well: latitude, longitude, altitude, depth, offset.
TEST(Location, FileHoldsFiveDoubleRecordsAndNothingElse) {
  CLocation fresh;
  fresh.SetName("Pier 4");
  const std::string zero = Written(fresh);
  ASSERT_EQ(zero.size(), 135u);
  EXPECT_EQ(zero, DoubleRecord("LOCLATITDE", 0) + DoubleRecord("LOCLONGTDE", 0) + DoubleRecord("LOCALTITDE", 0) +
                      DoubleRecord("LOC__DEPTH", 0) + DoubleRecord("DPTHOFFSET", 0));

  CLocation location;
  location.SetLatitude(45.5);
  // Latitude comes first, so its record is the first 27 bytes. The expected bytes are spelled out
  // here, independent of DoubleRecord: 45.5 is 0x4046C00000000000, stored from its lowest byte up.
  const std::string latitudeRecord = Written(location).substr(0, 27);
  EXPECT_EQ(latitudeRecord, std::string("<TNX>LOCLATITDE") +
                                std::string("\x08\x00\x00\x00\x00\x00\x00\x00\x00\xC0\x46\x40", 12));

  location.SetLongitude(-12.25);
  location.SetAltitude(123.5);
  location.SetOceanDepth(4000, 1.5);
  // The name is set before the read to show that reading leaves it alone. The numbers are exact in
  // binary, so they can be compared without a tolerance.
  CLocation back;
  back.SetName("kept");
  ReadInto(back, Written(location));
  EXPECT_EQ(back.GetLatitude(), 45.5);
  EXPECT_EQ(back.GetLongitude(), -12.25);
  EXPECT_EQ(back.GetAltitude(), 123.5);
  EXPECT_EQ(back.GetOceanDepth(), 4000);
  EXPECT_EQ(back.GetDepthOffset(), 1.5);
  EXPECT_EQ(back.GetName(), "kept");
  EXPECT_EQ(back.GetFileExtension(), ".location");
  EXPECT_EQ(GetLocationFileExtension(), ".location");
  EXPECT_EQ(back.GetTypeName(), "Location");
}

// The location starts with nonzero values, so a 0 after the read proves that a missing record
// resets its value instead of leaving the old one.
TEST(Location, ReadingSetsMissingValuesToZeroAndClampsStoredOnes) {
  CLocation location;
  location.SetLatitude(10);
  location.SetLongitude(20);
  location.SetAltitude(30);
  location.SetOceanDepth(40, 50);
  ReadInto(location, DoubleRecord("LOCLATITDE", 45.5));
  EXPECT_EQ(location.GetLatitude(), 45.5);
  EXPECT_EQ(location.GetLongitude(), 0);
  EXPECT_EQ(location.GetAltitude(), 0);
  EXPECT_EQ(location.GetOceanDepth(), 0);
  EXPECT_EQ(location.GetDepthOffset(), 0);

  // A record with an unknown key is stepped over by its length, and the records behind it are
  // still found. Stored values pass the same limits as the setters: 120 becomes 90, -200 becomes
  // -180 and 10000 becomes 8900.
  ReadInto(location, DoubleRecord("OTHERKEY__", 7) + DoubleRecord("LOCLATITDE", 120) +
                         DoubleRecord("LOCLONGTDE", -200) + DoubleRecord("LOCALTITDE", 10000));
  EXPECT_EQ(location.GetLatitude(), 90);
  EXPECT_EQ(location.GetLongitude(), -180);
  EXPECT_EQ(location.GetAltitude(), 8900);

  // A damaged file (record cut short) gives no crash and no value from the missing bytes.
  ReadInto(location, DoubleRecord("LOCLATITDE", 33).substr(0, 20));
  // Twenty bytes are the 19-byte header and one of the eight value bytes. Latitude was 90 before,
  // so 0 means that the cut record counts as missing.
  EXPECT_EQ(location.GetLatitude(), 0);
}

TEST(Location, AssignCopiesNameAndValuesThroughTheSetters) {
  CLocation source;
  source.SetName("Station A");
  source.SetLatitude(30);
  source.SetLongitude(-60);
  source.SetAltitude(12);
  source.SetOceanDepth(900, 2);
  CLocation target;
  target = source;
  EXPECT_EQ(target.GetName(), "Station A");
  EXPECT_EQ(target.GetLatitude(), 30);
  EXPECT_EQ(target.GetLongitude(), -60);
  EXPECT_EQ(target.GetAltitude(), 12);
  EXPECT_EQ(target.GetOceanDepth(), 900);
  EXPECT_EQ(target.GetDepthOffset(), 2);
  // Copy construction is a separate operation from the assignment above and has to carry the name
  // and values too.
  const CLocation copy(source);
  EXPECT_EQ(copy.GetName(), "Station A");
  EXPECT_EQ(copy.GetLongitude(), -60);
}

TEST(Location, EllipsoidHeightGoesThroughTheGeoidSeparation) {
  // With no model installed the separation is 0, which holds here as long as no earlier test left
  // a model behind.
  EXPECT_EQ(GeoidSeparation(10, 20), 0.0);
  SetGeoidSeparationModel([](double latitude, double longitude) { return latitude + longitude / 10; });
  CLocation location;
  // The model gives 10 + 20 / 10 = 12 at this position. The stored altitude is the height less the
  // separation, 88, and adding the separation back returns 100.
  location.SetPositionWithEllipsoidHeight(10, 20, 100);
  EXPECT_DOUBLE_EQ(location.GetAltitude(), 100 - 12);
  EXPECT_DOUBLE_EQ(location.GetEllipsoidHeight(), 100);
  // The separation is taken at the clamped position, and the altitude is clamped in turn.
  location.SetPositionWithEllipsoidHeight(95, 200, 20000);
  // 95 and 200 are clamped to 90 and 180 first, so the separation is 90 + 18 = 108; the unclamped
  // position would give 115. The altitude 20000 - 108 then exceeds its range and becomes 8900.
  EXPECT_DOUBLE_EQ(location.GetGeoidSeparation(), 108);
  EXPECT_EQ(location.GetAltitude(), 8900);
  location.SetPositionWithEllipsoidHeight(0, 0, -1000);
  EXPECT_EQ(location.GetAltitude(), -500);
  SetGeoidSeparationModel(nullptr);
  EXPECT_EQ(location.GetGeoidSeparation(), 0.0);
}

// Counts living frames and refreshes in variables of the test, which must outlive the frames
// because the destructor still writes to one of them.
class CountingFrame : public CElementFrame {
 public:
  CountingFrame(int& alive, int& refreshed) : alive(alive), refreshed(refreshed) { ++alive; }
  ~CountingFrame() override { --alive; }
  void Refresh() override { ++refreshed; }
  void SetParentControl(CScreenParent* p) override { parent = p; }
  CScreenParent* parent = nullptr;

 private:
  int& alive;
  int& refreshed;
};

TEST(Location, OwnFrameIsKeptForShowInParentAndDeletedWithTheLocation) {
  int alive = 0, refreshed = 0;
  // The creator holds references to the counters of this test, so the registry has to be cleared
  // before they go out of scope.
  CScreenRegistry::RegisterFrame(kLocationFrameKind,
                                 [&](CSystemElement*) { return new CountingFrame(alive, refreshed); });
  CScreenParent parent;
  {
    CLocation location;
    // The first call creates the frame through the registry and the second reuses it, and both
    // refresh it: one frame alive, two refreshes.
    location.ShowInParent(&parent);
    location.ShowInParent(&parent);
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(refreshed, 2);
    auto* frame = static_cast<CountingFrame*>(location.GetOwnFrame());
    EXPECT_EQ(frame->parent, &parent);
    CLocation other;
    other.SetLatitude(30);
    // Assignment copies values but not frames: the target keeps its own frame and the source still
    // has none.
    location = other;
    EXPECT_EQ(location.GetOwnFrame(), frame);
    EXPECT_EQ(other.GetOwnFrame(), nullptr);
    location.DestroyFrame();
    EXPECT_EQ(alive, 0);
    // After DestroyFrame the location can be shown again and gets a new frame, which goes when the
    // location leaves this block.
    location.ShowInParent(&parent);
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
  CScreenRegistry::Clear();
}

TEST(Location, EditInDialogAnswersWhatTheEditorAnswers) {
  CLocation location;
  // With no editor installed the answer is false. Configure, used below, gives the editor's answer
  // as well.
  EXPECT_FALSE(location.EditInDialog());
  SetLocationDialogEditor([](CLocation& edited) {
    edited.SetLatitude(12);
    return true;
  });
  EXPECT_TRUE(location.Configure());
  EXPECT_EQ(location.GetLatitude(), 12);
  SetLocationDialogEditor([](CLocation&) { return false; });
  EXPECT_FALSE(location.EditInDialog());
  SetLocationDialogEditor(nullptr);
}

struct SplitCase {
  double value;
  const char* degrees;
  const char* minutes;
  const char* seconds;
};

// The sign is dropped, degrees are not padded, and minutes and seconds have two leading digits.
// For 45.999999 the fraction is 3599.9964 seconds, that is 59 minutes and 59.996 seconds.
TEST(LocationTexts, SplitDegreesMinutesSeconds) {
  const SplitCase cases[] = {
      {-12.5, "12", "30", "00.000"},
      {0, "0", "00", "00.000"},
      {12.0 + 5.0 / 60 + 7.25 / 3600, "12", "05", "07.250"},
      {180, "180", "00", "00.000"},
      {45.999999, "45", "59", "59.996"},
      // Seconds that would round to 60.000 carry into the minutes, and through them into the degrees.
      {12.0 + 29.0 / 60 + 59.9996 / 3600, "12", "30", "00.000"},
      {12.0 + 59.0 / 60 + 59.9999 / 3600, "13", "00", "00.000"},
  };
  for (const SplitCase& c : cases) {
    std::string d, m, s;
    SplitDegreesMinutesSeconds(c.value, d, m, s);
    EXPECT_EQ(d, c.degrees) << c.value;
    EXPECT_EQ(m, c.minutes) << c.value;
    EXPECT_EQ(s, c.seconds) << c.value;
  }
}

struct TextCase {
  std::string (*format)(double);
  double value;
  std::string text;
};

TEST(LocationTexts, FixedTextsCharacterByCharacter) {
  // The literals are split after \xB0 because a hex escape would also swallow the digits that
  // follow. For -0.5 the minus has to come from the value, since the degrees alone are 0; negative
  // zero gets no minus.
  const TextCase cases[] = {
      {FormatLatLonDMS, -12.5, "-12\xB0" "30'00.000\""},
      {FormatLatLonDMS, -0.5, "-0\xB0" "30'00.000\""},
      {FormatLatLonDMS, 0, "0\xB0" "00'00.000\""},
      {FormatLatLonDMS, -0.0, "0\xB0" "00'00.000\""},
      {FormatLatLonDMS, 179.75, "179\xB0" "45'00.000\""},
      {FormatDecimalDegrees, 45, "45.00000000"},
      {FormatDecimalDegrees, -12.5, "-12.50000000"},
      {FormatLatLonDecimal, 123.456789012, "123.45678901"},
      {FormatAltitude, 3.14159, "3.14"},
      {FormatAltitude, -500, "-500.00"},
      {FormatOceanDepth, 150, "150.00"},
      {FormatDepthNumber, 1234.567, "1234.57"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(c.format(c.value), c.text) << c.value;
}

// A refused key comes back as 0. The characters '/' and ':' stand directly before '0' and after
// '9', so they catch a limit that is off by one.
TEST(LocationTexts, FilterDigitKeyPassesDigitsAndBackspaceOnly) {
  for (int key : std::initializer_list<int>{8, '0', '5', '9'}) EXPECT_EQ(FilterDigitKey(key), key);
  for (int key : std::initializer_list<int>{'.', '-', '+', 'a', ' ', '/', ':', 0, 127})
    EXPECT_EQ(FilterDigitKey(key), 0) << key;
}

}  // namespace

}  // namespace clocation_test
