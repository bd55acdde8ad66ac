#pragma once
#include "framework/ui/system_component_list.h"
#include "probes/probe_drop_configuration.h"
#include "probes/probe_drop_configuration_manager.h"

class TCustomFieldsFrame;
class TProbeDropNamingFrame;
class TFrameLocationLatitude;
class TFrameLocationLongitude;
class TFrameLocationOceanDepth;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

// The list of probe drop configurations with, below it, the settings that every drop shares: the startup
// mode, the display defaults, the naming settings, the default drop information, the custom information
// fields and the location entry. The tabs show the manager's settings after LoadSettings and reach the
// manager only through SaveSettings; the naming and custom fields frames edit their objects directly.
class TProbeDropConfigurationManagerFrame : public TSystemComponentFrame {
  Q_OBJECT

 public:
  TProbeDropConfigurationManagerFrame(CProbeDropConfigurationManager* manager, CSystemComponentFrame* callbacks);
  ~TProbeDropConfigurationManagerFrame() override;

  void LoadSettings();
  void SaveSettings();

  void RadioButtonEnterDefaultLocationClick();
  void RadioButtonLaunchLocationClick();
  void RadioButtonDeploymentLocationClick();

  QTabWidget* PageControl;
  QWidget* TabSheetStartup;
  QWidget* TabSheetDisplay;
  QWidget* TabSheetNaming;
  QWidget* TabSheetDefaultInfo;
  QWidget* TabSheetCustomFields;
  QWidget* TabSheetLocation;

  QRadioButton* RadioButtonSelectEachTime;
  QRadioButton* RadioButtonSelectEverything;
  QRadioButton* RadioButtonSelectDefault;

  QComboBox* ComboBoxDefaultUnits;
  QComboBox* ComboBoxDefaultDataFormat;
  QCheckBox* CheckBoxDefaultShowDisplayGraphical;
  QCheckBox* CheckBoxDefaultShowTabularDisplay;
  QCheckBox* CheckBoxDefaultShowProbeDropStatus;

  QLineEdit* EditDefaultOperatorName;
  QLineEdit* EditProbeSerialNumber;
  QPlainTextEdit* Memo;

  QRadioButton* RadioButtonEnterDefaultLocation;
  QRadioButton* RadioButtonLaunchLocation;
  QRadioButton* RadioButtonDeploymentLocation;
  TFrameLocationLatitude* FrameLatitude;
  TFrameLocationLongitude* FrameLongitude;
  TFrameLocationOceanDepth* FrameOceanDepth;
  TProbeDropNamingFrame* FrameNaming;
  TCustomFieldsFrame* FrameCustomFields;

 private:
  void EnableLocationFields(bool enabled);

  CProbeDropConfigurationManager* manager;
  CSystemComponentFrame* callbacks;
};

// The list frame of the probe drop configurations: the shared list behaviour, the probe configuration and
// acquisition unit of each configuration in the row's columns, and the settings tabs loaded with the list and
// stored when the frame is applied.
class CProbeDropConfigurationManagerFrame
    : public CSystemComponentListFrame<CProbeDropConfiguration, CProbeDropConfigurationManager,
                                       TProbeDropConfigurationManagerFrame> {
 public:
  explicit CProbeDropConfigurationManagerFrame(CProbeDropConfigurationManager* manager);

  TProbeDropConfigurationManagerFrame* GetFrame() override {
    CSystemComponentListFrame::GetFrame();
    return frame;
  }

  // The rows in collection order, sorted by caption, then the settings tabs.
  void FillList() override;
  void ApplyChanges() override;

 protected:
  // The row filler (FillListItem) of this list: its second and third cells are the probe configuration and
  // the unit, where the shared row has the type.
  void ShowElement(CProbeDropConfiguration& configuration, QTreeWidgetItem* item) override;
  TProbeDropConfigurationManagerFrame* CreateFrameWidget() override;

 private:
  void SortByCaption();
};
