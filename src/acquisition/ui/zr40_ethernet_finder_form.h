#pragma once
#include <list>
#include <string>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

class CZR40EthernetFinder;
class CZR40EthernetManager;

// The operator's one-off discovery: networks to broadcast on, individual addresses and the two extra
// address sources. The finder's stored options are read, never written, here.
class TZR40EthernetFinderForm : public QDialog {
  Q_OBJECT

 public:
  TZR40EthernetFinderForm(CZR40EthernetFinder& finder, CZR40EthernetManager& manager, QWidget* parent = nullptr);

  void LoadNetworks();
  void ButtonAddIndividualIPAddressClick();
  void ButtonRemoveIndividualIPAddressClick();
  void ButtonClearIndividualIPAddressesClick();
  void ButtonSearchClick();
  // Adds a typed address as the Add button does; false (and the message) when it is no address.
  bool AddIndividualIPAddress(const std::string& typed);
  // The targets the Search button hands to the finder.
  std::list<std::string> BuildSearchList();
  // Its steps: the typed addresses, then the broadcast addresses of the checked networks.
  void AddIndividualIPAddresses(std::list<std::string>& list) const;
  void AddSelectedNetworks(std::list<std::string>& list) const;

  QLabel* LabelSelectLabel;
  QTreeWidget* ListView;
  QLabel* LabelManuallyEnterIPAddresses;
  QTreeWidget* ListViewIndividualIPAddresses;
  QPushButton* ButtonAddIndividualIPAddress;
  QPushButton* ButtonRemoveIndividualIPAddress;
  QPushButton* ButtonClearIndividualIPAddresses;
  QGroupBox* GroupBoxZR40AdditionalSearch;
  QCheckBox* CheckBoxSearchExistingZR40s;
  QCheckBox* CheckBoxSearchHardcodedZR40IPaddresses;
  QPushButton* ButtonSearch;
  QPushButton* ButtonCancel;

 private:
  CZR40EthernetFinder& finder;
  CZR40EthernetManager& manager;
};

// Shows a running search's progress and found count; closes when the search ends, Cancel stops it.
class TZR40EthernetFinderProgressDisplay : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPollMs = 200;

  explicit TZR40EthernetFinderProgressDisplay(CZR40EthernetFinder& finder, QWidget* parent = nullptr);
  static void ShowProgress(CZR40EthernetFinder& finder);

  void TimerTimer();
  void ButtonCancelClick();
  // The display has no close box and no cancel key: it ends by its tick or by its Cancel, which stops the
  // search first. Escape closing it would leave the search running behind the dialog.
  void reject() override {}

  QLabel* LabelFound;
  QProgressBar* ProgressBar;
  QPushButton* ButtonCancel;
  QTimer* Timer;

 private:
  CZR40EthernetFinder& finder;
};

void RegisterZR40EthernetFinderScreens();
