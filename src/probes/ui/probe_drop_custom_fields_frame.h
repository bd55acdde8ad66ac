#pragma once
#include <string>

#include <QWidget>

class CCustomFieldManager;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The screen on which the operator defines custom fields: one row per field of a list (name and default
// value) and the commands Add, Rename, Remove and Default Value, which change the list at once. The frame
// edits the list it is given and does not own it; it is made without a parent, and its host puts it where it
// belongs and calls FillList once.
class TCustomFieldsFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TCustomFieldsFrame(CCustomFieldManager& list, QWidget* parent = nullptr);

  // One row per field in list order; selects the first row and sets the buttons.
  void FillList();

  QLabel* LabelCustomFieldsExplanation;
  QPushButton* ButtonAddCustomField;
  QPushButton* ButtonRename;
  QPushButton* ButtonRemoveCustomField;
  QPushButton* ButtonCustomFieldDefaultValue;
  QTreeWidget* ListViewCustomFields;

 public slots:
  void ButtonAddCustomFieldClick() { AddCustomField(); }
  void ButtonRenameClick() { RenameCustomField(); }
  void ButtonRemoveCustomFieldClick() { RemoveCustomField(); }
  void ButtonCustomFieldDefaultValueClick() { EditDefaultValue(); }
  void ListViewCustomFieldsDblClick() { EditDefaultValue(); }

 private:
  void AddCustomField();
  void RenameCustomField();
  void RemoveCustomField();
  void EditDefaultValue();

  QTreeWidgetItem* SelectedRow() const;
  static std::string RowName(const QTreeWidgetItem* row);
  void SelectRow(QTreeWidgetItem* row);
  // Remove and Default Value while there are rows; Add as given.
  void SetButtons(bool offerAdd);
  bool BelowMaximum() const;

  CCustomFieldManager* list_;
};

// Edits a copy of the list in the "Custom Fields" dialog; the list takes every change only when the operator
// closes it with OK (true), and stays as it was after Cancel (false).
bool EditCustomFields(CCustomFieldManager& list);
