#pragma once
#include <string>

#include "foundation/error.h"

// Failures of a probe drop itself, thrown as std::shared_ptr<CError>. Their lines are all their own: a copy
// makes them again rather than taking them over a second time.

// A live drop asked to start again while it runs.
class CProbeDropAlreadyStartedError : public CError {
 public:
  CProbeDropAlreadyStartedError() = default;
  CProbeDropAlreadyStartedError(const CProbeDropAlreadyStartedError&) : CError() {}
  CProbeDropAlreadyStartedError& operator=(const CProbeDropAlreadyStartedError&) { return *this; }

 protected:
  void AddOwnMessages() const override;
};

// A drop operation that the drop's probe family does not provide.
class CProbeDropNotImplementedError : public CError {
 public:
  CProbeDropNotImplementedError() = default;
  CProbeDropNotImplementedError(const CProbeDropNotImplementedError&) : CError() {}
  CProbeDropNotImplementedError& operator=(const CProbeDropNotImplementedError&) { return *this; }

 protected:
  void AddOwnMessages() const override;
};

// No acquisition unit of the name that the drop configuration holds. The text is made once, so that a
// copy (a wrapping error takes one) keeps the name.
class CProbeDropDeviceNotFoundError : public CError {
 public:
  explicit CProbeDropDeviceNotFoundError(const std::string& deviceName);
  CProbeDropDeviceNotFoundError(const CProbeDropDeviceNotFoundError& other)
      : CError(), message(other.message) {}
  CProbeDropDeviceNotFoundError& operator=(const CProbeDropDeviceNotFoundError& other) {
    CError::operator=(CError());  // its text is made again from the new name
    message = other.message;
    return *this;
  }

 protected:
  void AddOwnMessages() const override;

 private:
  std::string message;
};
