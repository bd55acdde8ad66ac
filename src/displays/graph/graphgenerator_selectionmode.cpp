/*
 * Turns pointer positions into a rubber band or into panning steps. For the band, the press fixes
 * one corner of mRect, moves draw to the opposite one, and the release puts the corners in order
 * before ApplySelection gets them.
 */
#include "displays/graph/graphgenerator_selectionmode.h"

#include <utility>

#include "displays/display_helper.h"

// Right and bottom edges lie outside: with Left 10 and Right 110, x from 10 to 109 is inside.
bool CGraphGeneratorSelectionRect::Inside(int x, int y) const {
  const CProfile::TPlotRect plot = frame->GetPlotRectangle();
  return plot.Left <= x && x < plot.Right && plot.Top <= y && y < plot.Bottom;
}

void CGraphGeneratorSelectionRect::Draw(CCanvas& canvas, int x, int y) {
  if (!Inside(x, y)) return;
  mRect.Right = x;
  mRect.Bottom = y;
  CCanvasSentinel sentinel(canvas);
  // The inverting pen keeps the band visible on every colour.
  canvas.Pen.Mode = TPenMode::Not;
  canvas.Brush.Style = TBrushStyle::Clear;
  canvas.Pen.Style = TPenStyle::Dot;
  canvas.Rectangle(mRect.Left, mRect.Top, mRect.Right, mRect.Bottom);
}

void CGraphGeneratorSelectionRect::OnMouseDown(CCanvas&, int x, int y, TMouseButton, TShiftState) {
  if (!Inside(x, y)) return;
  mRect.Left = x;
  mRect.Top = y;
}

void CGraphGeneratorSelectionRect::OnMouseUp(CCanvas&, int x, int y, TMouseButton, TShiftState) {
  if (!Inside(x, y)) return;
  mRect.Right = x;
  mRect.Bottom = y;
  // The size test needs ordered corners. A drag from (40, 60) to (30, 80) becomes 30 to 40 by 60
  // to 80, which is 10 by 20 and applied.
  if (mRect.Bottom < mRect.Top) std::swap(mRect.Top, mRect.Bottom);
  if (mRect.Right < mRect.Left) std::swap(mRect.Left, mRect.Right);
  if (mRect.Right - mRect.Left >= 5 && mRect.Bottom - mRect.Top >= 5) ApplySelection(mRect);
}

void CGraphGeneratorSelectionModePan::OnMouseMove(CCanvas&, int x, int y, TShiftState) {
  // A negative last position means that no drag is under way.
  if (mLastX < 0 || mLastY < 0) return;
  frame->PanProfiles(mLastX, x, mLastY, y);
  mLastX = x;
  mLastY = y;
}
