#pragma once
// The host remote service with a link the test plays: sentences are fed to its parser as the device's worker
// would, tasks run on the (headless) GUI thread on a clock the test advances, and what the service sends is
// read back from the fake link.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "hostremote/hostremote_messaging.h"
#include "hostremote/hostremote_parser.h"
#include "hostremote_fakes.h"
#include "platform/gui_queue.h"
#include "platform/headless_driver.h"

namespace hostremote_test {

inline std::string Xor(const std::string& text) {
  unsigned v = 0;
  for (unsigned char c : text) v ^= c;
  static const char* kHex = "0123456789ABCDEF";
  return std::string{kHex[(v >> 4) & 15], kHex[v & 15]};
}

inline std::string Host(const std::string& body) { return "$ZR40HOST," + body + "*" + Xor("ZR40HOST," + body) + "\r\n"; }

// The body of a reply sentence, after its checksum was checked with the test's own XOR.
inline std::string BodyOf(const std::string& sentence) {
  const std::size_t star = sentence.rfind('*');
  EXPECT_NE(star, std::string::npos) << sentence;
  if (star == std::string::npos) return sentence;
  // Replies begin with "$" and a talker; stored-record lines have neither.
  const std::size_t start = sentence[0] == '$' ? 1 : 0;
  EXPECT_EQ(sentence.substr(star + 1), Xor(sentence.substr(start, star - start)) + "\r\n") << sentence;
  if (start == 0) return sentence.substr(0, star);
  const std::size_t comma = sentence.find(',');
  return sentence.substr(comma + 1, star - comma - 1);
}

// The GUI thread runs on the headless driver and a clock the test advances; a test whose process already
// drives the queue (the screens' tests, under Qt) passes its own pump instead, and then has no ticks.
struct Rig {
  explicit Rig(bool checksum = true, std::function<void()> pumpEvents = {})
      : pump(std::move(pumpEvents)),
        driver(pump ? nullptr : std::make_unique<platform::HeadlessDriver>(platform::GuiQueue::Instance(), &clock)) {
    app.dropConfigurations["Host 1"] = {"T7", "Unit 1"};
    service.SetName("Host 1");
    service.GetConfiguration().SetProbeDropConfigurationName("Host 1");
    service.GetConfiguration().SetChecksumEnabled(checksum);
    service.OnCreated();
    auto owned = std::make_unique<CFakeDevice>();
    device = owned.get();
    service.AttachDevice(std::move(owned));
  }
  // As the device's worker thread would hand them over, then the GUI thread runs what was queued.
  void Feed(const std::string& bytes) {
    service.GetParser()->Parse(bytes.data(), static_cast<unsigned>(bytes.size()));
    Pump();
  }
  void Pump() {
    if (pump)
      pump();
    else
      driver->ProcessPending();
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      clock.Advance(1000);
      Pump();
    }
  }
  // The bodies sent since the last call.
  std::vector<std::string> Sent() {
    std::vector<std::string> bodies;
    for (const std::string& s : device->sent) bodies.push_back(BodyOf(s));
    device->sent.clear();
    return bodies;
  }
  std::string State() {
    std::string name;
    service.GetStateName(name);
    return name;
  }
  std::vector<std::string> LogLines() {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; service.GetLog().GetLine(i, line); ++i) lines.push_back(line);
    return lines;
  }
  bool LogHas(const std::string& text) {
    for (const std::string& line : LogLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  void ToWaitingForHost() {
    if (pump)
      service.ChangeState(std::make_shared<CHostRemoteWaitForHostState>(service));
    else
      Tick(2);
    ASSERT_EQ(State(), "waiting for host");
    Sent();
  }
  void ToIdle() {
    ToWaitingForHost();
    Feed(Host("IHR"));
    ASSERT_EQ(State(), "idle");
    Sent();
  }

  platform::ManualClock clock{1000};
  std::function<void()> pump;
  std::unique_ptr<platform::HeadlessDriver> driver;
  CFakeApplication app;
  CHostRemoteMessaging service{app, nullptr};
  CFakeDevice* device = nullptr;
};

}  // namespace hostremote_test
