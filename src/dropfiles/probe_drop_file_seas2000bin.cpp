#include "dropfiles/probe_drop_file_seas2000bin.h"

void CSEAS2000BinaryXBTProbeDropFile::AddIdentificationItems(std::vector<std::string>& labels,
                                                             std::vector<std::string>& values) {
  CPelagonWMOBUFRFile::AddIdentificationItems(labels, values);
  labels.push_back("SEAS2000 Message Type");
  values.push_back(std::to_string(file.GetMessageType()));
}

std::string CSEAS2000BinaryXBTProbeDropFile::GetReadError() {
  if (file.GetMessageType() == 0)
    return "The file holds no SEAS 2000 binary XBT message: its message type is 0, not 1 or 2.";
  return file.GetError();
}

std::uint32_t CSEAS2000BinaryXBTProbeDropFile::GetPointCount() {
  if (file.GetMessageType() <= 0) return 0;
  std::uint32_t count = CPelagonWMOBUFRFile::GetPointCount();
  while (count > 0 && IsMissingValue(file.GetTemperatureValue(count - 1))) --count;
  return count;
}
