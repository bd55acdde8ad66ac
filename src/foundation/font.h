#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

// A persistable text font: face name, colour, size and four style flags, stored as a nested record under
// GetElementKey(). The colour keeps the stored layout 0x00BBGGRR; screens convert it where they draw.
// The screens' font is a QFont, which the core does not know: the copies to and from it (ToQFont,
// CopyFromQFont) and the font dialog (EditWithDialog) are free functions of the ui library.
class CFont {
 public:
  CFont() = default;

  void WriteTo(std::ostream& stream) const;
  // Keys missing from the stream leave their fields as they were; the stream ends where it started.
  void ReadFrom(std::istream& stream);
  static std::string GetElementKey() { return "FONTCONFIG"; }

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::int32_t GetColor() const { return color_; }
  void SetColor(std::int32_t color) { color_ = color; }
  std::int32_t GetSize() const { return size_; }
  void SetSize(std::int32_t size) { size_ = size; }
  // Style flags: any non-zero value counts as set.
  std::int32_t GetBold() const { return bold_; }
  void SetBold(std::int32_t flag) { bold_ = flag; }
  std::int32_t GetItalic() const { return italic_; }
  void SetItalic(std::int32_t flag) { italic_ = flag; }
  std::int32_t GetUnderline() const { return underline_; }
  void SetUnderline(std::int32_t flag) { underline_ = flag; }
  std::int32_t GetStrikeOut() const { return strikeOut_; }
  void SetStrikeOut(std::int32_t flag) { strikeOut_ = flag; }

  bool operator==(const CFont&) const = default;

 private:
  std::string name_ = "Tahoma";
  std::int32_t color_ = 0;
  std::int32_t size_ = 10;
  std::int32_t bold_ = 0;
  std::int32_t italic_ = 0;
  std::int32_t underline_ = 0;
  std::int32_t strikeOut_ = 0;
};
