#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/probe_drop_file.h"

namespace zr12a_reader {

// The lines of a text file, read one after the other; a carriage return before the line feed is dropped.
// Like a text stream, reading past the last line puts it into a failed state for good. With a progress
// display it counts the bytes read on it and fails once the operator cancels. The lines come from bytes in
// memory or from a file taken block by block, never held whole.
class CLineSource {
 public:
  explicit CLineSource(std::string bytes, CProbeDropFile::CProgressDisplay* progress = nullptr)
      : window(std::move(bytes)), size(window.size()), progress(progress) {}
  // The file at path, which holds size bytes.
  CLineSource(const std::string& path, std::uint64_t size, CProbeDropFile::CProgressDisplay* progress);
  bool ReadLine(std::string& line);
  // The same, the line a view that lives until the next line is read.
  bool ReadLine(std::string_view& line);
  bool Failed() const { return failed; }
  // The last line read, as ReadLine gave it (valid until the next one is read).
  std::string_view LastLine() const { return lastLine; }
  // Where the last line read begins in the text.
  std::uint64_t LineStart() const { return lineStart; }
  // The line ends from the start of the last line read to the end of the text.
  std::uint64_t CountLineEndsLeft();
  // Why the file could not be read to its end; empty when it was, or when the operator cancelled.
  const std::string& Error() const { return error; }
  bool FromFile() const { return fromFile; }
  // The bytes given in memory (a file's are not kept).
  std::string TakeBytes() { return fromFile ? std::string() : std::move(window); }
  // Whether the last line read ended at the end of the bytes without a line end.
  bool LastLineUnterminated() const { return unterminated; }

 private:
  bool TakeBlock();

  // The bytes from windowAt on that are in memory: the whole text, or the file's current block with what is
  // left of the line that runs into it.
  std::string window;
  std::uint64_t windowAt = 0, size = 0;
  CProbeDropFile::CProgressDisplay* progress;
  std::unique_ptr<std::ifstream> file;
  bool fromFile = false;
  std::size_t at = 0;
  std::uint64_t lineStart = 0;
  std::string_view lastLine;
  std::string error;
  bool failed = false;
  bool unterminated = false;
};

// The white-space separated fields of a line.
std::vector<std::string> SplitFields(const std::string& line);

// Reads lines until the first non-empty one whose field at position begins with key; the line is given back.
bool FindLineByField(CLineSource& in, std::string& line, const std::string& key, std::uint32_t position);
// A table of white-space separated fields: where each row's line begins in the source's text, and
// fieldsPerLine numbers to a row, each the number at the start of its field, or the invalid value for a
// field that is missing, holds none or is the invalid-data text the program writes ("-99"). The second
// field's text as a frame word where it begins with 32 binary digits (XCTD frames): kept as a number, since
// the texts are not; both lists stay empty until a row holds one. This table stands for the data fields'
// texts: a text is the held bytes at its row's start (FieldText), and its number, read once here, is the number
// reading that text anew would give on every request (the held bytes never change after the read).
struct CFieldTable {
  std::vector<std::uint32_t> rowStarts;
  std::vector<double> values;
  std::vector<std::uint32_t> frameWords;
  std::vector<bool> frameKnown;
};

// How a table's last line ends: whether its last row is whole by the width of the rows before it (a row of
// the file's last line lacks its line end), and whether the file ends in a line of blanks only.
struct CFieldTableEnd {
  bool lastRowWhole = true;
  bool cutInBlanks = false;
};

// The first line is the source's last line read, not an argument: its place in the held bytes is its row's
// start. Reads the last line read and every following line that holds a field into the table and answers the
// number of rows read (a line of blanks is none); lastLineFields, when given, receives the number of fields
// the last row held before it was cut or padded.
std::uint32_t ReadFieldTable(CLineSource& in, CFieldTable& table, std::uint32_t fieldsPerLine,
                             std::uint32_t* lastLineFields = nullptr, CFieldTableEnd* tableEnd = nullptr);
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
// probe family and a table of white-space separated fields. The fields stay texts (the bytes read are kept, with
// where each row begins), which the listing and GetFieldText give; each is also read as a number once.
class CZR12aDataFile : public CProbeDropFile {
 public:
  static std::string FileExtension() { return ".dta"; }
  static std::string FileDescription() { return "ZR12a Data File"; }

  CZR12aDataFile();
  ~CZR12aDataFile() override;

