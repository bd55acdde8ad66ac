#pragma once
#include <string>

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class CVerudUvizezDataAcquisitionDevicesImpl;

// The operator picks one acquisition unit from all units the program knows.
class TOceanDeviceSelectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TOceanDeviceSelectForm(CVerudUvizezDataAcquisitionDevicesImpl& devices, QWidget* parent = nullptr);
  void LoadDevices();

  QTreeWidget* ListView;
  QLabel* LabelSelectedLabel;
  QLabel* LabelSelected;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  void ListViewSelectItem();

  CVerudUvizezDataAcquisitionDevicesImpl& devices;
};

// Shows the form; true with the chosen unit's name when the operator pressed OK with a row selected.
bool SelectDataAcquisitionDevice(CVerudUvizezDataAcquisitionDevicesImpl& devices, std::string& name);
