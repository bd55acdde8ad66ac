#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <string>

#include "messaging/formats/nmea0183.h"
#include "messaging/formats/pelagon_ascii.h"
#include "messaging/formats/pelagon_binary.h"
#include "messaging/ui/basictext_configuration_form.h"
#include "messaging/ui/basictext_container_frame.h"

// The transmission page of a profile format, its captions worded with the format's own names.
class TVerudUvizezBasicTextMessagingConfigurationForm : public TBasicTextMessagingConfigurationForm {
  Q_OBJECT

 public:
  explicit TVerudUvizezBasicTextMessagingConfigurationForm(CBasicTextMessaging& service, QWidget* parent = nullptr);

 protected:
  struct TPages {
    QComboBox* display;
    QStackedWidget* pages;
    QGroupBox* generation;
  };
  // Puts the transmission page behind a "Message Generation" page for the format's own settings, the two
  // chosen with a drop-down list; the caller fills the generation group. This form adds no control of its
  // own: the ASCII, FM 63 and SEAS 2000 forms, whose pages are built alike, each call it for theirs.
  TPages AddMessageGenerationPage();
};

// The list of a profile format's probe drops, one row per drop with its drop attributes.
class TVerudUvizezBasicTextMessagingContainerFrame : public TBasicTextMessagingContainerFrame {
  Q_OBJECT

 public:
  using TBasicTextMessagingContainerFrame::TBasicTextMessagingContainerFrame;
  std::string GetDataSetIdColumnText(CDataSet* dataSet) override;
  std::string GetSerialNumberColumnText(CDataSet* dataSet) override;
  std::string GetStatusColumnText(CDataSet* dataSet) override;
  std::string GetLaunchTimeColumnText(CDataSet* dataSet) override;
  std::string GetPartNumberColumnText(CDataSet* dataSet) override;
  std::string GetFileNameColumnText(CDataSet* dataSet) override;
};

// The ASCII family's settings on a "Message Generation" page beside the transmission page; a drop-down
// list brings one of them to the front. Closing the form in any way stores the controls; a setting whose
// control the operator did not change keeps its stored value exactly.
class TPelagonASCIIMessagingConfigurationForm : public TVerudUvizezBasicTextMessagingConfigurationForm {
  Q_OBJECT

 public:
  explicit TPelagonASCIIMessagingConfigurationForm(CPelagonASCIIMessaging& service, QWidget* parent = nullptr);

  void LoadSettings() override;
  void StoreSettings() override;
  void ComboBoxDisplayChange();
  void EditMaximumNumberOfPointsChange();
  void EditToleranceTemperatureChange();
  void EditToleranceSoundVelocityChange();
  void EditInvalidDataIndicatorChange();
  // Whether the field shows the red background of a value that will not be stored.
  static bool IsMarkedInvalid(const QLineEdit* edit);

  QComboBox* ComboBoxDisplay;
  QStackedWidget* Pages;
  QGroupBox* GroupBoxMessageGeneration;
  QRadioButton* RadioButtonOriginal;
  QRadioButton* RadioButtonAveraged;
  QRadioButton* RadioButtonNoiseReduced;
  QRadioButton* RadioButtonInflectionPoints;
  QRadioButton* RadioButtonUnitsMetric;
  QRadioButton* RadioButtonUnitsEnglish;
  QComboBox* ComboBoxLineEnding;
  QLineEdit* EditInvalidDataIndicator;
  QCheckBox* CheckBoxIncludePreLaunchData;
  QRadioButton* RadioButtonUncalibratedTemp;
  QRadioButton* RadioButtonCalibratedTemp;
  QRadioButton* RadioButtonBothTemps;
  QCheckBox* CheckBoxIncludeCalIdentifier;
  QCheckBox* CheckBoxIncludeCalCoeff;
  QLineEdit* EditMaximumNumberOfPoints;
  QLineEdit* EditToleranceTemperature;
  QLineEdit* EditToleranceSoundVelocity;
  QRadioButton* RadioButtonXBPDisplayInflectionPoints;
  QRadioButton* RadioButtonXBPDisplayReducedByTen;
  QRadioButton* RadioButtonWriteInflectionPoints;
  QRadioButton* RadioButtonXBPWriteReducedByTen;
  QRadioButton* RadioButtonXBPComplete;

 private:
  CPelagonASCIIMessaging& service;
  QString loadedPoints, loadedTemperature, loadedSoundVelocity, loadedInvalidText;
};

// Registers the profile formats' configuration form and their list of drops.
void RegisterProfileMessagingScreens();
void UnregisterProfileMessagingScreens();

// The transmission page of the NMEA 0183 and binary services with the choice of how XCTD and XCP drops go
// out. Closing the form in any way stores the choice; a stored value other than the two shows as XBT.
// One class serves both services: their forms differ only in the caption and the file kind it names.
class TTransmitXCTDAsConfigurationForm : public TBasicTextMessagingConfigurationForm {
  Q_OBJECT

 public:
  TTransmitXCTDAsConfigurationForm(CNMEA0183Messaging& service, QWidget* parent = nullptr);
  TTransmitXCTDAsConfigurationForm(CPelagonBinaryMessaging& service, QWidget* parent = nullptr);
  void LoadSettings() override;
  void StoreSettings() override;

  QGroupBox* GroupBoxTransmitXCTDAs;
  QRadioButton* RadioButtonTransmitAsXBTData;
  QRadioButton* RadioButtonTransmitAsXSVData;

 private:
  TTransmitXCTDAsConfigurationForm(CBasicTextMessaging& service, const char* caption, const char* fileKind,
                                   QWidget* parent);
  CNMEA0183Messaging* nmea = nullptr;
  CPelagonBinaryMessaging* binary = nullptr;
};
using TPelagonBinaryMessagingConfigurationForm = TTransmitXCTDAsConfigurationForm;
using TNMEA0183MessagingConfigurationForm = TTransmitXCTDAsConfigurationForm;
