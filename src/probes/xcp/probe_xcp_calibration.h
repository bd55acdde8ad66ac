#pragma once
#include <iosfwd>
#include <string>

class CProbeDropFile;

// The calibration of one XCP probe as a plain value: the gain polynomials (c1 + c2 f + c3 f², f the rotation
// in Hz) of the compass, electric-field and correction channels, their amplitude and phase deviations, the
// gain corrections, the temperature and depth polynomials, the temperature correction, the probe area and
// the serial number. It saves itself as a run of forty settings records (Write, Read).
class CXCPCalibration {
 public:
  CXCPCalibration();

  void SetFactoryDefaults();
  void SetUWAPLDefaults();

  static double DefaultDepthCoefficient1() { return 4.68; }
  static double DefaultDepthCoefficient2() { return 4.276; }
  static double DefaultDepthCoefficient3() { return -0.00063; }
  static double DefaultTemperatureCorrection1() { return 0.0; }
  static double DefaultTemperatureCorrection2() { return 0.0; }
  static double UWAPLDepthCoefficient1() { return 4.68; }
  static double UWAPLDepthCoefficient2() { return 4.377; }
  static double UWAPLDepthCoefficient3() { return -0.00044; }
  static double UWAPLTemperatureCorrection1() { return -0.1; }
  static double UWAPLTemperatureCorrection2() { return -0.000075; }
  static double DefaultDepthOffset() { return 7.5; }
  static double GetGainReferenceFrequency() { return 16.0; }
  double GetElectricFieldScale() const { return 0.0519; }
  double GetElectricFieldFactor() const { return 0.97; }
  double GetFallRateFactor() const { return -0.02; }

  // Setters store the value unchanged.
  void SetGcca1(double v) { Gcca1 = v; }
  void SetGcca2(double v) { Gcca2 = v; }
  void SetGcca3(double v) { Gcca3 = v; }
  void SetGccp1(double v) { Gccp1 = v; }
  void SetGccp2(double v) { Gccp2 = v; }
  void SetGccp3(double v) { Gccp3 = v; }
  void SetGefa1(double v) { Gefa1 = v; }
  void SetGefa2(double v) { Gefa2 = v; }
  void SetGefa3(double v) { Gefa3 = v; }
  void SetGefp1(double v) { Gefp1 = v; }
  void SetGefp2(double v) { Gefp2 = v; }
  void SetGefp3(double v) { Gefp3 = v; }
  void SetGcora1(double v) { Gcora1 = v; }
  void SetGcora2(double v) { Gcora2 = v; }
  void SetGcora3(double v) { Gcora3 = v; }
  void SetGcorp1(double v) { Gcorp1 = v; }
  void SetGcorp2(double v) { Gcorp2 = v; }
  void SetGcorp3(double v) { Gcorp3 = v; }
  void SetGcvfa(double v) { Gcvfa = v; }
  void SetGcvfp(double v) { Gcvfp = v; }
  void SetGevfa(double v) { Gevfa = v; }
  void SetGevfp(double v) { Gevfp = v; }
  void SetTemperatureCoefficient1(double v) { TemperatureCoefficient1 = v; }
  void SetTemperatureCoefficient2(double v) { TemperatureCoefficient2 = v; }
  void SetTemperatureCoefficient3(double v) { TemperatureCoefficient3 = v; }
  void SetTemperatureCoefficient4(double v) { TemperatureCoefficient4 = v; }
  void SetTemperatureCoefficient5(double v) { TemperatureCoefficient5 = v; }
  void SetTemperatureCoefficient6(double v) { TemperatureCoefficient6 = v; }
  void SetTemperatureCorrection1(double v) { TemperatureCorrection1 = v; }
  void SetTemperatureCorrection2(double v) { TemperatureCorrection2 = v; }
  void SetDepthCoefficient1(double v) { DepthCoefficient1 = v; }
  void SetDepthCoefficient2(double v) { DepthCoefficient2 = v; }
  void SetDepthCoefficient3(double v) { DepthCoefficient3 = v; }
  void SetProbeArea(double v) { ProbeArea = v; }
  void SetProbeSerialNumber(const std::string& serial) { ProbeSerialNumber = serial; }

  // Opens the calibration dialog on a copy; true (and this calibration updated) on OK.
  bool ShowDialog();

  void Write(std::ostream& stream) const;
  void Read(std::istream& stream);
  void LoadFromProbeDropFile(CProbeDropFile& file);

  // The probe's factory file: its first whitespace-delimited word holds the serial number and five
  // numbers (Gcca1, Gcora1, Gefa1, Gevfa, Gcvfa); every character other than a digit or a point separates
  // them, minus signs included, so each number reads as positive. False, changing nothing, on any failure.
  bool ReadFactoryFile(const std::string& path);
  // The older unit's "XCP.CAL": 28 numbers separated by white space (probe area, the six gain polynomials,
  // the deviations, the depth polynomial, the temperature correction); -99 marks a missing value and fails
  // the file. False, changing nothing, on any failure.
  bool ReadZR12aCalibrationFile(const std::string& path);
  // The two readers over a file's text, which the file readers hand over whole: public so that the fuzz
  // target and the tests can feed them any bytes without writing a file for each.
  bool ReadFactoryText(const std::string& text);
  bool ReadZR12aCalibrationText(const std::string& text);

  double Gcca1, Gcca2, Gcca3;
  double Gccp1, Gccp2, Gccp3;
  double Gefa1, Gefa2, Gefa3;
  double Gefp1, Gefp2, Gefp3;
  double Gcora1, Gcora2, Gcora3;
  double Gcorp1, Gcorp2, Gcorp3;
  double Gcvfa, Gcvfp;
  double Gevfa, Gevfp;
  double AmplitudeMean;
  double AmplitudeGainCorrection1, AmplitudeGainCorrection2;
  double PhaseGainCorrection1, PhaseGainCorrection2;
  double TemperatureCoefficient1, TemperatureCoefficient2, TemperatureCoefficient3;
  double TemperatureCoefficient4, TemperatureCoefficient5, TemperatureCoefficient6;
  double TemperatureCorrection1, TemperatureCorrection2;
  double DepthOffset;
  double DepthCoefficient1, DepthCoefficient2, DepthCoefficient3;
  double ProbeArea;
  std::string ProbeSerialNumber;
};

// Every member equal, the depth offset and the serial number included: how the tests and the fuzz target
// check that a refused file or a cancelled dialog changed nothing.
bool operator==(const CXCPCalibration& a, const CXCPCalibration& b);

// A coefficient as the calibration screens show it: general notation, 12 significant digits.
std::string FormatCalibrationValue(double value);

// How the calibration dialog is shown: pelagon_ui installs the Qt form; without one ShowDialog answers
// false.
using XCPCalibrationDialogHook = bool (*)(CXCPCalibration& calibration);
void SetXCPCalibrationDialogHook(XCPCalibrationDialogHook hook);
