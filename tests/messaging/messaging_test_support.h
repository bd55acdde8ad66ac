#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "dataset/data_set_manager.h"
#include "foundation/log.h"
#include "framework/system_navigator.h"
#include "messaging/test_format.h"
#include "platform/headless_driver.h"

namespace messaging_test {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text of a log's file.
inline std::string LogText(CLog& log) { return ReadFile(log.GetFileName()); }

// The lines a log keeps for its display, one per line (the GUI queue must have run since they were written).
inline std::string LogDisplayText(CLog& log) {
  std::string text, line;
  for (std::size_t i = 0; log.GetLine(i, line); ++i) text += line + "\n";
  return text;
}

// A data-set manager with one test format following it, and the GUI queue driven by the test.
struct Fixture {
  Fixture() : format(std::make_shared<CTestFormat>(&drops)) {
    format->SetName("Buoy");
    format->OpenLog();
  }
  ~Fixture() { format.reset(); }

  std::shared_ptr<CDrop> AddDrop(const std::string& name, int status = 4) {
    auto drop = std::make_shared<CDrop>(name);
    drop->status = status;
    pending = drop;
    drops.AddElement(drop);
    return drop;
  }
  // New samples in the drop, told to the services the way a live drop tells them.
  void AddSamples(CDrop& drop, std::initializer_list<double> values) {
    drop.samples.insert(drop.samples.end(), values);
    drop.NotifyUpdated();
    driver.ProcessPending();
  }
  void EndAcquisition(CDrop& drop) {
    drop.status = 5;
    drop.NotifyChanged();
    driver.ProcessPending();
  }
  // The concatenated bytes of the session's records.
  std::string SessionBytes(int id) {
    std::ostringstream out(std::ios::binary);
    if (auto session = format->FindSession(static_cast<std::uint32_t>(id))) session->WriteRecords(out);
    return out.str();
  }

  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::shared_ptr<CTestFormat> format;
  std::shared_ptr<CDrop> pending;
};

}  // namespace messaging_test
