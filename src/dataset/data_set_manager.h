#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "dataset/data_set.h"
#include "foundation/message_handler.h"
#include "framework/navigable_system_component.h"

// A receiver of data-set news: the displays and messaging services.
class CDataSetMessageHandler : public CSystemElement {
 public:
  virtual void OnDataSetAdded(int id) = 0;
  // The data set can still be looked up during the call.
  virtual void OnDataSetRemoved(int id) = 0;
  virtual void OnDataSetUpdated(int id) = 0;
  virtual void OnDataSetChanged(int id) = 0;
};

// What displays hold instead of data sets: lookups by run-time id and position, and registration for news.
class CDataSetManager {
 public:
  virtual ~CDataSetManager() = default;
  virtual unsigned GetDataSetCount() const = 0;
  virtual CDataSet* GetDataSetById(int id) = 0;
  virtual const CDataSet* GetDataSetById(int id) const = 0;
  virtual CDataSet* GetDataSetAt(unsigned position) = 0;
  virtual const CDataSet* GetDataSetAt(unsigned position) const = 0;
  virtual void RegisterHandler(CDataSetMessageHandler* handler) = 0;
  virtual void UnregisterHandler(CDataSetMessageHandler* handler) = 0;
};

// Keeps the receivers and turns the messages that data sets post to its window into calls on every
// receiver, in registration order.
class CDataSetManagerImpl : public CDataSetManager, public CMessageHandler {
 public:
  void RegisterHandler(CDataSetMessageHandler* handler) override;
  void UnregisterHandler(CDataSetMessageHandler* handler) override;
  void HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) override;
  virtual void NotifyFrameRemoved(int id) = 0;
  virtual void RemoveDataSet(int id) = 0;

  void NotifyHandlersAdded(int id);
  void NotifyHandlersRemoved(int id);
  void NotifyHandlersUpdated(int id);
  void NotifyHandlersChanged(int id);

 private:
  // Walks a copy, so that a receiver may register or unregister receivers while it is told; one that was
  // unregistered meanwhile is not called, one registered meanwhile hears from the next notification on.
  void NotifyHandlers(void (CDataSetMessageHandler::*operation)(int), int id);

  std::list<CDataSetMessageHandler*> handlers;
};

// The open data sets of the application: navigator nodes under the manager, no files, every change told
// to the registered receivers.
class CNavigableDataSetManager : public CNavigableSystemComponent<CDataSet>, public CDataSetManagerImpl {
 public:
  explicit CNavigableDataSetManager(CSystemNavigator* navigator);

  std::string GetCaption() override { return GetName(); }
  std::shared_ptr<CDataSet> AddElement(std::shared_ptr<CDataSet> element) override;
  std::shared_ptr<CDataSet> RenameToDefaultName(std::string name) override;
  bool RemoveElement(std::string name) override;
  bool RemoveById(int id) override;
  bool RenameElement(std::string oldName, std::string newName) override;
  bool UsesElementFiles() override { return false; }
  std::shared_ptr<CDataSet> NewElement(int kindId) override { return nullptr; }
  std::shared_ptr<CDataSet> NewElementFromFile(std::string path) override { return nullptr; }

  unsigned GetDataSetCount() const override { return GetElementCount(); }
  CDataSet* GetDataSetById(int id) override;
  const CDataSet* GetDataSetById(int id) const override;
  CDataSet* GetDataSetAt(unsigned position) override;
  const CDataSet* GetDataSetAt(unsigned position) const override;
  void NotifyFrameRemoved(int id) override { NotifyFrameElementRemoved(id); }
  void RemoveDataSet(int id) override { RemoveById(id); }

  // The run-time id of the data set of that name; 0 when there is none.
  int GetDataSetIdByName(const std::string& name);
};

// Presents one data set, which it does not own, to a display that expects a manager. It tells nobody
// anything: the view that owns it refreshes from its own frame hooks.
class CSingleDataSetManager : public CDataSetManager {
 public:
  explicit CSingleDataSetManager(CDataSet* dataSet) : dataSet(dataSet) {}
  unsigned GetDataSetCount() const override { return 1; }
  CDataSet* GetDataSetById(int id) override { return id == dataSet->GetId() ? dataSet : nullptr; }
  const CDataSet* GetDataSetById(int id) const override { return id == dataSet->GetId() ? dataSet : nullptr; }
  CDataSet* GetDataSetAt(unsigned position) override { return position == 0 ? dataSet : nullptr; }
  const CDataSet* GetDataSetAt(unsigned position) const override { return position == 0 ? dataSet : nullptr; }
  void RegisterHandler(CDataSetMessageHandler*) override {}
  void UnregisterHandler(CDataSetMessageHandler*) override {}

 private:
  CDataSet* dataSet;
};
