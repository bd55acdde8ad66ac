/*
 * Plays the live drop that a ZR40 unit's probe tasks feed, with one fake per probe family. Start
 * passes the fake to the unit as that family's bridge; the calls made through the bridge are then
 * logged as records, load phases and states. Launch and end mostly follow from how many records
 * have arrived, so a test steers a run with two thresholds instead of a clock. Afterwards
 * CompareWithUnit checks the log against what the unit wrote. The fields are plain and unlocked,
 * so a reader on another thread has to wait until the task is done.
 */
#pragma once
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/xbp_probe_drop_device.h"
#include "acquisition/xbp_raw_record.h"
#include "acquisition/xbt_probe_drop_device.h"
#include "acquisition/xcp_probe_drop_device.h"
#include "acquisition/xcp_raw_record.h"
#include "acquisition/xctd_air_probe_drop_device.h"
#include "acquisition/xctd_probe_drop_device.h"
#include "acquisition/zr40.h"
#include "probes/frequency_probe_drop_device.h"

namespace drop_fakes {

using Words = std::vector<std::uint16_t>;

// Splits a value, narrowed to a 32-bit float, into two words with the high half first. For example
// 1.0 has the bits 0x3F800000 and gives {0x3F80, 0x0000}. The received records use this order, so
// they can be compared word by word with the unit's.
inline Words FloatWords(double value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(static_cast<float>(value));
  return {static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits & 0xFFFFu)};
}

// A live drop of some family as the unit's task sees it through the family's bridge. It ends itself after
// endAfter records and reports the launch from launchAfter records on.
class CFakeDrop {
 public:
  virtual ~CFakeDrop() = default;
  // self must be the shared pointer that owns this very object. CFakeDrop and the bridge are
  // sibling bases, so the overrides need a dynamic cast to cross from one to the other; it shares
  // ownership and gives null for an object of another family.
  virtual CEventToken Start(CZR40Impl& unit, const std::shared_ptr<CFakeDrop>& self) = 0;
  // What the drop received equals the first records the unit wrote, in order; else why not.
  virtual std::string CompareWithUnit(const std::vector<Words>& unitRecords) const {
    // Only a surplus is an error. A drop that took 60 of 70 written records passes, and so does
    // one that received nothing, so a test has to check Count() as well.
    if (received.size() > unitRecords.size()) return "more records than the unit wrote";
    for (std::size_t i = 0; i < received.size(); ++i) {
      const Words& unit = unitRecords[i];
      const Words& got = received[i];
      // The unit's record may be longer than what the drop kept; only the leading words are
      // compared. The size test comes first so that std::equal cannot run past the unit's record.
      if (unit.size() < got.size() || !std::equal(got.begin(), got.end(), unit.begin()))
        return "record " + std::to_string(i) + " differs";
    }
    return {};
  }
  std::size_t Count() const { return received.size(); }

  // With the defaults the launch is reported from the 25th record on and the end from the 60th.
  std::size_t endAfter = 60;
  std::size_t launchAfter = 25;
  // Ends the drop ahead of endAfter. Nothing here sets it back, so a fake serves for one run.
  bool ended = false;
  // One entry per record, since launch and end are counted from its size. A family that keeps its
  // data elsewhere still has to add an entry.
  std::vector<Words> received;
  std::vector<std::string> phases;
  std::vector<std::string> states;
  std::string termination;
  std::vector<std::string> device;

 protected:
  bool Ended() const { return ended || received.size() >= endAfter; }
  bool Launched() const { return received.size() >= launchAfter; }
};

// What the XBT, XCP, XBP and XCTD bridges ask alike, kept on the fake drop.
template <class Bridge>
class CFakeDropOf : public CFakeDrop, public Bridge {
 public:
  void AddProbeLoadPhase(std::string text) override { phases.push_back(std::move(text)); }
  // Takes effect when the task next asks IsEnded; records that arrive until then are still kept.
  void TerminateWithMessage(std::string text) override {
    termination = std::move(text);
    ended = true;
  }
  bool IsEnded() override { return Ended(); }
  void SetDeviceInformation(std::string name, std::string type, std::string part, std::string serial) override {
    // Replaced as a whole on each call: name, type, part number and serial at indexes 0 to 3.
    device = {name, type, part, serial};
  }
};

