#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The screens as the core sees them. The core owns these interfaces; the Qt screens implement them and
// register their factories at start-up, tests register scripted ones or none. Without a registered factory
// an element simply has no window.

class CSystemElement;

enum class DefaultPlacement { FrameSize, FillWorkspace };

// A control into which a frame can be put (ShowInParent).
class CScreenParent {
 public:
  virtual ~CScreenParent() = default;
};

// An element's view. The element owns it and deletes it through this interface.
class CElementFrame {
 public:
  virtual ~CElementFrame() = default;
  // The frame's own placing: puts it into a control, or takes it out of whatever holds it (null).
  virtual void SetParentControl(CScreenParent* parent) = 0;
  virtual void BringToFront() {}
  // The hooks through which the element tells its open view; GetHostMenu follows in the screen frame.
  virtual void OnNewData() {}
  virtual void Refresh() {}
  virtual void OnElementAdded(CSystemElement* element) {}
  virtual void OnElementRemoved(int id) {}
};

// The MDI child form that hosts an element's frame. It frees itself when it closes, after it has called the
// element's CloseWindow; it reports its moves and resizes through the element's SaveWindowPlacement.
class CElementHostForm {
 public:
  virtual ~CElementHostForm() = default;
  virtual void SetCaption(const std::string& text) = 0;
  virtual void AttachFrame(CElementFrame* frame, DefaultPlacement placement) = 0;
  virtual bool IsNormalState() const = 0;
  virtual bool IsMinimized() const = 0;
  virtual void RestoreNormal() = 0;
  virtual void ShowAndRaise() = 0;
  // Left and top within the workspace, then the client size.
  virtual void GetPlacement(int& left, int& top, int& clientWidth, int& clientHeight) const = 0;
  virtual void Close() = 0;
};

// The "New " dialog: the name and the kind of a new element.
class CNewElementDialog {
 public:
  virtual ~CNewElementDialog() = default;
  virtual void AddType(const std::string& name, int kindId) = 0;
  virtual bool Execute() = 0;
  virtual std::string GetName() const = 0;
  virtual int GetSelectedType() const = 0;  // 9999999 when no kind is selected
};

// Shows a context menu at the mouse cursor. Entry "-" is a separator. `chosen` is called with the index of
// the item the user clicked (not at all when the menu is dismissed); it may be called after Popup returned.
class CPopupMenuPresenter {
 public:
  virtual ~CPopupMenuPresenter() = default;
  virtual void Popup(const std::vector<std::string>& captions, std::function<void(int)> chosen) = 0;
  // As Popup, with the items whose state is false shown greyed out and not clickable.
  virtual void PopupWithStates(const std::vector<std::string>& captions, const std::vector<bool>& enabled,
                               std::function<void(int)> chosen) {
    Popup(captions, std::move(chosen));
  }
};

class CScreenRegistry {
 public:
  using FrameFactory = std::function<CElementFrame*(CSystemElement* element)>;
  using HostFormFactory = std::function<CElementHostForm*(CSystemElement* element)>;
  using NewElementDialogFactory = std::function<std::unique_ptr<CNewElementDialog>()>;

  // Frames by the kind an element names in its CreateFrame; the base element's kind is "SystemElement".
  static void RegisterFrame(const std::string& kind, FrameFactory factory);
  static CElementFrame* CreateFrame(const std::string& kind, CSystemElement* element);
  static void SetHostFormFactory(HostFormFactory factory);
  static CElementHostForm* CreateHostForm(CSystemElement* element);
  static void SetNewElementDialogFactory(NewElementDialogFactory factory);
  static std::unique_ptr<CNewElementDialog> CreateNewElementDialog();
  static void SetPopupMenuPresenter(std::shared_ptr<CPopupMenuPresenter> presenter);
  static CPopupMenuPresenter* GetPopupMenuPresenter();
  // Forgets every registration (tests).
  static void Clear();
};

// The kind id that a "New " dialog without a selected kind answers.
inline constexpr int kNoSelectedType = 9999999;
