#pragma once
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <istream>
#include <list>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Tagged-record settings files. Every record is "<TNX>", a key of exactly ten bytes, a 32-bit little-endian
// length and the value bytes; a file (or a nested value) is its records one after another.
//
// Reading is tolerant of damaged input: a record that no element registered is passed over by its length
// when that length fits in what remains of the stream (a scan through its value would lose the record after
// it whenever the value ends in a "<", as an integer 60 does, and would let a text holding "<TNX>" forge other
// settings), an element never receives bytes beyond its record, and no read allocates more than the bytes
// that remain in the stream.
namespace MetFileIO {

// Marks a double setting without a value: never written by WriteDoubleElement, never taken by
// CFileElementDouble.
inline constexpr double NoValueDouble = DBL_MAX;

inline constexpr std::string_view RecordTag = "<TNX>";
inline constexpr std::size_t KeyLength = 10;

namespace detail {

template <class T>
inline constexpr bool IsFourByte =
    std::is_enum_v<T> || std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, long> ||
    std::is_same_v<T, unsigned long>;

template <class T>
inline constexpr bool IsOneByte = std::is_same_v<T, bool> || std::is_same_v<T, char> ||
                                  std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char>;

template <class T>
constexpr std::size_t FileWidth() {
  if constexpr (IsFourByte<T>)
    return 4;
  else if constexpr (IsOneByte<T>)
    return 1;
  else if constexpr (std::is_same_v<T, double>)
    return 8;
  else
    static_assert(sizeof(T) == 0, "no settings-file encoding for this type");
}

void WriteHeader(std::ostream& stream, std::string_view key, std::uint32_t length);
void WriteLittleEndian(std::ostream& stream, std::uint64_t value, std::size_t width);
std::uint64_t FromLittleEndian(const unsigned char* bytes, std::size_t width);
// Reads a fixed-size value from the front of a record of length bytes and passes over the rest of the
// record; false (target to stay as it was) when the record is shorter than the width or the stream ends.
bool ReadFixed(std::istream& stream, std::uint32_t length, unsigned char* bytes, std::size_t width);

}  // namespace detail

// Bytes between the stream's read position and its end; nullopt when the stream cannot tell.
std::optional<std::uint64_t> RemainingBytes(std::istream& stream);
// Reads up to length bytes into out (never allocating for bytes that are not there); true when all came. A cut
// value is not filled up to its length with zeros: a damaged length would then take up to 4 GB of memory for
// bytes that were never there.
bool ReadBytes(std::istream& stream, std::uint64_t length, std::string& out);
// Moves the read position on by count bytes when they are there; otherwise leaves it and returns false.
bool SkipBytes(std::istream& stream, std::uint64_t count);

// ---- Writers

template <class T>
std::ostream& WriteElement(std::ostream& stream, const T& value, std::string_view key) {
  if constexpr (std::is_same_v<T, std::string>) {
    detail::WriteHeader(stream, key, static_cast<std::uint32_t>(value.size()));
    stream.write(value.data(), static_cast<std::streamsize>(value.size()));
  } else {
    constexpr std::size_t width = detail::FileWidth<T>();
    detail::WriteHeader(stream, key, static_cast<std::uint32_t>(width));
    std::uint64_t bits = 0;
    if constexpr (std::is_same_v<T, double>) {
      std::memcpy(&bits, &value, 8);
    } else if constexpr (std::is_same_v<T, bool>) {
      bits = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<T>) {
      bits = static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
    } else {
      bits = static_cast<std::uint64_t>(value);
    }
    detail::WriteLittleEndian(stream, bits, width);
  }
  return stream;
}

// One record per entry, all under the same key; an empty list writes nothing.
template <class List>
void WriteElementList(std::ostream& stream, const List& list, std::string_view key) {
  for (const std::string& entry : list) WriteElement<std::string>(stream, entry, key);
}

// One record whose length field is the number of values (not bytes); written also when empty.
template <class Container>
void WriteElementContainer(std::ostream& stream, const Container& values, std::string_view key) {
  detail::WriteHeader(stream, key, static_cast<std::uint32_t>(values.size()));
  for (double value : values) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    detail::WriteLittleEndian(stream, bits, 8);
  }
}

// One nested record holding what object.WriteTo(stream) writes.
template <class T>
void WriteElementInformation(std::ostream& stream, const T& object, std::string_view key) {
  std::ostringstream inner(std::ios::binary);
  object.WriteTo(inner);
  WriteElement<std::string>(stream, inner.str(), key);
}

// Writes nothing for NoValueDouble.
void WriteDoubleElement(std::ostream& stream, double value, std::string_view key);

// ---- Elements

// One registered key. Read receives the stream at the record's first value byte and the record's length
// field; it consumes the whole record and nothing beyond it (ReadBytes and SkipBytes help), so that the
// next record is found whatever the value holds: surplus value bytes scanned as records would let bytes inside
// a value be read as a setting of their own (a forged or stray record changes what the file stored).
class CFileElement {
 public:
  explicit CFileElement(std::string key) : key_(std::move(key)) {}
  CFileElement(const CFileElement&) = delete;
  CFileElement& operator=(const CFileElement&) = delete;

  virtual void Read(std::istream& stream, std::uint32_t length) = 0;
  // Virtual, after Read: the reader destroys its elements through this base, and a plain destructor would
  // leave each derived element's own part undestroyed.
  virtual ~CFileElement() = default;
  const std::string& GetKey() const { return key_; }

 private:
  std::string key_;
};

