/*
 * Shows the probe configurations in a four-column list and keeps its rows current after an add or
 * a configure. A full fill and a single-row refresh both go through FillRow, so a row looks the
 * same whichever way it was written. The screens object at the end hands this list to the core,
 * either as a frame or as a dialog, once it has been registered.
 */
#include "probes/ui/probe_configuration_manager_frame.h"

#include <algorithm>

#include <QHeaderView>
#include <vector>

#include "dataset/artifacts_interface.h"
#include "foundation/ui/foundation_column_widths.h"
#include "foundation/ui/foundation_ui_text.h"

TProbeConfigurationManagerFrame::TProbeConfigurationManagerFrame(CSystemComponentFrame* callbacks, QWidget* parent)
    : TSystemComponentFrame(callbacks, parent), callbacks(callbacks) {
  resize(700, 280);
  setMinimumSize(700, 280);
  ListView->setGeometry(10, 6, 554, 267);
  QFont listFont = ListView->font();
  listFont.setPixelSize(13);
  ListView->setFont(listFont);
  ListView->setColumnCount(4);
  ListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Probe Class"), QStringLiteral("Terminal Depth"),
                             QStringLiteral("Available Data")});
  // The designed widths; a heading that a wider substitute font would cut widens its column to show it whole.
  // The list keeps its size: what its columns need beyond it scrolls sideways.
  const int widths[] = {191, 85, 100, 180};
  for (int column = 0; column < 4; ++column)
    ListView->setColumnWidth(column, ColumnWidthFittingHeading(*ListView->header(), column, widths[column]));
  QPushButton* buttons[] = {ButtonAdd, ButtonRemove, ButtonConfigure, ButtonRename, ButtonSetDefault};
  // Button tops fall at 10, 50, 90, 130 and 170, leaving 2 pixels between neighbours.
  for (int i = 0; i < 5; ++i) buttons[i]->setGeometry(570, 10 + 40 * i, 125, 38);
}

CProbeConfigurationManagerFrame::CProbeConfigurationManagerFrame(CProbeConfigurationManager* manager)
    : Base(manager) {
  GetFrame();
}

std::string CProbeConfigurationManagerFrame::TerminalDepthColumnText(CProbeConfiguration& configuration) {
  // Tested before the depth is formatted, so that the no-termination value never appears as a
  // number.
  if (configuration.IsTerminationDisabled()) return "none";
  return FixedValueText(configuration.GetTerminalDepth(), 0);
}

void CProbeConfigurationManagerFrame::ShowElement(CProbeConfiguration& configuration, QTreeWidgetItem* row) {
  if (!row) return;
  // The base must write first: the cells set below replace what it puts in columns 1 to 3, while
  // the caption in column 0 stays its own.
  Base::ShowElement(configuration, row);
  row->setText(1, ToQString(configuration.GetProbeFamilyName()));
  row->setText(2, ToQString(TerminalDepthColumnText(configuration)));
  row->setText(3, ToQString(configuration.GetAvailableDataText()));
}

void CProbeConfigurationManagerFrame::FillRow(CProbeConfiguration& configuration) {
  UpdateItem(configuration);
  // Column settings are applied again with each row, so a refresh of one row ends with the same
  // layout as a full fill.
  KeepDesignedColumnWidths(*frame->ListView);
  frame->ListView->header()->setStretchLastSection(false);
}

void CProbeConfigurationManagerFrame::FillList() {
  // Without this, filling a second time would list every configuration twice.
  GetFrame()->ListView->clear();
  // The user rows in the list's caption order (locale-aware, as the operator reads them).
  std::vector<CProbeConfigurationManager::ConfigurationPtr> users(manager->BeginConst(), manager->EndConst());
  const std::string defaultName = manager->GetDefaultElementName();
  // The default marker is part of the sort key, so rows are ordered by the text on display rather
  // than by the bare name.
  const auto caption = [&defaultName](const CProbeConfigurationManager::ConfigurationPtr& c) {
    const std::string name = c->GetName();
    return ToQString(name == defaultName ? name + " (default)" : name);
  };
  // Only the local vector is reordered, not the manager's sequence; equal captions keep the
  // manager's order.
  std::stable_sort(users.begin(), users.end(), [&caption](const auto& a, const auto& b) {
    return QString::localeAwareCompare(caption(a), caption(b)) < 0;
  });
  for (const auto& configuration : users) FillRow(*configuration);
  for (const auto& builtIn : manager->GetBuiltInConfigurations()) FillRow(*builtIn);
  // An empty list has no item 0, and then nothing is selected.
  if (QTreeWidgetItem* first = frame->ListView->topLevelItem(0)) {
    frame->ListView->setCurrentItem(first);
    first->setSelected(true);
  }
}

void CProbeConfigurationManagerFrame::FillSelectedRow() {
  // When the selected id matches no configuration, the list is left as it is.
  if (auto configuration = manager->FindById(GetFrame()->SelectedId())) FillRow(*configuration);
}

void CProbeConfigurationManagerFrame::OnAdd() {
  // A selection that differs after the base call is the sign that a row was added; if it is
  // unchanged, no row is rewritten.
  const int before = GetFrame()->SelectedId();
  Base::OnAdd();
  if (frame->SelectedId() != before) FillSelectedRow();
  frame->ListView->setFocus();
}

void CProbeConfigurationManagerFrame::OnConfigure() {
  Base::OnConfigure();
  // Must follow the base call, so that the row shows the settings as they stand after configuring.
  FillSelectedRow();
}

namespace {

class CProbeConfigurationScreensQt : public CProbeConfigurationScreens {
 public:
  CSystemComponentFrame* CreateManagerFrame(CProbeConfigurationManager& manager) override {
    // No pointer to the new frame is kept here, so its lifetime is in the receiver's hands.
    return new CProbeConfigurationManagerFrame(&manager);
  }
  void ShowManager(CProbeConfigurationManager& manager) override {
    // The frame lives on the stack and goes when the dialog call returns.
    CProbeConfigurationManagerFrame frame(&manager);
    frame.ShowInCloseDialog();
  }
};

// Static, so the pointer given out on registration stays valid after the registering function
// returns.
CProbeConfigurationScreensQt probeConfigurationScreens;

}  // namespace

void RegisterProbeConfigurationScreens() { SetProbeConfigurationScreens(&probeConfigurationScreens); }

void UnregisterProbeConfigurationScreens() {
  // Clears the registration only when it is this object's own; screens set by other code stay in
  // place.
  if (GetProbeConfigurationScreens() == &probeConfigurationScreens) SetProbeConfigurationScreens(nullptr);
}
