#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dataset/data_set_manager.h"
#include "messaging/basictext_helper.h"
#include "messaging/basictext_session.h"

class CDataSet;
class CDataWrapper;
class CPelagonASCIIMessaging;

// The probe-drop attributes and data channels that the profile formats read.
namespace ProfileAttributes {
inline constexpr int kXBT = 2000, kXSV = 2001, kXCTD = 2002, kXCP = 2003, kXBP = 2004, kXBTAir = 2005;
inline constexpr int kProbeModel = 1001, kProbeTypeName = 1002, kSerialNumber = 1003, kRawDataFile = 1005;
inline constexpr int kDropDateTime = 1006, kDropId = 1007, kTerminalDepth = 1008;
inline constexpr int kLaunchIndex = 1009, kLastDataIndex = 1010;
inline constexpr int kYear = 1011, kMonth = 1012, kDay = 1013, kHour = 1014, kMinute = 1015, kSecond = 1016;
inline constexpr int kSequenceNumber = 1017, kLatitude = 1018, kLongitude = 1019;
inline constexpr int kDepthCoefficient1 = 1021;  // to 1024
inline constexpr int kAssumedSalinity = 1026;
inline constexpr int kMemoCount = 1027, kMemoLine = 1028;
inline constexpr int kInfoFieldCount = 1029, kInfoFieldName = 1030, kInfoFieldValue = 1031;
inline constexpr int kProbeFamily = 1033;
inline constexpr int kTemperatureCoefficient1 = 1101;  // to 1103
inline constexpr int kResistanceCoefficient1 = 1205;   // to 1207
inline constexpr int kThermistorText = 1208;
inline constexpr int kStateSummary = 1300;

// The XBT calibration coefficients under the labels the formats give them.
inline constexpr std::pair<const char*, int> kXBTCalibrationCoefficients[] = {
    {"Temperature Calibration Coeff. 1 :  ", kTemperatureCoefficient1},
    {"Temperature Calibration Coeff. 2 :  ", kTemperatureCoefficient1 + 1},
    {"Temperature Calibration Coeff. 3 :  ", kTemperatureCoefficient1 + 2},
    {"Resistance Calibration Coeff. 1 :  ", kResistanceCoefficient1},
    {"Resistance Calibration Coeff. 2 :  ", kResistanceCoefficient1 + 1},
    {"Resistance Calibration Coeff. 3 :  ", kResistanceCoefficient1 + 2}};

// An attribute of the drop, or the fallback where the drop does not answer it.
int IntAttribute(CDataSet& dataSet, int id, int fallback = 0);
double DoubleAttribute(CDataSet& dataSet, int id, double fallback = 0.0);
std::string TextAttribute(CDataSet& dataSet, int id);
bool BoolAttribute(CDataSet& dataSet, int id);
// Three integer attributes (a date or a time) zero-filled to their widths and joined by the separator; all
// zeros when any of them is -1.
std::string DateTimeText(CDataSet& dataSet, const int (&ids)[3], const int (&widths)[3], char separator,
                         int fallback = 0);
// The drop's information fields (name and value) and its memo lines, in order.
std::vector<std::pair<std::string, std::string>> InfoFields(CDataSet& dataSet);
std::vector<std::string> MemoLines(CDataSet& dataSet);
}  // namespace ProfileAttributes

namespace ProfileChannels {
inline constexpr int kDropTime = 1, kDepth = 3, kDepthCustom = 5, kResistance = 6, kTemperature = 9;
inline constexpr int kConductivity = 10, kSoundVelocity = 11, kSalinity = 12, kDensity = 13, kFrequency = 14;
inline constexpr int kTemperatureNoiseReduced = 15, kTemperatureAveraged = 16, kConductivityAveraged = 17;
inline constexpr int kConductivityNoiseReduced = 19, kSoundVelocityNoiseReduced = 20, kSoundVelocityAveraged = 23;
inline constexpr int kSalinityAveraged = 24, kDensityAveraged = 25, kResistanceCal = 32, kTemperatureCal = 33;
inline constexpr int kTemperatureCalAveraged = 34, kTemperatureCalNoiseReduced = 35;
inline constexpr int kVelocityNorthSouth = 4001, kVelocityEastWest = 4002, kVelocityError = 4003;
inline constexpr int kRotation = 4005;
inline constexpr int kXBPDeceleration = 5000, kXBPReducedDeceleration = 5010, kXBPReducedDropTime = 5013;
inline constexpr int kXBPReducedDepth = 5014;
}  // namespace ProfileChannels

// The session mechanics of the ASCII family: the header once the drop has launched, then one data line per
// record as the drop grows, or, with the Inflection Points data format, one line per significant level of
// the whole profile once the drop has ended. Derived sessions write the header and the lines; the value
// accessors pick the channel that the data format asks for and convert it to the service's units.
class CPelagonASCIISession : public CBasicTextDataSetSession {
 public:
  CPelagonASCIISession(CPelagonASCIIMessaging* service, CDataSet* dataSet);
  ~CPelagonASCIISession() override;

