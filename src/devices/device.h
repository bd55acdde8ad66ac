#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/error.h"
#include "foundation/message_handler.h"

namespace platform {
class EventHandle;
}

class CDeviceConfiguration;

// Receives the bytes a device reads. Returns how many bytes, from the front, it has used.
class CParser {
 public:
  virtual ~CParser() = default;
  // Every byte is used and dropped.
  virtual unsigned Parse(const char* data, unsigned count) { return count; }
};

// The device states and the words that follow "communication " in their texts.
enum EDeviceState : int {
  DEVICE_STATE_DISABLED = 1,
  DEVICE_STATE_STARTING = 2,
  DEVICE_STATE_STARTED = 3,
  DEVICE_STATE_ENDING = 4,
  DEVICE_STATE_ENDED = 5,
  DEVICE_STATE_ERROR = 6,
};

// The notifications a device worker posts to its own message handler, which forwards them to the owner.
enum EDeviceMessage : std::uint32_t {
  DEVICE_MSG_STATE = 1124,          // wParam: the new state
  DEVICE_MSG_ERROR = 1125,          // an error was queued
  DEVICE_MSG_BYTES_READ = 1126,     // wParam: bytes received (owner: lParam the running total)
  DEVICE_MSG_BYTES_WRITTEN = 1127,  // wParam: bytes sent (owner: lParam the running total)
  DEVICE_MSG_TEXT = 1128,           // a text was queued
};

// The named texts of the device layer.
namespace DeviceTexts {
inline constexpr const char* kNoCommunication = "No communication";
inline constexpr const char* kCommunication = "communication ";
inline constexpr const char* kDisabled = "disabled";
inline constexpr const char* kStarting = "starting...";
inline constexpr const char* kStarted = "started";
inline constexpr const char* kEnding = "ending...";
inline constexpr const char* kEnded = "ended";
inline constexpr const char* kError = "error";
inline constexpr const char* kUnknown = "unknown";

inline constexpr const char* kTypeSerialPort = "Serial (COM) Port";
inline constexpr const char* kTypeModem = "Modem";
inline constexpr const char* kTypeTCPIP = "Network/LAN Connection (TCPIP)";
inline constexpr const char* kTypeOutputFile = "Output File";
inline constexpr const char* kTypeInputFile = "Input File";
inline constexpr const char* kTypeUDPLan = "Network/LAN Connection (UDP)";
inline constexpr const char* kTypeWinAPIUDP = "Network Connection (UDP)";
inline constexpr const char* kTypeWinAPITCPHost = "Network Connection (TCP-Host)";
inline constexpr const char* kTypeWinAPITCPClient = "Network Connection (TCP-Client)";

inline constexpr const char* kTagSerialPortDeluxe = "SERPORTCFG";
inline constexpr const char* kTagModem = "MODEMCONFG";
inline constexpr const char* kTagTCPIP = "TCPIPSOCKT";
inline constexpr const char* kTagOutputFile = "OUTPUTFILE";
inline constexpr const char* kTagInputFile = "INPUTFILE_";
inline constexpr const char* kTagUDP = "UDP_SOCKET";
inline constexpr const char* kTagSerialPortSimple = "SERPORTSMP";
inline constexpr const char* kTagUDPOut = "UDPOSOCKET";
inline constexpr const char* kTagUDPIn = "UDPISOCKET";
inline constexpr const char* kTagWinAPIUDP = "WINAPIUDP_";
inline constexpr const char* kTagWinAPITCPHost = "WINAPITCPH";
inline constexpr const char* kTagWinAPITCPClient = "WINAPITCPC";
inline constexpr const char* kTagWinAPICOMPort = "WINAPICOMP";
}  // namespace DeviceTexts

// Bytes one read or one write of a device moves at most.
inline constexpr unsigned kDeviceBufferSize = 4096;

// The pause between the end of a device's connection and its next attempt (5000 ms); tests shorten it.
// A worker reads it when it starts.
std::uint32_t DeviceReconnectPeriodMs();
void SetDeviceReconnectPeriodMs(std::uint32_t ms);

// The word of a device state ("unknown" for a value that is none).
const char* DeviceStateWord(int state);

// Every byte stream of the system: serial ports, sockets, files. Received bytes are pushed to a parser.
class CDevice {
 public:
  CDevice();
  virtual ~CDevice() = default;
  CDevice(const CDevice&) = delete;
  CDevice& operator=(const CDevice&) = delete;

  virtual bool Open() = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() = 0;
  virtual bool Write(const char* data, unsigned count, bool wait, unsigned timeoutMs) = 0;
  virtual bool WriteAndWaitReply(const char* data, unsigned count, const platform::EventHandle& reply,
                                 unsigned timeoutMs) = 0;
  virtual bool Send(const std::string& bytes) { return false; }
  virtual void Reserved1() = 0;
  virtual void Reserved2() = 0;
  virtual bool GetNextError(std::shared_ptr<CError>& error) { return false; }
  virtual bool GetNextText(std::string& text) { return false; }
  virtual bool GetState(int& state) { return false; }
  virtual void GetStateText(int state, std::string& text) {}
  virtual void SetNotificationTarget(const CMessageHandlerToken& token) {}
  virtual unsigned GetParseBufferData() = 0;
  virtual unsigned GetBytesRead() { return 0; }
  virtual unsigned GetBytesWritten() { return 0; }
  virtual unsigned GetBytesQueued() { return 0; }
  virtual CDeviceConfiguration* GetConfiguration() = 0;

  // The device's number, read only by the tests: it stands for the stored number, which no caller reads, so
  // that the counting from 1 and the never-reused numbers can be checked.
  std::uint32_t GetNumber() const { return number_; }

 private:
  std::uint32_t number_;
};

// Appends "communication " and the state's word.
void AppendDeviceStateText(int state, std::string& text);

// Keeps the received bytes that the parser has not used yet and offers them again with the next ones.
class CParseBuffer {
 public:
  explicit CParseBuffer(CParser* parser, unsigned capacity = 2048);
  virtual ~CParseBuffer() = default;
  CParseBuffer(const CParseBuffer&) = delete;
  CParseBuffer& operator=(const CParseBuffer&) = delete;

  virtual unsigned Append(const char* data, unsigned count);
  virtual bool AppendByte(char byte);
  void Parse();
  void DropFront(unsigned n);
  void Clear() { length_.store(0); }
  unsigned GetCapacity() const { return static_cast<unsigned>(storage_.size()); }
  unsigned GetFreeSpace() const { return GetCapacity() - GetLength(); }
  unsigned GetLength() const { return length_.load(); }
  const char* GetData() const { return storage_.data(); }
  char* GetWritePointer() { return storage_.data() + GetLength(); }
  void Commit(unsigned n);

 private:
  CParser* parser_;
  std::vector<char> storage_;
  std::atomic<unsigned> length_{0};
};
