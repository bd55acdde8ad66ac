#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/comm_socket_configuration.h"
#include "devices/device.h"
#include "platform/event.h"
#include "platform/lock.h"

// The byte-stream channels of the socket configurations (kinds 3, 7, 9 and 10). A reader thread of the
// device receives in chunks of up to 1024 bytes and hands them to the parser through a 4096-byte parse
// buffer; writes go out on the caller's thread. Every failure of a call shows as a false result; nothing is
// thrown. What the parser throws on the reader thread becomes the device's error (GetNextError, GetState
// "error", 1125 to the owner), since an exception escaping a reader thread would end the program: a stream
// ends its connection, a datagram socket drops what it held and goes on.
//
// A writer holds the socket lock while it waits for room, so Close first sets its closing event, which ends
// every such wait, and only then takes the lock; the event stays set until the descriptors are gone.
class CSocket : public CDevice, public CParser {
 public:
  static constexpr unsigned kReceiveChunk = 1024;
  static constexpr unsigned kParseBufferSize = 4096;

  CSocket();
  explicit CSocket(CParser* parser);
  ~CSocket() override;

  // Hands every byte to the socket before it returns, true only when all were taken: a send left going on
  // after the return would read the caller's buffer once the caller has freed or reused it (corrupted bytes
  // on the wire), and a true for bytes still waiting would report as sent what a Close then throws away.
  // wait off still waits for room, but at most timeoutMs or 2000 ms.
  bool Write(const char* data, unsigned count, bool wait, unsigned timeoutMs) override;
  // timeoutMs bounds the write as well as the wait for the reply that follows it: a write without a time-out
  // would hold the caller for good on a peer that never reads.
  bool WriteAndWaitReply(const char* data, unsigned count, const platform::EventHandle& reply,
                         unsigned timeoutMs) override;
  void Reserved1() override {}
  void Reserved2() override {}
  bool GetNextError(std::shared_ptr<CError>& error) override;
  // "error" once the parser has failed, until the errors are taken; false (no state) otherwise.
  bool GetState(int& state) override;
  void SetNotificationTarget(const CMessageHandlerToken& token) override;
  // A socket hands out no parse buffer data.
  unsigned GetParseBufferData() override { return 0; }
  // These three serve the tests only, which must see what the reader holds, drops and whether it still runs;
  // no part of the program asks them.
  // The bytes held in the parse buffer that the parser has not taken.
  unsigned GetParseBufferLength();
  // The device's own parser part takes nothing: its bytes stay in the parse buffer until it is full.
  unsigned Parse(const char* data, unsigned count) override { return 0; }

  // Datagrams dropped because they were larger than one receive.
  unsigned GetDroppedDatagrams() const { return droppedDatagrams_.load(); }
  bool IsReaderRunning() const { return readerRunning_.load(); }

 protected:
  // Called on the reader thread, with the socket lock held, when a stream ends or fails, unless the device
  // is closing that reader.
  virtual void OnConnectionLost() {}
  // A datagram socket keeps receiving after a failed receive; a stream ends. The datagram kinds mark
  // themselves so when they are made, before any reader runs.
  bool IsDatagram() const { return datagram_; }
  void MarkDatagram() { datagram_ = true; }

  // Starts a reader, with a parse buffer of its own, on the receive socket; false when there is none or no
  // thread could be made. The caller has stopped the reader before.
  bool StartReader();
  // Ends the reader thread and waits until it has ended: a reader given up on after a time would go on
  // calling the parser and reading into a device that is being closed or destroyed. Called on the reader
  // thread itself (a parser closing its own device), the reader is told to end and is joined later.
  void StopReader();
  // Tells the reader to end and hands its thread over for joining (nothing when there is none, or when
  // called on the reader itself). Takes the socket lock.
  std::thread TakeReader();
  // Joins the readers that ended their own connection, except the calling thread.
  void JoinRetiredReaders();
  void SetReceiveSocket(int fd);
  void SetSendSocket(int fd);
  // Guards the socket descriptors against the reader thread closing them during a write.
  platform::RecursiveLock& SocketLock() { return socketLock_; }
  // Set while a Close runs: ends the waits of writers, who hold the socket lock meanwhile.
  platform::Event& ClosingEvent() { return closing_; }
  // What the two one-way datagram kinds share. Opens the kind's one socket on the configured address and
  // port: bound and read by a reader thread, or connected for sending with no reader; true when it is open.
  bool OpenOneWayDatagram(const CSocketConfiguration& configuration, bool receiving, int& socket);
  // Ends the reader and closes the kind's one socket.
  void CloseOneWayDatagram(int& socket);

