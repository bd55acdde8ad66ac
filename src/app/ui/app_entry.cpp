#include "app/ui/app_entry.h"

#include <memory>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include "acquisition/ui/zr40_firmware_update_form.h"
#include "acquisition/ui/zr40_manager_frame.h"
#include "acquisition/ui/zr40_status_frames.h"
#include "acquisition/ui/zr40_serialport_frames.h"
#include "bufr/ui/wmobufr_display_frame.h"
#include "app/app_signal_shutdown.h"
#include "app/ui/probe_device_select_form.h"
#include "app/ui/veruduvizez_displayenvironment_vcl.h"
#include "app/ui/veruduvizez_mainform.h"
#include "app/veruduvizez_application_surface.h"
#include "devices/ui/comm_screens_qt.h"
#include "dropfiles/ui/probe_drop_file_progressdisplay_vcl.h"
#include "displays/ui/display_screens_qt.h"
#include "foundation/error.h"
#include "foundation/log.h"
#include "foundation/ui/foundation_message_boxes.h"
#include "foundation/ui/foundation_qt_user_interaction.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "geomag/ui/magnetic_field_form.h"
#include "hostremote/ui/hostremote_frame.h"
#include "location/ui/location_frame.h"
#include "messaging/formats/ui/profile_forms.h"
#include "fm63/ui/fm63_configuration_form.h"
#include "seas2000/ui/seas2000_forms.h"
#include "messaging/ui/messaging_manager_frame.h"
#include "platform/gui_queue.h"
#include "platform/qt/guarded_application.h"
#include "probes/ui/probe_configuration_manager_frame.h"
#include "probes/ui/probe_drop_configuration_screens_qt.h"
#include "probes/ui/probe_drop_frame.h"
#include "probes/xbt/ui/probe_xbt_calibration_form.h"
#include "probes/xbt/ui/probe_xbt_configuration_form.h"
#include "probes/xbt/ui/probe_xbt_drop_frame.h"
#include "probes/xbtair/ui/probe_xbtair_drop_frame.h"
#include "probes/xbp/ui/probe_xbp_drop_frame.h"
#include "probes/xbp/ui/probe_xbp_forms.h"
#include "probes/xcp/ui/probe_xcp_configuration_form.h"
#include "probes/xcp/ui/probe_xcp_drop_frame.h"
#include "probes/xctd/ui/probe_xctdtsk_calibration_form.h"
#include "probes/xctd/ui/probe_xctdtsk_configuration_form.h"
#include "probes/xctd/ui/probe_xctdtsk_drop_frame.h"
#include "probes/xsv/ui/probe_xsv_configuration_form.h"
#include "probes/xsv/ui/probe_xsv_drop_frame.h"
#include "probes/xcp/ui/probe_xcp_calibration_frame.h"

