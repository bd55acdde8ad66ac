#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "dropfiles/probe_drop_file.h"

// The raw data file (".rdf"), read only: little-endian binary, either the directory layout ("SRDF", the
// directory offset at byte 4, a count of 12-byte tagged entries there, payloads anywhere) or the legacy layout
// (a known probe name at byte 0, values at fixed byte positions). Each value is held by an element object that
// finds its own tag (or its fixed positions) and writes its own dump lines.
//
// Tolerance rules, stated once: the reader never fails and never throws. Every payload is checked against the
// bytes of the file before it is read; one that reaches past the end counts as absent (a text, a float, a
// record) or ends the read of an array at the last whole item. A float that is an infinity or a NaN is not
// taken. The information fields are cut at the 14 the catalogue holds: read on, a field's label would be
// another field's value and its value a calibration string. The memo reads on as far as its count says.
namespace PelagonRDFFile {

using Contents = std::vector<std::uint8_t>;

// Little-endian readers; the caller has checked that the bytes lie inside the contents.
std::int16_t ReadInt16(const std::uint8_t* p);
std::uint16_t ReadUInt16(const std::uint8_t* p);
std::int32_t ReadInt32(const std::uint8_t* p);
std::uint32_t ReadUInt32(const std::uint8_t* p);
float ReadFloat(const std::uint8_t* p);
double ReadDouble(const std::uint8_t* p);

// True when size bytes from offset lie inside the contents (no overflow whatever the numbers).
bool Fits(const Contents& contents, std::uint64_t offset, std::uint64_t size);

class CDirectoryEntry {
 public:
  std::uint32_t TagID = 0;
  std::uint32_t DataType = 0;
  std::uint32_t Count = 0;
  std::uint32_t Offset = 0;

  void Parse(const std::uint8_t* bytes);
  static constexpr std::size_t GetSize() { return 12; }
  bool IsText() const { return DataType == 2; }
  bool IsShort() const { return DataType == 3; }
  bool IsLong() const { return DataType == 4; }
  bool IsFloat() const { return DataType == 5; }
  // A text of at most 256 bytes, as stored; false for another data type, Count 0 or bytes outside the file.
  bool GetText(const Contents& contents, std::string& text) const;
  bool GetShort(std::int16_t& value) const;
  bool GetLong(std::int32_t& value) const;
  // The float at Offset; false for another data type or bytes outside the file (the value is not tested).
  bool GetFloat(const Contents& contents, float& value) const;
  bool HasTag(int tag) const { return TagID == static_cast<std::uint32_t>(tag); }

  static bool LessByOffset(const CDirectoryEntry& a, const CDirectoryEntry& b) { return a.Offset < b.Offset; }
  static void WriteHeader(std::ostream& out);
  void WriteFields(std::ostream& out) const;
  void WriteDump(std::ostream& out, const std::map<int, std::string>& names, const Contents& contents) const;
};

using Directory = std::vector<CDirectoryEntry>;

// The first entry of the tag in directory order; null when none.
const CDirectoryEntry* FindEntry(const Directory& directory, int tag);

void FillTagNames(std::map<int, std::string>& names);
void WriteTagNames(std::ostream& out, const std::map<int, std::string>& names);

std::string FileListExtension();
std::string FileListDescription();

// The line end of the dumps.
inline constexpr const char* kEndl = "\r\n";

class CFileElement {
 public:
  virtual ~CFileElement() = default;
  virtual int GetTag() const = 0;
  virtual void Read(const Directory& directory, const Contents& contents,
                    CProbeDropFile::CProgressDisplay& progress) = 0;
  virtual void ReadLegacy(const Contents& contents, CProbeDropFile::CProgressDisplay& progress) = 0;
  virtual void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay& progress) = 0;
};

class CProbeName : public CFileElement {
 public:
  int GetTag() const override { return 250; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  const std::string& GetName() const { return name; }

 private:
  std::string name;
};

class CAllocation : public CFileElement {
 public:
  int GetTag() const override { return 251; }
  void Read(const Directory&, const Contents&, CProbeDropFile::CProgressDisplay&) override { size = 0xFFFFFFFFu; }
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;

