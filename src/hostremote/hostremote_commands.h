#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_error.h"
#include "hostremote/hostremote_task.h"

// A command's task: the work the command read from its sentence, run on the GUI thread. A protocol error
// raised by the work answers the sentence itself (CER ISCMD, CER INVAL or OER) and is logged. One task class
// serves every command (and every QST item): the commands differ only in the values they read and what they
// do with them, which the work carries, while the logging and the error replies are the same for all.
class CHostRemoteCommandTask : public CHostRemoteTask {
 public:
  using Work = std::function<void(CHostRemoteSession&, CHostRemoteApplication&)>;
  CHostRemoteCommandTask(CHostRemoteParserRecord record, Work work) : record_(std::move(record)), work_(std::move(work)) {}
  void Run(CHostRemoteSession& session, CHostRemoteApplication& application) override;
  const CHostRemoteParserRecord& GetRecord() const { return record_; }

 private:
  CHostRemoteParserRecord record_;
  Work work_;
};

// The common part of the commands: the word, the task processor, and the argument reader, which gives the
// task's work or nothing for arguments that are missing or invalid (then CER INVAL answers).
class CHostRemoteCommandBase : public CHostRemoteCommand {
 public:
  CHostRemoteCommandBase(CHostRemoteTaskProcessor& processor, const char* word) : processor_(processor), word_(word) {}
  void Execute(const CHostRemoteParserRecord& record) override;
  std::string GetCommandWord() override { return word_; }

 protected:
  // args: the fields from 2 up to the one before the checksum field.
  virtual std::optional<CHostRemoteCommandTask::Work> ReadArguments(const std::vector<std::string>& args) = 0;

 private:
  CHostRemoteTaskProcessor& processor_;
  const char* word_;
};

#define HOSTREMOTE_COMMAND_WITH(Name, Word, ...)                                                         \
  class Name : public CHostRemoteCommandBase {                                                           \
   public:                                                                                               \
    explicit Name(CHostRemoteTaskProcessor& processor) : CHostRemoteCommandBase(processor, Word) {}      \
    __VA_ARGS__                                                                                          \
                                                                                                         \
   protected:                                                                                            \
    std::optional<CHostRemoteCommandTask::Work> ReadArguments(const std::vector<std::string>& args) override; \
  };
#define HOSTREMOTE_COMMAND(Name, Word) HOSTREMOTE_COMMAND_WITH(Name, Word, )

HOSTREMOTE_COMMAND(CHostRemoteIHRCommand, "IHR")
HOSTREMOTE_COMMAND(CHostRemoteINICommandZR40, "INI")
HOSTREMOTE_COMMAND(CHostRemoteIPDCommand, "IPD")
HOSTREMOTE_COMMAND(CHostRemoteQSTCommandZR40, "QST")
HOSTREMOTE_COMMAND(CHostRemoteSCCCommand, "SCC")
HOSTREMOTE_COMMAND_WITH(CHostRemoteSDSCommand, "SDS",
                        // An empty field gives 0; a wait interval below 6000 and a depth interval from 0 to
                        // below 10000 are accepted.
                        static bool ParseWaitInterval(const std::string& field, std::uint32_t& seconds);
                        static bool ParseDepthInterval(const std::string& field, double& depth);)
HOSTREMOTE_COMMAND(CHostRemoteSDUCommand, "SDU")
HOSTREMOTE_COMMAND(CHostRemoteSHRCommand, "SHR")
HOSTREMOTE_COMMAND(CHostRemoteSPTCommand, "SPT")
HOSTREMOTE_COMMAND_WITH(CHostRemoteSSUCommand, "SSU",
                        // An empty field is refused; an interval below 600 is accepted.
                        static bool ParseStatusInterval(const std::string& field, std::uint32_t& seconds);)
HOSTREMOTE_COMMAND_WITH(CHostRemoteSTDCommand, "STD",
                        // A field that holds a number from minimum to maximum, both included.
                        static bool ParseNumberField(const std::string& field, std::uint32_t minimum,
                                                     std::uint32_t maximum, std::uint32_t& value);)
HOSTREMOTE_COMMAND(CHostRemoteSTSCommand, "STS")
HOSTREMOTE_COMMAND(CHostRemoteTDRCommand, "TDR")
HOSTREMOTE_COMMAND(CHostRemoteTPDCommand, "TPD")

#undef HOSTREMOTE_COMMAND
#undef HOSTREMOTE_COMMAND_WITH

// The steps of SPT's task, each given its argument fields and run in turn: the probe type, the fall-rate
// equation with its coefficients, the terminal depth, then STA PROBE. A step that raises ends the task with
// its reply; the changes of the earlier steps stay. What the probe configuration refuses is not reported:
// STA PROBE shows the settings it uses.
struct CHostRemoteSPTTask {
  static void Run(const std::vector<std::string>& args, CHostRemoteSession& session);
  static void ApplyProbeType(const std::string& type, CHostRemoteSession& session);
  static void ApplyFallRateEquation(const std::string& equation, const std::string& coefficient1,
                                    const std::string& coefficient2, CHostRemoteSession& session);
  static void ApplyTerminalDepth(const std::string& depth, CHostRemoteSession& session);
};

// The real-time and stored-record transfers of XBT, XSV and XCTD drops (hostremote_transfer.cpp): with its
// family, one real-time transfer is CHostRemoteXBTRTDProcessing, CHostRemoteXSVRTDProcessing or
// CHostRemoteXCTDRTDProcessing, one stored transfer CHostRemoteXBTTDRProcessing, CHostRemoteXSVTDRProcessing
// or CHostRemoteXCTDTDRProcessing.
enum class HostRemoteFamily { XBT, XSV, XCTD };
std::unique_ptr<CHostRemoteDataTransfer> CreateHostRemoteRTDProcessing(CHostRemoteSession& session,
                                                                       std::int32_t dropId, HostRemoteFamily family);
// A stored transfer of the whole drop, or of the records first to last (zero-based, counted from the drop's
// first valid record; -1 leaves that end open).
std::unique_ptr<CHostRemoteDataTransfer> CreateHostRemoteTDRProcessing(CHostRemoteSession& session,
                                                                       std::int32_t dropId, HostRemoteFamily family);
std::unique_ptr<CHostRemoteDataTransfer> CreateHostRemoteTDRProcessing(CHostRemoteSession& session,
                                                                       std::int32_t dropId, HostRemoteFamily family,
                                                                       std::int32_t first, std::int32_t last);
