#include "foundation/met_file_io.h"

#include <algorithm>
#include <cmath>

namespace MetFileIO {
namespace detail {

void WriteLittleEndian(std::ostream& stream, std::uint64_t value, std::size_t width) {
  char bytes[8];
  for (std::size_t i = 0; i < width; ++i) bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  stream.write(bytes, static_cast<std::streamsize>(width));
}

void WriteHeader(std::ostream& stream, std::string_view key, std::uint32_t length) {
  stream.write(RecordTag.data(), static_cast<std::streamsize>(RecordTag.size()));
  stream.write(key.data(), static_cast<std::streamsize>(key.size()));
  WriteLittleEndian(stream, length, 4);
}

std::uint64_t FromLittleEndian(const unsigned char* bytes, std::size_t width) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  return value;
}

bool ReadFixed(std::istream& stream, std::uint32_t length, unsigned char* bytes, std::size_t width) {
  if (length < width) {
    SkipBytes(stream, length);
    return false;
  }
  stream.read(reinterpret_cast<char*>(bytes), static_cast<std::streamsize>(width));
  if (static_cast<std::size_t>(stream.gcount()) != width) return false;
  SkipBytes(stream, length - width);
  return true;
}

}  // namespace detail

std::optional<std::uint64_t> RemainingBytes(std::istream& stream) {
  if (!stream.good()) return std::nullopt;
  const std::istream::pos_type here = stream.tellg();
  if (here == std::istream::pos_type(-1)) return std::nullopt;
  stream.seekg(0, std::ios::end);
  const std::istream::pos_type end = stream.tellg();
  stream.seekg(here);
  if (end == std::istream::pos_type(-1) || !stream.good() || end < here) {
    stream.clear();
    stream.seekg(here);
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(end - here);
}

bool ReadBytes(std::istream& stream, std::uint64_t length, std::string& out) {
  out.clear();
  const std::optional<std::uint64_t> remaining = RemainingBytes(stream);
  if (remaining) {
    const std::uint64_t available = std::min(length, *remaining);
    out.resize(static_cast<std::size_t>(available));
    stream.read(out.data(), static_cast<std::streamsize>(available));
    out.resize(static_cast<std::size_t>(stream.gcount()));
    if (available < length) stream.get();  // reach the end as a plain read would
  } else {
    // A stream that cannot tell its size: grow only as bytes arrive.
    constexpr std::uint64_t chunk = 64 * 1024;
    while (out.size() < length) {
      const std::size_t old = out.size();
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, length - old));
      out.resize(old + want);
      stream.read(out.data() + old, static_cast<std::streamsize>(want));
      out.resize(old + static_cast<std::size_t>(stream.gcount()));
      if (out.size() < old + want) break;
    }
  }
  return out.size() == length;
}

bool SkipBytes(std::istream& stream, std::uint64_t count) {
  if (count == 0) return true;
  const std::optional<std::uint64_t> remaining = RemainingBytes(stream);
  if (!remaining) {
    stream.ignore(static_cast<std::streamsize>(std::min<std::uint64_t>(count, PTRDIFF_MAX)));
    return static_cast<std::uint64_t>(stream.gcount()) == count;
  }
  if (count > *remaining) return false;
  stream.seekg(static_cast<std::streamoff>(count), std::ios::cur);
  return stream.good();
}

void WriteDoubleElement(std::ostream& stream, double value, std::string_view key) {
  if (value == NoValueDouble) return;
  WriteElement<double>(stream, value, key);
}

CFileElementStringList::CFileElementStringList(std::string key, std::vector<std::string>* target)
    : CFileElement(std::move(key)), append_([target](std::string s) { target->push_back(std::move(s)); }) {}
CFileElementStringList::CFileElementStringList(std::string key, std::list<std::string>* target)
    : CFileElement(std::move(key)), append_([target](std::string s) { target->push_back(std::move(s)); }) {}
CFileElementStringList::CFileElementStringList(std::string key, std::deque<std::string>* target)
    : CFileElement(std::move(key)), append_([target](std::string s) { target->push_back(std::move(s)); }) {}

void CFileElementStringList::Read(std::istream& stream, std::uint32_t length) {
  std::string value;
  ReadBytes(stream, length, value);
  append_(std::move(value));
}

void CFileElementDouble::Read(std::istream& stream, std::uint32_t length) {
  unsigned char bytes[8];
  if (!detail::ReadFixed(stream, length, bytes, 8)) return;
  const std::uint64_t bits = detail::FromLittleEndian(bytes, 8);
  double value;
  std::memcpy(&value, &bits, 8);
  // A stored 0.0 (or a tiny magnitude) is taken: skipping it would turn a setting the operator saved as zero
  // back into its default at the next start, a plainly wrong value.
  if (value == NoValueDouble || std::isnan(value)) return;
  *target_ = value;
}

