#pragma once
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "framework/veruduvizez_application.h"
#include "acquisition/management/veruduvizez_data_acquisition_devices.h"
#include "probes/probe_configuration_test_fakes.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_errors.h"
#include "probes/probe_drop_information.h"
#include "probes/probe_drop_processing.h"
#include "probes/probe_drop_times.h"
#include "probes/frequency_probe_drop_device.h"
#include "dropfiles/probe_drop_file.h"
#include "foundation/text_codec.h"
#include "support/fed_location_input.h"

// A small probe family for the tests of the drop layer: its processing reports whatever phase and record
// counts the test sets, its live drop connects to a unit as the test scripts it and records what the drop
// layer asked of it.
namespace fake_family {

class CFakeProcessing : public CProbeDropProcessing {
 public:
  void Clear() override {
    ++cleared;
    phase = PhaseNoRecord;
    records = 0;
    Initialize();
  }
  void Initialize() override {
    launchIndex = -1;
    terminationIndex = -1;
  }
  void TerminateAtLastRecord() override {
    if (phase != PhaseTerminated && records > 0) terminationIndex = static_cast<std::int32_t>(records) - 1;
  }
  void Reprocess() override { ++reprocessed; }
  void ResetLaunch() override { Reprocess(); }
  void SetLaunchRecord(std::int32_t index) override {
    if (index >= 0 && static_cast<std::uint32_t>(index) < records) launchIndex = index;
  }
  void LoadFromDropFile(CProbeDropFile&) override {}
  bool IsWaitingForData() const override { return phase == PhaseNoRecord || phase == PhaseAwaitingLaunch; }
  bool IsLaunched() const override { return phase == PhaseLaunched; }
  bool IsTerminated() const override { return phase == PhaseTerminated; }
  double GetAcquisitionDuration() const override { return acquisitionDuration; }
  double GetDropDuration() const override { return dropDuration; }
  std::uint32_t GetRecordCount() const override { return records; }
  std::uint32_t GetRawRecordCount() const override { return records; }
  std::int32_t GetLaunchIndex() const override { return launchIndex; }
  std::int32_t GetTerminationIndex() const override { return terminationIndex; }
  std::int32_t GetState() const override { return phase; }

  std::int32_t phase = PhaseNoRecord;
  std::uint32_t records = 0;
  std::int32_t launchIndex = -1;
  std::int32_t terminationIndex = -1;
  double acquisitionDuration = 0.0, dropDuration = 0.0;
  int cleared = 0;
  int reprocessed = 0;
};

// A stored drop of the family.
class CFakeDrop : public virtual CProbeDrop {
 public:
  CFakeDrop(CVerudUvizezApplication* application, CProbeConfiguration& probe)
      : CProbeDrop(application), probe(probe.Clone()) {}
  const CProbeConfiguration& GetProbeConfiguration() const override { return *probe; }
  const CProbeDropProcessing& GetProcessing() const override { return processing; }
  const CProbeDropInformation& GetInformation() const override { return information; }
  CProbeConfiguration& GetProbeConfiguration() override { return *probe; }
  CProbeDropProcessing& GetProcessing() override { return processing; }
  CProbeDropInformation& GetInformation() override { return information; }
  std::uint32_t GetMaximumStoredRows() const override { return maximumStoredRows; }

  std::unique_ptr<CProbeConfiguration> probe;
  CFakeProcessing processing;
  CProbeDropInformation information;
  std::uint32_t maximumStoredRows = kMaximumStoredRows;
};

// How the live drop's unit connection answers.
struct UnitScript {
  bool connects = true;
  int connections = 0;
  int disconnections = 0;
  bool raisesRecoverable = false;  // a start on a named unit throws the recoverable kind of error
  bool raisesOnConnect = false;    // every connection attempt throws, as a unit link that fails hard
  std::vector<std::string> namedUnits;  // the names it was asked to connect to; "" for the operator's choice
};

class CFakeLiveDrop : public CFakeDrop, public CProbeDropAcquisition {
 public:
  CFakeLiveDrop(CVerudUvizezApplication* application, CProbeConfiguration& probe,
                const CProbeDropConfiguration& configuration, std::shared_ptr<UnitScript> unit)
      : CProbeDrop(application),
        CFakeDrop(application, probe),
        CProbeDropAcquisition(application, configuration),
        unit(std::move(unit)) {}