 private:
  std::uint32_t size = 0xFFFFFFFFu;
};

class CDisplayUnits : public CFileElement {
 public:
  int GetTag() const override { return 252; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  bool IsMetric() const { return code == 0; }
  bool IsImperial() const { return code != 0 && code != -1; }
  std::int32_t GetCode() const { return code; }

 private:
  std::int32_t code = -1;
  std::string text;
};

class CTerminalDepth : public CFileElement {
 public:
  int GetTag() const override { return 253; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  double GetDepth() const { return depth; }

 private:
  double depth = 0.0;
  std::string text;
};

class CDropRateCoefficient : public CFileElement {
 public:
  int GetTag() const override { return 254; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  double GetCoefficientA() const { return coefficientA; }
  double GetCoefficientB() const { return coefficientB; }

 private:
  bool valid = false;
  double coefficientA = 0.0, coefficientB = 0.0;
  std::string textA, textB;
};

class CDropRateCorrection : public CFileElement {
 public:
  int GetTag() const override { return 255; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;

 private:
  std::int16_t valid = 0;
  float coefficientA = 0.0f, coefficientB = 0.0f;
};

// The depth equation as the file's 409-byte block holds it. Only kind is taken from the file, so the records,
// listed with their zeros, need not lie packed in memory as they do there.
struct StandardEquationRecord {
  bool flag = false;
  std::array<double, 4> values{};
  void WriteDump(std::ostream& out) const;
};
struct StandardEquation {
  std::int32_t count = 0;
  std::array<StandardEquationRecord, 3> records{};
  void WriteDump(std::ostream& out) const;
};
struct MultiStageRecord {
  bool flag = false;
  std::array<double, 6> values{};
  void WriteDump(std::ostream& out) const;
};
struct MultiStageRecordSet {
  std::int16_t stages = 0;
  std::array<MultiStageRecord, 3> records{};
  void WriteDump(std::ostream& out) const;
};
struct MultiStageEquation {
  std::int32_t count = 0;
  std::array<MultiStageRecordSet, 2> sets{};
  void WriteDump(std::ostream& out) const;
};
struct DepthEquation {
  std::int32_t kind = 0;
  StandardEquation standard;
  MultiStageEquation multiStage;
  void ReadKind16(std::int16_t value) { kind = value == 1 ? 1 : 0; }
  void ReadKind32(std::int32_t value) { kind = value == 1 ? 1 : 0; }
  void WriteDump(std::ostream& out) const;
};

class CDepthEquation : public CFileElement {
 public:
  int GetTag() const override { return 314; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override { equation.WriteDump(out); }
  // For the tests alone: the kind is read but neither listed nor asked for.
  std::int32_t GetKind() const { return equation.kind; }

 private:
  DepthEquation equation;
};

class CDepthCorrCoef : public CFileElement {
 public:
  int GetTag() const override { return 315; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;

 private:
  double correction = 1.0;
};

struct CPressurePointRecord {
  float first = 0.0f, second = 0.0f;
  std::int32_t value = 0;
  void Read(const std::uint8_t* bytes);
  void WriteDump(std::ostream& out) const;
};

class CPressurePoint : public CFileElement {
 public:
  int GetTag() const override { return 257; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;

 private:
  std::vector<CPressurePointRecord> points;
};

class CXBTScaleOffset : public CFileElement {
 public:
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  double GetOffset() const { return offset; }
  double GetScale() const { return scale; }

