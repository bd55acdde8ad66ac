#include "displays/ui/display_manager_frame.h"

#include "foundation/user_interaction.h"

TDisplayManagerFrame::TDisplayManagerFrame(CNavigableSystemComponentFrame* navigableCallbacks,
                                           CSystemComponentFrame* callbacks)
    : TNavigableSystemComponentFrame(navigableCallbacks, callbacks) {
  resize(700, 352);
  ListView->setGeometry(10, 10, 555, 332);
  ListView->setColumnCount(2);
  ListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
  ListView->setColumnWidth(0, 150);
  QPushButton* buttons[] = {ButtonAdd,       ButtonRemove,  ButtonConfigure, ButtonRename,
                            ButtonSetDefault, ButtonDefault, ButtonMoveUp,    ButtonMoveDown};
  for (int i = 0; i < 8; ++i) buttons[i]->setGeometry(570, 10 + 40 * i, 125, 38);
  FitButtons();
}

void TDisplayManagerFrame::SetType(int id, const QString& type) {
  if (QTreeWidgetItem* row = RowOf(id)) row->setText(1, type);
}

CDisplayManagerFrame::CDisplayManagerFrame(CDisplayManager* manager) : Base(manager) { GetFrame(); }

void CDisplayManagerFrame::WriteTypes() {
  auto* widget = static_cast<TDisplayManagerFrame*>(GetFrame());
  for (auto it = manager->BeginConst(); it != manager->EndConst(); ++it)
    widget->SetType((*it)->GetId(), ToQt((*it)->GetTypeName()));
}

void CDisplayManagerFrame::FillList() {
  Base::FillList();
  WriteTypes();
}

void CDisplayManagerFrame::OnAdd() {
  Base::OnAdd();
  WriteTypes();
}

void CDisplayManagerFrame::OnConfigure() {
  Base::OnConfigure();
  WriteTypes();
}

void CDisplayManagerFrame::OnRename() {
  Base::OnRename();
  WriteTypes();
}

bool CDisplayManagerFrame::ConfirmReplaceWithDefaultSet() { return ::ConfirmYesNo(kReplaceQuestion); }
