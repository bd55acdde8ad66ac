/*
 * Ties clipping and font rotation to an object's lifetime: constructors change the canvas,
 * destructors undo it.
 */
#include "displays/display_helper.h"

CClippingRegion::CClippingRegion(CCanvas& canvas, const CAxisScale& horizontal, const CAxisScale& vertical)
    : canvas(canvas) {
  const int left = Px(horizontal.PixelOrigin);
  // The vertical axis extends upwards while pixel rows count downwards: origin 300 and extent 200
  // give top 100 and bottom 300.
  const int top = Px(vertical.PixelOrigin - vertical.PixelExtent);
  const int right = Px(horizontal.PixelOrigin + horizontal.PixelExtent);
  const int bottom = Px(vertical.PixelOrigin);
  canvas.SetClipRect(left, top, right, bottom);
}

CRotatedFont::CRotatedFont(CCanvas& canvas, int angle) : canvas(canvas) {
  if (!canvas.CanTurnFont()) return;
  previous = canvas.Font.Escapement;
  // Escapement is in tenths of a degree, so 90 becomes 900.
  canvas.Font.Escapement = angle * 10;
  turned = true;
}

CRotatedFont::~CRotatedFont() {
  if (turned) canvas.Font.Escapement = previous;
}
