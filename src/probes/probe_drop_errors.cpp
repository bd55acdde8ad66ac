/*
 * Supplies the message lines of three probe drop errors through AddOwnMessages: two are fixed
 * texts, the third is composed with the device name at construction.
 */
#include "probes/probe_drop_errors.h"

void CProbeDropAlreadyStartedError::AddOwnMessages() const { AddMessage("the probe drop is already started"); }

void CProbeDropNotImplementedError::AddOwnMessages() const {
  AddMessage("this probe drop functionality is not implemented");
}

CProbeDropDeviceNotFoundError::CProbeDropDeviceNotFoundError(const std::string& deviceName)
    : message("probe device not found; device name: " + deviceName) {}

void CProbeDropDeviceNotFoundError::AddOwnMessages() const { AddMessage(message); }
