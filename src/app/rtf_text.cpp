/*
 * Reads rich text in one pass over its bytes and cuts it into runs of one format each. RtfToRuns
 * keeps a stack with one format per open brace, and the format on top decides whether a piece of
 * text joins the last run, starts a new one or is left out. RtfToPlainText joins those runs and
 * drops their formats. Nothing is kept between calls, and malformed input is read as far as it
 * goes, without an error of its own.
 */
#include "app/rtf_text.h"

#include <cctype>
#include <vector>

namespace {

// The whole word must match, case included: "headerl" is not taken for "header".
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

std::vector<RtfRun> RtfToRuns(const std::string& document) {
  std::vector<RtfRun> runs;
  if (document.compare(0, 5, "{\\rtf") != 0) {
    if (!document.empty()) runs.push_back({document});
    return runs;
  }
  struct Group {
    bool skip = false, bold = false, italic = false, underline = false;
  };
  // One entry per open group; depth is bounded by the input's length.
  std::vector<Group> groups{Group{}};
  // Text joins the last run while the format is unchanged, so neighbouring runs differ in format:
  // inside a document, "a{\b b}c" gives three runs but "a{\b0 b}c" only one.
  const auto add = [&runs, &groups](const std::string& text) {
    const Group& g = groups.back();
    if (g.skip || text.empty()) return;
    if (runs.empty() || runs.back().bold != g.bold || runs.back().italic != g.italic ||
        runs.back().underline != g.underline)
      runs.push_back({std::string(), g.bold, g.italic, g.underline});
    runs.back().text += text;
  };
  const std::size_t n = document.size();
  std::size_t i = 0;
  while (i < n) {
    const char c = document[i];
    if (c == '{') {
      // The inner group starts as a copy of the outer one, skip flag included, so a group nested
      // in a left-out one stays left out.
      groups.push_back(groups.back());
      ++i;
    } else if (c == '}') {
      // The bottom entry survives surplus closing braces, because groups.back() needs an entry to
      // refer to.
      if (groups.size() > 1) groups.pop_back();
      ++i;
    } else if (c == '\\') {
      ++i;
      if (i >= n) break;
      const char next = document[i];
      if (next == '\\' || next == '{' || next == '}') {
        add(std::string(1, next));
        ++i;
      } else if (next == '\'') {
        // "\'e9" gives 14 * 16 + 9 = 233 as one byte. If either digit is missing or not
        // hexadecimal, only the backslash and quote are dropped and the rest is read as ordinary
        // text.
        const int high = i + 1 < n ? HexValue(document[i + 1]) : -1;
        const int low = i + 2 < n ? HexValue(document[i + 2]) : -1;
        if (high >= 0 && low >= 0) {
          add(std::string(1, static_cast<char>(high * 16 + low)));
          i += 3;
        } else {
          ++i;
        }
      } else if (next == '*') {
        // Nothing clears skip inside a group; it ends when the closing brace uncovers the outer
        // entry.
        groups.back().skip = true;
        ++i;
      } else if (std::isalpha(static_cast<unsigned char>(next))) {
        std::string word;
        while (i < n && std::isalpha(static_cast<unsigned char>(document[i]))) word += document[i++];
        bool hasParameter = false;
        long parameter = 0;
        bool negative = false;
        if (i < n && document[i] == '-') {
          negative = true;
          ++i;
        }
        while (i < n && std::isdigit(static_cast<unsigned char>(document[i]))) {
          hasParameter = true;
          // Further digits are consumed but not added once the value reaches 1000000, so it stays
          // below 10000000 and cannot overflow.
          if (parameter < 1000000) parameter = parameter * 10 + (document[i] - '0');
          ++i;
        }
        if (negative) parameter = -parameter;
        // One space belongs to the control word; a second one is text.
        if (i < n && document[i] == ' ') ++i;
        Group& g = groups.back();
        // "\b" and "\b1" switch the format on, "\b0" switches it off.
        const bool on = !hasParameter || parameter != 0;
        if (IsSkippedDestination(word)) {
          g.skip = true;
        } else if (word == "par" || word == "line") {
          add("\n");
        } else if (word == "tab") {
          add("\t");
        } else if (word == "b") {
          g.bold = on;
        } else if (word == "i") {
          g.italic = on;
        } else if (word == "ul") {
          g.underline = on;
        } else if (word == "ulnone") {
          g.underline = false;
        } else if (word == "plain") {
          g.bold = g.italic = g.underline = false;
        }
      } else {
        // A control symbol such as "\~" or a line break after a backslash.
        if (next == '~') add(" ");
        ++i;
      }
    } else {
      if (c != '\r' && c != '\n') add(std::string(1, c));
      ++i;
    }
  }
  return runs;
}

std::string RtfToPlainText(const std::string& document) {
  std::string text;
  for (const RtfRun& run : RtfToRuns(document)) text += run.text;
  return text;
}

bool HasMoreThanOneCharacter(const std::string& text) {
  // Lines as a text box counts them: a closing line feed starts no further line.
  std::size_t lines = 0, first = text.size();
  for (std::size_t at = 0; at < text.size(); ++at)
    if (text[at] == '\n') {
      if (lines == 0) first = at;
      ++lines;
    }
  // A last line without a line feed counts too: "a\nb" has one line feed but two lines.
  if (!text.empty() && text.back() != '\n') ++lines;
  if (lines > 1) return true;
  if (lines == 0) return false;
  // Exactly one line is left here. Its carriage return is not counted, so "x\r\n" gives false.
  std::string line = text.substr(0, first);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.size() > 1;
}
