#include "messaging/basictext_session.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>
#include <cmath>

#include "dataset/data_set.h"
#include "foundation/paths.h"
#include "foundation/text_codec.h"
#include "foundation/whole_file.h"
#include "messaging/basictext.h"
#include "messaging/messaging_screens.h"
#include "units/number_text.h"

namespace {

// The first of "stem.ext", "stem [2].ext", "stem [3].ext", ... that names nothing, found from one reading of the
// folder: files of the same name pile up over a cruise, and a probe per taken name would slow every new drop.
std::string BasicTextFreeSavePath(const std::string& stem, const std::string& extension) {
  const std::string plain = stem + extension;
  if (!FileExists(plain)) return plain;
  const std::size_t slash = stem.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : stem.substr(0, slash + 1);
  const std::string prefix = (slash == std::string::npos ? stem : stem.substr(slash + 1)) + " [";
  const std::string suffix = "]" + extension;
  std::vector<int> taken;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string file = it->path().filename().string();
    if (file.size() <= prefix.size() + suffix.size() || file.compare(0, prefix.size(), prefix) != 0 ||
        file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
    int n = 0;
    const auto [stop, parsed] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (parsed != std::errc() || stop != digits.data() + digits.size() || n < 2 || std::to_string(n) != digits) continue;
    std::error_code missing;
    if (std::filesystem::exists(it->path(), missing)) taken.push_back(n);  // a dangling link names nothing
  }
  std::sort(taken.begin(), taken.end());
  int n = 2;
  for (int t : taken) {
    if (t > n) break;
    if (t == n) ++n;
  }
  // A name made since the folder was read is still passed over.
  std::string path = stem + " [" + std::to_string(n) + "]" + extension;
  while (FileExists(path)) path = stem + " [" + std::to_string(++n) + "]" + extension;
  return path;
}

}  // namespace

namespace {
// One counter for the whole program: keys of sessions without a data set, from the top down.
std::uint32_t sessionCounter = 0xFFFFFFFFu;
std::uint32_t autoSaveRetryPeriodMs = 10000;

constexpr const char* kAutoSaveKeptLine =
    "The data is kept and written whole to the file as soon as the file can be written.";
}  // namespace

// ---- CBasicTextSession

CBasicTextSession::CBasicTextSession(CBasicTextMessaging* service) : key(sessionCounter--), service(service) {}

CBasicTextSession::~CBasicTextSession() { UnassignAllTransports(); }

std::uint32_t CBasicTextSession::PeekNextKey() { return sessionCounter; }

void CBasicTextSession::TransmitAllRecords() {
  for (const auto& port : transports) port->QueueRecords(records, GetName());
}

void CBasicTextSession::WriteRecords(std::ostream& stream) {
  if (!stream.good()) return;
  for (const CBasicTextRecord& record : records)
    stream.write(record.GetBytes().data(), static_cast<std::streamsize>(record.GetBytes().size()));
}

void CBasicTextSession::SelectAllRecords(bool selected) {
  for (CBasicTextRecord& record : records) record.SetSelected(selected);
}

void CBasicTextSession::SelectRecord(bool selected, std::size_t index) {
  if (index < records.size()) records[index].SetSelected(selected);
}

void CBasicTextSession::TransmitSelectedRecords() {
  for (const CBasicTextRecord& record : records)
    if (record.IsSelected()) TransmitRecord(record);
}

void CBasicTextSession::TransmitRecord(const CBasicTextRecord& record) {
  for (const auto& port : transports) port->QueueRecord(std::string(record.GetBytes()), GetName());
}

void CBasicTextSession::AddTransport(const std::shared_ptr<CMessagingTransport>& port) {
  if (!port || HasTransport(port->GetName())) return;
  transports.push_back(port);
  port->AddLaunch(GetName());
}

void CBasicTextSession::RemoveTransport(const std::string& portName) {
  auto it = std::find_if(transports.begin(), transports.end(),
                         [&portName](const auto& port) { return port->GetName() == portName; });
  if (it == transports.end()) return;
  (*it)->RemoveLaunch(GetName());
  transports.erase(it);
}

bool CBasicTextSession::HasTransport(const std::string& portName) const {
  return std::any_of(transports.begin(), transports.end(),
                     [&portName](const auto& port) { return port->GetName() == portName; });
}

void CBasicTextSession::UnassignAllTransports() {
  // Called from the destructor too, where GetName no longer reaches a derived session.
  for (const auto& port : transports) port->RemoveLaunch(name);
  transports.clear();
}

std::string CBasicTextSession::GetTransportsText() const {
  std::string text;
  for (const auto& port : transports) {
    if (!text.empty()) text += ", ";
    text += port->GetName();
  }
  return text;
}

