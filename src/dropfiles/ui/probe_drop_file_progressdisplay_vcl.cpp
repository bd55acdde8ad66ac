#include "dropfiles/ui/probe_drop_file_progressdisplay_vcl.h"

#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include "dropfiles/probe_drop_file_open.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_ui_text.h"

class TProbeDropFileProgressDisplayVCLForm : public QDialog {
 public:
  TProbeDropFileProgressDisplayVCLForm()
      : QDialog(QApplication::activeWindow()) {
    setWindowTitle("File Progress");
    FormDesign::ApplyFormDesign(
        this, {FormDesign::Tahoma(), FormDesign::Border::Dialog, FormDesign::NoButtons, QSize(364, 164),
               FormDesign::Position::ScreenCentre});
    setModal(false);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    LabelCaption = new QLabel(this);
    FormDesign::Place(LabelCaption, 11, 36, 344, 13);
    LabelProgress = new QLabel(this);
    FormDesign::Place(LabelProgress, 12, 54, 344, 13);
    for (QLabel* label : {LabelCaption, LabelProgress}) label->setAutoFillBackground(true);
    ProgressBar = new QProgressBar(this);
    FormDesign::Place(ProgressBar, 12, 73, 344, 23);
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ButtonCancel = new QPushButton("Cancel", this);
    // Cancel keeps to the right and bottom edges by its place alone: the form has no layout, so the font rule
    // never grows it past its fixed 364 x 164.
    FormDesign::Place(ButtonCancel, 281, 131, 75, 25);
    // The program-wide font rule (foundation_form_design.h): where the font that stands in for Tahoma draws a
    // line taller than 13 pixels, the labels grow to it (never below the design), else the count is cut off.
    for (QLabel* label : {LabelCaption, LabelProgress})
      label->resize(label->width(), std::max(label->height(), label->fontMetrics().height()));
    FormDesign::CentreOnScreen(this);
  }
  QLabel* LabelCaption;
  QLabel* LabelProgress;
  QProgressBar* ProgressBar;
  QPushButton* ButtonCancel;
};

namespace {
void ProcessMessages() { QCoreApplication::processEvents(); }
}  // namespace

CProbeDropFileProgressDisplayVCL::CProbeDropFileProgressDisplayVCL()
    : form(std::make_unique<TProbeDropFileProgressDisplayVCLForm>()) {
  QObject::connect(form->ButtonCancel, &QPushButton::clicked, [this] {
    continueFlag = false;
    ProcessMessages();
  });
}

CProbeDropFileProgressDisplayVCL::~CProbeDropFileProgressDisplayVCL() {
  if (busy) QApplication::restoreOverrideCursor();
}

QDialog* CProbeDropFileProgressDisplayVCL::Window() const { return form.get(); }
QLabel* CProbeDropFileProgressDisplayVCL::ProgressLabel() const { return form->LabelProgress; }
QPushButton* CProbeDropFileProgressDisplayVCL::CancelButton() const { return form->ButtonCancel; }

void CProbeDropFileProgressDisplayVCL::Hide() {
  form->hide();
  ProcessMessages();
}

void CProbeDropFileProgressDisplayVCL::Show() {
  form->show();
  ProcessMessages();
}

void CProbeDropFileProgressDisplayVCL::BeginWait() {
  if (!busy) QApplication::setOverrideCursor(Qt::WaitCursor);
  busy = true;
  ProcessMessages();
}

void CProbeDropFileProgressDisplayVCL::EndWait() {
  if (busy) QApplication::restoreOverrideCursor();
  busy = false;
  ProcessMessages();
}

void CProbeDropFileProgressDisplayVCL::SetCaption(const std::string& text) {
  form->LabelCaption->setText(ToQString(text));
  ProcessMessages();
}

// Qt draws a bar whose range is empty (a maximum of 0 or less) as a running busy animation, as if counting
// went on; such a bar stands empty here, so it holds the maximum itself and counts against at least 1.
void CProbeDropFileProgressDisplayVCL::SetMaximum(int value) {
  maximum = value;
  form->ProgressBar->setRange(0, std::max(value, 1));
  ProcessMessages();
}

void CProbeDropFileProgressDisplayVCL::SetPosition(std::uint32_t value) {
  count = value;
  RefreshWhenDue();
}

void CProbeDropFileProgressDisplayVCL::Advance(std::uint32_t value) {
  count += value;
  RefreshWhenDue();
}

void CProbeDropFileProgressDisplayVCL::Increment() {
  ++count;
  RefreshWhenDue();
}

void CProbeDropFileProgressDisplayVCL::RefreshWhenDue() {
  if (count == 0) {
    nextRefresh = refreshStep;
    Refresh();
  } else if (count >= nextRefresh) {
    nextRefresh = count + refreshStep;
    Refresh();
  }
}

std::string CProbeDropFileProgressDisplayVCL::ProgressText(std::uint32_t count, int maximum) {
  char text[64];
  std::snprintf(text, sizeof text, "%d of %d (%.0f%%)", static_cast<int>(count), maximum,
                static_cast<double>(count) / maximum * 100.0);
  return text;
}

void CProbeDropFileProgressDisplayVCL::Refresh() {
  if (maximum != 0) form->LabelProgress->setText(ToQString(ProgressText(count, maximum)));
  // A position past the maximum stands at the maximum; Qt would ignore it and leave the bar where it was.
  const std::uint32_t top = maximum > 0 ? static_cast<std::uint32_t>(maximum) : 0;
  form->ProgressBar->setValue(static_cast<int>(std::min(count, top)));
  ProcessMessages();
}

// Qt takes a window's modality only as the window is shown: a shown window goes and comes back with it.
void CProbeDropFileProgressDisplayVCL::SetUninterruptible(bool on) {
  form->ButtonCancel->setEnabled(!on);
  const Qt::WindowModality modality = on ? Qt::ApplicationModal : Qt::NonModal;
  if (form->windowModality() == modality) return;
  const bool visible = form->isVisible();
  if (visible) form->hide();
  form->setWindowModality(modality);
  if (visible) form->show();
  ProcessMessages();
}

void RegisterProbeDropFileScreens() {
  SetProbeDropFileScreens(
      {[](const std::string& title, const std::string& filter, std::vector<std::string>& paths) {
         return SelectFilesToOpen(title, paths, filter);
       },
       [] { return std::make_unique<CProbeDropFileProgressDisplayVCL>(); }});
}

void UnregisterProbeDropFileScreens() { SetProbeDropFileScreens({}); }
