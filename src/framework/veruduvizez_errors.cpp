#include "framework/veruduvizez_errors.h"

namespace VerudUvizez {

namespace {
constexpr const char* kUnknownError = "Unknown error";
constexpr const char* kFailedToStart = "the probe drop failed to start";
}  // namespace

void CProbeDropCancelled::AddOwnMessages() const { AddMessage("Probe drop cancelled"); }

void CNoDataAcquisitionDevicesError::AddOwnMessages() const {
  // One line that runs over five.
  AddMessage(
      "A probe drop cannot be started until at least one\n"
      "data acquisition devices has been added to Pelagon.\n"
      "\n"
      "In the file menu, select Configuration..., then go\n"
      "to the Data Acquisition Devices page.");
}

void CDeviceNotFoundError::AddOwnMessages() const {
  AddMessage(
      "A probe drop cannot be started: the data acquisition\n"
      "device chosen no longer exists.\n"
      "\n"
      "Choose a device in the tool bar, or in the file menu\n"
      "select Configuration..., then go to the Data\n"
      "Acquisition Devices page.");
}
void CProbeCfgNotFoundError::AddOwnMessages() const {
  // Thrown when no probe configuration is chosen in the tool bar, or the drop configuration names one that
  // no longer exists: say which thing is missing and where it is chosen.
  AddMessage(
      "A probe drop cannot be started without a probe\n"
      "configuration: none is chosen, or the one chosen\n"
      "no longer exists.\n"
      "\n"
      "Choose a probe configuration in the tool bar, or in\n"
      "the file menu select Configuration..., then go to\n"
      "the Probe Drop Configuration page.");
}
void CProbeDropCfgNotFoundError::AddOwnMessages() const {
  // The host and the scripts start drops by a probe drop configuration's name.
  AddMessage(
      "A probe drop cannot be started: the probe drop\n"
      "configuration named no longer exists.\n"
      "\n"
      "In the file menu select Configuration..., then go to\n"
      "the Probe Drop Configuration page.");
}
void CUnknownError::AddOwnMessages() const { AddMessage(kUnknownError); }

void CProbeDropNotStartedError::AddOwnMessages() const { AddMessage(kFailedToStart); }

void CProbeDropNotStartedUnknownError::AddOwnMessages() const {
  AddMessage(kFailedToStart);
  AddMessage("unknown error");
}

void CProbeDropNotCreatedError::AddOwnMessages() const {
  AddMessage(kFailedToStart);
  AddMessage("could not create acquisition object");
}

}  // namespace VerudUvizez
