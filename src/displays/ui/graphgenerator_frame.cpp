/*
 * Keeps the plot and the status values as two off-screen pictures and has the paint box show the
 * first with cursor lines, highlighted points and a selection band on top. Resizing makes the
 * pictures; scaling commands, the wheel and the selection modes change the painter's profiles and
 * then call RefreshAll, which draws the plot anew. New records are instead drawn onto the standing
 * plot picture, and only the part they change is painted again. What lies over the plot is held in
 * mOverlay and drawn at paint time, so moving the mouse needs no new plot. mPlotRect and the
 * painter's plot rectangle must be changed together.
 */
#include "displays/ui/graphgenerator_frame.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <stdexcept>

#include "dataset/data_set.h"
#include "displays/ui/display_qt_canvas.h"
#include "foundation/error.h"
#include "foundation/ui/foundation_file_dialogs.h"
#include "foundation/ui/foundation_ui_text.h"
#include "foundation/user_interaction.h"
#include "platform/gui_queue.h"

namespace {

constexpr const char* kPrintError = "Error, graph cannot be painted.";

// Only Shift and Ctrl are carried over; Alt and the other modifiers are dropped.
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
  TShiftState shift;
  shift.Shift = modifiers & Qt::ShiftModifier;
  shift.Ctrl = modifiers & Qt::ControlModifier;
  return shift;
}

// The status box: shows the frame's status picture.
class TStatusBox : public QWidget {
 public:
  // The picture is held by pointer, not copied: it must outlive this widget's painting, and its
  // owner may assign a new image to the same object at any time.
  TStatusBox(const QImage* picture, QWidget* parent) : QWidget(parent), picture(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!picture->isNull()) p.drawImage(0, 0, *picture);
  }

 private:
  const QImage* picture;
};

}  // namespace

// ---- Paint box

TGraphPaintBox::TGraphPaintBox(TGraphGeneratorFrame* frame, QWidget* parent) : QWidget(parent), frame(frame) {
  // Without tracking, Qt sends moves only while a button is held, and the cursor lines and status
  // values would stand still between drags.
  setMouseTracking(true);
  setCursor(Qt::CrossCursor);
  // Every picture reaches the screen whole: no background is painted first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(651, 624);
}

void TGraphPaintBox::paintEvent(QPaintEvent* event) { frame->PaintComposition(this, event->region()); }

void TGraphPaintBox::mousePressEvent(QMouseEvent* event) {
  // Buttons other than left and right arrive as Middle, which PaintBoxMouseDown ignores.
  TMouseButton button = event->button() == Qt::LeftButton    ? TMouseButton::Left
                        : event->button() == Qt::RightButton ? TMouseButton::Right
                                                             : TMouseButton::Middle;
  const QPoint p = event->position().toPoint();
  frame->PaintBoxMouseDown(button, ShiftOf(event->modifiers()), p.x(), p.y());
}

void TGraphPaintBox::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  frame->PaintBoxMouseMove(ShiftOf(event->modifiers()), p.x(), p.y());
}

void TGraphPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  TMouseButton button = event->button() == Qt::LeftButton    ? TMouseButton::Left
                        : event->button() == Qt::RightButton ? TMouseButton::Right
                                                             : TMouseButton::Middle;
  const QPoint p = event->position().toPoint();
  frame->PaintBoxMouseUp(button, ShiftOf(event->modifiers()), p.x(), p.y());
}

void TGraphPaintBox::contextMenuEvent(QContextMenuEvent* event) {
  // The flag is set before the menu opens, and popup() returns at once without waiting for a
  // choice. While it is set ShowNewRecords draws nothing; the next mouse move or left press in the
  // paint box clears it.
  frame->PopupMenuPopup();
  frame->PopupMenu->popup(event->globalPos());
}

void TGraphPaintBox::resizeEvent(QResizeEvent*) { frame->FrameResize(); }

// ---- Frame

