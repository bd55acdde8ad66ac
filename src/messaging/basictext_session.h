#pragma once
#include <cstdint>
#include <deque>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/timer.h"
#include "messaging/basictext_record.h"
#include "messaging/basictext_transport.h"

class CBasicTextMessaging;
class CDataSet;

// The data-set attributes the messaging framework reads.
namespace MessagingAttributes {
inline constexpr int kAcquisitionStatus = 101270;  // 4 while the acquisition runs, 5 otherwise
inline constexpr int kAcquisitionEnded = 5;
inline constexpr int kPositionFromGpsAtLaunch = 3020;
inline constexpr int kPartNumber = 1004;
inline constexpr int kLatitude = 1018;
inline constexpr int kLongitude = 1019;
}  // namespace MessagingAttributes

// One message stream of a messaging service: a named, keyed queue of records and the ports they go to.
// GUI thread only; queueing on a port copies the bytes into the port's own queue.
class CBasicTextSession {
 public:
  using Records = std::deque<CBasicTextRecord>;
  using Transports = std::vector<std::shared_ptr<CMessagingTransport>>;

  explicit CBasicTextSession(CBasicTextMessaging* service);
  virtual ~CBasicTextSession();
  CBasicTextSession(const CBasicTextSession&) = delete;
  CBasicTextSession& operator=(const CBasicTextSession&) = delete;

  virtual void Reset() { records.clear(); }
  virtual void Update() {}
  virtual void WriteHeader() {}
  virtual void TransmitNewRecords() {}
  virtual void TransmitAllRecords();
  virtual void WriteRecords(std::ostream& stream);
  virtual bool IsRealTime() { return false; }
  virtual bool IsAcquisitionRunning() { return false; }
  virtual std::string GetName() { return name; }
  virtual std::string GetDescriptionText() { return "None"; }
  virtual std::string GetFileName() { return {}; }
  virtual std::string GetLatitudeText() { return {}; }
  virtual std::string GetLongitudeText() { return {}; }
  virtual bool IsLaunched() { return false; }

  void SetName(const std::string& text) { name = text; }
  void SetKey(std::uint32_t value) { key = value; }
  std::uint32_t GetKey() const { return key; }
  bool IsPositionLogged() const { return positionLogged; }
  void SetPositionLogged() { positionLogged = true; }
  Records& GetRecords() { return records; }
  void AddRecord(std::string_view bytes) { records.emplace_back(bytes); }
  void AddBinaryRecord(const std::string& bytes, const std::string& displayText) {
    records.emplace_back(bytes, displayText);
  }
  void AddLineEndRecord() { records.emplace_back(std::string("\r\n")); }
  void SelectAllRecords(bool selected);
  void SelectRecord(bool selected, std::size_t index);
  void TransmitSelectedRecords();
  void TransmitRecord(const CBasicTextRecord& record);
  void AddTransport(const std::shared_ptr<CMessagingTransport>& port);
  void RemoveTransport(const std::string& portName);
  bool HasTransport(const std::string& portName) const;
  void UnassignAllTransports();
  Transports::const_iterator TransportsBegin() const { return transports.begin(); }
  Transports::const_iterator TransportsEnd() const { return transports.end(); }
  std::string GetTransportsText() const;
  CBasicTextMessaging* GetService() const { return service; }

  // The next key the session counter gives (tests).
  static std::uint32_t PeekNextKey();

 protected:
  Records records;

 private:
  std::uint32_t key;
  std::string name;
  Transports transports;
  CBasicTextMessaging* service;
  bool positionLogged = false;
};

// The session of one data set (a probe drop). A session made while its data set was being acquired is
// real-time: it takes its ports at once, queues each batch of new records on them exactly once (or, with
// transmit-at-end, all of them when the acquisition has ended) and appends them to its auto-save file.
//
// Records that a format rebuilds (Reset, then Update) are compared with those that already went out: when
// they are the same, only the records beyond them go out; when the rebuild changed them, the whole new
// message goes out again from its first record. Sent only beyond the old counts, a changed rebuild (a drop
// processed again with other fall-rate coefficients has other depths, another number format other rows)
// would leave the receiver and the file one profile whose first rows are of the old build and the rest of
// the new: corrupted data. The
// drop's auto-save file then takes the new message whole in its place while the drop runs and as it ends; a
// drop processed again after its end writes a new file, and its first file keeps the messages of its end. A
// rebuild after the acquisition has ended that holds fewer records than went out, all of them the same, cuts
// the auto-save file back to them: the ended drop's file holds its message and no more.
class CBasicTextDataSetSession : public CBasicTextSession {
 public:
  CBasicTextDataSetSession(CBasicTextMessaging* service, CDataSet* dataSet);
  ~CBasicTextDataSetSession() override;

