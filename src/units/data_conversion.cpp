#include "units/data_conversion.h"

std::unique_ptr<CDataConversion> CreateNoConversion(const std::string& name, const std::string& label) {
  return std::make_unique<CNoConversion>(name, label);
}

bool IsDataConversion(const std::shared_ptr<CDataConversion>& conversion, int id) {
  return conversion && conversion->GetId() == id;
}

std::string GetDistanceUnitText(int code) {
  static constexpr const char* kTexts[] = {"m", "ft", "km", "mi", "nm"};
  if (code < 0 || code >= static_cast<int>(std::size(kTexts))) return {};
  return kTexts[code];
}

std::string GetTemperatureUnitText(int code) {
  switch (code) {
    case 0: return "\xB0" "C";
    case 1: return "\xB0" "F";
    default: return {};
  }
}

COffsetsAndFactors& ResetOffsetsAndFactors(COffsetsAndFactors& record) {
  record.offsets.fill(0.0);
  record.factors.fill(1.0);
  return record;
}
