/*
 * Holds one process-wide set of factories, through which the core gets frames, host forms, dialogs
 * and menus without knowing the classes behind them. Screens register first and the core asks
 * later; a creation call that finds no factory answers null, which callers must take as "no
 * window".
 */
#include "framework/screen_registry.h"

#include <map>

namespace {
// GUI thread only, like everything that shows a screen.
struct Registry {
  std::map<std::string, CScreenRegistry::FrameFactory> frames;
  CScreenRegistry::HostFormFactory hostForm;
  CScreenRegistry::NewElementDialogFactory newElementDialog;
  std::shared_ptr<CPopupMenuPresenter> popupMenus;
};

// Built on the first call, so a registration made during static initialisation already finds it.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}
}  // namespace

void CScreenRegistry::RegisterFrame(const std::string& kind, FrameFactory factory) {
  TheRegistry().frames[kind] = std::move(factory);
}

CElementFrame* CScreenRegistry::CreateFrame(const std::string& kind, CSystemElement* element) {
  auto& frames = TheRegistry().frames;
  auto it = frames.find(kind);
  // An empty factory counts as none, since calling an empty std::function would throw.
  return it == frames.end() || !it->second ? nullptr : it->second(element);
}

void CScreenRegistry::SetHostFormFactory(HostFormFactory factory) { TheRegistry().hostForm = std::move(factory); }

CElementHostForm* CScreenRegistry::CreateHostForm(CSystemElement* element) {
  auto& factory = TheRegistry().hostForm;
  return factory ? factory(element) : nullptr;
}

void CScreenRegistry::SetNewElementDialogFactory(NewElementDialogFactory factory) {
  TheRegistry().newElementDialog = std::move(factory);
}

std::unique_ptr<CNewElementDialog> CScreenRegistry::CreateNewElementDialog() {
  auto& factory = TheRegistry().newElementDialog;
  return factory ? factory() : nullptr;
}

void CScreenRegistry::SetPopupMenuPresenter(std::shared_ptr<CPopupMenuPresenter> presenter) {
  TheRegistry().popupMenus = std::move(presenter);
}

// The registry keeps its share; the caller gets a bare pointer and must not delete it.
CPopupMenuPresenter* CScreenRegistry::GetPopupMenuPresenter() { return TheRegistry().popupMenus.get(); }

void CScreenRegistry::Clear() { TheRegistry() = Registry(); }
