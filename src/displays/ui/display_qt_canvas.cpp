#include "displays/ui/display_qt_canvas.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPalette>

#include "foundation/text_codec.h"

QColor CanvasColor(TColor color) {
  const auto bits = static_cast<std::uint32_t>(color);
  if (bits & 0xFF000000u) {
    // A system colour: the screens' own palette decides.
    if (color == clBtnFace) return QApplication::palette().color(QPalette::Button);
    return QApplication::palette().color(QPalette::Window);
  }
  return QColor(static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF), static_cast<int>((bits >> 16) & 0xFF));
}

TColor FromCanvasColor(const QColor& color) {
  return static_cast<TColor>(static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
                             (static_cast<std::uint32_t>(color.blue()) << 16));
}

QString CanvasText(const std::string& text) { return QString::fromStdString(Cp1252ToUtf8(text)); }

CQtCanvas::CQtCanvas(QPaintDevice* device) : painter(device) { painter.setRenderHint(QPainter::Antialiasing, false); }

CQtCanvas::~CQtCanvas() {
  if (painter.isActive()) painter.end();
}

QFont CQtCanvas::CurrentFont() const { return QtFont(); }

const QFont& CQtCanvas::QtFont() const {
  const FontKey key{Font.Name, Font.Height(), Font.Bold, Font.Italic};
  if (font && key == fontKey) return *font;
  fontKey = key;
  QFont made(QString::fromStdString(key.name));
  // The screens' 96 dots per inch, whatever the device says.
  made.setPixelSize(-key.height);
  made.setBold(key.bold);
  made.setItalic(key.italic);
  font = made;
  metrics.reset();
  return *font;
}

const QFontMetrics& CQtCanvas::QtMetrics() const {
  const QFont& current = QtFont();
  if (!metrics) metrics.emplace(current);
  return *metrics;
}

void CQtCanvas::Touch(int left, int top, int right, int bottom) {
  if (!keepDrawn) return;
  const int margin = std::max(Pen.Width, 1) + 1;
  drawn += QRect(QPoint(std::min(left, right) - margin, std::min(top, bottom) - margin),
                 QPoint(std::max(left, right) + margin, std::max(top, bottom) + margin));
}

void CQtCanvas::ApplyPen() {
  if (penApplied && appliedPen.Width == Pen.Width && appliedPen.Color == Pen.Color && appliedPen.Mode == Pen.Mode &&
      appliedPen.Style == Pen.Style)
    return;
  appliedPen = Pen;
  penApplied = true;
  QPen pen(CanvasColor(Pen.Color));
  pen.setWidth(Pen.Width <= 1 ? 0 : Pen.Width);
  pen.setStyle(Pen.Style == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  painter.setPen(pen);
  painter.setCompositionMode(Pen.Mode == TPenMode::Not ? QPainter::RasterOp_NotDestination
                                                       : QPainter::CompositionMode_SourceOver);
}

void CQtCanvas::ApplyBrush() {
  if (Brush.Style == TBrushStyle::Clear)
    painter.setBrush(Qt::NoBrush);
  else
    painter.setBrush(CanvasColor(Brush.Color));
}

void CQtCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  Touch(x1, y1, x2, y2);
  ApplyPen();
  if (ThinOpaquePen() && FillStraight(x1, y1, x2, y2)) return;
  painter.drawLine(x1, y1, x2, y2);
}

bool CQtCanvas::ThinOpaquePen() const {
  return Pen.Mode == TPenMode::Copy && Pen.Style == TPenStyle::Solid && Pen.Width <= 1 && PlainPixels();
}

// A thin solid line along a row or a column lights every pixel from one end to the other, both ends
// included; in an opaque pen the painter fills that as a rectangle far faster than it strokes it (grid
// lines, axes, the steep parts of a curve). Lines reaching far off the picture are left to the painter.
bool CQtCanvas::FillStraight(int x1, int y1, int x2, int y2) {
  if (x1 != x2 && y1 != y2) return false;
  constexpr int kReach = 1 << 24;
  for (int c : {x1, y1, x2, y2})
    if (c < -kReach || c > kReach) return false;
  painter.fillRect(QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1),
                   painter.pen().color());
  return true;
}

namespace {
// Two coordinates at most one pixel apart (in unsigned arithmetic: coordinates may lie far outside).
bool Near(int a, int b) { return static_cast<unsigned>(b) - static_cast<unsigned>(a) + 1u <= 2u; }
}  // namespace

