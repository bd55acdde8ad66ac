#pragma once
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// A scripted host computer for the host remote protocol (version 3.1), written from the protocol as a host
// sees it: it frames and checksums host sentences, reads reply lines from a TCP connection or a serial line,
// checks their checksums and waits for the replies a script expects. Stands alone: it needs nothing of the
// program. Every wait is bounded by its time limit.
namespace hostclient {

// Two upper-case hexadecimal digits of the XOR of every byte of text.
std::string Checksum(const std::string& text);
// "$ZR40HOST," + body + "*" + checksum + CR LF.
std::string HostSentence(const std::string& body, const std::string& talker = "ZR40HOST");

// One line received from the service, without its line end.
struct Reply {
  std::string line;
  std::string talker;  // "ZR40REMOTE" and the like; empty for a stored-record line
  std::string body;    // the text between the talker's "," (or the line's start) and the last "*"
  bool checksumOk = false;
  // The body's fields, split at ",".
  std::vector<std::string> Fields() const;
  std::string Word() const;  // the first field
};
// Reads a line by the rule that fits every reply: the checksum follows the LAST "*" and covers what lies
// between a leading "$" (if any) and that "*".
Reply ParseReply(const std::string& line);

// A byte link to the service.
class Link {
 public:
  virtual ~Link() = default;
  virtual bool Write(const std::string& bytes) = 0;
  // Appends what arrives within timeoutMs; false when the link is closed or failed.
  virtual bool Read(std::string& into, int timeoutMs) = 0;
};

// TCP to address:port (loopback in tests).
class TcpLink : public Link {
 public:
  // source: the local address to connect from (another loopback address, say); empty for any.
  TcpLink(const std::string& address, std::uint16_t port, int timeoutMs = 5000, const std::string& source = "");
  ~TcpLink() override;
  bool IsConnected() const { return fd_ >= 0; }
  bool Write(const std::string& bytes) override;
  bool Read(std::string& into, int timeoutMs) override;

 private:
  int fd_ = -1;
};

// A serial line (a tty path), raw, 8 bits.
class SerialLink : public Link {
 public:
  explicit SerialLink(const std::string& path);
  ~SerialLink() override;
  bool IsOpen() const { return fd_ >= 0; }
  bool Write(const std::string& bytes) override;
  bool Read(std::string& into, int timeoutMs) override;

 private:
  int fd_ = -1;
};

// The host's side of a session: sends commands and collects the replies in order.
class HostClient {
 public:
  explicit HostClient(Link& link) : link_(link) {}

  bool Send(const std::string& body) { return link_.Write(HostSentence(body)); }
  bool SendRaw(const std::string& bytes) { return link_.Write(bytes); }
  // Waits for the first reply (from the oldest not yet taken) that the predicate accepts; replies before it
  // are kept in the history and taken. False on time-out or a closed link.
  bool WaitFor(const std::function<bool(const Reply&)>& accept, int timeoutMs, Reply* found = nullptr);
  // Waits for a reply whose body begins with prefix.
  bool WaitForBody(const std::string& prefix, int timeoutMs, Reply* found = nullptr);
  // Every reply received so far, in order.
  const std::vector<Reply>& History() const { return history_; }
  // Reads whatever arrives for timeoutMs.
  void Drain(int timeoutMs);

 private:
  bool ReadMore(int timeoutMs);

  Link& link_;
  std::string pending_;
  std::vector<Reply> history_;
  std::size_t next_ = 0;  // the oldest reply not yet taken by a wait
};

// Announces the host (IHR) once the service waits for one. A service that has not yet seen the link answers an
// IHR with STA ALL all the same but takes no host; one that waits sends RCA every status interval. So the
// host sets a status interval of one second (SSU), waits for an RCA, then sends IHR; refused (CER), it waits
// for the next RCA. A host already taken is told by the idle service's LLS every interval, and is not announced
// again. True once taken; at most `announcements` IHRs, every wait bounded by timeoutMs.
bool Announce(HostClient& client, int timeoutMs, int announcements = 5);

// The outcome of one scripted drop run.
struct DropRun {
  bool ok = false;
  std::string failure;          // what went wrong, when not ok
  std::vector<Reply> rtd;       // RTD replies during acquisition
  std::vector<Reply> records;   // stored-record lines after TDR
  Reply dra;                    // the DRA at the end
};

// Announce, start, real-time records, end, stored records and goodbye: the whole drop as a host runs it
// (SSU and IHR on RCA, SDS, IPD, ... PDS TERMINATED, DRA, TDR, SHR). An IPD refused (CER) means the service
// no longer counts the host as announced: it announces itself again, a bounded number of times. Every wait
// is bounded by timeoutMs.
DropRun RunDrop(HostClient& client, double depthInterval, int timeoutMs);

}  // namespace hostclient
