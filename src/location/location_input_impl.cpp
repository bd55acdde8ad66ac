#include "location/location_input_impl.h"

#include <algorithm>

#include <boost/date_time/posix_time/posix_time.hpp>

#include "foundation/met_file_io.h"
#include "location/location_log.h"

namespace {

constexpr const char* kFlagKeys[7] = {"LOCINPTGGA", "LOCINPTGLL", "LOCINPTRMA", "LOCINPTRMC",
                                      "LOCINPTZDA", "LOCINPTDBT", "LOCINPTDPT"};
constexpr const char* kEnabledKey = "LOCINPTENA";
constexpr const char* kTypeKey = "LOCINPTTYP";
constexpr const char* kSerialKey = "LOCINPTSPT";
constexpr const char* kUDPKey = "LOCINPTUDP";

constexpr std::uint32_t kSerialType = 1;
constexpr std::uint32_t kUDPType = 10;

// The flag index of a record kind, or -1.
int FlagIndexOf(std::int32_t kind) {
  switch (kind) {
    case CLocationInputRecord::kGGA: return 0;
    case CLocationInputRecord::kGLL: return 1;
    case CLocationInputRecord::kRMA: return 2;
    case CLocationInputRecord::kRMC: return 3;
    case CLocationInputRecord::kZDA: return 4;
    case CLocationInputRecord::kDBT: return 5;
    case CLocationInputRecord::kDPT: return 6;
    default: return -1;
  }
}

}  // namespace

CLocationInputImpl::CLocationInputImpl(CMessageHandler* owner)
    : owner(owner ? owner->GetToken() : CMessageHandlerToken()) {}

CLocationInputImpl::~CLocationInputImpl() {
  // The worker thread ends with its device, before anything it touches goes.
  DeleteDevice();
}

// ---- Worker thread

unsigned CLocationInputImpl::Parse(const char* data, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    if (workingRecord.PutCharacter(data[i])) {
      QueueReceivedRecord();
      workingRecord.Clear();
    } else if (workingRecord.FailedChecksum()) {
      // Closed once counted: left open, each later character of its line would count the one refusal again.
      ++checksumRefused;
      workingRecord.Clear();
    } else if (workingRecord.LacksChecksum()) {
      ++checksumMissing;
      workingRecord.Clear();
    }
  }
  pendingBytes += count;
  // One message at a time: a flood must not pile messages up in the GUI queue.
  if (!inputPosted.exchange(true)) Post(kRecordQueued);
  return count;
}

void CLocationInputImpl::QueueReceivedRecord() {
  {
    CLockSentinel guard(lock);
    // A FIFO, not a ring written round: an overrun slot is accepted twice, one sentence counted twice.
    if (queueCount == kRingSize) {
      ++dropped;
      return;
    }
    receivedQueue[(queueHead + queueCount) % kRingSize] = workingRecord;
    ++queueCount;
  }
}

// ---- GUI thread

void CLocationInputImpl::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  switch (message) {
    case kRecordQueued:
      OnReceivedRecord();
      break;
    case kBytesReceived:
      bytesReceived += wParam;
      break;
    case DEVICE_MSG_ERROR:
      OnDeviceFailed();
      break;
    default:
      break;
  }
}

void CLocationInputImpl::OnReceivedRecord() {
  // Cleared before the queue is emptied: input that comes after this point posts again.
  inputPosted = false;
  bytesReceived += pendingBytes.exchange(0);
  // The owner hears of received sentences only: a block that ended no sentence changed nothing it shows.
  bool handled = false;
  for (;;) {
    CLocationInputRecord record;
    {
      CLockSentinel guard(lock);
      if (queueCount == 0) break;
      record = receivedQueue[queueHead];
      queueHead = (queueHead + 1) % kRingSize;
      --queueCount;
    }
    AcceptRecord(record);
    handled = true;
  }
  if (handled) owner.Post(LocationInputMessages::kRecordsAccepted);
  ReportDroppedAtMostOnceASecond();
}

bool CLocationInputImpl::AcceptRecord(const CLocationInputRecord& record) {
  const int flag = FlagIndexOf(record.GetKind());
  if (flag < 0 || sentenceEnables[static_cast<std::size_t>(flag)] != 1) return false;
  acceptedRing[acceptedCount % kRingSize] = record;
  latestFix.Merge(record);
  ++acceptedCount;
  return true;
}