// ... and the launch and launcher states of the drops that leave a launcher.
template <class Bridge>
class CFakeLauncherDropOf : public CFakeDropOf<Bridge> {
 public:
  // The base depends on the template parameter, so its members are found only through this->.
  bool HasLaunched() override { return this->Launched(); }
  void SetStateSpentCanister() override { this->states.push_back("spent canister"); }
  void SetStateLoadProbe() override { this->states.push_back("load probe"); }
  void SetStateWaitingForLaunch() override { this->states.push_back("waiting for launch"); }
  void SetStateInProgress() override { this->states.push_back("in progress"); }
  void SetStateTerminated() override { this->states.push_back("terminated"); }
};

// Besides counting records, this drop can end on a measured loop resistance or, if asked to, on a
// broken wire.
class CFakeXBTDrop : public CFakeLauncherDropOf<CXBTAcquisitionBridge> {
 public:
  CEventToken Start(CZR40Impl& unit, const std::shared_ptr<CFakeDrop>& self) override {
    return unit.StartXBTProbeDrop(std::dynamic_pointer_cast<CXBTAcquisitionBridge>(self));
  }
  void AddSample(double value) override {
    received.push_back(FloatWords(value));
    // A probe in the water reads a few kilohms; an open loop after that means the wire broke.
    if (value >= 3000 && value <= 18600) inWater = true;
    // The order of readings matters: 1e6 before any reading between 3000 and 18600 is ignored,
    // while 1e6, 5000, 1e6 ends the drop at the third. That last sample is already in received.
    if (endOnBrokenWire && inWater && value >= 1e6) {
      ended = true;
      termination = "broken wire";
    }
  }
  void SetStateInitializing() override { states.push_back("initializing"); }
  void SetStateTestingProbe() override { states.push_back("testing probe"); }
  // A single resistance result ends the drop, even when no sample has come.
  void SetLoopResistance(double ohms) override {
    loopResistance = ohms;
    ended = true;
  }
  std::string GetDropText() override { return "Deep Blue"; }
  bool endOnBrokenWire = false;
  bool inWater = false;
  double loopResistance = 0;
};

// Builds on CFakeDropOf directly, without the launcher states, and therefore answers HasLaunched
// itself.
class CFakeXCPDrop : public CFakeDropOf<CXCPAcquisitionBridge> {
 public:
  CEventToken Start(CZR40Impl& unit, const std::shared_ptr<CFakeDrop>& self) override {
    return unit.StartXCPProbeDrop(std::dynamic_pointer_cast<CXCPAcquisitionBridge>(self));
  }
  bool HasLaunched() override { return Launched(); }
  void AddRecord(const CXCPRawRecord& record) override {
    const auto index = static_cast<std::uint32_t>(record.GetSampleIndex());
    // The sample index leads the record, high word first: 70000 is 0x00011170 and gives 0x0001,
    // 0x1170. Two words per value follow, so n values make 2 + 2n words.
    Words words{static_cast<std::uint16_t>(index >> 16), static_cast<std::uint16_t>(index & 0xFFFFu)};
    for (double value : record.GetValues()) {
      const Words pair = FloatWords(value);
      words.insert(words.end(), pair.begin(), pair.end());
    }
    received.push_back(std::move(words));
  }
};

