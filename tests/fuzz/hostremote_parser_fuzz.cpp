// libFuzzer target for the host remote sentence parser and the argument readers of the 3.1 commands: any
// bytes from a host must be framed, checked and dispatched without a crash or undefined behaviour; every
// queued task answers a sentence that begins with "$" and fits the receive buffer. The first byte chooses the
// checksum switch.
#include <cstdint>
#include <cstdlib>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_configuration.h"
#include "hostremote/hostremote_commands.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_parser.h"
#include "hostremote/hostremote_session.h"
#include "hostremote/hostremote_task.h"

// The fuzzer never opens a link: the configuration needs no link settings here.
void CreateHostRemoteLinkConfigurations(std::unique_ptr<CDeviceConfiguration>&, std::unique_ptr<CDeviceConfiguration>&,
                                        std::unique_ptr<CDeviceConfiguration>&, std::unique_ptr<CDeviceConfiguration>&) {}

namespace {
class CRecordingProcessor : public CHostRemoteTaskProcessor {
 public:
  void QueueTask(std::shared_ptr<CHostRemoteTask> task) override { tasks.push_back(std::move(task)); }
  std::vector<std::shared_ptr<CHostRemoteTask>> tasks;
};

// The parser reads only the task processor and the configuration's checksum switch of its session; the
// parts it never reaches end the run, so a call the fuzzer did not expect is seen.
class CParserSession : public CHostRemoteSession {
 public:
  explicit CParserSession(bool checksum) : configuration_(*this) { configuration_.SetChecksumEnabled(checksum); }
  void SendSentence(const std::string&) override {}
  void SendResponse(CHostRemoteResponse&) override {}
  void HandleHostRemoteError(const std::shared_ptr<CHostRemoteError>&) override {}
  void HandleError(const std::shared_ptr<CError>&) override {}
  void LogHostRemoteError(const CHostRemoteError&) override {}
  void Refresh() override {}
  void ConfigurationChanged() override {}
  void Log(const std::string&) override {}
  void GetStateName(std::string&) override {}
  bool IsDeviceOpen() override { return false; }
  void Tick() override {}
  void OnIHR() override {}
  void OnSHR() override {}
  void OnIPD() override {}
  bool StartProbeDrop(std::int32_t&) override { return false; }
  void OnTPD() override {}
  void RequestDataTransfer(std::int32_t, std::int32_t) override {}
  std::uint32_t GetLastErrorCode() override { return 0; }
  std::uint32_t GetLastErrorValue() override { return 0; }
  std::uint32_t GetLoggedLineCount() override { return 0; }
  std::uint32_t GetBytesRead() override { return 0; }
  std::uint32_t GetBytesWritten() override { return 0; }
  std::uint32_t GetBytesQueued() override { return 0; }
  std::string GetName() override { return "fuzz"; }
  CLog& GetLog() override { std::abort(); }
  CHostRemoteCommandSet* GetCommandSet() override { return nullptr; }
  CHostRemoteTaskProcessor& GetTaskProcessor() override { return processor; }
  CHostRemoteConfiguration& GetConfiguration() override { return configuration_; }
  CHostRemoteCommunication& GetCommunication() override { std::abort(); }
  CHostRemoteApplication& GetApplication() override { std::abort(); }
  CRecordingProcessor processor;

 private:
  CHostRemoteConfiguration configuration_;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CParserSession session((data[0] & 1) != 0);
  CRecordingProcessor& processor = session.processor;
  auto commands = CreateHostRemoteCommandSet(31, processor);
  CHostRemoteParser parser(session, commands.get());
  parser.Parse(reinterpret_cast<const char*>(data + 1), static_cast<unsigned>(size - 1));
  for (const auto& task : processor.tasks) {
    const CHostRemoteParserRecord* record = nullptr;
    if (auto* command = dynamic_cast<const CHostRemoteCommandTask*>(task.get())) record = &command->GetRecord();
    if (auto* rejected = dynamic_cast<const CHostRemoteSentenceErrorTask*>(task.get())) record = &rejected->GetRecord();
    if (!record) continue;
    const std::string& sentence = record->GetSentence();
    if (sentence.empty() || sentence[0] != '$' || sentence.size() > CHostRemoteParser::kCapacity + 1) std::abort();
    // Every rule reads any framed text.
    std::list<std::string> fields;
    record->GetFields(fields);
    (void)record->GetBody();
    (void)record->GetCommandWord();
    (void)record->ComputeChecksum();
    (void)record->ExtractChecksumField();
    if (fields.empty()) std::abort();
  }
  return 0;
}
