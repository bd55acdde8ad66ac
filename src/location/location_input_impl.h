#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "devices/comm_socket_configuration.h"
#include "devices/device.h"
#include "devices/device_serial_configuration.h"
#include "foundation/lock.h"
#include "foundation/message_handler.h"
#include "foundation/timer.h"
#include "location/location_input.h"
#include "location/location_input_record.h"

// The location input behind its facade. The device's worker thread runs Parse only: it assembles sentences in
// the working record and appends each complete one to the received queue (a FIFO of 25 records under the
// lock; a sentence that finds it full is dropped and counted; one refused for its checksum is counted). At
// most one message is on its way to the GUI thread at a time, however fast input comes: the GUI thread takes
// every queued record out, in order, and does everything else. Dropped and refused sentences are logged at
// once, then at most once a second while more come. A device that fails under the input (a serial device
// that vanished, such as a USB receiver pulled out) is logged and closed: the input reads as disabled until the
// next Enable.
class CLocationInputImpl : public CParser, public CMessageHandler {
 public:
  static constexpr std::uint32_t kRingSize = 25;
  // Messages to its own window. 2030 also brings the bytes counted since the last one: 2031 posted for every
  // block, as for every sentence, would pile up in the GUI queue without bound under a flood of datagrams.
  static constexpr std::uint32_t kRecordQueued = 2030;
  static constexpr std::uint32_t kBytesReceived = 2031;

  explicit CLocationInputImpl(CMessageHandler* owner);
  ~CLocationInputImpl() override;

  unsigned Parse(const char* data, unsigned count) override;
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;

  bool Enable();
  void Disable();
  bool IsEnabled();
  std::uint32_t GetInputType() const { return inputType; }
  void SetInputType(std::uint32_t type);
  bool IsSentenceEnabled(int index) const { return sentenceEnables[static_cast<std::size_t>(index)] == 1; }
  void SetSentenceEnabled(int index, bool on) { sentenceEnables[static_cast<std::size_t>(index)] = on ? 1 : 0; }
  void GetDescription(std::string& text);
  bool GetStateText(std::string& text);
  bool ConfigureDevice(std::string& text);
  void ParseStream(std::istream& stream);
  void ReadFrom(std::istream& stream);
  void WriteTo(std::ostream& stream);
  void ClearRecords();
  std::uint32_t GetRecordCount() const { return acceptedCount; }
  bool GetRecordText(std::uint32_t index, std::string& text) const;
  std::uint32_t GetBytesReceived() const { return bytesReceived; }
  bool GetPosition(double& latitude, double& longitude, double& depth, double& depthOffset, std::int32_t maxAge);
  bool GetLatestRecord(CLocationInputRecord& record, std::int32_t maxAge);
  // What the facade's counters, fix age and device settings forward to; the same callers as there.
  std::uint32_t GetDroppedSentenceCount() const { return dropped.load(); }
  std::uint32_t GetChecksumRefusedCount() const { return checksumRefused.load(); }
  // Seconds since a position was last merged; -1 when none was.
  std::int32_t GetFixAgeSeconds();
  CSerialPortConfigurationDeluxe& GetSerialConfiguration() { return serialConfiguration; }
  CUDPInSocketConfiguration& GetUDPConfiguration() { return udpConfiguration; }
  void SetDeviceFactory(CLocationInput::DeviceFactory factory) { deviceFactory = std::move(factory); }

 private:
  // Worker thread.
  void QueueReceivedRecord();
  // GUI thread.
  void OnReceivedRecord();
  // Flags, then ring, merge and count; throws what the merge throws, and then neither the fix nor the count
  // has changed (the ring slot already holds the record).
  bool AcceptRecord(const CLocationInputRecord& record);
  // Logs what was dropped or refused since the last report; true when it logged anything.
  bool ReportDropped();
  void ReportDroppedAtMostOnceASecond();
  struct CReportTimerTarget : CTimerTarget {
    explicit CReportTimerTarget(CLocationInputImpl& owner) : owner(owner) {}
    void OnTimer() override;
    CLocationInputImpl& owner;
  };
  // The device reported a failure: logged, and the device closed.
  void OnDeviceFailed();
  CDevice* CreateDevice();
  void DeleteDevice();

  // Flags in the order GGA, GLL, RMA, RMC, ZDA, DBT, DPT; 1 means accepted.
  std::array<char, 7> sentenceEnables{1, 0, 0, 0, 0, 0, 0};
  CLocationInputRecord workingRecord;  // worker thread
  CLocationInputRecord latestFix;
  std::array<CLocationInputRecord, kRingSize> receivedQueue;  // under lock
  std::array<CLocationInputRecord, kRingSize> acceptedRing;
  std::uint32_t queueHead = 0;   // under lock
  std::uint32_t queueCount = 0;  // under lock
  std::uint32_t acceptedCount = 0;
  std::uint32_t bytesReceived = 0;
  std::uint32_t inputType = 0;
  CSerialPortConfigurationDeluxe serialConfiguration;
  CUDPInSocketConfiguration udpConfiguration;
  std::unique_ptr<CDevice> device;
  CLock lock;
  CMessageHandlerToken owner;
  std::atomic<std::uint32_t> dropped{0};
  std::atomic<std::uint32_t> checksumRefused{0};
  std::atomic<std::uint32_t> checksumMissing{0};
  std::atomic<std::uint32_t> pendingBytes{0};
  std::atomic<bool> inputPosted{false};
  std::uint32_t droppedLogged = 0;
  std::uint32_t checksumRefusedLogged = 0;
  std::uint32_t checksumMissingLogged = 0;
  CReportTimerTarget reportTarget{*this};
  CTimerWithTarget reportTimer{reportTarget};
  CLocationInput::DeviceFactory deviceFactory;
};