bool CLocationInputImpl::ReportDropped() {
  bool logged = false;
  // One line per kind of loss with something new since the last report: how many now, and in all. Unlogged,
  // a receiver whose sentences arrive damaged or too fast would leave drops without a position, nobody knowing why.
  const auto report = [&logged](std::uint32_t now, std::uint32_t& reported, const char* what) {
    if (now == reported) return;
    const std::uint32_t count = now - reported;
    WriteLocationLog("NMEA input: " + std::to_string(count) + (count == 1 ? " sentence " : " sentences ") + what +
                     " (" + std::to_string(now) + " in all)");
    reported = now;
    logged = true;
  };
  report(dropped.load(), droppedLogged, "dropped, they came faster than they could be handled");
  report(checksumRefused.load(), checksumRefusedLogged, "refused for a bad checksum");
  report(checksumMissing.load(), checksumMissingLogged, "without a checksum ignored");
  return logged;
}

void CLocationInputImpl::ReportDroppedAtMostOnceASecond() {
  // The first report goes out at once; while the timer runs, the rest wait for its tick.
  if (reportTimer.IsRunning()) return;
  if (ReportDropped()) reportTimer.Start(1000);
}

void CLocationInputImpl::CReportTimerTarget::OnTimer() {
  if (!owner.ReportDropped()) owner.reportTimer.Stop();
}

CDevice* CLocationInputImpl::CreateDevice() {
  CDeviceConfiguration* configuration = nullptr;
  if (inputType == kSerialType) configuration = &serialConfiguration;
  if (inputType == kUDPType) configuration = &udpConfiguration;
  if (!configuration) return nullptr;
  if (deviceFactory) return deviceFactory(*configuration, this);
  return configuration->CreateDevice(this);
}

void CLocationInputImpl::DeleteDevice() {
  if (!device) return;
  device->Close();
  device.reset();
}

bool CLocationInputImpl::Enable() {
  if (device) {
    if (device->IsOpen()) return true;
    // True for a device that closed itself would report a dead input as enabled: a new one takes its place.
    DeleteDevice();
  }
  std::unique_ptr<CDevice> made(CreateDevice());
  if (!made) return false;
  device = std::move(made);
  device->SetNotificationTarget(GetToken());
  bool opened = false;
  try {
    opened = device->Open();
  } catch (...) {
    device.reset();
    throw;
  }
  if (!opened) {
    device.reset();
    return false;
  }
  owner.Post(LocationInputMessages::kEnabled);
  return true;
}

void CLocationInputImpl::OnDeviceFailed() {
  if (!device || !device->IsOpen()) return;
  std::shared_ptr<CError> error;
  std::string reason;
  while (device->GetNextError(error))
    if (error) {
      reason = GetErrorText(*error);
      if (!reason.empty() && reason.back() == ' ') reason.pop_back();
    }
  if (reason.empty()) return;  // an error already taken: nothing new failed
  std::string what;
  GetDescription(what);
  // Told nowhere else: every drop that follows would have no position, nobody knowing why. Closed, the input
  // reads as disabled, and Enable makes a new device.
  WriteLocationLog("Location input: " + what + " failed (" + reason + ")");
  device->Close();
}

void CLocationInputImpl::Disable() {
  if (!device) return;
  DeleteDevice();
  reportTimer.Stop();
  ReportDropped();
  ClearRecords();
  bytesReceived = 0;
  owner.Post(LocationInputMessages::kDisabled);
}

bool CLocationInputImpl::IsEnabled() { return device && device->IsOpen(); }

void CLocationInputImpl::SetInputType(std::uint32_t type) {
  inputType = type;
  owner.Post(LocationInputMessages::kSettingsChanged);
}

void CLocationInputImpl::GetDescription(std::string& text) {
  if (inputType == 0)
    text = "Communication is off";
  else if (inputType == kSerialType)
    text = serialConfiguration.GetDescription();
  else if (inputType == kUDPType)
    text = udpConfiguration.GetDescription();
}

bool CLocationInputImpl::GetStateText(std::string& text) {
  const bool enabled = IsEnabled();
  // A device that closed itself shows "Disabled": "Enabled" would report a dead input as working.
  text = enabled ? "Enabled" : "Disabled";
  return enabled;
}