// One value of type T. Fixed-size kinds take their width from the front of the record; a shorter record
// leaves the target as it was, since reading on would take the next record's tag and key as the value and
// lose that record. A text takes the whole record.
template <class T>
class CFileElementData : public CFileElement {
 public:
  CFileElementData(std::string key, T* target) : CFileElement(std::move(key)), target_(target) {}

  void Read(std::istream& stream, std::uint32_t length) override {
    if constexpr (std::is_same_v<T, std::string>) {
      std::string value;
      ReadBytes(stream, length, value);
      *target_ = std::move(value);
    } else {
      constexpr std::size_t width = detail::FileWidth<T>();
      unsigned char bytes[8] = {};
      if (!detail::ReadFixed(stream, length, bytes, width)) return;
      const std::uint64_t bits = detail::FromLittleEndian(bytes, width);
      if constexpr (std::is_same_v<T, double>) {
        std::memcpy(target_, &bits, 8);
      } else if constexpr (std::is_same_v<T, bool>) {
        *target_ = bits != 0;
      } else if constexpr (std::is_enum_v<T>) {
        *target_ = static_cast<T>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
      } else if constexpr (std::is_signed_v<T> && width == 4) {
        *target_ = static_cast<T>(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
      } else if constexpr (std::is_signed_v<T> && width == 1) {
        *target_ = static_cast<T>(static_cast<std::int8_t>(static_cast<std::uint8_t>(bits)));
      } else {
        *target_ = static_cast<T>(bits);
      }
    }
  }

 private:
  T* target_;
};

// Appends one text per record to a list of texts (the list is not cleared first).
class CFileElementStringList : public CFileElement {
 public:
  CFileElementStringList(std::string key, std::vector<std::string>* target);
  CFileElementStringList(std::string key, std::list<std::string>* target);
  CFileElementStringList(std::string key, std::deque<std::string>* target);
  void Read(std::istream& stream, std::uint32_t length) override;

 private:
  std::function<void(std::string)> append_;
};

// A double setting: takes every stored value except NoValueDouble and NaN.
class CFileElementDouble : public CFileElement {
 public:
  CFileElementDouble(std::string key, double* target) : CFileElement(std::move(key)), target_(target) {}
  void Read(std::istream& stream, std::uint32_t length) override;

 private:
  double* target_;
};

// A list of doubles: the length field counts values; each whole value is appended (the list is not
// cleared first).
template <class Container>
class CFileElementContainer : public CFileElement {
 public:
  CFileElementContainer(std::string key, Container* target) : CFileElement(std::move(key)), target_(target) {}

  void Read(std::istream& stream, std::uint32_t length) override {
    for (std::uint32_t i = 0; i < length; ++i) {
      unsigned char bytes[8];
      stream.read(reinterpret_cast<char*>(bytes), 8);
      if (stream.gcount() != 8) return;
      const std::uint64_t bits = detail::FromLittleEndian(bytes, 8);
      double value;
      std::memcpy(&value, &bits, 8);
      target_->push_back(value);
    }
  }

 private:
  Container* target_;
};

// A nested object: T::ReadFrom(std::istream&) (or T::Read, for objects that name their reading so) reads its
// own records from exactly the record's bytes. The object is not reset first: keys missing from the record
// leave its values as they were.
template <class T>
class CFileElementInformation : public CFileElement {
 public:
  CFileElementInformation(std::string key, T* target) : CFileElement(std::move(key)), target_(target) {}

  void Read(std::istream& stream, std::uint32_t length) override {
    std::string bytes;
    ReadBytes(stream, length, bytes);
    std::istringstream inner(std::move(bytes), std::ios::binary);
    if constexpr (requires { target_->ReadFrom(inner); })
      target_->ReadFrom(inner);
    else
      target_->Read(inner);
  }

 protected:
  T* target_;
};

// As CFileElementInformation, and remembers that a record of its key was read.
template <class T>
class CFileElementInformationConfirm : public CFileElementInformation<T> {
 public:
  using CFileElementInformation<T>::CFileElementInformation;

  void Read(std::istream& stream, std::uint32_t length) override {
    CFileElementInformation<T>::Read(stream, length);
    found_ = true;
  }
  bool WasFound() const { return found_; }

 private:
  bool found_ = false;
};

// ---- Reader

class CFileReader {
 public:
  CFileReader() = default;
  CFileReader(const CFileReader&) = delete;
  CFileReader& operator=(const CFileReader&) = delete;

  template <class T>
  void AddElement(std::string key, T* target) {
    elements_.push_back(std::make_unique<CFileElementData<T>>(std::move(key), target));
  }
  // Takes ownership; returns the element so that the caller can query it after reading.
  template <class E>
  E* AddElement(std::unique_ptr<E> element) {
    static_assert(std::is_base_of_v<CFileElement, E>);
    E* raw = element.get();
    elements_.push_back(std::move(element));
    return raw;
  }

  // Reads every record from the current position to the end, then clears the stream's state and puts it
  // back at the starting position. Does nothing on a stream that has failed already.
  void Read(std::istream& stream);


 private:
  friend void ReadElements(std::istream& stream, CFileReader& reader);

  std::vector<std::unique_ptr<CFileElement>> elements_;
};

// The record loop alone: reads from the current position to the end and leaves the stream at its end with
// end-of-file and failure set.
void ReadElements(std::istream& stream, CFileReader& reader);

// Whether the bytes are whole records one after another, from the first byte to the last: each begins with
// the tag, its key is printable and its value lies within the bytes; a value that begins with a tag is itself
// checked alike. The writers give nothing else, so anything else is a damaged or cut file. False with the
// first fault in reason ("the record ... at byte ..."), counted from the first byte.
bool CheckRecords(std::string_view bytes, std::string& reason);

}  // namespace MetFileIO
