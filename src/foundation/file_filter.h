#pragma once
#include <deque>
#include <ostream>
#include <string>

namespace MetFileIO {

// One file type of an open or save dialog: an extension and a description.
class CFileFilterElement {
 public:
  CFileFilterElement() = default;
  CFileFilterElement(std::string extension, std::string description);

  // Takes the extension as given; its patterns keep letters, digits, "_", blanks and the dots between
  // them (".bufr.txt" lists *.bufr.txt). An empty text changes nothing.
  void SetExtension(std::string extension);
  void SetDescription(std::string description) { description_ = std::move(description); }
  std::string GetExtension() const { return extension_; }
  const std::string& GetDescription() const { return description_; }
  // "description (*.ext)|*.EXT"
  std::string GetFilterText() const;

 private:
  std::string extension_;
  std::string lowerPattern_;
  std::string upperPattern_;
  std::string description_;
};

std::ostream& operator<<(std::ostream& stream, const CFileFilterElement& element);

// The ordered file types of a dialog; the first is filter index 1.
class CFileFilter {
 public:
  CFileFilter& Add(const CFileFilterElement& element);
  // The filter texts of all elements joined by "|".
  std::string GetDialogFilter() const;
  const std::deque<CFileFilterElement>& Elements() const { return elements_; }

 private:
  std::deque<CFileFilterElement> elements_;
};

}  // namespace MetFileIO
