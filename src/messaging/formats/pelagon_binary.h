#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "messaging/basictext_session.h"
#include "messaging/formats/transmit_as_messaging.h"

class CDataSet;
class CDataSetManager;
class CDataWrapper;

// The binary real-time formats: one 4-byte word per 2 ft of depth. XCTD and XCP drops go out as XBT
// (temperature) or XSV (sound velocity) words.
class CPelagonBinaryMessaging : public CTransmitAsMessaging {
 public:
  using CTransmitAsMessaging::CTransmitAsMessaging;

  SessionPtr CreateSession(std::uint32_t dataSetId) override;

 protected:
  void RunConfigurationForm(CProfileMessagingScreens& screens) override;
  // The drop of the id; null when the manager holds none.
  CDataSet* FindDataSet(std::uint32_t dataSetId);
  // Whether the drop's words are sound velocities: an XSV drop, or an XCTD or XCP drop sent as XSV data.
  bool SendsAsXSV(CDataSet& dataSet);
};

class CVELQARISMessaging : public CPelagonBinaryMessaging {
 public:
  static int MessagingTypeId() { return 6000; }
  static std::string MessagingTypeName() { return "Velqaris Interface Design Specification v1.0"; }
  static std::string MessagingFileType() { return ".msg_velqaris"; }
  using CPelagonBinaryMessaging::CPelagonBinaryMessaging;
  std::string GetFileExtension() override { return MessagingFileType(); }
  std::string GetTypeName() override { return MessagingTypeName(); }
  static std::string SavedMessagesExtension() { return ".txt"; }
  std::string GetSavedMessagesExtension() override { return SavedMessagesExtension(); }
};

class CZR6RS232Messaging : public CPelagonBinaryMessaging {
 public:
  static int MessagingTypeId() { return 6001; }
  static std::string MessagingTypeName() { return "ZR6 RS-232C External Interface"; }
  static std::string MessagingFileType() { return ".msg_zr6rs232"; }
  using CPelagonBinaryMessaging::CPelagonBinaryMessaging;
  std::string GetFileExtension() override { return MessagingFileType(); }
  std::string GetTypeName() override { return MessagingTypeName(); }
  static std::string SavedMessagesExtension() { return ".txt"; }
  std::string GetSavedMessagesExtension() override { return SavedMessagesExtension(); }
  // The legacy recorder's own XSV words; every other drop as the binary formats make it.
  SessionPtr CreateSession(std::uint32_t dataSetId) override;
};

class CStandardBinaryMessaging : public CPelagonBinaryMessaging {
 public:
  static int MessagingTypeId() { return 6004; }
  static std::string MessagingTypeName() { return "Pelagon Standard Binary"; }
  static std::string MessagingFileType() { return ".msg_pelagonbinary"; }
  using CPelagonBinaryMessaging::CPelagonBinaryMessaging;
  std::string GetFileExtension() override { return MessagingFileType(); }
  std::string GetTypeName() override { return MessagingTypeName(); }
  static std::string SavedMessagesExtension() { return ".txt"; }
  std::string GetSavedMessagesExtension() override { return SavedMessagesExtension(); }
};

// The word stream of one probe drop: a header word, then one data word per 2 ft of depth down to the
// terminal depth. A data word holds a 12-bit value code, a 12-bit sample number and odd parity.
class CPelagonBinaryMessagingSession : public CProfileColumnsSession {
 public:
  static constexpr double kDepthLimit = 2000.0;

  CPelagonBinaryMessagingSession(CPelagonBinaryMessaging* service, CDataSet* dataSet);
  ~CPelagonBinaryMessagingSession() override;

  void Reset() override;
  void Update() override;
  // The header word of the drop's kind.
  void WriteHeader() override = 0;
  // Every session of the service is rebuilt from its drop's current data (a moved launch or last data index
  // included) before the framework sends and saves what is new.
  void TransmitNewRecords() override;
  virtual void WriteWord(std::uint32_t sample, double depth) = 0;

  double GetMaximumDepth();
  double GetTerminalDepth();
  // The value at the depth, or the invalid value when the drop has none there.
  double GetTemperatureAtDepth(double depth);
  double GetSoundVelocityAtDepth(double depth);

  static void EncodeWord(std::uint32_t sample, double value, double minimum, double maximum, std::string& bytes);
  static void FormatWord(std::uint32_t sample, double value, double minimum, double maximum, std::string& bytes,
                         std::string& display);

 protected:
  void AddHeaderWord(const char* bytes, const char* display);
  CPelagonBinaryMessaging* Binary() const { return binary; }

 private:
  void ResetState();
  void GenerateWords();
  double ValueAtDepth(const CDataWrapper* column, double depth);

  CPelagonBinaryMessaging* binary;
  bool headerWritten = false;
  bool done = false;
  std::uint32_t wordCounter = 0;
};

// Temperature words in degrees Fahrenheit over 26 to 98; the header word names the XBT model.
class CPelagonBinaryMessagingSessionXBT : public CPelagonBinaryMessagingSession {
 public:
  using CPelagonBinaryMessagingSession::CPelagonBinaryMessagingSession;
  void WriteHeader() override;
  void WriteWord(std::uint32_t sample, double depth) override;
  // T-4, T-6 and T-11 share their bytes; the display text tells them apart.
  virtual void WriteT4Header() { AddHeaderWord("\x00\x00\x00\x04", "00000004     T-4"); }
  virtual void WriteT5Header() { AddHeaderWord("\x00\x00\x00\x05", "00000005     T-5"); }
  virtual void WriteT6Header() { AddHeaderWord("\x00\x00\x00\x04", "00000004     T-6"); }
  virtual void WriteT7Header() { AddHeaderWord("\x00\x00\x00\x07", "00000007     T-7"); }
  virtual void WriteT10Header() { AddHeaderWord("\x00\x00\x00\x02", "00000002     T-10"); }
  virtual void WriteT11Header() { AddHeaderWord("\x00\x00\x00\x04", "00000004     T-11"); }
};

// Sound-velocity words in feet per second over 4610 to 5118; the header word names the XSV model.
class CPelagonBinaryMessagingSessionXSV : public CPelagonBinaryMessagingSession {
 public:
  using CPelagonBinaryMessagingSession::CPelagonBinaryMessagingSession;
  void WriteHeader() override;
  void WriteWord(std::uint32_t sample, double depth) override;
  virtual void WriteXSV01Header() { AddHeaderWord("\xFF\xFF\xFF\x03", "FFFFFF03  XSV-01"); }
  virtual void WriteXSV02Header() { AddHeaderWord("\xFF\xFF\xFF\x06", "FFFFFF06  XSV-02"); }
};

// The legacy recorder's XSV header words.
class CZR6RS232MessagingSessionXSV : public CPelagonBinaryMessagingSessionXSV {
 public:
  using CPelagonBinaryMessagingSessionXSV::CPelagonBinaryMessagingSessionXSV;
  void WriteXSV01Header() override { AddHeaderWord("\x00\x00\x00\x03", "00000003  XSV-01"); }
  void WriteXSV02Header() override { AddHeaderWord("\x00\x00\x00\x06", "00000006  XSV-02"); }
};
