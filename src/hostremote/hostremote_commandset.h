#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "hostremote/hostremote_parser_record.h"

class CHostRemoteDataTransfer;
class CHostRemoteSession;
class CHostRemoteTaskProcessor;

// A command a host may send: reads its arguments from the accepted sentence on the device's worker thread
// and queues exactly one task (its own, or the invalid-arguments task).
class CHostRemoteCommand {
 public:
  virtual ~CHostRemoteCommand() = default;
  virtual void Execute(const CHostRemoteParserRecord& record) = 0;
  virtual std::string GetCommandWord() = 0;
};

using CHostRemoteCommandMap = std::map<std::string, std::unique_ptr<CHostRemoteCommand>>;

// The protocol-version layer: the command words a host may send, the talkers, and for every reply what the
// version builds, or nothing. Never changed after construction, so the worker thread may look commands up.
class CHostRemoteCommandSet {
 public:
  virtual ~CHostRemoteCommandSet() = default;

  // Exact, byte-wise look-up; null for a word that is not registered.
  virtual CHostRemoteCommand* FindCommand(const std::string& word);
  virtual const CHostRemoteCommandMap& GetCommandMap() const = 0;

  virtual void SendSTAAllStatus(CHostRemoteSession& session) = 0;
  virtual void SendSTATransferDelay(CHostRemoteSession& session) = 0;
  virtual void SendSTALastError(CHostRemoteSession& session) = 0;
  virtual void SendSTADropInterval(CHostRemoteSession& session) = 0;
  virtual void SendSTALoadLaunch(CHostRemoteSession& session) = 0;
  virtual void SendSTAProbeCfg(CHostRemoteSession& session) = 0;
  virtual void SendSTAProtocol(CHostRemoteSession& session) = 0;
  virtual void SendSTAUnits(CHostRemoteSession& session) = 0;
  virtual void SendSTAVersion(CHostRemoteSession& session) = 0;
  virtual void SendRCA(CHostRemoteSession& session) = 0;
  virtual void SendNTD(CHostRemoteSession& session) = 0;
  virtual void SendCmdSequenceError(CHostRemoteSession& session, const CHostRemoteParserRecord& record) = 0;
  virtual void SendNotACmdError(CHostRemoteSession& session, const CHostRemoteParserRecord& record) = 0;
  virtual void SendInvalidArgsError(CHostRemoteSession& session, const CHostRemoteParserRecord& record) = 0;
  virtual void SendChecksumError(CHostRemoteSession& session, const CHostRemoteParserRecord& record) = 0;
  virtual void SendOER(CHostRemoteSession& session, std::int32_t code, std::int32_t value) = 0;
  virtual void SendSTADeviceStatus(CHostRemoteSession& session) = 0;
  virtual void SendSTAProbeCfgAtStart(CHostRemoteSession& session) = 0;
  virtual void SendLLS(CHostRemoteSession& session) = 0;
  virtual void SendProbeDropLLS(CHostRemoteSession& session, std::int32_t dropId) = 0;
  virtual void SendPDS(CHostRemoteSession& session, std::int32_t dropId) = 0;
  virtual void SendPeriodicRCA(CHostRemoteSession& session) = 0;
  virtual void SendProbeDropOER(CHostRemoteSession& session, std::int32_t dropId) = 0;
  virtual void SendRTD(CHostRemoteSession& session, double depth, double value) = 0;
  virtual void SendXCTDRTD(CHostRemoteSession& session, double depth, double temperature, double conductivity) = 0;
  virtual void SendDXI(CHostRemoteSession& session, std::int32_t dropId) = 0;
  virtual void SendDRA(CHostRemoteSession& session, std::int32_t dropId) = 0;
  virtual std::unique_ptr<CHostRemoteDataTransfer> CreateRTDProcessing(CHostRemoteSession& session,
                                                                       std::int32_t dropId) = 0;
  virtual std::unique_ptr<CHostRemoteDataTransfer> CreateTDRProcessing(CHostRemoteSession& session,
                                                                       std::int32_t dropId) = 0;
  virtual std::unique_ptr<CHostRemoteDataTransfer> CreateTDRProcessingRange(CHostRemoteSession& session,
                                                                            std::int32_t dropId, std::int32_t first,
                                                                            std::int32_t last) = 0;
  virtual std::string GetHostTalker() = 0;
  virtual std::string GetRemoteTalker() = 0;
};

// The set of a protocol version number (15, 16, 17, 20, 30, 31); null for any other number.
std::unique_ptr<CHostRemoteCommandSet> CreateHostRemoteCommandSet(std::uint32_t version,
                                                                  CHostRemoteTaskProcessor& processor);

