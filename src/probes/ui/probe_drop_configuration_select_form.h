#pragma once
#include <string>

#include <QDialog>

class CProbeDropConfigurationManager;
class QLabel;
class QListWidget;
class QPushButton;

// The modal dialog in which the operator picks the probe drop configuration of a new drop. It lists the
// manager's configurations and shows the probe configuration and acquisition unit of the selected one, which
// "Update Selected Configuration" edits in place.
class TProbeDropConfigurationSelectForm : public QDialog {
  Q_OBJECT

 public:
  // Without an owner; the list is filled once, here.
  explicit TProbeDropConfigurationSelectForm(CProbeDropConfigurationManager* manager);

  // True when the form was closed with OK.
  bool Execute();
  // The selected line (Windows-1252); empty when no line is selected.
  std::string GetSelectedName() const;

  void UpdateLabels();
  void ListBoxClick() { UpdateLabels(); }
  void ButtonUpdateSelectedClick();

  QListWidget* ListBox;
  QLabel* LabelProbeConfigurationNameLabel;
  QLabel* LabelProbeConfigurationName;
  QLabel* LabelDataAcquisitionDeviceLabel;
  QLabel* LabelDataAcquisitionDevice;
  QPushButton* ButtonUpdateSelected;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  CProbeDropConfigurationManager* manager;
};
