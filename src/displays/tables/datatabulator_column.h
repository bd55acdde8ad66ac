#pragma once
#include <list>
#include <memory>
#include <ostream>
#include <string>

#include "displays/display_canvas.h"
#include "displays/tables/datatabulator_columnconfiguration.h"

class CDataSet;
class CDataWrapper;
class CRowHandler;

inline constexpr TColor clMenuHighlight = static_cast<TColor>(0xFF00001D);
inline constexpr TColor clSilver = 0xC0C0C0;

// One shown column: its configuration bound to the shown data set. Turns values into the column's text
// for the grid and into fixed-width fields (width + 1 characters, right-aligned) for the text file.
class CColumn {
 public:
  CColumn(const CTabulatorColumnConfiguration& configuration, CDataSet* dataSet);
  CColumn(const CColumn& other);
  CColumn& operator=(const CColumn&) = delete;
  ~CColumn();

  void SetDataSet(CDataSet* dataSet);
  std::string FormatValue(double value) const;
  std::string GetCellText(double key) const;

  void DrawHeader(CCanvas& canvas, int left, int top, int right, int bottom) const;
  void DrawValueCell(CCanvas& canvas, int left, int top, int right, int bottom, double value, bool selected) const;
  void DrawDataCell(CCanvas& canvas, int left, int top, int right, int bottom, double key, bool selected) const;
  static void DrawCellText(CCanvas& canvas, int left, int top, int right, int bottom, const std::string& text,
                           bool selected);
  int GetHeaderWidth(CCanvas& canvas) const;

  std::ostream& WriteHeader(std::ostream& stream);
  std::ostream& WriteUnderline(std::ostream& stream);
  std::ostream& WriteValue(std::ostream& stream, double value);
  std::ostream& WriteDataValue(std::ostream& stream, double key);
  // Lays text into the field; exposed for the field rules' tests.
  const std::string& FitText(const std::string& text);

 private:
  bool IsMissing(double value) const;

  const CTabulatorColumnConfiguration& configuration;
  std::unique_ptr<CDataWrapper> wrapper;
  std::string field;
};

// Writes the table as text: header line, underline, one line per row, each ending in CR LF. Texts stay in
// the program's 8-bit code page (Windows-1252); numbers come from the formatters in the C locale.
void WriteTableText(std::ostream& stream, CColumn& basis, std::list<CColumn>& columns, const CRowHandler& rows);
