#include "seas2000/seas2000_binary_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "bufr/descriptor.h"
#include "bufr/descriptor_bit_image.h"
#include "foundation/invalid_value.h"
#include "seas2000/seas2000_binary_message.h"

namespace {
constexpr std::size_t kLongestFile = SEAS2000Binary::kType2Bytes;
}  // namespace

void CSEAS2000BinaryXBTFile::Clear() {
  CWMOBUFRMessageFile::Clear();
  messageType = -1;
  SetPointCount(SEAS2000Binary::kTemperatureCount);
}

bool CSEAS2000BinaryXBTFile::ReadFile(std::string path, CDescriptorGroup& group) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "The file cannot be opened.";
    return false;
  }
  // No more than the longest message is read: bytes past it are never decoded, and a file of any size costs
  // no more memory than a message.
  std::vector<std::uint8_t> bytes;
  char c = 0;
  while (bytes.size() < kLongestFile && in.get(c)) bytes.push_back(static_cast<std::uint8_t>(c));
  // A path that opens but cannot be read (a folder, a failing disk) would otherwise read as an empty file: a
  // message of type 0 with no values, answered as read.
  if (in.bad()) {
    error = "The file cannot be read.";
    return false;
  }
  return ReadBytes(bytes, group);
}

bool CSEAS2000BinaryXBTFile::ReadBytes(const std::vector<std::uint8_t>& bytes, CDescriptorGroup& group) {
  // The file's length is not compared with the message's: a short file reads as if zero bits followed it.
  std::vector<std::uint8_t> padded(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(
                                                                      std::min(bytes.size(), kLongestFile)));
  padded.resize(kLongestFile, 0);
  CDescriptorBitImage image;
  image.SetBytesFromBuffer(padded.data(), padded.size());
  std::uint64_t type = 0;
  image.ReadBitsAt(type, SEAS2000Binary::kTypeFieldBit, SEAS2000Binary::kTypeFieldWidth);
  if (type > 2) {
    error = "The file holds no SEAS 2000 binary XBT message: its message type is " + std::to_string(type) +
            ", not 0, 1 or 2.";
    return false;
  }
  CDescriptorGroup decoded;
  if (type == 1)
    BuildSEAS2000BinaryType1Message(decoded);
  else
    BuildSEAS2000BinaryType2Message(decoded);
  for (const CDescriptorPtr& descriptor : decoded) descriptor->Decode(image);
  Clear();
  for (const CDescriptorPtr& descriptor : decoded) descriptor->PushValue(*this);
  messageType = static_cast<int>(type);
  bytesRead = std::min(bytes.size(), kLongestFile);
  error.clear();
  for (const CDescriptorPtr& descriptor : decoded) group.Add(descriptor);
  return true;
}

bool CSEAS2000BinaryXBTFile::BuildMessage(const std::string& path) {
  CDescriptorGroup group;
  return ReadFile(path, group);
}
