#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/probe_drop_file.h"
#include "dropfiles/probe_drop_file_pelagon_edf.h"

// The export data file (".edf", versions 2 and 3) read back: a labelled text header, the information fields,
// the memo and a table of tab- or blank-separated values, whose columns depend on the version, the probe
// family and the temperatures the file holds.
//
// Tolerance rules, stated once: lines end at a line feed (a carriage return before it is dropped); empty lines
// do not count; a last row without its line end was cut off and is not kept (the program's writers end every
// line). A header field's label, the units lines and the serial number line before the information fields
// match blank for blank; the data field count line matches whatever the run of blanks before its colon. A
// cell or header value written as
// the invalid-data text ("-99") or "//" is missing, as is one that does not begin with a number. Which
// temperatures the file holds is told by the last line that names them: a calibration note, a "Field6" line
// or the version 2 heading of both. Nothing here fails or throws; a file that cannot be read leaves the reader
// empty.
//
// The header field elements (CFileElement, of the kinds CFileElementString, CFileElementUInt,
// CFileElementDouble and CFileElementBoolean) are the rows of PelagonEDF::HeaderElements, matched and held by
// one CHeaderFields: a row's kind says how its text is read, so one table-driven reader serves every element
// at a fraction of the cost of an object per element. ParseLines is the step that parses the file's lines
// (ParseFileLines); Text, Number and CHeaderFields::AsBoolean read an element as string, double and boolean
// (an element's labels are its row, written where the table is built: SetLabel gives its label, the row's
// first text, and SetAlternateLabel its alternativeLabel; GetValueText, Read and ClearValue are CHeaderFields'
// Text, Match and Reset). The getters answer by the names of the reader
// interface every reader shares, one name each: GetSequenceNumber for GetSequenceNumberText, GetDepthOffset for
// GetOffsetFromSurface, UsesImperialUnits for UsesEnglishUnits, HasResistanceData for HasRawData,
// GetPointCount and GetColumnCount for GetRecordCount and GetValuesPerRecord, GetDepthCoefficientB and C for
// the linear and quadratic GetDepthCoefficientA and B, and each column's getter with its "At" (GetXCTDFrameAt
// for GetXCTDFrame, GetXCPSampleAt for GetXCPSample, GetXCPTimeAt for GetXCPTime), HasXBPVoltageData and
// HasXBPDecelerationData for HasXBPVoltages and HasXBPDecelerations. Every other getter, and the progress
// display's operations, likewise carry the drop-file interface's names where this reader's own wording
// differs (GetKindExtension and GetKindDescription, GetInformationFieldLabel, the calibration coefficient,
// XBP and XCP getters). GetDataValue is the cell read behind GetValue and every column's getter.
class CPelagonEDFFile : public CProbeDropFile {
 public:
  using CFileElement = PelagonEDF::ElementDescription;
  // The four kinds of element are the one description with its ElementKind (String, UInt, Double, Boolean).
  using CFileElementString = CFileElement;
  using CFileElementUInt = CFileElement;
  using CFileElementDouble = CFileElement;
  using CFileElementBoolean = CFileElement;
  static constexpr int UnitsMetric = 1, UnitsEnglish = 2;
  static constexpr int TemperatureUncalibrated = 33001, TemperatureCalibrated = 33002, TemperatureBoth = 33003;

  static std::string FileExtension() { return ".edf"; }
  static std::string FileDescription() { return "ZR40 Export Data File"; }

  void Read(CProgressDisplay& progress, const std::string& path) override;
  // The same read of a file's text already in memory (fuzzing, tests); path names it.
  void ReadText(CProgressDisplay& progress, const std::string& path, const std::string& text);
  void WriteDebugDump(CProgressDisplay& progress, const std::string& path) override;
  std::string DumpText() const;

