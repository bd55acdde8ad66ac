/*
 * Reads a host sentence by its separators and fixed positions: the talker, a three-character
 * command word, the body and two checksum characters. A record built from a text alone runs
 * Validate, which joins the form and checksum tests. The static functions apply the same rules to
 * a plain string, without a record.
 */
#include "hostremote/hostremote_parser_record.h"

#include <boost/tokenizer.hpp>

#include "hostremote/hostremote_checksum.h"

// sentence_ is declared before result_ and so is initialised first; Validate must read the member,
// as the parameter has been moved from.
CHostRemoteParserRecord::CHostRemoteParserRecord(std::string sentence)
    : sentence_(std::move(sentence)), result_(Validate(sentence_)) {}

bool CHostRemoteParserRecord::IsWellFormed(const std::string& text) {
  const std::size_t n = text.size();
  return n >= 15 && text[0] == '$' && text[n - 1] == '\n' && text[n - 2] == '\r' && text[n - 5] == '*';
}

std::string CHostRemoteParserRecord::ExtractTalker(const std::string& text) {
  const std::size_t comma = text.find(',');
  return comma == std::string::npos ? std::string() : text.substr(0, comma);
}

bool CHostRemoteParserRecord::HasTalker(const std::string& text, const std::string& talker) {
  return ExtractTalker(text) == talker;
}

// The word must be exactly three characters: in "$AB,XYZ*" the comma is at 3 and the '*' at 7, so
// "XYZ" is returned, while "XY" or "WXYZ" gives an empty string.
std::string CHostRemoteParserRecord::GetCommandWord(const std::string& text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos || comma + 4 >= text.size()) return {};
  const char after = text[comma + 4];
  if (after != ',' && after != '*') return {};
  return text.substr(comma + 1, 3);
}

std::string CHostRemoteParserRecord::GetBody(const std::string& text) {
  const std::size_t comma = text.find(',');
  const std::size_t star = text.find('*');
  if (comma == std::string::npos || star == std::string::npos || star <= comma + 1) return {};
  return text.substr(comma + 1, star - comma - 1);
}

std::string CHostRemoteParserRecord::ComputeChecksum(const std::string& text) {
  const std::size_t star = text.find('*');
  if (text.empty() || star == std::string::npos) return {};
  return HostRemoteChecksumOfRange(text.data() + 1, text.data() + star);
}

std::string CHostRemoteParserRecord::ExtractChecksumField(const std::string& text) {
  const std::size_t star = text.rfind('*');
  if (star == std::string::npos || star + 2 >= text.size() + 0 || text.size() - star - 1 < 2) return {};
  return text.substr(star + 1, 2);
}

bool CHostRemoteParserRecord::IsChecksumValid(const std::string& text) {
  return ComputeChecksum(text) == ExtractChecksumField(text);
}

// The form comes first: a text without '*' has an empty computed sum and an empty field, which
// compare equal and would pass as valid.
std::int32_t CHostRemoteParserRecord::Validate(const std::string& text) {
  if (!IsWellFormed(text)) return kNotACommand;
  if (!IsChecksumValid(text)) return kChecksumError;
  return kValid;
}

void CHostRemoteParserRecord::GetFields(const std::string& text, std::list<std::string>& fields) {
  if (text.empty()) return;
  using Separator = boost::char_separator<char>;
  // Empty tokens are kept so that fields hold their positions: "$AB,XYZ,,5*" gives an empty third
  // field and "5" as the fourth.
  const Separator separator(",*", "", boost::keep_empty_tokens);
  const boost::tokenizer<Separator> tokens(text, separator);
  for (const std::string& token : tokens) fields.push_back(token);
}
