#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/invalid_value.h"

// A stored probe drop read back from its file. A reader reads its file once (Read) and then answers one
// question per quantity; every answer has a default here, and each reader answers what its format holds.
// Values are in the file's own units (see UsesImperialUnits); a double the file does not hold, or a point
// at or beyond GetPointCount, answers the invalid value. Getters never fail and never touch the file.
class CProbeDropFile {
 public:
  // What a reader reports to while it reads: a caption, a count against a maximum, the busy cursor and the
  // operator's cancel. This base shows nothing and never cancels.
  class CProgressDisplay {
   public:
    virtual ~CProgressDisplay() = default;
    virtual void Hide() {}
    virtual void Show() {}
    virtual bool ShouldContinue() { return true; }
    virtual void BeginWait() {}
    virtual void EndWait() {}
    virtual void SetCaption(const std::string&) {}
    virtual void SetMaximum(int) {}
    virtual void SetPosition(std::uint32_t) {}
    virtual void SetRefreshStep(std::uint32_t) {}
    virtual void Advance(std::uint32_t) {}
    virtual void Increment() {}
    virtual void Refresh() {}
    // The program's own, after the display's: Cancel refused and the rest of the program shut out while a
    // stored drop registers with the messaging services. That registration refreshes the display so that live
    // drops keep taking their units' records (a large file would otherwise lose them); a Cancel or a close
    // taken in those refreshes would free the drop under its own registration (a use after free).
    virtual void SetUninterruptible(bool) {}
  };

  virtual ~CProbeDropFile() = default;

