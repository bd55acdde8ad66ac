// The bare reference of the start-up time: a QMainWindow with a tree view of a few rows, shown maximized
// as the program shows its main window, then the event loop.
#include <QApplication>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QTreeView>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* tree = new QTreeView(&window);
  auto* model = new QStandardItemModel(tree);
  for (const char* name : {"Probe Drops", "Displays", "Messaging", "Location Input", "Data Acquisition Devices"})
    model->appendRow(new QStandardItem(name));
  tree->setModel(model);
  tree->setHeaderHidden(true);
  window.setCentralWidget(tree);
  window.resize(1007, 576);
  window.showMaximized();
  return app.exec();
}
