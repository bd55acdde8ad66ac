#pragma once
#include <QAbstractListModel>
#include <QWidget>

#include "framework/ui/system_element_form.h"
#include "location/location_input.h"
#include "location/location_input_record.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListView;
class QPushButton;
class QRadioButton;
class CLocationInputNavigator;

// The settings of the location input: which input, its device settings and switch, and which sentences are
// taken. Every change reaches the running input at once; there is no OK or Cancel.
class TLocationInputConfigurationFrame : public QWidget {
  Q_OBJECT
 public:
  explicit TLocationInputConfigurationFrame(CLocationInput* input, QWidget* parent = nullptr);

  // Shows the input's current settings.
  void LoadSettings();

  QRadioButton* RadioButtonOff;
  QRadioButton* RadioButtonUDP;
  QRadioButton* RadioButtonSerial;
  QGroupBox* GroupBoxCommunicationSettings;
  QLabel* LabelCommunicationSettings;
  QLabel* LabelCommunicationStatus;
  QPushButton* ButtonEnableDisable;
  QPushButton* ButtonConfigureCommunication;
  QGroupBox* GroupBoxMessageFilter;
  QCheckBox* CheckBoxGGA;
  QCheckBox* CheckBoxGLL;
  QCheckBox* CheckBoxRMC;
  QCheckBox* CheckBoxRMA;
  QCheckBox* CheckBoxZDA;
  QCheckBox* CheckBoxDBT;
  QCheckBox* CheckBoxDPT;

  void RadioButtonOffClick();
  void RadioButtonSerialClick();
  void RadioButtonUDPClick();
  void ButtonEnableDisableClick();
  void ButtonConfigureCommunicationClick();
  // The check box of a sentence kind, in the frame's order: the kind is taken or not from now on.
  void SentenceBoxClicked(std::size_t index, bool checked);

 private:
  void ShowInputOff();
  void ShowDeviceInput();
  void UpdateCommunication();

  bool loading = false;
  CLocationInput* input;
};

// The 25 newest accepted sentences, each row asked of the input when it is painted.
class CLocationInputMessagesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit CLocationInputMessagesModel(CLocationInput* input, QObject* parent = nullptr)
      : QAbstractListModel(parent), input(input) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 25; }
  QVariant data(const QModelIndex& index, int role) const override;
  void Repaint();

 private:
  CLocationInput* input;
};

// The live view of the location input: the latest fix, the communication status and the newest sentences.
// It changes only when the navigator passes a notification on: a fix that ages under a silent receiver shows
// as stale at the next notification.
class TLocationInputFrame : public TSystemElementFrame {
  Q_OBJECT
 public:
  explicit TLocationInputFrame(CLocationInputNavigator* navigator, QWidget* parent = nullptr);

  void OnNewData() override;
  void Refresh() override;

  QLabel* LabelLatitude;
  QLabel* LabelLongitude;
  QLabel* LabelDepth;
  QLabel* LabelAltitude;
  QLabel* LabelDate;
  QLabel* LabelTime;
  QLabel* LabelMessage;
  QLabel* LabelRecordCount;
  QLabel* LabelBytesReceived;
  QLabel* LabelConfiguration;
  QLabel* LabelStatus;
  QListView* ListBoxGPSMessages;

 private:
  void UpdateBytesReceived();
  void UpdateLocation();
  void UpdateConfiguration();
  void UpdateStatus();
  // The latest record's values into their labels; a position or altitude 60 seconds old or older shows
  // "no fix".
  void UpdateLatitude(bool current);
  void UpdateLongitude(bool current);
  void UpdateAltitude(bool current);
  void UpdateDepth();
  void UpdateDate();
  void UpdateTime();

  CLocationInput* input;
  CLocationInputRecord record;
  CLocationInputMessagesModel* messages;
};

// Registers the live view, the settings dialog and the sentence-file choice of the location input.
void RegisterLocationInputScreens();