// One call for the whole run. Separate segments rather than a polyline: a polyline's joins fall on other
// pixels than the lines drawn one by one, and pictures must not change with the way they are drawn.
void CQtCanvas::DrawSegments(const int* xs, const int* ys, std::size_t count) {
  ApplyPen();
  if (keepDrawn) {
    const auto [left, right] = std::minmax_element(xs, xs + count);
    const auto [top, bottom] = std::minmax_element(ys, ys + count);
    Touch(*left, *top, *right, *bottom);
  }
  segments.clear();
  points.clear();
  straight.clear();
  if (Pen.Mode == TPenMode::Copy && Pen.Style == TPenStyle::Solid && Pen.Width <= 1) {
    // A point that repeats the one before adds no pixel: every segment of a thin solid pen lights both its
    // end pixels, and lighting a pixel again in an opaque pen leaves it as it is. (An inverting pen would
    // turn it back; a dotted one may leave a segment's end dark and a wide one its corners, which the
    // repeated point alone lights.)
    // A dense curve has many such points, and a segment costs the painter far more than a point here.
    // A thin solid line to a neighbouring pixel lights just its two ends; such steps, most of a dense
    // curve, go to the painter as points, which it sets far faster than lines. In an opaque pen the
    // order pixels are set in does not show.
    const bool steps = PlainPixels();
    std::size_t from = 0;
    for (std::size_t i = 1; i < count; ++i) {
      if (xs[i] == xs[from] && ys[i] == ys[from]) continue;
      if (steps && Near(xs[from], xs[i]) && Near(ys[from], ys[i])) {
        if (points.empty() || points.back() != QPoint(xs[from], ys[from])) points.emplace_back(xs[from], ys[from]);
        points.emplace_back(xs[i], ys[i]);
      } else if (steps && (xs[i] == xs[from] || ys[i] == ys[from])) {
        straight.emplace_back(xs[from], ys[from], xs[i], ys[i]);
      } else {
        segments.emplace_back(xs[from], ys[from], xs[i], ys[i]);
      }
      from = i;
    }
    if (segments.empty() && points.empty() && straight.empty()) segments.emplace_back(xs[0], ys[0], xs[0], ys[0]);
    for (const QLine& line : straight)
      if (!FillStraight(line.x1(), line.y1(), line.x2(), line.y2())) segments.push_back(line);
  } else {
    for (std::size_t i = 1; i < count; ++i) segments.emplace_back(xs[i - 1], ys[i - 1], xs[i], ys[i]);
  }
  if (!segments.empty()) painter.drawLines(segments.data(), static_cast<int>(segments.size()));
  if (!points.empty()) painter.drawPoints(points.data(), static_cast<int>(points.size()));
}

bool CQtCanvas::PlainPixels() const {
  const QPaintEngine* engine = painter.paintEngine();
  return engine && engine->type() == QPaintEngine::Raster && painter.pen().color().alpha() == 255 && !painter.testRenderHint(QPainter::Antialiasing) &&
         painter.worldTransform().type() == QTransform::TxNone;
}

void CQtCanvas::Rectangle(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  Touch(left, top, right, bottom);
  ApplyPen();
  ApplyBrush();
  painter.drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void CQtCanvas::Ellipse(int left, int top, int right, int bottom) {
  if (right <= left || bottom <= top) return;
  Touch(left, top, right, bottom);
  ApplyPen();
  ApplyBrush();
  painter.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

void CQtCanvas::FillRect(int left, int top, int right, int bottom) {
  if (Brush.Style == TBrushStyle::Clear || right <= left || bottom <= top) return;
  Touch(left, top, right, bottom);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  penApplied = false;
  painter.fillRect(QRect(left, top, right - left, bottom - top), CanvasColor(Brush.Color));
}

// Laying a text out is most of what measuring it costs, and a graph measures the same few labels over and
// over, redraw after redraw: their widths are kept, by font, for every canvas of the thread.
const CQtCanvas::MeasuredText& CQtCanvas::Measure(const std::string& text) const {
  thread_local std::unordered_map<std::string, MeasuredText> measured;
  QtFont();  // brings fontKey up to date
  std::string key = fontKey.name;
  key += '\0';
  key += std::to_string(fontKey.height);
  key += fontKey.bold ? 'b' : '-';
  key += fontKey.italic ? 'i' : '-';
  key += text;
  const auto found = measured.find(key);
  if (found != measured.end()) return found->second;
  if (measured.size() >= 4096) measured.clear();
  QString qtext = CanvasText(text);
  const int width = QtMetrics().horizontalAdvance(qtext);
  return measured.emplace(std::move(key), MeasuredText{std::move(qtext), width}).first->second;
}

void CQtCanvas::DrawText(int x, int y, const std::string& text) {
  const MeasuredText& measured = Measure(text);
  const QString& qtext = measured.text;
  const QFontMetrics& metrics = QtMetrics();
  const QRect box(0, 0, measured.width, metrics.height());
  if (keepDrawn) {
    // Turned text stays within its length around the point.
    const int reach = Font.Escapement != 0 ? box.width() + box.height() : 0;
    Touch(x - reach, y - reach, x + box.width() + reach, y + box.height() + reach);
  }
  // What the text changes is put back by hand: saving and restoring the painter's whole state costs more
  // than drawing a short label.
  const QTransform before = painter.worldTransform();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.translate(x, y);
  if (Font.Escapement != 0) painter.rotate(-Font.Escapement / 10.0);
  if (Brush.Style == TBrushStyle::Solid) painter.fillRect(box, CanvasColor(Brush.Color));
  painter.setFont(QtFont());
  painter.setPen(CanvasColor(Font.Color));
  painter.drawText(QPoint(0, metrics.ascent()), qtext);
  painter.setWorldTransform(before);
  penApplied = false;  // the painter has the text's pen and mode now
}

int CQtCanvas::TextWidth(const std::string& text) { return Measure(text).width; }

int CQtCanvas::TextHeight(const std::string& text) { return QtMetrics().height(); }

void CQtCanvas::SetClipRect(int left, int top, int right, int bottom) {
  painter.setClipRect(QRect(left, top, std::max(0, right - left), std::max(0, bottom - top)));
}

void CQtCanvas::ClearClip() { painter.setClipping(false); }
