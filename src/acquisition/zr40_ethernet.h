#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <utility>

#include "acquisition/zr40.h"
#include "acquisition/zr40_ethernet_transport.h"
#include "acquisition/zr40_task_controller.h"

class CError;
class CZR40Ethernet;
class CZR40EthernetFinderRecord;

// What an Ethernet unit and the discovery need of the unit manager. A found unit comes as the answer's
// record, which holds its MAC and IP addresses, subnet mask, gateway and DHCP flag. Log and LogError are the
// AddLogLine and AddLogError of the other transports' interfaces, which the manager implements beside this one.
class CZR40EthernetManager {
 public:
  virtual ~CZR40EthernetManager() = default;
  virtual void OnZR40UnitFound(CZR40EthernetFinderRecord record) = 0;
  virtual void OnZR60UnitFound(CZR40EthernetFinderRecord record) = 0;
  virtual void OnUnitTaskFinished(std::string unitName) = 0;
  virtual void GetUnitIPAddresses(std::list<std::string>& addresses) = 0;
  virtual void Log(const char* text) = 0;
  virtual void Log(const std::string& text) = 0;
  virtual void LogError(std::shared_ptr<CError> error) = 0;

  // The registration's names for the same calls.
  void AddZR40EthernetUnit(const CZR40EthernetFinderRecord& record);
  void AddZR60EthernetUnit(const CZR40EthernetFinderRecord& record);
  void OnEthernetUnitTaskFinished(std::string unitName) { OnUnitTaskFinished(std::move(unitName)); }
  void GetEthernetUnitAddresses(std::list<std::string>& addresses) { GetUnitIPAddresses(addresses); }
};

// The unit reached over Ethernet: its TCP transport and task controller, the network settings discovery
// reports, and the version of its Ethernet firmware. Only the MAC and IP addresses are stored.
class CZR40Ethernet : public CZR40Impl {
 public:
  static constexpr const char* kTypeName = "ZR40 Ethernet";
  static constexpr const char* kModelText = "ZR40 Ethernet (part number 806274-3)";
  static constexpr const char* kPartNumber = "806274-3";
  static constexpr int kPartNumberValue = 8062743;
  static constexpr const char* kFileExtension = ".zr40_806274_3";
  static constexpr const char* kFrameKind = "ZR40 Ethernet status";

  explicit CZR40Ethernet(CZR40EthernetManager* manager);
  ~CZR40Ethernet() override;

  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  std::string GetFileExtension() override { return kFileExtension; }
  std::string GetTypeName() override { return kTypeName; }
  CElementFrame* CreateFrame() override { return CreateRegisteredFrame(kFrameKind); }
  std::string GetModelPartNumber() override { return kPartNumber; }
  void OnCommunicationOpened() override;
  void OnTaskFinished() override;
  CZR40TaskController& GetTaskController() override { return controller_; }
  const CZR40TaskController& GetTaskController() const override { return controller_; }
  CZR40Transport& GetTransport() override { return transport_; }
  const CZR40Transport& GetTransport() const override { return transport_; }
  virtual std::string GetModelText() { return kModelText; }
  virtual std::string GetDisplaySerialNumber() { return GetSerialNumberText(); }

  std::string GetIPAddress() const { return transport_.GetIPAddress(); }
  void SetIPAddress(std::string address) { transport_.SetIPAddress(std::move(address)); }
  std::string GetMACAddress() const { return macAddress_; }
  void SetMACAddress(std::string text) { macAddress_ = std::move(text); }
  std::string GetSubnetMask() const { return subnetMask_; }
  void SetSubnetMask(std::string text) { subnetMask_ = std::move(text); }
  std::string GetGateway() const { return gateway_; }
  void SetGateway(std::string text) { gateway_ = std::move(text); }
  std::string GetEthernetFirmwareVersion() const { return ethernetFirmwareVersion_; }
  void SetEthernetFirmwareVersion(std::string text) { ethernetFirmwareVersion_ = std::move(text); }
  bool IsDHCPEnabled() const { return dhcp_; }
  void SetDHCP() { dhcp_ = true; }
  void ClearDHCP() { dhcp_ = false; }

  // The transport itself, for its port setting.
  CZR40EthernetTransport& GetEthernetTransport() { return transport_; }

 private:
  std::string ethernetFirmwareVersion_;
  std::string macAddress_;
  std::string subnetMask_;
  std::string gateway_;
  bool dhcp_ = false;
  CZR40EthernetManager* manager_;
  CZR40EthernetTransport transport_;
  CZR40TaskControllerImpl controller_;
};