namespace {

// An error the program could not handle, as an error box: through the installed dialogs, so that a box of an
// unattended run is logged.
void ShowEscapedError(const std::string& text) {
  if (GetDialogInterface())
    ::ShowError(text);
  else
    FoundationUi::ShowErrorBox(ToQString(text));
}

// The program's own log ("Pelagon_<date>_<time>.log"); kept to the end of the process, as its message window
// must not outlive the GUI queue.
CLog& ProgramLog() {
  static CLog* log = new CLog;
  if (!log->IsOpen()) {
    log->Open("Pelagon", 100);
    log->OpenFile();
  }
  return *log;
}

// The main window is made visible and maximised before the configuration loads; in Qt a shown window
// reaches the screen only through the window system's events, so without this pass it would stay off the
// screen for the whole start-up (the configuration files, the navigator's tree, the toolbar's lists) and
// appear only with the main loop. Only the window system's own events are taken here: what the operator does meanwhile waits for the main loop, which starts
// once the start-up is complete, as it did before. A window that is not exposed soon (its desktop not shown)
// is not waited for any longer.
void PaintFirstFrame(QApplication& gui, QWidget& window) {
  // The program's own queue waits too: what components posted as they were made runs after the start-up,
  // as before.
  struct HeldQueue {
    platform::qt::GuardedApplication* application;
    explicit HeldQueue(QApplication& program) : application(dynamic_cast<platform::qt::GuardedApplication*>(&program)) {
      if (application) application->HoldQueue(true);
    }
    ~HeldQueue() {
      if (application) application->HoldQueue(false);
    }
  } held(gui);
  constexpr int kFirstFrameWaitMs = 250;
  QElapsedTimer waited;
  waited.start();
  QTimer wake;  // ends a wait that nothing else would end
  wake.setSingleShot(true);
  wake.start(kFirstFrameWaitMs);
  const auto exposed = [&window] { return window.windowHandle() && window.windowHandle()->isExposed(); };
  while (!exposed() && waited.elapsed() < kFirstFrameWaitMs)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

}  // namespace

int RunPelagon(QApplication& gui, const std::vector<std::string>& arguments, const CProgramRun& hooks) {
  // The desktop's message boxes and documents for the core, for the whole run.
  CQtUserInteraction userInteraction;
  CVerudUvizezDataAcquisitionDevicesImpl::SetSelectForm(&SelectDataAcquisitionDevice);
  RegisterCommScreens();
  RegisterProbeConfigurationScreens();
  RegisterProbeDropConfigurationScreens();
  RegisterLocationScreens();
  RegisterProbeDropScreens();
  RegisterDisplayScreens();
  RegisterFirmwareUpdateScreens();
  RegisterZR40ManagerScreens();
  RegisterZR40StatusFrames();
  RegisterZR40SerialPortScreens();
  RegisterMessagingScreens();
  RegisterProfileMessagingScreens();
  RegisterWMOFM63Screens();
  RegisterHostRemoteScreens();
  RegisterSEAS2000Screens();
  RegisterWMOBUFRScreens();
  RegisterXBTProbeDropScreens();
  RegisterXBTProbeConfigurationScreens();
  RegisterXBTProbeCalibrationScreens();
  RegisterXCTDProbeDropScreens();
  RegisterXCTDProbeCalibrationScreens();
  RegisterXCTDProbeConfigurationScreens();
  RegisterXBTAirProbeScreens();
  RegisterXSVProbeDropScreens();
  RegisterXSVProbeConfigurationScreens();
  RegisterXBPProbeDropScreens();
  RegisterXBPProbeConfigurationScreens();
  RegisterProbeDropFileScreens();
  RegisterXCPCalibrationScreens();
  RegisterMagneticFieldScreens();
  RegisterXCPProbeDropScreens();
  RegisterXCPProbeConfigurationScreens();

  std::unique_ptr<CSystemNavigator> navigator;
  std::unique_ptr<CVerudUvizezDisplayEnvironment> environment;
  std::unique_ptr<CVerudUvizezApplicationSurface> application;
  std::unique_ptr<TVerudUvizezMainForm> mainForm;
  platform::DispatchExceptionHook previousHook;
  bool hookInstalled = false;
  bool signalled = false;
  std::unique_ptr<CUnattendedDialogs> unattended;
  int exitCode = 0;
  // SIGTERM and SIGINT take the same way out as the window's close: drops ended, configuration written.
  // Handled from here to the end, so that one during the start-up (a box may be up: a quit asked for then
  // ends that box's loop, and the main loop is not entered) or during the exit (a second one) ends the
  // program the same way instead of killing it. From the signal on, nobody answers a box: what would be
  // shown is logged, and nothing waits.
  bool quitAsked = false;
  const auto unattend = [&unattended] {
    if (!unattended)
      unattended = std::make_unique<CUnattendedDialogs>([](const std::string& line) { ProgramLog().Write(line); });
  };
  CSignalShutdown signalShutdown(CSignalShutdown::Hooks{
      [&application] { return application && application->IsProbeDropInProgress(); },
      [&application] {
        if (application) application->EndProbeDropsInProgress();
      },
      [&gui, &quitAsked, &unattend] {
        quitAsked = true;
        unattend();
        gui.exit(0);
      },
      [](const std::string& line) { ProgramLog().Write(line); }});
  signalShutdown.Install();
  try {
    navigator = std::make_unique<CSystemNavigator>();
    environment = std::make_unique<CVerudUvizezVCLDisplayEnvironment>();
    // From here on, an error that escapes a handler is shown to the operator and the program goes on.
    previousHook = platform::SetDispatchExceptionHook(
        [](std::exception_ptr error) { ShowEscapedError(GetExceptionText(error)); });
    hookInstalled = true;
    application = std::make_unique<CVerudUvizezApplicationSurface>(*navigator, *environment);
    // The program's title is the main window's caption (set before the window shows, and again when it is
    // wired); a display name would be appended to every other window's caption.
    mainForm = std::make_unique<TVerudUvizezMainForm>();
    mainForm->setWindowTitle(ToQString(application->GetApplicationName()));
    mainForm->showMaximized();
    PaintFirstFrame(gui, *mainForm);
    application->Startup();
    if (hooks.afterStartup && !quitAsked) hooks.afterStartup(*application);
    mainForm->AttachApplication(application.get(), navigator.get());
    if (!quitAsked) application->OpenCommandLineFile(arguments);
    if (hooks.beforeLoop && !quitAsked) hooks.beforeLoop(*application, *mainForm);
    gui.setQuitOnLastWindowClosed(true);
    if (!quitAsked) gui.exec();
    signalled = signalShutdown.IsShuttingDown();
    if (signalled) unattend();
    // Boxes of the start-up that were logged are not what the exit could not write.
    const unsigned loggedBeforeExit = unattended ? unattended->GetLoggedCount() : 0;
    std::string unsent;
    if (signalled) application->LogUnsentTransmissions(unsent);
    // The drops before the settings: what they measured matters most, and a kill may cut the exit short.
    const std::vector<std::string> unsaved = application->WriteOwedDropFiles();
    std::string unsavedText;
    for (const std::string& line : unsaved) {
      ProgramLog().Write("drop file not written at exit: " + line);
      unsavedText += line + "\n";
    }
    if (!unsaved.empty())
      ::ShowMessage("These files of drops could not be written, and what they hold is lost:\n\n" + unsavedText);
    application->Shutdown();
    signalled = signalShutdown.IsShuttingDown();
    if (signalled) unattend();  // a signal during the exit: its boxes from here on are logged
    if (signalled)
      ProgramLog().Write(unattended->GetLoggedCount() == loggedBeforeExit ? "configuration written, program ends"
                                                           : "program ends; what could not be written is logged above");
  } catch (...) {
    // Shown once; nothing is saved after a failure. The GUI library's exceptions are the standard library's
    // (Qt throws those): they keep their text, and every other one (the program's errors too) is shown as such an
    // exception with an empty message.
    std::string text;
    try {
      throw;
    } catch (const std::exception& error) {
      text = error.what();
    } catch (...) {
    }
    signalled = signalShutdown.IsShuttingDown();
    // A signalled exit shows no box (nobody may be there to answer it): the log is its trace.
    if (signalled)
      ProgramLog().Write(GetExceptionText(std::current_exception()));
    else
      ShowEscapedError(text);
    // A run that failed ends with 1, not 0: a script or service manager that starts the program must not
    // read a start that never came up, and saved nothing, as a success.
    exitCode = 1;
  }
  // The window goes first (it shows the navigator's tree), then the environment, the application and the
  // navigator, in that order.
  mainForm.reset();
  if (hookInstalled) platform::SetDispatchExceptionHook(previousHook);
  environment.reset();
  application.reset();
  navigator.reset();
  CVerudUvizezDataAcquisitionDevicesImpl::SetSelectForm({});
  UnregisterProbeConfigurationScreens();
  UnregisterDisplayScreens();
  UnregisterProbeDropFileScreens();
  unattended.reset();
  return exitCode;
}
