/*
 * Puts managers of different types behind one virtual interface by wrapping each in a template
 * that forwards to it.
 */
#pragma once
#include <memory>
#include <string>

#include "app/app_configuration_files.h"

// What start-up and shut-down do with a manager that keeps a sub-folder of the configuration folder,
// whatever its element kind.
class CComponentStore {
 public:
  virtual ~CComponentStore() = default;
  virtual CSystemElement& Manager() = 0;
  virtual void SetConfigurationFolder(const std::string& folder) = 0;
  virtual void LoadElements(const CFileProblemReport& report) = 0;
  virtual unsigned GetElementCount() = 0;
  virtual bool CreateDefaultSet() = 0;
  virtual void SaveAll() = 0;
};

// M needs no common base beyond converting to CSystemElement; a method it lacks shows when the
// wrapper is compiled.
template <class M>
class TComponentStore final : public CComponentStore {
 public:
  explicit TComponentStore(M& manager) : manager(manager) {}
  CSystemElement& Manager() override { return manager; }
  void SetConfigurationFolder(const std::string& folder) override { manager.SetConfigurationFolder(folder); }
  // Goes through LoadElementFiles rather than a method of the manager, so one bad file is reported
  // and skipped.
  void LoadElements(const CFileProblemReport& report) override { LoadElementFiles(manager, report); }
  unsigned GetElementCount() override { return manager.GetElementCount(); }
  bool CreateDefaultSet() override { return manager.CreateDefaultSet(); }
  void SaveAll() override { manager.SaveAll(); }

 private:
  // Not owned: the manager must outlive its store.
  M& manager;
};

template <class M>
std::unique_ptr<CComponentStore> MakeComponentStore(M& manager) {
  return std::make_unique<TComponentStore<M>>(manager);
}
