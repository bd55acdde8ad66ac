#pragma once
#include <optional>
#include <string>

#include "foundation/user_interaction.h"

// The Qt implementations of the core's message boxes, questions, input boxes, folder choice and document
// opening. Installed for the object's lifetime (the previous implementations come back afterwards); the
// application holds one from start-up to shut-down.
class CQtUserInteraction final : public CDialogInterface, public CShellInterface {
 public:
  CQtUserInteraction();
  ~CQtUserInteraction() override;
  CQtUserInteraction(const CQtUserInteraction&) = delete;
  CQtUserInteraction& operator=(const CQtUserInteraction&) = delete;

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool AskOkCancel(const std::string& text) override;
  bool Confirm(const std::string& text) override;
  bool AskYesNoOrDontAsk(const std::string& text, const std::string& valueName) override;
  std::optional<std::string> InputQuery(const std::string& caption, const std::string& prompt,
                                        const std::string& text) override;
  std::string SelectFolder(const std::string& title) override;
  std::string SelectFolderFrom(const std::string& title, const std::string& startFolder) override;
  void MinimizeMainForm() override;

  // Hands the document to the desktop as a file URL; the desktop's program starts in the working folder.
  bool OpenDocument(const std::string& path, const std::string& workingFolder) override;

 private:
  CDialogInterface* previousDialogs_;
  CShellInterface* previousShell_;
};
