// The printing module of the graphs (libpelagon_print.so): the only code that links the printing library.
// The program loads it when the operator first prints (displays/ui/graph_print.h).
#include <QPrintDialog>
#include <QPrinter>

#include <type_traits>

#include "displays/ui/graph_print.h"

extern "C" __attribute__((visibility("default"))) void PelagonGraphPrintWithDialog(QWidget* parent,
                                                                                  const CGraphPrintJob& job) {
  QPrinter printer;
  QPrintDialog dialog(&printer, parent);
  if (dialog.exec() != QDialog::Accepted) return;
  printer.setDocName(job.documentName);
  job.paintPage(printer, printer.resolution());
}

// The entry keeps the type the program calls it by.
static_assert(std::is_same_v<decltype(&PelagonGraphPrintWithDialog), TGraphPrintEntry>);
