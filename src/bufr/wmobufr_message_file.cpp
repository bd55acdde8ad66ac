#include "bufr/wmobufr_message_file.h"

#include <cmath>
#include <fstream>

#include "bufr/message_decoder.h"
#include "bufr/sections.h"
#include "bufr/wmobufr_message.h"
#include "foundation/invalid_value.h"
#include "foundation/whole_file.h"

double CWMOBUFRMessageFile::NotGivenReal() { return InvalidValue; }

void CWMOBUFRMessageFile::Clear() {
  latitude = longitude = totalWaterDepth = InvalidValue;
  year = month = day = hour = minute = -1;
  seasVersion = lloydsNumber = sequenceNumber = instrumentType = recorder = -1;
  wmoId.clear();
  shipName.clear();
  probeSerialText.clear();
  temperatures.clear();
  depths.clear();
}

bool CWMOBUFRMessageFile::ReadFile(std::string, CDescriptorGroup&) { return false; }
bool CWMOBUFRMessageFile::ReadMessageFile(std::string) { return false; }

bool CWMOBUFRMessageFile::GetPointCount(std::uint32_t& count) {
  count = GetPointCountValue();
  return true;
}

bool CWMOBUFRMessageFile::GetChannel1AtPoint(double& t, std::uint32_t i) {
  if (i >= temperatures.size()) return false;
  t = i * 0.1;
  return true;
}

bool CWMOBUFRMessageFile::GetTemperatureAtPoint(double& v, std::uint32_t i) {
  if (i >= temperatures.size()) return false;
  v = temperatures[i];
  return true;
}

double CWMOBUFRMessageFile::GetTemperatureValue(std::uint32_t i) const {
  return i < temperatures.size() ? temperatures[i] : InvalidValue;
}

double CWMOBUFRMessageFile::GetDepthValue(std::uint32_t i) const { return i < depths.size() ? depths[i] : InvalidValue; }

void CWMOBUFRMessageFile::SetPointCount(std::uint32_t n) {
  // A profile sequence carries up to its own limit; a count beyond it is not a profile.
  if (n > kMaximumPoints) return;
  temperatures.resize(n, InvalidValue);
  depths.resize(n, InvalidValue);
}

bool CWMOBUFRMessageFile::TimeToIndex(double t, std::uint32_t& index) {
  if (!(t >= 0.0) || !std::isfinite(t)) return false;
  // Point times are sums of 0.1 s steps and fall a hair either side of their tenth: round, never truncate.
  const double tenths = std::round(t * 10.0);
  if (tenths > static_cast<double>(kMaximumPoints)) return false;
  index = static_cast<std::uint32_t>(tenths);
  return true;
}

void CWMOBUFRMessageFile::SetDepthAtTime(double v, double t) {
  std::uint32_t i = 0;
  if (TimeToIndex(t, i)) SetDepthAtPoint(v, i);
}

void CWMOBUFRMessageFile::SetTemperatureAtTime(double v, double t) {
  std::uint32_t i = 0;
  if (TimeToIndex(t, i)) SetTemperatureAtPoint(v, i);
}

void CWMOBUFRMessageFile::SetDepthAtPoint(double v, std::uint32_t i) {
  if (i < depths.size()) depths[i] = v;
}

void CWMOBUFRMessageFile::SetTemperatureAtPoint(double v, std::uint32_t i) {
  if (i < temperatures.size()) temperatures[i] = v;
}

void CWMOBUFRMessageFile::SetLatitude(double v) {
  if (v >= -90.0 && v <= 90.0) latitude = v;
}

void CWMOBUFRMessageFile::SetLongitude(double v) {
  if (v >= -180.0 && v <= 180.0) longitude = v;
}

void CWMOBUFRMessageFile::SetTotalWaterDepth(double v) {
  if (v <= 10000.0) totalWaterDepth = v;
}

// ---- The XBT profile message reader

namespace {
std::size_t FileOctets3(const std::uint8_t* p) {
  return (std::size_t{p[0]} << 16) | (std::size_t{p[1]} << 8) | std::size_t{p[2]};
}
}  // namespace

bool CWMOBUFRXBTFile::ReadBytes(const std::uint8_t* data, std::size_t size, CDescriptorGroup& message) {
  Clear();
  error.clear();
  // Every check runs on a scratch message first, so that a refused file leaves the given message untouched.
  {
    CWMOBUFRMessage scratch;
    BuildWMOBUFRXBTMessage(scratch);
    auto section1 = std::dynamic_pointer_cast<CWMOBUFRSection1>(scratch.GetDescriptors().FindByFXY(NonTableFXY(2)));
    if (!section1 || !DecodeBUFRMessage(data, size, *section1, scratch.GetDataGroup(), error)) {
      if (error.empty()) error = "not a BUFR message";
      return false;
    }
  }
  // The decoder checked every length below against the message, so the offsets lie inside the data.
  std::size_t offset = 8;
  const std::size_t length1 = FileOctets3(data + offset);
  const bool hasSection2 = (data[offset + 9] & 0x80) != 0;
  if (CDescriptorPtr section1 = message.FindByFXY(NonTableFXY(2))) {
    CDescriptorBitImage image;
    image.SetBytesFromBuffer(data + offset, length1);
    section1->Decode(image);
  }
  offset += length1;
  if (hasSection2) offset += FileOctets3(data + offset);
  offset += FileOctets3(data + offset);  // section 3
  const std::size_t length4 = FileOctets3(data + offset);
  if (CDescriptorPtr section4 = message.FindByFXY(NonTableFXY(5))) {
    CDescriptorBitImage image;
    image.SetBytesFromBuffer(data + offset, length4);
    section4->Decode(image);
  }
  for (const CDescriptorPtr& part : message) part->PushValue(*this);
  return true;
}

bool CWMOBUFRXBTFile::ReadFile(std::string path, CDescriptorGroup& message) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "the file cannot be opened";
    return false;
  }
  // The message states its own length; no more than a message can state is read.
  std::vector<std::uint8_t> bytes;
  char buffer[65536];
  while (bytes.size() < kMaximumMessageOctets && in) {
    const std::size_t want = std::min(sizeof buffer, kMaximumMessageOctets - bytes.size());
    in.read(buffer, static_cast<std::streamsize>(want));
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  return ReadBytes(bytes.data(), bytes.size(), message);
}

bool CWMOBUFRXBTFile::ReadMessageFile(std::string path) {
  CWMOBUFRMessage message;
  BuildWMOBUFRXBTMessage(message);
  return ReadFile(std::move(path), message.GetDescriptors());
}

void WriteBitImageFile(std::string path, const CDescriptorGroup& message) {
  CDescriptorBitImage image;
  for (const CDescriptorPtr& part : message) part->Encode(image);
  const std::vector<std::uint8_t> octets = ImageOctets(image);
  const bool written = WriteWholeFile(path, [&octets](std::ostream& out) {
    out.write(reinterpret_cast<const char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    return static_cast<bool>(out);
  });
  if (!written) throw CWMOBUFRErrorNoOpenFile();
}
