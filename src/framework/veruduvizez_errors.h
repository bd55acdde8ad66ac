#pragma once
#include "foundation/error.h"

// The errors that starting a probe drop can raise. The cancellation is thrown by value and caught by
// reference; every other one is thrown as std::shared_ptr<CError>.
namespace VerudUvizez {

class CProbeDropCancelled : public CError {
 public:
  CProbeDropCancelled() = default;
  // Its line is its own: a copy must not take it over a second time.
  CProbeDropCancelled(const CProbeDropCancelled&) : CError() {}
  CProbeDropCancelled& operator=(const CProbeDropCancelled&) { return *this; }

 protected:
  void AddOwnMessages() const override;
};

class CNoDataAcquisitionDevicesError : public CError {
 protected:
  void AddOwnMessages() const override;
};

class CDeviceNotFoundError : public CError {
 protected:
  void AddOwnMessages() const override;
};

class CProbeCfgNotFoundError : public CError {
 protected:
  void AddOwnMessages() const override;
};

class CProbeDropCfgNotFoundError : public CError {
 protected:
  void AddOwnMessages() const override;
};

class CUnknownError : public CError {
 protected:
  void AddOwnMessages() const override;
};

// Built from the error that the failed start raised: its lines come first.
class CProbeDropNotStartedError : public CError {
 public:
  explicit CProbeDropNotStartedError(const CError& cause) { AddMessages(cause); }

 protected:
  void AddOwnMessages() const override;
};

class CProbeDropNotStartedUnknownError : public CError {
 protected:
  void AddOwnMessages() const override;
};

class CProbeDropNotCreatedError : public CError {
 protected:
  void AddOwnMessages() const override;
};

}  // namespace VerudUvizez
