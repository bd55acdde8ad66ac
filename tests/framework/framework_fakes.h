/*
 * Gives framework tests a small element kind, a manager for it and a user who answers from a
 * script. The manager creates elements by kind or by file extension, and an element stores one
 * integer after the base class's records, so tests can check saving and loading by value or by
 * byte. A ScriptedUser takes over the dialog interface while it exists, answers from its public
 * fields and keeps what it was asked. Switches and counters are public, so a test sets and reads
 * them directly.
 */
#pragma once
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/met_file_io.h"
#include "foundation/user_interaction.h"
#include "framework/navigable_system_component.h"
#include "support/record_bytes.h"
#include "support/text_lines.h"
#include "framework/system_element.h"

// An element kind with one setting of its own.
class CTestElement : public CSystemElement {
 public:
  CTestElement() = default;
  explicit CTestElement(const std::string& name) : CSystemElement(name) {}
  std::string GetTypeName() override { return "Test Element"; }
  std::string GetFileExtension() override { return ".testelem"; }
  void WriteTo(std::ostream& stream) override {
    // The base records come first: a test compares a whole element file byte for byte, with
    // TESTVALUE_ as its last record.
    CSystemElement::WriteTo(stream);
    MetFileIO::WriteElement<int>(stream, value, "TESTVALUE_");
  }
  void ReadFrom(std::istream& stream) override {
    CSystemElement::ReadFrom(stream);
    MetFileIO::CFileReader reader;
    reader.AddElement<int>("TESTVALUE_", &value);
    reader.Read(stream);
  }
  bool Configure() override {
    ++configured;
    return true;
  }
  int value = 0;
  int configured = 0;
};

class CTestManager : public CNavigableSystemComponent<CTestElement> {
 public:
  // The base receives the address of ownNavigator before that member is constructed, so it may
  // keep the pointer but not use it during construction. The menus are built in the body, when all
  // members exist.
  explicit CTestManager(CSystemNavigator* navigator = nullptr) : CNavigableSystemComponent(navigator ? navigator : &ownNavigator) {
    parentMenu.Build();
    childMenu.Build();
  }
  std::shared_ptr<CTestElement> NewElement(int kindId) override {
    lastKind = kindId;
    return kindId == 1 ? std::make_shared<CTestElement>() : nullptr;
  }
  std::shared_ptr<CTestElement> NewElementFromFile(std::string path) override {
    const std::string ext = ".testelem";
    // The size check comes first because the unsigned subtraction would wrap for a short path. For
    // a.testelem the 9 characters from index 1 match; the last 9 of a.testelem2 do not.
    if (path.size() < ext.size() || path.compare(path.size() - ext.size(), ext.size(), ext) != 0) return nullptr;
    return std::make_shared<CTestElement>();
  }
  void GetTypes(CNewElementDialog& form) override {
    if (offerKinds) form.AddType("Test Element", 1);
  }
  bool Configure() override {
    ++configured;
    return true;
  }
  CPopupMenu* GetParentMenu() override { return &parentMenu; }
  CPopupMenu* GetChildMenu() override { return &childMenu; }
  bool UsesElementFiles() override { return usesElementFiles; }

  std::vector<std::string> Names() {
    std::vector<std::string> names;
    GetElementNames(names);
    return names;
  }
  std::vector<std::string> Order() { return {GetDisplayOrder().begin(), GetDisplayOrder().end()}; }

  bool offerKinds = true;
  bool usesElementFiles = true;
  int lastKind = 0;
  int configured = 0;

 private:
  CSystemNavigator ownNavigator;
  CDefaultParentPopupMenu<CTestElement> parentMenu{this};
  CDefaultChildPopupMenu<CTestElement> childMenu{this};
};

// Scripted answers of the user; records every question and message.
struct ScriptedUser : CDialogInterface {
  // The earlier interface is kept and put back by the destructor, so nested users must end in
  // reverse order.
  ScriptedUser() { previous = SetDialogInterface(this); }
  ~ScriptedUser() override { SetDialogInterface(previous); }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    return yes;
  }
  bool AskOkCancel(const std::string& text) override { return AskYesNo(text); }
  bool AskYesNoOrDontAsk(const std::string& text, const std::string&) override { return AskYesNo(text); }
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& text) override {
    // Recorded before the answer is chosen, so a cancelled box is listed too. An empty typed list
    // means Cancel, while an empty string in it means OK with nothing entered.
    inputs.push_back(caption + "|" + prompt + "|" + text);
    if (typed.empty()) return std::nullopt;
    std::string next = typed.front();
    typed.erase(typed.begin());
    return next;
  }
  std::string SelectFolder(const std::string&) override { return folder; }
  std::string SelectFolderFrom(const std::string&, const std::string& start) override {
    startFolders.push_back(start);
    return folder;
  }
  void MinimizeMainForm() override {}

  CDialogInterface* previous = nullptr;
  bool yes = true;
  std::vector<std::string> typed;
  std::string folder;
  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::vector<std::string> inputs;
  std::vector<std::string> startFolders;
};

inline std::string ReadFileBytes(const std::string& path) { return ReadWholeFile(path); }

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

