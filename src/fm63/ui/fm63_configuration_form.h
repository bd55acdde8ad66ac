#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

#include "fm63/fm63_messaging.h"
#include "messaging/formats/ui/profile_forms.h"

// The FM 63 settings on a "Message Generation" page beside the transmission page; a drop-down list brings
// one of them to the front. The typed fields are judged when the dialog closes; a field the operator did not
// change keeps its stored value exactly. Groups per line outside 1 to 30 show red but are stored as typed;
// the maximum number of levels is any value of its three digits.
class TWMOFM63MessagingConfigurationForm : public TVerudUvizezBasicTextMessagingConfigurationForm {
  Q_OBJECT

 public:
  // The red colour's range; the field stores any of its two digits.
  static constexpr int kMinimumGroupsPerLine = 1, kMaximumGroupsPerLine = 30, kMaximumGroupsField = 99;
  static constexpr int kMaximumLevels = 999;

  explicit TWMOFM63MessagingConfigurationForm(CWMOFM63Messaging& service, QWidget* parent = nullptr);

  void LoadSettings() override;
  void StoreSettings() override;
  void UpdateShipCallSignLabel();
  void ComboBoxDisplayChange();
  void EditToleranceChange();
  void EditGroupsPerLineChange();
  // Whether the field shows the red background of a value that will not be accepted.
  static bool IsMarkedInvalid(const QLineEdit* edit);

  QComboBox* ComboBoxDisplay;
  QStackedWidget* Pages;
  QGroupBox* GroupBoxMessageGeneration;
  QGroupBox* GroupBoxMessageFormat;
  QRadioButton* RadioButtonCodeFM63XJJYY;
  QRadioButton* RadioButtonCodeFM63XIJJVV;
  QCheckBox* CheckBoxIncludeSection3;
  QCheckBox* CheckBoxIncludeSignificantLevelListing;
  QCheckBox* CheckBoxSection4IdentifierGroup;
  QLabel* LabelShipCallSignLabel;
  QLineEdit* EditShipCallSign;
  QLabel* LabelGroupsPerLineLabel;
  QLineEdit* EditGroupsPerLine;
  QLabel* LabelEndOfLineLabel;
  QComboBox* ComboBoxEndOfLine;
  QGroupBox* GroupBoxInflectionPoints;
  QLabel* LabelMaximumNumberOfPointsLabel;
  QLineEdit* EditMaximumNumberOfPoints;
  QLabel* LabelToleranceLabel;
  QLineEdit* EditTolerance;

 private:
  CWMOFM63Messaging& service;
  QString loadedCallSign, loadedGroups, loadedLevels, loadedTolerance;
};

void RegisterWMOFM63Screens();
void UnregisterWMOFM63Screens();