// Serves two probe types through one bridge. It can't use CFakeDropOf, because this bridge passes
// its texts by const reference and the template's by-value overrides would not match.
class CFakeFrequencyDrop : public CFakeDrop, public CFrequencyProbeAcquisitionBridge {
 public:
  explicit CFakeFrequencyDrop(bool xsv) : xsv_(xsv) {}
  CEventToken Start(CZR40Impl& unit, const std::shared_ptr<CFakeDrop>& self) override {
    auto bridge = std::dynamic_pointer_cast<CFrequencyProbeAcquisitionBridge>(self);
    return xsv_ ? unit.StartXSVProbeDrop(bridge) : unit.StartXBTAirProbeDrop(bridge);
  }
  // Frequency and the two extra words as the unit wrote them; the powers as decibels.
  void AddRawRecord(CFrequencyRawRecord record) override {
    // The four words kept here are not a prefix of the unit's record, which has the powers in
    // between. That is why this class brings its own CompareWithUnit.
    Words words = FloatWords(record.GetFrequency());
    words.push_back(static_cast<std::uint16_t>(record.GetWord7()));
    words.push_back(static_cast<std::uint16_t>(record.GetWord8()));
    received.push_back(std::move(words));
    records.push_back(record);
  }
  std::string CompareWithUnit(const std::vector<Words>& unitRecords) const override {
    if (received.size() > unitRecords.size()) return "more records than the unit wrote";
    for (std::size_t i = 0; i < received.size(); ++i) {
      const Words& unit = unitRecords[i];
      // Words up to index 7 are read below, so a shorter record has to be turned away first.
      if (unit.size() < 8) return "short unit record";
      // In the unit's record words 0 and 1 are the frequency, 2 to 5 the two powers and 6 and 7
      // the extra words.
      const Words expected{unit[0], unit[1], unit[6], unit[7]};
      if (received[i] != expected) return "record " + std::to_string(i) + " differs";
      // The unit's raw powers go through the same record class as the drop's, so both sides are
      // converted alike and can be compared exactly, without a tolerance. The other fields stay
      // zero because only the powers are read.
      const CFrequencyRawRecord unitRecord(0.0, WordsToDouble(unit[2], unit[3]), WordsToDouble(unit[4], unit[5]), 0, 0);
      const double input = unitRecord.GetInputPower(1.0);
      const double signal = unitRecord.GetSignalPower(1.0);
      if (records[i].GetInputPower(1.0) != input || records[i].GetSignalPower(1.0) != signal)
        return "powers of record " + std::to_string(i) + " differ";
    }
    return {};
  }
  void AddProbeLoadPhase(const std::string& text) override { phases.push_back(text); }
  void TerminateWithMessage(const std::string& text) override {
    termination = text;
    ended = true;
  }
  bool IsEnded() override { return Ended(); }
  bool HasLaunched() override { return Launched(); }
  void SetStateSpentCanister() override { states.push_back("spent canister"); }
  void SetStateLoadProbe() override { states.push_back("load probe"); }
  void SetStateWaitingForLaunch() override { states.push_back("waiting for launch"); }
  void SetStateInProgress() override { states.push_back("in progress"); }
  void SetStateTerminated() override { states.push_back("terminated"); }
  std::string GetDropText() override { return xsv_ ? "XSV-02" : std::string(); }
  void SetDeviceInformation(const std::string& name, const std::string& type, const std::string& part,
                            const std::string& serial) override {
    device = {name, type, part, serial};
  }
  // Runs parallel to received: the same index is the same record.
  std::vector<CFrequencyRawRecord> records;

 private:
  bool xsv_;
};

// Keeps unpacked samples in place of words, so the comparison unpacks the unit's blocks too.
class CFakeXBPDrop : public CFakeLauncherDropOf<CXBPAcquisitionBridge> {
 public:
  CEventToken Start(CZR40Impl& unit, const std::shared_ptr<CFakeDrop>& self) override {
    return unit.StartXBPProbeDrop(std::dynamic_pointer_cast<CXBPAcquisitionBridge>(self));
  }
  void AddPacket(const CXBPRawRecord& packet) override {
    // An empty placeholder: it keeps Count, launch and end working while the samples go to
    // packets.
    received.emplace_back();
    packets.push_back(packet.GetSamples());
  }
  // Each block the unit served, unpacked on its own, gives the samples of the packet in the same place.
  std::string CompareWithUnit(const std::vector<Words>& unitBlocks) const override {
    if (packets.size() > unitBlocks.size()) return "more packets than the unit served";
    for (std::size_t i = 0; i < packets.size(); ++i) {
      // Unpack takes 32-bit words, so each 16-bit word of the block is widened into one of its
      // own.
      std::vector<std::uint32_t> words(unitBlocks[i].begin(), unitBlocks[i].end());
      CXBPRawRecord expected;
      expected.Unpack(words.data(), static_cast<std::uint32_t>(words.size()));
      if (expected.GetSamples() != packets[i]) return "packet " + std::to_string(i) + " differs";
    }
    return {};
  }
  std::vector<std::vector<double>> packets;
};