// ---- CBasicTextDataSetSession

CBasicTextDataSetSession::CBasicTextDataSetSession(CBasicTextMessaging* service, CDataSet* dataSet)
    : CBasicTextSession(service), dataSet(dataSet), service(service), transmitAtEnd(service->GetTransmitAtEnd()) {
  SetKey(static_cast<std::uint32_t>(dataSet->GetId()));
  SetName(dataSet->GetName());
  int status = 0;
  dataSet->GetAttributeInt(MessagingAttributes::kAcquisitionStatus, &status);
  realTime = status != MessagingAttributes::kAcquisitionEnded;
  dataSetName = dataSet->GetName();
  if (!realTime) return;
  if (service->GetAutoSave()) OpenAutoSaveFile();
  CMessagingScreens* screens = GetMessagingScreens();
  if (service->GetSelectPortsAtStart() && screens)
    screens->SelectTransports(*service, *this);
  else
    service->AssignAutoUseTransports(*this);
}

CBasicTextDataSetSession::~CBasicTextDataSetSession() {
  retryTimer.reset();
  if (autoSaveFile.is_open()) autoSaveFile.close();
  // A session that goes while its file is owed (its drop closed, its service removed) tries once more where
  // the file is named; the data set and the service's own part may be going too, so nothing else is asked.
  if (autoSaveOwed && (autoSavePath.empty() || !WriteOwedWhole(false)))
    service->GetLog().Write("Automatically saved data is lost: " + (autoSavePath.empty() ? dataSetName : autoSavePath));
}

std::uint32_t CBasicTextDataSetSession::GetAutoSaveRetryPeriodMs() { return autoSaveRetryPeriodMs; }
void CBasicTextDataSetSession::SetAutoSaveRetryPeriodMs(std::uint32_t periodMs) {
  autoSaveRetryPeriodMs = periodMs;
}

bool CBasicTextDataSetSession::IsAcquisitionRunning() {
  int status = 0;
  dataSet->GetAttributeInt(MessagingAttributes::kAcquisitionStatus, &status);
  return status != MessagingAttributes::kAcquisitionEnded;
}

void CBasicTextDataSetSession::Reset() {
  // The first rebuild after records went out keeps what went out, for the comparison.
  if (compareRebuilds && sentBeforeReset.empty() && std::max(transmittedCount, savedCount) > 0)
    sentBeforeReset = records;
  rebuilt = true;
  CBasicTextSession::Reset();
}

void CBasicTextDataSetSession::CheckRebuiltRecords() {
  if (sentBeforeReset.empty()) return;
  const std::size_t out = std::min<std::size_t>(std::max(transmittedCount, savedCount), sentBeforeReset.size());
  const std::size_t compared = std::min(out, records.size());
  bool same = true;
  for (std::size_t i = 0; i < compared && same; ++i) same = records[i] == sentBeforeReset[i];
  if (same) {
    if (records.size() >= out) {
      sentBeforeReset.clear();
    } else if (!IsAcquisitionRunning()) {
      // The ended drop's message is shorter than what went out while it ran (its profile ends at its last
      // measurement, above rows that measured nothing): the file keeps only what the message holds.
      sentBeforeReset.clear();
      TrimAutoSaveFile();
    }
    return;
  }
  sentBeforeReset.clear();
  transmittedCount = 0;
  savedCount = 0;
  if (!endRebuilt) {
    // The drop's own messages, rebuilt while it runs or as it ends (a position typed during the drop goes into
    // their headers): a new file would leave the drop's file cut short and without what was typed.
    RewriteAutoSaveFile();
  } else if (autoSaveFile.is_open()) {
    // A drop processed again after its end: its file keeps the messages as they went out.
    autoSaveFile.close();
    OpenAutoSaveFile();
  }
}

void CBasicTextDataSetSession::RewriteAutoSaveFile() {
  // An owed file is written whole with the records of the new build when it can be.
  if (!autoSaveFile.is_open() || autoSaveOwed) return;
  autoSaveFile.close();
  const std::size_t count = records.size();
  const bool written = WriteWholeFile(autoSavePath, [this, count](std::ostream& stream) {
    for (std::size_t i = 0; i < count && stream.good(); ++i)
      stream.write(records[i].GetBytes().data(), static_cast<std::streamsize>(records[i].GetBytes().size()));
    return stream.good();
  });
  if (written) {
    savedCount = static_cast<std::uint32_t>(count);
    autoSaveFile.open(autoSavePath, std::ios::binary | std::ios::out | std::ios::app);
    if (autoSaveFile.is_open() && autoSaveFile.good()) return;
  }
  // The file holds one build whole, the earlier one when the new one could not be written: it is not cut, and
  // the new build is owed to it.
  AutoSaveFailed("Cannot write automatically saved data: " + autoSavePath, false);
}

