#pragma once
#include <memory>

class QWidget;  // the frames live in pelagon_ui; the core only passes the pointer on
class CDeviceConfiguration;

// A settings frame of a communication configuration as the core sees it. The screens (pelagon_ui) implement
// it around their Qt frames; the frame is bound to one configuration when it is made.
class CCommFrame {
 public:
  virtual ~CCommFrame() = default;

  virtual QWidget* GetWidget() = 0;
  // Shows the bound configuration's values.
  virtual void FillFromConfiguration() = 0;
  // Writes the shown values through the configuration's setters; false (after telling the operator) when a
  // field holds no acceptable value, and then nothing of that field is stored.
  virtual bool StoreToConfiguration() = 0;
  virtual void EnableControls() {}
  virtual void DisableControls() {}
  // Puts the frame into parent (null: takes it off its parent and hides it); fill makes it cover the
  // parent's client area, otherwise it keeps its designed size and place.
  virtual void SetParent(QWidget* parent, bool fill) = 0;
  virtual void BringToFront() = 0;
};

// The screens of the communication configurations, registered by pelagon_ui at start-up. Without them (the
// core alone, most tests) no frame is made and no dialog runs. The configurations' own CreateFrame and
// CreateForm are these two: the core cannot make Qt screens, so one registered object makes each kind's.
class CCommScreens {
 public:
  virtual ~CCommScreens() = default;
  // The frame of the configuration's kind, bound to it, without a parent; null for a kind without one.
  virtual std::unique_ptr<CCommFrame> CreateFrame(CDeviceConfiguration& configuration) = 0;
  // The kind's modal editor: true when the operator closed it with OK (the values are then stored).
  virtual bool RunDialog(CDeviceConfiguration& configuration) = 0;
};

void SetCommScreens(CCommScreens* screens);
CCommScreens* GetCommScreens();

// The frame that a configuration holds for embedding in an owner's screen: none, shown (with a parent) or
// hidden (kept without a parent). A copy holds no frame.
class CCommFrameHolder {
 public:
  CCommFrameHolder() = default;
  CCommFrameHolder(const CCommFrameHolder&) {}
  CCommFrameHolder& operator=(const CCommFrameHolder&) { return *this; }
  ~CCommFrameHolder() { Destroy(); }

  // Makes a new frame (the old one goes), puts it into parent and, when load is set, fills it.
  void Show(CDeviceConfiguration& configuration, QWidget* parent, bool fill, bool load);
  // Without a frame: Show with fill and load, as the configuration's ShowFrame does; with one: moves it into
  // parent, covering it, without reloading.
  void ShowInParent(CDeviceConfiguration& configuration, QWidget* parent, bool fill, bool load);
  void Destroy();
  void Hide();
  bool Load();
  bool Validate();
  void BringToFront();
  void Enable();
  void Disable();
  // Without a frame: makes one and fills it (kept without a parent).
  QWidget* GetOrCreate(CDeviceConfiguration& configuration);

  bool HasFrame() const { return frame_ != nullptr; }
  QWidget* GetWidget() const;
  CCommFrame* GetFrame() const { return frame_.get(); }

 private:
  std::unique_ptr<CCommFrame> frame_;
};

// ApplyFrame of every communication configuration: the registered modal editor, or false without screens.
bool RunCommDialog(CDeviceConfiguration& configuration);

// The frame operations of a communication configuration, on top of its base: the held frame, the modal
// editor of the registered screens and the enabling of the frame's controls. loadOnShow: ShowFrame fills the
// new frame (the serial kinds); otherwise the owner fills it with LoadFrame (the socket kinds, the modem).
// fillParent: a shown frame covers its parent's client area (the serial kinds, the modem); otherwise it keeps
// its designed place (the socket kinds).
template <class Base, bool loadOnShow, bool fillParent = loadOnShow>
class CCommFramed : public Base {
 public:
  using Base::Base;

  bool ApplyFrame() override { return RunCommDialog(*this); }
  void ShowFrame(QWidget* parent) override { frame_.Show(*this, parent, fillParent, loadOnShow); }
  void DestroyFrame() override { frame_.Destroy(); }
  bool LoadFrame() override { return frame_.Load(); }
  bool ValidateFrame() override { return frame_.Validate(); }
  void BringFrameToFront() override { frame_.BringToFront(); }
  void ShowFrameInParent(QWidget* parent) override { frame_.ShowInParent(*this, parent, fillParent, loadOnShow); }
  void HideFrame() override { frame_.Hide(); }
  QWidget* GetFrame() override { return frame_.GetWidget(); }

 protected:
  CCommFrameHolder frame_;
};
