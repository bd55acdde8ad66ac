#pragma once
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>

#include <string>
#include <vector>

class TSystemComponentFrame;

// What a manager's list frame asks of the object that drives it (one per manager kind).
class CSystemComponentFrame {
 public:
  virtual ~CSystemComponentFrame() = default;
  virtual TSystemComponentFrame* GetFrame() = 0;
  // One row per element (its run-time id kept with the row), then sorted.
  virtual void FillList() = 0;
  virtual void ApplyChanges() = 0;
  virtual void ShowInCloseDialog() = 0;
  virtual bool ShowInOKCancelDialog() = 0;
  virtual void OnAdd() = 0;
  virtual void OnRemove() = 0;
  virtual void OnConfigure() = 0;
  virtual void OnRename() = 0;
  virtual void OnMakeDefault() = 0;
  virtual void OnListDoubleClick() = 0;

  // The names the list frames' callers use for the same two calls.
  void OnDialogClosed() { ApplyChanges(); }
  void OnDoubleClick() { OnListDoubleClick(); }
};

// The extra commands of a navigable manager's list frame.
class CNavigableSystemComponentFrame {
 public:
  virtual ~CNavigableSystemComponentFrame() = default;
  virtual void OnMoveUp() = 0;
  virtual void OnMoveDown() = 0;
  virtual void OnSetUpDefaultSet() = 0;
  // Row order: negative when the row of id1 comes first.
  // Ids in place of two list items and a result pointer: the order is the manager's, not the widget's.
  virtual int Compare(int id1, int id2) = 0;
  virtual bool ConfirmReplaceWithDefaultSet() = 0;
};

// A manager's element list with its buttons; the buttons only call the callbacks.
class TSystemComponentFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TSystemComponentFrame(CSystemComponentFrame* callbacks, QWidget* parent = nullptr);

  // The run-time id of the selected row; 0 when none is selected.
  int SelectedId() const;
  void SelectId(int id);
  // Adds or rewrites the row of that id; the row.
  QTreeWidgetItem* SetRow(int id, const QString& caption);
  // Deletes the row of that id; the row below it becomes the selected one, or the row above when it was last.
  void RemoveRow(int id);
  virtual void SortRows() {}

  QTreeWidget* ListView;
  QPushButton* ButtonAdd;
  QPushButton* ButtonRemove;
  QPushButton* ButtonConfigure;
  QPushButton* ButtonRename;
  QPushButton* ButtonSetDefault;

 protected:
  QPushButton* MakeButton(const char* caption, int y);
  // The program's font rule (foundation_form_design.h): where the substitute for Tahoma draws a caption wider
  // than a 125-pixel button holds, the column takes the widest caption's width and the list gives way, as a
  // cut-off caption cannot be told from its neighbours; with Tahoma's own widths 125 and 555 hold.
  void FitButtons();
  QTreeWidgetItem* RowOf(int id) const;
  // Anchors: while the frame is shown, a new width widens the list (held left, top and right) and moves these
  // buttons (held top and right) by as much.
  void resizeEvent(QResizeEvent* event) override;
  std::vector<QWidget*> anchoredRight;

 private:
  CSystemComponentFrame* callbacks;
};

class TNavigableSystemComponentFrame : public TSystemComponentFrame {
  Q_OBJECT

 public:
  TNavigableSystemComponentFrame(CNavigableSystemComponentFrame* navigableCallbacks, CSystemComponentFrame* callbacks,
                                 QWidget* parent = nullptr);
  // Sorts the rows by the callbacks' Compare (the display order); the selection stays with its element.
  void SortRows() override;

  QPushButton* ButtonDefault;
  QPushButton* ButtonMoveUp;
  QPushButton* ButtonMoveDown;

 private:
  CNavigableSystemComponentFrame* navigableCallbacks;
};

// Gives a list frame the colour a hosting dialog gives it: black.
void SetHostedFrameColour(QWidget* frame);

// Modal shells for a list frame; the frame survives them.
class TSystemComponentContainerFormClose : public QDialog {
  Q_OBJECT

 public:
  explicit TSystemComponentContainerFormClose(QWidget* frame);
  ~TSystemComponentContainerFormClose() override;
  QPushButton* ButtonClose;

 protected:
  // No button is the dialog's cancel button: Escape does not close it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* frame;
};

class TSystemComponentContainerFormOKCancel : public QDialog {
  Q_OBJECT

 public:
  explicit TSystemComponentContainerFormOKCancel(QWidget* frame);
  ~TSystemComponentContainerFormOKCancel() override;
  QPushButton* ButtonOK;
  QPushButton* ButtonCancel;

 protected:
  // No button is the dialog's cancel button: Escape does not close it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* frame;
};
