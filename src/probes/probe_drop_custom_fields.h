#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// Custom information fields: named texts that the operator defines once (with a default value) and that
// every probe drop's information then carries. Texts are Windows-1252 bytes of any length and content; names
// compare byte for byte. GUI thread only; no lock.

// One field: a plain value.
class CCustomField {
 public:
  CCustomField() = default;
  CCustomField(std::string name, std::string value, std::string defaultValue)
      : name_(std::move(name)), value_(std::move(value)), defaultValue_(std::move(defaultValue)) {}

  const std::string& GetName() const { return name_; }
  const std::string& GetValue() const { return value_; }
  const std::string& GetDefaultValue() const { return defaultValue_; }
  void SetName(const std::string& name) { name_ = name; }
  void SetValue(const std::string& value) { value_ = value; }
  void SetDefaultValue(const std::string& defaultValue) { defaultValue_ = defaultValue; }

  // Exact comparison: letter case and blanks count.
  bool HasName(const std::string& name) const { return name_ == name; }

  // The three records "CUSTFLDNAM", "CUSTFLDVAL", "CUSTFLDDEF", in that order.
  void WriteTo(std::ostream& stream) const;
  // Reads the three records in any order; a missing one leaves its text as it was.
  void ReadFrom(std::istream& stream);

  // Equality serves the tests alone: they compare a field read back with the one written.
  bool operator==(const CCustomField&) const = default;

 private:
  std::string name_;
  std::string value_;
  std::string defaultValue_;
};

// The ordered list of fields, in order of insertion. Adding never makes a second field of a name the list
// has; renaming and reading do not compare names, and every lookup takes the first field of the name.
class CCustomFieldFileReader;

class CCustomFieldManager {
 public:
  using Fields = std::vector<CCustomField>;
  using iterator = Fields::iterator;
  using const_iterator = Fields::const_iterator;

  // Where an existing field of the name is, or the new field appended with these texts (argument order:
  // name, default value, value). An existing field keeps its texts.
  iterator AddField(const std::string& name, const std::string& defaultValue, const std::string& value);
  iterator FindByName(const std::string& name);
  const_iterator FindByName(const std::string& name) const;
  bool NameExists(const std::string& name) const;
  // The first field named oldName takes newName whatever other fields are called; false when none has it.
  bool Rename(const std::string& oldName, const std::string& newName);
  // Removes the first field of the name; later fields move up one place.
  bool Remove(const std::string& name);
  // Sets the value (not the default) of the first field of the name; end() when none has it.
  iterator SetValue(const std::string& name, const std::string& value);

  unsigned GetCount() const { return static_cast<unsigned>(fields_.size()); }
  // Empty texts for an index not below the count.
  std::string GetName(unsigned index) const;
  std::string GetValue(unsigned index) const;
  // The most fields the screens let the operator define; the list itself takes more.
  static unsigned GetMaximumCount() { return 1000; }

  void ResetValuesToDefaults();

  iterator begin() { return fields_.begin(); }
  iterator end() { return fields_.end(); }
  const_iterator begin() const { return fields_.begin(); }
  const_iterator end() const { return fields_.end(); }

  // The list as one "CUSTFLD___" record per field (WriteCustomFields), and its reading, which appends the
  // fields read (ReadCustomFields): the forms a settings file nests in one record of its owner.
  void WriteTo(std::ostream& stream) const;
  void ReadFrom(std::istream& stream);

  // Equality serves the tests alone: they compare a list read back, copied or edited with the one expected.
  bool operator==(const CCustomFieldManager&) const = default;

 private:
  // Reading appends without comparing names.
  friend class CCustomFieldFileReader;
  Fields fields_;
};

// Reads one field from a record's payload and appends it to the list; registered with a settings-file
// reader under "CUSTFLD___" through MetFileIO::CFileElementInformation.
class CCustomFieldFileReader {
 public:
  explicit CCustomFieldFileReader(CCustomFieldManager& list) : list_(list) {}
  void Read(std::istream& stream);
  // The nested-record reader hands every target its record through ReadFrom.
  void ReadFrom(std::istream& stream) { Read(stream); }

 private:
  CCustomFieldManager& list_;
};

// Nothing is written for an empty list, nor to a stream that has failed already.
void WriteCustomFields(const CCustomFieldManager& list, std::ostream& stream);
// Appends every field record of the stream to the list (not cleared first; names not compared). A field
// record whose length has all 32 bits set throws std::length_error; the fields read before it stay. Nothing is
// read from a stream that has failed already.
void ReadCustomFields(CCustomFieldManager& list, std::istream& stream);
