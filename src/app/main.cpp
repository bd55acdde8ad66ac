#include <clocale>

#include <QMainWindow>

#include "platform/qt/guarded_application.h"

int main(int argc, char** argv) {
  platform::qt::GuardedApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Pelagon"));
  window.resize(1024, 700);
  window.show();
  return app.exec();
}
