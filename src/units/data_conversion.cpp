/*
 * Supplies the identity unit, the id test for held units, the short unit texts and the reset of
 * plotting offsets and factors.
 */
#include "units/data_conversion.h"

std::unique_ptr<CDataConversion> CreateNoConversion(const std::string& name, const std::string& label) {
  return std::make_unique<CNoConversion>(name, label);
}

bool IsDataConversion(const std::shared_ptr<CDataConversion>& conversion, int id) {
  return conversion && conversion->GetId() == id;
}

std::u16string GetDistanceUnitText(int code) {
  // The position in the table is the code, so the order is fixed: 2 gives "km", while -1 and 5
  // give an empty text.
  static constexpr const char16_t* kTexts[] = {u"m", u"ft", u"km", u"mi", u"nm"};
  if (code < 0 || code >= static_cast<int>(std::size(kTexts))) return {};
  return kTexts[code];
}

std::u16string GetTemperatureUnitText(int code) {
  constexpr char16_t kDegreeSign = 176;
  switch (code) {
    case 0: return {kDegreeSign, u'C'};
    case 1: return {kDegreeSign, u'F'};
    default: return {};
  }
}

COffsetsAndFactors& ResetOffsetsAndFactors(COffsetsAndFactors& record) {
  record.offsets.fill(0.0);
  record.factors.fill(1.0);
  return record;
}
