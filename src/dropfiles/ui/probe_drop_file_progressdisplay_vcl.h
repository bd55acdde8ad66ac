#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "dropfiles/probe_drop_file.h"

class QDialog;
class QLabel;
class QProgressBar;
class QPushButton;

// The "File Progress" window of one stored drop's read: caption, count against the maximum, a Cancel
// button, and the busy cursor while the drop loads itself.
class TProbeDropFileProgressDisplayVCLForm;

class CProbeDropFileProgressDisplayVCL : public CProbeDropFile::CProgressDisplay {
 public:
  CProbeDropFileProgressDisplayVCL();
  ~CProbeDropFileProgressDisplayVCL() override;

  void Hide() override;
  void Show() override;
  bool ShouldContinue() override { return continueFlag; }
  void BeginWait() override;
  void EndWait() override;
  void SetCaption(const std::string& text) override;
  void SetMaximum(int value) override;
  void SetPosition(std::uint32_t value) override;
  void SetRefreshStep(std::uint32_t step) override { refreshStep = step; }
  void Advance(std::uint32_t value) override;
  void Increment() override;
  void Refresh() override;
  void SetUninterruptible(bool on) override;

  // Public only for the tests, which check the window's texts, layout, modality and Cancel through them.
  QDialog* Window() const;
  QLabel* ProgressLabel() const;
  QPushButton* CancelButton() const;

  // "250 of 1000 (25%)".
  // Public and static so that the tests pin the count text and its rounding without a window.
  static std::string ProgressText(std::uint32_t count, int maximum);

 private:
  void RefreshWhenDue();

  std::unique_ptr<TProbeDropFileProgressDisplayVCLForm> form;
  int maximum = 100;  // the bar's maximum as set, which the bar itself cannot hold when it is 0
  bool continueFlag = true;
  bool busy = false;
  std::uint32_t count = 0;
  std::uint32_t nextRefresh = 0;
  std::uint32_t refreshStep = 1;
};

// Installs the open dialog and the progress window for the opening of stored drops.
void RegisterProbeDropFileScreens();
void UnregisterProbeDropFileScreens();
