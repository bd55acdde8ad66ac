#pragma once
#include <cstdint>
#include <list>
#include <string>

// One received host sentence as a value: its text, exactly as framed from the "$" through the LF, and the
// result of its validation. Every rule by which a received sentence is read lives here, as a function of a
// text that the record also offers on its own text. No operation fails or throws on any text: what cannot
// be found is empty.
class CHostRemoteParserRecord {
 public:
  enum : std::int32_t { kValid = 0, kEmpty = 1, kNotACommand = 100, kChecksumError = 101 };

  CHostRemoteParserRecord() = default;
  explicit CHostRemoteParserRecord(std::string sentence);
  CHostRemoteParserRecord(std::string sentence, std::int32_t result) : sentence_(std::move(sentence)), result_(result) {}

  std::string GetSentence() const { return sentence_; }
  std::int32_t GetResult() const { return result_; }

  bool IsWellFormed() const { return IsWellFormed(sentence_); }
  std::string ExtractTalker() const { return ExtractTalker(sentence_); }
  bool HasTalker(const std::string& talker) const { return HasTalker(sentence_, talker); }
  std::string GetCommandWord() const { return GetCommandWord(sentence_); }
  std::string GetBody() const { return GetBody(sentence_); }
  std::string ComputeChecksum() const { return ComputeChecksum(sentence_); }
  std::string ExtractChecksumField() const { return ExtractChecksumField(sentence_); }
  bool IsChecksumValid() const { return IsChecksumValid(sentence_); }
  std::int32_t Validate() const { return Validate(sentence_); }
  void GetFields(std::list<std::string>& fields) const { GetFields(sentence_, fields); }

  static bool IsWellFormed(const std::string& text);
  static std::string ExtractTalker(const std::string& text);
  static bool HasTalker(const std::string& text, const std::string& talker);
  static std::string GetCommandWord(const std::string& text);
  static std::string GetBody(const std::string& text);
  static std::string ComputeChecksum(const std::string& text);
  static std::string ExtractChecksumField(const std::string& text);
  static bool IsChecksumValid(const std::string& text);
  static std::int32_t Validate(const std::string& text);
  static void GetFields(const std::string& text, std::list<std::string>& fields);

 private:
  std::string sentence_;
  std::int32_t result_ = kEmpty;
};
