#pragma once
#include <string>

#include "foundation/error.h"

// Failures of a probe drop itself, thrown as std::shared_ptr<CError>.

// Their lines are all their own: a copy makes them again rather than taking them over a second time.
class CProbeDropError : public CError {
 public:
  CProbeDropError() = default;
  CProbeDropError(const CProbeDropError&) : CError() {}
  CProbeDropError& operator=(const CProbeDropError&) { return *this; }
};

// A live drop asked to start again while it runs.
class CProbeDropAlreadyStartedError : public CProbeDropError {
 protected:
  void AddOwnMessages() const override;
};

// A drop operation that the drop's probe family does not provide.
class CProbeDropNotImplementedError : public CProbeDropError {
 protected:
  void AddOwnMessages() const override;
};

// No acquisition unit of the name that the drop configuration holds. The text is made once, so that a
// copy (a wrapping error takes one) keeps the name.
class CProbeDropDeviceNotFoundError : public CProbeDropError {
 public:
  explicit CProbeDropDeviceNotFoundError(const std::string& deviceName);

 protected:
  void AddOwnMessages() const override;

 private:
  std::string message;
};