  bool IsCalibratedTemperatureOnly() override { return temperatureKind == TemperatureCalibrated; }
  bool IsUncalibratedTemperatureOnly() override { return temperatureKind == TemperatureUncalibrated; }
  bool UsesImperialUnits() override { return unitsSystem == UnitsEnglish; }
  std::string GetKindExtension() override { return FileExtension(); }
  std::string GetKindDescription() override { return FileDescription(); }
  std::string GetFileName() override { return filePath; }
  std::string GetProbeTypeName() override { return Text(PelagonEDF::ProbeType); }
  std::string GetSequenceNumber() override { return Text(PelagonEDF::SequenceNumber); }
  std::string GetProbeSerialNumber() override { return Text(PelagonEDF::SerialNumber); }
  std::string GetDeviceTypeName() override { return Text(PelagonEDF::Device); }
  bool GetDropDate(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) override;
  std::string GetDropDateText() override { return Text(PelagonEDF::DateOfLaunch); }
  bool GetDropTime(std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second) override;
  std::string GetDropTimeText() override { return Text(PelagonEDF::TimeOfLaunch); }
  int GetInformationFieldCount() override { return static_cast<int>(infoNames.size()); }
  std::string GetInformationFieldValue(int index) override { return GetListItem(infoValues, index); }
  std::string GetInformationFieldLabel(int index) override { return GetListItem(infoNames, index); }
  int GetMemoLineCount() override { return static_cast<int>(memoLines.size()); }
  std::string GetMemoLine(int index) override { return GetListItem(memoLines, index); }
  std::uint32_t GetPointCount() override { return rowCount; }
  std::uint32_t GetColumnCount() override { return columnCount; }
  double GetValue(int record, int column) final { return GetDataValue(record, column); }
  double GetLatitude() override { return header.AsPosition(PelagonEDF::Latitude); }
  double GetLongitude() override { return header.AsPosition(PelagonEDF::Longitude); }
  double GetOceanDepth() override { return Number(PelagonEDF::OceanDepth); }
  double GetDepthOffset() override { return Number(PelagonEDF::SurfaceOffset); }
  double GetTerminalDepth() override { return Number(PelagonEDF::TerminalDepth); }
  double GetDepthCoefficientB() override { return Number(PelagonEDF::DepthCoeff2); }
  double GetDepthCoefficientC() override { return Number(PelagonEDF::DepthCoeff3); }
  double GetTemperatureCalibrationCoefficient1() override { return Number(PelagonEDF::Temperature1); }
  double GetTemperatureCalibrationCoefficient2() override { return Number(PelagonEDF::Temperature2); }
  double GetTemperatureCalibrationCoefficient3() override { return Number(PelagonEDF::Temperature3); }
  double GetResistanceCalibrationCoefficient1() override { return Number(PelagonEDF::ResistanceCoeff1); }
  double GetResistanceCalibrationCoefficient2() override { return Number(PelagonEDF::ResistanceCoeff2); }
  double GetResistanceCalibrationCoefficient3() override { return Number(PelagonEDF::ResistanceCoeff3); }
  bool HasResistanceData() override { return formatGeneration != 2; }
  double GetDepthAt(int r) override;
  double GetResistanceAt(int r) override;
  double GetCalibratedResistanceAt(int r) override;
  double GetTemperatureAt(int r) override;
  double GetCalibratedTemperatureAt(int r) override;
  double GetSoundVelocityAt(int r) override;
  double GetAirXBTFrequencyAt(int r) override { return Generation3Column(r, 1); }
  double GetXSVFrequencyAt(int r) override { return Generation3Column(r, 1); }
  double GetXSVSoundVelocityAt(int r) override;
  std::int64_t GetXCTDFrameAt(int r) override;
  double GetXCTDDepthAt(int r) override { return XCTDColumn(r, 0); }
  double GetXCTDTemperatureAt(int r) override { return XCTDColumn(r, 1); }
  double GetXCTDConductivityAt(int r) override { return XCTDColumn(r, 2); }
  double GetXCTDSalinityAt(int r) override { return XCTDColumn(r, 3); }
  double GetXCTDSoundVelocityAt(int r) override { return XCTDColumn(r, 4); }
  double GetXCTDDensityAt(int r) override { return XCTDColumn(r, 5); }
  double GetXCTDDepthCoefficient1() override { return Number(PelagonEDF::DepthCoeff1); }
  double GetXCTDDepthCoefficient2() override { return Number(PelagonEDF::DepthCoeff2); }
  double GetXCTDDepthCoefficient3() override { return Number(PelagonEDF::DepthCoeff3); }
  double GetXCTDDepthCoefficient4() override { return Number(PelagonEDF::DepthCoeff4); }
  double GetXCTDTemperatureCoefficient1() override { return Number(PelagonEDF::Temperature1); }
  double GetXCTDTemperatureCoefficient2() override { return Number(PelagonEDF::Temperature2); }
  double GetXCTDTemperatureCoefficient3() override { return Number(PelagonEDF::Temperature3); }
  double GetXCTDTemperatureCoefficient4() override { return Number(PelagonEDF::Temperature4); }
  double GetXCTDConductivityCoefficient1() override { return Number(PelagonEDF::Conductivity1); }
  double GetXCTDConductivityCoefficient2() override { return Number(PelagonEDF::Conductivity2); }
  double GetXCTDConductivityCoefficient3() override { return Number(PelagonEDF::Conductivity3); }
  double GetXCTDConductivityCoefficient4() override { return Number(PelagonEDF::Conductivity4); }
  // Version 3 rows: index, time, depth, voltage, deceleration; version 2 rows: depth, deceleration.
  bool HasXBPDecelerationData() override { return true; }
  // A version 2 row holds no voltage: said to hold one, the drop would take a voltage of none for every row
  // and lose every deceleration the file holds.
  bool HasXBPVoltageData() override { return formatGeneration == 3; }
  double GetXBPDecelerationAt(int r) override;
  double GetXBPVoltageAt(int r) override { return Generation3Column(r, 3); }
  double GetXBPProbeSensitivity() override { return Number(PelagonEDF::ProbeSensitivity); }
  double GetXBPCircuitGain() override { return Number(PelagonEDF::CircuitGain); }
  double GetXBPACScaleFactor() override { return Number(PelagonEDF::ACScaleFactor); }
  double GetXBPAtoDBitsUsed() override { return Number(PelagonEDF::AtoDBitsUsed); }
  double GetXBPSampleRate() override { return Number(PelagonEDF::SampleRate); }
  bool IsXCPTrueHeading() override { return header.AsBoolean(PelagonEDF::TrueHeading); }
  bool IsXCPTiltCorrected() override { return header.AsBoolean(PelagonEDF::TiltCorrect); }
  double GetXCPFh() override { return Number(PelagonEDF::Fh); }
  double GetXCPFz() override { return Number(PelagonEDF::Fz); }
  double GetXCPProbeArea() override { return Number(PelagonEDF::ProbeArea); }
  double GetXCPDeclinationReal() override { return Number(PelagonEDF::DeclinationReal); }
  double GetXCPDeclinationImag() override { return Number(PelagonEDF::DeclinationImag); }
  double GetXCPGcca1() override { return Number(PelagonEDF::Gcca1); }
  double GetXCPGcca2() override { return Number(PelagonEDF::Gcca2); }
  double GetXCPGcca3() override { return Number(PelagonEDF::Gcca3); }
  double GetXCPGccp1() override { return Number(PelagonEDF::Gccp1); }
  double GetXCPGccp2() override { return Number(PelagonEDF::Gccp2); }
  double GetXCPGccp3() override { return Number(PelagonEDF::Gccp3); }
  double GetXCPGcora1() override { return Number(PelagonEDF::Gcora1); }
  double GetXCPGcora2() override { return Number(PelagonEDF::Gcora2); }
  double GetXCPGcora3() override { return Number(PelagonEDF::Gcora3); }
  double GetXCPGcorp1() override { return Number(PelagonEDF::Gcorp1); }
  double GetXCPGcorp2() override { return Number(PelagonEDF::Gcorp2); }
  double GetXCPGcorp3() override { return Number(PelagonEDF::Gcorp3); }
  double GetXCPGefa1() override { return Number(PelagonEDF::Gefa1); }
  double GetXCPGefa2() override { return Number(PelagonEDF::Gefa2); }
  double GetXCPGefa3() override { return Number(PelagonEDF::Gefa3); }
  double GetXCPGefp1() override { return Number(PelagonEDF::Gefp1); }
  double GetXCPGefp2() override { return Number(PelagonEDF::Gefp2); }
  double GetXCPGefp3() override { return Number(PelagonEDF::Gefp3); }
  double GetXCPGefvfa() override { return Number(PelagonEDF::Gefvfa); }
  double GetXCPGefvfp() override { return Number(PelagonEDF::Gefvfp); }
  double GetXCPGccvfa() override { return Number(PelagonEDF::Gccvfa); }
  double GetXCPGccvfp() override { return Number(PelagonEDF::Gccvfp); }
  double GetXCPDepthCoefficient1() override { return Number(PelagonEDF::XCPDepthCoeff1); }
  double GetXCPDepthCoefficient2() override { return Number(PelagonEDF::XCPDepthCoeff2); }
  double GetXCPDepthCoefficient3() override { return Number(PelagonEDF::XCPDepthCoeff3); }
  double GetXCPTemperatureCorrection1() override { return Number(PelagonEDF::TempCorrection1); }
  double GetXCPTemperatureCorrection2() override { return Number(PelagonEDF::TempCorrection2); }
  int GetXCPSampleAt(int r) override;
  double GetXCPTimeAt(int r) override { return GetDataValue(r, 0); }
  double GetXCPDepthAt(int r) override { return XCPColumn(r, 0); }
  double GetXCPTemperatureAt(int r) override { return XCPColumn(r, 1); }
  double GetXCPVelocityNorthAt(int r) override { return XCPColumn(r, 2); }
  double GetXCPVelocityEastAt(int r) override { return XCPColumn(r, 3); }
  double GetXCPVelocityErrorAt(int r) override { return XCPColumn(r, 4); }
  double GetXCPProbeRotationAt(int r) override { return XCPColumn(r, 5); }
  double GetXCPProbeAreaAt(int r) override { return GetDataValue(r, 7); }
  double GetXCPTPowerAt(int r) override { return GetDataValue(r, 9); }
  double GetXCPEPowerAt(int r) override { return GetDataValue(r, 10); }
  double GetXCPCPowerAt(int r) override { return GetDataValue(r, 11); }
  double GetXCPTFrequencyAt(int r) override { return GetDataValue(r, 12); }
  double GetXCPEFrequencyAt(int r) override { return GetDataValue(r, 13); }
  double GetXCPCFrequencyAt(int r) override { return GetDataValue(r, 14); }
  double GetXCPEDeviationAt(int r) override { return GetDataValue(r, 15); }
  double GetXCPCDeviationAt(int r) override { return GetDataValue(r, 16); }
  double GetXCPImaginaryCorrelationAt(int r) override { return GetDataValue(r, 17); }
  double GetXCPRealCorrelationAt(int r) override { return GetDataValue(r, 18); }
  std::string GetReadError() override { return readError; }
  std::string GetReadWarning() override { return readWarning; }

