#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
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

 private:
  void DrawSegments(const int* xs, const int* ys, std::size_t count) override;
  void ApplyPen();
  void ApplyBrush();

  QPainter painter;
  // The pen last handed to the painter: a line in the same pen sets nothing again.
  TCanvasPen appliedPen;
  bool penApplied = false;
  std::vector<QLine> segments;
};
