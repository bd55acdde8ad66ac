#include "framework/ui/system_element_form.h"

#include "foundation/ui/foundation_form_design.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/ui/foundation_dialog_owner.h"
#include "foundation/text_codec.h"
#include "framework/system_element.h"
#include "framework/ui/new_system_element_form.h"

namespace {
QString ToQt(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }
}  // namespace

TSystemElementFrame::TSystemElementFrame(CSystemElement* element, QWidget* parent)
    : QWidget(parent), element(element) {
  resize(522, 405);
}

void TSystemElementFrame::SetParentControl(CScreenParent* parent) {
  if (auto* host = qobject_cast<QMdiSubWindow*>(parentWidget()); host && host->widget() == this)
    host->setWidget(nullptr);
  auto* control = dynamic_cast<TScreenParent*>(parent);
  setParent(control ? control->Widget() : nullptr);
  if (control) show();
}

QRect CascadedPlace(int index, int count, const QSize& area, int step) {
  // Below about 900 x 680 a drop's graph turns into a heap of axis labels and its table shows few columns.
  const int minimumWidth = std::min(area.width(), 900);
  const int minimumHeight = std::min(area.height(), 680);
  step = std::max(step, 1);
  count = std::max(count, 1);
  index = std::clamp(index, 0, count - 1);
  // Sideways every window has its own step (a smaller one when the room is short); downwards the steps start
  // again at the top once the windows would get lower than readable.
  // In a workspace narrower than that the windows still step aside by a little, so none hides another whole.
  const int width = std::clamp(area.width() - (count - 1) * step,
                               std::max(std::min(minimumWidth, area.width() - (count - 1) * 8), 1), area.width());
  const int sideways = count > 1 ? std::min(step, (area.width() - width) / (count - 1)) : 0;
  const int downSteps = std::clamp(count - 1, 0, std::max((area.height() - minimumHeight) / step, 0));
  const int height = area.height() - downSteps * step;
  return QRect(index * sideways, (index % (downSteps + 1)) * step, width, height);
}

QRect NextCascadedPlace(const std::vector<QPoint>& taken, const QSize& area, int step) {
  step = std::max(step, 1);
  // As many places as fit sideways with windows of the readable width; a small area still has a few, with
  // the cascade's narrow sideways steps.
  const int places = std::max(4, 1 + (area.width() - std::min(area.width(), 900)) / step);
  for (int index = 0; index < places; ++index) {
    const QRect place = CascadedPlace(index, places, area, step);
    if (std::find(taken.begin(), taken.end(), place.topLeft()) == taken.end()) return place;
  }
  return CascadedPlace(static_cast<int>(taken.size()) % places, places, area, step);
}

int CascadeStep(const QMdiArea& workspace) {
  return workspace.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &workspace) + 4;
}

void CascadeWindows(QMdiArea& workspace) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : workspace.subWindowList(QMdiArea::CreationOrder))
    if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
  const QSize area = workspace.viewport()->size();
  const int step = CascadeStep(workspace);
  for (int i = 0; i < windows.size(); ++i) {
    if (windows[i]->isMaximized()) windows[i]->showNormal();
    windows[i]->setGeometry(CascadedPlace(i, static_cast<int>(windows.size()), area, step));
    windows[i]->raise();
  }
  if (!windows.isEmpty()) workspace.setActiveSubWindow(windows.back());
}

TSystemElementForm::TSystemElementForm(CSystemElement* element, QMdiArea* workspace)
    : element(element), workspace(workspace) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQt(element->GetWindowTitle()));
  const std::string iconName = element->GetIconName();
  if (!iconName.empty()) {
    QIcon icon(QStringLiteral(":/icons/") + QString::fromStdString(iconName) + QStringLiteral(".png"));
    if (!icon.isNull()) setWindowIcon(icon);
  }
  setFont(FormDesign::Tahoma());
  if (workspace) {
    workspace->addSubWindow(this);
    // Where a new child window starts before its view is attached (the place a workspace-filling view keeps):
    // the system's MDI client cascades new children, 0,0 for the first and the next free cascade place while
    // others are open; Qt's area would spread them to the least overlapping place instead.
    std::vector<QPoint> taken;
    for (QMdiSubWindow* window : workspace->subWindowList())
      if (window != this && window->isVisible() && !window->isMinimized()) taken.push_back(window->pos());
    move(taken.empty() ? QPoint(0, 0)
                       : NextCascadedPlace(taken, workspace->viewport()->size() - QSize(10, 10),
                                           CascadeStep(*workspace))
                             .topLeft());
  }
  SetClientSize(684, 562);
}

TSystemElementForm::~TSystemElementForm() {
  // Destroyed without a close (the workspace went first): the element must not keep a pointer to us.
  ReleaseElement();
}

void TSystemElementForm::ReleaseElement() {
  trackPlacement = false;
  if (!element) return;
  CSystemElement* e = element;
  element = nullptr;
  if (e->GetHostForm() == this) e->CloseWindow();
}

void TSystemElementForm::SetCaption(const std::string& text) { setWindowTitle(ToQt(text)); }

int TSystemElementForm::MenuHeight() const { return menu ? menu->sizeHint().height() : 0; }

void TSystemElementForm::SetClientSize(int width, int height) {
  const QMargins m = contentsMargins();
  resize(width + m.left() + m.right(), height + MenuHeight() + m.top() + m.bottom());
}