  void Reset() override;
  void WriteHeader() override {}
  void TransmitNewRecords() override;
  bool IsRealTime() override { return realTime; }
  bool IsAcquisitionRunning() override;
  std::string GetName() override { return dataSetName; }
  std::string GetDescriptionText() override;
  std::string GetFileName() override { return autoSavePath; }
  std::string GetLatitudeText() override;
  std::string GetLongitudeText() override;
  bool IsLaunched() override { return false; }

  void QueueNewRecords();
  CDataSet* GetDataSet() const { return dataSet; }
  std::uint32_t GetTransmittedCount() const { return transmittedCount; }
  std::uint32_t GetSavedCount() const { return savedCount; }
  // Failed makes and writes of the auto-save file, retries included.
  std::uint32_t GetAutoSaveErrorCount() const { return autoSaveErrors; }
  // Whether the auto-save file does not hold the session's records whole (they are kept, and owed to it).
  bool IsAutoSaveOwed() const { return autoSaveOwed; }
  // Writes an owed auto-save file whole; true when nothing is owed any more.
  bool WriteOwedAutoSaveFile();
  // What an owed file is called where the operator looks: its name, or the service's type name while it has
  // none (its folder could not be made).
  std::string GetOwedFileName();

  // The period of the retries of an owed file (tests shorten it).
  static std::uint32_t GetAutoSaveRetryPeriodMs();
  static void SetAutoSaveRetryPeriodMs(std::uint32_t periodMs);

  // Degrees, minutes with five decimals and the hemisphere letter ("45 30.00000N"); empty for 0.
  static std::string FormatPosition(double value, bool latitude);

 protected:
  // A format whose records are numbered positions (a word per depth step) sends a rebuilt session only beyond
  // what went out, whatever the earlier records now hold: sent again, the receiver would get those positions
  // twice.
  void SendOnlyBeyondTheCountsOnRebuild() { compareRebuilds = false; }
  void OpenAutoSaveFile();
  void SaveNewRecords();
  // Cuts the auto-save file back to the records the session holds.
  void TrimAutoSaveFile();

 private:
  std::string PositionText(int attribute, bool latitude);
  void CheckRebuiltRecords();
  // The file failed: it is cut back to the records it holds whole (unless told it holds an earlier build
  // whole), and they are owed to it from then on.
  void AutoSaveFailed(const std::string& line, bool cut = true);
  // The drop's file takes the rebuilt records whole, in its place.
  void RewriteAutoSaveFile();
  bool WriteOwedWhole(bool tell);
  void TellOwedState();

  struct RetryTarget : CTimerTarget {
    explicit RetryTarget(CBasicTextDataSetSession& session) : session(session) {}
    void OnTimer() override { session.WriteOwedAutoSaveFile(); }
    CBasicTextDataSetSession& session;
  };

  CDataSet* dataSet;
  CBasicTextMessaging* service;
  std::string dataSetName;
  std::string autoSavePath;
  std::ofstream autoSaveFile;
  bool transmitAtEnd;
  bool realTime = false;
  std::uint32_t transmittedCount = 0;
  std::uint32_t savedCount = 0;
  std::uint32_t autoSaveErrors = 0;
  bool autoSaveOwed = false;
  bool owedToldOnRetry = false;  // a failed retry is logged once per owed spell
  RetryTarget retryTarget{*this};
  std::unique_ptr<CTimerWithTarget> retryTimer;  // made when a file is first owed
  Records sentBeforeReset;  // the records of the build that went out, while a rebuild is checked
  bool compareRebuilds = true;
  bool rebuilt = false;     // reset since the last transmit step
  bool endRebuilt = false;  // the ended drop's messages have been built
};
