/*
 * Puts the SEAS 2000 binary services on the BUFR screens: a descriptor page whose two file
 * commands work on ".bin" files, a messaging screen that carries this page, and the object through
 * which the core creates both. A menu command asks for a path and hands it to the method that
 * reads or writes the service's own message, not a drop's. The core reaches these screens only
 * between the register and unregister calls at the end.
 */
#include "seas2000/ui/seas2000_binary_display_frame.h"

#include <QLayout>
#include <cstdio>

#include "bufr/ui/wmobufr_descriptorgroup_frame.h"
#include "foundation/file_filter.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/user_interaction.h"
#include "messaging/formats/ui/profile_forms.h"
#include "seas2000/seas2000_binary_file.h"

TSEAS2000BinaryDisplayFrame::TSEAS2000BinaryDisplayFrame(CSEAS2000BinaryMessaging& service, CDataSetManager* manager,
                                                         QWidget* parent)
    : TWMOBUFRDisplayFrame(service, manager, parent), service(service) {
  // The two file commands are the BUFR page's items with the binary format's own captions and handlers.
  MenuItemSetDescriptorValuesFromFile->disconnect();
  MenuItemSetDescriptorValuesFromFile->setText("Set descriptor values from .bin file...");
  connect(MenuItemSetDescriptorValuesFromFile, &QAction::triggered, this,
          [this] { MenuItemSetDescriptorValuesFromFileClick(); });
  // Qt runs every slot connected to a signal, so a handler connected earlier would run on the same
  // click, beside the one connected below.
  MenuItemWriteBUFRFile->disconnect();
  MenuItemWriteBUFRFile->setText("Write to .bin file...");
  connect(MenuItemWriteBUFRFile, &QAction::triggered, this, [this] { MenuItemWriteBUFRFileClick(); });
}

std::string TSEAS2000BinaryDisplayFrame::FileFilter() {
  MetFileIO::CFileFilterElement element;
  element.SetExtension("bin");
  element.SetDescription(SEAS2000BinaryDisplayTexts::kFileDescription);
  MetFileIO::CFileFilter filter;
  filter.Add(element);
  return filter.GetDialogFilter();
}

// With one-digit types the text is well below 200 bytes; snprintf would cut a longer one short.
std::string TSEAS2000BinaryDisplayFrame::TypeMismatchText(int fileType, int serviceType) {
  char text[200];
  std::snprintf(text, sizeof text,
                "File contains a \"type %d\" binary XBT message.\n\nThis type of messaging works with the \"type %d\" "
                "binary XBT messages.",
                fileType, serviceType);
  return text;
}

void TSEAS2000BinaryDisplayFrame::MenuItemSetDescriptorValuesFromFileClick() {
  SetDescriptorValuesFromBinFile(SelectFileToOpen(SEAS2000BinaryDisplayTexts::kOpenTitle, FileFilter(), ""));
}

void TSEAS2000BinaryDisplayFrame::MenuItemWriteBUFRFileClick() {
  WriteBinFile(SelectFileToSave(SEAS2000BinaryDisplayTexts::kSaveTitle, FileFilter(), ""));
}

// Reads into a local group first, so an unreadable file or one of the other type leaves the
// service's message as it was. An empty path ends the command without a message.
void TSEAS2000BinaryDisplayFrame::SetDescriptorValuesFromBinFile(const std::string& path) {
  if (path.empty()) return;
  CWMOBUFRMessage* message = service.GetMessage();
  if (!message) return;
  CSEAS2000BinaryXBTFile file;
  CDescriptorGroup group;
  if (!file.ReadFile(path, group)) {
    ::ShowMessage(WMOBUFRDisplayTexts::kUnknownError);
    return;
  }
  // The two types have different descriptor lists: a type 1 file opened in the type 2 service
  // stops here, before its group can reach the message.
  if (file.GetMessageType() != service.GetMessageType()) {
    ::ShowMessage(TypeMismatchText(file.GetMessageType(), service.GetMessageType()));
    return;
  }
  message->GetDescriptors().Assign(group);
  GetGroupFrame()->Refresh();
}

void TSEAS2000BinaryDisplayFrame::WriteBinFile(const std::string& path) {
  if (path.empty()) return;
  const CWMOBUFRMessage* message = service.GetMessage();
  if (!message) return;
  // A file that cannot be written throws CWMOBUFRErrorNoOpenFile out of the command; the program's exception
  // display reports it.
  WriteBitImageFile(path, message->GetDescriptors());
}

// ---- The messaging screen

TSEAS2000BinaryMessagingFrame::TSEAS2000BinaryMessagingFrame(CSEAS2000BinaryMessaging& service,
                                                             CDataSetManager* manager, QWidget* parent)
    : TWMOBUFRMessagingFrame(service, manager, parent) {
  // The descriptor page the BUFR screen made gives way to the binary format's.
  QLayout* layout = TabSheetDescriptors->layout();
  // The old page leaves the layout before it is deleted, and DisplayFrame is then pointed at the
  // new page, because code that uses that pointer would otherwise reach a deleted widget.
  layout->removeWidget(DisplayFrame);
  delete DisplayFrame;
  BinaryDisplayFrame = new TSEAS2000BinaryDisplayFrame(service, manager, TabSheetDescriptors);
  DisplayFrame = BinaryDisplayFrame;
  layout->addWidget(DisplayFrame);
}

namespace {
class CQtSEAS2000BinaryScreens : public CSEAS2000BinaryScreens {
 public:
  CDisplayViewFrame* CreateDisplayFrame(CSEAS2000BinaryMessaging& service) override {
    return new TSEAS2000BinaryDisplayFrame(service, service.GetDataSetManager());
  }
  CDisplayContainerView* CreateContainerFrame(CSEAS2000BinaryMessaging& service) override {
    auto* container = new TVerudUvizezBasicTextMessagingContainerFrame(&service, service.GetDataSetManager());
    auto* view = new TSEAS2000BinaryMessagingFrame(service, service.GetDataSetManager());
    // One view fills both roles of the container.
    container->SetDisplayFrame(view);
    container->SetMessagingFrame(view);
    // Opens on the first session's data set, the map key being its id; with no sessions, begin()
    // must not be dereferenced.
    if (!service.GetSessions().empty()) view->SelectDataSet(static_cast<int>(service.GetSessions().begin()->first));
    return container;
  }
};

// Static because registration keeps only its address, which must stay valid while the core may
// call it.
CQtSEAS2000BinaryScreens seas2000BinaryScreens;
}  // namespace

void RegisterSEAS2000BinaryScreens() { SetSEAS2000BinaryScreens(&seas2000BinaryScreens); }

// Clears the registration only while it is still this object, so screens registered later by
// others stay in place.
void UnregisterSEAS2000BinaryScreens() {
  if (GetSEAS2000BinaryScreens() == &seas2000BinaryScreens) SetSEAS2000BinaryScreens(nullptr);
}
