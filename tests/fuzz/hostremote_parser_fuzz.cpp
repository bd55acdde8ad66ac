// libFuzzer target for the host remote sentence parser and the argument readers of the 3.1 commands: any
// bytes from a host must be framed, checked and dispatched without a crash or undefined behaviour; every
// queued task answers a sentence that begins with "$" and fits the receive buffer. The first byte chooses the
// checksum switch.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "devices/device_configuration.h"
#include "hostremote/hostremote_commandset.h"
#include "hostremote/hostremote_configuration.h"
#include "hostremote/hostremote_parser.h"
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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  CRecordingProcessor processor;
  auto commands = CreateHostRemoteCommandSet(31, processor);
  CHostRemoteParser parser(processor, commands.get(), (data[0] & 1) != 0);
  parser.Parse(reinterpret_cast<const char*>(data + 1), static_cast<unsigned>(size - 1));
  for (const auto& task : processor.tasks) {
    const CHostRemoteParserRecord* record = task->GetRecord();
    if (!record) continue;
    const std::string& sentence = record->GetSentence();
    if (sentence.empty() || sentence[0] != '$' || sentence.size() > CHostRemoteParser::kCapacity) std::abort();
    // Every rule reads any framed text.
    std::vector<std::string> fields = record->GetFieldVector();
    (void)record->GetBody();
    (void)record->GetCommandWord();
    (void)record->ComputeChecksum();
    (void)record->ExtractChecksumField();
    if (fields.empty()) std::abort();
  }
  return 0;
}