  virtual void Read(CProgressDisplay& progress, const std::string& path) = 0;
  virtual void WriteDebugDump(CProgressDisplay& progress, const std::string& path) = 0;
  virtual bool IsCalibratedTemperatureOnly() { return false; }
  virtual bool IsUncalibratedTemperatureOnly() { return true; }
  // Lengths, temperatures and speeds of the file are in feet, degrees Fahrenheit and feet per second
  // (XCP velocities: feet per second instead of cm/s); the consumers convert.
  virtual bool UsesImperialUnits() { return false; }
  virtual std::string GetKindExtension() = 0;
  virtual std::string GetKindDescription() = 0;
  virtual std::string GetFileName() = 0;
  virtual std::string GetProbeTypeName() = 0;
  // Not an operation of the interface (no virtual): a member spelling of ResolveProbeTypeId(*this) for callers
  // that hold the reader by pointer; it answers exactly what ResolveProbeTypeId answers.
  int GetStoredProbeTypeId();
  virtual std::string GetSequenceNumber() = 0;
  virtual std::string GetProbeSerialNumber() = 0;
  virtual std::string GetDeviceTypeName() { return {}; }
  // False, outputs untouched, when the file holds no date (or time) or it does not parse.
  virtual bool GetDropDate(std::uint32_t&, std::uint32_t&, std::uint32_t&) { return false; }
  virtual std::string GetDropDateText() { return {}; }
  virtual bool GetDropTime(std::uint32_t&, std::uint32_t&, std::uint32_t&) { return false; }
  virtual std::string GetDropTimeText() { return {}; }
  virtual int GetInformationFieldCount() { return 0; }
  virtual std::string GetInformationFieldValue(int) { return {}; }
  virtual std::string GetInformationFieldLabel(int) { return {}; }
  virtual int GetMemoLineCount() { return 0; }
  virtual std::string GetMemoLine(int) { return {}; }
  virtual std::uint32_t GetPointCount() { return 0; }
  virtual std::uint32_t GetColumnCount() { return 0; }
  virtual double GetValue(int, int) { return InvalidValue; }
  virtual double GetLatitude() { return InvalidValue; }
  virtual double GetLongitude() { return InvalidValue; }
  virtual double GetOceanDepth() { return InvalidValue; }
  virtual double GetDepthOffset() { return InvalidValue; }
  virtual double GetTerminalDepth() { return InvalidValue; }
  // The linear and the quadratic coefficient of an XBT-like fall-rate equation.
  virtual double GetDepthCoefficientB() { return InvalidValue; }
  virtual double GetDepthCoefficientC() { return InvalidValue; }
  virtual double GetTemperatureCalibrationCoefficient1() { return InvalidValue; }
  virtual double GetTemperatureCalibrationCoefficient2() { return InvalidValue; }
  virtual double GetTemperatureCalibrationCoefficient3() { return InvalidValue; }
  virtual double GetResistanceCalibrationCoefficient1() { return InvalidValue; }
  virtual double GetResistanceCalibrationCoefficient2() { return InvalidValue; }
  virtual double GetResistanceCalibrationCoefficient3() { return InvalidValue; }
  // The XBT points carry raw and calibrated resistance, else temperatures.
  virtual bool HasResistanceData() { return true; }
  // Spare slots no reader fills and nothing reads.
  virtual bool GetSpareFlagA() { return true; }
  virtual bool IsMessageFile() { return false; }
  virtual bool GetSpareFlagB() { return false; }
  virtual double GetXBTOffset() { return InvalidValue; }
  virtual double GetXBTScale() { return InvalidValue; }
  virtual double GetDepthAt(int) { return InvalidValue; }
  virtual double GetResistanceAt(int) { return InvalidValue; }
  virtual double GetCalibratedResistanceAt(int) { return InvalidValue; }
  virtual double GetTemperatureAt(int) { return InvalidValue; }
  virtual double GetCalibratedTemperatureAt(int) { return InvalidValue; }
  virtual double GetSoundVelocityAt(int) { return InvalidValue; }
  virtual double GetRawSampleAt(int) { return InvalidValue; }
  virtual double GetAirXBTFrequencyAt(int) { return InvalidValue; }
  virtual double GetXSVFrequencyAt(int) { return InvalidValue; }
  virtual double GetXSVSoundVelocityAt(int) { return InvalidValue; }
  // Raw 32-bit XCTD frame words instead of processed values; synchronized: whole, aligned frames that
  // need no frame synchroniser.
  virtual bool HasRawXCTDFrames() { return false; }
  virtual bool AreXCTDFramesSynchronized() { return false; }
  // The frame word (0 to 0xFFFFFFFF), or -1 when the point has none. It stands for a signed 32-bit answer,
  // held wider because in 32 bits the word 0xFFFFFFFF would read as -1: a frame the file holds taken for none.
  virtual std::int64_t GetXCTDFrameAt(int) { return -1; }
  virtual double GetXCTDDepthAt(int) { return InvalidValue; }
  virtual double GetXCTDTemperatureAt(int) { return InvalidValue; }
  virtual double GetXCTDConductivityAt(int) { return InvalidValue; }
  virtual double GetXCTDSalinityAt(int) { return InvalidValue; }
  virtual double GetXCTDSoundVelocityAt(int) { return InvalidValue; }
  virtual double GetXCTDDensityAt(int) { return InvalidValue; }
  virtual double GetXCTDDepthCoefficient1() { return InvalidValue; }
  virtual double GetXCTDDepthCoefficient2() { return InvalidValue; }
  virtual double GetXCTDDepthCoefficient3() { return InvalidValue; }
  virtual double GetXCTDDepthCoefficient4() { return InvalidValue; }
  virtual double GetXCTDTemperatureCoefficient1() { return InvalidValue; }
  virtual double GetXCTDTemperatureCoefficient2() { return InvalidValue; }
  virtual double GetXCTDTemperatureCoefficient3() { return InvalidValue; }
  virtual double GetXCTDTemperatureCoefficient4() { return InvalidValue; }
  virtual double GetXCTDConductivityCoefficient1() { return InvalidValue; }
  virtual double GetXCTDConductivityCoefficient2() { return InvalidValue; }
  virtual double GetXCTDConductivityCoefficient3() { return InvalidValue; }
  virtual double GetXCTDConductivityCoefficient4() { return InvalidValue; }
  virtual double GetZR20DepthCoefficient1() { return InvalidValue; }
  virtual double GetZR20DepthCoefficient2() { return InvalidValue; }
  virtual double GetZR20DepthCoefficient3() { return InvalidValue; }
  virtual double GetZR20TemperatureCoefficient1() { return InvalidValue; }
  virtual double GetZR20TemperatureCoefficient2() { return InvalidValue; }
  virtual double GetZR20TemperatureCoefficient3() { return InvalidValue; }
  virtual double GetZR20ConductivityCoefficient1() { return InvalidValue; }
  virtual double GetZR20ConductivityCoefficient2() { return InvalidValue; }
  virtual double GetZR20ConductivityCoefficient3() { return InvalidValue; }
  virtual double GetZR20Channel1At(int) { return InvalidValue; }
  virtual double GetZR20Channel2At(int) { return InvalidValue; }
  virtual double GetZR20Channel3At(int) { return InvalidValue; }
  virtual double GetZR20Channel4At(int) { return InvalidValue; }
  virtual double GetZR20Channel5At(int) { return InvalidValue; }
  // The XBP loader takes decelerations when there are, else voltages.
  virtual bool HasXBPDecelerationData() { return true; }
  virtual bool HasXBPVoltageData() { return true; }
  virtual double GetXBPDecelerationAt(int) { return InvalidValue; }
  virtual double GetXBPVoltageAt(int) { return InvalidValue; }
  virtual double GetXBPProbeSensitivity() { return InvalidValue; }
  virtual double GetXBPCircuitGain() { return InvalidValue; }
  virtual double GetXBPACScaleFactor() { return InvalidValue; }
  virtual double GetXBPAtoDBitsUsed() { return InvalidValue; }
  virtual double GetXBPSampleRate() { return InvalidValue; }
  virtual bool IsXCPTrueHeading() { return false; }
  virtual bool IsXCPTiltCorrected() { return false; }
  virtual double GetSpareValueA() { return InvalidValue; }
  virtual double GetSpareValueB() { return InvalidValue; }
  virtual double GetXCPYear() { return InvalidValue; }
  virtual double GetXCPFh() { return InvalidValue; }
  virtual double GetXCPFz() { return InvalidValue; }
  virtual double GetXCPProbeArea() { return InvalidValue; }
  virtual double GetXCPDeclinationReal() { return InvalidValue; }
  virtual double GetXCPDeclinationImag() { return InvalidValue; }
  virtual double GetXCPGcca1() { return InvalidValue; }
  virtual double GetXCPGcca2() { return InvalidValue; }
  virtual double GetXCPGcca3() { return InvalidValue; }
  virtual double GetXCPGccp1() { return InvalidValue; }
  virtual double GetXCPGccp2() { return InvalidValue; }
  virtual double GetXCPGccp3() { return InvalidValue; }
  virtual double GetXCPGcora1() { return InvalidValue; }
  virtual double GetXCPGcora2() { return InvalidValue; }
  virtual double GetXCPGcora3() { return InvalidValue; }
  virtual double GetXCPGcorp1() { return InvalidValue; }
  virtual double GetXCPGcorp2() { return InvalidValue; }
  virtual double GetXCPGcorp3() { return InvalidValue; }
  virtual double GetXCPGefa1() { return InvalidValue; }
  virtual double GetXCPGefa2() { return InvalidValue; }
  virtual double GetXCPGefa3() { return InvalidValue; }
  virtual double GetXCPGefp1() { return InvalidValue; }
  virtual double GetXCPGefp2() { return InvalidValue; }
  virtual double GetXCPGefp3() { return InvalidValue; }
  virtual double GetXCPGefvfa() { return InvalidValue; }
  virtual double GetXCPGefvfp() { return InvalidValue; }
  virtual double GetXCPGccvfa() { return InvalidValue; }
  virtual double GetXCPGccvfp() { return InvalidValue; }
  virtual double GetXCPDepthCoefficient1() { return InvalidValue; }
  virtual double GetXCPDepthCoefficient2() { return InvalidValue; }
  virtual double GetXCPDepthCoefficient3() { return InvalidValue; }
  virtual double GetXCPTemperatureCorrection1() { return InvalidValue; }
  virtual double GetXCPTemperatureCorrection2() { return InvalidValue; }
  virtual int GetXCPSampleAt(int) { return 0; }
  virtual double GetXCPTimeAt(int) { return InvalidValue; }
  virtual double GetXCPDepthAt(int) { return InvalidValue; }
  virtual double GetXCPTemperatureAt(int) { return InvalidValue; }
  virtual double GetXCPVelocityNorthAt(int) { return InvalidValue; }
  virtual double GetXCPVelocityEastAt(int) { return InvalidValue; }
  virtual double GetXCPProbeRotationAt(int) { return InvalidValue; }
  virtual double GetXCPProbeAreaAt(int) { return InvalidValue; }
  virtual double GetXCPVelocityErrorAt(int) { return InvalidValue; }
  virtual double GetXCPTPowerAt(int) { return InvalidValue; }
  virtual double GetXCPEPowerAt(int) { return InvalidValue; }
  virtual double GetXCPCPowerAt(int) { return InvalidValue; }
  virtual double GetXCPTFrequencyAt(int) { return InvalidValue; }
  virtual double GetXCPEFrequencyAt(int) { return InvalidValue; }
  virtual double GetXCPCFrequencyAt(int) { return InvalidValue; }
  virtual double GetXCPEDeviationAt(int) { return InvalidValue; }
  virtual double GetXCPCDeviationAt(int) { return InvalidValue; }
  virtual double GetXCPImaginaryCorrelationAt(int) { return InvalidValue; }
  virtual double GetXCPRealCorrelationAt(int) { return InvalidValue; }
  // The numbers of the point's cells: at most values.size() and at most GetColumnCount of them.
  virtual void GetPointValues(int, std::span<double>) {}

