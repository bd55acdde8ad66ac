#pragma once
#include <cstdint>
#include <string>

// Where the program keeps its files. The base folder is a folder named after the program title in the
// documents folder; "log/", "data/", "config/" and the per-service folders lie in it, "help/" lies beside the
// executable. Nothing is cached: every call asks again. Folder texts end with "/".

// The two documents folders are the shell's special folders by id: the desktop here has no such id lookup,
// so each getter finds its own folder.
// The documents folder shared by all users: none on this system (an empty text).
std::string GetCommonDocumentsFolder();
// The user's documents folder: XDG_DOCUMENTS_DIR, else its line in ~/.config/user-dirs.dirs, else
// ~/Documents.
std::string GetMyDocumentsFolder();
// The running executable's full path; empty when the system cannot tell.
std::string GetProgramPath();
// The executable's file title, unless a title was set with SetProgramTitle.
std::string GetProgramTitle();
// Overrides the program title (tests); an empty text returns to the executable's title.
void SetProgramTitle(const std::string& title);
std::string GetProgramFolder();
std::string GetBaseFolder();
std::string GetLogFolder();
std::string GetDataFolder();
std::string GetConfigFolder();
// Base folder, the name, and "/" unless the name ends with one.
std::string GetBaseSubFolder(const std::string& name);
std::string GetHelpFolder();
// Size in bytes of a regular file; 0 when it cannot be opened or is a folder.
std::uint64_t GetFileSize(const std::string& path);
// The program's version text for the logs and the about box.
std::string GetProgramFileVersion();