void CFileReader::Read(std::istream& stream) {
  if (stream.fail()) return;
  const std::istream::pos_type start = stream.tellg();
  ReadElements(stream, *this);
  stream.clear();
  stream.seekg(start);
}

void ReadElements(std::istream& stream, CFileReader& reader) {
  char tag[4];
  char key[KeyLength];
  unsigned char lengthBytes[4];
  while (!stream.fail()) {
    // Scan for the next "<".
    char c = 0;
    while (stream.get(c) && c != '<') {
    }
    if (!stream) break;
    const std::istream::pos_type afterMark = stream.tellg();
    stream.read(tag, 4);
    if (!stream) break;
    if (std::string_view(tag, 4) != RecordTag.substr(1)) {
      // Not a tag: resume right after this "<", so that a stray one cannot hide the record behind it.
      if (afterMark != std::istream::pos_type(-1)) stream.seekg(afterMark);
      continue;
    }
    stream.read(key, KeyLength);
    stream.read(reinterpret_cast<char*>(lengthBytes), 4);
    if (!stream) break;
    const auto length = static_cast<std::uint32_t>(detail::FromLittleEndian(lengthBytes, 4));
    const std::string_view keyView(key, KeyLength);

    bool taken = false;
    for (const std::unique_ptr<CFileElement>& element : reader.elements_) {
      if (element->GetKey() != keyView) continue;
      taken = true;
      element->Read(stream, length);
      if (stream.fail()) break;
    }
    // A record nobody takes is passed over whole, unless its length is damaged (then scanning resumes at
    // its first value byte).
    if (!taken) SkipBytes(stream, length);
  }
  // Leave the stream at its end with end-of-file and failure set, as a plain read to the end would.
  if (!stream.eof()) {
    stream.clear();
    stream.seekg(0, std::ios::end);
    char c;
    stream.get(c);
  }
  stream.setstate(std::ios::failbit | std::ios::eofbit);
}

namespace {

bool CheckRecordsFrom(std::string_view bytes, std::size_t base, int depth, std::string& reason) {
  // Values nested deeper than any setting nests are taken as they are.
  constexpr int kMaxNesting = 16;
  constexpr std::size_t kHeader = 5 + KeyLength + 4;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::string where = " at byte " + std::to_string(base + at);
    if (bytes.size() - at < kHeader) {
      reason = bytes.substr(at).starts_with(RecordTag.substr(0, std::min(RecordTag.size(), bytes.size() - at)))
                   ? "the file ends inside the record" + where + ": it was cut off"
                   : "the bytes" + where + " are no record";
      return false;
    }
    if (bytes.substr(at, RecordTag.size()) != RecordTag) {
      reason = "the bytes" + where + " are no record";
      return false;
    }
    const std::string_view key = bytes.substr(at + RecordTag.size(), KeyLength);
    for (const char c : key)
      if (c < 0x20 || c > 0x7E) {
        reason = "the record" + where + " has no key";
        return false;
      }
    const auto length = detail::FromLittleEndian(
        reinterpret_cast<const unsigned char*>(bytes.data() + at + RecordTag.size() + KeyLength), 4);
    const std::string named = "the record \"" + std::string(key) + "\"" + where;
    const std::size_t left = bytes.size() - at - kHeader;
    // A list of doubles counts its values, not its bytes: the record is as long as whichever reading ends
    // where the next record begins (or the bytes end).
    auto endsWell = [&](std::uint64_t n) {
      if (n > left) return false;
      const std::size_t next = at + kHeader + static_cast<std::size_t>(n);
      return next == bytes.size() || bytes.substr(next, RecordTag.size()) == RecordTag;
    };
    std::uint64_t valueBytes = length;
    if (!endsWell(length) && length <= left / 8 && endsWell(length * 8)) valueBytes = length * 8;
    if (valueBytes > left) {
      reason = named + " runs past the end of the file: it was cut off";
      return false;
    }
    const std::string_view value = bytes.substr(at + kHeader, static_cast<std::size_t>(valueBytes));
    // A value too short for a record header is a number, whatever its bytes.
    if (depth < kMaxNesting && value.size() >= kHeader && value.starts_with(RecordTag)) {
      std::string inner;
      if (!CheckRecordsFrom(value, base + at + kHeader, depth + 1, inner)) {
        reason = "in " + named + ", " + inner;
        return false;
      }
    }
    at += kHeader + static_cast<std::size_t>(valueBytes);
  }
  return true;
}

}  // namespace

bool CheckRecords(std::string_view bytes, std::string& reason) {
  reason.clear();
  return CheckRecordsFrom(bytes, 0, 0, reason);
}

}  // namespace MetFileIO
