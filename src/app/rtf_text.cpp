#include "app/rtf_text.h"

#include <cctype>
#include <vector>

namespace {

bool IsSkippedDestination(const std::string& word) {
  static const char* const kSkipped[] = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header",
                                         "footer", "listtable", "listoverridetable", "generator", "themedata"};
  for (const char* skipped : kSkipped)
    if (word == skipped) return true;
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string RtfToPlainText(const std::string& document) {
  if (document.compare(0, 5, "{\\rtf") != 0) return document;
  std::string text;
  // Per open group: whether its text is left out. Depth is bounded by the input's length.
  std::vector<bool> skipping{false};
  const std::size_t n = document.size();
  std::size_t i = 0;
  auto skipped = [&] { return skipping.back(); };
  while (i < n) {
    const char c = document[i];
    if (c == '{') {
      skipping.push_back(skipped());
      ++i;
    } else if (c == '}') {
      if (skipping.size() > 1) skipping.pop_back();
      ++i;
    } else if (c == '\\') {
      ++i;
      if (i >= n) break;
      const char next = document[i];
      if (next == '\\' || next == '{' || next == '}') {
        if (!skipped()) text += next;
        ++i;
      } else if (next == '\'') {
        const int high = i + 1 < n ? HexValue(document[i + 1]) : -1;
        const int low = i + 2 < n ? HexValue(document[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
          if (!skipped()) text += static_cast<char>(high * 16 + low);
          i += 3;
        } else {
          ++i;
        }
      } else if (next == '*') {
        skipping.back() = true;
        ++i;
      } else if (std::isalpha(static_cast<unsigned char>(next))) {
        std::string word;
        while (i < n && std::isalpha(static_cast<unsigned char>(document[i]))) word += document[i++];
        if (i < n && (document[i] == '-' || std::isdigit(static_cast<unsigned char>(document[i])))) {
          ++i;
          while (i < n && std::isdigit(static_cast<unsigned char>(document[i]))) ++i;
        }
        if (i < n && document[i] == ' ') ++i;
        if (IsSkippedDestination(word)) {
          skipping.back() = true;
        } else if (!skipped()) {
          if (word == "par" || word == "line") text += '\n';
          if (word == "tab") text += '\t';
        }
      } else {
        // A control symbol such as "\~" or a line break after a backslash.
        if (!skipped() && next == '~') text += ' ';
        ++i;
      }
    } else {
      if (!skipped() && c != '\r' && c != '\n') text += c;
      ++i;
    }
  }
  return text;
}

bool HasMoreThanOneCharacter(const std::string& text) {
  std::string body = text;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
  if (body.find('\n') != std::string::npos) return true;
  return body.size() > 1;
}