void CBasicTextDataSetSession::QueueNewRecords() {
  while (transmittedCount < records.size()) TransmitRecord(records[transmittedCount++]);
}

void CBasicTextDataSetSession::TransmitNewRecords() {
  const bool running = IsAcquisitionRunning();
  CheckRebuiltRecords();
  // The first rebuild after the acquisition has ended builds the ended drop's messages; any later one is the
  // drop processed again.
  if (rebuilt && !running) endRebuilt = true;
  rebuilt = false;
  if (!(realTime && running && transmitAtEnd)) QueueNewRecords();
  SaveNewRecords();
  // The ended drop is whole: an owed file is tried at once.
  if (autoSaveOwed && !running) WriteOwedAutoSaveFile();
}

void CBasicTextDataSetSession::OpenAutoSaveFile() {
  CLog& log = service->GetLog();
  const std::string folder = service->GetAutoSaveFolder();
  bool folderReady = true;
  if (!FolderExists(folder)) {
    log.Write("Folder for automatically saving data does not exist: " + folder);
    if (CreateFolder(folder)) {
      log.Write("Created folder for automatically saving data: " + folder);
    } else {
      log.Write("Cannot create folder for automatically saving data: " + folder);
      log.Write("Data will not be saved.");
      folderReady = false;
    }
  }
  if (folderReady) {
    // The drop's name reaches the file system only through the one name-to-file function, and the file of an
    // earlier drop of the same name is never emptied: a free name is taken instead.
    const std::string stem = folder + NameToFileName(dataSetName);
    const std::string extension = service->GetSavedMessagesExtension();
    autoSavePath = BasicTextFreeSavePath(stem, extension);
    autoSaveFile.open(autoSavePath, std::ios::binary | std::ios::out | std::ios::trunc);
  }
  if (folderReady && autoSaveFile.is_open() && autoSaveFile.good()) {
    log.Write("Created file for automatically saving data: " + autoSavePath);
    return;
  }
  log.Write("Cannot create file containing automatically saved data: " + autoSavePath);
  AutoSaveFailed("");
}

void CBasicTextDataSetSession::TrimAutoSaveFile() {
  if (savedCount <= records.size()) return;
  savedCount = static_cast<std::uint32_t>(records.size());
  if (!autoSaveFile.is_open()) return;
  std::uintmax_t size = 0;
  for (const CBasicTextRecord& record : records) size += record.GetBytes().size();
  autoSaveFile.close();
  std::error_code error;
  std::filesystem::resize_file(autoSavePath, size, error);
  if (!error) autoSaveFile.open(autoSavePath, std::ios::binary | std::ios::out | std::ios::app);
  if (!error && autoSaveFile.is_open() && autoSaveFile.good()) return;
  AutoSaveFailed("Cannot write automatically saved data: " + autoSavePath);
}

void CBasicTextDataSetSession::SaveNewRecords() {
  if (!autoSaveFile.is_open()) return;
  // The new records go out in blocks: a stored drop brings all its lines at once, and a stream write per
  // line cost about as much as putting the line together.
  // A block never outgrows its first allocation (a record longer than it goes alone), so that it is neither
  // reallocated nor as large as the allocator hands out by mapping pages.
  constexpr std::size_t kBlock = 32 * 1024;
  std::string block;
  block.reserve(kBlock);
  // Records count as saved once the flush has them on disk: a failed flush may have cut any of them.
  std::size_t end = savedCount;
  while (end < records.size()) {
    block.clear();
    while (end < records.size() &&
           (block.empty() || block.size() + records[end].GetBytes().size() <= kBlock))
      block += records[end++].GetBytes();
    autoSaveFile.write(block.data(), static_cast<std::streamsize>(block.size()));
    if (!autoSaveFile.good()) break;
  }
  autoSaveFile.flush();
  if (autoSaveFile.good()) {
    savedCount = static_cast<std::uint32_t>(end);
    return;
  }
  AutoSaveFailed("Cannot write automatically saved data: " + autoSavePath);
}

