#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "foundation/message_handler.h"
#include "framework/system_element.h"

class CDataArtifacts;
class CDataWrapper;

// Messages on a data-set manager's window; wParam is the data set's run-time id.
inline constexpr std::uint32_t kDataSetUpdatedMessage = WM_USER + 100;  // 1124: new records
inline constexpr std::uint32_t kDataSetChangedMessage = WM_USER + 101;  // 1125: changed as a whole
inline constexpr std::uint32_t kDataSetRemoveMessage = WM_USER + 102;   // 1126: remove it from the manager

// The index that marks no record.
inline constexpr int kMissingIndex = -1;

// A set of measured records (one probe drop) as the displays and message formats see it: attributes by
// numeric id, its channels as descriptions and column views, and its news posted to the manager that holds
// it. Attribute getters leave the output untouched for an id they do not know: callers preset it.
// Shape: the interface's operations that nothing in the program calls or overrides (answering an empty text, 0,
// true or doing nothing) are not declared, and callers call the getters and GetOffsetsAndFactors directly
// rather than through forwarding members that would add nothing to the call.
class CDataSet : public CSystemElement {
 public:
  CDataSet() = default;

  // A data set writes and reads no element settings.
  void WriteTo(std::ostream&) override {}
  void ReadFrom(std::istream&) override {}
  void LoadFromFileRegistered(std::string) override {}

  virtual CDataArtifacts* CreateArtifact(int dataId) = 0;
  virtual CDataWrapper* NewDataWrapper(int dataId) = 0;
  virtual CDataWrapper* GetDataWrapper(int dataId) = 0;
  // BeforeSave, then WriteTo, into the file at path, written whole.
  virtual void SaveToFile(std::string path);
  virtual void BeforeSave(std::ostream& stream) {}
  virtual bool IsMissing(const double* value) = 0;
  virtual bool IsMissingIndex(int index) = 0;
  virtual double GetMissingValue() = 0;
  virtual int GetMissingIndex() = 0;
  // The layout of the record belongs to the graph display that passes it.
  virtual void GetOffsetsAndFactors(void* displayRecord) = 0;
  virtual void GetAttributeDouble(int id, double* out) = 0;
  virtual void GetAttributeString(int id, std::string* out) = 0;
  virtual void GetAttributeInt(int id, int* out) = 0;
  virtual void GetAttributeBool(int id, bool* out) = 0;
  virtual void GetIndexedAttributeString(int id, int index, std::string* out) = 0;
  virtual void GetIndexedAttributeInt(int id, int index, int* out) = 0;
  virtual void GetIndexedAttributeBool(int id, int index, bool* out) = 0;

  // The first manager that adds the data set wins: true when a target was set already.
  bool SetManagerTarget(const CMessageHandlerToken& token);
  bool PostToManager(std::uint32_t message, std::int32_t lParam);
  // New records: the manager hears of it later through its window, the own open frame at once.
  void NotifyUpdated();
  // Changed as a whole.
  void NotifyChanged();

  // Files that should hold the data set's records but could not be written, one per writer (the run-time id
  // of a messaging service), told on the data set's own window until the writer has them on disk whole. An
  // empty text clears the writer's entry; a change refreshes the window.
  void SetUnsavedFile(int writer, const std::string& fileName);
  // "Not saved: a.edf, a.dta" (by writer id), or empty when all is on disk.
  std::string GetUnsavedFilesNote() const;

 private:
  CMessageHandlerToken managerTarget;
  std::map<int, std::string> unsavedFiles;
};
