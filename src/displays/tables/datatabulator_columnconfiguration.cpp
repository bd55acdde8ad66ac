/*
 * Holds what one table column shows and how: a data element together with the formatter and unit
 * conversion made from it, plus optional texts and a width. Unset texts and widths are worked out
 * on each request, so they follow a change of element, unit or format. Choosing an element resets
 * the settings that depend on it, so it has to come before the calls that set format, unit and
 * header. Copies share no objects with their source, which lets an edited copy be dropped without
 * a trace.
 */
#include "displays/tables/datatabulator_columnconfiguration.h"

#include "foundation/met_file_io.h"
#include "units/data_conversion.h"
#include "units/formatter.h"
#include "units/formatter_factory.h"

// Without an element the column stays incomplete: its ids read as TabulatorNotSet and WriteTo
// skips it.
CTabulatorColumnConfiguration::CTabulatorColumnConfiguration(const CDataArtifacts* element) {
  if (!element) return;
  artifacts = element->Clone();
  formatter = element->CreateFormatter();
  conversion = element->CreateConversion();
}

// Formatter and conversion are held by shared pointers, so copying the pointers would let both
// columns use one object; they are cloned instead.
CTabulatorColumnConfiguration::CTabulatorColumnConfiguration(const CTabulatorColumnConfiguration& other)
    : artifacts(other.CloneDataArtifacts()),
      formatter(other.CloneFormatter()),
      conversion(other.CloneConversion()),
      missingText(other.missingText),
      header(other.header),
      width(other.width) {}

CTabulatorColumnConfiguration& CTabulatorColumnConfiguration::operator=(const CTabulatorColumnConfiguration& other) {
  if (this == &other) return *this;
  artifacts = other.CloneDataArtifacts();
  formatter = other.CloneFormatter();
  conversion = other.CloneConversion();
  missingText = other.missingText;
  header = other.header;
  width = other.width;
  return *this;
}

CTabulatorColumnConfiguration::~CTabulatorColumnConfiguration() = default;

std::unique_ptr<CDataArtifacts> CTabulatorColumnConfiguration::CloneDataArtifacts() const {
  return artifacts ? artifacts->Clone() : nullptr;
}

std::shared_ptr<CFormatter> CTabulatorColumnConfiguration::CloneFormatter() const {
  return formatter ? std::shared_ptr<CFormatter>(formatter->Clone()) : nullptr;
}

std::shared_ptr<CDataConversion> CTabulatorColumnConfiguration::CloneConversion() const {
  return conversion ? std::shared_ptr<CDataConversion>(conversion->Clone()) : nullptr;
}

int CTabulatorColumnConfiguration::GetDataId() const { return artifacts ? artifacts->GetDataId() : TabulatorNotSet; }
int CTabulatorColumnConfiguration::GetFormatId() const { return formatter ? formatter->GetId() : TabulatorNotSet; }
int CTabulatorColumnConfiguration::GetConversionId() const {
  return conversion ? conversion->GetId() : TabulatorNotSet;
}
std::string CTabulatorColumnConfiguration::GetDataName() const { return artifacts ? artifacts->GetName() : ""; }

std::string CTabulatorColumnConfiguration::GetHeader() const {
  if (!header.empty()) return header;
  // The default label is built from element, unit and format together, so it needs all three;
  // until then the header is empty.
  if (IsComplete()) return artifacts->GetNameWithUnitLabel(conversion, formatter);
  return "";
}

std::string CTabulatorColumnConfiguration::GetMissingText() const {
  if (!missingText.empty()) return missingText;
  return artifacts ? artifacts->GetMissingText() : "";
}

// A set width wins. Otherwise an own missing-data text "n/a" gives 3 + 1 = 4, and a header "Wind
// [m/s]" is then cut to " W..." in the file. Without such a text the same header gives 10 + 1 =
// 11.
int CTabulatorColumnConfiguration::GetWidth() const {
  if (width != TabulatorNotSet) return width;
  // The own missing-data text decides even when a header is set.
  if (!missingText.empty()) return static_cast<int>(missingText.size()) + 1;
  return static_cast<int>(GetHeader().size()) + 1;
}

void CTabulatorColumnConfiguration::GetFormatters(CDataArtifacts::FormatterList& list) const {
  if (artifacts) artifacts->SetUpFormatters(list);
}

void CTabulatorColumnConfiguration::GetConversions(CDataArtifacts::ConversionList& list) const {
  if (artifacts) artifacts->SetUpConversions(list);
}

// Takes over the element's default format and unit and drops the header, which described the
// former element. Missing-data text and width stay. A null element changes nothing.
void CTabulatorColumnConfiguration::SetDataArtifacts(const CDataArtifacts* element) {
  if (!element) return;
  artifacts = element->Clone();
  formatter = element->CreateFormatter();
  conversion = element->CreateConversion();
  header.clear();
}

void CTabulatorColumnConfiguration::SetFormatId(int id) { formatter = std::shared_ptr<CFormatter>(CreateFormatter(id)); }

// Takes just a unit that the element offers; with an unknown id, or without an element, the
// present conversion stays.
void CTabulatorColumnConfiguration::SetConversionId(int id) {
  if (!artifacts) return;
  CDataArtifacts::ConversionList offered;
  artifacts->SetUpConversions(offered);
  for (const auto& entry : offered) {
    if (entry && entry->GetId() == id) {
      conversion = std::shared_ptr<CDataConversion>(entry->Clone());
      return;
    }
  }
}

// Values above 50 other than the "not set" mark are ignored: 50 is taken, 51 leaves the former
// width. A negative int cast to unsigned is huge and so is ignored too.
void CTabulatorColumnConfiguration::SetWidth(unsigned value) {
  if (value == static_cast<unsigned>(TabulatorNotSet) || value <= 50) width = static_cast<int>(value);
}

void CTabulatorColumnConfiguration::WriteTo(std::ostream& stream) const {
  using MetFileIO::WriteElement;
  if (!IsComplete()) return;
  // The step through unsigned keeps a negative id to 32 bits where unsigned long is wider: -1
  // becomes 4294967295 and is not sign-extended.
  WriteElement<unsigned long>(stream, static_cast<unsigned long>(static_cast<unsigned>(GetDataId())), "TBLTR_DATA");
  WriteElement<unsigned long>(stream, static_cast<unsigned long>(static_cast<unsigned>(GetFormatId())), "TBLTR_FRMT");
  WriteElement<unsigned long>(stream, static_cast<unsigned long>(static_cast<unsigned>(GetConversionId())),
                              "TBLTR_CNVN");
  // Stores the width in effect, so a default one is written as its computed number. The two texts
  // below are left out when empty and thus stay defaults.
  WriteElement<unsigned long>(stream, static_cast<unsigned long>(static_cast<unsigned>(GetWidth())), "TBLTR_COLW");
  if (!missingText.empty()) WriteElement<std::string>(stream, missingText, "TBLTR_ISTR");
  if (!header.empty()) WriteElement<std::string>(stream, header, "TBLTR_CHDR");
}