// A session that gave up saving after a failed make or write would leave the drop's records off the disk for good,
// though the folder or disk is often writable again minutes later: the records are kept and the file retried.
void CBasicTextDataSetSession::AutoSaveFailed(const std::string& line, bool cut) {
  ++autoSaveErrors;
  CLog& log = service->GetLog();
  if (!line.empty()) log.Write(line);
  log.Write(kAutoSaveKeptLine);
  if (autoSaveFile.is_open()) autoSaveFile.close();
  // A write that failed half-way left part of a record: the file is cut back to the records it holds whole
  // (shrinking a file needs no room on the disk), so that it never ends in a cut row.
  std::uintmax_t whole = 0;
  const std::size_t held = std::min<std::size_t>(savedCount, records.size());
  for (std::size_t i = 0; i < held; ++i) whole += records[i].GetBytes().size();
  savedCount = static_cast<std::uint32_t>(held);
  std::error_code error;
  if (cut && !autoSavePath.empty() && std::filesystem::is_regular_file(autoSavePath, error)) {
    const std::uintmax_t size = std::filesystem::file_size(autoSavePath, error);
    if (!error && size > whole) std::filesystem::resize_file(autoSavePath, whole, error);
  }
  const bool wasOwed = autoSaveOwed;
  autoSaveOwed = true;
  owedToldOnRetry = false;
  if (!retryTimer) retryTimer = std::make_unique<CTimerWithTarget>(retryTarget);
  retryTimer->Start(autoSaveRetryPeriodMs);
  if (!wasOwed) TellOwedState();
}

bool CBasicTextDataSetSession::WriteOwedAutoSaveFile() { return WriteOwedWhole(true); }

bool CBasicTextDataSetSession::WriteOwedWhole(bool tell) {
  if (!autoSaveOwed) return true;
  CLog& log = service->GetLog();
  bool written = false;
  if (autoSavePath.empty()) {
    // The folder could not be made: it is tried again, and the file gets its name once it exists.
    const std::string folder = service->GetAutoSaveFolder();
    if (FolderExists(folder) || CreateFolder(folder))
      autoSavePath =
          BasicTextFreeSavePath(folder + NameToFileName(dataSetName), service->GetSavedMessagesExtension());
  }
  const std::size_t count = records.size();
  if (!autoSavePath.empty()) {
    written = WriteWholeFile(autoSavePath, [this, count](std::ostream& stream) {
      for (std::size_t i = 0; i < count && stream.good(); ++i)
        stream.write(records[i].GetBytes().data(), static_cast<std::streamsize>(records[i].GetBytes().size()));
      return stream.good();
    });
  }
  if (!written) {
    if (!owedToldOnRetry) log.Write("Still cannot write automatically saved data: " + GetOwedFileName());
    owedToldOnRetry = true;
    return false;
  }
  savedCount = static_cast<std::uint32_t>(count);
  autoSaveOwed = false;
  if (retryTimer) retryTimer->Stop();
  log.Write("Wrote automatically saved data whole: " + autoSavePath);
  if (!tell) return true;  // the session is going: no later records
  // Later records are appended as before.
  autoSaveFile.open(autoSavePath, std::ios::binary | std::ios::out | std::ios::app);
  if (!autoSaveFile.is_open() || !autoSaveFile.good()) {
    AutoSaveFailed("Cannot write automatically saved data: " + autoSavePath);
    return false;
  }
  TellOwedState();
  return true;
}

std::string CBasicTextDataSetSession::GetOwedFileName() {
  if (!autoSavePath.empty()) return GetFileNameOfPath(autoSavePath);
  return NameToFileName(dataSetName) + service->GetSavedMessagesExtension();
}

void CBasicTextDataSetSession::TellOwedState() {
  dataSet->SetUnsavedFile(service->GetId(), autoSaveOwed ? GetOwedFileName() : std::string());
  service->ShowSessionFileState(GetKey());
}

std::string CBasicTextDataSetSession::GetDescriptionText() {
  std::string partNumber;
  dataSet->GetAttributeString(MessagingAttributes::kPartNumber, &partNumber);
  return "P/N(" + partNumber + ") ";
}

std::string CBasicTextDataSetSession::FormatPosition(double value, bool latitude) {
  if (value == 0.0) return {};
  const double a = std::fabs(value);
  const double degrees = std::floor(a);
  const double minutes = (a - degrees) * 60.0;
  const char hemisphere = latitude ? (value > 0 ? 'N' : 'S') : (value > 0 ? 'E' : 'W');
  // The C locale's point whatever the user's locale: these texts go into messages and logs.
  return FormatFixed(degrees, 0) + " " + FormatFixed(minutes, 5) + hemisphere;
}

std::string CBasicTextDataSetSession::PositionText(int attribute, bool latitude) {
  double value = 0.0;
  dataSet->GetAttributeDouble(attribute, &value);
  if (dataSet->IsMissing(&value)) return {};
  return FormatPosition(value, latitude);
}

std::string CBasicTextDataSetSession::GetLatitudeText() { return PositionText(MessagingAttributes::kLatitude, true); }
std::string CBasicTextDataSetSession::GetLongitudeText() {
  return PositionText(MessagingAttributes::kLongitude, false);
}
