#pragma once
#include <QMenu>
#include <QWidget>

#include "bufr/wmobufr_descriptorgroup_selector.h"
#include "displays/ui/display_frame.h"
#include "messaging/ui/basictext_frame.h"

class CDataSetManager;
class CWMOBUFRMessaging;
class TDescriptorGroupFrame;

namespace WMOBUFRDisplayTexts {
inline constexpr const char* kCannotOpen = "File cannot be opened";
inline constexpr const char* kUnknownError = "File cannot be opened or read - unknown error";
inline constexpr const char* kNotXBTFile =
    "Error - XBT data cannot be read in.\n\nThe file is probably not a BUFR message\ncontaining data for only the XBT drops";
}  // namespace WMOBUFRDisplayTexts

// The "BUFR Descriptors" page: the descriptors of the current drop's message (or of the service's default
// message when no drop is current) with the commands that edit, reset, load and write the service's message.
class TWMOBUFRDisplayFrame : public TDisplayFrame {
  Q_OBJECT

 public:
  TWMOBUFRDisplayFrame(CWMOBUFRMessaging& messaging, CDataSetManager* manager, QWidget* parent = nullptr);
  ~TWMOBUFRDisplayFrame() override;

  void RefreshAll() override;
  void ShowNewRecords() override;
  void ApplyConfiguration() override {}
  void SelectDataSet(int id) override;
  void OnDataSetUpdated(int id) override;
  void OnDataSetChanged(int id) override;

  // The menu commands; the file commands take the path the dialog would give (empty: cancelled).
  void MenuItemDisplayClick();
  void MenuItemDisplaySpecialClick();
  void MenuItemConfigureDescriptorsClick();
  void MenuItemConfigureTransmissionClick();
  void MenuItemResetDescriptorValuesClick();
  void SetDescriptorValuesFromFile(const std::string& path);
  void WriteBUFRFile(const std::string& path);
  void WriteDescriptorInfoFile(const std::string& path);
  void ShowBitImageTestForm();
  void PopupMenuPopup();

  TDescriptorGroupFrame* GetGroupFrame() const { return groupFrame; }
  CWMOBUFRSessionDescriptorGroupSelector& GetSelector() { return selector; }

  QMenu* PopupMenu;
  QAction *MenuItemDisplay, *MenuItemDisplaySpecial, *MenuItemConfigureDescriptors, *MenuItemConfigureTransmission,
      *MenuItemResetDescriptorValues, *MenuItemSetDescriptorValuesFromFile, *MenuItemWriteBUFRFile,
      *MenuItemWriteDescriptorInfoFile;

 protected:
  // The page's menu: a right click anywhere on the page, list, button or label, opens it.
  void contextMenuEvent(QContextMenuEvent* event) override;

  CWMOBUFRMessaging& messaging;

 private:
  CWMOBUFRSessionDescriptorGroupSelector selector;
  CDataSetManager* manager;
  TDescriptorGroupFrame* groupFrame;
};

// The screen of a BUFR-built service: the message screen with the "BUFR Descriptors" page first.
class TWMOBUFRMessagingFrame : public TBasicTextMessagingFrame {
  Q_OBJECT

 public:
  TWMOBUFRMessagingFrame(CWMOBUFRMessaging& messaging, CDataSetManager* manager, QWidget* parent = nullptr);
  ~TWMOBUFRMessagingFrame() override;

  void RefreshAll() override;
  void ShowNewRecords() override;
  void SelectDataSet(int id) override;
  void OnDataSetUpdated(int id) override;
  void OnDataSetChanged(int id) override;

  QWidget* TabSheetDescriptors;
  TWMOBUFRDisplayFrame* DisplayFrame;
};

void RegisterWMOBUFRScreens();
void UnregisterWMOBUFRScreens();
