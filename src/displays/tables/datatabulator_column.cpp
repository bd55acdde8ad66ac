/*
 * Turns the values of one table column into text and puts that text either on a canvas or into the
 * lines of a text file. A data wrapper, made for the column's data element, looks up the value at
 * a row's key; the missing-data test, the unit conversion and the formatter then make a string of
 * it. Drawing centres the string in a cell, while writing lays it into one reused buffer.
 * WriteTableText drives the writing side, with the row handler supplying the basis values and the
 * keys.
 */
#include "displays/tables/datatabulator_column.h"

#include <algorithm>

#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "displays/tables/datatabulator_rowhandler.h"
#include "units/data_conversion.h"
#include "units/formatter.h"

namespace {
// Time layouts take seconds; only numeric layouts (or none) show the converted value, in the grid and the file
// alike. Converting before a time layout would print 90 s as one second, and leaving a numeric column in
// minutes unconverted in the grid would print seconds under its "[min]" header: both plainly wrong values.
bool Converts(const CTabulatorColumnConfiguration& configuration) {
  auto formatter = configuration.GetFormatter();
  return configuration.GetConversion() && (!formatter || formatter->IsNumeric());
}
}  // namespace

// The configuration is kept by reference, so it must outlive the column. The field is sized once:
// a width of 8 gives 9 characters, and a later change of the width takes a new column to show in
// the file.
CColumn::CColumn(const CTabulatorColumnConfiguration& configuration, CDataSet* dataSet)
    : configuration(configuration), field(static_cast<std::size_t>(configuration.GetWidth()) + 1, ' ') {
  SetDataSet(dataSet);
}

// The copy refers to the same configuration but clones the wrapper, which a column owns alone.
CColumn::CColumn(const CColumn& other)
    : configuration(other.configuration),
      wrapper(other.wrapper ? other.wrapper->Clone() : nullptr),
      field(other.field) {}

CColumn::~CColumn() = default;

void CColumn::SetDataSet(CDataSet* dataSet) {
  // Without a data set the wrapper is null, and data cells then show the missing-data text
  // whatever the key.
  wrapper.reset(dataSet ? dataSet->NewDataWrapper(configuration.GetDataId()) : nullptr);
}

// Row handlers mark a row without data with their literal; wrappers give their own missing value.
bool CColumn::IsMissing(double value) const {
  if (value == RowHandlerInvalidValue) return true;
  if (wrapper) return wrapper->IsMissing(&value);
  return value == InvalidValue;
}

std::string CColumn::FormatValue(double value) const {
  // Must come before the conversion: a converted marker would no longer equal the missing value
  // and would be printed as a number.
  if (IsMissing(value)) return configuration.GetMissingText();
  if (Converts(configuration)) value = configuration.GetConversion()->ConvertFromBase(value);
  auto formatter = configuration.GetFormatter();
  return formatter ? formatter->Format(value) : std::string();
}

std::string CColumn::GetCellText(double key) const {
  if (!wrapper) return configuration.GetMissingText();
  return FormatValue(wrapper->GetValueAtTime(&key));
}

void CColumn::DrawCellText(CCanvas& canvas, int left, int top, int right, int bottom, const std::string& text,
                           bool selected) {
  const int w = canvas.TextWidth(text), h = canvas.TextHeight(text);
  const TColor brush = canvas.Brush.Color, font = canvas.Font.Color;
  if (selected) {
    canvas.Brush.Color = clMenuHighlight;
    canvas.Font.Color = clWhite;
  }
  canvas.FillRect(left, top, right, bottom);
  canvas.SetClipRect(left, top, right, bottom);
  // In a cell from 0 to 100 a text 40 wide starts at 50 - 20 = 30. One 120 wide starts at -10, and
  // the clip keeps it out of the neighbouring cells.
  canvas.DrawText(left + (right - left) / 2 - w / 2, top + (bottom - top) / 2 - h / 2, text);
  canvas.ClearClip();
  // Gives the caller its colours back, so a selected cell does not tint what is drawn next on the
  // same canvas.
  canvas.Brush.Color = brush;
  canvas.Font.Color = font;
}

void CColumn::DrawValueCell(CCanvas& canvas, int left, int top, int right, int bottom, double value,
                            bool selected) const {
  DrawCellText(canvas, left, top, right, bottom, FormatValue(value), selected);
}

void CColumn::DrawDataCell(CCanvas& canvas, int left, int top, int right, int bottom, double key,
                           bool selected) const {
  DrawCellText(canvas, left, top, right, bottom, GetCellText(key), selected);
}

