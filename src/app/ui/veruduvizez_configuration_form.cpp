/*
 * Builds a dialog in which one index, 0 to 5, ties together a button, a manager frame and a page
 * of the stacked panel. The constructor asks each manager for its frame and stacks the widgets it
 * gets; a button click only changes the page in front. Execute fills the lists, runs the dialog
 * and then applies the frames. The destructor takes the pages out of the panel before the frame
 * objects go.
 */
#include "app/ui/veruduvizez_configuration_form.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "framework/veruduvizez_application.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "displays/display_manager.h"
#include "messaging/messaging_manager.h"
#include "probes/probe_configuration_manager.h"
#include "probes/probe_drop_configuration_manager.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "framework/ui/system_component_frame.h"
#include "foundation/ui/foundation_form_design.h"
#include "location/ui/location_input_frames.h"

TVerudUvizezConfigurationForm::TVerudUvizezConfigurationForm(CVerudUvizezApplication* application, QWidget* parent)
    : QDialog(parent), application(application) {
  setWindowTitle("Verud Uvizez Configuration");
  setFont(FormDesign::Tahoma());

  auto* layout = new QHBoxLayout(this);
  auto* buttonPanel = new QWidget(this);
  buttonPanel->setFixedWidth(180);
  auto* buttons = new QVBoxLayout(buttonPanel);
  const char* const captions[] = {"Verud Uvizez", "Probe Drop Configuration", "Data Acquisition Devices",
                                  "Data Displays", "Messaging", "Location Input"};
  QPushButton* made[6];
  const QFont buttonFont = FormDesign::Tahoma(12);
  for (int i = 0; i < 6; ++i) {
    made[i] = new QPushButton(captions[i], buttonPanel);
    made[i]->setFixedSize(160, 50);
    made[i]->setFont(buttonFont);
    // No section button is the dialog's default: Enter in a section's list must not switch the section.
    made[i]->setAutoDefault(false);
    made[i]->setDefault(false);
    buttons->addWidget(made[i]);
    // The index is captured by value, so each button keeps its own section number after the loop
    // has ended.
    connect(made[i], &QPushButton::clicked, this, [this, i] { BringToFront(i); });
  }
  buttons->addStretch(1);
  ButtonProbes = made[0];
  ButtonProbeDropConfiguration = made[1];
  ButtonDataAcquisitionDevices = made[2];
  ButtonDataDisplay = made[3];
  ButtonDataMessaging = made[4];
  ButtonLocationInput = made[5];
  layout->addWidget(buttonPanel);

  Panel = new QStackedWidget(this);
  layout->addWidget(Panel, 1);

  // The list frames of the five managers, in button order; the location input has no list frame.
  frames[0].reset(application->GetProbeConfigurationManager()->CreateManagerFrame());
  frames[1].reset(application->GetProbeDropConfigurationManager()->CreateManagerFrame());
  frames[2].reset(application->GetDataAcquisitionDevices()->CreateManagerFrame());
  frames[3].reset(application->GetDisplayManager()->CreateManagerFrame());
  frames[4].reset(application->GetMessagingManager()->CreateManagerFrame());
  for (int i = 0; i < 5; ++i) {
    // A manager that returned no frame leaves a null entry here: its button stays visible, but
    // clicking it changes nothing.
    if (!frames[i]) continue;
    sectionWidgets[i] = frames[i]->GetFrame();
    Panel->addWidget(sectionWidgets[i]);
  }
  // frames[5] stays null, so the loops over the manager frames pass this section by; its widget is
  // owned by locationInputFrame instead.
  if (CLocationInput* input = application->GetLocationInput()) {
    locationInputFrame = std::make_unique<TLocationInputConfigurationFrame>(input);
    sectionWidgets[5] = locationInputFrame.get();
    Panel->addWidget(sectionWidgets[5]);
  }
  // The first section that has a widget opens in front: with 0 and 1 empty and 2 present, the
  // dialog starts on 2.
  for (int i = 0; i < 6; ++i) {
    if (sectionWidgets[i]) {
      BringToFront(i);
      break;
    }
  }
  FormDesign::ApplyFormDesign(
      this, {FormDesign::Tahoma(), FormDesign::Border::Dialog, FormDesign::CloseButton, QSize(904, 471),
             FormDesign::Position::ScreenCentre});
}

TVerudUvizezConfigurationForm::~TVerudUvizezConfigurationForm() {
  // The frames belong to their frame objects, not to the panel.
  for (QWidget* widget : sectionWidgets)
    if (widget) {
      // Adding a page made the panel its Qt parent. Clearing the parent leaves the frame object as
      // the only owner, so the panel's own clean-up cannot reach the widget.
      Panel->removeWidget(widget);
      widget->setParent(nullptr);
    }
  for (auto& frame : frames) frame.reset();
}

// The index is not range-checked: callers must pass 0 to 5.
void TVerudUvizezConfigurationForm::BringToFront(int section) {
  if (sectionWidgets[section]) Panel->setCurrentWidget(sectionWidgets[section]);
}

int TVerudUvizezConfigurationForm::FrontSection() const {
  // The null test matters: an empty panel has a null current widget, which would otherwise match
  // an empty section and return 0 instead of -1.
  for (int i = 0; i < 6; ++i)
    if (sectionWidgets[i] && Panel->currentWidget() == sectionWidgets[i]) return i;
  return -1;
}

int TVerudUvizezConfigurationForm::Execute() {
  // The lists are refilled on every call, so a dialog object that is executed again does not show
  // what it held the time before.
  for (auto& frame : frames)
    if (frame) frame->FillList();
  if (locationInputFrame) locationInputFrame->LoadSettings();
  exec();
  for (auto& frame : frames)
    if (frame) frame->ApplyChanges();
  return 1;
}
