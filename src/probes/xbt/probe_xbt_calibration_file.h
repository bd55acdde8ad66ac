#pragma once
#include <string>

// The thermistor calibration of one XBT probe as "ThermistorCalibration.txt" gives it: one TAB-separated
// line per probe (serial number, temperature A, resistance A, temperature B, resistance B, temperature C,
// resistance C, thermistor serial number, two texts, an optional date).
struct CXBTProbeCalibration {
  std::string ProbeSerialNumber;
  double TemperatureCalibrationA = 0.0;
  double TemperatureCalibrationB = 0.0;
  double TemperatureCalibrationC = 0.0;
  double ResistanceCalibrationA = 0.0;
  double ResistanceCalibrationB = 0.0;
  double ResistanceCalibrationC = 0.0;
  std::string ThermistorSerialNumber;
  std::string NinthFieldText;
  std::string TenthFieldText;
  std::string CalibrationDate;
};

enum ThermistorCalibrationResult : int {
  CalibrationFound = 1,
  // The file could not be read, or the probe's line holds a number that does not read as one.
  CalibrationReadError = -2,
  CalibrationFileNotFound = -3,
  CalibrationSerialNotFound = -4,
};

// The full path of the file: the configuration folder's "ThermistorCalibration.txt" unless set otherwise.
std::string ThermistorCalibrationFilePath();
// For the tests only, which read files of their own: an empty path returns to the configuration folder's file.
void SetThermistorCalibrationFilePath(std::string path);

// Looks up the first complete line (at least ten fields) of the serial number, compared byte for byte.
int ReadThermistorCalibration(std::string probeSerialNumber, CXBTProbeCalibration& calibration);

// The message the operator sees for a result other than CalibrationFound, ending with the file's path.
std::string ThermistorCalibrationMessage(int result);
