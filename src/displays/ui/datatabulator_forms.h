#pragma once
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include "displays/tables/datatabulator_configuration.h"

// The interval of Specific Intervals, in the basis column's unit. OK takes only an interval the handler
// accepts; any other answer stays in the form with a message that says why.
class TSpecificIntervalsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSpecificIntervalsForm(CRowHandlerForSpecificIntervals& handler, QWidget* parent = nullptr);
  // Checks the edit; true (handler changed) when the interval was taken.
  bool TakeInterval();

  QLabel* LabelInterval;
  QLineEdit* EditInterval;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  CRowHandlerForSpecificIntervals& handler;
};

// The levels of User Defined Levels, one per line, in the basis column's unit.
class TUserDefinedLevelsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TUserDefinedLevelsForm(CRowHandlerForUserDefinedIntervals& handler, QWidget* parent = nullptr);
  bool TakeLevels();

  QPlainTextEdit* EditLevels;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  CRowHandlerForUserDefinedIntervals& handler;
};

// The table's configuration on a working copy: basis column, data columns and their order, the data
// selector (row handler) and its settings. OK hands the whole copy back.
class TDataTabulatorConfigurationForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDataTabulatorConfigurationForm(const CDataTabulatorConfiguration& configuration,
                                           QWidget* parent = nullptr);
  CDataTabulatorConfiguration& WorkingCopy() { return copy; }
  void FillColumns();

  QComboBox* ComboBasis;
  QListWidget* ListAvailable;
  QListWidget* ListColumns;
  QPushButton* ButtonAdd;
  QPushButton* ButtonRemove;
  QPushButton* ButtonUp;
  QPushButton* ButtonDown;
  // The selected data column's settings, written to the working copy as they change.
  QComboBox* ComboFormat;
  QComboBox* ComboUnit;
  QSpinBox* EditWidth;
  QPushButton* ButtonWidthDefault;
  QLineEdit* EditHeader;
  QLineEdit* EditMissingText;
  QComboBox* ComboDataSelector;
  QPushButton* ButtonConfigureSelector;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  int SelectedColumnId() const;
  void SelectorChanged();
  void LoadColumnEditors();

  bool loading = false;

  CDataTabulatorConfiguration copy;
};

bool ShowIntervalsForm(CRowHandlerForSpecificIntervals& handler);
bool ShowLevelsForm(CRowHandlerForUserDefinedIntervals& handler);
bool ShowTableConfiguration(CDataTabulatorConfiguration& configuration);
// Reads a number typed by the operator ("." or "," as decimal separator); false when it is none.
bool ParseOperatorNumber(const QString& text, double& value);
