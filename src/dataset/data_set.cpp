/*
 * Saves a data set, passes on its news and keeps the note of unsaved files. News takes two paths:
 * a message with the set's id goes to the manager's window, and the set's own frame is told
 * directly. The unsaved-file note touches the frame alone.
 */
#include "dataset/data_set.h"

#include "foundation/whole_file.h"

void CDataSet::SaveToFile(std::string path) {
  // A file that cannot be written is skipped: nothing is reported.
  WriteWholeFile(path, [this](std::ostream& stream) {
    BeforeSave(stream);
    WriteTo(stream);
    // Tells WriteWholeFile whether the stream survived both writes.
    return stream.good();
  });
}

bool CDataSet::SetManagerTarget(const CMessageHandlerToken& token) {
  if (managerTarget.IsSet()) return true;
  managerTarget = token;
  return false;
}

bool CDataSet::PostToManager(std::uint32_t message, std::int32_t lParam) {
  return managerTarget.Post(message, static_cast<std::uint32_t>(GetId()), lParam);
}

void CDataSet::NotifyUpdated() {
  PostToManager(kDataSetUpdatedMessage, 0);
  NotifyFrameUpdated();
}

void CDataSet::NotifyChanged() {
  PostToManager(kDataSetChangedMessage, 0);
  RefreshFrame();
}

void CDataSet::SetUnsavedFile(int writer, const std::string& fileName) {
  auto it = unsavedFiles.find(writer);
  if (fileName.empty()) {
    if (it == unsavedFiles.end()) return;
    unsavedFiles.erase(it);
  } else {
    // A writer that reports the same name again causes no further refresh.
    if (it != unsavedFiles.end() && it->second == fileName) return;
    unsavedFiles[writer] = fileName;
  }
  RefreshFrame();
}

std::string CDataSet::GetUnsavedFilesNote() const {
  std::string names;
  for (const auto& entry : unsavedFiles) names += (names.empty() ? "" : ", ") + entry.second;
  return names.empty() ? names : "Not saved: " + names;
}