  // The reader's own, after the interface's: the interpretation of the kept lines before the table (the header
  // field elements, the memo and the information fields; the rows are read as the file is read), which Read
  // calls unless the operator cancelled, five spare operations nothing calls, then the path once more.
  virtual void ParseLines(CProgressDisplay& progress, const std::vector<std::string_view>& lines);
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3() {}
  virtual void Reserved4() {}
  virtual void Reserved5() {}
  std::string GetFilePath() const { return filePath; }
  // The format version of a first line, and the value text behind a header label, as the reader takes them.
  static int CheckHeaderLine(const std::string& line) { return PelagonEDF::CheckHeaderLine(line); }
  static bool FindLabelledValue(const std::vector<std::string_view>& lines, std::string_view label,
                                std::string& value) {
    return PelagonEDF::FindLabelledValue(lines, label, value);
  }

  // What the read found, for the dump and for tests.
  int GetFormatGeneration() const { return formatGeneration; }
  int GetTemperatureKind() const { return temperatureKind; }
  int GetUnitsSystem() const { return unitsSystem; }
  const std::string& Text(PelagonEDF::Field field) const { return header.Text(field); }

 private:
  static std::string GetListItem(const std::vector<std::string>& list, int index);
  // Refused tells why a text of that size is not read.
  bool Refused(std::size_t size);
  void ReadLines(CProgressDisplay& progress, const std::string& path, CDropFileLines& source);
  // The header lines and the rows from the given line of the line list on; false when the read was cancelled
  // or the file changed.
  bool ReadSections(CProgressDisplay& progress, CDropFileLines& source, std::size_t firstRow, std::size_t rows);
  // Whether the last line was a row, and where the rows' lines begin in tableText: those of this read, and the
  // last one (whether it is whole by its format is told from them, for a last line without its line end).
  struct CLastRow {
    bool isRow = false;
    std::size_t tableAt = 0;
    std::size_t textAt = 0;
  };
  bool ReadDataTable(std::string_view line, std::uint64_t offset, bool first, std::size_t rows, CLastRow& last);
  void TestLine(std::string_view line);
  bool ReadMemo(const std::vector<std::string_view>& lines);
  // Fills the file's own two lists of information field names and values (appends to them).
  bool ReadInformationFields(const std::vector<std::string_view>& lines);
  // The number of the table's cell at record and column; the missing value where there is none. A column past
  // the row's last is none: counted on into the table as one run of cells, it would read the next row's (an
  // XCP file without its raw channels would give the next rows' depths as the first of them). Inline: a
  // drop's cells are taken one call each.
  double GetDataValue(int record, int column) const {
    if (record < 0 || column < 0 || static_cast<std::uint32_t>(record) >= rowCount ||
        static_cast<std::uint32_t>(column) >= columnCount)
      return GetMissingValue();
    return values[static_cast<std::size_t>(record) * columnCount + static_cast<std::size_t>(column)];
  }
  double Number(PelagonEDF::Field field) const { return header.AsDouble(field); }
  bool IsBoth() const { return temperatureKind == TemperatureBoth; }
  double Generation3Column(int r, int column);
  double XCTDColumn(int r, int offset);
  double XCPColumn(int r, int offset);

