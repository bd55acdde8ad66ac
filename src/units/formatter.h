#pragma once
#include <memory>
#include <string>

// A value formatter: one layout of a double as Windows-1252 text, known by its stored format id.
// Format does not test for the invalid value: callers that may hold one show their own mark.
class CFormatter {
 public:
  virtual ~CFormatter() = default;
  virtual int GetId() const = 0;
  virtual std::unique_ptr<CFormatter> Clone() const = 0;
  virtual std::string GetName() const = 0;
  virtual std::string Format(double value) const = 0;
  // False for the time layouts, which always receive seconds and take no unit conversion.
  virtual bool IsNumeric() const { return true; }

 protected:
  CFormatter() = default;
  CFormatter(const CFormatter&) = default;
  CFormatter& operator=(const CFormatter&) = default;
};

// True when the formatter reports the id; holders search their list from the front with it.
bool IsFormatter(const std::shared_ptr<CFormatter>& formatter, int id);
