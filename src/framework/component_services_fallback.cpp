// Stand-ins for foundation services that have not landed yet.
#include <filesystem>
#include <functional>
#include <system_error>

#include "framework/component_services.h"
#include "platform/system.h"

namespace ComponentServices {

namespace fs = std::filesystem;

// Joined without a separator, so DocumentsFolder has to end with "/".
std::string GetConfigFolder() { return platform::DocumentsFolder() + "Pelagon/config/"; }

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  std::string p = path;
  // One closing slash is dropped, so "a/b/" is looked up as "a/b"; the length check keeps the root
  // "/" from becoming empty.
  if (p.size() > 1 && p.back() == '/') p.pop_back();
  std::error_code ec;
  return fs::exists(p, ec);
}

bool FolderExists(const std::string& path) { return FileExists(path); }

void ListFilesInFolder(std::list<std::string>& paths, const std::string& folder) {
  std::string base = folder;
  if (base.empty() || base.back() != '/') base += '/';
  std::error_code ec;
  // The error-code forms keep an unreadable folder from throwing: the loop just ends, and paths
  // keeps whatever was appended so far.
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate error code, so that a failed check on one entry does not end the whole listing.
    std::error_code ec2;
    if (it->is_directory(ec2)) continue;
    paths.push_back(base + it->path().filename().string());
  }
}

std::string GetFileTitle(const std::string& path) {
  std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
  // Only the last dot splits, and the folder is already cut off: "a.b/T5.1.cfg" gives "T5.1".
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

void DeleteFileAtPath(const std::string& path) {
  std::error_code ec;
  // With the error code a file that is missing or cannot be removed passes silently instead of
  // throwing.
  fs::remove(path, ec);
}

UserAnswers& Answers() {
  // Created on first use, so it is ready even for code that runs during static initialisation.
  static UserAnswers answers;
  return answers;
}

void ShowMessage(const std::string& text) {
  if (Answers().showMessage) Answers().showMessage(text);
}
bool AskYesNo(const std::string& text) { return Answers().askYesNo ? Answers().askYesNo(text) : false; }
std::string InputText(const std::string& caption, const std::string& prompt, const std::string& text) {
  // Without a scripted answer the suggested text counts as confirmed.
  return Answers().inputText ? Answers().inputText(caption, prompt, text) : text;
}
std::string SelectFolder(const std::string& caption, const std::string& startFolder) {
  return Answers().selectFolder ? Answers().selectFolder(caption, startFolder) : std::string();
}

}  // namespace ComponentServices
