/*
 * Holds a position, saves and loads it as keyed elements, and turns its numbers into display text.
 * Conversions between altitude and ellipsoid height ask the geoid code for the separation at the
 * stored position. Editing goes either through a dialog function installed from outside or through
 * a frame that the location creates on demand and deletes itself.
 */
#include "location/location.h"

#include <cmath>
#include <utility>

#include "foundation/met_file_io.h"
#include "location/geoid_separation.h"
#include "units/number_text.h"

namespace {

// Writing and reading share these keys. Changing a spelling would make files already saved load
// that value as 0.
constexpr const char* kLatitudeKey = "LOCLATITDE";
constexpr const char* kLongitudeKey = "LOCLONGTDE";
constexpr const char* kAltitudeKey = "LOCALTITDE";
constexpr const char* kDepthKey = "LOC__DEPTH";
constexpr const char* kDepthOffsetKey = "DPTHOFFSET";

// Comparisons that a NaN passes, so that it is stored unchanged.
double Clamp(double value, double minimum, double maximum) {
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return value;
}

LocationDialogEditor& DialogEditor() {
  static LocationDialogEditor editor;
  return editor;
}

}  // namespace

CLocation::CLocation() = default;

// Starts from a default base and lets Assign bring over the name and values. The frame pointer
// stays null, so two locations never delete the same frame.
CLocation::CLocation(const CLocation& other) : CSystemElement() { Assign(other); }

// DestroyFrame is virtual, but during destruction this runs CLocation's own version even if a
// derived class overrides it.
CLocation::~CLocation() { DestroyFrame(); }

CLocation& CLocation::Assign(const CLocation& other) {
  if (&other == this) return *this;
  SetName(other.GetName());
  SetLatitude(other.latitude);
  SetLongitude(other.longitude);
  SetAltitude(other.altitude);
  SetOceanDepth(other.oceanDepth, other.depthOffset);
  return *this;
}

void CLocation::SetLatitude(double value) { latitude = Clamp(value, kMinLatitude, kMaxLatitude); }
void CLocation::SetLongitude(double value) { longitude = Clamp(value, kMinLongitude, kMaxLongitude); }
void CLocation::SetAltitude(double value) { altitude = Clamp(value, kMinAltitude, kMaxAltitude); }

// Both values are stored as given, without the range limits of the other setters.
void CLocation::SetOceanDepth(double depth, double offset) {
  oceanDepth = depth;
  depthOffset = offset;
}

double CLocation::GetGeoidSeparation() const { return GeoidSeparation(latitude, longitude); }

double CLocation::GetEllipsoidHeight() const { return altitude + GetGeoidSeparation(); }

void CLocation::SetPositionWithEllipsoidHeight(double newLatitude, double newLongitude, double ellipsoidHeight) {
  SetLatitude(newLatitude);
  SetLongitude(newLongitude);
  // Must come last: the separation is read at the stored latitude and longitude, and before the
  // two calls above that would be the old position. A height of 50 with a separation of 30 gives
  // altitude 20.
  SetAltitude(ellipsoidHeight - GetGeoidSeparation());
}

bool CLocation::EditInDialog() {
  const LocationDialogEditor& editor = DialogEditor();
  // Calling an empty std::function would throw, so without an editor the result is false, the same
  // as a cancelled dialog.
  return editor ? editor(*this) : false;
}

void CLocation::ShowInParent(CScreenParent* parent) {
  // The frame is made at the first showing and reused later. If none could be created, nothing is
  // shown and the next call tries again.
  if (!ownFrame) ownFrame = CreateFrame();
  if (!ownFrame) return;
  ownFrame->SetParentControl(parent);
  ownFrame->Refresh();
}

void CLocation::DestroyFrame() {
  if (!ownFrame) return;
  // The member is cleared before the deletion, so a ForgetFrame or a second DestroyFrame arriving
  // meanwhile finds null and the frame is not deleted twice.
  CElementFrame* frame = std::exchange(ownFrame, nullptr);
  frame->SetParentControl(nullptr);
  delete frame;
}