// One template serves the six protocol versions: each instance derives directly from CHostRemoteCommandSet
// and owns its command map; the version number alone decides the talkers, the status forms and which replies
// are built, so the six differ in nothing a class of their own would add.
template <std::uint32_t Version>
class CHostRemoteVersionCommandSet : public CHostRemoteCommandSet {
 public:
  // Only 3.1 registers commands (the fourteen of the protocol), which queue their tasks on the processor; the
  // older versions accept none and take nothing.
  CHostRemoteVersionCommandSet() requires(Version != 31) = default;
  explicit CHostRemoteVersionCommandSet(CHostRemoteTaskProcessor& processor) requires(Version == 31);
  const CHostRemoteCommandMap& GetCommandMap() const override { return commands_; }

  void SendSTAAllStatus(CHostRemoteSession& session) override;
  void SendSTATransferDelay(CHostRemoteSession& session) override;
  void SendSTALastError(CHostRemoteSession& session) override;
  void SendSTADropInterval(CHostRemoteSession& session) override;
  void SendSTALoadLaunch(CHostRemoteSession& session) override;
  void SendSTAProbeCfg(CHostRemoteSession& session) override;
  void SendSTAProtocol(CHostRemoteSession& session) override;
  void SendSTAUnits(CHostRemoteSession& session) override;
  void SendSTAVersion(CHostRemoteSession& session) override;
  void SendRCA(CHostRemoteSession& session) override;
  void SendNTD(CHostRemoteSession& session) override;
  void SendCmdSequenceError(CHostRemoteSession& session, const CHostRemoteParserRecord& record) override;
  void SendNotACmdError(CHostRemoteSession& session, const CHostRemoteParserRecord& record) override;
  void SendInvalidArgsError(CHostRemoteSession& session, const CHostRemoteParserRecord& record) override;
  void SendChecksumError(CHostRemoteSession& session, const CHostRemoteParserRecord& record) override;
  void SendOER(CHostRemoteSession& session, std::int32_t code, std::int32_t value) override;
  void SendSTADeviceStatus(CHostRemoteSession& session) override;
  void SendSTAProbeCfgAtStart(CHostRemoteSession& session) override;
  void SendLLS(CHostRemoteSession& session) override;
  void SendProbeDropLLS(CHostRemoteSession& session, std::int32_t dropId) override;
  void SendPDS(CHostRemoteSession& session, std::int32_t dropId) override;
  void SendPeriodicRCA(CHostRemoteSession& session) override;
  void SendProbeDropOER(CHostRemoteSession& session, std::int32_t dropId) override;
  void SendRTD(CHostRemoteSession& session, double depth, double value) override;
  void SendXCTDRTD(CHostRemoteSession& session, double depth, double temperature, double conductivity) override;
  void SendDXI(CHostRemoteSession& session, std::int32_t dropId) override;
  void SendDRA(CHostRemoteSession& session, std::int32_t dropId) override;
  std::unique_ptr<CHostRemoteDataTransfer> CreateRTDProcessing(CHostRemoteSession& session,
                                                               std::int32_t dropId) override;
  std::unique_ptr<CHostRemoteDataTransfer> CreateTDRProcessing(CHostRemoteSession& session,
                                                               std::int32_t dropId) override;
  std::unique_ptr<CHostRemoteDataTransfer> CreateTDRProcessingRange(CHostRemoteSession& session, std::int32_t dropId,
                                                                    std::int32_t first, std::int32_t last) override;
  std::string GetHostTalker() override { return kZR40 ? "$ZR40HOST" : "$ZR30HOST"; }
  std::string GetRemoteTalker() override { return kZR40 ? "$ZR40REMOTE" : "$ZR30REMOTE"; }

 private:
  // The ZR40 talkers and status forms (3.0 on); the drop replies and the transfers (3.1); RTD, DXI and DRA
  // (3.0 on).
  static constexpr bool kZR40 = Version >= 30;
  static constexpr bool kDropReplies = Version >= 31;
  static constexpr bool kDropData = Version >= 30;
  void Register(std::unique_ptr<CHostRemoteCommand> command);
  // The drop's family when it has transfers (3.1 only).
  bool TransferFamily(CHostRemoteSession& session, std::int32_t dropId, int& family);
  CHostRemoteCommandMap commands_;
};
extern template class CHostRemoteVersionCommandSet<15>;
extern template class CHostRemoteVersionCommandSet<16>;
extern template class CHostRemoteVersionCommandSet<17>;
extern template class CHostRemoteVersionCommandSet<20>;
extern template class CHostRemoteVersionCommandSet<30>;
extern template class CHostRemoteVersionCommandSet<31>;
using CHostRemoteVersion15CommandSet = CHostRemoteVersionCommandSet<15>;
using CHostRemoteVersion16CommandSet = CHostRemoteVersionCommandSet<16>;
using CHostRemoteVersion17CommandSet = CHostRemoteVersionCommandSet<17>;
using CHostRemoteVersion20CommandSet = CHostRemoteVersionCommandSet<20>;
using CHostRemoteVersion30CommandSet = CHostRemoteVersionCommandSet<30>;
using CHostRemoteVersion31CommandSet = CHostRemoteVersionCommandSet<31>;

// The protocol version text of a version number ("3.1" for 31).
std::string HostRemoteProtocolText(std::uint32_t version);
