#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "probes/probe_drop_filters.h"
#include "probes/probe_drop_processing.h"
#include "probes/xctd/probe_xctdtsk_eeprom.h"
#include "probes/xctd/probe_xctdtsk_frame_sync.h"
#include "probes/xctd/probe_xctdtsk_record.h"

class CXCTDTSKProbeConfiguration;

// Turns the 32-bit words an XCTD drop receives into records: follows the probe through its phases (waiting
// for signal, EEPROM, data), collects the EEPROM image and takes its coefficients, makes one record per data
// frame, finds the launch, filters (median, then mean) and derives salinity, sound velocity and density,
// and ends at the terminal depth. The configuration is the drop's own copy, not owned. GUI thread only.
// The operations of the processing interface keep the names that interface gives them: LoadFromDropFile is the
// load from a stored drop, ResetLaunch the run of every record again, GetRecordCount and GetRawRecordCount the
// record and word counts; the stored-drop reader's flags are HasRawXCTDFrames (the file holds 32-bit words)
// and AreXCTDFramesSynchronized (those words are the unit's stream as it came).
class CXCTDTSKProcessing : public CProbeDropProcessing {
 public:
  using Records = std::vector<CXCTDTSKRecord>;
  static constexpr std::size_t kCapacity = 25 * 15 * 60;
  static constexpr int kEEPROMFrames = 73;
  static constexpr int kFailedFrames = 300;
  static constexpr int kRestartGaps = 5;
  static constexpr std::uint32_t kGapRecordsAfter = 300;
  static constexpr double kContinuityDepth = 50.0;

  enum FrameState {
    WaitingForGap = 0,
    WaitingForSignal = 1,
    ReadingEEPROM = 2,
    EEPROMIncomplete = 3,
    EEPROMFailed = 4,
    Data = 5,
  };

  CXCTDTSKProcessing(CXCTDTSKProbeConfiguration* configuration, FrameState initialFrameState);
  ~CXCTDTSKProcessing() override;

  // One word from the unit (or a stored raw file); dropped without a word when the word list is full.
  void AddFrameWord(std::uint32_t word);
  bool IsFull() const { return rawWords.size() >= kCapacity; }
  // Frames lost on their way from the unit before the next one: each is taken as a lost frame (0), a record
  // without values at its own time, so that every later frame keeps its time. A lost word of a bit stream
  // (frame synchronisation) is 32 bits, one frame's time: it goes through the synchroniser as a dead line
  // (0), which keeps its one frame out per word.
  void AddLostFrames(std::uint32_t count);

  void Clear() override;
  void Initialize() override;
  // The termination index at the last record made (moved back to the last measured one), once; every record
  // in the filters finished, each time.
  void TerminateAtLastRecord() override;
  void Reprocess() override;
  void ResetLaunch() override { Reprocess(); }
  void SetLaunchRecord(std::int32_t index) override;
  void LoadFromDropFile(CProbeDropFile& reader) override;
  bool IsWaitingForData() const override { return GetState() <= PhaseAwaitingLaunch; }
  bool IsLaunched() const override { return GetState() == PhaseLaunched; }
  bool IsTerminated() const override { return GetState() == PhaseTerminated; }
  double GetAcquisitionDuration() const override;
  double GetDropDuration() const override;
  // Frames made into records (the records still in the filters included).
  std::uint32_t GetRecordCount() const override { return recordCounter; }
  std::uint32_t GetRawRecordCount() const override { return static_cast<std::uint32_t>(rawWords.size()); }
  std::int32_t GetLaunchIndex() const override { return launchIndex; }
  std::int32_t GetTerminationIndex() const override { return terminationIndex; }
  std::int32_t GetState() const override;

  virtual bool IsLaunchSignalled() const { return launchIndex != -1; }
  virtual bool UsesFrameSynchronisation() const { return false; }
  virtual bool HasTerminationIndex() const { return terminationIndex != -1; }
  virtual bool IsLaunchRecord(const CXCTDTSKRecord& record) const;

