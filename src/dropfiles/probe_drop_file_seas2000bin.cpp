#include "dropfiles/probe_drop_file_seas2000bin.h"

#include "seas2000/seas2000_binary_message.h"

void CSEAS2000BinaryXBTProbeDropFile::AddIdentificationItems(std::vector<std::string>& labels,
                                                             std::vector<std::string>& values) {
  CPelagonWMOBUFRFile::AddIdentificationItems(labels, values);
  labels.push_back("SEAS2000 Message Type");
  values.push_back(std::to_string(file.GetMessageType()));
}

// A message cut short reads its missing bits as zeros: opened as a drop, those would be temperatures, times
// and a position nobody measured, so a drop is opened only from a whole message.
bool CSEAS2000BinaryXBTProbeDropFile::IsCutShort() const {
  const int type = file.GetMessageType();
  return (type == 1 || type == 2) && file.GetBytesRead() < SEAS2000Binary::BytesOf(type);
}

std::string CSEAS2000BinaryXBTProbeDropFile::GetReadError() {
  if (IsCutShort())
    return "The file ends before its message: it holds " + std::to_string(file.GetBytesRead()) +
           " bytes, a type " + std::to_string(file.GetMessageType()) + " message " +
           std::to_string(SEAS2000Binary::BytesOf(file.GetMessageType())) + ".";
  // A file that did not read leaves no probe type, which refuses it already.
  return {};
}

std::uint32_t CSEAS2000BinaryXBTProbeDropFile::GetPointCount() {
  if (file.GetMessageType() < 0 || IsCutShort()) return 0;
  std::uint32_t count = CPelagonWMOBUFRFile::GetPointCount();
  while (count > 0 && IsMissingValue(file.GetTemperatureValue(count - 1))) --count;
  return count;
}
