#include "devices/ui/device_file_frame.h"

#include <algorithm>

#include <QFont>
#include <QLabel>
#include <QPushButton>

#include "devices/device_file.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"

TDeviceConfigurationFileFrame::TDeviceConfigurationFileFrame(CFileConfiguration* configuration)
    : configuration_(configuration) {
  FormDesign::ApplyFormDesign(this, {FormDesign::Tahoma(11, true), FormDesign::Border::None, FormDesign::NoButtons,
                                     QSize(435, 87)});
  LabelFileNameLabel = new QLabel(QStringLiteral("File Name:"), this);
  LabelFileNameLabel->setObjectName("LabelFileNameLabel");
  LabelFileName = new QLabel(this);
  LabelFileName->setObjectName("LabelFileName");
  LabelFileName->setFont(FormDesign::Tahoma());
  LabelFileName->setWordWrap(true);
  LabelFileName->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ButtonSelectFileName = new QPushButton(QStringLiteral("Browse..."), this);
  ButtonSelectFileName->setObjectName("ButtonSelectFileName");
  // The caption at its place, wider only for a wider substitute font (the form design's font rule, which
  // would otherwise cut it); the file name takes the rest of the row.
  const int captionWidth = std::max(57, LabelFileNameLabel->sizeHint().width());
  FormDesign::Place(LabelFileNameLabel, 12, 13, captionWidth, 13);
  const int nameLeft = std::max(74, 12 + captionWidth + 5);
  FormDesign::Place(LabelFileName, nameLeft, 13, 74 + 353 - nameLeft, 31);
  FormDesign::Place(ButtonSelectFileName, 10, 50, 105, 25);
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