  FrameState GetFrameState() const { return frameState; }
  bool IsEEPROMIncomplete() const { return image.IsIncomplete(); }
  const CXCTDTSKEEPROMImage& GetEEPROMImage() const { return image; }
  // For the tests, which nothing else tells: whether this drop's own EEPROM gave its coefficients (the
  // configuration's probe tier looks the same when a stored file filled it).
  bool HasProbeCoefficients() const { return probeCoefficientsTaken; }
  const std::vector<std::uint32_t>& GetRawWords() const { return rawWords; }
  const std::vector<std::uint32_t>& GetSynchronisedFrames() const { return frames; }
  const Records& GetRecordList() const { return records; }
  std::int32_t GetFirstDataFrameIndex() const { return firstDataIndex; }
  void GetRecordRawFrame(std::int32_t index, std::uint32_t& out) const;

 protected:
  void InitializeState();
  void ClearRecords();
  void DispatchFrame(std::uint32_t frame);
  void AddRecordFromFrame(std::uint32_t frame);
  void ProcessRecord(CXCTDTSKRecord& record);
  void Rerun(std::int32_t launch);
  void DetectLaunch(CXCTDTSKRecord& record);
  void PushThroughFilters(CXCTDTSKRecord record);
  void FlushFilters();
  void EndAtLastMeasuredRecord();
  void NoiseFilterOldest();
  void AverageOldest();
  void LoadRawWords(CProbeDropFile& reader, CProbeDropFile::CProgressDisplay& progress);
  void LoadSynchronisedWords(CProbeDropFile& reader, CProbeDropFile::CProgressDisplay& progress);
  void LoadValues(CProbeDropFile& reader, CProbeDropFile::CProgressDisplay& progress);

  CXCTDTSKProbeConfiguration* configuration;
  CXCTDTSKEEPROMImage image;
  CXCTDTSKFrameSyncEmptyDebugger debugger;
  CXCTDTSKFrameSync sync{&debugger};
  std::vector<std::uint32_t> rawWords;
  std::vector<std::uint32_t> frames;
  Records records;
  std::deque<CXCTDTSKRecord> noiseQueue;
  std::deque<CXCTDTSKRecord> averagingQueue;
  CStatistics temperatureWindow, conductivityWindow;
  CStatistics temperatureAveraging, conductivityAveraging;
  std::uint32_t recordCounter = 0;
  std::int32_t launchIndex = -1;
  std::int32_t terminationIndex = -1;
  std::int32_t stateCounter = 0;
  std::int32_t firstDataIndex = -1;
  bool valuesLoaded = false;  // the records are a stored drop's values, not frames
  FrameState frameState;
  const FrameState initialFrameState;
  bool probeCoefficientsTaken = false;
};

// Ship-launched models: each word is a whole frame; the launch is the first record whose conductivity reaches
// the configuration's minimum. A frame whose CRC fails is taken as a lost frame (0), so that a damaged frame
// neither writes the probe's calibration nor becomes a measurement.
class CXCTDTSKSeaProcessing : public CXCTDTSKProcessing {
 public:
  explicit CXCTDTSKSeaProcessing(CXCTDTSKProbeConfiguration* configuration)
      : CXCTDTSKProcessing(configuration, ReadingEEPROM) {}
};

// The air-launched model: the words are slices of the probe's bit stream and go through the frame
// synchroniser; the launch is the one the unit or the operator signals.
class CXCTDTSKAirProcessing : public CXCTDTSKProcessing {
 public:
  explicit CXCTDTSKAirProcessing(CXCTDTSKProbeConfiguration* configuration)
      : CXCTDTSKProcessing(configuration, WaitingForGap) {}

  bool UsesFrameSynchronisation() const override { return true; }
  bool IsLaunchSignalled() const override { return signalledLaunchFrame != -1; }
  bool IsLaunchRecord(const CXCTDTSKRecord& record) const override;
  void Initialize() override;
  // Takes the newest record waiting in the noise filter as the launch; nothing when no launch can be set
  // now (already signalled, no record yet or not in the data phase).
  void SignalLaunch();

 private:
  std::int32_t signalledLaunchFrame = -1;
};
