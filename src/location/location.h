#pragma once
#include <functional>
#include <istream>
#include <ostream>
#include <string>

#include "framework/system_element.h"

// One geographic position: latitude and longitude in decimal degrees (north and east positive), altitude
// above the geoid, ocean depth and the transducer offset reported with it (metres). The setters keep
// latitude, longitude and altitude within their ranges; reading and copying go through them.
class CLocation : public CSystemElement {
 public:
  // A stored location's file is its name and ".location": its names come from files and from the checked
  // name dialogs only.
  static constexpr bool kFileNameIsName = true;
  static constexpr double kMinLatitude = -90.0;
  static constexpr double kMaxLatitude = 90.0;
  static constexpr double kMinLongitude = -180.0;
  static constexpr double kMaxLongitude = 180.0;
  static constexpr double kMinAltitude = -500.0;
  static constexpr double kMaxAltitude = 8900.0;

  CLocation();
  CLocation(const CLocation& other);
  CLocation& operator=(const CLocation& other) { return Assign(other); }
  ~CLocation() override;
  // A location is captioned and titled as any element is (its window title heads its edit dialog).
  std::string GetCaption() override { return CSystemElement::GetCaption(); }

  // The name and the five values; the own frame of either side stays as it is.
  CLocation& Assign(const CLocation& other);

  double GetLatitude() const { return latitude; }
  double GetLongitude() const { return longitude; }
  double GetAltitude() const { return altitude; }
  double GetOceanDepth() const { return oceanDepth; }
  double GetDepthOffset() const { return depthOffset; }

  void SetLatitude(double value);
  void SetLongitude(double value);
  void SetAltitude(double value);
  void SetOceanDepth(double depth, double offset);

  double GetGeoidSeparation() const;
  // Altitude plus the geoid separation: the height above the WGS-84 ellipsoid.
  double GetEllipsoidHeight() const;
  // The separation is taken at the position as stored, after clamping.
  void SetPositionWithEllipsoidHeight(double latitude, double longitude, double ellipsoidHeight);

  bool EditInDialog() override;
  void ShowInParent(CScreenParent* parent) override;
  bool Configure() override { return EditInDialog(); }
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override;
  std::string GetTypeName() override { return "Location"; }
  CElementFrame* CreateFrame() override;
  std::string GetWindowTitle() override { return CSystemElement::GetWindowTitle(); }
  virtual void DestroyFrame();

  CElementFrame* GetOwnFrame() const { return ownFrame; }
  // Called by a frame that is being deleted by someone else (its parent control).
  void ForgetFrame(CElementFrame* frame) {
    if (ownFrame == frame) ownFrame = nullptr;
  }

 private:
  double latitude = 0.0;
  double longitude = 0.0;
  double altitude = 0.0;
  double oceanDepth = 0.0;
  double depthOffset = 0.0;
  CElementFrame* ownFrame = nullptr;  // kept for ShowInParent; neither copied nor saved
};

// The frame kind under which the screens register the location's editing frame.
inline constexpr const char* kLocationFrameKind = "Location";

// The modal OK/Cancel editor behind CLocation::EditInDialog: true on OK, after the entries reached the
// location. The screens install it at start-up; without one a location cannot be edited in a dialog.
using LocationDialogEditor = std::function<bool(CLocation& location)>;
void SetLocationDialogEditor(LocationDialogEditor editor);

std::string GetLocationFileExtension();

// Position texts. Every number is written with "." as the decimal point whatever the locale; the degree
// sign is the Windows-1252 byte 0xB0.

// Degrees (no leading zeros), minutes (two digits) and seconds (three decimals, six characters) of |value|.
// Seconds that round to 60.000 carry into the minutes and degrees.
void SplitDegreesMinutesSeconds(double value, std::string& degrees, std::string& minutes, std::string& seconds);
// Fixed notation with 8 decimals.
std::string FormatDecimalDegrees(double value);
std::string FormatLatLonDecimal(double value);
// "-" for a negative value, then degrees, 0xB0, minutes, "'", seconds and '"'.
std::string FormatLatLonDMS(double value);
// Fixed notation with 2 decimals.
std::string FormatAltitude(double value);
std::string FormatOceanDepth(double value);
std::string FormatDepthNumber(double value);

// The key when it is a backspace (8) or a digit, else 0.
int FilterDigitKey(int key);