TGraphGeneratorFrame::TGraphGeneratorFrame(CGraphGeneratorDisplay* display, CDataSetManager* manager, QWidget* parent)
    : TDisplayFrame(parent),
      mSelectionNone(this),
      mSelectionZoom(this),
      mSelectionPan(this),
      mSelectionMode(&mSelectionPan),
      mDataSetManager(manager),
      mDisplay(display),
      painter(*display, *manager) {
  resize(651, 679);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  LabelInstructions = new QLabel(QStringLiteral("Right click anywhere for all options"), this);
  LabelInstructions->setAlignment(Qt::AlignCenter);
  LabelInstructions->setFixedHeight(13);
  LabelInstructions->setAutoFillBackground(true);
  QPalette palette = LabelInstructions->palette();
  palette.setColor(QPalette::Window, Qt::black);
  palette.setColor(QPalette::WindowText, Qt::white);
  LabelInstructions->setPalette(palette);
  QFont italic(QStringLiteral("Tahoma"));
  italic.setPixelSize(11);
  italic.setItalic(true);
  LabelInstructions->setFont(italic);
  layout->addWidget(LabelInstructions);
  PaintBox = new TGraphPaintBox(this, this);
  // Only the paint box stretches. At the frame's first height of 679 the label takes 13 and the
  // status box 42, which leaves 624 for the plot.
  layout->addWidget(PaintBox, 1);
  // FrameResize assigns new images to the same mStatusBitmap member, so the pointer given here
  // stays good.
  PaintBoxStatus = new TStatusBox(&mStatusBitmap, this);
  PaintBoxStatus->setFixedHeight(42);
  layout->addWidget(PaintBoxStatus);

  PopupMenu = new QMenu(this);
  PopupMenu->addAction(QStringLiteral("Default Scaling"), this, [this] { PopupMenuDefaultScalingClick(); });
  PopupMenu->addAction(QStringLiteral("Automatic Scaling"), this, [this] { PopupMenuAutoScaleClick(); });
  PopupMenu->addAction(QStringLiteral("Maximum Scaling"), this, [this] { PopupMenuMaximumScaleClick(); });
  PopupMenu->addAction(QStringLiteral("Zoom Out"), this, [this] { PopupMenuZoomOutClick(); });
  PopupMenu->addSeparator();
  PopupMenu->addAction(QStringLiteral("Save to .bmp ..."), this, [this] { PopupMenuSaveToBitmapClick(); });
  PopupMenu->addAction(QStringLiteral("Print..."), this, [this] { PopupMenuPrintClick(); });
  PopupMenu->addSeparator();
  PopupMenu->addAction(QStringLiteral("Configure..."), this, [this] { PopupMenuPropertiesClick(); });
  // Clicks land on the paint box, so the mouse handlers call setFocus() to bring the keyboard
  // focus to the frame itself.
  setFocusPolicy(Qt::StrongFocus);
}

TGraphGeneratorFrame::~TGraphGeneratorFrame() = default;

void TGraphGeneratorFrame::FrameResize() {
  const int width = PaintBox->width(), height = PaintBox->height();
  // A collapsed paint box keeps the previous pictures; a QImage without width or height would be
  // null and could not be drawn on.
  if (width <= 0 || height <= 0) return;
  mPlotBitmap = QImage(width, height, QImage::Format_RGB32);
  // At least one pixel each way keeps the status picture from being null.
  const QSize statusSize(std::max(1, PaintBoxStatus->width()), std::max(1, PaintBoxStatus->height()));
  mStatusBitmap = QImage(statusSize, QImage::Format_RGB32);
  {
    // The inner block ends this canvas before RefreshAll opens another on the same picture: Qt
    // allows one active painter on a device at a time. The other blocks around canvases serve the
    // same end.
    CQtCanvas canvas(&mPlotBitmap);
    mPlotRect = painter.ComputePlotRectangle(width, height, TCanvasFont().Height(), &canvas);
  }
  // Set here and not left to LayOutPlot, which keeps the old rectangle during a gesture and is not
  // reached at all while drawing is disabled.
  painter.SetPlotRectangle(mPlotRect);
  RefreshAll();
}

bool TGraphGeneratorFrame::LayOutPlot(CCanvas& canvas) {
  if (mMouseDown) return false;
  // The size is taken from the plot picture, not from the canvas, so PaintBoxMouseUp can pass a
  // canvas on a 1 by 1 image.
  const CProfile::TPlotRect r =
      painter.ComputePlotRectangle(mPlotBitmap.width(), mPlotBitmap.height(), TCanvasFont().Height(), &canvas);
  if (r.Left == mPlotRect.Left && r.Top == mPlotRect.Top && r.Right == mPlotRect.Right && r.Bottom == mPlotRect.Bottom)
    return false;
  mPlotRect = r;
  painter.SetPlotRectangle(mPlotRect);
  return true;
}

// Nothing is composed here yet: the overlay is noted, the status picture drawn, and the paint
// event later puts plot and overlay together through PaintComposition.
void TGraphGeneratorFrame::Compose(const QPoint& p, bool withSelection) {
  if (mPlotBitmap.isNull()) return;
  mOverlay = {p, withSelection ? Band::OverCursor : Band::None, mSelectionMode};
  {
    CQtCanvas status(&mStatusBitmap);
    painter.DrawStatus(nullptr, status, mStatusBitmap.width(), mStatusBitmap.height(), p.x(), p.y());
  }
  ShowPictures();
}

