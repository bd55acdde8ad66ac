/*
 * Shows a list of custom fields as rows and lets the operator add, rename, remove and give
 * defaults to them. Each command changes the list first and then the matching row, so the two stay
 * in step without refilling. The row's first column is the key by which the field is found again.
 * EditCustomFields runs the frame on a copy, which makes Cancel possible although the commands act
 * at once.
 */
#include "probes/ui/probe_drop_custom_fields_frame.h"

#include <algorithm>

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_runtime_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "probes/probe_drop_custom_fields.h"

namespace {

constexpr const char* kUniqueNamePrompt = "Enter a unique name for the custom field";

// An input box whose Cancel answers with an empty text, like an empty entry.
std::string AskName(const char* caption, const std::string& initial) {
  std::string text = initial;
  // The callers take an empty answer as the wish to stop, so one test covers both Cancel and an
  // empty entry.
  return InputQueryText(caption, kUniqueNamePrompt, text) ? text : std::string();
}

void ShowDuplicateName(const std::string& name) {
  ShowMessage("There is already a custom field with the name \"" + name + "\". \nPlease enter a unique name.");
}

}  // namespace

TCustomFieldsFrame::TCustomFieldsFrame(CCustomFieldManager& list, QWidget* parent)
    : QWidget(parent), list_(&list) {
  resize(490, 210);
  setMinimumSize(490, 210);

  LabelCustomFieldsExplanation = new QLabel(
      QStringLiteral("Custom fields can be added to the probe drop information that is entered by the operator when a "
                     "probe drop is started."),
      this);
  QFont bold = LabelCustomFieldsExplanation->font();
  bold.setBold(true);
  LabelCustomFieldsExplanation->setFont(bold);
  LabelCustomFieldsExplanation->setWordWrap(true);
  FormDesign::Place(LabelCustomFieldsExplanation, 8, 7, 475, 26);
  // Two lines of the designed font fit 26 pixels; a wider substitute may need a third: the label takes what its
  // text needs and the controls below move down by as much.
  const int below = std::max(0, LabelCustomFieldsExplanation->heightForWidth(475) - 26);
  LabelCustomFieldsExplanation->resize(475, 26 + below);
  setMinimumSize(490, 210 + below);
  resize(490, 210 + below);

  ButtonAddCustomField = new QPushButton(QStringLiteral("Add..."), this);
  ButtonRename = new QPushButton(QStringLiteral("Rename..."), this);
  ButtonRemoveCustomField = new QPushButton(QStringLiteral("Remove"), this);
  ButtonCustomFieldDefaultValue = new QPushButton(QStringLiteral("Default Value..."), this);
  FormDesign::Place(ButtonAddCustomField, 8, 39 + below, 90, 25);
  FormDesign::Place(ButtonRename, 102, 39 + below, 90, 25);
  FormDesign::Place(ButtonRemoveCustomField, 197, 39 + below, 90, 25);
  FormDesign::Place(ButtonCustomFieldDefaultValue, 293, 39 + below, 90, 25);
  // A substitute font wider than the design's would cut a caption: such a button grows to show it whole and
  // the buttons right of it move along.
  int shift = 0;
  // Works from left to right and carries the growth along in shift. If Rename at x 102 needs 100
  // pixels instead of 90, it becomes 100 wide, shift becomes 10, and Remove moves from 197 to 207.
  for (QPushButton* button :
       {ButtonAddCustomField, ButtonRename, ButtonRemoveCustomField, ButtonCustomFieldDefaultValue}) {
    QRect place = button->geometry().translated(shift, 0);
    const int needed = button->sizeHint().width();
    if (needed > place.width()) {
      shift += needed - place.width();
      place.setWidth(needed);
    }
    button->setGeometry(place);
  }

  ListViewCustomFields = new QTreeWidget(this);
  ListViewCustomFields->setColumnCount(2);
  ListViewCustomFields->setHeaderLabels({QStringLiteral("Custom Field"), QStringLiteral("Default Value")});
  ListViewCustomFields->setColumnWidth(0, 100);
  ListViewCustomFields->setColumnWidth(1, 100);
  ListViewCustomFields->setRootIsDecorated(false);
  ListViewCustomFields->setItemsExpandable(false);
  ListViewCustomFields->setSelectionMode(QAbstractItemView::SingleSelection);
  ListViewCustomFields->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListViewCustomFields->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FormDesign::Place(ListViewCustomFields, 8, 72 + below, 279, 129);

  connect(ButtonAddCustomField, &QPushButton::clicked, this, &TCustomFieldsFrame::ButtonAddCustomFieldClick);
  connect(ButtonRename, &QPushButton::clicked, this, &TCustomFieldsFrame::ButtonRenameClick);
  connect(ButtonRemoveCustomField, &QPushButton::clicked, this, &TCustomFieldsFrame::ButtonRemoveCustomFieldClick);
  connect(ButtonCustomFieldDefaultValue, &QPushButton::clicked, this,
          &TCustomFieldsFrame::ButtonCustomFieldDefaultValueClick);
  connect(ListViewCustomFields, &QTreeWidget::itemDoubleClicked, this,
          &TCustomFieldsFrame::ListViewCustomFieldsDblClick);
}

