#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "framework/screen_registry.h"
#include "framework/system_navigator.h"

namespace MetFileIO {
class CFileReader;
}

// The base of every configurable component: a name, a run-time id, its settings records, one window (a
// frame shown in a host form or inside a parent control) and the node behaviour the navigator asks of it.
class CSystemElement : public CSystemNavigatorElement {
 public:
  CSystemElement();
  explicit CSystemElement(const std::string& name);
  ~CSystemElement() override;
  CSystemElement(const CSystemElement&) = delete;
  CSystemElement& operator=(const CSystemElement&) = delete;

  // Navigator node.
  void ShowPopupMenu() override {}
  void ShowChildPopupMenu(CSystemNavigatorElement* child) override {}
  void OnOpen() override { Show(); }
  void OnDoubleClick() override {}
  std::string GetCaption() override;

  virtual void OnCreated() {}
  virtual void CloseWindow();
  virtual bool EditInDialog() { return false; }
  virtual void ShowInParent(CScreenParent* parent);
  virtual void Show();
  virtual void ShowFillingWorkspace();
  virtual bool Configure() { return false; }
  virtual void WriteTo(std::ostream& stream);
  virtual void ReadFrom(std::istream& stream);
  virtual void LoadFromFile(std::string path);
  virtual void LoadFromFileRegistered(std::string path);
  virtual void RegisterElements(MetFileIO::CFileReader& reader);
  virtual std::string GetFileExtension() { return ".cfg"; }
  virtual std::string GetTypeName() { return "System Element"; }
  virtual std::string GetDefaultName() { return GetTypeName(); }
  virtual CElementFrame* CreateFrame();
  virtual CElementFrame* CreateAlternateFrame() { return CreateFrame(); }
  virtual CElementHostForm* CreateHostForm();
  virtual void AddToNavigator(CSystemNavigator* navigator) {}
  virtual void SetName(std::string name);
  virtual void SetCaption(std::string text);
  virtual void SetWindowTitle(std::string text);
  virtual std::string GetName() const { return name; }
  virtual std::string GetWindowTitle();

  std::int32_t GetId() const { return id; }

  static void UseAlternateFrames(bool on) { alternateFrames = on; }
  CElementFrame* CreateCurrentFrame() { return alternateFrames ? CreateAlternateFrame() : CreateFrame(); }

  void ShowFrameInHostForm(CElementFrame* frame, DefaultPlacement placement);
  void ShowFrameIn(CElementFrame* frame, CScreenParent* parent);
  void BringWindowToFront();
  void DestroyWindow();
  void SaveWindowPlacement();
  void GetWindowPlacement(std::int32_t& left, std::int32_t& top, std::int32_t& width, std::int32_t& height) const;
  bool HasNoWindowPlacement() const;
  bool IsWindowOpen() const { return windowOpen; }
  CElementFrame* GetFrame() const { return frame; }
  CElementHostForm* GetHostForm() const { return hostForm; }

  void NotifyFrameUpdated();
  void RefreshFrame();
  void NotifyFrameElementAdded(CSystemElement* element);
  void NotifyFrameElementRemoved(int id);

  // Whether the last LoadFromFile opened its file and found a record that this element registered.
  // Managers use it so that an unreadable file is never written over with defaults.
  bool LastLoadSucceeded() const { return lastLoadSucceeded; }

 protected:
  // The frame kind for the screen registry; subclasses with views of their own name theirs.
  CElementFrame* CreateRegisteredFrame(const std::string& kind) { return CScreenRegistry::CreateFrame(kind, this); }
  void SetLastLoadSucceeded(bool ok) { lastLoadSucceeded = ok; }

 private:
  void ShowInHostForm(DefaultPlacement placement);

  std::string name;
  std::string captionText;
  std::string windowTitleText;
  std::int32_t id;
  bool windowOpen = false;
  std::int32_t left = -1;
  std::int32_t top = -1;
  std::int32_t width = -1;
  std::int32_t height = -1;
  CElementFrame* frame = nullptr;
  CElementHostForm* hostForm = nullptr;
  bool lastLoadSucceeded = false;

  static std::int32_t elementCounter;
  static bool alternateFrames;
};

// Creates or truncates the file and writes the element's records into it; false when it could not be
// written completely.
bool WriteSystemElementFile(CSystemElement& element, const std::string& path);