void TGraphGeneratorFrame::PaintComposition(QPaintDevice* device, const QRegion& region) {
  if (mPlotBitmap.isNull()) return;
  CQtCanvas composition(device);
  QPainter& p = composition.Painter();
  // Only the region's pixels of the picture: a new record changes a few of them, not the whole plot.
  for (const QRect& part : region) p.drawImage(part.topLeft(), mPlotBitmap, part);
  // Outside the region the plot has not been copied back, so the overlay must not draw there over
  // pixels that still show the earlier composition.
  p.setClipRegion(region);
  DrawOverlay(composition);
}

// Both PaintComposition and OverlayRegion come through here, so the region measured is that of the
// very things painted. The mode is used only when a band is set; a fresh Overlay has no mode and
// Band::None.
void TGraphGeneratorFrame::DrawOverlay(CCanvas& composition) {
  const int x = mOverlay.point.x(), y = mOverlay.point.y();
  if (mOverlay.band == Band::UnderCursor) mOverlay.mode->Draw(composition, x, y);
  painter.DrawCursor(composition, mPlotRect, x, y);
  painter.DrawHighlights(composition);
  if (mOverlay.band == Band::OverCursor) mOverlay.mode->Draw(composition, x, y);
}

// Where the overlay draws, found by drawing it where nothing shows.
QRegion TGraphGeneratorFrame::OverlayRegion() {
  QImage scratch(1, 1, QImage::Format_RGB32);
  CQtCanvas canvas(&scratch);
  canvas.KeepDrawnRegion();
  DrawOverlay(canvas);
  return canvas.Drawn();
}

void TGraphGeneratorFrame::ShowPictures() {
  // update() only asks for a paint event, and several requests before the next one are merged, so
  // the pictures and mOverlay must be ready when control returns to the event loop.
  PaintBox->update();
  PaintBoxStatus->update();
}

void TGraphGeneratorFrame::RefreshAll() {
  if (!IsDrawingEnabled() || mPlotBitmap.isNull()) return;
  // The pointer is asked for its place because a refresh may come from the menu, the wheel or the
  // data, with no mouse event to tell it.
  const QPoint p = GetCursorPositionInPaintBox(*this, *PaintBox);
  {
    CQtCanvas plot(&mPlotBitmap);
    // Zooms, pans and new units change the axes' end labels, and with them the room they need.
    LayOutPlot(plot);
    // The clearing comes after LayOutPlot, which may move mPlotRect, and before DrawPlot, which
    // must draw in the moved rectangle.
    painter.ClearBitmap(plot, mPlotBitmap.width(), mPlotBitmap.height());
    painter.DrawPlot(plot, mPlotRect);
  }
  // No band is shown after a full redraw; during a zoom drag the next mouse move puts it back.
  Compose(p, false);
}

void TGraphGeneratorFrame::ShowNewRecords() {
  if (!IsDrawingEnabled() || mPopupShown || mPlotBitmap.isNull()) return;
  // The id -1 stands for all data sets.
  ShowNewRecordsOf(-1);
}

void TGraphGeneratorFrame::OnDataSetUpdated(int id) {
  if (!IsDrawingEnabled() || mPlotBitmap.isNull() || !mDataSetManager->GetDataSetById(id)) return;
  ShowNewRecordsOf(id);
}

void TGraphGeneratorFrame::ShowNewRecordsOf(int dataSetId) {
  // Measured before mOverlay is replaced: the old cursor lines and highlights must be painted over
  // too, or they would stay on the screen beside the new ones.
  QRegion changed = OverlayRegion();
  {
    CQtCanvas plot(&mPlotBitmap);
    // Must precede the drawing, since the region is gathered from the calls that follow.
    plot.KeepDrawnRegion();
    if (dataSetId == -1)
      painter.DrawNewRecords(plot);
    else
      painter.DrawNewRecords(plot, dataSetId);
    changed += plot.Drawn();
  }
  const QPoint p = GetCursorPositionInPaintBox(*this, *PaintBox);
  mOverlay = {p, Band::OverCursor, mSelectionMode};
  {
    CQtCanvas status(&mStatusBitmap);
    painter.DrawStatus(nullptr, status, mStatusBitmap.width(), mStatusBitmap.height(), p.x(), p.y());
  }
  // Measured a second time, now with the new cursor place and with highlights as they are after
  // the new records.
  changed += OverlayRegion();
  // The overlay is measured without regard to the picture's edges, so the sum is cut to it. On a
  // picture 651 wide, a line reaching x = 700 counts only up to x = 650.
  mChangedRegion = changed & mPlotBitmap.rect();
  if (!mChangedRegion.isEmpty()) PaintBox->update(mChangedRegion);
  PaintBoxStatus->update();
}

