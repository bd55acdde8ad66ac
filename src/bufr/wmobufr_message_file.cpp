#include "bufr/wmobufr_message_file.h"

#include <cmath>
#include <fstream>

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
  // Up to the profile sequence's own 20000: a stored message of a drop with 10000 points or more would
  // otherwise open without its profile. A count beyond the sequence's limit is not a profile.
  if (n > kMaximumPoints) return;
  temperatures.resize(n, InvalidValue);
  depths.resize(n, InvalidValue);
}

bool CWMOBUFRMessageFile::TimeToIndex(double t, std::uint32_t& index) {
  if (!(t >= 0.0) || !std::isfinite(t)) return false;
  // Tenths truncated, but a time that is a sum of 0.1 s steps falls a hair below its tenth (0.7999... for
  // point 8) and bare truncation would put it on the point before, losing a temperature of the profile.
  const double tenths = std::floor(t * 10.0 + 1e-6);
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
  const auto fail = [this](const char* why) {
    error = why;
    return false;
  };
  // Only the layout needed to find the sections and to know the profile message is checked; every length
  // read and every section used lies within the message's stated length, and that within the bytes read.
  if (data == nullptr || size < 7) return fail("not a BUFR message: too short");
  const std::size_t total = FileOctets3(data + 4);
  if (total > size) return fail("the message length exceeds the data");
  if (total < 8 + 3) return fail("not a BUFR message: its stated length holds no section");
  // The length of the section at offset, which must lie within the message.
  const auto section = [&](std::size_t offset, std::size_t& length) {
    if (offset + 3 > total) return false;
    length = FileOctets3(data + offset);
    return length <= total && length <= total - offset;
  };
  std::size_t length1 = 0, lengthA = 0, lengthB = 0;
  if (!section(8, length1)) return fail("section 1 has a wrong length");
  const std::size_t a = 8 + length1;
  if (!section(a, lengthA)) return fail("a section after section 1 has a wrong length");
  const std::size_t b = a + lengthA;
  if (!section(b, lengthB)) return fail("a section after section 1 has a wrong length");
  const std::size_t c = b + lengthB;
  // The section lengths alone tell whether a section 2 comes first.
  std::size_t section3 = a, section4 = b, length4 = lengthB;
  if (c + 4 < total) {
    section3 = b;
    section4 = c;
    if (!section(c, length4)) return fail("section 4 has a wrong length");
  }
  // Octets 5 to 9 of section 3 are read wherever they lie within the message, even past a short section 3.
  if (section3 + 9 > total) return fail("section 3 has a wrong length");
  const std::uint8_t* s3 = data + section3;
  if (((std::uint32_t{s3[4]} << 8) | s3[5]) != 1) return fail("the message holds more or fewer than one data subset");
  if (s3[7] != ((3u << 6) | 15u) || s3[8] != 4u) return fail("the message holds no XBT profile (3 15 004)");

  if (CDescriptorPtr section1 = message.FindByFXY(NonTableFXY(2))) {
    CDescriptorBitImage image;
    image.SetBytesFromBuffer(data + 8, length1);
    section1->Decode(image);
  }
  if (CDescriptorPtr section4Part = message.FindByFXY(NonTableFXY(5))) {
    CDescriptorBitImage image;
    image.SetBytesFromBuffer(data + section4, length4);
    section4Part->Decode(image);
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
  // The whole message, not one 8 KiB block: a drop longer than about 116 s makes a message of more than 8192
  // octets, and the program's own saved messages could then not be opened again. No more than a 24-bit
  // length can state is read.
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
