/*
 * Builds the filter text of a file dialog. Each element derives a lower-case and an upper-case
 * pattern when its extension is set, and the filter joins the elements' texts in the order they
 * were added.
 */
#include "foundation/file_filter.h"

namespace MetFileIO {
namespace {

bool IsPatternChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == ' ';
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

CFileFilterElement::CFileFilterElement(std::string extension, std::string description) {
  SetExtension(std::move(extension));
  SetDescription(std::move(description));
}

void CFileFilterElement::SetExtension(std::string extension) {
  if (extension.empty()) return;
  // Every character outside the pattern set is dropped, except a dot that stands between two kept
  // characters: a pattern without it (".bufr.txt" as *.bufrtxt) would match no file.
  std::string pattern;
  bool dotPending = false;
  for (char c : extension) {
    if (IsPatternChar(c)) {
      if (dotPending && !pattern.empty()) pattern += '.';
      dotPending = false;
      pattern += c;
    } else {
      // A dropped character other than a dot also cancels a waiting dot: "a.-b" becomes "ab",
      // while "a-.b" becomes "a.b".
      dotPending = c == '.';
    }
  }
  // The text as given is kept beside the patterns, which are cleared first because a later call
  // replaces them.
  extension_ = std::move(extension);
  lowerPattern_.clear();
  upperPattern_.clear();
  for (char c : pattern) {
    lowerPattern_ += Lower(c);
    upperPattern_ += Upper(c);
  }
}

std::string CFileFilterElement::GetFilterText() const {
  return description_ + " (*." + lowerPattern_ + ")|*." + upperPattern_;
}

std::ostream& operator<<(std::ostream& stream, const CFileFilterElement& element) {
  return stream << element.GetFilterText();
}

CFileFilter& CFileFilter::Add(const CFileFilterElement& element) {
  elements_.push_back(element);
  return *this;
}

std::string CFileFilter::GetDialogFilter() const {
  std::string text;
  for (const CFileFilterElement& element : elements_) {
    // Compares addresses, not contents, so that an element equal to the first one still gets its
    // separator.
    if (&element != &elements_.front()) text += '|';
    text += element.GetFilterText();
  }
  return text;
}

}  // namespace MetFileIO