  bool ConnectSelectedDevice() override { return Connect(""); }
  // A missing unit stands for the family's question whether to choose another, declined.
  bool ConnectNamedDevice(std::string name) override {
    if (GetApplication()->GetDataAcquisitionDeviceList()->DeviceExists(name)) return Connect(name);
    unit->namedUnits.push_back(name);
    return false;
  }
  void ConnectNamedDeviceOrThrow(std::string name) override {
    if (!GetApplication()->GetDataAcquisitionDeviceList()->DeviceExists(name))
      ThrowError<CProbeDropDeviceNotFoundError>(name);
    if (unit->raisesRecoverable) ThrowError<CNonFatalError>();
    Connect(name);
  }
  void DisconnectDevice() override { ++unit->disconnections; }
  std::string GetTerminationCodeText() override { return codeText; }

  std::shared_ptr<UnitScript> unit;
  std::string codeText;  // the family's text of its termination code

 private:
  bool Connect(const std::string& name) {
    unit->namedUnits.push_back(name);
    if (unit->raisesOnConnect) ThrowError<CNonFatalError>();
    if (!unit->connects) return false;
    ++unit->connections;
    return true;
  }
};

// The family's probe configuration (the T-7 row of the probe type table unless told otherwise); its live
// drops share one unit script.
class CFakeFamilyConfiguration : public probes_test::CTestProbeConfiguration {
 public:
  explicit CFakeFamilyConfiguration(const ProbeTypeRow& row) : CTestProbeConfiguration(row) {}
  std::shared_ptr<CProbeDrop> CreateProbeDrop(CVerudUvizezApplication* application) override {
    auto drop = std::make_shared<CFakeDrop>(application, *this);
    drop->maximumStoredRows = maximumStoredRows;
    return drop;
  }
  std::shared_ptr<CProbeDropAcquisition> CreateProbeDropAcquisition(
      CVerudUvizezApplication* application, CProbeDropConfiguration& configuration) override {
    if (!createsDrops) return nullptr;
    auto drop = std::make_shared<CFakeLiveDrop>(application, *this, configuration, unit);
    created.push_back(drop);
    return drop;
  }
  std::unique_ptr<CProbeConfiguration> Clone() override {
    auto copy = std::make_unique<CFakeFamilyConfiguration>(row);
    copy->SetName(GetName());
    return copy;
  }

  bool createsDrops = true;
  std::uint32_t maximumStoredRows = CProbeDrop::kMaximumStoredRows;  // of the stored drops it makes
  std::shared_ptr<UnitScript> unit = std::make_shared<UnitScript>();
  std::vector<std::weak_ptr<CFakeLiveDrop>> created;
};

inline const ProbeTypeRow& T7Row() {
  for (const ProbeTypeRow& row : kBuiltInProbeTypes)
    if (row.name == "T7") return row;
  return kBuiltInProbeTypes.front();
}

// The program's location input, fed by the test; no fix until one is given.
using CFakePositionSource = pelagon_test::CFedLocationInput;

// The UTC clock of the drop times, moved by the test; restores the computer's clock when it goes.
class CTestUtcClock {
 public:
  explicit CTestUtcClock(std::time_t start) : now(start) {
    SetUtcClockSource([this] { return now; });
  }
  ~CTestUtcClock() { SetUtcClockSource({}); }
  CTestUtcClock(const CTestUtcClock&) = delete;
  CTestUtcClock& operator=(const CTestUtcClock&) = delete;
  std::time_t now;
};

// 7 March 2024 14:25:09 UTC.
inline constexpr std::time_t kMarch7th2024 = 1709821509;

}  // namespace fake_family