 private:
  double offset = 0.0, scale = 0.0;
};
class CXBTOffset : public CXBTScaleOffset {
 public:
  int GetTag() const override { return 258; }
};
class CXBTScale : public CXBTScaleOffset {
 public:
  int GetTag() const override { return 259; }
};

// The information fields: 6 fixed ones (date, time, sequence number, latitude, longitude, serial number) and
// custom ones with a label. The catalogue holds 14 of them; a larger stated count is kept but not followed
// into the tags and positions of other elements.
inline constexpr std::uint32_t kMaximumInfoFields = 14;

class CInfoFieldCount : public CFileElement {
 public:
  int GetTag() const override { return 260; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  std::uint32_t GetCount() const { return count; }
  // The custom fields held: at most the 8 of the catalogue.
  std::uint32_t GetCustomFieldCount() const;

 private:
  std::uint32_t count = 0;
};

// The reading rule that labels (from field 6, tags 261 up) and values (from field 0, tags 269 up) share; a part
// of both elements, no element itself.
class CInfoTexts {
 public:
  CInfoTexts(std::uint32_t firstField, std::size_t legacyStart, std::size_t legacyWidth, const char* dumpWord)
      : firstField(firstField), legacyStart(legacyStart), legacyWidth(legacyWidth), dumpWord(dumpWord) {}
  void Read(int tag, const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay& progress);
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay& progress);
  void WriteDump(std::ostream& out) const;
  std::string Item(long index) const;
  // Field k + 6, once the list holds a custom field at all.
  std::string CustomItem(int k) const { return texts.size() > 6 ? Item(static_cast<long>(k) + 6) : std::string(); }

 private:
  std::vector<std::string> texts;
  std::uint32_t firstField;
  std::size_t legacyStart, legacyWidth;
  const char* dumpWord;
};

class CInfoLabelBase : public CFileElement {
 public:
  int GetTag() const override { return 261; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay& progress) override {
    texts.Read(GetTag(), d, c, progress);
  }
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay& progress) override {
    texts.ReadLegacy(c, progress);
  }
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override { texts.WriteDump(out); }
  std::string GetCustomLabel(int k) const { return texts.CustomItem(k); }

 private:
  CInfoTexts texts{6, 126, 18, " label: "};
};

class CInfoDataBase : public CFileElement {
 public:
  static constexpr double NoPositionValue = -9999.0;

  int GetTag() const override { return 269; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay& progress) override {
    texts.Read(GetTag(), d, c, progress);
  }
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay& progress) override {
    texts.ReadLegacy(c, progress);
  }
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override { texts.WriteDump(out); }
  std::string GetValue(int k) const { return texts.Item(k); }
  std::string GetCustomValue(int k) const { return texts.CustomItem(k); }
  std::string GetLaunchDateText() const { return GetValue(0); }
  std::string GetLaunchTimeText() const { return GetValue(1); }
  std::string GetSequenceNumber() const { return GetValue(2); }
  std::string GetProbeSerialNumber() const { return GetValue(5); }
  bool GetLaunchDate(std::uint32_t& year, std::uint32_t& month, std::uint32_t& day) const;
  bool GetLaunchTime(std::uint32_t& hour, std::uint32_t& minute, std::uint32_t& second) const;
  double GetPositionValue(int k) const;
  double GetLatitude() const { return GetPositionValue(3); }
  double GetLongitude() const { return GetPositionValue(4); }

 private:
  CInfoTexts texts{0, 270, 36, " data: "};
};

class CZR20CalStrBase : public CFileElement {
 public:
  int GetTag() const override { return 283; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  void ClearCoefficients() { coefficients.fill(0.0); }
  void ParseCoefficients();
  double GetTemperatureCoefficient1() const { return coefficients[0]; }
  double GetTemperatureCoefficient2() const { return coefficients[1]; }
  double GetTemperatureCoefficient3() const { return coefficients[2]; }
  double GetConductivityCoefficient1() const { return coefficients[3]; }
  double GetConductivityCoefficient2() const { return coefficients[4]; }
  double GetConductivityCoefficient3() const { return coefficients[5]; }

 private:
  std::array<std::string, 10> strings;
  std::array<double, 6> coefficients{};
};

// The memo holds up to 100 lines. The catalogue reserves 15 tags (294 to 308) and the legacy layout 28 places
// (bytes 1091 to 2126) for them; a longer memo reads on into the tags and bytes that follow.
inline constexpr std::uint32_t kMaximumMemoLines = 100;

class CNumMemoLines : public CFileElement {
 public:
  int GetTag() const override { return 293; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  std::uint32_t GetCount() const { return count; }

 private:
  std::uint32_t count = 0;
};

class CMemo : public CFileElement {
 public:
  int GetTag() const override { return 294; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  std::string GetLine(int k) const;

 private:
  std::vector<std::string> lines;
};

// The reading rule that the display scaling minimum and maximum share; a part of both elements, no element itself.
class CDisplayScale {
 public:
  CDisplayScale(std::size_t legacyPosition, const char* label) : legacyPosition(legacyPosition), label(label) {}
  void Read(int tag, const Directory& d, const Contents& c);
  void ReadLegacy(const Contents& c);
  void WriteDump(std::ostream& out) const;