void TGraphGeneratorFrame::PanProfiles(int xFrom, int xTo, int yFrom, int yTo) {
  painter.PanProfiles(xFrom, xTo, yFrom, yTo);
  RefreshAll();
}

void TGraphGeneratorFrame::ZoomProfilesToRectangle(const CProfile::TPlotRect& rectangle) {
  painter.ZoomProfilesToRectangle(rectangle);
  RefreshAll();
}

void TGraphGeneratorFrame::PaintBoxMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == TMouseButton::Right) {
    // A right press drops a running gesture: PaintBoxMouseUp then returns at once and the mode
    // gets no OnMouseUp.
    mMouseDown = false;
    return;
  }
  if (button != TMouseButton::Left) return;
  mMouseDown = true;
  // The left press that follows the menu clears its flag and is not handed to the selection mode.
  if (mPopupShown) {
    mPopupShown = false;
  } else {
    // Shift wins when both keys are held. With neither, the mode stays as it is, which is panning
    // after ResetSelectionMode.
    if (shift.Shift)
      mSelectionMode = &mSelectionZoom;
    else if (shift.Ctrl)
      mSelectionMode = &mSelectionPan;
    // The modes want a canvas, but what they draw on this one is thrown away; a band reaches the
    // screen through DrawOverlay alone.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CQtCanvas canvas(&scratch);
    mSelectionMode->OnMouseDown(canvas, x, y, button, shift);
  }
  setFocus();
}

void TGraphGeneratorFrame::PaintBoxMouseMove(TShiftState shift, int x, int y) {
  mPopupShown = false;
  if (mPlotBitmap.isNull()) return;
  // A pan step redraws the plot first; the band of a zoom is drawn over the fresh composition.
  if (mMouseDown && mSelectionMode == &mSelectionPan) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    CQtCanvas canvas(&scratch);
    mSelectionMode->OnMouseMove(canvas, x, y, shift);
    setFocus();
  }
  // Set after the pan step, because PanProfiles ends in RefreshAll, which writes mOverlay itself.
  mOverlay = {QPoint(x, y), Band::None, mSelectionMode};
  if (mMouseDown && mSelectionMode != &mSelectionPan) {
    // The mode follows the mouse here; its band is drawn with the composition.
    QImage scratch(1, 1, QImage::Format_RGB32);
    CQtCanvas canvas(&scratch);
    mSelectionMode->OnMouseMove(canvas, x, y, shift);
    // Under the cursor, so that the cursor lines stay visible across the band.
    mOverlay.band = Band::UnderCursor;
    setFocus();
  }
  {
    CQtCanvas status(&mStatusBitmap);
    painter.DrawStatus(nullptr, status, mStatusBitmap.width(), mStatusBitmap.height(), x, y);
  }
  ShowPictures();
}

void TGraphGeneratorFrame::PaintBoxMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (!mMouseDown) return;
  QImage scratch(1, 1, QImage::Format_RGB32);
  {
    CQtCanvas canvas(&scratch);
    mSelectionMode->OnMouseUp(canvas, x, y, button, shift);
  }
  // Each gesture ends back in panning, so a zoom needs Shift at every press.
  ResetSelectionMode();
  // Must be cleared before LayOutPlot, which refuses to move the plot area while the button counts
  // as down.
  mMouseDown = false;
  // The gesture's end labels get their room now.
  bool moved = false;
  {
    CQtCanvas canvas(&scratch);
    moved = LayOutPlot(canvas);
  }
  if (moved) RefreshAll();
}

void TGraphGeneratorFrame::FrameMouseWheel(const QPoint& screenPosition, bool up) {
  // The wheel event is handled by the frame, whose origin is not the paint box's, so the place
  // goes through screen coordinates.
  const QPoint p = ScreenToPaintBox(screenPosition, *this, *PaintBox);
  painter.ZoomAt(p.x(), p.y(), up);
  RefreshAll();
}

void TGraphGeneratorFrame::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely sideways turn has no vertical part and would otherwise count as turning down.
  if (delta == 0) return;
  // Only the sign counts: a delta of 120 and one of 240 both zoom by one step.
  FrameMouseWheel(event->globalPosition().toPoint(), delta > 0);
  event->accept();
}

