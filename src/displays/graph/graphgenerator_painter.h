#pragma once
#include <vector>

#include "displays/display_canvas.h"
#include "displays/graph/graphgenerator.h"

// The drawing of the graph frame, apart from the widgets: the plot area's layout, the plot picture (gutter,
// axes, curves, frame), the cursor lines, the status box with its highlighted points, the incremental
// drawing of new records and the menu's scaling commands. The screens keep the pictures and put them on
// the screen; tests and benchmarks draw into pictures of their own.
class CGraphGeneratorPainter {
 public:
  using TPlotRect = CProfile::TPlotRect;

  CGraphGeneratorPainter(CGraphGeneratorDisplay& display, CDataSetManager& manager)
      : display(display), manager(manager) {}

  // The plot area for a paint box of that size; fontHeight is the canvas font's (negative) pixel height.
  // Given the canvas the axes are drawn on, the left and right gutters also grow to hold the horizontal
  // axes' end labels whole at the present ranges, so a redraw after the ranges change lays out again.
  TPlotRect ComputePlotRectangle(int width, int height, int fontHeight, CCanvas* labels = nullptr) const;
  // The print layout of the same font, whatever the axis positions.
  static TPlotRect PrintPlotRectangle(int width, int height, int fontHeight);
  void SetPlotRectangle(const TPlotRect& rectangle);

  void ClearBitmap(CCanvas& canvas, int width, int height);
  void DrawPlot(CCanvas& canvas, const TPlotRect& rectangle);
  void DrawCursor(CCanvas& canvas, const TPlotRect& rectangle, int x, int y);
  void DrawStatus(CCanvas& composition, CCanvas& status, int statusWidth, int statusHeight, int x, int y) {
    DrawStatus(&composition, status, statusWidth, statusHeight, x, y);
  }
  // Without a composition the highlighted points are only kept, for DrawHighlights to draw.
  void DrawStatus(CCanvas* composition, CCanvas& status, int statusWidth, int statusHeight, int x, int y);
  // The highlighted points the last status found, over a composition made since.
  void DrawHighlights(CCanvas& composition);
  // The records that arrived since the last pass, for every data set (or for that one), onto the plot.
  void DrawNewRecords(CCanvas& plot);
  void DrawNewRecords(CCanvas& plot, int dataSetId);

  void DefaultScaling();
  void AutomaticScaling();
  void MaximumScaling();
  void ZoomOut();
  void ZoomAt(int x, int y, bool in);
  void PanProfiles(int xFrom, int xTo, int yFrom, int yTo);
  void ZoomProfilesToRectangle(const TPlotRect& rectangle);

  CGraphGeneratorDisplay& GetDisplay() { return display; }

 private:
  template <class F>
  void ForEachDataSet(F f) {
    const unsigned count = manager.GetDataSetCount();
    for (unsigned i = 0; i < count; ++i)
      if (CDataSet* dataSet = manager.GetDataSetAt(i)) f(*dataSet);
  }
  template <class F>
  void ForEachProfile(F f) {
    for (auto it = display.ProfilesBegin(); it != display.ProfilesEnd(); ++it) f(**it);
  }

  struct Highlight {
    const CProfile* profile;
    int dataSetId;
    double horizontal, vertical;
  };

  CGraphGeneratorDisplay& display;
  CDataSetManager& manager;
  std::vector<Highlight> highlights;
};
