#pragma once
#include <cfloat>
#include <cstdint>

#include "displays/display_canvas.h"

class CDataWrapper;

inline constexpr std::uint32_t kRecordIndexNone = 0xFFFFFFFFu;

// How one point of a curve is drawn: a marker, a segment from the previous point, or both. The profile
// hands every valid point of a curve to its style in record order.
class CGraphGeneratorLineStyle {
 public:
  virtual ~CGraphGeneratorLineStyle() = default;
  // Before a curve is drawn from its beginning.
  virtual void Reset() {}
  // After the profile set the pen to the curve's colour.
  virtual void PrepareCanvas(CCanvas& canvas) {}
  virtual void DrawPoint(CCanvas& canvas, const CDataWrapper& horizontal, const CDataWrapper& vertical,
                         std::uint32_t index, double key, double x, double y) {}
};

// Joins a point to the previous one when the records are neighbours: consecutive indexes and keys closer
// than the wrapper's gap tolerance.
class CGraphGeneratorLine : public CGraphGeneratorLineStyle {
 public:
  CGraphGeneratorLine() { Reset(); }
  void Reset() override {
    mPreviousX = DBL_MAX;
    mPreviousY = DBL_MAX;
    mPreviousKey = DBL_MAX;
    mPreviousIndex = kRecordIndexNone;
  }
  void DrawPoint(CCanvas& canvas, const CDataWrapper& horizontal, const CDataWrapper& vertical, std::uint32_t index,
                 double key, double x, double y) override;

 private:
  double mPreviousX;
  double mPreviousY;
  double mPreviousKey;
  std::uint32_t mPreviousIndex;
};

class CGraphGeneratorCircle : public CGraphGeneratorLineStyle {
 public:
  void DrawPoint(CCanvas& canvas, const CDataWrapper&, const CDataWrapper&, std::uint32_t, double, double x,
                 double y) override {
    canvas.Ellipse(Px(x - 2), Px(y - 2), Px(x + 3), Px(y + 3));
  }
};

class CGraphGeneratorSquare : public CGraphGeneratorLineStyle {
 public:
  void DrawPoint(CCanvas& canvas, const CDataWrapper&, const CDataWrapper&, std::uint32_t, double, double x,
                 double y) override {
    canvas.Rectangle(Px(x - 2), Px(y - 2), Px(x + 3), Px(y + 3));
  }
};

class CGraphGeneratorSolidCircle : public CGraphGeneratorCircle {
 public:
  void PrepareCanvas(CCanvas& canvas) override { canvas.Brush.Color = canvas.Pen.Color; }
};

class CGraphGeneratorSolidSquare : public CGraphGeneratorSquare {
 public:
  void PrepareCanvas(CCanvas& canvas) override { canvas.Brush.Color = canvas.Pen.Color; }
};

class CGraphGeneratorClearCircle : public CGraphGeneratorCircle {};
class CGraphGeneratorClearSquare : public CGraphGeneratorSquare {};

// A marker and a line: the marker first, the segment that ends at the point over it. The four combined styles
// are line styles of their own (this is a CGraphGeneratorLineStyle); they share this one body so that the
// marker-then-line order and the line's Reset cannot drift apart between them.
template <class Marker, bool Solid>
class CGraphGeneratorMarkerLine : public CGraphGeneratorLineStyle {
 public:
  void Reset() override { mLine.Reset(); }
  void PrepareCanvas(CCanvas& canvas) override {
    if (Solid) mMarker.PrepareCanvas(canvas);
  }
  void DrawPoint(CCanvas& canvas, const CDataWrapper& horizontal, const CDataWrapper& vertical, std::uint32_t index,
                 double key, double x, double y) override {
    mMarker.DrawPoint(canvas, horizontal, vertical, index, key, x, y);
    mLine.DrawPoint(canvas, horizontal, vertical, index, key, x, y);
  }

 private:
  Marker mMarker;
  CGraphGeneratorLine mLine;
};

class CGraphGeneratorSolidCircleLine : public CGraphGeneratorMarkerLine<CGraphGeneratorSolidCircle, true> {};
class CGraphGeneratorSolidSquareLine : public CGraphGeneratorMarkerLine<CGraphGeneratorSolidSquare, true> {};
class CGraphGeneratorClearCircleLine : public CGraphGeneratorMarkerLine<CGraphGeneratorClearCircle, false> {};
class CGraphGeneratorClearSquareLine : public CGraphGeneratorMarkerLine<CGraphGeneratorClearSquare, false> {};

// The names under which the nine selectable styles are offered, by line-style number 0 to 8.
const char* LineStyleName(unsigned number);
inline constexpr unsigned kLineStyleCount = 9;
inline constexpr unsigned kLineStyleLine = 8;
