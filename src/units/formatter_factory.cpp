/*
 * Turns a stored format id into a new formatter object by searching a fixed table that pairs each
 * id with a creating function. An id outside the table falls back to the one-decimal layout, so
 * callers always get an object. IsFormatter is the reverse test, used on formatters that already
 * exist.
 */
#include "units/formatter_factory.h"

#include <array>

#include "units/formatter_number.h"
#include "units/formatter_position.h"
#include "units/formatter_time.h"

namespace {

using MakeFormatter = std::unique_ptr<CFormatter> (*)();

// The id here must equal the one in the class's own spec, since the search uses this one and GetId
// reports the other. If they differed, a saved id would load as a different layout.
struct FormatterRow {
  int id;
  MakeFormatter make;
};

// Gives the creating functions one common signature, so that their addresses fit in the same
// table.
template <class T>
std::unique_ptr<CFormatter> Make() {
  return std::make_unique<T>();
}

// The numbering is stored in display and table settings and must never change.
constexpr std::array kFormatters{
    FormatterRow{2, &Make<CFormatterScientific>},
    FormatterRow{3, &Make<CFormatterPrecision0>},
    FormatterRow{4, &Make<CFormatterPrecision1>},
    FormatterRow{5, &Make<CFormatterPrecision2>},
    FormatterRow{6, &Make<CFormatterPrecision3>},
    FormatterRow{7, &Make<CFormatterPrecision4>},
    FormatterRow{8, &Make<CFormatterPrecision5>},
    FormatterRow{9, &Make<CFormatterPrecision6>},
    FormatterRow{10, &Make<CFormatterPrecision7>},
    FormatterRow{11, &Make<CFormatterHrsMinsSecs>},
    FormatterRow{12, &Make<CFormatterHrsMinsSecsPrecision1>},
    FormatterRow{13, &Make<CFormatterHrsMins>},
    FormatterRow{14, &Make<CFormatterHrsMinsPrecision1>},
    FormatterRow{15, &Make<CFormatterMinsSecs>},
    FormatterRow{16, &Make<CFormatterMinsSecsPrecision1>},
    FormatterRow{17, &Make<CFormatterMins>},
    FormatterRow{18, &Make<CFormatterMinsPrecision1>},
    FormatterRow{19, &Make<CFormatterMinsPrecision2>},
    FormatterRow{20, &Make<CFormatterSecs>},
    FormatterRow{21, &Make<CFormatterSecsPrecision1>},
    FormatterRow{22, &Make<CFormatterSecsPrecision2>},
    FormatterRow{23, &Make<CFormatterLocation1>},
    FormatterRow{24, &Make<CFormatterLocation2>},
    FormatterRow{25, &Make<CFormatterLocation3>},
    FormatterRow{26, &Make<CFormatterLocation4>},
    FormatterRow{27, &Make<CFormatterLocation5>},
    FormatterRow{28, &Make<CFormatterLocation6>},
    FormatterRow{29, &Make<CFormatterLocation7>},
    FormatterRow{30, &Make<CFormatterLocationDegsMinsSecs>},
    FormatterRow{31, &Make<CFormatterLocationDegsMinsSecsPrecision1>},
};

}  // namespace

std::unique_ptr<CFormatter> CreateFormatter(int id) {
  for (const FormatterRow& row : kFormatters) {
    if (row.id == id) return row.make();
  }
  // Id 32, for example, matches no row and yields a formatter whose GetId answers 4, not 32.
  return std::make_unique<CFormatterPrecision1>();
}

bool IsFormatter(const std::shared_ptr<CFormatter>& formatter, int id) { return formatter && formatter->GetId() == id; }
