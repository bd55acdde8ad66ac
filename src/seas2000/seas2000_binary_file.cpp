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
constexpr std::uint32_t kMaximumPoints = 9999;
constexpr std::size_t kLongestFile = SEAS2000Binary::kType2Bytes;
}  // namespace

CSEAS2000BinaryXBTFile::CSEAS2000BinaryXBTFile() { Clear(); }

void CSEAS2000BinaryXBTFile::Clear() {
  latitude = longitude = totalWaterDepth = InvalidValue;
  year = month = day = hour = minute = sequenceNumber = seasVersion = lloydsNumber = -1;
  wmoId.clear();
  shipName.clear();
  probeSerial.clear();
  instrument = 0;
  recorderZR40 = false;
  temperatures.clear();
  messageType = -1;
  SetPointCount(SEAS2000Binary::kTemperatureCount);
}

bool CSEAS2000BinaryXBTFile::Real(double stored, double& out) {
  if (stored == InvalidValue) return false;
  out = stored;
  return true;
}

bool CSEAS2000BinaryXBTFile::Whole(std::int64_t stored, std::uint32_t& out) {
  if (stored < 0) return false;
  out = static_cast<std::uint32_t>(stored);
  return true;
}

bool CSEAS2000BinaryXBTFile::Text(const std::string& stored, std::string& out) {
  if (stored.empty()) return false;
  out = stored;
  return true;
}

void CSEAS2000BinaryXBTFile::SetPointCount(std::uint32_t count) {
  if (count > kMaximumPoints) return;
  temperatures.assign(count, InvalidValue);
}

bool CSEAS2000BinaryXBTFile::GetPointCount(std::uint32_t& count) {
  count = static_cast<std::uint32_t>(temperatures.size());
  return true;
}

bool CSEAS2000BinaryXBTFile::GetTimeAtPoint(double& time, std::uint32_t point) {
  if (point >= temperatures.size()) return false;
  time = point * 0.1;
  return true;
}

bool CSEAS2000BinaryXBTFile::GetTemperatureAtPoint(double& value, std::uint32_t point) {
  if (point >= temperatures.size() || temperatures[point] == InvalidValue) return false;
  value = temperatures[point];
  return true;
}

// The point nearest the time: the message's times are sums of 0.1 s steps, a hair off the tenths.
void CSEAS2000BinaryXBTFile::SetTemperatureAtTime(double value, double time) {
  if (!(time >= 0.0)) return;
  const double index = std::nearbyint(time * 10.0);
  if (index < static_cast<double>(temperatures.size())) temperatures[static_cast<std::size_t>(index)] = value;
}

bool CSEAS2000BinaryXBTFile::ReadFile(const std::string& path, CDescriptorGroup& group) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "The file cannot be opened.";
    return false;
  }
  // Never more than one byte past the longest message: a longer file is refused without reading it all.
  std::vector<std::uint8_t> bytes;
  char c = 0;
  while (bytes.size() <= kLongestFile && in.get(c)) bytes.push_back(static_cast<std::uint8_t>(c));
  if (in.bad()) {
    error = "The file cannot be read.";
    return false;
  }
  return ReadBytes(bytes, group);
}

bool CSEAS2000BinaryXBTFile::ReadBytes(const std::vector<std::uint8_t>& bytes, CDescriptorGroup& group) {
  CDescriptorBitImage image(bytes);
  std::uint64_t type = 0;
  image.ReadBitsAt(type, SEAS2000Binary::kTypeFieldBit, SEAS2000Binary::kTypeFieldWidth);
  if (type != 1 && type != 2) {
    error = "The file holds no SEAS 2000 binary XBT message: its message type is " + std::to_string(type) +
            ", not 1 or 2.";
    return false;
  }
  const std::size_t expected = SEAS2000Binary::BytesOf(static_cast<int>(type));
  if (bytes.size() != expected) {
    error = "The file is " + std::string(bytes.size() > kLongestFile ? "more than " : "") +
            std::to_string(std::min(bytes.size(), kLongestFile)) + " bytes long; a SEAS 2000 binary XBT message of type " +
            std::to_string(type) + " is " + std::to_string(expected) + " bytes long.";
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
  error.clear();
  for (const CDescriptorPtr& descriptor : decoded) group.Add(descriptor);
  return true;
}

bool CSEAS2000BinaryXBTFile::BuildMessage(const std::string& path) {
  CDescriptorGroup group;
  return ReadFile(path, group);
}