void CColumn::DrawHeader(CCanvas& canvas, int left, int top, int right, int bottom) const {
  const std::string text = configuration.GetHeader();
  const TColor brush = canvas.Brush.Color, font = canvas.Font.Color, pen = canvas.Pen.Color;
  canvas.Brush.Color = clGray;
  canvas.Font.Color = clWhite;
  canvas.Pen.Color = clBlack;
  const int w = canvas.TextWidth(text), h = canvas.TextHeight(text);
  canvas.FillRect(left, top, right, bottom);
  canvas.SetClipRect(left, top, right, bottom);
  canvas.DrawText(left + (right - left) / 2 - w / 2, top + (bottom - top) / 2 - h / 2, text);
  canvas.ClearClip();
  // One-pixel black frame, then the raised edge.
  canvas.Brush.Color = clBlack;
  // The strips are fills and so need the black brush. The silver and grey strokes have to follow,
  // because they overdraw parts of the frame, such as the left strip from top + 1 down.
  canvas.FillRect(left, top, right, top + 1);
  canvas.FillRect(left, bottom - 1, right, bottom);
  canvas.FillRect(left, top, left + 1, bottom);
  canvas.FillRect(right - 1, top, right, bottom);
  canvas.Pen.Color = clSilver;
  canvas.MoveTo(right - 1, top + 1);
  canvas.LineTo(left, top + 1);
  canvas.LineTo(left, bottom);
  canvas.Pen.Color = clGray;
  canvas.MoveTo(right - 1, top + 2);
  canvas.LineTo(right - 1, bottom - 1);
  canvas.LineTo(left, bottom - 1);
  canvas.Brush.Color = brush;
  canvas.Font.Color = font;
  canvas.Pen.Color = pen;
}

int CColumn::GetHeaderWidth(CCanvas& canvas) const { return canvas.TextWidth(configuration.GetHeader()) + 2; }

// Right-aligns the text and keeps the first character blank, which separates neighbouring columns.
// With width 5 the field has 6 characters: "12.5" becomes "  12.5", and "123456789" is cut to
// "12345" and then dotted to " 12...". The result refers to the shared field, so the next header,
// underline or value overwrites it.
const std::string& CColumn::FitText(const std::string& text) {
  const std::size_t n = field.size();
  if (n == 0) return field;
  field.assign(n, ' ');
  if (text.size() <= n - 1) {
    field.replace(n - text.size(), text.size(), text);
  } else {
    field.replace(1, n - 1, text, 0, n - 1);
    const std::size_t points = std::min<std::size_t>(3, n - 1);
    field.replace(n - points, points, points, '.');
  }
  return field;
}

std::ostream& CColumn::WriteHeader(std::ostream& stream) { return stream << FitText(configuration.GetHeader()); }

std::ostream& CColumn::WriteUnderline(std::ostream& stream) {
  if (field.empty()) return stream;
  field.assign(field.size(), '*');
  field[0] = ' ';
  return stream << field;
}

// Serves the basis column, whose values come straight from the row handler, and through
// WriteDataValue the data columns. It follows the same rules as FormatValue, so grid and file show
// the same text unless the field cuts it.
std::ostream& CColumn::WriteValue(std::ostream& stream, double value) {
  std::string text;
  if (IsMissing(value)) {
    text = configuration.GetMissingText();
  } else {
    if (Converts(configuration)) value = configuration.GetConversion()->ConvertFromBase(value);
    if (auto formatter = configuration.GetFormatter()) text = formatter->Format(value);
  }
  return stream << FitText(text);
}

std::ostream& CColumn::WriteDataValue(std::ostream& stream, double key) {
  if (!wrapper) return stream << FitText(configuration.GetMissingText());
  return WriteValue(stream, wrapper->GetValueAtTime(&key));
}

void WriteTableText(std::ostream& stream, CColumn& basis, std::list<CColumn>& columns, const CRowHandler& rows) {
  // Written out in full, so the stream has to be binary: a text stream on Windows would turn the
  // LF into another CR LF.
  static constexpr char LineEnd[] = "\r\n";
  basis.WriteHeader(stream);
  for (CColumn& column : columns) column.WriteHeader(stream);
  stream << LineEnd;
  basis.WriteUnderline(stream);
  for (CColumn& column : columns) column.WriteUnderline(stream);
  stream << LineEnd;
  const int count = rows.GetRowCount();
  for (int t = 0; t < count; ++t) {
    basis.WriteValue(stream, rows.GetBasisValue(static_cast<unsigned>(t)));
    // Data columns look up their values by this key, which the handler gives apart from the basis
    // value in the first field.
    const double key = rows.GetRowKey(static_cast<unsigned>(t));
    for (CColumn& column : columns) column.WriteDataValue(stream, key);
    stream << LineEnd;
  }
}
