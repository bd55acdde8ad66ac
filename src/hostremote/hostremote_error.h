#pragma once
#include <cstdint>
#include <memory>

#include "foundation/error.h"
#include "hostremote/hostremote_parser_record.h"

class CHostRemoteSession;

// Protocol errors that know how to answer the host. Whoever catches one lets it send its reply and writes
// its lines to the service log.
class CHostRemoteError : public CError {
 public:
  CHostRemoteError() = default;
  explicit CHostRemoteError(const CError& other) { AddMessages(other); }
  virtual void SendReply(CHostRemoteSession& session) = 0;
  virtual void SendReplyFor(CHostRemoteSession& session, const CHostRemoteParserRecord& record) = 0;
};

// A command the current state does not accept: CER ISCMD.
class CHostRemoteOutOfSequenceError : public CHostRemoteError {
 public:
  void SendReply(CHostRemoteSession& session) override;
  void SendReplyFor(CHostRemoteSession& session, const CHostRemoteParserRecord& record) override;
};

// Missing or invalid arguments: CER INVAL.
class CHostRemoteInvalidArgsError : public CHostRemoteError {
 public:
  void SendReply(CHostRemoteSession& session) override;
  void SendReplyFor(CHostRemoteSession& session, const CHostRemoteParserRecord& record) override;
};

// A failure while serving a command: logs "op error -> error code:<code> error id:<value>" and answers OER.
class CHostRemoteOperationalError : public CHostRemoteError {
 public:
  CHostRemoteOperationalError(std::int32_t code, std::int32_t value) : code_(code), value_(value) {}
  CHostRemoteOperationalError(std::int32_t code, std::int32_t value, const CError& cause)
      : CHostRemoteError(cause), code_(code), value_(value) {}
  void SendReply(CHostRemoteSession& session) override;
  void SendReplyFor(CHostRemoteSession& session, const CHostRemoteParserRecord&) override { SendReply(session); }
  std::int32_t GetCode() const { return code_; }
  std::int32_t GetValue() const { return value_; }

 protected:
  void AddOwnMessages() const override;

 private:
  std::int32_t code_;
  std::int32_t value_;
};

// The errors of enabling communication. They answer nobody; each names what failed in one line: without it
// a link that failed to come up at start-up would be down with no reason in the log, and the configuration
// frame's warning would name none. One base serves the four: they differ in nothing but that line.
class CHostRemoteCommError : public CHostRemoteError {
 public:
  explicit CHostRemoteCommError(std::string line) : line_(std::move(line)) {}
  void SendReply(CHostRemoteSession&) override {}
  void SendReplyFor(CHostRemoteSession&, const CHostRemoteParserRecord&) override {}

 protected:
  void AddOwnMessages() const override { AddMessage(line_); }

 private:
  std::string line_;
};

class CHostRemoteCommAlreadyEnabledError : public CHostRemoteCommError {
 public:
  CHostRemoteCommAlreadyEnabledError() : CHostRemoteCommError("communication error -> already enabled") {}
};
class CHostRemoteCommInvalidCfgError : public CHostRemoteCommError {
 public:
  CHostRemoteCommInvalidCfgError() : CHostRemoteCommError("communication error -> no communication type configured") {}
};
class CHostRemoteCommInvalidDeviceError : public CHostRemoteCommError {
 public:
  explicit CHostRemoteCommInvalidDeviceError(const std::string& description)
      : CHostRemoteCommError("communication error -> no device for " + description) {}
};
class CHostRemoteCommCannotOpenError : public CHostRemoteCommError {
 public:
  explicit CHostRemoteCommCannotOpenError(const std::string& description)
      : CHostRemoteCommError("communication error -> cannot open " + description) {}
};

// A transfer of a drop's records to the host: real-time (RTD) or stored (TDR lines).
class CHostRemoteDataTransfer {
 public:
  virtual ~CHostRemoteDataTransfer() = default;
  virtual void Reset() = 0;
  virtual void SetRange(std::int32_t first, std::int32_t last) = 0;
  virtual void Process() = 0;
};

