#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include "framework/screen_registry.h"

// The "New " dialog: the name and the kind of a new element. Only letters, digits, blanks and - . _ ~
// can be typed into the name; pasted text is not filtered (NewElementInteractive refuses a name that
// cannot be a file's).
class TNewSystemElementForm : public QDialog, public CNewElementDialog {
  Q_OBJECT

 public:
  explicit TNewSystemElementForm(QWidget* parent = nullptr);
  void AddType(const std::string& name, int kindId) override;
  bool Execute() override;
  std::string GetName() const override;
  int GetSelectedType() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Escape does nothing here: only the Cancel button cancels.
  void keyPressEvent(QKeyEvent* event) override;

 public:

  QLineEdit* EditName;
  QComboBox* ComboBox;
};
