#pragma once
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

#include "displays/tables/datatabulator_configuration.h"

// "Data Selector": the interval of Specific Intervals, in the basis column's unit, with the type of data, the
// allowed range and the unit shown. OK takes only an interval in range that the handler accepts; any other
// answer stays in the form with a message that says why.
class TRowHandlerForSpecificIntervalsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRowHandlerForSpecificIntervalsForm(CRowHandlerForSpecificIntervals& handler, QWidget* parent = nullptr);
  // Runs the dialog; true when the operator accepted an interval, which the handler then holds.
  bool Execute() { return exec() == QDialog::Accepted; }
  // Checks the edit; true (handler changed) when the interval was taken.
  bool ApplyInterval();

  QLabel* LabelDataType;
  QLabel* LabelRange;
  QLabel* LabelUnits;
  QLineEdit* EditInterval;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  // The basis, its range and unit, and the handler's interval in the shown unit.
  void LoadControls();
  // The typed interval in the shown unit; false with the reason.
  bool ReadInterval(double& entry);
  // The interval in the base unit against the allowed range; false with the reason.
  bool CheckInterval(double base);

  CRowHandlerForSpecificIntervals& handler;
};

// "User Defined Levels": levels added one at a time (Add, or Enter in the entry), listed in ascending order
// in the basis column's unit, removed or cleared; the handler gets the list on OK only.
class TRowHandlerForUserDefinedIntervalsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TRowHandlerForUserDefinedIntervalsForm(CRowHandlerForUserDefinedIntervals& handler,
                                                  QWidget* parent = nullptr);
  // Runs the dialog; true on OK, the handler then holding the dialog's levels.
  bool Execute() { return exec() == QDialog::Accepted; }
  // The entry, checked like an interval, joins the list; false (with the reason, if any) when it did not.
  bool ButtonAddClick();
  void ButtonRemoveClick();
  void ButtonClearClick();
  // Hands the list to the handler; false while the entry still holds a level not added.
  bool StoreLevels();

  QLabel* LabelDataType;
  QLabel* LabelRange;
  QLabel* LabelUnits;
  QLineEdit* EditEntry;
  QPushButton* ButtonAdd;
  QListWidget* ListBox;
  QPushButton* ButtonRemove;
  QPushButton* ButtonClear;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  // The basis, its range and unit, and the handler's levels.
  void LoadControls();
  void RefreshLevelList();
  // The typed level in the shown unit, then in the base unit against the allowed range; false with the reason.
  bool ReadEntry(double& entry);
  bool CheckEntry(double base);

  CRowHandlerForUserDefinedIntervals& handler;
  std::vector<double> levels;  // base unit, ascending, no repeats once refreshed
};

// The table's configuration on a working copy: basis column, data columns and their order, the data
// selector (row handler) and its settings, each written into the copy as it changes. A frame: the OK/Cancel
// dialog is built round it when it is shown, and its OK hands the whole copy back.
class TDataTabulatorConfigurationForm : public QWidget {
  Q_OBJECT

 public:
  explicit TDataTabulatorConfigurationForm(CDataTabulatorConfiguration& configuration, QWidget* parent = nullptr);
  // The working copy, for the tests alone: they check what each control wrote into it before OK.
  CDataTabulatorConfiguration& WorkingCopy() { return copy; }
  // The dialog over a working copy made afresh from the edited configuration; true when OK replaced the
  // configuration with it.
  bool ShowInDialog();
  // Every control from the working copy.
  virtual void LoadFromConfiguration();
  // The working copy into the edited configuration.
  virtual void StoreToConfiguration();

  QComboBox* ComboBasis;
  // The basis column's settings, written to the working copy as they change.
  QComboBox* ComboBasisFormat;
  QComboBox* ComboBasisUnit;
  QLineEdit* EditBasisWidth;
  QPushButton* ButtonBasisWidthDefault;
  QLineEdit* EditBasisHeader;
  QLineEdit* EditBasisMissingText;
  QListWidget* ListAvailable;
  QListWidget* ListColumns;
  QLabel* LabelColumns;
  QPushButton* ButtonAdd;
  QPushButton* ButtonRemove;
  QPushButton* ButtonUp;
  QPushButton* ButtonDown;
  // The selected data column's settings, written to the working copy as they change.
  QComboBox* ComboFormat;
  QComboBox* ComboUnit;
  QLineEdit* EditWidth;
  QPushButton* ButtonWidthDefault;
  QLineEdit* EditHeader;
  QLineEdit* EditMissingText;
  QLabel* LabelColumnFormat;
  QLabel* LabelColumnUnits;
  QLabel* LabelColumnHeader;
  QLabel* LabelColumnWidth;
  QLabel* LabelMissingDataIdentifier;
  QComboBox* ComboDataSelector;
  QPushButton* ButtonConfigureSelector;
  QGroupBox* GroupBoxDataInterval;

 private:
  int SelectedColumnId() const;
  // After a move: the selected item goes to its column's new place and stays selected, nothing refilled.
  void MoveSelectedColumnItem();
  void SelectorChanged();
  // The basis element list, then the basis column's settings.
  void LoadBasisColumn();
  void ShowBasisSettings();
  void FillBasisFormats();
  void FillBasisUnits();
  void ShowBasisHeader();
  void FillDataColumns();
  void FillAvailableData();
  void FillDataSelector();
  // The selected data column's settings, the column controls enabled while one is selected.
  void ShowActiveColumn();
  void EnableColumnControls(bool enabled);
  void WidthTyped(QLineEdit* edit, bool basis);

  bool loading = false;

  CDataTabulatorConfiguration* target;
  CDataTabulatorConfiguration copy;
};

// A dialog of its own (not a frame placed in a dialog shell): the one class is the configuration's editor.
using TDataTabulatorConfigurationFrame = TDataTabulatorConfigurationForm;

bool ShowIntervalsForm(CRowHandlerForSpecificIntervals& handler);
bool ShowLevelsForm(CRowHandlerForUserDefinedIntervals& handler);
bool ShowTableConfiguration(CDataTabulatorConfiguration& configuration);
// Reads a number typed by the operator, with the system's decimal separator; false when it is none.
bool ParseOperatorNumber(const QString& text, double& value);