// The XCTD bridges ask for the launch as "in progress" and name the reset "idle".
template <class Bridge>
class CFakeXCTDDropOf : public CFakeDropOf<Bridge> {
 public:
  void AddRawWord(std::uint32_t word) override {
    // One frame becomes one record of two words, high half first: 0x12345678 gives 0x1234, 0x5678.
    this->received.push_back({static_cast<std::uint16_t>(word >> 16), static_cast<std::uint16_t>(word & 0xFFFFu)});
  }
  // The drop waits for the launch until it has seen launchAfter frames, then is in progress.
  bool IsWaitingForLaunch() override { return !this->Launched(); }
  // The exact opposite of IsWaitingForLaunch: with the default launchAfter, 24 frames still wait
  // and 25 are in progress. It stays true after the drop has ended.
  bool IsInProgress() override { return this->Launched(); }
  void SetStateIdle() override { this->states.push_back("reset"); }
  void SetStateSpentCanister() override { this->states.push_back("spent canister"); }
  void SetStateLoadProbe() override { this->states.push_back("load probe"); }
  void SetStateInitializing() override { this->states.push_back("initializing"); }
  void SetStateWaitingForData() override { this->states.push_back("waiting for data"); }
  void SetStateWaitingForLaunch() override { this->states.push_back("waiting for launch"); }
  void SetStateInProgress() override { this->states.push_back("in progress"); }
  void SetStateTerminated() override { this->states.push_back("terminated"); }
};

// testDevice chooses which of the unit's two drops Start begins; skipLauncherChecks is passed on
// to either one.
class CFakeXCTDDrop : public CFakeXCTDDropOf<CXCTDTSKAcquisitionBridge> {
 public:
  CFakeXCTDDrop(bool testDevice, bool skipLauncherChecks) : testDevice_(testDevice), skip_(skipLauncherChecks) {}
  CEventToken Start(CZR40Impl& unit, const std::shared_ptr<CFakeDrop>& self) override {
    auto bridge = std::dynamic_pointer_cast<CXCTDTSKAcquisitionBridge>(self);
    return testDevice_ ? unit.StartXCTDTestDeviceDrop(bridge, skip_) : unit.StartXCTDProbeDrop(bridge, skip_);
  }
  std::string GetDropText() override { return "XCTD-1"; }

 private:
  bool testDevice_;
  std::uint8_t skip_;
};

// Unlike the other XCTD drop, this one takes its launch through SetLaunchDetected and not from the
// record count.
class CFakeXCTDAirDrop : public CFakeXCTDDropOf<CXCTDTSKAirAcquisitionBridge> {
 public:
  CEventToken Start(CZR40Impl& unit, const std::shared_ptr<CFakeDrop>& self) override {
    return unit.StartXCTDAirProbeDrop(std::dynamic_pointer_cast<CXCTDTSKAirAcquisitionBridge>(self));
  }
  std::string GetDropText() override { return {}; }
  // Overrides the count-based answers of the base: launchAfter has no effect on these two
  // questions.
  bool IsWaitingForLaunch() override { return false; }
  bool IsInProgress() override { return false; }
  void SetStateAirInitializing() override { states.push_back("initializing"); }
  void OnThresholdsTransferred() override { states.push_back("thresholds transferred"); }
  void OnThresholdTransferFailed() override { states.push_back("threshold transfer failed"); }
  void SetStateAirWaitingForLaunch() override { states.push_back("waiting for launch"); }
  // A refused launch leaves the counter alone, so launchesTaken holds only those the drop
  // accepted.
  bool SetLaunchDetected() override {
    if (!takesLaunch) return false;
    ++launchesTaken;
    return true;
  }
  // Follows the number of frames received: true from the 10th by default, long before endAfter.
  bool HasCalibrationData() override { return received.size() >= completeAfter; }
  unsigned GetInitialSignalLevel() override { return levels[0]; }
  unsigned GetLaunchReductionFactor() override { return levels[1]; }
  unsigned GetLaunchTone() override { return levels[2]; }

  // In order: initial signal level, launch reduction factor, launch tone.
  unsigned levels[3] = {5, 100, 5};
  std::size_t completeAfter = 10;
  int launchesTaken = 0;
  bool takesLaunch = true;  // false: the drop's first data frames have not come yet
};

}  // namespace drop_fakes
