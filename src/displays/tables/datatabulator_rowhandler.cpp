/*
 * Works out the rows of a data table: how many there are, the basis value of each and the record
 * key under which the data columns are looked up. All Records takes its rows straight from the
 * data wrapper, while the interval and level kinds produce basis values first and ask the wrapper
 * for the matching key. The basis column has to be handed over before the data set, because the
 * wrapper is created for the basis element known at that moment. A copied handler has no wrapper
 * and answers no keys until it gets a data set of its own.
 */
#include "displays/tables/datatabulator_rowhandler.h"

#include <cmath>
#include <sstream>

#include "dataset/artifacts_interface.h"
#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "displays/tables/datatabulator_configuration.h"
#include "foundation/met_file_io.h"
#include "units/data_conversion.h"

namespace {
std::unique_ptr<CDataWrapper> CloneWrapper(const std::unique_ptr<CDataWrapper>&) { return nullptr; }
}  // namespace

// ---- All Records

CRowHandlerForAllRecords::CRowHandlerForAllRecords(const CRowHandlerForAllRecords& other)
    : CRowHandler(), basisDataId(other.basisDataId), wrapper(CloneWrapper(other.wrapper)) {}

CRowHandlerForAllRecords::~CRowHandlerForAllRecords() = default;

void CRowHandlerForAllRecords::UpdateBasisColumn(const CDataTabulatorConfiguration& configuration) {
  // Only the id changes here; a wrapper already made goes on serving the earlier element until
  // SetDataSet makes a new one.
  basisDataId = static_cast<unsigned>(configuration.GetBasisColumn().GetDataId());
}

void CRowHandlerForAllRecords::ReadFrom(std::istream& stream) {
  MetFileIO::CFileReader reader;
  reader.AddElement<unsigned>("DTRHARDTYP", &basisDataId);
  reader.Read(stream);
}

void CRowHandlerForAllRecords::WriteTo(std::ostream& stream) const {
  MetFileIO::WriteElement<unsigned>(stream, basisDataId, "DTRHARDTYP");
}

void CRowHandlerForAllRecords::SetDataSet(CDataSet* dataSet) {
  wrapper.reset(dataSet ? dataSet->NewDataWrapper(static_cast<int>(basisDataId)) : nullptr);
}

int CRowHandlerForAllRecords::GetRowCount() const {
  return wrapper ? static_cast<int>(wrapper->GetRecordCount()) : 0;
}

double CRowHandlerForAllRecords::GetRowKey(unsigned row) const {
  return wrapper ? wrapper->GetTimeAt(row) : RowHandlerInvalidValue;
}

double CRowHandlerForAllRecords::GetBasisValue(unsigned row) const {
  if (!wrapper) return RowHandlerInvalidValue;
  // The value is looked up by the record's key, not by its row number, so the key has to be
  // fetched first.
  const double key = wrapper->GetTimeAt(row);
  return wrapper->GetValueAtTime(&key);
}

std::shared_ptr<CRowHandler> CRowHandlerForAllRecords::Clone() const {
  return std::make_shared<CRowHandlerForAllRecords>(*this);
}

// ---- Basis shared by intervals and levels

CRowHandlerWithBasis::CRowHandlerWithBasis(const CRowHandlerWithBasis& other)
    : CRowHandler(),
      basis(other.basis ? other.basis->Clone() : nullptr),
      conversion(other.conversion ? std::shared_ptr<CDataConversion>(other.conversion->Clone()) : nullptr) {}

CRowHandlerWithBasis::~CRowHandlerWithBasis() = default;

void CRowHandlerWithBasis::UpdateBasisColumn(const CDataTabulatorConfiguration& configuration) {
  basis = configuration.GetBasisColumn().CloneDataArtifacts();
  conversion = configuration.GetBasisColumn().CloneConversion();
  OnBasisChanged();
}

void CRowHandlerWithBasis::SetDataSet(CDataSet* dataSet) {
  if (!dataSet || !basis) {
    wrapper.reset();
    return;
  }
  wrapper.reset(dataSet->NewDataWrapper(basis->GetDataId()));
  OnBasisChanged();
}

double CRowHandlerWithBasis::GetRowKey(unsigned row) const {
  if (!wrapper) return RowHandlerInvalidValue;
  const double value = GetBasisValue(row);
  // A row past the end has no value to match, so the marker is passed on instead of being looked
  // up as a number.
  if (value == RowHandlerInvalidValue) return RowHandlerInvalidValue;
  return wrapper->MapValueToTime(value);
}

// ---- Specific Intervals

void CRowHandlerForSpecificIntervals::GetRange(double& minimum, double& maximum) const {
  if (wrapper) {
    minimum = wrapper->GetMinimum();
    maximum = wrapper->GetMaximum();
  } else {
    // Reads basis unchecked: both callers return early when there is none.
    minimum = basis->DefaultMinimum();
    maximum = basis->DefaultMaximum();
  }
}

