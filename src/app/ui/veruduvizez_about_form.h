#pragma once
#include <QDialog>

class QLabel;
class QTextEdit;
class QPushButton;
class CVerudUvizezApplication;

// The about box: the application's identity texts and, when one is installed, the export statement.
class TVerudUvizezAboutForm : public QDialog {
  Q_OBJECT

 public:
  explicit TVerudUvizezAboutForm(CVerudUvizezApplication* application, QWidget* parent = nullptr);

  QLabel* LabelApplicationName;
  QLabel* LabelPartNumber;
  QLabel* LabelVersion;
  QLabel* LabelBuildNumber;
  QLabel* LabelCopyright;
  QLabel* LabelContactInfo;
  QLabel* LabelWebsite;
  QTextEdit* RichEditExportStatement;
  QPushButton* OKButton;
};
