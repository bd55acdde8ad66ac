#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "messaging/basictext_session.h"
#include "messaging/formats/veruduvizez_basictext.h"

class CDataSet;
class CDataSetManager;
class CDataWrapper;
class CProfileMessagingScreens;

// A profile format that sends XCTD and XCP drops as XBT (temperature) or XSV (sound velocity) data, by its
// "TRNMITXCTD" setting. Any stored value is kept and written back; only 1 and 2 choose a form.
// It stands for what the NMEA 0183 service and the binary services each hold in their own class (the setting,
// its key, the configure that rebuilds every message, the data-set manager, the saved-messages extension):
// given once here for all of them, with the form each runs as its one hook.
class CTransmitAsMessaging : public CVerudUvizezBasicTextMessaging {
 public:
  static constexpr int kTransmitAsXBT = 1, kTransmitAsXSV = 2;

  explicit CTransmitAsMessaging(CDataSetManager* manager);
  ~CTransmitAsMessaging() override;

  // Every drop's message is rebuilt with the setting as the form leaves it.
  bool Configure() override;
  void WriteTo(std::ostream& stream) override;
  void ReadFrom(std::istream& stream) override;
  CDataSetManager* GetDataSetManager() override { return manager; }
  std::string GetSavedMessagesExtension() override { return ".txt"; }

  void SetTransmitAsXBT() { transmitAs = kTransmitAsXBT; }
  void SetTransmitAsXSV() { transmitAs = kTransmitAsXSV; }
  bool IsTransmitAsXBT() const { return transmitAs == kTransmitAsXBT; }
  bool IsTransmitAsXSV() const { return transmitAs == kTransmitAsXSV; }
  std::int32_t GetTransmitAs() const { return transmitAs; }
  void SetTransmitAs(std::int32_t value) { transmitAs = value; }

 protected:
  virtual void RunConfigurationForm(CProfileMessagingScreens& screens) = 0;

 private:
  CDataSetManager* manager;
  std::int32_t transmitAs = kTransmitAsXBT;
};

// A session of these formats: the drop's time, depth, temperature and sound-velocity columns, windowed from
// the launch to the last data once the drop reports them. It stands for what the binary and NMEA 0183
// sessions each hold in their own class (the views, the two cached indexes, IsLaunched, CheckLaunch,
// ReadLastIndex): written once here so the formats cannot drift apart in when a drop counts as launched.
class CProfileColumnsSession : public CBasicTextDataSetSession {
 public:
  ~CProfileColumnsSession() override;
  bool IsLaunched() override { return launchIndex != -1; }

 protected:
  CProfileColumnsSession(CBasicTextMessaging* service, CDataSet* dataSet);
  // False until the drop has a launch.
  bool CheckLaunch();
  // The sentence formats call the same step by this name.
  bool ReadLaunchIndex() { return CheckLaunch(); }
  void ReadLastIndex();
  void ForgetWindow() { launchIndex = lastDataIndex = -1; }

  std::unique_ptr<CDataWrapper> timeColumn, depthColumn, temperatureColumn, soundVelocityColumn;
  int launchIndex = -1;
  int lastDataIndex = -1;
};
