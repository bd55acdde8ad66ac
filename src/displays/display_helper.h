#pragma once
#include "displays/display_canvas.h"
#include "units/locator.h"

// Remembers a canvas's pen and brush and puts them back at the end of a drawing step (the font, the pen
// position and the clipping are not remembered).
class CCanvasSentinel {
 public:
  explicit CCanvasSentinel(CCanvas& canvas) : canvas(canvas), pen(canvas.Pen), brush(canvas.Brush) {}
  ~CCanvasSentinel() { Restore(); }
  CCanvasSentinel(const CCanvasSentinel&) = delete;
  CCanvasSentinel& operator=(const CCanvasSentinel&) = delete;

  void Restore() {
    canvas.Pen = pen;
    canvas.Brush = brush;
  }
  TColor GetPenColor() const { return pen.Color; }

 private:
  CCanvas& canvas;
  TCanvasPen pen;
  TCanvasBrush brush;
};

// Clips a canvas to the rectangle of two axes while it lives; removes clipping entirely at its end.
class CClippingRegion {
 public:
  CClippingRegion(CCanvas& canvas, const CAxisScale& horizontal, const CAxisScale& vertical);
  ~CClippingRegion() { canvas.ClearClip(); }
  CClippingRegion(const CClippingRegion&) = delete;
  CClippingRegion& operator=(const CClippingRegion&) = delete;

 private:
  CCanvas& canvas;
};

// Turns the canvas font by an angle in degrees while it lives; a canvas that cannot turn its font keeps it.
class CRotatedFont {
 public:
  CRotatedFont(CCanvas& canvas, int angle);
  virtual ~CRotatedFont();
  CRotatedFont(const CRotatedFont&) = delete;
  CRotatedFont& operator=(const CRotatedFont&) = delete;

 private:
  CCanvas& canvas;
  bool turned = false;
  int previous = 0;
};

// Text from bottom to top.
class CVerticalFontUp : public CRotatedFont {
 public:
  explicit CVerticalFontUp(CCanvas& canvas) : CRotatedFont(canvas, 90) {}
};

// Text from top to bottom.
class CVerticalFontDown : public CRotatedFont {
 public:
  explicit CVerticalFontDown(CCanvas& canvas) : CRotatedFont(canvas, -90) {}
};
