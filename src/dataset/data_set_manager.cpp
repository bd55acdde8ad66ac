/*
 * Keeps the data sets and tells registered handlers and the frame when one is added, renamed,
 * updated, changed or removed. Sets post their news as messages; HandleMessage turns each into a
 * handler call or a removal. Additions, renames and removals made directly on the manager notify
 * from the overrides themselves, around the call to the base class that does the work. Handlers
 * get just an id and look the set up, so the order of notice and removal matters.
 */
#include "dataset/data_set_manager.h"

#include <algorithm>
#include <iterator>
#include <vector>

// ---- CDataSetManagerImpl

void CDataSetManagerImpl::RegisterHandler(CDataSetMessageHandler* handler) {
  // Registering twice has no effect, so a handler hears each event once and one unregister is
  // enough.
  if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) handlers.push_back(handler);
}

void CDataSetManagerImpl::UnregisterHandler(CDataSetMessageHandler* handler) {
  auto it = std::find(handlers.begin(), handlers.end(), handler);
  if (it != handlers.end()) handlers.erase(it);
}

void CDataSetManagerImpl::NotifyHandlers(void (CDataSetMessageHandler::*operation)(int), int id) {
  // Walks a copy because a handler may register or unregister others while it is called, which
  // could invalidate iterators into the live list. Those added meanwhile do not hear this event.
  const std::vector<CDataSetMessageHandler*> snapshot(handlers.begin(), handlers.end());
  for (CDataSetMessageHandler* handler : snapshot) {
    // Skips a handler that left during this round: its pointer in the copy may no longer be valid.
    if (std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) continue;
    (handler->*operation)(id);
  }
}

void CDataSetManagerImpl::NotifyHandlersAdded(int id) { NotifyHandlers(&CDataSetMessageHandler::OnDataSetAdded, id); }
void CDataSetManagerImpl::NotifyHandlersRemoved(int id) {
  NotifyHandlers(&CDataSetMessageHandler::OnDataSetRemoved, id);
}
void CDataSetManagerImpl::NotifyHandlersUpdated(int id) {
  NotifyHandlers(&CDataSetMessageHandler::OnDataSetUpdated, id);
}
void CDataSetManagerImpl::NotifyHandlersChanged(int id) {
  NotifyHandlers(&CDataSetMessageHandler::OnDataSetChanged, id);
}

void CDataSetManagerImpl::HandleMessage(std::uint32_t message, std::uint32_t wParam, std::int32_t lParam) {
  // Undoes the cast to unsigned made in PostToManager; lParam is not used.
  const int id = static_cast<int>(wParam);
  switch (message) {
    case kDataSetUpdatedMessage:
      NotifyHandlersUpdated(id);
      NotifyFrameRemoved(id);
      break;
    case kDataSetChangedMessage:
      NotifyHandlersChanged(id);
      NotifyFrameRemoved(id);
      break;
    case kDataSetRemoveMessage:
      RemoveDataSet(id);
      break;
    default:
      break;
  }
}

// ---- CNavigableDataSetManager

CNavigableDataSetManager::CNavigableDataSetManager(CSystemNavigator* navigator)
    : CNavigableSystemComponent<CDataSet>(navigator) {}

std::shared_ptr<CDataSet> CNavigableDataSetManager::AddElement(std::shared_ptr<CDataSet> element) {
  std::shared_ptr<CDataSet> added = CNavigableSystemComponent<CDataSet>::AddElement(element);
  if (added) {
    NotifyFrameElementAdded(added.get());
    NotifyHandlersAdded(added->GetId());
    // Does nothing for a set that already has a target: it goes on posting to the manager that
    // added it first.
    added->SetManagerTarget(GetToken());
  }
  return added;
}

std::shared_ptr<CDataSet> CNavigableDataSetManager::RenameToDefaultName(std::string name) {
  std::shared_ptr<CDataSet> result = CNavigableSystemComponent<CDataSet>::RenameToDefaultName(name);
  if (result) {
    NotifyFrameElementAdded(result.get());
    NotifyHandlersUpdated(result->GetId());
  }
  return result;
}

bool CNavigableDataSetManager::RemoveElement(std::string name) {
  if (!NameExists(name)) return false;
  const int id = GetDataSetIdByName(name);
  // Handlers hear of it while the set is still held, so they can look it up by id and let go of
  // it.
  NotifyHandlersRemoved(id);
  // The qualified call goes past this class's own RemoveById, which would notify the handlers a
  // second time.
  if (!CNavigableSystemComponent<CDataSet>::RemoveById(id)) return false;
  NotifyFrameElementRemoved(id);
  return true;
}

bool CNavigableDataSetManager::RemoveById(int id) {
  if (!NameExists(GetElementName(id))) return false;
  NotifyHandlersRemoved(id);
  if (!CNavigableSystemComponent<CDataSet>::RemoveById(id)) return false;
  NotifyFrameElementRemoved(id);
  return true;
}

bool CNavigableDataSetManager::RenameElement(std::string oldName, std::string newName) {
  bool ok = CNavigableSystemComponent<CDataSet>::RenameElement(oldName, newName);
  if (ok) {
    if (std::shared_ptr<CDataSet> renamed = FindByName(newName)) {
      NotifyFrameElementAdded(renamed.get());
      // The data set stays in the manager: its receivers redraw it under the new name.
      NotifyHandlersChanged(renamed->GetId());
    }
  }
  return ok;
}

CDataSet* CNavigableDataSetManager::GetDataSetById(int id) { return FindById(id).get(); }

const CDataSet* CNavigableDataSetManager::GetDataSetById(int id) const {
  for (auto it = BeginConst(); it != EndConst(); ++it)
    if ((*it)->GetId() == id) return it->get();
  return nullptr;
}

CDataSet* CNavigableDataSetManager::GetDataSetAt(unsigned position) {
  // Checked before stepping, since std::next past the end is undefined: with three sets, positions
  // 0 to 2 are served and 3 gives null.
  if (position >= GetElementCount()) return nullptr;
  return std::next(Begin(), position)->get();
}

const CDataSet* CNavigableDataSetManager::GetDataSetAt(unsigned position) const {
  if (position >= GetElementCount()) return nullptr;
  return std::next(BeginConst(), position)->get();
}

int CNavigableDataSetManager::GetDataSetIdByName(const std::string& name) {
  std::shared_ptr<CDataSet> dataSet = FindByName(name);
  // An unknown name gives 0, so callers that need certainty check NameExists first, as
  // RemoveElement does.
  return dataSet ? dataSet->GetId() : 0;
}
