/*
 * Shows the BUFR message of a messaging service as a descriptor list with a popup menu, and places
 * that list in the messaging screen. The selector follows the chosen data set, and the group frame
 * reads through it, so a handler changes the selector or message first and then refreshes. The
 * messaging frame adds the list as a tab beside the basic text display and passes each data set
 * event to both. A screens object creates these frames for a service and is reached through a
 * registered pointer.
 */
#include "bufr/ui/wmobufr_display_frame.h"

#include <QContextMenuEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <sstream>

#include "bufr/ui/wmobufr_descriptor_bitimage_testform.h"
#include "bufr/ui/wmobufr_descriptorgroup_frame.h"
#include "bufr/wmobufr_message_file.h"
#include "bufr/wmobufr_messaging.h"
#include "bufr/wmobufr_screens.h"
#include "foundation/file_filter.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/user_interaction.h"
#include "foundation/whole_file.h"
#include "messaging/formats/ui/profile_forms.h"

namespace {
std::string BUFRFileFilter() { return MetFileIO::CFileFilterElement(".bufr", "WMO BUFR XBT file").GetFilterText(); }
}  // namespace

TWMOBUFRDisplayFrame::TWMOBUFRDisplayFrame(CWMOBUFRMessaging& messaging, CDataSetManager* manager, QWidget* parent)
    : TDisplayFrame(parent), messaging(messaging), selector(&messaging), manager(manager) {
  // The group frame keeps the address of the selector member, which ties its lifetime to this
  // object; see the destructor.
  groupFrame = new TDescriptorGroupFrame(&selector, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(groupFrame);

  PopupMenu = new QMenu(this);
  MenuItemDisplay = PopupMenu->addAction("Display...", this, [this] { MenuItemDisplayClick(); });
  MenuItemDisplaySpecial = PopupMenu->addAction("Display Special...", this, [this] { MenuItemDisplaySpecialClick(); });
  PopupMenu->addSeparator();
  MenuItemConfigureDescriptors =
      PopupMenu->addAction("Configure descriptors...", this, [this] { MenuItemConfigureDescriptorsClick(); });
  MenuItemConfigureTransmission =
      PopupMenu->addAction("Configure transmission...", this, [this] { MenuItemConfigureTransmissionClick(); });
  MenuItemResetDescriptorValues =
      PopupMenu->addAction("Reset descriptor values...", this, [this] { MenuItemResetDescriptorValuesClick(); });
  MenuItemSetDescriptorValuesFromFile = PopupMenu->addAction("Set descriptor values from .bufr file...", this, [this] {
    SetDescriptorValuesFromFile(
        SelectFileToOpen("Read data from WMO BUFR XBT file", BUFRFileFilter(), ""));
  });
  PopupMenu->addSeparator();
  MenuItemWriteBUFRFile = PopupMenu->addAction("Write to .bufr file...", this, [this] {
    WriteBUFRFile(SelectFileToSave("Save WMO BUFR XBT file", BUFRFileFilter(), ""));
  });
  MenuItemWriteDescriptorInfoFile = PopupMenu->addAction("Write to descriptor info file...", this, [this] {
    WriteDescriptorInfoFile(
        SelectFileToSave("Save WMO BUFR XBT info file",
                         MetFileIO::CFileFilterElement(".bufr.txt", "WMO BUFR XBT info file").GetFilterText(), ""));
  });
  connect(PopupMenu, &QMenu::aboutToShow, this, [this] { PopupMenuPopup(); });
}

void TWMOBUFRDisplayFrame::contextMenuEvent(QContextMenuEvent* event) {
  // popup returns at once, unlike exec, and the chosen action runs later from the event loop.
  // Accepting the event stops it from travelling on to the parent widget.
  PopupMenu->popup(event->globalPos());
  event->accept();
}

TWMOBUFRDisplayFrame::~TWMOBUFRDisplayFrame() {
  // The selector is a member and would be gone by the time QWidget deletes its children, so the
  // group frame that points to it is deleted here first.
  delete groupFrame;
  groupFrame = nullptr;
}

void TWMOBUFRDisplayFrame::RefreshAll() { groupFrame->Refresh(); }
void TWMOBUFRDisplayFrame::ShowNewRecords() { groupFrame->Refresh(); }

void TWMOBUFRDisplayFrame::SelectDataSet(int id) {
  selector.SetDataSet(id);
  groupFrame->Refresh();
}

void TWMOBUFRDisplayFrame::OnDataSetUpdated(int id) {
  // The list shows a single data set, so events for other ones need no repaint.
  if (selector.IsDataSet(id)) groupFrame->Refresh();
}

void TWMOBUFRDisplayFrame::OnDataSetChanged(int id) {
  if (selector.IsDataSet(id)) groupFrame->Refresh();
}

// Runs each time just before the menu appears, so the special entry matches the row selected at
// that moment.
void TWMOBUFRDisplayFrame::PopupMenuPopup() {
  MenuItemDisplaySpecial->setEnabled(groupFrame->SelectedHasSpecialDisplay());
}

void TWMOBUFRDisplayFrame::MenuItemDisplayClick() { groupFrame->ShowSelected(); }
void TWMOBUFRDisplayFrame::MenuItemDisplaySpecialClick() { groupFrame->ShowSelectedSpecial(); }

void TWMOBUFRDisplayFrame::MenuItemConfigureDescriptorsClick() {
  TWMOBUFRConfigurationForm form(messaging, this);
  // The dialog's result is not needed: each value editor writes to its descriptor on its own OK,
  // so closing the dialog has nothing to apply or undo.
  form.exec();
  groupFrame->Refresh();
}

void TWMOBUFRDisplayFrame::MenuItemConfigureTransmissionClick() { messaging.Configure(); }

void TWMOBUFRDisplayFrame::MenuItemResetDescriptorValuesClick() {
  // The parts are reset, never the message itself: that would leave it without parts.
  if (CWMOBUFRMessage* message = messaging.GetMessage()) message->ResetParts();
  groupFrame->Refresh();
}

// Reads the file into the descriptors of the current message. The menu passes the file dialog's
// result straight in, and an empty path ends the command silently, as does a service without a
// message.
void TWMOBUFRDisplayFrame::SetDescriptorValuesFromFile(const std::string& path) {
  if (path.empty()) return;
  CWMOBUFRMessage* message = messaging.GetMessage();
  if (!message) return;
  try {
    CWMOBUFRXBTFile file;
    // A false result is thrown as the exception whose handler names the wrong file type; anything
    // else that is thrown gets the general text.
    if (!file.ReadFile(path, message->GetDescriptors())) throw CWMOBUFRErrorNotXBTBUFRFile();
    groupFrame->Refresh();
  } catch (const CWMOBUFRErrorNotXBTBUFRFile&) {
    ::ShowMessage(WMOBUFRDisplayTexts::kNotXBTFile);
  } catch (...) {
    ::ShowMessage(WMOBUFRDisplayTexts::kUnknownError);
  }
}

// Only reads the message, so the list needs no refresh. The final catch-all matters because the
// call comes from a Qt signal, and Qt does not support exceptions passing through its signal and
// slot mechanism.
void TWMOBUFRDisplayFrame::WriteBUFRFile(const std::string& path) {
  if (path.empty()) return;
  const CWMOBUFRMessage* message = messaging.GetMessage();
  if (!message) return;
  try {
    WriteBitImageFile(path, message->GetDescriptors());
  } catch (const CWMOBUFRErrorNoOpenFile&) {
    ::ShowMessage(WMOBUFRDisplayTexts::kCannotOpen);
  } catch (...) {
    ::ShowMessage(WMOBUFRDisplayTexts::kUnknownError);
  }
}

void TWMOBUFRDisplayFrame::WriteDescriptorInfoFile(const std::string& path) {
  if (path.empty()) return;
  const CWMOBUFRMessage* message = messaging.GetMessage();
  if (!message) return;
  try {
    // The whole text is built in memory first, so an exception from WriteInfo leaves the target
    // file untouched.
    std::ostringstream lines;
    CDescriptorBitImage scratch;
    std::uint32_t level = 0;
    message->WriteInfo(lines, scratch, level);
    // Lines end with CR LF, as every text file the program writes.
    std::string text;
    // "A\nB\n" becomes "A\r\nB\r\n". Each LF gains a CR, so the lines from WriteInfo must not
    // carry one already, and the output stream must not translate line ends itself.
    for (char c : lines.str()) {
      if (c == '\n') text += '\r';
      text += c;
    }
    // The lambda reports the stream's state after writing, and a false result from WriteWholeFile
    // leads to the same message as a file that cannot be opened.
    if (!WriteWholeFile(path, [&text](std::ostream& out) { return static_cast<bool>(out.write(text.data(), static_cast<std::streamsize>(text.size()))); }))
      throw CWMOBUFRErrorNoOpenFile();
  } catch (const CWMOBUFRErrorNoOpenFile&) {
    ::ShowMessage(WMOBUFRDisplayTexts::kCannotOpen);
  } catch (...) {
    ::ShowMessage(WMOBUFRDisplayTexts::kUnknownError);
  }
}

void TWMOBUFRDisplayFrame::ShowBitImageTestForm() {
  TDescriptorBitImageTestForm form(this);
  form.exec();
}

// ---- The messaging screen

TWMOBUFRMessagingFrame::TWMOBUFRMessagingFrame(CWMOBUFRMessaging& messaging, CDataSetManager* manager, QWidget* parent)
    : TBasicTextMessagingFrame(messaging, manager, parent) {
  TabSheetDescriptors = new QWidget;
  PageControl1->insertTab(0, TabSheetDescriptors, "BUFR Descriptors");
  // Inserting at 0 moved the existing tabs along, so the messages tab is looked up by its widget
  // instead of by a fixed index.
  PageControl1->setTabText(PageControl1->indexOf(TabSheetMessages), "BUFR Image");
  PageControl1->setCurrentIndex(0);
  DisplayFrame = new TWMOBUFRDisplayFrame(messaging, manager, TabSheetDescriptors);
  auto* layout = new QVBoxLayout(TabSheetDescriptors);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(DisplayFrame);
}

TWMOBUFRMessagingFrame::~TWMOBUFRMessagingFrame() {
  // Runs ahead of the base destructor, so the display frame goes while the page control holding it
  // still exists.
  delete DisplayFrame;
  DisplayFrame = nullptr;
}

// This and the next four overrides call the base first and then the descriptor list; leaving out
// either call would let the two tabs show different states.
void TWMOBUFRMessagingFrame::RefreshAll() {
  TBasicTextMessagingFrame::RefreshAll();
  DisplayFrame->RefreshAll();
}

void TWMOBUFRMessagingFrame::ShowNewRecords() {
  TBasicTextMessagingFrame::ShowNewRecords();
  DisplayFrame->ShowNewRecords();
}

void TWMOBUFRMessagingFrame::SelectDataSet(int id) {
  TBasicTextMessagingFrame::SelectDataSet(id);
  DisplayFrame->SelectDataSet(id);
}

void TWMOBUFRMessagingFrame::OnDataSetUpdated(int id) {
  TBasicTextMessagingFrame::OnDataSetUpdated(id);
  DisplayFrame->OnDataSetUpdated(id);
}

void TWMOBUFRMessagingFrame::OnDataSetChanged(int id) {
  TBasicTextMessagingFrame::OnDataSetChanged(id);
  DisplayFrame->OnDataSetChanged(id);
}

namespace {
class CQtWMOBUFRScreens : public CWMOBUFRScreens {
 public:
  CDisplayViewFrame* CreateMessagingFrame(CWMOBUFRMessaging& service) override {
    return new TWMOBUFRMessagingFrame(service, service.GetDataSetManager());
  }
  CDisplayContainerView* CreateContainerFrame(CWMOBUFRMessaging& service) override {
    auto* container = new TVerudUvizezBasicTextMessagingContainerFrame(&service, service.GetDataSetManager());
    auto* view = new TWMOBUFRMessagingFrame(service, service.GetDataSetManager());
    // One view fills both roles, so the container's display and messaging parts are the same
    // object.
    container->SetDisplayFrame(view);
    container->SetMessagingFrame(view);
    // Starts on the first session in the collection. The check is needed because begin() of an
    // empty collection must not be dereferenced.
    if (!service.GetSessions().empty()) view->SelectDataSet(static_cast<int>(service.GetSessions().begin()->first));
    return container;
  }
};

// Registration stores this object's address, so it has static lifetime.
CQtWMOBUFRScreens bufrScreens;
}  // namespace

void RegisterWMOBUFRScreens() { SetWMOBUFRScreens(&bufrScreens); }

void UnregisterWMOBUFRScreens() {
  // Clears the pointer only while it is still this object, so screens registered later by other
  // code stay in place.
  if (GetWMOBUFRScreens() == &bufrScreens) SetWMOBUFRScreens(nullptr);
}