// The four scaling commands change only the painter's profiles; RefreshAll then lays out and draws
// the plot with the new ranges.
void TGraphGeneratorFrame::PopupMenuDefaultScalingClick() {
  painter.DefaultScaling();
  RefreshAll();
}

void TGraphGeneratorFrame::PopupMenuAutoScaleClick() {
  painter.AutomaticScaling();
  RefreshAll();
}

void TGraphGeneratorFrame::PopupMenuMaximumScaleClick() {
  painter.MaximumScaling();
  RefreshAll();
}

void TGraphGeneratorFrame::PopupMenuZoomOutClick() {
  painter.ZoomOut();
  RefreshAll();
}

QString TGraphGeneratorFrame::BitmapFileName(const QString& chosen) { return chosen + QStringLiteral(".bmp"); }

bool TGraphGeneratorFrame::SavePlotToBitmap(const QString& fileName) {
  return !mPlotBitmap.isNull() && mPlotBitmap.save(BitmapFileName(fileName), "BMP");
}

void TGraphGeneratorFrame::PopupMenuSaveToBitmapClick() {
  const std::string chosen = SelectFileToSave("Save", "Bitmap (*.bmp)|*.BMP", "");
  if (chosen.empty()) return;
  // A picture that cannot be written is not caught here: its error goes to the display of errors that leave
  // a handler (reported, since an exception let out of a Qt slot would end the program).
  if (!SavePlotToBitmap(PathToQString(chosen)))
    platform::ReportDispatchException(std::make_exception_ptr(
        std::shared_ptr<CError>(new CFileNoOpenError(PathFromQString(BitmapFileName(PathToQString(chosen)))))));
}

bool TGraphGeneratorFrame::PrintTo(QPagedPaintDevice& printer, int resolution) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The profiles lend their layout to the page and get the frame's back on every path. The plot is then drawn
  // anew, not only shown: the page's drawing marks every record drawn, and records held back while the menu
  // was open would otherwise be missing from the screen's curve until its next full redraw.
  struct Restore {
    TGraphGeneratorFrame* frame;
    ~Restore() {
      // The rectangle goes back first and by hand: LayOutPlot compares with mPlotRect, which
      // printing leaves alone, finds nothing moved and would leave the painter with the page's
      // layout.
      frame->painter.SetPlotRectangle(frame->mPlotRect);
      frame->RefreshAll();
      QApplication::restoreOverrideCursor();
    }
  } restore{this};
  try {
    const QRectF page = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    if (page.width() <= 0 || page.height() <= 0) throw std::runtime_error("no page");
    // The picture is 1000 wide and as high as the page's proportions ask: a page of 210 by 297 mm
    // gives 297 / 210 * 1000 = 1414.28, cut to 1414.
    const int height = static_cast<int>(std::trunc(page.height() / page.width() * 1000.0));
    QImage picture(1000, height, QImage::Format_RGB32);
    // The paint box's font: the frame's bold Tahoma.
    TCanvasFont font;
    font.Bold = true;
    const CProfile::TPlotRect rectangle = CGraphGeneratorPainter::PrintPlotRectangle(1000, height, font.Height());
    painter.SetPlotRectangle(rectangle);
    {
      CQtCanvas canvas(&picture);
      canvas.Font = font;
      painter.ClearBitmap(canvas, picture.width(), picture.height());
      painter.DrawPlot(canvas, rectangle);
    }
    QPainter pagePainter;
    if (!pagePainter.begin(&printer)) throw std::runtime_error("no printer");
    // The printable part of the page: the painter's origin is its top left corner.
    const QRect target = printer.pageLayout().paintRectPixels(resolution);
    // The picture is scaled to fill the printable part, whatever the resolution.
    pagePainter.drawImage(QRect(0, 0, target.width(), target.height()), picture);
    pagePainter.end();
    return true;
  } catch (...) {
    ::ShowMessage(kPrintError);
    return false;
  }
}

void TGraphGeneratorFrame::PopupMenuPrintClick() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  // Asks for none of the dialog's optional parts, such as a page range; the plot takes one page.
  dialog.setOptions({});
  if (dialog.exec() != QDialog::Accepted) return;
  printer.setDocName(QStringLiteral("Tarnell"));
  PrintTo(printer, printer.resolution());
}

void TGraphGeneratorFrame::PopupMenuPropertiesClick() {
  // The outcome is not asked for, so the selection mode is reset and the pictures are made anew
  // even when nothing was changed.
  mDisplay->Configure();
  ApplyConfiguration();
  FrameResize();
}