  // The program's own questions, after the interface's.
  // Why the last Read refused the file (nothing of it is to be opened); empty when it read or when the reader
  // does not tell. Without it a file that does not read would open as an empty drop, as if it had been read.
  virtual std::string GetReadError() { return {}; }
  // What the operator is to know of a file that was read: its rows stop short of what it announces (a file
  // cut off), naming the rows read. Empty when nothing is amiss.
  virtual std::string GetReadWarning() { return {}; }
  // The seconds between two points of processed XCTD values where the file fixes them; the invalid value
  // where each point is a frame (25 a second). The XCTD processing asks it of every reader: taken for frames,
  // the points of a SEAS 2000 message, 0.1 s apart, would give the drop times 2.5 times too short.
  virtual double GetXCTDPointInterval() { return InvalidValue; }

  // The reader's one data member: it stands for the progress display the manager hands on to the drop's load,
  // which takes only the reader (set by the reader's factory); there the drop counts its rows and hears the
  // operator's cancel. A display that shows nothing when none was set. Not owned: it outlives every build
  // from the reader.
  void SetProgressDisplay(CProgressDisplay& display) { progressDisplay = &display; }
  CProgressDisplay& GetProgressDisplay();

 private:
  CProgressDisplay* progressDisplay = nullptr;  // not owned
};

