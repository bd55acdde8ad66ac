#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "bufr/wmobufr_message.h"
#include "messaging/basictext_session.h"

class CDataSet;
class CDataWrapper;
class CWMOBUFRMessaging;

// The session of one drop of a BUFR-built service and the data source its message pulls from. Once the drop's
// launch and termination indexes (attributes 1009 and 1010) are both known, the first Update pulls every
// value into the session's own copy of the service's message, encodes it and stores its octets as records
// of at most 32 octets with a hexadecimal display text; later Updates add nothing until Reset. Values pass
// as the drop holds them; a value the drop lacks leaves the element's missing value.
class CWMOBUFRSession : public CBasicTextDataSetSession, public CDescriptorDataSource {
 public:
  static constexpr std::size_t kRecordOctets = 32;
  // More information fields than this are not searched.
  static constexpr int kMaximumInformationFields = 32;

  CWMOBUFRSession(CWMOBUFRMessaging* service, CDataSet* dataSet);
  ~CWMOBUFRSession() override;

  void Reset() override;
  void Update() override;

  CWMOBUFRMessagePtr GetMessage() const { return message; }

  bool GetPointCount(std::uint32_t& count) override;
  bool GetTimeAtPoint(double& v, std::uint32_t i) override;
  bool GetChannel1AtPoint(double& v, std::uint32_t i) override;
  bool GetDepthAtTime(double& v, double t) override;
  bool GetDepthAtPoint(double& v, std::uint32_t i) override;
  bool GetTemperatureAtTime(double& v, double t) override;
  bool GetTemperatureAtPoint(double& v, std::uint32_t i) override;
  bool GetLatitude(double& v) override;
  bool GetLongitude(double& v) override;
  bool GetTotalWaterDepth(double& v) override;
  bool GetYear(std::uint32_t& v) override;
  bool GetMonth(std::uint32_t& v) override;
  bool GetDay(std::uint32_t& v) override;
  bool GetHour(std::uint32_t& v) override;
  bool GetMinute(std::uint32_t& v) override;
  bool GetSequenceNumber(std::uint32_t& v) override;
  bool GetProbeSerialNumber(std::uint32_t& v) override;
  bool GetSEASVersion(std::uint32_t& v) override;
  bool GetLloydsNumber(std::uint32_t& v) override;
  bool GetNewMessageType(std::uint32_t& v) override;
  bool GetWMOId(std::string& v) override;
  bool GetShipName(std::string& v) override;
  bool GetProbeSerialText(std::string& v) override;
  bool IsInstrumentType1() override { return IsModel(2100, 0); }
  bool IsInstrumentType2() override { return IsModel(2100, 1); }
  // T-5/20 has no test of its own: its message gives the instrument as missing.
  bool IsInstrumentType3() override { return IsModel(2101, -1); }
  bool IsInstrumentType4() override { return IsModel(2103, 0); }
  bool IsInstrumentType5() override { return IsModel(2103, 1); }
  bool IsInstrumentType6() override { return IsModel(2104, 0); }
  bool IsInstrumentType7() override { return IsModel(2104, 1); }
  bool IsInstrumentType8() override { return IsModel(2105, -1); }
  bool IsInstrumentType9() override { return IsModel(2106, -1); }
  bool IsInstrumentType10() override { return IsModel(2107, 0); }
  bool IsInstrumentType11() override { return IsModel(2107, 1); }
  bool IsInstrumentType12() override { return IsModel(2108, -1); }
  bool IsInstrumentType13() override { return IsModel(2112, -1); }
  bool IsInstrumentType14() override { return IsModel(2113, -1); }
  bool IsInstrumentType15() override { return IsModel(2114, -1); }
  bool IsInstrumentType16() override { return IsModel(2115, -1); }
  bool IsRecorderZR40() override;

  // The display text of record octets: two upper-case hexadecimal digits and a blank per octet.
  static std::string HexText(const std::string& octets);

 protected:
  bool BuildMessage();
  void EncodeAndQueue();

 private:
  void ClearState();
  // True when the drop's model is `model` and, for igoss 0 or 1, its IGOSS fall-rate flag is that value.
  bool IsModel(int model, int igoss);
  bool ValueAtPoint(CDataWrapper* wrapper, std::uint32_t i, double& v);
  bool ValueAtTime(CDataWrapper* wrapper, double t, double& v);
  bool RealAttribute(int id, double& v);
  bool IntegerAttribute(int id, std::uint32_t& v);
  bool TextAsInteger(int id, std::uint32_t& v);
  bool GetInformationFieldText(const std::string& name, std::string& text);
  bool GetInformationFieldNumber(const std::string& name, std::uint32_t& v);
  void SetSection1Time();

  // A point time is a sum of tenths of a second: it may pass the last record's time by a rounding.
  static constexpr double kTimeTolerance = 1e-6;

  bool built = false;
  double launchTime = 0.0;
  double lastTime = 0.0;
  std::int32_t firstIndex = -1;
  std::int32_t lastIndex = -1;
  CDataSet* dataSet;
  std::unique_ptr<CDataWrapper> timeWrapper, dropTimeWrapper, depthWrapper, temperatureWrapper;
  CWMOBUFRMessagePtr message;
};
