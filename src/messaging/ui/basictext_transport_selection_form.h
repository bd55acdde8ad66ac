#pragma once
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "messaging/basictext.h"

// Lets the operator choose, at the start of a real-time acquisition, the ports one service uses for it. The
// automatic-use ports come checked; OK assigns the checked ports to the session, Cancel none.
class TBasicTextMessagingTransportSelectionForm : public QDialog {
  Q_OBJECT

 public:
  TBasicTextMessagingTransportSelectionForm(CBasicTextMessaging& messaging, CBasicTextSession& session,
                                            QWidget* parent = nullptr);

  void Execute();
  void ShowTransports();
  void AssignCheckedTransports();
  // Runs the form once; tests replace it.
  int (*RunModal)(TBasicTextMessagingTransportSelectionForm& form) =
      [](TBasicTextMessagingTransportSelectionForm& form) { return form.exec(); };

  QLabel* LabelMessagingTypeLabel;
  QLabel* LabelMessagingType;
  QLabel* LabelMessagingNameLabel;
  QLabel* LabelMessagingName;
  QLabel* LabelDataAcquisitionNameLabel;
  QLabel* LabelDataAcquisitionName;
  QLabel* LabelInstructions;
  QTreeWidget* ListViewTransports;
  QCheckBox* CheckBoxDoNotShow;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 private:
  CBasicTextMessaging& messaging;
  CBasicTextSession& session;
};

void SelectTransports(CBasicTextMessaging& messaging, CBasicTextSession& session);
