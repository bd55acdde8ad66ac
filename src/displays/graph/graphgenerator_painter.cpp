/*
 * Runs each drawing or scaling step over the display's profiles and, where curves are concerned,
 * over the manager's data sets. Layout comes first: the rectangle from ComputePlotRectangle has to
 * reach the profiles through SetPlotRectangle, because they turn values into pixels with it.
 * DrawPlot then makes the whole picture and DrawNewRecords adds to it. DrawStatus searches the
 * points near the cursor and keeps them for DrawHighlights. The scaling commands change only the
 * profiles' ranges, so the plot has to be drawn again after them.
 */
#include "displays/graph/graphgenerator_painter.h"

#include <algorithm>

#include "dataset/data_set.h"
#include "displays/display_helper.h"

namespace {
using HPos = CProfileConfiguration::EHAxisLabelPosition;
}

// The font height is negative, and so are the factors: at -12 a left or right axis takes 6 * 12 =
// 72 pixels, a first-row axis 36 and a second-row axis 84. A side without an axis keeps 10 pixels.
// The profiles share one rectangle, so each side has the room of its most demanding axis.
CGraphGeneratorPainter::TPlotRect CGraphGeneratorPainter::ComputePlotRectangle(int width, int height, int fontHeight,
                                                                               CCanvas* labels) const {
  bool bottom1 = false, bottom2 = false, top1 = false, top2 = false, left = false, right = false;
  for (auto it = display.ProfilesBegin(); it != display.ProfilesEnd(); ++it) {
    const CProfileConfiguration& c = (*it)->GetConfiguration();
    switch (c.GetHorizontalAxisPosition()) {
      case HPos::hapBottom1Center: case HPos::hapBottom1Right: case HPos::hapBottom1Left: bottom1 = true; break;
      case HPos::hapBottom2Center: case HPos::hapBottom2Right: case HPos::hapBottom2Left: bottom2 = true; break;
      case HPos::hapTop1Center: case HPos::hapTop1Right: case HPos::hapTop1Left: top1 = true; break;
      case HPos::hapTop2Center: case HPos::hapTop2Right: case HPos::hapTop2Left: top2 = true; break;
      default: break;
    }
    if (c.GetVerticalAxisPosition() == CProfileConfiguration::vapLeft) left = true;
    if (c.GetVerticalAxisPosition() == CProfileConfiguration::vapRight) right = true;
  }
  const int h = fontHeight;
  TPlotRect r;
  // The second row is tested first: its room, 7 font heights, also holds the first row's 3, so
  // both rows can be in use together.
  r.Bottom = bottom2 ? height - (-7 * h) : bottom1 ? height - (-3 * h) : height - 10;
  r.Top = top2 ? -7 * h : top1 ? -3 * h : 10;
  r.Left = left ? -6 * h : 10;
  r.Right = right ? width - (-6 * h) : width - 10;
  if (labels) {
    // A label centred on the axis' last tick sticks out of the plot by half its width; cut at the frame's edge,
    // the axis would show a wrong value ("1500" reads "150"). Two pixels spare.
    for (auto it = display.ProfilesBegin(); it != display.ProfilesEnd(); ++it) {
      int leftReach = 0, rightReach = 0;
      (*it)->GetHorizontalLabelReach(*labels, leftReach, rightReach);
      // This only widens the gutter: a label 41 pixels wide reaches 21, so a gutter of 10 becomes
      // 23, while one of 72 stays.
      if (leftReach > 0) r.Left = std::max(r.Left, leftReach + 2);
      if (rightReach > 0) r.Right = std::min(r.Right, width - (rightReach + 2));
    }
  }
  return r;
}

CGraphGeneratorPainter::TPlotRect CGraphGeneratorPainter::PrintPlotRectangle(int width, int height, int fontHeight) {
  const int h = fontHeight;
  return TPlotRect{-6 * h, -7 * h, width - (-6 * h), height - (-7 * h)};
}

void CGraphGeneratorPainter::SetPlotRectangle(const TPlotRect& r) {
  ForEachProfile([&r](CProfile& p) { p.SetPlotRectangle(r.Left, r.Top, r.Right, r.Bottom); });
}

void CGraphGeneratorPainter::ClearBitmap(CCanvas& canvas, int width, int height) {
  canvas.Brush.Style = TBrushStyle::Solid;
  canvas.Brush.Color = display.GetGutterColor();
  canvas.FillRect(0, 0, width, height);
}

