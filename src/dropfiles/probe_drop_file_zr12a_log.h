#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/probe_drop_file.h"

namespace zr12a_reader {

// The lines of a text file, read one after the other; a carriage return before the line feed is dropped.
// Like a text stream, reading past the last line puts it into a failed state for good. With a progress
// display it counts the bytes read on it and fails once the operator cancels.
class CLineSource {
 public:
  explicit CLineSource(std::string bytes, CProbeDropFile::CProgressDisplay* progress = nullptr)
      : bytes(std::move(bytes)), progress(progress) {}
  bool ReadLine(std::string& line);
  // The same, the line a view of the bytes (valid while the source lives).
  bool ReadLine(std::string_view& line);
  bool Failed() const { return failed; }
  // Where the last line read begins in the bytes.
  std::size_t LineStart() const { return lineStart; }
  const std::string& Bytes() const { return bytes; }
  std::string TakeBytes() { return std::move(bytes); }
  // Whether the last line read ended at the end of the bytes without a line end.
  bool LastLineUnterminated() const { return unterminated; }

 private:
  std::string bytes;
  CProbeDropFile::CProgressDisplay* progress;
  std::size_t at = 0, lineStart = 0;
  bool failed = false;
  bool unterminated = false;
};

// The white-space separated fields of a line.
std::vector<std::string> SplitFields(const std::string& line);

// Reads lines until the first non-empty one whose field at position begins with key; the line is given back.
bool FindLineByField(CLineSource& in, std::string& line, const std::string& key, std::uint32_t position);
// A table of white-space separated fields: where each row's line begins in the source's bytes, and
// fieldsPerLine numbers to a row, each the number at the start of its field, or the invalid value for a
// field that is missing, holds none or is the invalid-data text the program writes ("-99").
struct CFieldTable {
  std::vector<std::uint32_t> rowStarts;
  std::vector<double> values;
};

// Reads the last line read and every following line into the table and answers the number of lines read;
// lastLineFields, when given, receives the number of fields the last line held before it was cut or padded.
std::uint32_t ReadFieldTable(CLineSource& in, CFieldTable& table, std::uint32_t fieldsPerLine,
                             std::uint32_t* lastLineFields = nullptr);
// The text of a row's field; empty for a field the row lacks.
std::string FieldText(const std::string& bytes, std::uint32_t rowStart, std::uint32_t field);

// The labelled lines of the XCP parameter block: true when the line begins with the label (the line is then
// consumed, whether or not its values could be read); each output is written only by its own reading.
bool ParseLabelledString(const std::string& line, const char* label, std::string& value);
bool ParseLabelledDouble(const std::string& line, const char* label, double& value);
bool ParseLabelledDoublePair(const std::string& line, const char* label, double& first, double& second);
bool ParseLabelledDoubleTriple(const std::string& line, const char* label, double& first, double& second,
                               double& third);
bool ParseLabelledFlag(const std::string& line, const char* label, bool& value);
bool ParseLabelledComplex(const std::string& line, const char* label, double& real, double& imaginary);

}  // namespace zr12a_reader

// The older ZR12A unit's data file (".dta"): three header lines (probe type, date, time), the section of the
// probe family and a table of white-space separated fields, read as numbers once (their texts stay in the
// file's bytes, which the reader keeps).
class CZR12aDataFile : public CProbeDropFile {
 public:
  static std::string FileExtension() { return ".dta"; }
  static std::string FileDescription() { return "ZR12a Data File"; }

  CZR12aDataFile();
  ~CZR12aDataFile() override;

  void Read(CProgressDisplay& progress, const std::string& path) override;
  // Reads the file's bytes as Read reads the file at path.
  void ReadBytes(CProgressDisplay& progress, const std::string& path, std::string bytes) {
    ReadShownBytes(progress, path, std::move(bytes), false);
  }
  void WriteDebugDump(CProgressDisplay& progress, const std::string& path) override;
  // The listing that WriteDebugDump writes.
  std::string DebugListing();
  // Writes the file through WriteBody; false when it could not be written.
  bool Write(const std::string& path);
  bool Write(const std::string& path, CProgressDisplay& progress);