  int unitsSystem = UnitsMetric;
  int temperatureKind = TemperatureUncalibrated;
  std::vector<std::string> memoLines;
  std::vector<std::string> infoValues;
  std::vector<std::string> infoNames;
  // The lines before the table (views of headerText), and the table's cells as numbers, columnCount to a row (a
  // cell a row lacks is missing); tableText holds the rows' lines as read, each with a line feed, for the dump.
  std::string headerText;
  std::vector<std::string_view> headerLines;
  std::uint32_t rowCount = 0;
  std::uint64_t firstRowOffset = 0;
  std::vector<double> values;
  // Version 3: the second cell of each row as a hexadecimal frame word, where it is one; read from tableText
  // when first asked for (only an XCTD drop has frame words, and the rows' texts are kept anyway).
  std::vector<std::uint32_t> frameWords;
  std::vector<bool> frameKnown;
  std::string tableText;
  std::string filePath;
  PelagonEDF::CHeaderFields header;
  std::uint32_t columnCount = 0;
  int formatGeneration = 0;
  // What the header holds of the list of the table's columns: version 3's "// Data Fields" section (with its
  // count and the field lines after it), version 2's column heading. Told when a file without rows lacks it.
  std::string fieldListMissing;
  // What such a file lacks when rows follow its header all the same.
  std::string fieldListLacking;
  std::string readError;
  std::string readWarning;
};
