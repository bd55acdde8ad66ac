/*
 * Tries the candidates in order of precedence; the main window found last may be a hidden one.
 */
#include "foundation/ui/foundation_dialog_owner.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

QWidget* DialogOwner() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(widget)) return widget;
  return nullptr;
}
