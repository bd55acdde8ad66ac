#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "messaging/formats/veruduvizez_basictext.h"

// The base of the text services of the ASCII family: thirteen settings that shape the text their sessions
// write (data format, units, XBT temperature data and calibration information, XBP modes, line ending,
// pre-launch data, inflection-point limits and the text of an invalid value), stored after the framework's
// keys. GUI thread only; sessions read the settings through the queries each time they need them.
class CPelagonASCIIMessaging : public CVerudUvizezBasicTextMessaging {
 public:
  // The limits of the inflection-point count that the configuration form accepts; a count read from a
  // settings file is kept as it stands and reaches the sessions unchanged.
  static constexpr std::uint32_t kMinimumInflectionPoints = 2;
  static constexpr std::uint32_t kMaximumInflectionPoints = 500;
  static constexpr std::size_t kInvalidDataTextLength = 5;

  CPelagonASCIIMessaging();
  ~CPelagonASCIIMessaging() override;

  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetDataSetKindName() override { return ProfileMessageTexts::kKindName; }
  std::string GetDataSetKindPluralName() override { return ProfileMessageTexts::kKindPluralName; }
  std::string GetLineTerminator() override { return lineEnding == 1 ? "\n" : "\r\n"; }
  std::string GetInvalidDataText() override { return invalidDataText; }

  // Whether the text can stand for an invalid value: it must not break the lines or the columns of the
  // family's files (no tab, CR, LF or comma).
  static bool IsAcceptableInvalidDataText(const std::string& text);

  bool IsDataFormatOriginal() const { return dataFormat == 0; }
  bool IsDataFormatNoiseReduced() const { return dataFormat == 1; }
  bool IsDataFormatAveraged() const { return dataFormat == 2; }
  bool IsDataFormatInflectionPoints() const { return dataFormat == 3; }
  void SetDataFormatOriginal() { dataFormat = 0; }
  void SetDataFormatNoiseReduced() { dataFormat = 1; }
  void SetDataFormatAveraged() { dataFormat = 2; }
  void SetDataFormatInflectionPoints() { dataFormat = 3; }

  bool IsMetricUnits() const { return units == 0; }
  bool IsEnglishUnits() const { return units == 1; }
  void SetMetricUnits() { units = 0; }
  void SetEnglishUnits() { units = 1; }

  bool IsXBTUncalibratedOnly() const { return temperatureData == 0; }
  bool IsXBTCalibratedOnly() const { return temperatureData == 1; }
  bool IsXBTCalibratedAndUncalibrated() const { return temperatureData == 2; }
  void SetXBTUncalibratedOnly() { temperatureData = 0; }
  void SetXBTCalibratedOnly() { temperatureData = 1; }
  void SetXBTCalibratedAndUncalibrated() { temperatureData = 2; }

  bool IncludeCalibrationIdentifier() const { return calibrationIdentifier == 1; }
  void SetIncludeCalibrationIdentifier() { calibrationIdentifier = 1; }
  void ClearIncludeCalibrationIdentifier() { calibrationIdentifier = 0; }
  bool IncludeCalibrationCoefficients() const { return calibrationCoefficients == 1; }
  void SetIncludeCalibrationCoefficients() { calibrationCoefficients = 1; }
  void ClearIncludeCalibrationCoefficients() { calibrationCoefficients = 0; }

  bool IsXBPDisplayInflectionPoints() const { return xbpDisplay == 0; }
  bool IsXBPDisplayReducedByTen() const { return xbpDisplay == 1; }
  std::uint32_t GetXBPDisplayMode() const { return xbpDisplay; }
  void SetXBPDisplayInflectionPoints() { xbpDisplay = 0; }
  void SetXBPDisplayReducedByTen() { xbpDisplay = 1; }
  bool IsXBPSaveInflectionPoints() const { return xbpSave == 0; }
  bool IsXBPSaveReducedByTen() const { return xbpSave == 1; }
  bool IsXBPSaveComplete() const { return xbpSave == 2; }
  std::uint32_t GetXBPSaveMode() const { return xbpSave; }
  void SetXBPSaveInflectionPoints() { xbpSave = 0; }
  void SetXBPSaveReducedByTen() { xbpSave = 1; }
  void SetXBPSaveComplete() { xbpSave = 2; }

  bool IsLineEndingCRLF() const { return lineEnding == 0; }
  bool IsLineEndingLF() const { return lineEnding == 1; }
  void SetLineEndingCRLF() { lineEnding = 0; }
  void SetLineEndingLF() { lineEnding = 1; }

  bool IncludePreLaunchData() const { return preLaunchData == 1; }
  void SetIncludePreLaunchData() { preLaunchData = 1; }
  void ClearIncludePreLaunchData() { preLaunchData = 0; }

  std::uint32_t GetMaximumInflectionPoints() const { return maximumPoints; }
  void SetMaximumInflectionPoints(std::uint32_t value);
  double GetToleranceTemperature() const { return toleranceTemperature; }
  void SetToleranceTemperature(double value) { toleranceTemperature = value; }
  double GetToleranceSoundVelocity() const { return toleranceSoundVelocity; }
  void SetToleranceSoundVelocity(double value) { toleranceSoundVelocity = value; }
  // Refuses (answers false, keeps the old text) a text that IsAcceptableInvalidDataText refuses.
  bool SetInvalidDataText(const std::string& text);

 private:
  void SetDefaults();

  std::uint32_t dataFormat = 0;
  std::uint32_t units = 0;
  std::uint32_t lineEnding = 0;
  std::uint32_t preLaunchData = 0;
  std::uint32_t calibrationCoefficients = 1;
  std::uint32_t calibrationIdentifier = 1;
  std::uint32_t temperatureData = 0;
  std::uint32_t xbpDisplay = 0;
  std::uint32_t xbpSave = 0;
  std::uint32_t maximumPoints = 25;
  double toleranceTemperature = 0.5;
  double toleranceSoundVelocity = 1.0;
  std::string invalidDataText = "-99";
};