// The name is not among the elements written.
void CLocation::WriteTo(std::ostream& stream) {
  MetFileIO::WriteElement<double>(stream, latitude, kLatitudeKey);
  MetFileIO::WriteElement<double>(stream, longitude, kLongitudeKey);
  MetFileIO::WriteElement<double>(stream, altitude, kAltitudeKey);
  MetFileIO::WriteElement<double>(stream, oceanDepth, kDepthKey);
  MetFileIO::WriteElement<double>(stream, depthOffset, kDepthOffsetKey);
}

void CLocation::ReadFrom(std::istream& stream) {
  // A key that the file lacks gives 0, not the value held before.
  double readLatitude = 0.0;
  double readLongitude = 0.0;
  double readAltitude = 0.0;
  double readDepth = 0.0;
  double readOffset = 0.0;
  MetFileIO::CFileReader reader;
  // The reader gets the addresses of the locals, so they must stay alive until Read returns. The
  // members change only afterwards, through the setters, which pull out-of-range numbers from a
  // file back into range.
  reader.AddElement<double>(kLatitudeKey, &readLatitude);
  reader.AddElement<double>(kLongitudeKey, &readLongitude);
  reader.AddElement<double>(kAltitudeKey, &readAltitude);
  reader.AddElement<double>(kDepthKey, &readDepth);
  reader.AddElement<double>(kDepthOffsetKey, &readOffset);
  reader.Read(stream);
  SetLatitude(readLatitude);
  SetLongitude(readLongitude);
  SetAltitude(readAltitude);
  SetOceanDepth(readDepth, readOffset);
  SetLastLoadSucceeded(true);
}

std::string CLocation::GetFileExtension() { return GetLocationFileExtension(); }

CElementFrame* CLocation::CreateFrame() { return CreateRegisteredFrame(kLocationFrameKind); }

void SetLocationDialogEditor(LocationDialogEditor editor) { DialogEditor() = std::move(editor); }

std::string GetLocationFileExtension() { return ".location"; }

// Works on the magnitude, so the caller has to add the sign: 12.5125 and -12.5125 both give "12",
// "30" and "45.000".
void SplitDegreesMinutesSeconds(double value, std::string& degrees, std::string& minutes, std::string& seconds) {
  const double magnitude = std::fabs(value);
  double wholeDegrees = std::floor(magnitude);
  const double m = (magnitude - wholeDegrees) * 60.0;
  double wholeMinutes = std::floor(m);
  seconds = FormatFixedZeroFilled((m - wholeMinutes) * 60.0, 3, 6);
  // Seconds just below a full minute would print as 60.000; show the next minute instead.
  if (seconds == "60.000") {
    seconds = "00.000";
    wholeMinutes += 1.0;
    // The carry can run on into the degrees: 10.99999999 is 10° 59' 59.99996", which becomes 11°
    // 00' 00.000".
    if (wholeMinutes >= 60.0) {
      wholeMinutes = 0.0;
      wholeDegrees += 1.0;
    }
  }
  // Formatted only now, because the carry may have changed both numbers.
  degrees = FormatFixed(wholeDegrees, 0);
  minutes = FormatFixedZeroFilled(wholeMinutes, 0, 2);
}

std::string FormatDecimalDegrees(double value) { return FormatFixed(value, 8); }

std::string FormatLatLonDecimal(double value) { return FormatDecimalDegrees(value); }

std::string FormatLatLonDMS(double value) {
  std::string degrees, minutes, seconds;
  SplitDegreesMinutesSeconds(value, degrees, minutes, seconds);
  // The sign is taken from the value and not from the degrees, which would lose it below one
  // degree: -0.5 has the degrees "0".
  std::string text = value < 0 ? "-" : "";
  text += degrees;
  text += '\xB0';
  text += minutes;
  text += '\'';
  text += seconds;
  text += '"';
  return text;
}

std::string FormatAltitude(double value) { return FormatFixed(value, 2); }

// Depths follow the altitude format through this chain, so a change of decimals in FormatAltitude
// also changes FormatOceanDepth and FormatDepthNumber.
std::string FormatOceanDepth(double value) { return FormatAltitude(value); }

std::string FormatDepthNumber(double value) { return FormatOceanDepth(value); }

// A minus sign or a decimal point gives 0 as well, so this filter suits whole, unsigned entries
// only.
int FilterDigitKey(int key) {
  if (key == 8 || (key >= '0' && key <= '9')) return key;
  return 0;
}