void TSystemElementForm::AttachFrame(CElementFrame* frame, DefaultPlacement placement) {
  auto* widget = dynamic_cast<QWidget*>(frame);
  if (!widget) return;
  const QSize frameSize = widget->size();
  frameWidget = widget;
  auto* view = dynamic_cast<TSystemElementFrame*>(frame);
  menu = view ? view->GetHostMenu() : nullptr;
  // The view's menu is the form's from here on, above where the view goes.
  QVBoxLayout* menuLayout = nullptr;
  if (menu) {
    auto* container = new QWidget;
    menuLayout = new QVBoxLayout(container);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    menuLayout->setSpacing(0);
    menuLayout->setMenuBar(menu);
    setWidget(container);
  }
  if (IsNormalState()) {
    std::int32_t left, top, width, height;
    element->GetWindowPlacement(left, top, width, height);
    if (element->HasNoWindowPlacement() && placement == DefaultPlacement::FillWorkspace && workspace) {
      // The current left and top stay; as large as the workspace less 10 pixels each way.
      setGeometry(QRect(pos(), workspace->viewport()->size() - QSize(10, 10)));
    } else {
      move(left < 0 ? 0 : left, top < 0 ? 0 : top);
      SetClientSize(width < 0 ? frameSize.width() : width, height < 0 ? frameSize.height() : height);
      KeepInsideWorkspace();
    }
  }
  // Placed first, then the view goes in.
  if (menuLayout)
    menuLayout->addWidget(widget);
  else
    setWidget(widget);
  frame->Refresh();
  // A hidden form gets the moves and resizes made above only when shown: those are no placement of the
  // operator's, so tracking starts once it is shown.
  trackPlacement = isVisible();
}

// A placement stored on a larger screen (or a workspace since made smaller) would put the window partly or
// wholly out of reach: Qt's MDI area has no scroll bars to bring it back as the system's MDI client has, so a
// window out there could be neither seen nor closed. It is moved, and if need be shrunk, into the visible area.
void TSystemElementForm::KeepInsideWorkspace() {
  if (workspace) ::KeepInsideWorkspace(*this, *workspace);
}

void KeepInsideWorkspace(QMdiSubWindow& window, const QMdiArea& workspace) {
  if (window.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QSize area = workspace.viewport()->size();
  if (area.width() <= 0 || area.height() <= 0) return;
  QRect place = window.geometry();
  place.setWidth(std::min(place.width(), area.width()));
  place.setHeight(std::min(place.height(), area.height()));
  place.moveLeft(std::clamp(place.left(), 0, area.width() - place.width()));
  place.moveTop(std::clamp(place.top(), 0, area.height() - place.height()));
  if (place != window.geometry()) window.setGeometry(place);
}

bool TSystemElementForm::IsNormalState() const {
  return !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void TSystemElementForm::ShowAndRaise() {
  show();
  if (frameWidget) trackPlacement = true;
  raise();
  if (workspace) workspace->setActiveSubWindow(this);
}

void TSystemElementForm::GetPlacement(int& left, int& top, int& clientWidth, int& clientHeight) const {
  left = x();
  top = y();
  const QSize client = frameWidget ? frameWidget->size() : size().shrunkBy(contentsMargins());
  clientWidth = client.width();
  clientHeight = client.height();
}

void TSystemElementForm::closeEvent(QCloseEvent* event) {
  ReleaseElement();
  QMdiSubWindow::closeEvent(event);
}

void TSystemElementForm::moveEvent(QMoveEvent* event) {
  QMdiSubWindow::moveEvent(event);
  if (trackPlacement && element) element->SaveWindowPlacement();
}

void TSystemElementForm::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  if (trackPlacement && element) element->SaveWindowPlacement();
}

namespace {
class CQtPopupMenuPresenter : public CPopupMenuPresenter {
 public:
  void Popup(const std::vector<std::string>& captions, std::function<void(int)> chosen) override {
    PopupWithStates(captions, {}, std::move(chosen));
  }
  void PopupWithStates(const std::vector<std::string>& captions, const std::vector<bool>& enabled,
                       std::function<void(int)> chosen) override {
    QMenu menu;
    for (std::size_t i = 0; i < captions.size(); ++i) {
      if (captions[i] == "-") {
        menu.addSeparator();
        continue;
      }
      QAction* action = menu.addAction(ToQt(captions[i]));
      action->setData(static_cast<int>(i));
      if (i < enabled.size()) action->setEnabled(enabled[i]);
    }
    if (QAction* picked = menu.exec(QCursor::pos())) chosen(picked->data().toInt());
  }
};
}  // namespace

void RegisterFrameworkScreens(QMdiArea* workspace) {
  CScreenRegistry::SetHostFormFactory(
      [workspace](CSystemElement* element) -> CElementHostForm* { return new TSystemElementForm(element, workspace); });
  CScreenRegistry::RegisterFrame("SystemElement",
                                 [](CSystemElement* element) -> CElementFrame* { return new TSystemElementFrame(element); });
  CScreenRegistry::SetNewElementDialogFactory([] { return std::make_unique<TNewSystemElementForm>(DialogOwner()); });
  CScreenRegistry::SetPopupMenuPresenter(std::make_shared<CQtPopupMenuPresenter>());
}
