#pragma once
#include <list>
#include <string>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>

#include "acquisition/management/zr40_manager.h"
#include "framework/ui/system_component_list.h"

class CZR40ManagerFrame;

// The manager's list with its buttons, the start-up discovery options and the networks to search.
class TZR40ManagerFrame : public TSystemComponentFrame {
  Q_OBJECT

 public:
  // Where legacy USB units cannot be used, their box says where they can.
  static constexpr const char* kLegacySuffix = " (only available on the 32-bit version of Windows)";

  explicit TZR40ManagerFrame(CZR40ManagerFrame* callbacks, QWidget* parent = nullptr);

  void LoadOptions();
  void FillNetworkList();
  void ButtonSearchNowClick();
  void ButtonEnableDisableClick();

  QPushButton* ButtonEnableDisable;
  QPushButton* ButtonSearchNow;
  QLabel* LabelAvailableZR40sInstructions;
  QGroupBox* GroupBoxZR40AdditionalSearch;
  QCheckBox* CheckBoxSearchForZR40USBs;
  QCheckBox* CheckBoxSearchForZR40LegacyUSBs;
  QCheckBox* CheckBoxSearchExistingZR40Ethernets;
  QCheckBox* CheckBoxSearchZR40HardcodedAddresses;
  QCheckBox* CheckBoxSearchForZR60Serial;
  QCheckBox* CheckBoxPerformSelfTest;
  QLabel* LabelNetworksLabel;
  QTreeWidget* ListViewNetworks;

  // Appends the broadcast address of every checked network, top to bottom, that the list does not hold yet.
  void GetCheckedNetworkAddresses(std::list<std::string>& targets) const;

 private:
  void ShowLegacyUSBAvailability();
  void ListViewNetworksItemChecked(QTreeWidgetItem* row);
  QCheckBox* MakeCheckBox(const char* caption, int y);

  CZR40ManagerFrame* callbacks;
  bool fillingNetworks = false;
};

// The manager's list frame: rows of units with their type, the options reloaded before each dialog, and
// the rows a search adds while the list is open. It is also the unit list's own frame (the list frame made
// for acquisition units): the shared list frame refills and re-sorts its rows after a rename or a new
// default, where the unit list keeps every row in place and sorts only when it is filled.
class CZR40ManagerFrame : public CSystemComponentFrameImpl<CZR40, CZR40Manager, TZR40ManagerFrame>,
                          public CZR40ManagerFrameRows {
  using Base = CSystemComponentFrameImpl<CZR40, CZR40Manager, TZR40ManagerFrame>;

 public:
  explicit CZR40ManagerFrame(CZR40Manager* manager);

  CZR40Manager& GetManager() { return *manager; }
  TZR40ManagerFrame* GetManagerFrame() { return static_cast<TZR40ManagerFrame*>(GetFrame()); }
  std::string GetSelectedName() { return manager->GetElementName(GetFrame()->SelectedId()); }

  void FillList() override;
  void ShowInCloseDialog() override;
  bool ShowInOKCancelDialog() override;
  void OnAdd() override;
  void OnRemove() override;
  void OnConfigure() override;
  void OnRename() override;
  void OnMakeDefault() override;
  void AddRow(CZR40& unit) override;
  void RefreshRow(CZR40& unit) override;
  // The row that holds the unit of that run-time id, or of that name; null when there is none.
  QTreeWidgetItem* FindRow(int id) const;
  QTreeWidgetItem* FindRowByName(const std::string& name) const;
  // The row's type text from the unit (its caption is the list's); the row becomes the selected one.
  void UpdateRow(CZR40& unit, QTreeWidgetItem* row);
  // The row of the id goes; the row below it, else the one above it, is selected and scrolled into view.
  void RemoveRow(int id);

 protected:
  TZR40ManagerFrame* CreateFrameWidget() override { return new TZR40ManagerFrame(this); }
};

// Registers the manager's list frames and the discovery dialog.
void RegisterZR40ManagerScreens();