void CGraphGeneratorPainter::DrawPlot(CCanvas& canvas, const TPlotRect& r) {
  CCanvasSentinel sentinel(canvas);
  canvas.Brush.Style = TBrushStyle::Solid;
  canvas.Brush.Color = display.GetBackgroundColor();
  canvas.FillRect(r.Left, r.Top, r.Right, r.Bottom);
  canvas.Brush.Color = display.GetGutterColor();
  // DrawAxes takes the pen colour it finds for its scale lines, so this has to be set before the
  // call.
  canvas.Pen.Color = display.GetScaleLineColor();
  const int current = display.GetCurrentDataSet();
  ForEachProfile([&](CProfile& p) { p.DrawAxes(canvas, r, current); });
  // The clear markers set no brush colour of their own and are filled with this one, so they cover
  // what lies under them with the background.
  canvas.Brush.Color = display.GetBackgroundColor();
  ForEachDataSet([&](CDataSet& dataSet) { ForEachProfile([&](CProfile& p) { p.DrawDataSet(canvas, dataSet); }); });
  // Drops the settings of the axes and curves. The frame then sets its own pen and comes last, so
  // that it lies over the curves at the edge.
  sentinel.Restore();
  canvas.Pen.Width = 2;
  canvas.Pen.Color = clBlack;
  canvas.Brush.Style = TBrushStyle::Clear;
  canvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

void CGraphGeneratorPainter::DrawCursor(CCanvas& canvas, const TPlotRect& r, int x, int y) {
  // The right and bottom edges count as outside: with Right at 600, x = 599 still gets its lines
  // and 600 gets none.
  if (!(r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom)) return;
  CCanvasSentinel sentinel(canvas);
  canvas.Pen.Style = TPenStyle::Solid;
  canvas.Pen.Color = display.GetCursorColor();
  const std::uint32_t mode = display.GetCursorMode();
  if (mode == CGraphGeneratorDisplay::cmFullDisplayCrosshair || mode == CGraphGeneratorDisplay::cmFullDisplayHorizontalLine) {
    canvas.MoveTo(r.Left, y);
    canvas.LineTo(r.Right, y);
  }
  if (mode == CGraphGeneratorDisplay::cmFullDisplayCrosshair || mode == CGraphGeneratorDisplay::cmFullDisplayVerticalLine) {
    canvas.MoveTo(x, r.Top);
    canvas.LineTo(x, r.Bottom);
  }
}

void CGraphGeneratorPainter::DrawStatus(CCanvas* composition, CCanvas& status, int statusWidth, int statusHeight, int x,
                                        int y) {
  // Emptied first, so that when no point is found none from the cursor position before is left for
  // DrawHighlights.
  highlights.clear();
  static const char* const kLabels[3] = {"Cursor: ", "Last Value: ", "Closest Value: "};
  int lineY[3];
  lineY[0] = 2;
  lineY[1] = lineY[0] + status.TextHeight(kLabels[0]);
  lineY[2] = lineY[1] + status.TextHeight(kLabels[1]);
  status.Font.Color = display.GetCursorColor();
  status.Font.Bold = true;
  status.Brush.Style = TBrushStyle::Solid;
  status.Brush.Color = display.GetGutterColor();
  status.FillRect(0, 0, statusWidth, statusHeight);
  // Where the next text of each line begins. The loop over the profiles moves it on, so their
  // values follow one another on the same three lines.
  int next[3];
  for (int line = 0; line < 3; ++line) {
    status.TextOut(2, lineY[line], kLabels[line]);
    next[line] = status.PenX();
  }
  status.Font.Bold = false;
  const int currentId = display.GetCurrentDataSet();
  // Without a current data set only the cursor line shows values, since those come from the pixel
  // position; the other two lines keep the no-value text.
  CDataSet* current = currentId == -1 ? nullptr : manager.GetDataSetById(currentId);
  const std::uint32_t highlight = display.GetHighlightMode();
  ForEachProfile([&](CProfile& p) {
    const CProfileConfiguration& c = p.GetConfiguration();
    const std::string units[2] = {c.GetHorizontalUnitsText(), c.GetVerticalUnitsText()};
    std::string texts[3][2] = {{p.FormatHorizontalPixel(x), p.FormatVerticalPixel(y)},
                               {kNoValueText, kNoValueText},
                               {kNoValueText, kNoValueText}};
    if (current) {
      texts[1][0] = p.FormatLastHorizontalValue(*current);
      texts[1][1] = p.FormatLastVerticalValue(*current);
      double hv = kNoValue, vv = kNoValue;
      bool found = false;
      if (highlight == CGraphGeneratorDisplay::hmClosestToCursor)
        found = p.FindClosestPoint(*current, x, y, hv, vv);
      else if (highlight == CGraphGeneratorDisplay::hmAlongVerticalLine)
        found = p.FindPointAlongVerticalLine(*current, x, hv, vv);
      else if (highlight == CGraphGeneratorDisplay::hmAlongHorizontalLine)
        found = p.FindPointAlongHorizontalLine(*current, y, hv, vv);
      if (found) {
        if (composition) p.DrawHighlight(*composition, *current, hv, vv);
        // The data set is kept by id, as DrawHighlights may run later and looks it up again.
        highlights.push_back({&p, currentId, hv, vv});
        texts[2][0] = c.FormatHorizontalValue(hv);
        texts[2][1] = c.FormatVerticalValue(vv);
      }
    }
    status.Font.Color = p.GetDataSetColor(currentId);
    for (int line = 0; line < 3; ++line) {
      status.Font.Bold = true;
      status.TextOut(next[line], lineY[line], texts[line][0]);
      status.Font.Bold = false;
      status.TextOut(status.PenX() + 2, lineY[line], units[0]);
      status.Font.Bold = true;
      status.TextOut(status.PenX() + 4, lineY[line], texts[line][1]);
      status.Font.Bold = false;
      status.TextOut(status.PenX() + 2, lineY[line], units[1]);
      next[line] = status.PenX() + 4;
    }
  });
}

void CGraphGeneratorPainter::DrawHighlights(CCanvas& composition) {
  for (const Highlight& h : highlights) {
    CDataSet* dataSet = manager.GetDataSetById(h.dataSetId);
    if (!dataSet) continue;
    // Only a profile the display still holds.
    ForEachProfile([&](CProfile& p) {
      // The stored pointer is only compared, never followed, as its profile may have been removed
      // since the last status.
      if (&p == h.profile) p.DrawHighlight(composition, *dataSet, h.horizontal, h.vertical);
    });
  }
}

void CGraphGeneratorPainter::DrawNewRecords(CCanvas& plot) {
  plot.Brush.Color = display.GetBackgroundColor();
  ForEachDataSet([&](CDataSet& dataSet) { ForEachProfile([&](CProfile& p) { p.DrawNewRecords(plot, dataSet); }); });
}

void CGraphGeneratorPainter::DrawNewRecords(CCanvas& plot, int dataSetId) {
  CDataSet* dataSet = manager.GetDataSetById(dataSetId);
  if (!dataSet) return;
  // The same brush colour as in DrawPlot, so that clear markers added later look like those
  // already there.
  plot.Brush.Color = display.GetBackgroundColor();
  ForEachProfile([&](CProfile& p) { p.DrawNewRecords(plot, *dataSet); });
}

void CGraphGeneratorPainter::DefaultScaling() {
  ForEachProfile([](CProfile& p) { p.GetConfiguration().ApplyDefaultScaling(); });
}

void CGraphGeneratorPainter::AutomaticScaling() {
  ForEachProfile([this](CProfile& p) {
    // WidenTo only ever widens a range. Without clearing the old ends first, a range could never
    // shrink to the data.
    p.GetConfiguration().ClearScaling();
    ForEachDataSet([&p](CDataSet& dataSet) { p.ScaleToDataSet(dataSet); });
    // Ends may still be open here, for instance when no shown data set had a usable value.
    if (!p.GetConfiguration().IsScalingComplete()) p.GetConfiguration().CompleteScaling();
  });
}

void CGraphGeneratorPainter::MaximumScaling() {
  ForEachProfile([](CProfile& p) { p.GetConfiguration().ApplyMaximumScaling(); });
}

void CGraphGeneratorPainter::ZoomOut() {
  ForEachProfile([](CProfile& p) { p.ZoomOut(); });
}

void CGraphGeneratorPainter::ZoomAt(int x, int y, bool in) {
  ForEachProfile([x, y, in](CProfile& p) {
    if (in)
      p.ZoomInAt(x, y);
    else
      p.ZoomOutAt(x, y);
  });
}

void CGraphGeneratorPainter::PanProfiles(int xFrom, int xTo, int yFrom, int yTo) {
  ForEachProfile([=](CProfile& p) { p.Pan(xFrom, xTo, yFrom, yTo); });
}

void CGraphGeneratorPainter::ZoomProfilesToRectangle(const TPlotRect& r) {
  ForEachProfile([&r](CProfile& p) { p.ZoomToRectangle(r.Left, r.Top, r.Right, r.Bottom); });
}
