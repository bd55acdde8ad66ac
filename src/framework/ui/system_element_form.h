#pragma once
#include <vector>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include "framework/screen_registry.h"

class CSystemElement;

// The base of every element view. Views derive from it and override the hooks they need.
class TSystemElementFrame : public QWidget, public CElementFrame {
  Q_OBJECT

 public:
  explicit TSystemElementFrame(CSystemElement* element, QWidget* parent = nullptr);
  void SetParentControl(CScreenParent* parent) override;
  void BringToFront() override { raise(); }
  CSystemElement* GetElement() const { return element; }
  // The menu bar that the host form shows above this view while it hosts it; none in the base.
  virtual QMenuBar* GetHostMenu() { return nullptr; }

 protected:
  CSystemElement* element;
};

// A control that hosts a frame shown with ShowInParent.
class TScreenParent : public CScreenParent {
 public:
  explicit TScreenParent(QWidget* widget) : widget(widget) {}
  QWidget* Widget() const { return widget; }

 private:
  QWidget* widget;
};

// The place of the index-th of count windows cascaded in a workspace area: each one step lower and to the right
// of the one before, all of one size, as large as the steps leave but never smaller than a drop's graph and
// table can be read at (or the area, when that is smaller). Where the room runs short the sideways steps get
// smaller and the downward ones start again at the top.
QRect CascadedPlace(int index, int count, const QSize& area, int step);
// The place of a window that opens while others are open: one of the places of the longest cascade whose
// windows keep the readable size (at least four places), all of one size; the first that no open window has
// taken at its top-left corner, or when every one is taken, the one after as many places as windows are open.
QRect NextCascadedPlace(const std::vector<QPoint>& taken, const QSize& area, int step);
// One cascade step in the workspace: a title bar's height and a little more.
int CascadeStep(const QMdiArea& workspace);
// Cascades the workspace's visible, not minimised windows in the order they were opened.
void CascadeWindows(QMdiArea& workspace);
// Moves (and if need be shrinks) a window in its normal state into the workspace's visible area.
void KeepInsideWorkspace(QMdiSubWindow& window, const QMdiArea& workspace);

// The MDI child in which an element's view is shown. It applies the stored placement (or a default one)
// when the view is attached, reports moves and resizes to the element, tells the element first when it
// closes and then frees itself.
class TSystemElementForm : public QMdiSubWindow, public CElementHostForm {
  Q_OBJECT

 public:
  TSystemElementForm(CSystemElement* element, QMdiArea* workspace);
  ~TSystemElementForm() override;

  void SetCaption(const std::string& text) override;
  void AttachFrame(CElementFrame* frame, DefaultPlacement placement) override;
  bool IsNormalState() const override;
  // Moves (and if need be shrinks) the form into the workspace's visible area.
  void KeepInsideWorkspace();
  bool IsMinimized() const override { return isMinimized(); }
  void RestoreNormal() override { showNormal(); }
  void ShowAndRaise() override;
  void GetPlacement(int& left, int& top, int& clientWidth, int& clientHeight) const override;
  void Close() override { close(); }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetClientSize(int width, int height);
  void ReleaseElement();

  int MenuHeight() const;

  CSystemElement* element;
  QMdiArea* workspace;
  QPointer<QWidget> frameWidget;  // the view; gone once the element freed it
  QMenuBar* menu = nullptr;
  bool trackPlacement = false;
};

// Registers the framework's Qt screens: the host form (in the given workspace), the base frame, the "New "
// dialog and the context menus.
void RegisterFrameworkScreens(QMdiArea* workspace);
