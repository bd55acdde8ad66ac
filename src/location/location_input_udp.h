#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "devices/comm_socket_configuration.h"
#include "devices/device.h"
#include "platform/event.h"

// The UDP input of the location input: receives datagrams on the configured address and port like the
// receive-only UDP socket, and also knows who sent them. When an allowed sender is set, datagrams from any
// other address are dropped; each sender is reported once per open (at most kSendersReported of them), so
// that the service can log input from more than one sender without two interleaved senders posting a
// report per datagram. A limit that is no IPv4 address keeps the input from
// opening rather than letting every sender in. Its worker thread hands each accepted datagram to the parser
// and ends promptly on Close.
class CLocationUDPInput : public CDevice {
 public:
  // Worker thread: the sender (IPv4, network order) of a datagram from a sender not reported since Open,
  // and whether it was passed on.
  using SenderReport = std::function<void(std::uint32_t sender, bool accepted)>;

  CLocationUDPInput(const CUDPInSocketConfiguration& configuration, std::string allowedSender, CParser* parser,
                    SenderReport report);
  ~CLocationUDPInput() override;

  bool Open() override;
  void Close() override;
  bool IsOpen() override { return socket_ != -1; }
  bool Write(const char*, unsigned, bool, unsigned) override { return false; }
  bool WriteAndWaitReply(const char*, unsigned, const platform::EventHandle&, unsigned) override { return false; }
  void Reserved1() override {}
  void Reserved2() override {}
  unsigned GetParseBufferData() override { return 0; }
  CDeviceConfiguration* GetConfiguration() override { return &own_; }

  // The port the socket is bound to (the configured one, or the one the system chose for port 0); 0 closed.
  std::uint16_t GetBoundPort() const { return boundPort_; }
  unsigned GetRejectedDatagrams() const { return rejected_.load(); }

 private:
  static constexpr int kDatagramsPerWait = 256;
  // Senders remembered per open; later new senders go unreported (the log has named enough by then).
  static constexpr std::size_t kSendersReported = 64;
  void ReaderLoop(int fd);

  CUDPInSocketConfiguration own_;
  std::uint32_t allowed_;  // network order; kAddressNone: any sender
  bool senderUnusable_;    // a sender limit was given that is no address: the input does not open
  CParser* parser_;
  SenderReport report_;
  int socket_ = -1;
  std::uint16_t boundPort_ = 0;
  platform::Event stop_{platform::EventMode::ManualReset};
  std::thread reader_;
  std::atomic<unsigned> rejected_{0};
};
