// Saves a picture of the table window (the data tabulator over a small drop of twelve records) for the notes
// and the manual: pelagon_table-screenshot OUTPUT.png. Runs offscreen unless QT_QPA_PLATFORM says otherwise
// (under Xvfb it shows what an operator sees). Exits 0 when the picture was written.
#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QString>

#include "dataset/artifacts_data_id.h"
#include "displays/display_test_support.h"
#include "displays/ui/display_screens_qt.h"
#include "displays/veruduvizez_display_factory.h"
#include "framework/screen_registry.h"
#include "framework/ui/system_element_form.h"
#include "platform/qt/guarded_application.h"

namespace DataId = VerudUvizez::DataId;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::qt::GuardedApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");

  QMdiArea area;
  area.resize(900, 700);
  area.show();
  RegisterFrameworkScreens(&area);
  RegisterDisplayScreens();
  bool saved = false;
  {
    CTestDataSetManager manager;
    CTableDataSet drop("Drop 1");
    for (int i = 0; i < 12; ++i)
      drop.AddRecord(i * 0.5, {{DataId::AcquisitionTime, i * 0.5}, {DataId::Depth, i * 6.5},
                               {DataId::Temperature, 21.5 - i}});
    manager.Add(&drop);
    CVerudUvizezDisplayFactory factory(&manager);
    auto display = factory.CreateByTypeId(2003);
    display->SetName("Tabular Verud Uvizez Data");
    display->Show();
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    saved = area.grab().save(QString::fromLocal8Bit(argv[1]));
    display->DestroyWindow();
    QApplication::processEvents();
  }
  UnregisterDisplayScreens();
  CScreenRegistry::Clear();
  if (!saved) std::fprintf(stderr, "could not write %s\n", argv[1]);
  return saved ? 0 : 1;
}
