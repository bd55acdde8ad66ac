#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

// One message record: the bytes that go to the ports and files unchanged, the text the message frame shows
// (empty: the bytes are shown), and its selection in that frame.
// A drop's message holds a record for each line, so a record keeps a line of up to kInlineBytes in itself:
// a heap block per line cost more than putting the line together, and as much memory again as the line.
// Longer bytes and a text of its own go to one block beside it.
class CBasicTextRecord {
 public:
  static constexpr std::size_t kInlineBytes = 54;

  explicit CBasicTextRecord(std::string_view bytes) { Assign(bytes, {}); }
  CBasicTextRecord(std::string_view bytes, std::string_view displayText) { Assign(bytes, displayText); }
  CBasicTextRecord(const CBasicTextRecord& other) { *this = other; }
  CBasicTextRecord(CBasicTextRecord&& other) noexcept = default;
  CBasicTextRecord& operator=(const CBasicTextRecord& other) {
    if (this == &other) return *this;
    extra_ = other.extra_ ? std::make_unique<Extra>(*other.extra_) : nullptr;
    std::memcpy(inline_, other.inline_, sizeof inline_);
    size_ = other.size_;
    selected_ = other.selected_;
    return *this;
  }
  CBasicTextRecord& operator=(CBasicTextRecord&& other) noexcept = default;

  std::string_view GetBytes() const {
    return extra_ ? std::string_view(extra_->bytes) : std::string_view(inline_, size_);
  }
  std::string_view GetDisplayText() const {
    return extra_ && !extra_->displayText.empty() ? std::string_view(extra_->displayText) : GetBytes();
  }
  void SetSelected(bool selected) { selected_ = selected; }
  bool IsSelected() const { return selected_; }
  bool operator==(const CBasicTextRecord& other) const {
    return GetBytes() == other.GetBytes() && OwnDisplayText() == other.OwnDisplayText();
  }

 private:
  struct Extra {
    std::string bytes, displayText;
  };
  void Assign(std::string_view bytes, std::string_view displayText) {
    if (bytes.size() <= kInlineBytes && displayText.empty()) {
      std::memcpy(inline_, bytes.data(), bytes.size());
      size_ = static_cast<std::uint8_t>(bytes.size());
      return;
    }
    extra_ = std::make_unique<Extra>(Extra{std::string(bytes), std::string(displayText)});
  }
  std::string_view OwnDisplayText() const { return extra_ ? std::string_view(extra_->displayText) : std::string_view(); }

  std::unique_ptr<Extra> extra_;  // the bytes and the text when they do not fit in the record
  char inline_[kInlineBytes];
  std::uint8_t size_ = 0;
  bool selected_ = false;
};
static_assert(sizeof(CBasicTextRecord) == 64, "a record is one cache line: a pointer, its inline bytes and two flags");
