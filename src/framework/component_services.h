#pragma once
#include <functional>
#include <list>
#include <string>

// What the element managers need of the file system and of the user, in one place.
namespace ComponentServices {

std::string GetConfigFolder();
bool FolderExists(const std::string& path);
bool FileExists(const std::string& path);
void ListFilesInFolder(std::list<std::string>& paths, const std::string& folder);
std::string GetFileTitle(const std::string& path);
void DeleteFileAtPath(const std::string& path);

// The file name (without folder and extension) under which an element name is stored; empty when the name
// cannot be stored at all. Names the system gives itself ("T5/20") are made safe here.
std::string ElementFileName(const std::string& name);
// The element name that a file title stands for (the reverse of ElementFileName).
std::string ElementNameOfFile(const std::string& fileTitle);
// Why a name that the operator typed cannot be an element name; empty when it can.
std::string RefusedNameReason(const std::string& name);

void ShowMessage(const std::string& text);
bool AskYesNo(const std::string& text);
std::string InputText(const std::string& caption, const std::string& prompt, const std::string& text);
std::string SelectFolder(const std::string& caption, const std::string& startFolder);

// The user's answers until the display environment is there; tests script them.
struct UserAnswers {
  std::function<void(const std::string&)> showMessage;
  std::function<bool(const std::string&)> askYesNo;
  std::function<std::string(const std::string&, const std::string&, const std::string&)> inputText;
  std::function<std::string(const std::string&, const std::string&)> selectFolder;
};
UserAnswers& Answers();

}  // namespace ComponentServices
