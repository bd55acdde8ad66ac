#pragma once
#include <string>
#include <vector>

#include "messaging/basictext_session.h"

class CDataSet;
class CSEAS2000Messaging;

// One data item of a SEAS 2000 text message: a fixed name and the value text written after it.
class CSEAS2000DataElement {
 public:
  explicit CSEAS2000DataElement(std::string name, std::string value = {})
      : name(std::move(name)), value(std::move(value)) {}
  const std::string& GetName() const { return name; }
  const std::string& GetValue() const { return value; }
  void SetValue(const std::string& text) { value = text; }
  void ClearValue() { value.clear(); }

 private:
  std::string name;
  std::string value;
};

namespace SEAS2000Items {
// The 25 item names and the settings key of the message type, in this order.
inline constexpr const char* kNames[26] = {
    "SEAS Version",       "Ship Name",   "Call Sign",   "Lloyds Number",
    "Date/Time(dd/mm/yyyy)", "Latitude(ddd.ddd)", "Longitude(ddd.ddd)", "Drop No",
    "Probe Type",         "Probe Code",  "Acoeff",      "Bcoeff",
    "Probe Serial No",    "Recorder Type", "Recorder Code", "Bottom Depth",
    "GTS CRC",            "SEAS ID",     "Wind Instr Type", "Current Measurement Method",
    "Ship Speed at Launch", "Ship Direction at Launch", "Transect Number", "Launch Height",
    "SOOP Line",          "SEASMSGTYP"};
// The recorder the system knows a code for.
inline constexpr const char* kRecorderType = "Halcyrin ZR-40";
inline constexpr const char* kRecorderCode = "6";
}  // namespace SEAS2000Items

// One probe drop as one SEAS 2000 text message. The item block (one " name: value" line per item of the
// message type) is written once the drop's launch record is known, the data parts once its last record is
// known too; each once, until a reset (items taken from the drop again), a re-initialisation (the same) or a
// rebuild (the items as they stand, operator edits included).
//
// A missing temperature or depth in the data parts is the field's row of nines.
class CSEAS2000Session : public CBasicTextDataSetSession {
 public:
  using Items = std::vector<CSEAS2000DataElement>;

  CSEAS2000Session(CSEAS2000Messaging* service, CDataSet* dataSet);
  ~CSEAS2000Session() override;

  void Reset() override;
  void Update() override;
  void Reinitialize();
  void Rebuild();

  Items& GetItems() { return items; }
  Items::iterator FindItem(const std::string& name);
  bool SetItemValue(const std::string& name, const std::string& value);
  void ClearItemValues();
  // Takes the item values from the drop, unless they were taken already.
  void BuildHeaderText();
  // The data item editor; true when closed with OK.
  bool EditItems();

  // The texts the header fills from the drop.
  static std::string PositionText(double value, bool latitude);
  static std::string DateTimeText(int year, int month, int day, int hour, int minute);

 private:
  void WriteHeaderWhenReady();
  void WriteDataWhenReady();
  void BuildHeader();
  void WriteItem(const std::string& name);
  void WriteItemList(const char* const* names, std::size_t count);
  // The item list of each message type, then a line end.
  void WriteNDCType1Items();
  void WriteType2Items();
  void WriteSRPType1Items();
  void WriteDataParts();
  // Inflection points, two-metre values and XBT values in hundredths of a degree; the SRP form has only the
  // XBT values, in thousandths.
  void WriteNDCDataParts();
  void WriteSRPDataParts();
  void WriteXBTPart(bool ndc);
  void WriteTwoMeterPart();
  void WriteInflectionPointsPart();
  int Index(int attribute);

  bool dataWritten = false;
  bool headerWritten = false;
  bool itemsInitialised = false;
  CDataSet* dataSet;
  CSEAS2000Messaging* service;
  Items items;
};
