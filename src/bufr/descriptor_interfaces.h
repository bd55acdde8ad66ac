#pragma once
#include <cstdint>
#include <string>

class CIntegerValueDescriptor;
class CFloatValueDescriptor;
class CCodeTableDescriptor;
class CSequenceDescriptor;
class CLocationDescriptor;
class CTextDescriptor;
class CFXY315005;

// Where a message takes its values from (a probe drop) and where a decoded message gives them back.
// Getters answer true only when they wrote their out argument; every default answers false and writes
// nothing, every default setter does nothing. Depths in metres, temperatures in degrees Celsius, positions
// in degrees (north and east positive), times in seconds from the drop's first valid record, points from 0.
class CDescriptorDataSource {
 public:
  virtual ~CDescriptorDataSource() = default;

  virtual bool GetPointCount(std::uint32_t&) { return false; }
  virtual bool GetTimeAtPoint(double&, std::uint32_t) { return false; }
  virtual bool GetChannel1AtPoint(double&, std::uint32_t) { return false; }
  virtual bool GetDepthAtTime(double&, double) { return false; }
  virtual bool GetDepthAtPoint(double&, std::uint32_t) { return false; }
  virtual bool GetTemperatureAtTime(double&, double) { return false; }
  virtual bool GetTemperatureAtPoint(double&, std::uint32_t) { return false; }
  virtual bool GetLatitude(double&) { return false; }
  virtual bool GetLongitude(double&) { return false; }
  virtual bool GetTotalWaterDepth(double&) { return false; }
  virtual bool GetYear(std::uint32_t&) { return false; }
  virtual bool GetMonth(std::uint32_t&) { return false; }
  virtual bool GetDay(std::uint32_t&) { return false; }
  virtual bool GetHour(std::uint32_t&) { return false; }
  virtual bool GetMinute(std::uint32_t&) { return false; }
  virtual bool GetSequenceNumber(std::uint32_t&) { return false; }
  virtual bool GetProbeSerialNumber(std::uint32_t&) { return false; }
  virtual bool GetSEASVersion(std::uint32_t&) { return false; }
  virtual bool GetLloydsNumber(std::uint32_t&) { return false; }
  virtual bool GetNewMessageType(std::uint32_t&) { return false; }
  virtual bool GetWMOId(std::string&) { return false; }
  virtual bool GetShipName(std::string&) { return false; }
  virtual bool GetProbeSerialText(std::string&) { return false; }

  // Probe tests, asked in this order by the instrument type 0 22 067.
  virtual bool IsInstrumentType1() { return false; }
  virtual bool IsInstrumentType2() { return false; }
  virtual bool IsInstrumentType3() { return false; }
  virtual bool IsInstrumentType4() { return false; }
  virtual bool IsInstrumentType5() { return false; }
  virtual bool IsInstrumentType6() { return false; }
  virtual bool IsInstrumentType7() { return false; }
  virtual bool IsInstrumentType8() { return false; }
  virtual bool IsInstrumentType9() { return false; }
  virtual bool IsInstrumentType10() { return false; }
  virtual bool IsInstrumentType11() { return false; }
  virtual bool IsInstrumentType12() { return false; }
  virtual bool IsInstrumentType13() { return false; }
  virtual bool IsInstrumentType14() { return false; }
  virtual bool IsInstrumentType15() { return false; }
  virtual bool IsInstrumentType16() { return false; }
  virtual bool IsRecorderZR40() { return false; }

  virtual void SetPointCount(std::uint32_t) {}
  virtual void SetTimeAtPoint(double, std::uint32_t) {}
  virtual void SetChannel1AtPoint(double, std::uint32_t) {}
  virtual void SetDepthAtTime(double, double) {}
  virtual void SetDepthAtPoint(double, std::uint32_t) {}
  virtual void SetTemperatureAtTime(double, double) {}
  virtual void SetTemperatureAtPoint(double, std::uint32_t) {}
  virtual void SetLatitude(double) {}
  virtual void SetLongitude(double) {}
  virtual void SetTotalWaterDepth(double) {}
  virtual void SetYear(std::uint32_t) {}
  virtual void SetMonth(std::uint32_t) {}
  virtual void SetDay(std::uint32_t) {}
  virtual void SetHour(std::uint32_t) {}
  virtual void SetMinute(std::uint32_t) {}
  virtual void SetSequenceNumber(std::uint32_t) {}
  virtual void SetProbeSerialNumber(std::uint32_t) {}
  virtual void SetSEASVersion(std::uint32_t) {}
  virtual void SetLloydsNumber(std::uint32_t) {}
  virtual void SetWMOId(const std::string&) {}
  virtual void SetShipName(const std::string&) {}
  virtual void SetProbeSerialText(const std::string&) {}
  virtual void SetInstrumentType1() {}
  virtual void SetInstrumentType2() {}
  virtual void SetInstrumentType3() {}
  virtual void SetInstrumentType4() {}
  virtual void SetInstrumentType5() {}
  virtual void SetInstrumentType6() {}
  virtual void SetInstrumentType7() {}
  virtual void SetInstrumentType8() {}
  virtual void SetInstrumentType9() {}
  virtual void SetInstrumentType10() {}
  virtual void SetInstrumentType11() {}
  virtual void SetInstrumentType12() {}
  virtual void SetInstrumentType13() {}
  virtual void SetInstrumentType14() {}
  virtual void SetInstrumentType15() {}
  virtual void SetRecorderZR40() {}
};

// The editor visitor: a descriptor's Show calls the one operation of its value kind with itself;
// ShowNotConfigurable alone takes none, since what it tells ("not configurable") is the same for any.
class CDescriptorDisplay {
 public:
  static constexpr const char* NotConfigurableText = "This descriptor is not configurable";

  virtual ~CDescriptorDisplay() = default;
  virtual void ShowInteger(CIntegerValueDescriptor& descriptor) = 0;
  virtual void ShowFloat(CFloatValueDescriptor& descriptor) = 0;
  virtual void ShowCodeTable(CCodeTableDescriptor& descriptor) = 0;
  virtual void ShowSequence(CSequenceDescriptor& descriptor) = 0;
  virtual void ShowLocation(CLocationDescriptor& descriptor) = 0;
  virtual void ShowText(CTextDescriptor& descriptor) = 0;
  virtual void ShowProfile(CFXY315005& descriptor) = 0;
  virtual void ShowNotConfigurable() = 0;
};
