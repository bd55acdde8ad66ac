#pragma once
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRegion>
#include <QWidget>

#include "displays/graph/graphgenerator_painter.h"
#include "displays/graph/graphgenerator_selectionmode.h"
#include "displays/ui/display_frame.h"

class QPagedPaintDevice;
class TGraphGeneratorFrame;

// The paint box: shows the frame's composition and hands the mouse to the frame.
class TGraphPaintBox : public QWidget {
  Q_OBJECT

 public:
  TGraphPaintBox(TGraphGeneratorFrame* frame, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TGraphGeneratorFrame* frame;
};

// The view of a graph display: the plot with its gutter and axes, the cursor lines and highlighted points,
// the status box of values under the cursor, and the mouse gestures and menu that rescale, zoom, pan,
// save a picture and print.
class TGraphGeneratorFrame : public TDisplayFrame, public CGraphGeneratorSelectionFrame {
  Q_OBJECT

 public:
  TGraphGeneratorFrame(CGraphGeneratorDisplay* display, CDataSetManager* manager, QWidget* parent = nullptr);
  ~TGraphGeneratorFrame() override;

  // ---- Hooks of the view
  void RefreshAll() override;
  void ShowNewRecords() override;
  void ApplyConfiguration() override { ResetSelectionMode(); }
  void SelectDataSet(int) override { RefreshAll(); }
  void OnDataSetUpdated(int id) override;
  void OnDataSetChanged(int) override { RefreshAll(); }

  // ---- For the selection modes
  CProfile::TPlotRect GetPlotRectangle() const override { return mPlotRect; }
  void PanProfiles(int xFrom, int xTo, int yFrom, int yTo) override;
  void ZoomProfilesToRectangle(const CProfile::TPlotRect& rectangle) override;
  void ResetSelectionMode() { mSelectionMode = &mSelectionPan; }
  CGraphGeneratorSelectionMode* GetSelectionMode() const { return mSelectionMode; }

  // ---- Events
  void FrameResize();
  void PaintBoxMouseDown(TMouseButton button, TShiftState shift, int x, int y);
  void PaintBoxMouseMove(TShiftState shift, int x, int y);
  void PaintBoxMouseUp(TMouseButton button, TShiftState shift, int x, int y);
  void FrameMouseWheel(const QPoint& screenPosition, bool up);
  void PopupMenuPopup() { mPopupShown = true; }

  // ---- Menu commands
  void PopupMenuDefaultScalingClick();
  void PopupMenuAutoScaleClick();
  void PopupMenuMaximumScaleClick();
  void PopupMenuZoomOutClick();
  void PopupMenuSaveToBitmapClick();
  void PopupMenuPrintClick();
  void PopupMenuPropertiesClick();

  // Writes the plot picture as a Windows bitmap to the name with ".bmp" appended (always, also after a
  // ".bmp" already there). False when the file could not be written.
  bool SavePlotToBitmap(const QString& fileName);
  // Prints the plot on one page of the printer (or another paged device) at its resolution in dots per
  // inch; false (with the message shown) when it could not.
  bool PrintTo(QPagedPaintDevice& printer, int resolution);
  static QString BitmapFileName(const QString& chosen);

  const QImage& GetPlotBitmap() const { return mPlotBitmap; }
  // The composition (the plot picture with the cursor lines, highlighted points and band over it) within
  // a region of the paint box, onto a device of the paint box's size.
  void PaintComposition(QPaintDevice* device, const QRegion& region);
  // The part of the paint box the last new records asked to show again: what they drew and where the
  // overlay was and is now.
  const QRegion& GetChangedRegion() const { return mChangedRegion; }
  const QImage& GetStatusBitmap() const { return mStatusBitmap; }
  TGraphPaintBox* PaintBox;
  QWidget* PaintBoxStatus;
  QLabel* LabelInstructions;
  QMenu* PopupMenu;

 protected:
  void wheelEvent(QWheelEvent* event) override;

 private:
  friend class TGraphPaintBox;
  // What goes over the plot picture when the paint box is painted: the cursor lines, the highlighted
  // points and the selection band (under or over the cursor). It stands for the composition on the display
  // frames' shared picture: a Qt widget shows only what its paint event draws, so a paint that showed the
  // plot alone would wipe every composition off the screen at once.
  enum class Band { None, UnderCursor, OverCursor };
  struct Overlay {
    QPoint point;
    Band band = Band::None;
    CGraphGeneratorSelectionMode* mode = nullptr;
  };

  void Compose(const QPoint& p, bool withSelection);
  void ShowPictures();
  void DrawOverlay(CCanvas& composition);
  QRegion OverlayRegion();
  // The records that arrived (of one data set, or of all), drawn onto the plot and shown: only the part
  // of the paint box they and the moved overlay change is painted again.
  void ShowNewRecordsOf(int dataSetId);
  // The plot area for the paint box and the axes' present ranges, handed to the profiles when it moved
  // (true). Kept while a mouse gesture runs, so that a drag moves the curves with the mouse to its end.
  bool LayOutPlot(CCanvas& canvas);

  QImage mPlotBitmap;
  QImage mStatusBitmap;
  Overlay mOverlay;
  QRegion mChangedRegion;
  bool mPopupShown = false;
  bool mMouseDown = false;
  CProfile::TPlotRect mPlotRect;
  CGraphGeneratorSelectionModeNone mSelectionNone;
  CGraphGeneratorSelectionModeZoom mSelectionZoom;
  CGraphGeneratorSelectionModePan mSelectionPan;
  CGraphGeneratorSelectionMode* mSelectionMode;
  CDataSetManager* mDataSetManager;
  CGraphGeneratorDisplay* mDisplay;
  CGraphGeneratorPainter painter;
};
