/*
 * Supplies the message lines of the errors that starting a probe drop can raise. Each class
 * overrides AddOwnMessages and passes its text to AddMessage. Wording that several classes share
 * is kept in the two constants, so a change there alters all of them.
 */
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

void CDeviceNotFoundError::AddOwnMessages() const { AddMessage(kUnknownError); }
void CProbeCfgNotFoundError::AddOwnMessages() const { AddMessage(kUnknownError); }
void CProbeDropCfgNotFoundError::AddOwnMessages() const { AddMessage(kUnknownError); }
void CUnknownError::AddOwnMessages() const { AddMessage(kUnknownError); }

// The constructor has already taken over the cause's lines, so this line follows the reason for
// the failure instead of heading it.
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