  bool IsCalibratedTemperatureOnly() override { return xbtLayout == XBTLayout::Calibrated; }
  bool IsUncalibratedTemperatureOnly() override { return xbtLayout == XBTLayout::Plain; }
  bool UsesImperialUnits() override;
  std::string GetKindExtension() override { return FileExtension(); }
  std::string GetKindDescription() override { return FileDescription(); }
  std::string GetFileName() override { return FileNameStr; }
  std::string GetProbeTypeName() override { return ProbeTypeStr; }
  std::string GetSequenceNumber() override { return {}; }
  std::string GetProbeSerialNumber() override { return SerialNumberStr; }
  bool GetDropDate(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) override;
  std::string GetDropDateText() override { return DateOfLaunchStr; }
  bool GetDropTime(std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second) override;
  std::string GetDropTimeText() override { return TimeOfLaunchStr; }
  std::uint32_t GetPointCount() override { return RecordCount; }
  std::string GetReadError() override { return readError; }
  std::string GetReadWarning() override { return readWarning; }
  std::uint32_t GetColumnCount() override { return ColumnCount; }
  double GetValue(int point, int column) override;
  double GetLatitude() override { return Latitude; }
  double GetLongitude() override { return Longitude; }
  double GetTemperatureCalibrationCoefficient1() override { return TemperatureCalibrationCoefficient1; }
  double GetTemperatureCalibrationCoefficient2() override { return TemperatureCalibrationCoefficient2; }
  double GetTemperatureCalibrationCoefficient3() override { return TemperatureCalibrationCoefficient3; }
  double GetResistanceCalibrationCoefficient1() override { return ResistanceCalibrationCoefficient1; }
  double GetResistanceCalibrationCoefficient2() override { return ResistanceCalibrationCoefficient2; }
  double GetResistanceCalibrationCoefficient3() override { return ResistanceCalibrationCoefficient3; }
  double GetDepthAt(int point) override { return GetValue(point, 1); }
  double GetResistanceAt(int point) override { return Column(point, xbtColumns.resistance); }
  double GetCalibratedResistanceAt(int point) override { return Column(point, xbtColumns.calibratedResistance); }
  double GetTemperatureAt(int point) override { return Column(point, xbtColumns.temperature); }
  double GetCalibratedTemperatureAt(int point) override { return Column(point, xbtColumns.calibratedTemperature); }
  double GetAirXBTFrequencyAt(int point) override { return GetValue(point, 2); }
  double GetXSVFrequencyAt(int point) override { return GetValue(point, 2); }
  double GetXSVSoundVelocityAt(int point) override { return GetValue(point, 3); }
  bool AreXCTDFramesSynchronized() override { return FirstDepthIsZero; }
  std::int64_t GetXCTDFrameAt(int point) override;
  double GetXCTDDepthAt(int point) override { return GetValue(point, 3); }
  double GetXCTDTemperatureAt(int point) override { return GetValue(point, 4); }
  double GetXCTDConductivityAt(int point) override { return GetValue(point, 5); }
  double GetXCTDSalinityAt(int point) override { return GetValue(point, 6); }
  // The XBP column of these files is the deceleration the program writes there.
  bool HasXBPDecelerationData() override { return true; }
  bool HasXBPVoltageData() override { return false; }
  double GetXBPDecelerationAt(int point) override { return GetValue(point, 0); }
  double GetXBPProbeSensitivity() override;
  // Samples per second of the XBP lines, from the file's output rate ("16.0 ksps"); the invalid value for
  // inflection points, which have no rate.
  double GetXBPSampleRate() override;
  bool IsXCPTrueHeading() override { return TrueHeading; }
  bool IsXCPTiltCorrected() override { return TiltCorrection; }
  double GetXCPYear() override { return Year; }
  double GetXCPFh() override { return Fh; }
  double GetXCPFz() override { return Fz; }
  double GetXCPProbeArea() override { return ProbeArea; }
  double GetXCPDeclinationReal() override { return DeclinationReal; }
  double GetXCPDeclinationImag() override { return DeclinationImag; }
  double GetXCPGcca1() override { return Gcca[0]; }
  double GetXCPGcca2() override { return Gcca[1]; }
  double GetXCPGcca3() override { return Gcca[2]; }
  double GetXCPGccp1() override { return Gccp[0]; }
  double GetXCPGccp2() override { return Gccp[1]; }
  double GetXCPGccp3() override { return Gccp[2]; }
  double GetXCPGcora1() override { return Gcora[0]; }
  double GetXCPGcora2() override { return Gcora[1]; }
  double GetXCPGcora3() override { return Gcora[2]; }
  double GetXCPGcorp1() override { return Gcorp[0]; }
  double GetXCPGcorp2() override { return Gcorp[1]; }
  double GetXCPGcorp3() override { return Gcorp[2]; }
  double GetXCPGefa1() override { return Gefa[0]; }
  double GetXCPGefa2() override { return Gefa[1]; }
  double GetXCPGefa3() override { return Gefa[2]; }
  double GetXCPGefp1() override { return Gefp[0]; }
  double GetXCPGefp2() override { return Gefp[1]; }
  double GetXCPGefp3() override { return Gefp[2]; }
  double GetXCPGefvfa() override { return GevfAmplitude; }
  double GetXCPGefvfp() override { return GevfPhase; }
  double GetXCPGccvfa() override { return GcvfAmplitude; }
  double GetXCPGccvfp() override { return GcvfPhase; }
  double GetXCPDepthCoefficient1() override { return DepthCoefficient[0]; }
  double GetXCPDepthCoefficient2() override { return DepthCoefficient[1]; }
  double GetXCPDepthCoefficient3() override { return DepthCoefficient[2]; }
  double GetXCPTemperatureCorrection1() override { return TempCorrection1; }
  double GetXCPTemperatureCorrection2() override { return TempCorrection2; }
  int GetXCPSampleAt(int point) override;
  double GetXCPTimeAt(int point) override { return GetValue(point, 0); }
  double GetXCPDepthAt(int point) override { return GetValue(point, 1); }
  double GetXCPTemperatureAt(int point) override { return GetValue(point, 2); }
  double GetXCPVelocityNorthAt(int point) override { return GetValue(point, 3); }
  double GetXCPVelocityEastAt(int point) override { return GetValue(point, 4); }
  double GetXCPProbeRotationAt(int point) override { return GetValue(point, 5); }
  double GetXCPProbeAreaAt(int point) override { return GetValue(point, 6); }
  double GetXCPVelocityErrorAt(int point) override { return GetValue(point, 7); }
  double GetXCPTPowerAt(int point) override { return GetValue(point, 9); }
  double GetXCPEPowerAt(int point) override { return GetValue(point, 10); }
  double GetXCPCPowerAt(int point) override { return GetValue(point, 11); }
  double GetXCPTFrequencyAt(int point) override { return GetValue(point, 12); }
  double GetXCPEFrequencyAt(int point) override { return GetValue(point, 13); }
  double GetXCPCFrequencyAt(int point) override { return GetValue(point, 14); }
  double GetXCPEDeviationAt(int point) override { return GetValue(point, 15); }
  double GetXCPCDeviationAt(int point) override { return GetValue(point, 16); }
  double GetXCPImaginaryCorrelationAt(int point) override { return GetValue(point, 17); }
  double GetXCPRealCorrelationAt(int point) override { return GetValue(point, 18); }
  void GetPointValues(int point, std::span<double> values) override;

