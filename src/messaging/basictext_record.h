#pragma once
#include <string>

// One message record: the bytes that go to the ports and files unchanged, the text the message frame shows
// (empty: the bytes are shown), and its selection in that frame.
class CBasicTextRecord {
 public:
  explicit CBasicTextRecord(std::string bytes) : bytes_(std::move(bytes)) {}
  CBasicTextRecord(std::string bytes, std::string displayText)
      : bytes_(std::move(bytes)), displayText_(std::move(displayText)) {}

  const std::string& GetBytes() const { return bytes_; }
  const std::string& GetDisplayText() const { return displayText_.empty() ? bytes_ : displayText_; }
  void SetSelected(bool selected) { selected_ = selected; }
  bool IsSelected() const { return selected_; }
  bool operator==(const CBasicTextRecord& other) const {
    return bytes_ == other.bytes_ && displayText_ == other.displayText_;
  }

 private:
  std::string bytes_;
  std::string displayText_;
  bool selected_ = false;
};