// The probe name of a read reader, normalised and mapped to its probe type id; -1 when none.
int ResolveProbeTypeId(CProbeDropFile& reader);

// The program's invalid value, and the test every consumer applies to each double it reads.
inline double GetMissingValue() { return InvalidValue; }
inline bool IsMissingValue(const double& value) { return value == InvalidValue; }

// True when the reader's XCP points are raw channels without processed values.
bool HoldsRawXCPData(CProbeDropFile& reader);

// The most bytes a text drop file (export data file, ZR12A data file, raw XCTD file) holds: a drop of a
// million rows takes some 60 MB. A larger file is refused before any of it is read: a wrong or damaged file of
// gigabytes, read whole with its table, would exhaust the memory, and that failure ends the program (a crash).
inline constexpr std::uint64_t kMaximumTextDropFileBytes = 256ull << 20;

// The block in which drop files are read: each one read is reported on the progress display, whose refreshes
// let the program answer the operator.
inline constexpr std::size_t kDropFileBlockBytes = 1u << 20;

// Reads a drop file whole once its size is checked, block by block. False, with the operator's reason in error
// and bytes empty, when the path names no readable file or the file holds more than maximumBytes (then it is
// not read). With a progress display each block is counted on it ("Reading file...."; the window shows from a
// file of one block up, and stays for the reader, who hides it); a Cancel there ends the read: false with
// error empty.
bool ReadDropFileBytes(const std::string& path, std::uint64_t maximumBytes, const std::string& kindDescription,
                       std::string& bytes, std::string& error, CProbeDropFile::CProgressDisplay* progress = nullptr);
