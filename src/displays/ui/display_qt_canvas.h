#pragma once
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QRegion>
#include <QString>
#include <optional>
#include <vector>

#include "displays/display_canvas.h"

QColor CanvasColor(TColor color);
TColor FromCanvasColor(const QColor& color);
QString CanvasText(const std::string& text);

// The canvas of the screens: a painter on a picture, a widget or a printer. The picture must outlive it.
class CQtCanvas : public CCanvas {
 public:
  explicit CQtCanvas(QPaintDevice* device);
  ~CQtCanvas() override;

  void DrawLine(int x1, int y1, int x2, int y2) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Ellipse(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void DrawText(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  void SetClipRect(int left, int top, int right, int bottom) override;
  void ClearClip() override;

  // Whoever draws on the painter directly may change its pen.
  QPainter& Painter() {
    penApplied = false;
    return painter;
  }
  QFont CurrentFont() const;

  // From here on the canvas keeps where it draws: the pixels every later drawing may touch lie in Drawn()
  // (whatever the clipping), so that a screen needs to show only that part again.
  void KeepDrawnRegion() { keepDrawn = true; }
  const QRegion& Drawn() const { return drawn; }

 private:
  void DrawSegments(const int* xs, const int* ys, std::size_t count) override;
  void ApplyPen();
  void ApplyBrush();
  // The painter sets whole pixels in the pen's colour where the canvas says: a picture or a screen, an
  // opaque pen, no smoothing, no transformation.
  bool PlainPixels() const;
  bool ThinOpaquePen() const;
  bool FillStraight(int x1, int y1, int x2, int y2);
  // The font and its metrics for the canvas font, made again only when that changes.
  const QFont& QtFont() const;
  const QFontMetrics& QtMetrics() const;
  struct MeasuredText {
    QString text;
    int width = 0;
  };
  // The text in the screens' characters and its width in the canvas font.
  const MeasuredText& Measure(const std::string& text) const;
  // A box drawn in the pen: the pen's width around it.
  void Touch(int left, int top, int right, int bottom);

  QPainter painter;
  // The pen last handed to the painter: a line in the same pen sets nothing again.
  TCanvasPen appliedPen;
  bool penApplied = false;
  std::vector<QLine> segments;
  std::vector<QPoint> points;
  std::vector<QLine> straight;
  bool keepDrawn = false;
  QRegion drawn;
  struct FontKey {
    std::string name;
    int height = 0;
    bool bold = false, italic = false;
    bool operator==(const FontKey&) const = default;
  };
  mutable FontKey fontKey;
  mutable std::optional<QFont> font;
  mutable std::optional<QFontMetrics> metrics;
};
