#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "location/location_input_record.h"

class CDevice;
class CDeviceConfiguration;
class CLocationInputImpl;
class CMessageHandler;
class CParser;
class CSerialPortConfigurationDeluxe;
class CUDPInSocketConfiguration;

// Notifications the location input posts to its owner (word and long parameter 0).
namespace LocationInputMessages {
inline constexpr std::uint32_t kRecordsAccepted = 2025;  // the accepted list and the latest fix may have changed
inline constexpr std::uint32_t kSettingsChanged = 2026;
inline constexpr std::uint32_t kEnabled = 2027;
inline constexpr std::uint32_t kDisabled = 2028;
}  // namespace LocationInputMessages

// The location input: NMEA 0183 sentences from a serial port, a UDP socket or a text file, the latest fix
// made of them, the last 25 accepted sentences and the settings of the input. Everything here runs on the
// GUI thread; the input device's worker thread only hands complete sentences over (in order, through a
// queue that never overwrites: sentences that find it full are dropped, counted and logged).
class CLocationInput {
 public:
  // The owner receives the notifications above. Must be made on the GUI thread.
  explicit CLocationInput(CMessageHandler* owner);
  ~CLocationInput();
  CLocationInput(const CLocationInput&) = delete;
  CLocationInput& operator=(const CLocationInput&) = delete;

  // Opens a device of the selected input. A device that closed itself after an error is replaced by a new one.
  bool Enable();
  void Disable();
  // A device exists and is open.
  bool IsEnabled();

  bool IsInputOff();
  bool IsSerialInput();
  bool IsUDPInput();
  void SetInputOff();
  void SetSerialInput();
  void SetUDPInput();

  bool IsGGAEnabled();
  void EnableGGA();
  void DisableGGA();
  bool IsGLLEnabled();
  void EnableGLL();
  void DisableGLL();
  bool IsRMAEnabled();
  void EnableRMA();
  void DisableRMA();
  bool IsRMCEnabled();
  void EnableRMC();
  void DisableRMC();
  bool IsZDAEnabled();
  void EnableZDA();
  void DisableZDA();
  bool IsDBTEnabled();
  void EnableDBT();
  void DisableDBT();
  bool IsDPTEnabled();
  void EnableDPT();
  void DisableDPT();

  void GetDescription(std::string& text);
  // "Enabled" and true while enabled, else "Disabled" and false.
  bool GetStateText(std::string& text);
  // The selected configuration's modal editor; text receives its description whether or not accepted.
  bool ConfigureDevice(std::string& text);

  // Feeds a stream of sentences (a text file) through its own assembler on the GUI thread.
  void ParseStream(std::istream& stream);

  // The settings records ("locationinput.cfg" after the navigator's own records).
  void ReadFrom(std::istream& stream);
  void WriteTo(std::ostream& stream);

  void ClearRecords();
  std::uint32_t GetRecordCount();
  // Index 0 is the newest accepted sentence, 24 the oldest held.
  bool GetRecordText(std::uint32_t index, std::string& text);
  std::uint32_t GetBytesReceived();

  bool GetPosition(double& latitude, double& longitude, double& depth, double& depthOffset, std::int32_t maxAge);
  bool GetLatestRecord(CLocationInputRecord& record, std::int32_t maxAge);

  // Sentences dropped because the hand-over queue was full.
  // Public only for the tests, which pin that a sentence lost to a full queue or a bad checksum is counted.
  std::uint32_t GetDroppedSentenceCount();
  std::uint32_t GetChecksumRefusedCount();
  // Seconds since the latest position came; -1 when none came since the input was made.
  // Public for the status frame, which shows a position as current only while it is young enough.
  std::int32_t GetFixAgeSeconds();

  // Public only for the tests, which point the input at a loopback port or a baud rate without a file.
  CSerialPortConfigurationDeluxe& GetSerialConfiguration();
  CUDPInSocketConfiguration& GetUDPConfiguration();

  // Makes the device for Enable instead of the configuration (tests).
  using DeviceFactory = std::function<CDevice*(CDeviceConfiguration& configuration, CParser* parser)>;
  void SetDeviceFactory(DeviceFactory factory);

 private:
  std::unique_ptr<CLocationInputImpl> impl;
};
