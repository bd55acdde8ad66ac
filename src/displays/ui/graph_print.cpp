/*
 * Finds the print module's entry point by joining the folder that was set, or the program's own,
 * with the module's file name.
 */
#include "displays/ui/graph_print.h"

#include <mutex>

#include "platform/shared_module.h"
#include "platform/system.h"

namespace {

std::mutex g_graphPrintFolderLock;
std::string g_graphPrintFolder;

}  // namespace

TGraphPrintEntry LoadGraphPrintEntry(std::string& error) {
  std::string folder;
  {
    // The lock covers just the copy of the folder, so loading the module does not hold it.
    std::lock_guard<std::mutex> guard(g_graphPrintFolderLock);
    folder = g_graphPrintFolder.empty() ? platform::ExecutableFolder() : g_graphPrintFolder;
  }
  return reinterpret_cast<TGraphPrintEntry>(
      platform::LoadModuleSymbol(folder + kGraphPrintModuleName, kGraphPrintEntryName, error));
}

void SetGraphPrintModuleFolder(const std::string& folder) {
  std::lock_guard<std::mutex> guard(g_graphPrintFolderLock);
  g_graphPrintFolder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}