 private:
  bool StartReaderThread();
  void ReaderLoop(int fd, std::shared_ptr<platform::Event> stop, std::shared_ptr<CParseBuffer> buffer);
  // The parser failed on the reader thread.
  void ReportParserFailure(std::exception_ptr failure);

  bool datagram_ = false;
  platform::RecursiveLock socketLock_;
  int receiveSocket_ = -1;
  int sendSocket_ = -1;
  platform::Event closing_{platform::EventMode::ManualReset};
  std::mutex readerMutex_;  // guards what follows up to readerRunning_
  std::thread reader_;
  std::shared_ptr<platform::Event> readerStop_;  // the current reader's own stop; never reset
  std::shared_ptr<CParseBuffer> parseBuffer_;     // the current reader's
  std::vector<std::thread> retired_;
  std::atomic<bool> readerRunning_{false};
  std::atomic<unsigned> droppedDatagrams_{0};
  std::mutex errorMutex_;  // guards the errors and the owner
  std::deque<std::shared_ptr<CError>> errors_;
  CMessageHandlerToken owner_;
  CParser* target_;  // what the parse buffers hand the bytes to
};

// A stream connected to the configured address and port.
class CSocketClient : public CSocket {
 public:
  explicit CSocketClient(CSocketConfiguration* configuration);
  CSocketClient(CSocketConfiguration* configuration, CParser* parser);
  ~CSocketClient() override;

  // Connect with 2000 ms and no abort event.
  bool Open() override;
  // false at once when connected already under way; abort (when given) ends the wait with false.
  bool Connect(unsigned timeoutMs, const platform::EventHandle& abort = platform::EventHandle());
  void Close() override;
  bool IsOpen() override { return connected_.load(); }
  CDeviceConfiguration* GetConfiguration() override { return configuration_; }

 protected:
  void OnConnectionLost() override;
  // A new unconnected socket, or -1.
  virtual int CreateSocket() = 0;

 private:
  CSocketConfiguration* configuration_;
  int socket_ = -1;
  std::atomic<bool> connected_{false};
  std::atomic<bool> connecting_{false};
  std::atomic<unsigned> closes_{0};  // counts Close calls, so that a Connect under way sees one
};

class CSocketTCPIP : public CSocketClient {
 public:
  explicit CSocketTCPIP(const CSocketConfiguration& configuration);
  CSocketTCPIP(const CSocketConfiguration& configuration, CParser* parser);
  ~CSocketTCPIP() override;

 protected:
  int CreateSocket() override;

 private:
  CSocketConfigurationTCPIP own_;
};

// Receives on the local address and sends to the remote one, both on the configured port.
class CSocketUDP : public CSocket {
 public:
  explicit CSocketUDP(const CSocketConfigurationUDP& configuration);
  CSocketUDP(const CSocketConfigurationUDP& configuration, CParser* parser);
  ~CSocketUDP() override;

  bool Open() override;
  void Close() override;
  bool IsOpen() override { return open_; }
  CDeviceConfiguration* GetConfiguration() override { return &own_; }

 private:
  CSocketConfigurationUDP own_;
  bool open_ = false;
  int receive_ = -1;
  int send_ = -1;
};

// Receives datagrams on the configured address and port.
class CUDPInSocket : public CSocket {
 public:
  explicit CUDPInSocket(const CSocketConfiguration& configuration);
  CUDPInSocket(const CSocketConfiguration& configuration, CParser* parser);
  ~CUDPInSocket() override;

  bool Open() override { return OpenOneWayDatagram(own_, true, socket_); }
  void Close() override { CloseOneWayDatagram(socket_); }
  bool IsOpen() override { return socket_ != -1; }
  CDeviceConfiguration* GetConfiguration() override { return &own_; }

 private:
  CUDPInSocketConfiguration own_;
  int socket_ = -1;
};

// Sends datagrams to the configured address and port; no reader thread.
class CUDPOutSocket : public CSocket {
 public:
  explicit CUDPOutSocket(const CSocketConfiguration& configuration);
  CUDPOutSocket(const CSocketConfiguration& configuration, CParser* parser);
  ~CUDPOutSocket() override;

  bool Open() override { return OpenOneWayDatagram(own_, false, socket_); }
  void Close() override { CloseOneWayDatagram(socket_); }
  bool IsOpen() override { return socket_ != -1; }
  CDeviceConfiguration* GetConfiguration() override { return &own_; }

 private:
  CUDPOutSocketConfiguration own_;
  int socket_ = -1;
};
