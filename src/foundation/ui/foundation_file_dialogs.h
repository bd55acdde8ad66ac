#pragma once
#include <string>
#include <vector>

#include <QStringList>

class QFileDialog;

// The folder from which files were last opened through SelectFilesToOpen (ending with "/"); empty until then.
// The open and save dialogs start there. Kept for the run only.
extern std::string LastDialogFolder;

// Lets the operator choose several files; their paths are appended to the list. False when cancelled (the list and
// LastDialogFolder are then unchanged). The filter is the dialog filter text "description|pattern|...".
bool SelectFilesToOpen(std::string title, std::vector<std::string>& files, std::string filter);
// The chosen file, or an empty text when cancelled. The file name may be empty.
std::string SelectFileToOpen(std::string title, std::string filter, std::string fileName);
// The chosen file, or an empty text when cancelled. No extension is added and nothing is asked about an existing
// file. The suggested path may be empty.
std::string SelectFileToSave(std::string title, std::string filter, std::string suggestedPath);

namespace FoundationUi {

// The dialog filter text as Qt name filters, one per file type, in order.
QStringList DialogNameFilters(const std::string& filter);
// A modal file dialog of ours with title and filter set.
void PrepareFileDialog(QFileDialog& dialog, const std::string& title, const std::string& filter);
// Initial folder and file name of a save dialog from a suggested path (may be empty).
void PresetSaveDialog(QFileDialog& dialog, const std::string& suggestedPath);
// The file type chosen in the dialog, counted from 0 in the order of its name filters; -1 when none.
qsizetype SelectedTypeIndex(const QFileDialog& dialog);
// The dialog's chosen file as a path; empty when it reports none.
std::string ChosenFile(const QFileDialog& dialog);

}  // namespace FoundationUi
