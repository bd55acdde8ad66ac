#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

// Colours as the settings files store them: 0x00BBGGRR, red in the lowest byte.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
// The dialog face colour of the screens (a system colour: top byte set).
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000F);

enum class TPenMode : std::uint8_t { Copy, Not };
enum class TPenStyle : std::uint8_t { Solid, Dot };
enum class TBrushStyle : std::uint8_t { Solid, Clear };

struct TCanvasPen {
  int Width = 1;
  TColor Color = clBlack;
  TPenMode Mode = TPenMode::Copy;
  TPenStyle Style = TPenStyle::Solid;
};

struct TCanvasBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::Solid;
};

struct TCanvasFont {
  std::string Name = "Tahoma";
  int Size = 8;  // points
  TColor Color = clBlack;
  bool Bold = false;
  bool Italic = false;
  int Escapement = 0;  // tenths of a degree, counter-clockwise
  // The pixel height at 96 dots per inch, negative as the screens give it (8 points: -11).
  int Height() const { return -static_cast<int>(std::lround(Size * 96.0 / 72.0)); }
};

// The drawing surface of the graphs. Core code draws through it; the screens put a painter behind it,
// tests a recorder. Coordinates are integer pixels, x to the right and y downwards. Rectangles and
// ellipses leave out their right and bottom edges; a line leaves out its end pixel. Text is written with
// its top left corner at the point, on the brush colour when the brush is solid, and moves the pen to
// the text's right end.
class CCanvas {
 public:
  virtual ~CCanvas() = default;

  TCanvasPen Pen;
  TCanvasBrush Brush;
  TCanvasFont Font;

  void MoveTo(int x, int y) {
    penX = x;
    penY = y;
  }
  void LineTo(int x, int y) {
    DrawLine(penX, penY, x, y);
    penX = x;
    penY = y;
  }
  int PenX() const { return penX; }
  int PenY() const { return penY; }

  void TextOut(int x, int y, const std::string& text) {
    DrawText(x, y, text);
    penX = x + TextWidth(text);
    penY = y;
  }

  virtual void DrawLine(int x1, int y1, int x2, int y2) = 0;
  // The segments joining `count` points in turn, each as DrawLine draws it, in the current pen; the pen
  // moves to the last point.
  void DrawPolyline(const int* xs, const int* ys, std::size_t count) {
    if (count == 0) return;
    if (count >= 2) DrawSegments(xs, ys, count);
    penX = xs[count - 1];
    penY = ys[count - 1];
  }
  // Outline in the pen, inside in the brush (nothing inside with a clear brush).
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void Ellipse(int left, int top, int right, int bottom) = 0;
  // The brush alone, no outline.
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  virtual void DrawText(int x, int y, const std::string& text) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;
  // Drawing outside the rectangle is left out until ClearClip.
  virtual void SetClipRect(int left, int top, int right, int bottom) = 0;
  virtual void ClearClip() = 0;
  // False when the canvas cannot turn its font: text then stays level.
  virtual bool CanTurnFont() const { return true; }

 protected:
  // A canvas that can draw many segments in one call overrides this.
  virtual void DrawSegments(const int* xs, const int* ys, std::size_t count) {
    for (std::size_t i = 1; i < count; ++i) DrawLine(xs[i - 1], ys[i - 1], xs[i], ys[i]);
  }

 private:
  int penX = 0;
  int penY = 0;
};

// Truncation toward zero, as every pixel coordinate reaches the canvas.
inline int Px(double value) {
  if (!(value > -2147483648.0 && value < 2147483647.0)) return value > 0 ? 2147483647 : -2147483647;
  return static_cast<int>(value);
}
