/*
 * Converts between single-byte text and UTF-8 one character at a time, going through code points
 * in both directions. File names use the same steps with percent escapes on top: escaping works on
 * the original bytes before they are encoded, and unescaping rebuilds the UTF-8 before it is
 * decoded. Bad input never stops a conversion; it yields a replacement character or stays as it
 * is.
 */
#include "foundation/text_codec.h"

#include <array>
#include <cstdint>

namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of 0xA0 to 0xFF equal their code points.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ToCodePoint(unsigned char byte) { return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : byte; }

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes are enough, since the largest code point in the table is 0x2122. Byte 0x80
    // becomes U+20AC and is written as E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Gives -1 for a code point without a byte. That includes those from 0x80 to 0x9F that are not in
// the table, such as U+0080.
int FromCodePoint(char32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kHigh.size(); ++i)
    if (kHigh[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

// Decodes one UTF-8 sequence at text[i]; advances i; -1 for a malformed one (i moves by one byte).
long DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return -1;
  }
  // The last continuation byte lies at i + extra and must be inside the text: E2 82 alone has size
  // 2, and 0 + 2 >= 2 rejects it.
  if (i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return -1;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return -1;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest code point for each count of continuation bytes. A longer form than needed is
  // refused: C0 AF would give 0x2F, below the minimum of 0x80. Surrogates and values above
  // 0x10FFFF are refused too.
  static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return -1;
  }
  i += static_cast<std::size_t>(extra) + 1;
  return static_cast<long>(cp);
}

constexpr char kHex[] = "0123456789ABCDEF";

int CodecHexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) AppendUtf8(out, ToCodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const long cp = DecodeUtf8(text, i);
    const int byte = cp < 0 ? -1 : FromCodePoint(static_cast<char32_t>(cp));
    out += byte < 0 ? '?' : static_cast<char>(byte);
  }
  return out;
}

std::string NameToFileName(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    // "%" is escaped as well, so that a literal one is not taken for an escape on the way back.
    // "T5/20" becomes "T5%2F20", and ".." becomes "%2E.".
    if (byte < 0x20 || byte == 0x7F || byte == '/' || byte == '%' || (i == 0 && byte == '.')) {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    } else if (byte >= 0x80) {
      AppendUtf8(out, ToCodePoint(byte));
    } else {
      out += static_cast<char>(byte);
    }
  }
  return out;
}

std::string FileNameToName(std::string_view fileName) {
  std::string utf8;
  for (std::size_t i = 0; i < fileName.size(); ++i) {
    // A "%" without two hex digits after it is kept as an ordinary character.
    if (fileName[i] == '%' && i + 2 < fileName.size()) {
      const int hi = CodecHexValue(fileName[i + 1]);
      const int lo = CodecHexValue(fileName[i + 2]);
      if (hi >= 0 && lo >= 0) {
        utf8 += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    utf8 += fileName[i];
  }
  // Escaped bytes are below 0x80, so they pass the decoding unchanged.
  return Utf8ToCp1252(utf8);
}
