/*
 * Shows the displays in a two-column list, name and type, with a column of buttons beside it, and
 * carries out adding, removing, configuring and renaming. The widget class lays out the controls,
 * while the controller class asks the manager to do the work and then brings the list up to date.
 * The type column is filled separately by WriteTypes, which has to run after the rows exist. Rows
 * and displays are matched by id, but the manager removes and renames by name.
 */
#include "displays/ui/display_manager_frame.h"

#include "foundation/ui/foundation_form_design.h"
#include "foundation/user_interaction.h"

TDisplayManagerFrame::TDisplayManagerFrame(CNavigableSystemComponentFrame* navigableCallbacks,
                                           CSystemComponentFrame* callbacks)
    : TNavigableSystemComponentFrame(navigableCallbacks, callbacks) {
  resize(700, 352);
  ListView->setGeometry(10, 10, 555, 332);
  ListView->setColumnCount(2);
  ListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
  ListView->setColumnWidth(0, 150);
  // The array gives the order from top to bottom: button i starts at 10 + 40 * i, so the eighth
  // starts at 290 and ends at 328. The tab order differs, with ButtonDefault last.
  QPushButton* buttons[] = {ButtonAdd,       ButtonRemove,  ButtonConfigure, ButtonRename,
                            ButtonSetDefault, ButtonDefault, ButtonMoveUp,    ButtonMoveDown};
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(11), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(700, 352)});
  for (int i = 0; i < 8; ++i) {
    buttons[i]->setFont(FormDesign::Tahoma(11, true));
    buttons[i]->setGeometry(570, 10 + 40 * i, 125, 38);
  }
  FormDesign::SetTabOrder({ListView, ButtonAdd, ButtonRemove, ButtonConfigure, ButtonRename, ButtonSetDefault,
                           ButtonMoveUp, ButtonMoveDown, ButtonDefault});
  FitButtons();
}

void TDisplayManagerFrame::SetType(int id, const QString& type) {
  // An id without a row is skipped.
  if (QTreeWidgetItem* row = RowOf(id)) row->setText(1, type);
}

CDisplayManagerFrame::CDisplayManagerFrame(CDisplayManager* manager) : Base(manager) { GetFrame(); }

void CDisplayManagerFrame::FocusList() { GetFrame()->ListView->setFocus(); }

void CDisplayManagerFrame::WriteTypes() {
  // The cast is unchecked, so GetFrame must return a TDisplayManagerFrame here.
  auto* widget = static_cast<TDisplayManagerFrame*>(GetFrame());
  for (auto it = manager->BeginConst(); it != manager->EndConst(); ++it)
    widget->SetType((*it)->GetId(), ToQt((*it)->GetTypeName()));
}

void CDisplayManagerFrame::FillList() {
  Base::FillList();
  // Each row is selected as it is added: the last display's row stays selected after the sort.
  int last = 0;
  for (auto it = manager->BeginConst(); it != manager->EndConst(); ++it) last = (*it)->GetId();
  // With no displays last stays 0, and no row is selected.
  if (last != 0) GetFrame()->SelectId(last);
  WriteTypes();
}

void CDisplayManagerFrame::OnAdd() {
  // The new display's row is appended and selected; the list is not sorted again.
  if (auto display = manager->NewElementInteractive()) {
    // The row has to exist before it can be selected and given its type. When no display comes
    // back, only the focus returns to the list.
    UpdateItem(*display);
    GetFrame()->SelectId(display->GetId());
    WriteTypes();
  }
  FocusList();
}

void CDisplayManagerFrame::OnRemove() {
  const int id = GetFrame()->SelectedId();
  const std::string name = manager->GetElementName(id);
  if (name.empty()) return;
  if (!::ConfirmYesNo("Remove " + name + "?")) return;
  // The row goes only after the manager reports success, so a failed removal leaves the display
  // listed.
  if (manager->RemoveWithFile(name)) GetFrame()->RemoveRow(id);
  FocusList();
}

void CDisplayManagerFrame::OnConfigure() {
  Base::OnConfigure();
  WriteTypes();
  FocusList();
}

void CDisplayManagerFrame::OnRename() {
  const int id = GetFrame()->SelectedId();
  const std::string name = manager->GetElementName(id);
  if (name.empty()) return;
  // Only the renamed display's row changes; the rows are not sorted again.
  if (auto display = manager->RenameInteractive(name)) {
    UpdateItem(*display);
    // The id read before the rename still finds the row, since only the name changes. When no
    // display comes back, the list, selection and focus are left alone.
    GetFrame()->SelectId(id);
    WriteTypes();
    FocusList();
  }
}

bool CDisplayManagerFrame::ConfirmReplaceWithDefaultSet() { return ::ConfirmYesNo(kReplaceQuestion); }
