#pragma once
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "dataset/artifacts_interface.h"

class CFormatter;
class CDataConversion;

// The integer that marks a data id, format, unit, width or position that is not set.
inline constexpr int TabulatorNotSet = 9999999;

// The settings of one table column: data element, format, unit, width in characters, missing-data text and
// header. Copies are deep; empty texts and the width TabulatorNotSet stand for defaults computed on demand.
class CTabulatorColumnConfiguration {
 public:
  explicit CTabulatorColumnConfiguration(const CDataArtifacts* artifacts = nullptr);
  CTabulatorColumnConfiguration(const CTabulatorColumnConfiguration& other);
  CTabulatorColumnConfiguration& operator=(const CTabulatorColumnConfiguration& other);
  ~CTabulatorColumnConfiguration();

  const CDataArtifacts* GetDataArtifacts() const { return artifacts.get(); }
  std::unique_ptr<CDataArtifacts> CloneDataArtifacts() const;
  std::shared_ptr<CFormatter> GetFormatter() const { return formatter; }
  std::shared_ptr<CDataConversion> GetConversion() const { return conversion; }
  std::shared_ptr<CFormatter> CloneFormatter() const;
  std::shared_ptr<CDataConversion> CloneConversion() const;
  int GetDataId() const;
  int GetFormatId() const;
  int GetConversionId() const;
  std::string GetDataName() const;
  std::string GetHeader() const;
  std::string GetMissingText() const;
  int GetWidth() const;
  void GetFormatters(CDataArtifacts::FormatterList& list) const;
  void GetConversions(CDataArtifacts::ConversionList& list) const;
  bool IsComplete() const { return artifacts && formatter && conversion; }
  bool HasDefaultHeader() const { return header.empty(); }
  bool HasDefaultMissingText() const { return missingText.empty(); }
  bool HasDataId(int id) const { return GetDataId() == id; }

  void SetDataArtifacts(const CDataArtifacts* element);
  void SetFormatId(int id);
  void SetConversionId(int id);
  void SetMissingText(const std::string& text) { missingText = text; }
  void SetHeader(const std::string& text) { header = text; }
  void SetWidth(unsigned value);

  // Writes nothing unless the column is complete.
  void WriteTo(std::ostream& stream) const;

 private:
  std::unique_ptr<CDataArtifacts> artifacts;
  std::shared_ptr<CFormatter> formatter;
  std::shared_ptr<CDataConversion> conversion;
  std::string missingText;
  std::string header;
  int width = TabulatorNotSet;
};
