#pragma once
// Saves a widget's picture as NAME.png when PELAGON_SCREENSHOT_DIR names a folder, so that a person can look
// at what a test saw; without it, nothing is written.
#include <cstdlib>

#include <QLatin1Char>
#include <QLatin1String>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace test_support {

inline void SaveScreenshot(QWidget& widget, const char* name) {
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
    widget.grab().save(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name) + ".png");
}

}  // namespace test_support
