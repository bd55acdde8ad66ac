#pragma once
#include <cstdint>
#include <string>

#include "foundation/error.h"

// Why a unit refuses a probe drop (one line each), and a dual-port RAM read answered with too few bytes.
class CZR40ErrorCommNotEnabled : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("zr40 communication is not enabled"); }
};

class CZR40ErrorCommNotEstablished : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("zr40 communication is enabled, but not established"); }
};

// Communication is up, but the unit has not yet told who it is: its identity read failed and is made again.
class CZR40ErrorIdentityNotRead : public CError {
 protected:
  void AddOwnMessages() const override {
    AddMessage("zr40 communication is established, but the unit's identity could not be read yet");
  }
};

class CZR40ErrorDropInProgress : public CError {
 protected:
  void AddOwnMessages() const override { AddMessage("the daq is already performing a probe drop"); }
};

class CZR40ErrorOldFirmware : public CError {
 protected:
  void AddOwnMessages() const override {
    AddMessage("the zr40 has old firmware; it should be updated to the latest version");
  }
};

class CZR40ErrorInProgramMode : public CError {
 protected:
  void AddOwnMessages() const override {
    AddMessage("the zr40 is in \"program\" mode; it must be switched to \"run\" mode");
  }
};

// Keeps up to 64 command bytes and 512 response bytes; lists up to 64 and 32 of them in lower-case hex.
class CZR40ErrorInCommandFailed : public CError {
 public:
  CZR40ErrorInCommandFailed(const std::uint8_t* command, const std::uint8_t* response, std::uint32_t writeCount,
                            std::uint32_t readCount);

 protected:
  void AddOwnMessages() const override;

 private:
  std::uint8_t command_[64] = {};
  std::uint8_t response_[512] = {};
  std::uint32_t writeCount_;
  std::uint32_t readCount_;
};

// A reply longer than its command's: the bytes belong to something else (a unit that streams unasked,
// garbage on the line), so none of them is taken as the answer.
class CZR40ErrorReplyTooLong : public CZR40ErrorInCommandFailed {
 public:
  CZR40ErrorReplyTooLong(const std::uint8_t* command, const std::uint8_t* response, std::uint32_t writeCount,
                         std::uint32_t readCount, std::uint32_t surplus)
      : CZR40ErrorInCommandFailed(command, response, writeCount, readCount), surplus_(surplus) {}

 protected:
  void AddOwnMessages() const override {
    AddMessage("zr40 reply longer than its command's: " + std::to_string(surplus_) + " bytes more");
    CZR40ErrorInCommandFailed::AddOwnMessages();
  }

 private:
  std::uint32_t surplus_;
};

// What a failure of the unit or its link means to the operator, in a few words that fit a drop's state bar
// ("connection refused", "socket error: remote socket closed"): the system's text for the failure's code,
// else its first line that is not a code or a task name; the failure's full lines stay in the unit's log.
std::string DescribeUnitFailure(const CError& error);