  // Writes the body of a file in this form; nothing here (the XCP log writer fills it).
  virtual void WriteBody(std::ostream& out, CProgressDisplay& progress);
  virtual double GetXSVDepth(int point) { return GetValue(point, 1); }

  bool GetFieldText(std::uint32_t record, std::uint32_t column, std::string& text) const;
  // The number at the start of the field; false (value untouched) when there is none, when it is the
  // invalid value or when the field is the invalid-data text the program writes ("-99").
  bool GetFieldValue(std::uint32_t record, std::uint32_t column, double& value) const;

 protected:
  void ReadXBTSection(zr12a_reader::CLineSource& in);
  void ReadXSVSection(zr12a_reader::CLineSource& in);
  void ReadXBPSection(zr12a_reader::CLineSource& in);
  void ReadXCTDSection(zr12a_reader::CLineSource& in);
  void ReadXCPSection(zr12a_reader::CLineSource& in);
  // ReadBytes, the window already shown when `shown` (by the read of the file).
  void ReadShownBytes(CProgressDisplay& progress, const std::string& path, std::string bytes, bool shown);
  // Stores the table that begins with first; a last row that the end of the file cut short is dropped and
  // named in the warning, and so is a table that was not found or holds no row.
  void ReadTable(zr12a_reader::CLineSource& in, const std::string& first, std::uint32_t columns, bool found);

