#pragma once
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "messaging/formats/ui/profile_forms.h"
#include "seas2000/seas2000_messaging.h"
#include "seas2000/seas2000_session.h"

// The SEAS 2000 text service's configuration: the message type on a "Message Generation" page beside the
// transmission page. A type button sets the service's type at once.
class TSEAS2000MessagingConfigurationForm : public TVerudUvizezBasicTextMessagingConfigurationForm {
  Q_OBJECT

 public:
  explicit TSEAS2000MessagingConfigurationForm(CSEAS2000Messaging& service, QWidget* parent = nullptr);
  void ComboBoxDisplayChange();

  QComboBox* ComboBoxDisplay;
  QStackedWidget* Pages;
  QGroupBox* GroupBoxMessageGeneration;
  QRadioButton* RadioButtonSRPType1;
  QRadioButton* RadioButtonSRPType2;
  QRadioButton* RadioButtonNDCType1;
  QRadioButton* RadioButtonNDCType2;

 private:
  CSEAS2000Messaging& service;
};

// The list of the service's drops with two commands on a drop's data items.
class TSEAS2000MessagingContainerFrame : public TVerudUvizezBasicTextMessagingContainerFrame {
  Q_OBJECT

 public:
  TSEAS2000MessagingContainerFrame(CSEAS2000Messaging* service, CDataSetManager* manager, QWidget* parent = nullptr);
  void MenuDisplayInfoClick();
  void MenuItemReinitializeDataClick();

  QAction* MenuDisplayInfo;
  QAction* MenuItemReinitializeData;

 private:
  CSEAS2000Session* SelectedSEASSession(int& id) const;
  CSEAS2000Messaging* service;
};

// The data items of one drop's message. An edited value goes into the session's item at once, whichever
// button then closes the dialog; OK has the message written again with it.
class TSEAS2000SessionForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSEAS2000SessionForm(CSEAS2000Session& session, QWidget* parent = nullptr);
  void FillList();
  // Asks for a new value of the selected row.
  void ListViewDblClick();
  // Puts a new value into the session's item and, when the session has the item, into the row; what the
  // input box's answer does.
  void EditRow(QTreeWidgetItem* row, const QString& value);

  QTreeWidget* ListView;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  CSEAS2000Session& session;
};

// The data item editor, modal; true when the operator closed it with OK.
bool ShowSEAS2000SessionForm(CSEAS2000Session& session);

void RegisterSEAS2000Screens();
void UnregisterSEAS2000Screens();