 private:
  float value = 0.0f;
  std::size_t legacyPosition;
  const char* label;
};
class CDisplayScaleMin : public CFileElement {
 public:
  int GetTag() const override { return 309; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override { scale.Read(GetTag(), d, c); }
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override { scale.ReadLegacy(c); }
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override { scale.WriteDump(out); }

 private:
  CDisplayScale scale{2128, "Display scaling (minimum): "};
};
class CDisplayScaleMax : public CFileElement {
 public:
  int GetTag() const override { return 310; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override { scale.Read(GetTag(), d, c); }
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override { scale.ReadLegacy(c); }
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override { scale.WriteDump(out); }

 private:
  CDisplayScale scale{2132, "Display scaling (maximum): "};
};

class CNumDataItems : public CFileElement {
 public:
  int GetTag() const override { return 311; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  std::int32_t GetCount() const { return count; }

 private:
  std::int32_t count = 0;
};

class CNumItemsPerDataRecord : public CFileElement {
 public:
  int GetTag() const override { return 317; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  std::uint32_t GetCount() const { return count; }

 private:
  std::uint32_t count = 0;
};

// The data table, record-major. Words are kept as the file holds them: a word may carry an integer (an XCTD
// frame word) as well as a float, so the float test applies only where a word is read as a float; tested as
// it is read, a frame word whose bits look like a NaN (all ones among them) would be lost as 0.
class CData : public CFileElement {
 public:
  static constexpr std::uint32_t kMaximumWords = 10000000;
  static constexpr std::uint32_t kMaximumItemsPerRecord = 10;

  int GetTag() const override { return 312; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay& progress) override;
  void ReadLegacy(const Contents& c, CProbeDropFile::CProgressDisplay& progress) override;
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay& progress) override;
  std::uint32_t GetRecordCount() const { return recordCount; }
  std::uint32_t GetItemsPerRecord() const { return itemsPerRecord; }
  // The word as a float (an infinity or NaN reads as 0); false beyond the table.
  bool GetValue(double& value, std::uint32_t row, std::uint32_t column) const;
  bool GetRawValue(std::int32_t& value, std::uint32_t row, std::uint32_t column) const;
  // Whether the file ends before the table it announces does; then the rows it announces.
  bool IsCutShort() const { return cutShort; }
  std::uint64_t GetAnnouncedRecordCount() const { return announcedRecords; }

 private:
  bool Index(std::uint32_t row, std::uint32_t column, std::size_t& index) const;
  void ReadLegacyTimeSeries(const Contents& c, std::int32_t n, bool xbt);
  void ReadLegacyXCTD(const Contents& c, std::int32_t n);

