#pragma once
#include <cstdint>
#include <iosfwd>
#include <list>
#include <string>
#include <vector>

#include "acquisition/discovery/zr40_ethernet_finder_record.h"
#include "foundation/timer.h"

class CZR40EthernetManager;

// Finds the Ethernet units that answer the discovery request and reports each one to the unit manager. A
// search sends the request to its targets (unit addresses or network broadcast addresses), repeats it while
// no unit has answered, reads the answers at every 1000 ms tick and ends at the fifth. GUI thread only; the
// socket is non-blocking, so nothing waits for the network.
//
// Where requests go and where answers are read are settings: the port the requests are sent to, and the
// local port and address the socket is bound to (3040 on every local address unless set otherwise). Tests
// bind a free loopback port and send to a simulated unit on 127.0.0.1 only.
//
// A target that is not an address (empty, unconvertible, the all-ones broadcast) is skipped and logged; the
// socket may always broadcast, since any target may be a network's broadcast address. The request's
// transaction number is drawn at random for each search.
//
// A datagram that is not an answer to the running search (too short, too long, wrong packet type or
// transaction number, or sent from another address than the one it reports) is dropped and counted, and ends
// the reading of this tick: what is queued behind it waits for the next tick.
class CZR40EthernetFinder : public CTimerTarget {
 public:
  static constexpr std::uint32_t kTickMs = 1000;
  static constexpr int kLastTick = 5;
  static constexpr int kMaxDatagramsPerTick = 64;
  static const std::vector<std::string>& BuiltInAddresses();

  explicit CZR40EthernetFinder(CZR40EthernetManager* manager);
  ~CZR40EthernetFinder() override;
  CZR40EthernetFinder(const CZR40EthernetFinder&) = delete;
  CZR40EthernetFinder& operator=(const CZR40EthernetFinder&) = delete;

  // Targets from the stored options, then a search.
  void SearchForUnits();
  // Starts a search of the given targets; throws the socket set-up errors after ending the search.
  void Search(const std::list<std::string>& targets);
  void StopSearch();
  bool IsSearching() const { return timer.IsRunning(); }
  unsigned GetProgress() const { return progress; }
  unsigned GetFoundCount() const { return static_cast<unsigned>(foundUnits.size()); }
  // Datagrams dropped by the current or last search: for the tests, which see no other trace of a refused answer.
  unsigned GetDroppedCount() const { return droppedCount; }
  const std::list<std::string>& GetTargets() const { return targets; }

  bool GetSearchExistingUnits() const { return searchExistingUnits; }
  void SetSearchExistingUnits(bool on) { searchExistingUnits = on; }
  bool GetSearchBuiltInAddresses() const { return searchBuiltInAddresses; }
  void SetSearchBuiltInAddresses(bool on) { searchBuiltInAddresses = on; }
  bool IsNetworkChecked(const std::string& name) const;
  void CheckNetwork(const std::string& name);
  void UncheckNetwork(const std::string& name);
  const std::list<std::string>& GetCheckedNetworks() const { return checkedNetworks; }

  void AddExistingUnitAddresses(std::list<std::string>& list);
  static void AddBuiltInAddresses(std::list<std::string>& list);

  void Write(std::ostream& stream) const;
  void Read(std::istream& stream);
  // The nested-record names of the reader and writer of the unit manager.
  void WriteTo(std::ostream& stream) const { Write(stream); }
  void ReadFrom(std::istream& stream) { Read(stream); }

  void OnTimer() override;

  // Settings: the port requests go to, and the local port and address of the socket.
  void SetTargetPort(std::uint16_t port) { targetPort = port; }
  std::uint16_t GetTargetPort() const { return targetPort; }
  void SetLocalPort(std::uint16_t port) { localPort = port; }
  void SetLocalAddress(std::string address) { localAddress = std::move(address); }
  // The port the socket is bound to while a search runs; 0 when none runs.
  std::uint16_t GetBoundPort() const;
  // The socket of the running search (-1 when none), for a caller that waits until answers are waiting.
  int GetSocketDescriptor() const { return socket; }
  const ZR40Discovery::Request& GetRequest() const { return request; }

  // The operator's discovery dialog (its screens register it); without one nothing is shown.
  static void ShowDialog(CZR40EthernetFinder& finder, CZR40EthernetManager& manager);

 private:
  void OpenSocket();
  void CloseSocket();
  void SendRequests();
  void SendRequest(const std::string& address);
  void ReceiveResponses();
  // True when an answer was accepted; false when nothing is waiting or the datagram was no answer.
  bool ReceiveResponse();
  // The names that are networks of an adapter present now, in their order.
  void SetCheckedNetworks(const std::list<std::string>& names);
  void AddCheckedNetworkAddresses(std::list<std::string>& list) const;
  std::list<std::string> CheckedNetworkBroadcastAddresses() const;
  void Log(const std::string& text);

  int tickCount = 0;
  unsigned progress = 0;
  bool searchExistingUnits = true;
  bool searchBuiltInAddresses = false;
  int socket = -1;
  ZR40Discovery::Request request{};
  std::list<std::string> foundUnits;
  std::list<std::string> targets;
  std::list<std::string> checkedNetworks;
  unsigned droppedCount = 0;
  std::uint16_t targetPort;
  std::uint16_t localPort;
  std::string localAddress = "0.0.0.0";
  CTimerWithTarget timer{*this};
  CZR40EthernetManager* manager;  // not owned
};

// The screens of the discovery (the dialog with its progress display), registered by the Qt screens.
class CZR40EthernetFinderScreens {
 public:
  virtual ~CZR40EthernetFinderScreens() = default;
  virtual void ShowDialog(CZR40EthernetFinder& finder, CZR40EthernetManager& manager) = 0;
};
// Returns the previous one; null removes it.
CZR40EthernetFinderScreens* SetZR40EthernetFinderScreens(CZR40EthernetFinderScreens* screens);