std::string CRowHandlerForSpecificIntervals::WhyRefused(double value) const {
  if (!(value > 0) || value == RowHandlerInvalidValue) return "The interval must be greater than 0.";
  if (!std::isfinite(value)) return "The interval must be a finite number.";
  if (!basis) return "The table has no basis column to divide into intervals.";
  double minimum = 0, maximum = 0;
  GetRange(minimum, maximum);
  // A range of 0 to 50000 with an interval of 0.5 gives exactly 100000 and is accepted; 0.25 gives
  // 200000 and is refused.
  if (std::fabs(maximum - minimum) / value > MaxIntervals) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "The interval is too small: it would divide the range into more than " << static_cast<long>(MaxIntervals)
         << " intervals, more rows than the table can hold.";
    return text.str();
  }
  return "";
}

void CRowHandlerForSpecificIntervals::SetInterval(double value) {
  // Cleared first, so each early return below leaves the table without rows.
  rowCount = 0;
  if (!basis) return;
  double minimum = 0, maximum = 0;
  GetRange(minimum, maximum);
  // Refused: no rows, and the interval in use stays for the next computation (the form says why first).
  if (!(value > 0) || std::fabs(maximum - minimum) / value > MaxIntervals) return;
  interval = value;
  // No whole multiple of an infinite interval lies in a range of numbers.
  if (!std::isfinite(interval)) return;
  // Whole multiples k * interval with minimum <= k * interval <= maximum.
  double lowK = std::ceil(minimum / interval);
  // For a range of 3 to 17 and an interval of 5, lowK is ceil(0.6) = 1 and highK is floor(3.4) =
  // 3, giving first = 5 and the three rows 5, 10 and 15.
  double highK = std::floor(maximum / interval);
  // The division can round onto a whole number, which would put an end row just outside the range;
  // these two lines step back inside.
  if (lowK * interval < minimum) lowK += 1;
  if (highK * interval > maximum) highK -= 1;
  // A range of 6 to 9 holds no multiple of 5: lowK is 2 and highK is 1.
  if (highK < lowK) return;
  first = lowK * interval;
  rowCount = static_cast<int>(highK - lowK) + 1;
}

double CRowHandlerForSpecificIntervals::GetBasisValue(unsigned row) const {
  if (row >= static_cast<unsigned>(rowCount)) return RowHandlerInvalidValue;
  // Multiplied out from first for each row, so rounding errors do not add up down the table.
  return first + row * interval;
}

void CRowHandlerForSpecificIntervals::ReadFrom(std::istream& stream) {
  MetFileIO::CFileReader reader;
  reader.AddElement<double>("DTRHSIINTV", &interval);
  // Only the interval is read here; the rows are computed when the basis or the data set is next
  // set.
  reader.Read(stream);
}

void CRowHandlerForSpecificIntervals::WriteTo(std::ostream& stream) const {
  MetFileIO::WriteElement<double>(stream, interval, "DTRHSIINTV");
}

std::shared_ptr<CRowHandler> CRowHandlerForSpecificIntervals::Clone() const {
  return std::make_shared<CRowHandlerForSpecificIntervals>(*this);
}

bool CRowHandlerForSpecificIntervals::Configure() {
  CDataTabulatorScreens* screens = GetDataTabulatorScreens();
  return screens && screens->ConfigureIntervals(*this);
}

// ---- User Defined Levels

void CRowHandlerForUserDefinedIntervals::NormaliseLevels() {
  levels.sort();
  // unique drops only neighbouring repeats, so the sort must come first: 300, 100, 300 becomes
  // 100, 300.
  levels.unique();
}

double CRowHandlerForUserDefinedIntervals::GetBasisValue(unsigned row) const {
  if (row >= levels.size()) return RowHandlerInvalidValue;
  auto it = levels.begin();
  std::advance(it, row);
  return *it;
}

void CRowHandlerForUserDefinedIntervals::ReadFrom(std::istream& stream) {
  MetFileIO::CFileReader reader;
  reader.AddElement(std::make_unique<MetFileIO::CFileElementContainer<std::list<double>>>("DTRHUDLLVL", &levels));
  reader.Read(stream);
  NormaliseLevels();
}

void CRowHandlerForUserDefinedIntervals::WriteTo(std::ostream& stream) const {
  MetFileIO::WriteElementContainer(stream, levels, "DTRHUDLLVL");
}

std::shared_ptr<CRowHandler> CRowHandlerForUserDefinedIntervals::Clone() const {
  return std::make_shared<CRowHandlerForUserDefinedIntervals>(*this);
}

bool CRowHandlerForUserDefinedIntervals::Configure() {
  CDataTabulatorScreens* screens = GetDataTabulatorScreens();
  return screens && screens->ConfigureLevels(*this);
}
