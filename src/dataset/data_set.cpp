#include "dataset/data_set.h"

#include "foundation/whole_file.h"

bool CDataSet::SaveToFile(std::string path) {
  return WriteWholeFile(path, [this](std::ostream& stream) {
    BeforeSave(stream);
    WriteTo(stream);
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