  void Read(CProgressDisplay& progress, const std::string& path) override;
  // Reads the file's bytes as Read reads the file at path.
  // Public for the tests and the fuzz target, which hold a file's bytes in memory and have none to open.
  void ReadBytes(CProgressDisplay& progress, const std::string& path, std::string bytes) {
    const std::uint64_t size = bytes.size();
    zr12a_reader::CLineSource in(std::move(bytes));
    ReadSource(progress, path, in, size);
  }
  void WriteDebugDump(CProgressDisplay& progress, const std::string& path) override;
  // The listing that WriteDebugDump writes.
  std::string DebugListing();
  // Writes the file through WriteBody; false when it could not be written, which the XCP drop's save tells:
  // answering nothing, a save into a missing folder or onto a full disk would show a lost log as saved.
  bool Write(const std::string& path);
  bool Write(const std::string& path, CProgressDisplay& progress);

  // XBT files say by their column heading which temperatures they hold (ReadXBTSection): taken as the
  // uncalibrated only, the calibrated temperatures of this program's own files would be shown as uncalibrated.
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
  // The sound velocity this program writes in column 3: without it, a record whose frequency lies outside the
  // opening configuration's window would lose the velocity its file holds.
  double GetXSVSoundVelocityAt(int point) override { return GetValue(point, 3); }
  bool AreXCTDFramesSynchronized() override { return FirstDepthIsZero; }
  std::int64_t GetXCTDFrameAt(int point) override;
  double GetXCTDDepthAt(int point) override { return GetValue(point, 3); }
  double GetXCTDTemperatureAt(int point) override { return GetValue(point, 4); }
  double GetXCTDConductivityAt(int point) override { return GetValue(point, 5); }
  double GetXCTDSalinityAt(int point) override { return GetValue(point, 6); }
  // The XBP column of this program's files is the deceleration: taken for voltages, every value would be
  // converted again and the drop would show decelerations it never had.
  bool HasXBPDecelerationData() override { return true; }
  bool HasXBPVoltageData() override { return false; }
  double GetXBPDecelerationAt(int point) override { return GetValue(point, 0); }
  double GetXBPProbeSensitivity() override;
  // Samples per second of the XBP lines, from the file's output rate ("16.0 ksps"); the invalid value for
  // inflection points, which have no rate. Without it a file of every sample would open as that many
  // inflection points, each a row of the table.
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

  // The number at the start of the field; false (value untouched) when there is none, when it is the
  // invalid value or when the field is the invalid-data text the program writes ("-99").
  bool GetFieldValue(std::uint32_t record, std::uint32_t column, double& value) const;
  // The field's text, read again from the bytes given or from the file (which must hold what it held when it
  // was read); false (text untouched) past the table or when the file cannot be read again.
  bool GetFieldText(std::uint32_t record, std::uint32_t column, std::string& text) const;

 protected:
  void ReadXBTSection(zr12a_reader::CLineSource& in);
  void ReadXSVSection(zr12a_reader::CLineSource& in);
  void ReadXBPSection(zr12a_reader::CLineSource& in);
  void ReadXCTDSection(zr12a_reader::CLineSource& in);
  void ReadXCPSection(zr12a_reader::CLineSource& in);
  // Reads the lines of the file at path, of size bytes.
  void ReadSource(CProgressDisplay& progress, const std::string& path, zr12a_reader::CLineSource& in,
                  std::uint64_t size);
  // Stores the table that begins with first; a last row that the end of the file cut short is dropped and
  // named in the warning, and so is a table that was not found or holds no row.
  void ReadTable(zr12a_reader::CLineSource& in, const std::string& first, std::uint32_t columns, bool found);

  std::string FileNameStr, ProbeTypeStr, DateOfLaunchStr, TimeOfLaunchStr, SerialNumberStr, SensitivityStr;
  std::string OutputRateStr;  // the XBP output rate as the file gives it
  double TemperatureCalibrationCoefficient1 = InvalidValue, TemperatureCalibrationCoefficient2 = InvalidValue,
         TemperatureCalibrationCoefficient3 = InvalidValue, ResistanceCalibrationCoefficient1 = InvalidValue,
         ResistanceCalibrationCoefficient2 = InvalidValue, ResistanceCalibrationCoefficient3 = InvalidValue;
  // The bytes read, in which the data fields (DataFields) are the texts the table's row starts point to; the
  // table also holds each field read as a number once.
  std::string heldBytes;
  bool bytesHeld = false;
  std::uint64_t fileSize = 0;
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
