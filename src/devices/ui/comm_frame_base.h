#pragma once
#include <QString>
#include <QWidget>

class QBoxLayout;
class QComboBox;
class QDialog;
class QPushButton;

// The base of every settings frame of the communication configurations: bound to one configuration when it
// is made, it shows that configuration's values and writes them back through its setters.
class TCommFrameBase : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  virtual void FillFromConfiguration() = 0;
  // False (after telling the operator) when a field holds no acceptable value; nothing is stored then.
  virtual bool StoreToConfiguration() = 0;
  virtual void EnableControls() {}
  virtual void DisableControls() {}
};

// Selects the item that carries object; a value that no item carries is added as an item of its own (with
// text) and selected. Left to the earlier selection, OK would replace the stored value with that item's (a
// configured port 25 stored as port 20), a setting nobody chose.
void SelectOrAddObject(QComboBox* combo, int object, const QString& text);

// Tells the operator why a value was refused (through the program's message box).
void ShowCommMessage(const char* text);

// Adds the right-aligned "OK" (default) and "Cancel" row of a settings dialog to layout, wired to accept
// and reject.
void AddOkCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);
