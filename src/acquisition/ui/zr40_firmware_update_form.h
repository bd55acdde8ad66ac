#pragma once
#include <QDialog>

#include "acquisition/zr40_task_firmwareupdate_pelagon.h"

class QLabel;
class QProgressBar;

// "ZR40 Firmware Update": two labels and two bars, no buttons and no close box.
class TPelagonFirmwareUpdateTaskFormQt : public QDialog, public CFirmwareUpdateProgressView {
 public:
  TPelagonFirmwareUpdateTaskFormQt();
  void Show(const CFirmwareUpdateProgressState& state) override;

 protected:
  // The operator can neither close nor cancel the window.
  void reject() override {}

 private:
  QLabel* LabelProgress;
  QProgressBar* ProgressBar;
  QLabel* LabelOverallProgress;
  QProgressBar* ProgressBarOverall;
};

// Installs the Qt progress window, switch prompts and file dialog of the firmware tasks.
void RegisterFirmwareUpdateScreens();
