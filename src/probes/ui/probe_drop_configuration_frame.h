#pragma once
#include <string>

#include "framework/ui/system_element_form.h"

class CProbeDropConfiguration;
class CVerudUvizezApplication;
class QComboBox;
class QLabel;

// The choice of probe configuration and acquisition unit for one probe drop configuration. It edits the
// working copy that the edit dialog made; a choice reaches the copy as soon as the operator makes it, and
// Apply completes names still empty from the lists when the dialog closes with OK.
class TProbeDropConfigurationFrame : public TSystemElementFrame {
  Q_OBJECT

 public:
  // Without an owner; both lists filled and selected.
  TProbeDropConfigurationFrame(CProbeDropConfiguration* configuration, CVerudUvizezApplication* application);

  void Apply();

  // Selects every item whose text equals the name exactly, so the last of equal items stays selected; an
  // empty name or no match keeps the selection.
  static void SelectItemByText(QComboBox* combo, const std::string& name);
  // The selected item's text (Windows-1252); empty when nothing is selected.
  static std::string GetSelectedText(const QComboBox* combo);

  void ComboBoxProbeConfigurationChange();
  void ComboBoxDataAcquisitionDeviceChange();

  QLabel* LabelProbeConfigurationLabel;
  QComboBox* ComboBoxProbeConfiguration;
  QLabel* LabelDataAcquisitionDeviceLabel;
  QComboBox* ComboBoxDataAcquisitionDevice;

 private:
  CProbeDropConfiguration* configuration;
  CVerudUvizezApplication* application;
  bool filling = false;
};

// The dialog "Probe Drop Configuration" on a working copy: true after OK, with the choices stored in it.
bool EditProbeDropConfigurationInDialog(CProbeDropConfiguration& workingCopy, CVerudUvizezApplication* application);