void TCustomFieldsFrame::FillList() {
  // Rows are appended without clearing the view first, so a second call would show each field
  // twice.
  for (const CCustomField& field : *list_) {
    new QTreeWidgetItem(ListViewCustomFields, {ToQString(field.GetName()), ToQString(field.GetDefaultValue())});
  }
  if (ListViewCustomFields->topLevelItemCount() > 0) SelectRow(ListViewCustomFields->topLevelItem(0));
  SetButtons(BelowMaximum());
}

QTreeWidgetItem* TCustomFieldsFrame::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = ListViewCustomFields->selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}

std::string TCustomFieldsFrame::RowName(const QTreeWidgetItem* row) { return ToAnsiString(row->text(0)); }

void TCustomFieldsFrame::SelectRow(QTreeWidgetItem* row) {
  // Makes the row current as well as selected: the keyboard starts from the current row, while
  // SelectedRow reads the selection.
  ListViewCustomFields->setCurrentItem(row);
  row->setSelected(true);
  ListViewCustomFields->scrollToItem(row);
}

void TCustomFieldsFrame::SetButtons(bool offerAdd) {
  // Counts the rows of the view, not the fields of the list, so rows must be added or deleted
  // before this is called.
  const bool any = ListViewCustomFields->topLevelItemCount() > 0;
  ButtonRemoveCustomField->setEnabled(any);
  ButtonCustomFieldDefaultValue->setEnabled(any);
  ButtonAddCustomField->setEnabled(offerAdd);
}

bool TCustomFieldsFrame::BelowMaximum() const { return list_->GetCount() < CCustomFieldManager::GetMaximumCount(); }

void TCustomFieldsFrame::AddCustomField() {
  std::string name;
  // Asks until the name is free or the operator gives up. The list is touched after the loop, so
  // giving up leaves no trace.
  for (;;) {
    name = AskName("New custom field", "");
    if (name.empty()) return;
    if (!list_->NameExists(name)) break;
    ShowDuplicateName(name);
  }
  list_->AddField(name, "", "");
  SelectRow(new QTreeWidgetItem(ListViewCustomFields, {ToQString(name), QString()}));
  SetButtons(BelowMaximum());
}

void TCustomFieldsFrame::RenameCustomField() {
  QTreeWidgetItem* row = SelectedRow();
  if (!row) return;
  const std::string oldName = RowName(row);
  std::string newName;
  for (;;) {
    newName = AskName("Rename custom field", oldName);
    // An unchanged name must leave before the NameExists test, which would find the field's own
    // name and report it as a duplicate.
    if (newName.empty() || newName == oldName) return;
    if (!list_->NameExists(newName)) break;
    ShowDuplicateName(newName);
  }
  // The row changes only if the list accepted the new name; otherwise its text would no longer
  // find the field.
  if (list_->Rename(oldName, newName)) row->setText(0, ToQString(newName));
}

void TCustomFieldsFrame::RemoveCustomField() {
  QTreeWidgetItem* row = SelectedRow();
  if (!row) return;
  const std::string name = RowName(row);
  if (!ConfirmYesNo("Remove custom field: \"" + name + "\" ?")) return;
  // The list goes first: if it does not remove the field, the row stays too.
  if (!list_->Remove(name)) return;
  const int index = ListViewCustomFields->indexOfTopLevelItem(row);
  // The selection moves to the row below, or to the one above when the last row goes. With three
  // rows, removing index 0 selects index 1, and removing index 2 selects index 1. For a single row
  // there is no neighbour.
  QTreeWidgetItem* neighbour = ListViewCustomFields->topLevelItem(index + 1);
  if (!neighbour && index > 0) neighbour = ListViewCustomFields->topLevelItem(index - 1);
  if (neighbour) SelectRow(neighbour);
  // Deleting the item also takes it out of the tree. It must come after the neighbour was looked
  // up by index and before SetButtons counts the rows.
  delete row;
  // Any removal offers Add again, even on a list that a file filled beyond the maximum.
  SetButtons(true);
}

void TCustomFieldsFrame::EditDefaultValue() {
  QTreeWidgetItem* row = SelectedRow();
  if (!row) return;
  const auto field = list_->FindByName(RowName(row));
  if (field == list_->end()) return;
  std::string answer = field->GetDefaultValue();
  if (!InputQueryText("Custom field default value", "Enter a default value for the custom field", answer)) return;
  // A value that still was the default, or none at all, follows the new default.
  const bool valueWasDefault = field->GetValue() == field->GetDefaultValue();
  // The comparison above has to be made before the default is overwritten. With default and value
  // both "A", a new default "B" sets both to "B"; a value "X" typed by the operator stays "X".
  field->SetDefaultValue(answer);
  if (field->GetValue().empty() || valueWasDefault) field->SetValue(answer);
  row->setText(1, ToQString(answer));
}

bool EditCustomFields(CCustomFieldManager& list) {
  // The frame keeps a pointer to this copy, so the copy is declared first and outlives it. The
  // caller's list is assigned in one step after OK.
  CCustomFieldManager copy = list;
  TCustomFieldsFrame frame(copy);
  frame.FillList();
  if (!ShowControlInOkCancelDialog(&frame, "Custom Fields")) return false;
  list = copy;
  return true;
}
