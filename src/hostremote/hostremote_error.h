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

// The errors of enabling communication. They answer nobody and carry no lines: a failed enable shows as the
// link's status.
class CHostRemoteCommAlreadyEnabledError : public CHostRemoteError {
 public:
  void SendReply(CHostRemoteSession&) override {}
  void SendReplyFor(CHostRemoteSession&, const CHostRemoteParserRecord&) override {}
};

class CHostRemoteCommInvalidCfgError : public CHostRemoteError {
 public:
  void SendReply(CHostRemoteSession&) override {}
  void SendReplyFor(CHostRemoteSession&, const CHostRemoteParserRecord&) override {}
};

class CHostRemoteCommInvalidDeviceError : public CHostRemoteError {
 public:
  void SendReply(CHostRemoteSession&) override {}
  void SendReplyFor(CHostRemoteSession&, const CHostRemoteParserRecord&) override {}
};

class CHostRemoteCommCannotOpenError : public CHostRemoteError {
 public:
  void SendReply(CHostRemoteSession&) override {}
  void SendReplyFor(CHostRemoteSession&, const CHostRemoteParserRecord&) override {}
};

// A transfer of a drop's records to the host: real-time (RTD) or stored (TDR lines).
class CHostRemoteDataTransfer {
 public:
  virtual ~CHostRemoteDataTransfer() = default;
  virtual void Reset() = 0;
  virtual void SetRange(std::int32_t first, std::int32_t last) = 0;
  virtual void Process() = 0;
};

