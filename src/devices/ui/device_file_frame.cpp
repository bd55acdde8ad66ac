#include "devices/ui/device_file_frame.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "devices/device_file.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"

TDeviceConfigurationFileFrame::TDeviceConfigurationFileFrame(CFileConfiguration* configuration)
    : configuration_(configuration) {
  resize(435, 87);
  QFont bold("Tahoma");
  bold.setPixelSize(11);
  bold.setBold(true);
  setFont(bold);
  QFont plain = bold;
  plain.setBold(false);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 13, 8, 12);
  LabelFileNameLabel = new QLabel(QStringLiteral("File Name:"), this);
  LabelFileNameLabel->setObjectName("LabelFileNameLabel");
  LabelFileName = new QLabel(this);
  LabelFileName->setObjectName("LabelFileName");
  LabelFileName->setFont(plain);
  LabelFileName->setWordWrap(true);
  LabelFileName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LabelFileName->setMinimumHeight(31);
  ButtonSelectFileName = new QPushButton(QStringLiteral("Browse..."), this);
  ButtonSelectFileName->setObjectName("ButtonSelectFileName");
  ButtonSelectFileName->setFixedSize(105, 25);
  grid->addWidget(LabelFileNameLabel, 0, 0, Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(LabelFileName, 0, 1);
  grid->addWidget(ButtonSelectFileName, 1, 0, 1, 2, Qt::AlignLeft);
  grid->setColumnStretch(1, 1);
  connect(ButtonSelectFileName, &QPushButton::clicked, this, [this] { ButtonSelectFileNameClick(); });
}

void TDeviceConfigurationFileFrame::ShowFileName() {
  LabelFileName->setText(PathToQString(configuration_->GetFileName()));
}

void TDeviceConfigurationFileFrame::ButtonSelectFileNameClick() {
  // One dialog and title serve input and output files alike.
  const std::string chosen = SelectFileToSave("Output File", "", "");
  if (chosen.empty()) return;
  configuration_->SetFileName(chosen);
  ShowFileName();
}