bool ReadDropFileBytes(const std::string& path, std::uint64_t maximumBytes, const std::string& kindDescription,
                       std::vector<std::uint8_t>& bytes, std::string& error,
                       CProbeDropFile::CProgressDisplay* progress = nullptr);

// The lines of a text drop file, taken block by block from the file (never held whole) or from a text in
// memory. A line ends at a line feed, a carriage return before it is dropped; the last line counts without
// one. Each line's bytes are counted on the progress display as it is taken (Advance), and the operator's
// Cancel is asked before each block: a reader sets the caption, the maximum (Size) and the refresh step.
class CDropFileLines {
 public:
  // False, with the operator's reason, when the path names no readable file or one larger than maximumBytes.
  bool Open(const std::string& path, std::uint64_t maximumBytes, const std::string& kindDescription,
            std::string& error);
  // The lines of a text the caller keeps while this is used.
  void Use(std::string_view text);
  std::uint64_t Size() const { return size; }
  // Whether the text's last line ends with its line end (a line feed, or the carriage return before one):
  // false for a text cut inside its last line. True for an empty text.
  bool EndsWithLineEnd() const { return endsWithLineEnd; }
  // Calls line(text, offset) for each line from the byte `from` on (the start of a line), offset being where it
  // begins, until it answers false; the text lives until the call returns. The caller counts the progress.
  // False when the operator cancelled before a block or the file no longer holds the bytes it held when
  // opened (then error tells).
  template <class Line>
  bool ForEach(CProbeDropFile::CProgressDisplay& progress, std::uint64_t from, std::string& error, Line&& line);

 private:
  bool NextBlock(CProbeDropFile::CProgressDisplay& progress, std::uint64_t at, std::string_view& block,
                 std::string& error);

  std::unique_ptr<std::ifstream> file;
  std::string_view text;
  bool inMemory = false;
  std::uint64_t size = 0;
  bool endsWithLineEnd = true;
  // Taken once without being cleared: each block is read over it whole.
  std::unique_ptr<char[]> buffer;
  std::size_t bufferSize = 0;
};

template <class Line>
bool CDropFileLines::ForEach(CProbeDropFile::CProgressDisplay& progress, std::uint64_t from, std::string& error,
                             Line&& line) {
  // A line that runs over the end of a block is gathered here.
  std::string carried;
  std::uint64_t carriedAt = from;
  std::uint64_t at = from;
  while (at < size) {
    std::string_view block;
    if (!NextBlock(progress, at, block, error)) return false;
    std::size_t p = 0;
    while (p < block.size()) {
      const std::size_t end = block.find('\n', p);
      if (end == std::string_view::npos) {
        if (carried.empty()) carriedAt = at + p;
        carried.append(block.substr(p));
        break;
      }
      std::string_view piece = block.substr(p, end - p);
      std::uint64_t offset = at + p;
      if (!carried.empty()) {
        carried.append(piece);
        piece = carried;
        offset = carriedAt;
      }
      if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
      if (!line(piece, offset)) return true;
      carried.clear();
      p = end + 1;
    }
    at += block.size();
  }
  if (!carried.empty()) {
    std::string_view piece = carried;
    if (piece.back() == '\r') piece.remove_suffix(1);
    static_cast<void>(line(piece, carriedAt));
  }
  return true;
}

// "1 row was", "2 rows were": the rows a warning names.
std::string DropFileRowsText(std::uint64_t rows);