  void Reset() override;
  void Update() override;
  void WriteHeader() override;
  bool IsLaunched() override;

  virtual void WriteHeaderBlock(CBasicTextHelper& helper) = 0;
  virtual void WriteDataLine(CBasicTextHelper& helper, std::uint32_t index) = 0;
  virtual std::uint32_t GetPointCount();
  virtual int GetMainChannelId() { return ProfileChannels::kTemperature; }
  virtual double GetTolerance();

  // The value accessors of the session stand between GetPointCount and GetMainChannelId in the format's
  // operations; no session answers them otherwise, so they are no virtuals.
  bool GetValue(std::uint32_t index, int channel, double& value);
  bool GetVelocityValue(std::uint32_t index, int channel, double& value);
  bool GetLengthValue(std::uint32_t index, int channel, double& value);
  bool GetDepth(std::uint32_t index, double& value);
  bool GetDropTime(std::uint32_t index, double& value);
  bool GetTemperatureValue(std::uint32_t index, int channel, double& value);
  bool GetTemperature(std::uint32_t index, double& value);
  bool GetCalibratedTemperature(std::uint32_t index, double& value);
  bool GetConductivity(std::uint32_t index, double& value);
  bool GetSoundVelocity(std::uint32_t index, double& value);
  bool GetResistance(std::uint32_t index, double& value);
  bool GetCalibratedResistance(std::uint32_t index, double& value);
  bool GetFrequency(std::uint32_t index, double& value);
  bool GetSalinity(std::uint32_t index, double& value);
  bool GetDensity(std::uint32_t index, double& value);

  CDataSet* GetDataSet() const { return dataSet; }
  CPelagonASCIIMessaging* GetASCIIService() const { return service; }
  const std::vector<std::uint32_t>& GetReducedPoints() const { return reducedPoints; }

 protected:
  void UpdateSamples();
  void UpdateReduced();
  void ReloadTextSettings();
  bool IsHeaderWritten() const { return headerWritten; }
  void WriteHeaderOnce();
  CBasicTextHelper& GetLineHelper() { return *lineHelper; }
  // Values in fixed notation joined by the separator, then the tail (if any) after one more separator and
  // the line terminator.
  static void WriteSeparatedValues(CBasicTextHelper& helper, const std::string& separator,
                                   std::initializer_list<std::pair<double, int>> values, const char* tail);

 private:
  CDataSet* dataSet;
  CPelagonASCIIMessaging* service;
  std::vector<std::uint32_t> reducedPoints;
  std::unique_ptr<CBasicTextSessionHelper> lineHelper;
  // The columns a pass of data lines has looked up, once each: the drop holds the same columns until the
  // pass ends or the program runs on inside a progress report, which empties this.
  struct PassColumn {
    int channel;
    CDataWrapper* column;
  };
  class CPass;
  std::vector<PassColumn> passColumns;
  bool inPass = false;
  // Inline for the columns a pass has already looked up: a line reads several a record.
  CDataWrapper* Column(int channel) {
    if (inPass)
      for (const PassColumn& known : passColumns)
        if (known.channel == channel) return known.column;
    return NewPassColumn(channel);
  }
  CDataWrapper* NewPassColumn(int channel);
  bool headerWritten = false;
  bool reducedWritten = false;
  std::int64_t nextLine = -1;
  int launchIndex = -1;
};

// The format's session for the drop's probe family, by the first family attribute the drop answers true;
// none for a missing drop or one of no family.
template <class XBT, class XBTAir, class XSV, class XCTD, class XCP, class XBP, class Service>
std::shared_ptr<CBasicTextSession> CreateProbeFamilySession(Service* service, CDataSetManager* manager,
                                                            std::uint32_t dataSetId) {
  using namespace ProfileAttributes;
  CDataSet* dataSet = manager ? manager->GetDataSetById(static_cast<int>(dataSetId)) : nullptr;
  if (!dataSet) return nullptr;
  if (BoolAttribute(*dataSet, kXBT)) return std::make_shared<XBT>(service, dataSet);
  if (BoolAttribute(*dataSet, kXBTAir)) return std::make_shared<XBTAir>(service, dataSet);
  if (BoolAttribute(*dataSet, kXSV)) return std::make_shared<XSV>(service, dataSet);
  if (BoolAttribute(*dataSet, kXCTD)) return std::make_shared<XCTD>(service, dataSet);
  if (BoolAttribute(*dataSet, kXCP)) return std::make_shared<XCP>(service, dataSet);
  if (BoolAttribute(*dataSet, kXBP)) return std::make_shared<XBP>(service, dataSet);
  return nullptr;
}
