#pragma once
#include <cstdint>
#include <istream>
#include <list>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "messaging/basictext_session.h"
#include "messaging/basictext_transport.h"
#include "messaging/messaging.h"

namespace BasicTextTexts {
inline constexpr const char* kCannotRemovePort = "This port cannot be removed while it is transmitting data.";
}  // namespace BasicTextTexts

// The base of every message format: one session per data set of its data-set manager, the transmission
// ports, the auto-save settings, the two transmission choices and the service's own event log, stored under
// "MSGTRNSPRT" (one nested record per port), "MSGAUTOSDR", "MSGAUTOSAV", "MSGSELCTTP" and "MSGTXATEND".
// GUI thread only; the ports' workers never touch the service.
class CBasicTextMessaging : public CMessaging {
 public:
  using SessionPtr = std::shared_ptr<CBasicTextSession>;
  using SessionMap = std::map<std::uint32_t, SessionPtr>;
  using TransportPtr = std::shared_ptr<CMessagingTransport>;
  using TransportList = std::list<TransportPtr>;

  // Restores the service's ports from their "MSGTRNSPRT" records, one port per record.
  class CTransportFileReader {
   public:
    explicit CTransportFileReader(CBasicTextMessaging* service) : service(service) {}
    void Restore(std::istream& stream) { service->RestoreTransport(stream); }
    // The record's payload of that many bytes, restored as one port.
    void Read(std::istream& stream, std::uint32_t length);
    // What the settings reader's nested-record element calls with the payload alone.
    void ReadFrom(std::istream& stream) { Restore(stream); }

   private:
    CBasicTextMessaging* service;
  };

  CBasicTextMessaging() = default;
  ~CBasicTextMessaging() override;

  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  // A service made during the run logs from the start: else its port failures until the next start would be
  // told nowhere.
  void OnCreated() override { OpenLog(); }
  // The window fills the workspace when it opens.
  void Show() override { ShowFullSize(); }
  // Every format gives its own; these bodies make the text formats' message frame and container through the
  // registered screens (none without them), for a format to call.
  CDisplayViewFrame* CreateViewFrame() override = 0;
  CDisplayContainerView* CreateContainerFrame() override = 0;

  void OnDataSetAdded(int id) override;
  void OnDataSetRemoved(int id) override;
  void OnDataSetUpdated(int id) override;
  void OnDataSetChanged(int id) override;
  bool DescribePendingTransmissions(std::ostream& stream) override;

  virtual std::string GetSavedMessagesExtension() { return ".msg_txt"; }
  virtual std::string GetDataSetIdCaption() { return {}; }
  virtual std::string GetDataSetKindName() { return {}; }
  virtual std::string GetDataSetKindPluralName() { return {}; }
  virtual std::string GetLineTerminator() { return "\r\n"; }
  virtual std::string GetInvalidDataText() { return "//"; }
  virtual double GetInvalidDouble() = 0;
  virtual int GetInvalidInteger() = 0;
  virtual bool IsInvalidDouble(const double& value) = 0;
  virtual bool IsInvalidInteger(int value) = 0;
  virtual SessionPtr CreateSession(std::uint32_t dataSetId) { return nullptr; }
  // Rebuilds every session from its data set with the current settings.
  virtual void ResetAllSessions();

  CLog& GetLog() { return log; }
  void OpenLog();
  SessionMap& GetSessions() { return sessions; }
  bool GetAutoSave() const { return autoSave; }
  void SetAutoSave(bool on) { autoSave = on; }
  bool GetSelectPortsAtStart() const { return selectPorts; }
  void SetSelectPortsAtStart(bool on) { selectPorts = on; }
  bool GetTransmitAtEnd() const { return transmitAtEnd; }
  void SetTransmitAtEnd(bool on) { transmitAtEnd = on; }
  const std::string& GetAutoSaveFolder();
  void SetAutoSaveFolder(const std::string& folder);
  void SetDefaultAutoSaveFolder();
  static std::string GetTransportKey() { return "MSGTRNSPRT"; }
  void WriteTransport(std::ostream& stream, CMessagingTransport& port, const std::string& key);

  // Ports.
  TransportPtr AddSerialPort();
  TransportPtr AddTCPIPPort();
  TransportPtr AddUDPPort();
  std::string MakeTransportName(const std::string& base);
  void RestoreTransport(std::istream& stream);
  bool RemoveTransport(const std::string& name);
  TransportPtr FindTransport(const std::string& name);
  bool HasTransport(const std::string& name) { return FindTransport(name) != nullptr; }
  TransportList::iterator TransportsBegin() { return transports.begin(); }
  TransportList::iterator TransportsEnd() { return transports.end(); }
  void AttachTransportsFrame(CTransportsFrameInterface* frame);
  void DetachTransportsFrame();
  void AssignAutoUseTransports(CBasicTextSession& session);

  SessionPtr FindSession(std::uint32_t dataSetId);
  // A session's auto-save file became owed or was written whole: its row in the list follows.
  void ShowSessionFileState(std::uint32_t dataSetId) { CDisplay::OnDataSetUpdated(static_cast<int>(dataSetId)); }
  // Writes every owed auto-save file whole; the names of those that still could not be written.
  std::vector<std::string> WriteOwedAutoSaveFiles();

  // Event log lines.
  void LogBeginConfiguration();
  void LogEndConfiguration();
  void LogBeginRealTimeSession(CBasicTextSession& session);
  void LogLaunchPosition(CBasicTextSession& session);
  void LogTransportAssigned(CMessagingTransport& port, CBasicTextSession& session);
  void LogEndRealTimeSession(CBasicTextSession& session);
  void LogTransportAdded(CMessagingTransport& port);
  void LogTransportRestored(CMessagingTransport& port);
  void LogTransportRemoved(CMessagingTransport& port);

 protected:
  // Registers the service with the manager whose data sets it follows (once; undone at destruction).
  void Follow(CDataSetManager* manager);

 private:
  TransportPtr AddPort(const std::string& base, unsigned kind);
  bool PositionFromGpsAtLaunch(std::uint32_t id);

  bool autoSave = true;
  bool selectPorts = false;
  bool transmitAtEnd = false;
  std::string autoSaveFolder;
  CLog log;
  SessionMap sessions;
  TransportList transports;
  CDataSetManager* followed = nullptr;
};