bool CLocationInputImpl::ConfigureDevice(std::string& text) {
  CDeviceConfiguration* configuration = nullptr;
  if (inputType == kSerialType) configuration = &serialConfiguration;
  if (inputType == kUDPType) configuration = &udpConfiguration;
  if (!configuration) return false;
  const bool accepted = configuration->ApplyFrame();
  text = configuration->GetDescription();
  if (accepted) owner.Post(LocationInputMessages::kSettingsChanged);
  return accepted;
}

void CLocationInputImpl::ParseStream(std::istream& stream) {
  const std::uint32_t before = acceptedCount;
  CLocationInputRecord assembler;
  char c;
  while (stream.get(c)) {
    if (assembler.PutCharacter(c)) {
      AcceptRecord(assembler);
      assembler.Clear();
    }
  }
  if (acceptedCount != before) owner.Post(LocationInputMessages::kRecordsAccepted);
}

void CLocationInputImpl::ReadFrom(std::istream& stream) {
  std::int32_t enabled = 0;
  MetFileIO::CFileReader reader;
  for (int i = 0; i < 7; ++i) reader.AddElement<char>(kFlagKeys[i], &sentenceEnables[static_cast<std::size_t>(i)]);
  reader.AddElement<std::int32_t>(kEnabledKey, &enabled);
  reader.AddElement<std::uint32_t>(kTypeKey, &inputType);
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CDeviceConfiguration>>(kSerialKey, &serialConfiguration));
  reader.AddElement(std::make_unique<MetFileIO::CFileElementInformation<CDeviceConfiguration>>(kUDPKey, &udpConfiguration));
  reader.Read(stream);
  if (enabled == 1) Enable();
}

void CLocationInputImpl::WriteTo(std::ostream& stream) {
  const std::int32_t enabled = IsEnabled() ? 1 : 0;
  for (int i = 0; i < 7; ++i) MetFileIO::WriteElement<char>(stream, sentenceEnables[static_cast<std::size_t>(i)], kFlagKeys[i]);
  MetFileIO::WriteElement<std::int32_t>(stream, enabled, kEnabledKey);
  MetFileIO::WriteElement<std::uint32_t>(stream, inputType, kTypeKey);
  MetFileIO::WriteElementInformation(stream, static_cast<const CDeviceConfiguration&>(serialConfiguration), kSerialKey);
  MetFileIO::WriteElementInformation(stream, static_cast<const CDeviceConfiguration&>(udpConfiguration), kUDPKey);
}

void CLocationInputImpl::ClearRecords() {
  for (CLocationInputRecord& record : acceptedRing) record.Clear();
  acceptedCount = 0;
}

bool CLocationInputImpl::GetRecordText(std::uint32_t index, std::string& text) const {
  if (acceptedCount == 0 || index >= kRingSize) return false;
  std::int64_t slot = static_cast<std::int64_t>((acceptedCount - 1) % kRingSize) - static_cast<std::int64_t>(index);
  if (slot < 0) slot += kRingSize;
  text = acceptedRing[static_cast<std::size_t>(slot)].GetText();
  return true;
}

bool CLocationInputImpl::GetPosition(double& latitude, double& longitude, double& depth, double& depthOffset,
                                     std::int32_t maxAge) {
  // The age of the position itself, not of the last sentence: a void fix or a depth sentence arriving
  // after the receiver lost its fix would make an old position pass as a young one.
  if (!latestFix.IsPositionYoungerThan(maxAge)) return false;
  latitude = latestFix.GetLatitude();
  longitude = latestFix.GetLongitude();
  depth = latestFix.GetDepthMeters();
  depthOffset = latestFix.GetDepthOffset();
  return true;
}

bool CLocationInputImpl::GetLatestRecord(CLocationInputRecord& record, std::int32_t maxAge) {
  if (!latestFix.IsYoungerThan(maxAge)) return false;
  record = latestFix;
  return true;
}

std::int32_t CLocationInputImpl::GetFixAgeSeconds() {
  const boost::posix_time::ptime stamp = latestFix.GetPositionTimeStamp();
  if (!latestFix.HasPosition() || stamp.is_special()) return -1;
  try {
    const boost::posix_time::time_duration age = LocationInputNow() - stamp;
    return age.is_negative() ? 0 : static_cast<std::int32_t>(std::min<long>(age.total_seconds(), 0x7FFFFFFF));
  } catch (...) {
    return -1;
  }
}

