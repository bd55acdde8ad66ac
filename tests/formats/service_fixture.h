#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "dataset/data_set_manager.h"
#include "formats/fake_drops.h"
#include "framework/system_navigator.h"
#include "platform/headless_driver.h"
#include "support/session_bytes.h"
#include "support/text_lines.h"

namespace formats_test {

// One format service following a data-set manager; drops are added as the application adds them and the
// GUI queue is run by the test. The test's fixture makes the service.
template <class Service>
struct CServiceFixture {
  ~CServiceFixture() { service.reset(); }

  std::shared_ptr<CFakeDrop> Add(std::shared_ptr<CFakeDrop> drop) {
    drops.AddElement(drop);
    driver.ProcessPending();
    return drop;
  }
  void Updated(CFakeDrop& drop) {
    drop.NotifyUpdated();
    driver.ProcessPending();
  }
  std::shared_ptr<CBasicTextSession> Session(CDataSet& drop) {
    return service->FindSession(static_cast<std::uint32_t>(drop.GetId()));
  }
  // The bytes of the session's records, in order (what the ports and the auto-save file receive).
  std::string Records(CDataSet& drop) { return SessionBytes(*service, drop); }

  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::shared_ptr<Service> service;
};

// A file of tests/formats/data, as bytes.
inline std::string ReadGolden(const std::string& name) {
  std::ifstream in(std::string(PELAGON_TEST_DATA_DIR) + "/formats/data/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using ::SplitLines;

// The written text is the golden file byte for byte; where not, the first line that differs is named too
// (lines end with LF in the "_lf" files, with CR LF in the others).
inline void ExpectGolden(const std::string& written, const std::string& file) {
  const std::string golden = ReadGolden(file);
  EXPECT_EQ(written, golden);
  if (written == golden) return;
  const std::string terminator = file.find("_lf") != std::string::npos ? "\n" : "\r\n";
  const auto a = SplitLines(written, terminator), b = SplitLines(golden, terminator);
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string x = i < a.size() ? a[i] : "<none>", y = i < b.size() ? b[i] : "<none>";
    if (x != y) {
      ADD_FAILURE() << "first difference at line " << i + 1 << ":\n[" << x << "]\n[" << y << "]";
      return;
    }
  }
}

}  // namespace formats_test