  std::vector<std::uint32_t> words;
  std::uint32_t recordCount = 0;
  std::uint32_t itemsPerRecord = 0;
  bool cutShort = false;
  std::uint64_t announcedRecords = 0;
};

class CY2KDate : public CFileElement {
 public:
  int GetTag() const override { return 313; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;

 private:
  std::string text;
};

class CLaunchIndex : public CFileElement {
 public:
  int GetTag() const override { return 330; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;

 private:
  std::uint32_t index = 0;
};

class CCalCoeffStrBase : public CFileElement {
 public:
  int GetTag() const override { return 318; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  bool GetString(std::uint32_t index, std::string& text) const;
  // The finite number at the front of the text; false when there is none.
  bool GetCoefficient(std::uint32_t index, double& value) const;

 private:
  std::vector<std::string> texts;
};

class CXBPInfo : public CFileElement {
 public:
  int GetTag() const override { return 331; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;

 private:
  std::int32_t PrelaunchAcceptState = 0;
  double TimeMarkStart = 0, TimeMarkLaunch = 0, TimeMarkImpactStart = 0, TimeMarkImpactDuration = 0,
         TimeMarkMaxDeceleration = 0;
};

class CProbeLoadInfo : public CFileElement {
 public:
  int GetTag() const override { return 332; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;

 private:
  std::array<char, 20> date{}, time{};
  std::uint32_t SystemTime = 0, Test_InitiateTime = 0, Test_ResponseTime1 = 0, Test_ResponseTime2 = 0;
  std::int32_t Test_Result1 = 0, Test_Result2 = 0, Test_NumManualRetry = 0;
  std::uint32_t Test_ManualRetryResponseTime = 0;
  std::int32_t Test_ManualRetryResult = 0;
  std::uint32_t PrepareForLaunch_InitiateTime = 0, PrepareForLaunch_ResponseTime = 0;
  std::int32_t PrepareForLaunch_Result = 0;
  std::uint32_t DetectLaunchTime = 0, PrelaunchTimeout_InitiateTime = 0, PrelaunchTimeout_ResponseTime = 0;
  bool CancelPrelaunch = false;
  std::uint32_t CollectDataTime = 0, TerminateTime = 0;
  bool TerminatedByUser = false;
};

class CHardware : public CFileElement {
 public:
  int GetTag() const override { return 333; }
  void Read(const Directory& d, const Contents& c, CProbeDropFile::CProgressDisplay&) override;
  // No place in the legacy layout.
  void ReadLegacy(const Contents&, CProbeDropFile::CProgressDisplay&) override {}
  void WriteDump(std::ostream& out, CProbeDropFile::CProgressDisplay&) override;
  bool IsDefault() const { return code == 0; }
  bool IsISA() const { return code == 1; }
  bool IsUSBLegacy() const { return code == 2; }
  bool IsUSB() const { return code == 3; }
  bool IsEthernet() const { return code == 4; }

 private:
  std::uint32_t code = 0;
};

// Where the data words of a legacy file begin.
inline constexpr std::size_t kLegacyDataStart = 2138;

// The getters answer by the names of the drop-file interface every reader shares, one name each, and so do
// the progress display's operations: GetKindExtension and GetKindDescription for the file's extension and
// description, GetPointCount and GetColumnCount for the record count and the values per record,
// GetDepthCoefficientB and C for the depth equation's A and B, GetRawSampleAt for the sensor value,
// HasRawXCTDFrames for the frames flag, GetZR20Channel1At to 5At for the record values A to E, and the
// interface's names of the sequence and serial numbers, information field labels and XBP getters.
// GetFileExtension, GetFileDescription: GetKindExtension, GetKindDescription; GetSequenceNumberText,
// GetProbeSerialNumberText: GetSequenceNumber, GetProbeSerialNumber; GetInformationFieldName:
// GetInformationFieldLabel; GetRecordCount, GetValuesPerRecord: GetPointCount, GetColumnCount;
// GetDepthCoefficientA, B: GetDepthCoefficientB, C; GetSensorValue: GetRawSampleAt; GetRecordValueA-E:
// GetZR20Channel1At-5At; HasXCTDFrames: HasRawXCTDFrames; GetProbeSensitivity: GetXBPProbeSensitivity;
// HasXBPVoltages, HasXBPDecelerations: HasXBPVoltageData, HasXBPDecelerationData; UsesEnglishUnits:
// UsesImperialUnits; HasRawData: HasResistanceData; each record getter X: XAt (GetXCTDFrame: GetXCTDFrameAt,
// GetXBPDeceleration: GetXBPDecelerationAt, GetResistance: GetResistanceAt).
class CFile : public CProbeDropFile {
 public:
  static std::string FileExtension() { return ".rdf"; }
  static std::string FileDescription() { return "Pelagon Ocean Probe Raw Data File"; }

  CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  void Read(CProgressDisplay& progress, const std::string& path) override;
  // The same read on bytes already in memory (fuzzing, tests); path names them.
  void ReadBytes(CProgressDisplay& progress, const std::string& path, Contents bytes);
  void WriteDebugDump(CProgressDisplay& progress, const std::string& path) override;
  // The dump text, or empty when the contents are in neither layout.
  std::string DumpText(CProgressDisplay& progress);

  std::string GetKindExtension() override { return FileExtension(); }
  std::string GetKindDescription() override { return FileDescription(); }
  std::string GetFileName() override { return path; }
  std::string GetProbeTypeName() override { return probeName.GetName(); }
  std::string GetSequenceNumber() override { return infoData.GetSequenceNumber(); }
  std::string GetProbeSerialNumber() override { return infoData.GetProbeSerialNumber(); }
  bool GetDropDate(std::uint32_t& y, std::uint32_t& m, std::uint32_t& d) override {
    return infoData.GetLaunchDate(y, m, d);
  }
  std::string GetDropDateText() override { return infoData.GetLaunchDateText(); }
  bool GetDropTime(std::uint32_t& h, std::uint32_t& m, std::uint32_t& s) override {
    return infoData.GetLaunchTime(h, m, s);
  }
  std::string GetDropTimeText() override { return infoData.GetLaunchTimeText(); }
  int GetInformationFieldCount() override { return static_cast<int>(infoCount.GetCustomFieldCount()); }
  std::string GetInformationFieldValue(int i) override { return infoData.GetCustomValue(i); }
  std::string GetInformationFieldLabel(int i) override { return infoLabels.GetCustomLabel(i); }
  // The stated count; above 100, the 100 lines held.
  int GetMemoLineCount() override { return static_cast<int>(std::min(numMemoLines.GetCount(), kMaximumMemoLines)); }
  std::string GetMemoLine(int i) override { return memo.GetLine(i); }
  std::uint32_t GetPointCount() override { return data.GetRecordCount(); }
  std::uint32_t GetColumnCount() override { return data.GetItemsPerRecord(); }
  double GetValue(int record, int column) override;
  double GetLatitude() override;
  double GetLongitude() override;
  double GetTerminalDepth() override { return terminalDepth.GetDepth(); }
  double GetDepthCoefficientB() override { return dropRate.GetCoefficientA(); }
  double GetDepthCoefficientC() override { return dropRate.GetCoefficientB(); }
  double GetXBTOffset() override { return xbtOffset.GetOffset(); }
  double GetXBTScale() override { return xbtScale.GetScale(); }
  double GetResistanceAt(int r) override { return GetValue(r, 1); }
  double GetRawSampleAt(int r) override { return GetValue(r, 1); }
  double GetAirXBTFrequencyAt(int r) override { return GetValue(r, 1); }
  double GetXSVFrequencyAt(int r) override { return GetValue(r, 1); }
  bool HasRawXCTDFrames() override { return true; }
  std::int64_t GetXCTDFrameAt(int r) override;
  double GetXCTDDepthCoefficient1() override { return 0.0; }
  double GetXCTDDepthCoefficient2() override { return dropRate.GetCoefficientA(); }
  double GetXCTDDepthCoefficient3() override { return dropRate.GetCoefficientB(); }
  double GetXCTDDepthCoefficient4() override { return 0.0; }
  double GetXCTDTemperatureCoefficient1() override { return Coefficient(1); }
  double GetXCTDTemperatureCoefficient2() override { return Coefficient(2); }
  double GetXCTDTemperatureCoefficient3() override { return Coefficient(3); }
  double GetXCTDTemperatureCoefficient4() override { return Coefficient(4); }
  double GetXCTDConductivityCoefficient1() override { return Coefficient(5); }
  double GetXCTDConductivityCoefficient2() override { return Coefficient(6); }
  double GetXCTDConductivityCoefficient3() override { return Coefficient(7); }
  double GetXCTDConductivityCoefficient4() override { return Coefficient(8); }
  double GetZR20DepthCoefficient1() override { return 0.0; }
  double GetZR20DepthCoefficient2() override { return dropRate.GetCoefficientA(); }
  double GetZR20DepthCoefficient3() override { return dropRate.GetCoefficientB(); }
  double GetZR20TemperatureCoefficient1() override { return zr20.GetTemperatureCoefficient1(); }
  double GetZR20TemperatureCoefficient2() override { return zr20.GetTemperatureCoefficient2(); }
  double GetZR20TemperatureCoefficient3() override { return zr20.GetTemperatureCoefficient3(); }
  double GetZR20ConductivityCoefficient1() override { return zr20.GetConductivityCoefficient1(); }
  double GetZR20ConductivityCoefficient2() override { return zr20.GetConductivityCoefficient2(); }
  double GetZR20ConductivityCoefficient3() override { return zr20.GetConductivityCoefficient3(); }
  double GetZR20Channel1At(int r) override { return GetValue(r, 0); }
  double GetZR20Channel2At(int r) override { return GetValue(r, 1); }
  double GetZR20Channel3At(int r) override { return GetValue(r, 3); }
  double GetZR20Channel4At(int r) override { return GetValue(r, 4); }
  double GetZR20Channel5At(int r) override { return GetValue(r, 2); }
  bool HasXBPDecelerationData() override { return true; }
  bool HasXBPVoltageData() override { return false; }
  double GetXBPDecelerationAt(int r) override;
  double GetXBPProbeSensitivity() override { return Coefficient(1); }

