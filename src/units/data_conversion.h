#pragma once
#include <array>
#include <memory>
#include <string>
#include <utility>

// A unit of measure. Values of a quantity are held in its base unit; a unit converts where a value is
// shown, written, sent or typed in another unit. Names and labels are Windows-1252 bytes.
class CDataConversion {
 public:
  virtual ~CDataConversion() = default;
  virtual int GetId() const = 0;
  virtual std::unique_ptr<CDataConversion> Clone() const = 0;
  virtual std::string GetName() const = 0;
  virtual std::string GetLabel() const = 0;
  virtual double ConvertFromBase(double value) const = 0;
  virtual double ConvertToBase(double value) const = 0;

 protected:
  CDataConversion() = default;
  CDataConversion(const CDataConversion&) = default;
  CDataConversion& operator=(const CDataConversion&) = default;
};

// The identity unit: what the factory answers for an id without a unit, and the unit of quantities
// that have only one (resistance "ohms", frequency "Hertz"/"Hz").
class CNoConversion final : public CDataConversion {
 public:
  CNoConversion() = default;
  CNoConversion(std::string name, std::string label) : m_name(std::move(name)), m_label(std::move(label)) {}

  int GetId() const override { return 0; }
  std::unique_ptr<CDataConversion> Clone() const override { return std::make_unique<CNoConversion>(*this); }
  std::string GetName() const override { return m_name; }
  std::string GetLabel() const override { return m_label; }
  double ConvertFromBase(double value) const override { return value; }
  double ConvertToBase(double value) const override { return value; }

 private:
  std::string m_name;
  std::string m_label;
};

std::unique_ptr<CDataConversion> CreateNoConversion(const std::string& name, const std::string& label);

// True when the unit reports the id; holders search their list of units from the front with it.
bool IsDataConversion(const std::shared_ptr<CDataConversion>& conversion, int id);

// Short texts of the distance unit codes (0 m, 1 ft, 2 km, 3 mi, 4 nm) and the temperature unit codes
// (0 degrees Celsius, 1 degrees Fahrenheit, the degree sign being U+00B0), as UTF-16 texts; any other code
// gives "". These codes are not unit ids.
std::u16string GetDistanceUnitText(int code);
std::u16string GetTemperatureUnitText(int code);

// The graph display's record of plotting offsets and factors.
struct COffsetsAndFactors {
  std::array<double, 4> offsets{};
  std::array<double, 4> factors{};
};

// Offsets to 0.0, factors to 1.0.
COffsetsAndFactors& ResetOffsetsAndFactors(COffsetsAndFactors& record);
