/*
 * Keeps the operator's named texts in order and moves them to and from settings streams. Lookup,
 * renaming, removal and value setting go through FindByName, so they act on the first field of a
 * name. Writing nests each field's three records inside one outer record. Reading runs the other
 * way: the reader hands each outer record to the adapter, which builds a field and appends it to
 * the list.
 */
#include "probes/probe_drop_custom_fields.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "foundation/met_file_io.h"

namespace {

constexpr const char* kFieldKey = "CUSTFLD___";
constexpr const char* kNameKey = "CUSTFLDNAM";
constexpr const char* kValueKey = "CUSTFLDVAL";
constexpr const char* kDefaultKey = "CUSTFLDDEF";

// A field record's length with all 32 bits set ends the reading with the standard text-length error; the
// settings files' nested-record element, which reads whatever bytes remain, does not raise it itself.
class CCustomFieldRecord : public MetFileIO::CFileElementInformation<CCustomFieldFileReader> {
 public:
  using CFileElementInformation::CFileElementInformation;

  void Read(std::istream& stream, std::uint32_t length) override {
    if (length == 0xFFFFFFFFu) throw std::length_error("string too long");
    CFileElementInformation::Read(stream, length);
  }
};

}  // namespace

void CCustomField::WriteTo(std::ostream& stream) const {
  MetFileIO::WriteElement<std::string>(stream, name_, kNameKey);
  MetFileIO::WriteElement<std::string>(stream, value_, kValueKey);
  MetFileIO::WriteElement<std::string>(stream, defaultValue_, kDefaultKey);
}

// The reader gets pointers to this object's own texts and fills them during Read, so the field
// must stay in place until Read returns.
void CCustomField::ReadFrom(std::istream& stream) {
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>(kNameKey, &name_);
  reader.AddElement<std::string>(kValueKey, &value_);
  reader.AddElement<std::string>(kDefaultKey, &defaultValue_);
  reader.Read(stream);
}

CCustomFieldManager::iterator CCustomFieldManager::AddField(const std::string& name, const std::string& defaultValue,
                                                            const std::string& value) {
  const iterator existing = FindByName(name);
  if (existing != fields_.end()) return existing;
  // The constructor takes the value before the default, the reverse of AddField's own order:
  // AddField("Ship", "A", "B") stores value B and default A.
  fields_.emplace_back(name, value, defaultValue);
  // Taken after the append, because growing the vector can move every field; iterators a caller
  // obtained earlier must not be used afterwards.
  return std::prev(fields_.end());
}

CCustomFieldManager::iterator CCustomFieldManager::FindByName(const std::string& name) {
  return std::find_if(fields_.begin(), fields_.end(), [&](const CCustomField& f) { return f.HasName(name); });
}

CCustomFieldManager::const_iterator CCustomFieldManager::FindByName(const std::string& name) const {
  return std::find_if(fields_.begin(), fields_.end(), [&](const CCustomField& f) { return f.HasName(name); });
}

bool CCustomFieldManager::NameExists(const std::string& name) const { return FindByName(name) != fields_.end(); }

bool CCustomFieldManager::Rename(const std::string& oldName, const std::string& newName) {
  const iterator field = FindByName(oldName);
  if (field == fields_.end()) return false;
  field->SetName(newName);
  return true;
}

bool CCustomFieldManager::Remove(const std::string& name) {
  const iterator field = FindByName(name);
  if (field == fields_.end()) return false;
  // Erasing shifts the later fields, so iterators and indexes at or behind this place no longer
  // name the same field.
  fields_.erase(field);
  return true;
}

CCustomFieldManager::iterator CCustomFieldManager::SetValue(const std::string& name, const std::string& value) {
  const iterator field = FindByName(name);
  if (field != fields_.end()) field->SetValue(value);
  return field;
}

std::string CCustomFieldManager::GetName(unsigned index) const {
  // The index is unsigned, so a caller's -1 arrives as a huge number and also gives the empty
  // text.
  return index < fields_.size() ? fields_[index].GetName() : std::string();
}

std::string CCustomFieldManager::GetValue(unsigned index) const {
  return index < fields_.size() ? fields_[index].GetValue() : std::string();
}

void CCustomFieldManager::ResetValuesToDefaults() {
  for (CCustomField& field : fields_) field.SetValue(field.GetDefaultValue());
}

void CCustomFieldManager::WriteTo(std::ostream& stream) const { WriteCustomFields(*this, stream); }

void CCustomFieldManager::ReadFrom(std::istream& stream) { ReadCustomFields(*this, stream); }

void CCustomFieldFileReader::Read(std::istream& stream) {
  // A fresh field for every record: a text the record lacks stays empty instead of carrying over
  // from the field before.
  CCustomField field;
  field.ReadFrom(stream);
  list_.fields_.push_back(std::move(field));
}

void WriteCustomFields(const CCustomFieldManager& list, std::ostream& stream) {
  if (stream.fail()) return;
  for (const CCustomField& field : list) MetFileIO::WriteElementInformation(stream, field, kFieldKey);
}

void ReadCustomFields(CCustomFieldManager& list, std::istream& stream) {
  if (stream.fail()) return;
  // The record keeps a pointer to this adapter, so the adapter is declared before the reader and
  // outlives it.
  CCustomFieldFileReader adapter(list);
  MetFileIO::CFileReader reader;
  reader.AddElement(std::make_unique<CCustomFieldRecord>(kFieldKey, &adapter));
  reader.Read(stream);
}