  // For the dump and for tests.
  bool IsDirectoryLayout() const;
  bool IsLegacyLayout() const;
  const Directory& GetDirectory() const { return directory; }
  const std::vector<CFileElement*>& GetElements() const { return elements; }
  std::uint32_t GetDirectoryOffset() const { return directoryOffset; }
  std::uint16_t GetEntryCount() const { return entryCount; }
  std::string GetReadError() override { return readError; }
  std::string GetReadWarning() override;

 private:
  bool LoadContents(const std::string& filePath);
  void ReadContents(CProgressDisplay& progress);
  void ReadDirectory(CProgressDisplay& progress);
  void ReadLegacyElements(CProgressDisplay& progress);
  void WriteDirectoryDump(std::ostream& out, CProgressDisplay& progress);
  void WriteLegacyDump(std::ostream& out, CProgressDisplay& progress);
  double Coefficient(std::uint32_t index) const;

  std::uint32_t directoryOffset = 0;
  std::uint16_t entryCount = 0;
  Directory directory;
  std::string path;
  std::vector<CFileElement*> elements;
  Contents contents;
  std::string readError;

  CProbeName probeName;
  CY2KDate date;
  CTerminalDepth terminalDepth;
  CLaunchIndex launchIndex;
  CDepthEquation depthEquation;
  CDepthCorrCoef depthCorrection;
  CDisplayUnits displayUnits;
  CDisplayScaleMin scaleMin;
  CDisplayScaleMax scaleMax;
  CXBTOffset xbtOffset;
  CXBTScale xbtScale;
  CXBPInfo xbpInfo;
  CInfoFieldCount infoCount;
  CInfoLabelBase infoLabels;
  CInfoDataBase infoData;
  CDropRateCoefficient dropRate;
  CDropRateCorrection dropRateCorrection;
  CPressurePoint pressurePoints;
  CProbeLoadInfo probeLoadInfo;
  CHardware hardware;
  CAllocation allocation;
  CNumDataItems numDataItems;
  CZR20CalStrBase zr20;
  CCalCoeffStrBase calibrationStrings;
  CNumMemoLines numMemoLines;
  CMemo memo;
  CData data;
};

}  // namespace PelagonRDFFile
