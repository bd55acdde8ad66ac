#include "dataset/data_set.h"

#include <fstream>

bool CDataSet::SaveToFile(std::string path) {
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  if (!stream.is_open() || !stream.good()) return false;
  BeforeSave(stream);
  WriteTo(stream);
  stream.close();
  return !stream.fail();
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
