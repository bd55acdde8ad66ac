#pragma once
#include <QString>

#include <functional>
#include <string>

class QPagedPaintDevice;
class QWidget;

// Printing a graph. The printer, its dialog and the printing library live in a module of their own beside
// the program (libpelagon_print.so, built from ui/module/), loaded the first time the operator prints: linked
// into the program, the printing library cost every start before the first window.

// What goes on the one page of a print.
struct CGraphPrintJob {
  QString documentName;
  // Paints the page on the device at its resolution (dots per inch); false when it could not (and said so).
  std::function<bool(QPagedPaintDevice& page, int resolution)> paintPage;
};

// The module's entry: the print dialog over parent, then, on OK, the job on the printer chosen there.
using TGraphPrintEntry = void (*)(QWidget* parent, const CGraphPrintJob& job);
inline constexpr const char* kGraphPrintEntryName = "PelagonGraphPrintWithDialog";
inline constexpr const char* kGraphPrintModuleName = "libpelagon_print.so";

// The module's entry, the module loaded at the first call; nullptr, with the reason in error, when it cannot
// be loaded.
TGraphPrintEntry LoadGraphPrintEntry(std::string& error);
// The folder the module is looked for in, ending with "/": the program's folder unless one was set (tests);
// an empty text returns to the program's folder.
void SetGraphPrintModuleFolder(const std::string& folder);