  std::string FileNameStr, ProbeTypeStr, DateOfLaunchStr, TimeOfLaunchStr, SerialNumberStr, SensitivityStr;
  std::string OutputRateStr;  // the XBP output rate as the file gives it
  double TemperatureCalibrationCoefficient1 = InvalidValue, TemperatureCalibrationCoefficient2 = InvalidValue,
         TemperatureCalibrationCoefficient3 = InvalidValue, ResistanceCalibrationCoefficient1 = InvalidValue,
         ResistanceCalibrationCoefficient2 = InvalidValue, ResistanceCalibrationCoefficient3 = InvalidValue;
  // The file's bytes and its table.
  std::string fileBytes;
  zr12a_reader::CFieldTable table;
  std::uint32_t RecordCount = 0;
  std::uint32_t ColumnCount = 0;
  bool FirstDepthIsZero = true;
  double Latitude = InvalidValue, Longitude = InvalidValue, Year = InvalidValue, Fh = InvalidValue,
         Fz = InvalidValue, DeclinationReal = InvalidValue, DeclinationImag = InvalidValue;
  double ProbeArea = 0.0;
  double Gcca[3] = {InvalidValue, InvalidValue, InvalidValue}, Gccp[3] = {InvalidValue, InvalidValue, InvalidValue},
         Gcora[3] = {InvalidValue, InvalidValue, InvalidValue}, Gcorp[3] = {InvalidValue, InvalidValue, InvalidValue},
         Gefa[3] = {InvalidValue, InvalidValue, InvalidValue}, Gefp[3] = {InvalidValue, InvalidValue, InvalidValue};
  double GevfAmplitude = InvalidValue, GevfPhase = InvalidValue, GcvfAmplitude = InvalidValue,
         GcvfPhase = InvalidValue;
  double DepthCoefficient[3] = {InvalidValue, InvalidValue, InvalidValue};
  double TempCorrection1 = InvalidValue, TempCorrection2 = InvalidValue;
  bool TrueHeading = false;
  bool TiltCorrection = true;
  std::string readError, readWarning;

 private:
  // The XBT table: uncalibrated values, calibrated values only, or both side by side.
  enum class XBTLayout { Plain, Calibrated, Both };
  struct XBTColumns {
    int resistance = 2, calibratedResistance = -1, temperature = 3, calibratedTemperature = -1;
  };
  double Column(int point, int column) { return column < 0 ? InvalidValue : GetValue(point, column); }

  XBTLayout xbtLayout = XBTLayout::Plain;
  XBTColumns xbtColumns;
};
