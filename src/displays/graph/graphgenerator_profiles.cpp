/*
 * Turns the columns of data sets into a profile's curves, axes and cursor read-out. A data set
 * takes part once AddDataSet has made its entry, which holds its colour, line style, shown flag
 * and the index drawing has reached. SetPlotRectangle sets the pixel side of the scales and has to
 * come before drawing; zooming, panning and scaling change the value side. DrawDataSet draws a
 * curve whole and DrawNewRecords goes on from the entry's index, both through DrawRecords. The
 * point searches walk the same record range and keep their last result, which DrawDataSet throws
 * away.
 */
#include "displays/graph/graphgenerator_profiles.h"

#include <algorithm>
#include <iterator>
#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>

#include "dataset/data_set.h"
#include "dataset/data_wrapper.h"
#include "displays/display_helper.h"
#include "foundation/text_codec.h"
#include "probes/probe_drop.h"

namespace {

using WrapperPtr = std::unique_ptr<CDataWrapper>;

// Hands ownership of the new wrapper to the caller. Without an artifact the result is empty, and
// the callers treat that like a data set that gives no column.
WrapperPtr WrapperOf(CDataSet& dataSet, const CDataArtifacts* artifact) {
  if (!artifact) return nullptr;
  return WrapperPtr(dataSet.NewDataWrapper(artifact->GetDataId()));
}

bool IsMissing(const CDataWrapper& wrapper, double value) { return value == wrapper.GetMissingValue(); }

// The values of `column` at the keys of a walk along the records of the curve's other column. Keys ascend
// along a column, so when a record of `column` has the key and the one before a smaller key, that record is
// the one the search by key finds, and its value is the answer: the walk then costs no search per record.
// The record is looked for at the walk's own index (both columns over the same records), then as far on
// from the last one found as that was from the one before (a column over every record beside one over
// every n-th), and only then searched for.
class CProfileValuesAtKeys {
 public:
  // Keeps a reference, so the column has to outlive this object. One object serves one walk,
  // because last and stride carry over from record to record.
  explicit CProfileValuesAtKeys(const CDataWrapper& column) : column(column) {}

  double At(std::uint32_t index, double key) {
    // Written as a negation so that a NaN key, for which the comparison is false, takes the plain
    // lookup just as a negative key does.
    if (!(key >= 0.0)) return column.GetValueAtTime(&key);
    if (Holds(index, key)) return Found(index);
    if (last != kRecordIndexNone && Holds(last + stride, key)) return Found(last + stride);
    if (searching) {
      // Example: the walk goes along a column over every tenth record, and its index 1 has the key
      // of record 10 here. Neither guess fits, the search finds 10 and stride becomes 10 - 0, so
      // index 2 is looked for at 20 and needs no search.
      const std::uint32_t searched = column.GetIndexAtTime(&key);
      if (searched != column.GetMissingIndex() && Holds(searched, key)) return Found(searched);
      searching = false;  // keys of their own: no record to go on from, and no second search per record
    }
    return column.GetValueAtTime(&key);
  }

 private:
  bool Holds(std::uint32_t i, double key) const {
    // The test on the record before picks the first of several records with the same key. The
    // bound is checked first, since last + stride may point past the end.
    return i < column.GetRecordCount() && column.GetTimeAt(i) == key && (i == 0 || column.GetTimeAt(i - 1) < key);
  }
  double Found(std::uint32_t i) {
    // Stride is learnt only from a step forward. A repeated key finds the same record again, and a
    // stride of 0 would never lead on from it.
    if (last != kRecordIndexNone && i > last) stride = i - last;
    last = i;
    return column.GetValueAt(i);
  }

  const CDataWrapper& column;
  std::uint32_t last = kRecordIndexNone;
  std::uint32_t stride = 1;
  bool searching = true;
};

// A drop names its launch and termination records by index (-1 while it has none); a data set that does not
// leaves the attribute alone, and its columns' time window stands for them. The drop's own records bound the
// curve, not a new column's key window: that window is unset (key 0), so its start and end are record 0 and
// hiding the data after the termination would hide the whole curve.
constexpr int kNotAnswered = std::numeric_limits<int>::min();

// INT_MIN as the start value keeps a data set that does not know the attribute apart from -1,
// which says that the drop has no such record yet.
int DropIndex(CDataSet& dataSet, int attribute) {
  int index = kNotAnswered;
  dataSet.GetAttributeInt(attribute, &index);
  return index;
}

// The first record after the launch: none (the record count) before the drop has launched.
std::uint32_t LaunchStart(CDataSet& dataSet, const CDataWrapper& wrapper) {
  const int launch = DropIndex(dataSet, ProbeDropAttribute::LaunchIndex);
  if (launch == kNotAnswered) return wrapper.GetWindowStartIndex();
  const std::uint32_t count = wrapper.GetRecordCount();
  // With the launch at record 120 of 500 the curve starts at 120. Before the launch the start is
  // 500, the record count, so a walk from there is empty.
  return launch < 0 ? count : std::min(static_cast<std::uint32_t>(launch), count);
}

// Where a walk up to the termination stops: after the termination record, or after the newest record while
// the drop runs.
std::uint32_t TerminationEnd(CDataSet& dataSet, const CDataWrapper& wrapper) {
  const int termination = DropIndex(dataSet, ProbeDropAttribute::TerminationIndex);
  if (termination == kNotAnswered) return wrapper.GetWindowEndIndex();
  const std::uint32_t count = wrapper.GetRecordCount();
  // The end is exclusive, hence the + 1: a termination at record 400 gives 401, and record 400
  // still belongs to the curve. The minimum keeps the end within the records present.
  return termination < 0 ? count : std::min(static_cast<std::uint32_t>(termination) + 1u, count);
}

bool OutsideAbsolute(const CDataArtifacts& artifact, double value) {
  return value < artifact.AbsoluteMinimum() || value > artifact.AbsoluteMaximum();
}

using HPos = CProfileConfiguration::EHAxisLabelPosition;

bool IsBottom1(HPos p) { return p == HPos::hapBottom1Center || p == HPos::hapBottom1Right || p == HPos::hapBottom1Left; }
bool IsBottom2(HPos p) { return p == HPos::hapBottom2Center || p == HPos::hapBottom2Right || p == HPos::hapBottom2Left; }
bool IsTop1(HPos p) { return p == HPos::hapTop1Center || p == HPos::hapTop1Right || p == HPos::hapTop1Left; }
bool IsTop2(HPos p) { return p == HPos::hapTop2Center || p == HPos::hapTop2Right || p == HPos::hapTop2Left; }

// Spare holds the pixel position of a label already drawn, and kNoValue marks one that is not.
// Labels are centred on their positions, so two of equal size just touch when they are that size
// apart. With the 2 pixels added, a label 40 wide is turned down within 42 pixels of a drawn one.
bool CollidesWithDrawn(const std::vector<CAxisPoints>& points, double position, double size) {
  for (const CAxisPoints& point : points) {
    const double p = point.Spare;
    if (p == kNoValue) continue;
    if (p - size - 2 <= position && position <= p + size + 2) return true;
  }
  return false;
}

}  // namespace

// Gives back the colours and line styles that AddDataSet had assigned and that no RemoveDataSet
// has released.
CProfile::~CProfile() {
  mConfiguration.GetFlightColors().ReleaseAll();
  mConfiguration.GetFlightLineStyles().ReleaseAll();
}

// ---- Entries

void CProfile::AddDataSet(CDataSet& dataSet) {
  const int id = dataSet.GetId();
  // Adding a data set twice changes nothing, so the entry keeps its colour, shown flag and drawing
  // progress.
  if (FindEntry(id) != mEntries.end()) return;
  CProfileData entry;
  entry.mDataSetId = static_cast<std::uint32_t>(id);
  entry.mName = dataSet.GetName();
  // Colour and line style are assigned by name but held under the id, and RemoveDataSet releases
  // them by that same id.
  entry.mColor = mConfiguration.GetFlightColors().Assign(entry.mName, id);
  entry.mLineStyle = mConfiguration.GetFlightLineStyles().Assign(entry.mName, id);
  mEntries.push_back(entry);
  // Names in the order of their characters (Windows-1252 decoded), whatever the locale.
  mEntries.sort([](const CProfileData& a, const CProfileData& b) { return Cp1252ToUtf8(a.mName) < Cp1252ToUtf8(b.mName); });
}

void CProfile::RemoveDataSet(int id) {
  auto it = FindEntry(id);
  if (it == mEntries.end()) return;
  mConfiguration.GetFlightColors().ReleaseHolder(id);
  mConfiguration.GetFlightLineStyles().ReleaseHolder(id);
  mEntries.erase(it);
}

void CProfile::ClearDataSets() {
  mEntries.clear();
  mConfiguration.GetFlightColors().ReleaseAll();
  mConfiguration.GetFlightLineStyles().ReleaseAll();
}

bool CProfile::ShowDataSet(int id) {
  auto it = FindEntry(id);
  if (it == mEntries.end()) return false;
  it->mShown = true;
  return true;
}

bool CProfile::HideDataSet(int id) {
  auto it = FindEntry(id);
  if (it == mEntries.end()) return false;
  it->mShown = false;
  return true;
}

CProfile::EntryList::iterator CProfile::FindEntry(int id) {
  return std::find_if(mEntries.begin(), mEntries.end(),
                      [id](const CProfileData& e) { return e.mDataSetId == static_cast<std::uint32_t>(id); });
}

CProfile::EntryList::const_iterator CProfile::FindEntry(int id) const {
  return std::find_if(mEntries.begin(), mEntries.end(),
                      [id](const CProfileData& e) { return e.mDataSetId == static_cast<std::uint32_t>(id); });
}

TColor CProfile::GetDataSetColor(int id) const {
  auto it = FindEntry(id);
  // An id without an entry, such as the -1 that stands for no current data set, gets the default
  // colour.
  return it == mEntries.end() ? mConfiguration.GetDefaultColor() : it->mColor;
}

// ---- Layout and curves

void CProfile::SetPlotRectangle(int left, int top, int right, int bottom) {
  const double width = static_cast<double>(right) - left;
  const double height = static_cast<double>(bottom) - top;
  mConfiguration.SetVerticalPixelExtent(height);
  // Pixels count downwards, so the origin is the bottom edge, and a larger value lies at the
  // origin minus a part of the extent.
  mConfiguration.SetVerticalPixelOrigin(bottom);
  double extent = width;
  double origin = left;
  switch (mConfiguration.GetHorizontalAxisPosition()) {
    case HPos::hapBottom1Right:
    case HPos::hapBottom2Right:
    case HPos::hapTop1Right:
    case HPos::hapTop2Right:
      // Two profiles can share the width side by side: in a plot from 100 to 600 the left part
      // spans 100 to 340 and the right part 360 to 600, which leaves 4 percent of the width
      // between them.
      extent = 0.48 * width;
      origin = left + 0.52 * width;
      break;
    case HPos::hapBottom1Left:
    case HPos::hapBottom2Left:
    case HPos::hapTop1Left:
    case HPos::hapTop2Left:
      extent = 0.48 * width;
      break;
    default:
      break;
  }
  mConfiguration.SetHorizontalPixelExtent(extent);
  mConfiguration.SetHorizontalPixelOrigin(origin);
}

// The end of a curve's record walk (the walk stops before it). With data after the termination shown the
// walk takes every record, the last one included.
std::uint32_t CProfile::CurveEnd(CDataSet& dataSet, const CDataWrapper& wrapper) const {
  return mConfiguration.GetDisplayDataAfterTermination() ? wrapper.GetRecordCount()
                                                         : TerminationEnd(dataSet, wrapper);
}

std::uint32_t CProfile::CurveStart(CDataSet& dataSet, const CDataWrapper& wrapper) const {
  return mConfiguration.GetDisplayDataPriorToLaunch() ? 0u : LaunchStart(dataSet, wrapper);
}

void CProfile::DrawDataSet(CCanvas& canvas, CDataSet& dataSet) {
  // A whole redraw follows a change of the data or the scales: the next read-out searches afresh.
  mReadOut.valid = false;
  if (!mConfiguration.GetDisplay() || !mConfiguration.GetHorizontalData()) return;
  auto entry = FindEntry(dataSet.GetId());
  if (entry == mEntries.end() || !entry->mShown) return;
  WrapperPtr wrapper = WrapperOf(dataSet, mConfiguration.GetHorizontalData());
  if (!wrapper || wrapper->GetRecordCount() <= 1) return;
  // The style object remembers the last point it was given. Without the reset, the first point
  // here could be joined to the last one of another curve.
  mConfiguration.GetLineStyle(static_cast<std::uint32_t>(entry->mLineStyle)).Reset();
  const std::uint32_t first = CurveStart(dataSet, *wrapper);
  const std::uint32_t end = CurveEnd(dataSet, *wrapper);
  DrawRecords(canvas, dataSet, first, end);
  // The end is exclusive, so it is also the index of the next record to draw, where DrawNewRecords
  // takes over.
  entry->mLastDrawnIndex = end;
}

void CProfile::DrawNewRecords(CCanvas& canvas, CDataSet& dataSet) {
  if (!mConfiguration.GetDisplay() || !mConfiguration.GetHorizontalData()) return;
  auto entry = FindEntry(dataSet.GetId());
  if (entry == mEntries.end() || !entry->mShown) return;
  WrapperPtr wrapper = WrapperOf(dataSet, mConfiguration.GetHorizontalData());
  if (!wrapper || wrapper->GetRecordCount() <= 1) return;
  // A launch found since the last pass starts the curve afresh at the launch record, and nothing is drawn
  // before it: a pass before the launch would put a hidden pre-launch record on the plot and leave the
  // launch records drawn meanwhile out of the curve.
  const std::uint32_t from = CurveStart(dataSet, *wrapper);
  const std::uint32_t end = CurveEnd(dataSet, *wrapper);
  if (end <= from) return;  // nothing of the curve yet (the drop has not launched)
  // An index at or before the start counts as not drawn. If a pass had reached 50 and the launch
  // is then found at 120, drawing begins at 120 with no line leading to it.
  const bool drawnBefore = entry->mLastDrawnIndex != kRecordIndexNone && entry->mLastDrawnIndex > from;
  if (!drawnBefore) entry->mLastDrawnIndex = from;
  const std::uint32_t first = entry->mLastDrawnIndex;
  std::uint32_t start;
  // With 100 records drawn and 105 present the pass draws 99 to 104, so the line runs on from 99
  // to 100. When there is no new record, or the end has moved back to the termination, only the
  // record before the end is drawn again. The end is above the start here, so end - 1 cannot wrap.
  if (end > first)
    // The pass begins again at the last record drawn before, with the style reset: the style is shared by
    // every curve of the profile, and the point another drop's curve left in it would be joined to this one.
    start = (drawnBefore && first > 0) ? first - 1 : first;
  else
    start = end - 1;
  mConfiguration.GetLineStyle(static_cast<std::uint32_t>(entry->mLineStyle)).Reset();
  DrawRecords(canvas, dataSet, start, end);
  entry->mLastDrawnIndex = end;
}

// Walks the horizontal column from first up to, but not including, end and looks up the vertical
// value by each record's key, because the two columns need not have the same records. A point is
// skipped when a value is missing, lies outside its data's absolute limits or has no place on the
// scale. A skipped point also breaks the line there, as the style joins only consecutive indexes.
void CProfile::DrawRecords(CCanvas& canvas, CDataSet& dataSet, std::uint32_t first, std::uint32_t end) {
  if (!mConfiguration.GetDisplay()) return;
  auto entry = FindEntry(dataSet.GetId());
  if (entry == mEntries.end() || !entry->mShown) return;
  const CDataArtifacts* hd = mConfiguration.GetHorizontalData();
  const CDataArtifacts* vd = mConfiguration.GetVerticalData();
  if (!hd || !vd) return;
  WrapperPtr h = WrapperOf(dataSet, hd);
  if (!h || h->GetRecordCount() == 0) return;
  WrapperPtr v = WrapperOf(dataSet, vd);
  if (!v || v->GetRecordCount() == 0) return;
  const CLocator* hl = mConfiguration.GetHorizontalLocator();
  const CLocator* vl = mConfiguration.GetVerticalLocator();
  if (!hl || !vl) return;

  CGraphGeneratorLineStyle& style = mConfiguration.GetLineStyle(static_cast<std::uint32_t>(entry->mLineStyle));
  CCanvasSentinel sentinel(canvas);
  canvas.Pen.Color = entry->mColor;
  canvas.Brush.Style = TBrushStyle::Solid;
  canvas.Pen.Style = TPenStyle::Solid;
  // The solid markers copy the pen colour into the brush here, so the curve's colour has to be in
  // the pen already.
  style.PrepareCanvas(canvas);

  const double hmin = hd->AbsoluteMinimum(), hmax = hd->AbsoluteMaximum();
  const double vmin = vd->AbsoluteMinimum(), vmax = vd->AbsoluteMaximum();
  const CAxisScale& hs = mConfiguration.GetHorizontalScale();
  const CAxisScale& vs = mConfiguration.GetVerticalScale();
  // Points are tested against the absolute limits and not against the present ranges, so a line
  // may lead to a point outside the plot. The clipping region, kept until the function returns,
  // cuts it off at the edge.
  CClippingRegion clip(canvas, hs, vs);
  // Both maps are made once before the loop, because the scales do not change while the curve is
  // drawn.
  const CValueToPixel toX = hl->ValueToPixelMap(hs), toY = vl->ValueToPixelMap(vs);

  CProfileValuesAtKeys valuesAtKeys(*v);
  h->MoveTo(first);
  h->SetWindowEndIndex(end);
  // The loop's step moves the wrapper and i together, also after a continue, so i stays the record
  // index that the line style compares and the value lookup starts from.
  for (std::uint32_t i = first; !h->IsAtWindowEnd() && !h->IsAtEnd(); h->MoveNext(), ++i) {
    const double x = h->GetValue();
    if (IsMissing(*h, x) || x < hmin || x > hmax) continue;
    const double key = h->GetTime();
    if (key == kNoValue) continue;
    const double y = valuesAtKeys.At(i, key);
    if (IsMissing(*v, y) || y < vmin || y > vmax) continue;
    const double px = toX(x);
    if (px == kNoValue) continue;
    const double py = toY(y);
    if (py == kNoValue) continue;
    style.DrawPoint(canvas, *h, *v, i, key, px, py);
  }
}

// ---- Axes

std::string CProfile::AxisTitle(const std::string& axisTitle) const {
  // A profile "A" with the axis title "Height" gives "A - Height"; a profile without a name gives
  // "Height" alone.
  std::string text = mConfiguration.GetName();
  if (!text.empty()) text += " - ";
  text += axisTitle;
  if (!mConfiguration.GetDisplay()) text += " (Not Visible)";
  return text;
}

void CProfile::DrawAxes(CCanvas& canvas, const TPlotRect& rectangle, int currentDataSetId) {
  const HPos hpos = mConfiguration.GetHorizontalAxisPosition();
  const auto vpos = mConfiguration.GetVerticalAxisPosition();
  const bool hLines = mConfiguration.GetDisplayHorizontalScaleLines();
  const bool vLines = mConfiguration.GetDisplayVerticalScaleLines();
  // The profile's display flag is not tested here: the axes of a profile that is switched off are
  // still drawn, and their titles say that it is not visible.
  if (hpos == HPos::hapHidden && vpos == CProfileConfiguration::vapHidden && !hLines && !vLines) return;
  const CDataArtifacts* hd = mConfiguration.GetHorizontalData();
  const CDataArtifacts* vd = mConfiguration.GetVerticalData();
  if (!hd || !vd) return;

  CCanvasSentinel sentinel(canvas);
  const TColor color = GetDataSetColor(currentDataSetId);
  canvas.Pen.Color = color;
  canvas.Font.Color = color;
  canvas.Brush.Style = TBrushStyle::Solid;

  CAxisScale h, v;
  mConfiguration.GetHorizontalDisplayScale(h);
  mConfiguration.GetVerticalDisplayScale(v);
  std::vector<CAxisPoints> labels, lines;

  if (hpos != HPos::hapHidden || hLines) {
    hd->GetTicks(h.Minimum, h.Maximum, 0.0, labels, lines);
    // The sentinel was made before the pen changed, so it still knows the scale-line colour the
    // painter had set. The labels and titles go back to the data set's colour, which the font has
    // kept.
    canvas.Pen.Color = sentinel.GetPenColor();
    DrawHorizontalScaleLines(canvas, h, v, lines);
    canvas.Pen.Color = canvas.Font.Color;
    DrawHorizontalAxisLabels(canvas, h, v, labels);
    DrawHorizontalAxisTitle(canvas, h, v);
  }
  if (vpos != CProfileConfiguration::vapHidden || vLines) {
    // The vectors serve both axes. Horizontal ticks left in them, with the Spare positions of
    // their labels, would be taken for vertical ones.
    labels.clear();
    lines.clear();
    vd->GetTicks(v.Minimum, v.Maximum, 0.0, labels, lines);
    canvas.Pen.Color = sentinel.GetPenColor();
    DrawVerticalScaleLines(canvas, h, v, lines);
    canvas.Pen.Color = canvas.Font.Color;
    DrawVerticalAxisLabels(canvas, h, v, labels, rectangle);
    DrawVerticalAxisTitle(canvas, h, v, rectangle);
  }
}

// Tells how far the outermost horizontal labels stick out to the left and right of the axis, so
// that the painter can widen its gutters before the axes are drawn. It uses the same ticks and
// texts as DrawAxes and so has to be given a canvas with the same font. Zero means that no room is
// needed on that side.
void CProfile::GetHorizontalLabelReach(CCanvas& canvas, int& left, int& right) const {
  left = right = 0;
  const HPos pos = mConfiguration.GetHorizontalAxisPosition();
  const CDataArtifacts* hd = mConfiguration.GetHorizontalData();
  if (pos == HPos::hapHidden || !hd || !mConfiguration.GetHorizontalLocator() || !mConfiguration.GetVerticalData())
    return;
  CAxisScale h;
  mConfiguration.GetHorizontalDisplayScale(h);
  std::vector<CAxisPoints> labels, lines;
  hd->GetTicks(h.Minimum, h.Maximum, 0.0, labels, lines);
  const CAxisPoints* first = nullptr;
  const CAxisPoints* last = nullptr;
  // By value: the ticks need not come in order (an axis may add its end values to its round ones).
  for (const CAxisPoints& point : labels) {
    if (point.Value < h.Minimum || point.Value > h.Maximum) continue;
    if (!first || point.Value < first->Value) first = &point;
    if (!last || point.Value > last->Value) last = &point;
  }
  if (!first) return;
  const auto half = [&](const CAxisPoints& point) {
    // Half the width, rounded up: a label 35 pixels wide reaches 18.
    return (canvas.TextWidth(mConfiguration.FormatHorizontalDisplayValue(point.Offset)) + 1) / 2;
  };
  const bool leftPart = pos == HPos::hapBottom1Left || pos == HPos::hapBottom2Left || pos == HPos::hapTop1Left ||
                        pos == HPos::hapTop2Left;
  const bool rightPart = pos == HPos::hapBottom1Right || pos == HPos::hapBottom2Right || pos == HPos::hapTop1Right ||
                         pos == HPos::hapTop2Right;
  // In the right part the axis begins inside the plot, where its first label has room, so nothing
  // is asked for on the left. The same holds for the last label in the left part.
  if (!rightPart) left = half(*first);
  if (!leftPart) right = half(*last);
}

void CProfile::DrawHorizontalScaleLines(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v,
                                        const std::vector<CAxisPoints>& points) {
  const CLocator* locator = mConfiguration.GetHorizontalLocator();
  if (!mConfiguration.GetDisplayHorizontalScaleLines() || points.empty() || !locator) return;
  const double bottom = v.PixelOrigin, top = v.PixelOrigin - v.PixelExtent;
  for (const CAxisPoints& point : points) {
    if (point.Value < h.Minimum || point.Value > h.Maximum) continue;
    const double px = locator->ValueToPixel(point.Value, h);
    if (px == kNoValue) continue;
    canvas.MoveTo(Px(px), Px(bottom));
    canvas.LineTo(Px(px), Px(top));
  }
}

void CProfile::DrawVerticalScaleLines(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v,
                                      const std::vector<CAxisPoints>& points) {
  const CLocator* locator = mConfiguration.GetVerticalLocator();
  if (!mConfiguration.GetDisplayVerticalScaleLines() || points.empty() || !locator) return;
  // The lines cover only this profile's share of the width, which for a Left or Right axis
  // position is 48 percent of the plot.
  const double left = h.PixelOrigin, right = h.PixelOrigin + h.PixelExtent;
  for (const CAxisPoints& point : points) {
    if (point.Value < v.Minimum || point.Value > v.Maximum) continue;
    const double py = locator->ValueToPixel(point.Value, v);
    if (py == kNoValue) continue;
    canvas.MoveTo(Px(left), Px(py));
    canvas.LineTo(Px(right), Px(py));
  }
}

void CProfile::DrawHorizontalAxisLabels(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v,
                                        std::vector<CAxisPoints>& points) {
  const HPos pos = mConfiguration.GetHorizontalAxisPosition();
  const CLocator* locator = mConfiguration.GetHorizontalLocator();
  if (pos == HPos::hapHidden || !locator) return;
  const double s = canvas.Font.Size, half = s * 0.5;
  const double bottom = v.PixelOrigin, top = v.PixelOrigin - v.PixelExtent;
  double lineY, tickY;
  if (IsBottom1(pos)) {
    lineY = bottom + half;
    tickY = bottom + 2 * half;
  } else if (IsBottom2(pos)) {
    lineY = bottom + 5 * s;
    tickY = bottom + 5 * s + half;
  } else if (IsTop1(pos)) {
    lineY = top - half;
    tickY = top - 5 * half;
  } else if (IsTop2(pos)) {
    lineY = top - 5 * s;
    tickY = top - 7 * s;
  } else {
    // A position outside the four rows gets neither line nor labels, and lineY and tickY are not
    // read without a value.
    return;  // a position no table row names
  }
  canvas.MoveTo(Px(h.PixelOrigin), Px(lineY));
  canvas.LineTo(Px(h.PixelOrigin + h.PixelExtent), Px(lineY));
  for (CAxisPoints& point : points) {
    if (point.Value < h.Minimum || point.Value > h.Maximum) continue;
    const double px = locator->ValueToPixel(point.Value, h);
    if (px == kNoValue) continue;
    // A tick has two numbers: Value places it on the scale, and Offset is what is written beside
    // it.
    const std::string text = mConfiguration.FormatHorizontalDisplayValue(point.Offset);
    const int w = canvas.TextWidth(text);
    // The test comes before Spare is set, so a label left out does not block those after it. Its
    // tick is left out with it.
    if (CollidesWithDrawn(points, px, w)) continue;
    point.Spare = px;
    canvas.MoveTo(Px(px), Px(lineY));
    canvas.LineTo(Px(px), Px(tickY));
    canvas.TextOut(Px(px - w * 0.5), Px(tickY), text);
  }
}

void CProfile::DrawVerticalAxisLabels(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v,
                                      std::vector<CAxisPoints>& points, const TPlotRect& rectangle) {
  const auto pos = mConfiguration.GetVerticalAxisPosition();
  const CLocator* locator = mConfiguration.GetVerticalLocator();
  if (pos == CProfileConfiguration::vapHidden || !locator) return;
  if (pos != CProfileConfiguration::vapLeft && pos != CProfileConfiguration::vapRight) return;
  const bool left = pos == CProfileConfiguration::vapLeft;
  const double half = canvas.Font.Size * 0.5;
  // The axis stands at the edge of the plot rectangle and not at h.PixelOrigin, which lies inside
  // the plot for a profile in the right part.
  const double axisX = left ? rectangle.Left - half : rectangle.Right + half;
  const double bottom = v.PixelOrigin, top = v.PixelOrigin - v.PixelExtent;
  canvas.MoveTo(Px(axisX), Px(bottom));
  canvas.LineTo(Px(axisX), Px(top));
  for (CAxisPoints& point : points) {
    if (point.Value < v.Minimum || point.Value > v.Maximum) continue;
    const double py = locator->ValueToPixel(point.Value, v);
    if (py == kNoValue) continue;
    const std::string text = mConfiguration.FormatVerticalDisplayValue(point.Offset);
    const int height = canvas.TextHeight(text);
    const int width = canvas.TextWidth(text);
    // These labels stand one above the other, so the text height decides about overlap, where the
    // horizontal axis uses the width.
    if (CollidesWithDrawn(points, py, height)) continue;
    point.Spare = py;
    const double tickX = left ? axisX - half : axisX + half;
    canvas.MoveTo(Px(axisX), Px(py));
    canvas.LineTo(Px(tickX), Px(py));
    // On the left the text ends at the tick, on the right it begins there; both are centred on the
    // tick's height.
    canvas.TextOut(Px(left ? tickX - width : tickX), Px(py - height * 0.5), text);
  }
}

void CProfile::DrawHorizontalAxisTitle(CCanvas& canvas, const CAxisScale& h, const CAxisScale& v) {
  const HPos pos = mConfiguration.GetHorizontalAxisPosition();
  if (pos == HPos::hapHidden) return;
  const std::string text = AxisTitle(mConfiguration.GetHorizontalAxisTitle());
  const double s = canvas.Font.Size;
  const double bottom = v.PixelOrigin, top = v.PixelOrigin - v.PixelExtent;
  double y;
  if (IsBottom1(pos))
    y = bottom + 5 * s * 0.5;
  else if (IsBottom2(pos))
    y = bottom + 7 * s;
  else if (IsTop1(pos))
    y = top - 8 * s * 0.5;
  else if (IsTop2(pos))
    y = top - 8.5 * s;
  else
    return;
  const double x = h.PixelOrigin + h.PixelExtent * 0.5 - canvas.TextWidth(text) / 2;
  canvas.TextOut(Px(x), Px(y), text);
}

void CProfile::DrawVerticalAxisTitle(CCanvas& canvas, const CAxisScale&, const CAxisScale& v,
                                     const TPlotRect& rectangle) {
  const auto pos = mConfiguration.GetVerticalAxisPosition();
  if (pos != CProfileConfiguration::vapLeft && pos != CProfileConfiguration::vapRight) return;
  const std::string text = AxisTitle(mConfiguration.GetVerticalAxisTitle());
  const double s = canvas.Font.Size;
  // Measured before the font is turned: along the axis the turned text is as long as its upright
  // width.
  const double w = canvas.TextWidth(text);
  const double middle = v.PixelOrigin - v.PixelExtent * 0.5;
  if (pos == CProfileConfiguration::vapRight) {
    // The font stays turned while this object lives, so the text has to be written within the
    // block. Text that reads down starts at its upper end, middle - w / 2; the one that reads up
    // on the left starts at its lower end, middle + w / 2.
    CVerticalFontDown font(canvas);
    canvas.TextOut(Px(rectangle.Right + 8 * s), Px(middle - w * 0.5), text);
  } else {
    CVerticalFontUp font(canvas);
    canvas.TextOut(Px(rectangle.Left - 8 * s), Px(middle + w * 0.5), text);
  }
}

// ---- Scaling

void CProfile::ZoomOut() {
  CProfileConfiguration& c = mConfiguration;
  const double hmin = c.GetHorizontalMinimum(), hmax = c.GetHorizontalMaximum();
  // Half the range is added at each end, which doubles it: 0 to 100 becomes -50 to 150.
  const double dh = std::fabs(hmax - hmin) * 0.5;
  c.SetHorizontalMinimum(hmin - dh);
  c.SetHorizontalMaximum(hmax + dh);
  const double vmin = c.GetVerticalMinimum(), vmax = c.GetVerticalMaximum();
  const double dv = std::fabs(vmax - vmin) * 0.5;
  c.SetVerticalMinimum(vmin - dv);
  c.SetVerticalMaximum(vmax + dv);
}

void CProfile::ZoomToRectangle(int left, int top, int right, int bottom) {
  CProfileConfiguration& c = mConfiguration;
  const CLocator* hl = c.GetHorizontalLocator();
  const CLocator* vl = c.GetVerticalLocator();
  if (!c.GetDisplay() || !hl || !vl) return;
  // The corners may come in any order, as when the rectangle is dragged to the left or upwards.
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const CAxisScale hs = c.GetHorizontalScale();
  double a = hl->PixelToValue(left, hs), b = hl->PixelToValue(right, hs);
  // Nothing has been set up to here, so when neither side edge gives a value, both ranges stay as
  // they were.
  if (a == kNoValue && b == kNoValue) return;
  if (a == kNoValue) a = hs.Minimum;
  if (b == kNoValue) b = hs.Maximum;
  if (b < a) std::swap(a, b);
  c.SetHorizontalMinimum(a);
  c.SetHorizontalMaximum(b);
  const CAxisScale vs = c.GetVerticalScale();
  double lo = vl->PixelToValue(top, vs), hi = vl->PixelToValue(bottom, vs);
  if (lo == kNoValue) lo = vs.Minimum;
  if (hi == kNoValue) hi = vs.Maximum;
  // Pixels run downwards and values upwards, so the top edge normally gives the larger value and
  // the two are exchanged here.
  if (hi < lo) std::swap(lo, hi);
  c.SetVerticalMinimum(lo);
  c.SetVerticalMaximum(hi);
}

// Shifts both ranges so that the value under the start of the drag comes to lie under its end.
// With a range of 0 to 100, a drag from 40 to 60 gives dh = -20 and the range -20 to 80, where 40
// stands at 60 percent of the width.
void CProfile::Pan(int xFrom, int xTo, int yFrom, int yTo) {
  CProfileConfiguration& c = mConfiguration;
  const CLocator* hl = c.GetHorizontalLocator();
  const CLocator* vl = c.GetVerticalLocator();
  if (!hl || !vl) return;
  const double hmin = c.GetHorizontalMinimum(), hmax = c.GetHorizontalMaximum();
  const double vmin = c.GetVerticalMinimum(), vmax = c.GetVerticalMaximum();
  // Start and end of the drag both have to give a value within the present range; otherwise the
  // whole pan is dropped.
  auto usable = [](double value, double low, double high) { return value != kNoValue && !(value < low || value > high); };
  const double a = hl->PixelToValue(xFrom, c.GetHorizontalScale());
  if (!usable(a, hmin, hmax)) return;
  const double b = hl->PixelToValue(xTo, c.GetHorizontalScale());
  if (!usable(b, hmin, hmax)) return;
  const double cv = vl->PixelToValue(yFrom, c.GetVerticalScale());
  if (!usable(cv, vmin, vmax)) return;
  const double d = vl->PixelToValue(yTo, c.GetVerticalScale());
  if (!usable(d, vmin, vmax)) return;
  const double dh = a - b, dv = cv - d;
  const double ends[4] = {hmin + dh, hmax + dh, vmin + dv, vmax + dv};
  // All four ends are checked before the first is set, so a pan that one axis refuses does not
  // move the other either, and no range changes its width.
  if (!c.IsValidHorizontalMinimum(ends[0]) || !c.IsValidHorizontalMaximum(ends[1]) ||
      !c.IsValidVerticalMinimum(ends[2]) || !c.IsValidVerticalMaximum(ends[3]))
    return;
  c.SetHorizontalMinimum(ends[0]);
  c.SetHorizontalMaximum(ends[1]);
  c.SetVerticalMinimum(ends[2]);
  c.SetVerticalMaximum(ends[3]);
}

// Widens the ranges by the share factor, or narrows them when it is negative, and keeps the value
// at the pixel at its fraction of the range. Example: range 0 to 100, value 25, factor 0.5. The
// ends become -12.5 and 137.5, and 25 is still a quarter of the way along the new range of 150.
void CProfile::ZoomAt(int x, int y, double factor) {
  CProfileConfiguration& c = mConfiguration;
  const CLocator* hl = c.GetHorizontalLocator();
  const CLocator* vl = c.GetVerticalLocator();
  if (!hl || !vl) return;
  const double hmin = c.GetHorizontalMinimum(), hmax = c.GetHorizontalMaximum();
  const double vmin = c.GetVerticalMinimum(), vmax = c.GetVerticalMaximum();
  const double vx = hl->PixelToValue(x, c.GetHorizontalScale());
  if (vx == kNoValue || vx < hmin || vx > hmax) return;
  const double vy = vl->PixelToValue(y, c.GetVerticalScale());
  // Both axes are tested before either is changed, so a position off one of them leaves both
  // ranges alone.
  if (vy == kNoValue || vy < vmin || vy > vmax) return;
  const double ph = (vx - hmin) / (hmax - hmin);
  const double wh = std::fabs(hmax - hmin);
  c.SetHorizontalMinimum(hmin - wh * (factor * ph));
  c.SetHorizontalMaximum(hmax + wh * (factor * (1 - ph)));
  const double pv = (vy - vmin) / (vmax - vmin);
  const double wv = std::fabs(vmax - vmin);
  c.SetVerticalMinimum(vmin - wv * (factor * pv));
  c.SetVerticalMaximum(vmax + wv * (factor * (1 - pv)));
}

namespace {

// One end of one axis of a profile configuration, as its operations name it.
struct AxisEnd {
  // Member pointers let WidenTo serve all four ends. The flag lower has to match the three
  // functions given with it, since it decides which way the comparison goes.
  bool (CProfileConfiguration::*valid)(double) const;
  double (CProfileConfiguration::*get)() const;
  bool (CProfileConfiguration::*set)(const double&);
  bool lower;  // the minimum: widened downwards
};

// Widens the end to the column's extreme when that is a real value the axis allows. A column without any
// value answers its missing value, which is no extreme.
void WidenTo(CProfileConfiguration& c, const CDataWrapper& column, double extreme, const AxisEnd& end) {
  if (IsMissing(column, extreme) || !(c.*end.valid)(extreme)) return;
  // An end without a value takes the first extreme offered. After that a minimum of 5 goes down to
  // 3 but is not raised by 8; a maximum works the other way round.
  const double current = (c.*end.get)();
  if (current == kNoValue || (end.lower ? current > extreme : current < extreme)) (c.*end.set)(extreme);
}

}  // namespace

void CProfile::ScaleToDataSet(CDataSet& dataSet) {
  auto entry = FindEntry(dataSet.GetId());
  // A hidden data set does not widen the ranges, so automatic scaling fits only the curves that
  // are shown.
  if (entry == mEntries.end() || !entry->mShown) return;
  CProfileConfiguration& c = mConfiguration;
  using C = CProfileConfiguration;
  WrapperPtr h = WrapperOf(dataSet, c.GetHorizontalData());
  if (!h) return;
  WidenTo(c, *h, h->GetMinimum(),
          {&C::IsValidHorizontalMinimum, &C::GetHorizontalMinimum, &C::SetHorizontalMinimum, true});
  WidenTo(c, *h, h->GetMaximum(),
          {&C::IsValidHorizontalMaximum, &C::GetHorizontalMaximum, &C::SetHorizontalMaximum, false});
  WrapperPtr v = WrapperOf(dataSet, c.GetVerticalData());
  // The horizontal range has been widened by now, even when the data set gives no vertical column.
  if (!v) return;
  WidenTo(c, *v, v->GetMinimum(),
          {&C::IsValidVerticalMinimum, &C::GetVerticalMinimum, &C::SetVerticalMinimum, true});
  WidenTo(c, *v, v->GetMaximum(),
          {&C::IsValidVerticalMaximum, &C::GetVerticalMaximum, &C::SetVerticalMaximum, false});
}

// ---- Read-out

// A last value that is the column's missing marker reads "//": formatted, the marker (a tiny positive
// number) would show as a measured 0.
std::string CProfile::FormatLastHorizontalValue(CDataSet& dataSet) const {
  WrapperPtr h = WrapperOf(dataSet, mConfiguration.GetHorizontalData());
  if (!h || h->GetRecordCount() == 0) return kNoValueText;
  const double value = h->GetLastValue();
  if (IsMissing(*h, value)) return kNoValueText;
  return mConfiguration.FormatHorizontalValue(value);
}

std::string CProfile::FormatLastVerticalValue(CDataSet& dataSet) const {
  WrapperPtr v = WrapperOf(dataSet, mConfiguration.GetVerticalData());
  if (!v || v->GetRecordCount() == 0) return kNoValueText;
  const double value = v->GetLastValue();
  if (IsMissing(*v, value)) return kNoValueText;
  return mConfiguration.FormatVerticalValue(value);
}

bool CProfile::FindClosestPoint(CDataSet& dataSet, int x, int y, double& hv, double& vv) const {
  return FindPoint(dataSet, Search::Closest, x, y, hv, vv);
}

bool CProfile::FindPointAlongVerticalLine(CDataSet& dataSet, int x, double& hv, double& vv) const {
  // This search does not use y. The constant 0 also keeps repeated calls equal, so that the kept
  // result can be used again.
  return FindPoint(dataSet, Search::AlongVertical, x, 0, hv, vv);
}

bool CProfile::FindPointAlongHorizontalLine(CDataSet& dataSet, int y, double& hv, double& vv) const {
  return FindPoint(dataSet, Search::AlongHorizontal, 0, y, hv, vv);
}

// Finds the record of the curve nearest to the cursor, by true distance or along one axis, and
// gives its two values. The values hv and vv are written only when the answer is true. The method
// is const but replaces mReadOut, the one result a profile keeps, so a search for another data set
// or position takes the place of the last.
bool CProfile::FindPoint(CDataSet& dataSet, Search search, int x, int y, double& hv, double& vv) const {
  const CProfileConfiguration& c = mConfiguration;
  const CLocator* hl = c.GetHorizontalLocator();
  const CLocator* vl = c.GetVerticalLocator();
  const CDataArtifacts* hd = c.GetHorizontalData();
  const CDataArtifacts* vd = c.GetVerticalData();
  if (!hl || !vl || !hd || !vd) return false;
  WrapperPtr h = WrapperOf(dataSet, hd);
  WrapperPtr v = WrapperOf(dataSet, vd);
  if (!h || !v) return false;
  const std::uint32_t count = h->GetRecordCount();
  // The curve's records, bounded as the curve is (see DropIndex).
  h->MoveTo(CurveStart(dataSet, *h));
  const std::uint32_t stop = std::min(CurveEnd(dataSet, *h), count);
  h->SetWindowEndIndex(stop);
  const std::uint32_t start = h->IsAtEnd() ? kRecordIndexNone : h->GetCurrentIndex();

  const CAxisScale& hs = c.GetHorizontalScale();
  const CAxisScale& vs = c.GetVerticalScale();
  const double left = hs.PixelOrigin, right = hs.PixelOrigin + hs.PixelExtent;
  const double bottom = vs.PixelOrigin, top = vs.PixelOrigin - vs.PixelExtent;
  // A search along one line measures only its own axis, so only that column is read and tested in
  // the loop.
  const bool testH = search != Search::AlongHorizontal;
  const bool testV = search != Search::AlongVertical;
  double best = DBL_MAX;
  std::uint32_t found = kRecordIndexNone;
  ReadOut now;
  now.valid = true;
  now.dataSetId = dataSet.GetId();
  now.search = search;
  now.x = x;
  now.y = y;
  // The locators and artifacts are compared by address: another one chosen for either axis makes
  // the next search start afresh.
  now.parts[0] = hl;
  now.parts[1] = vl;
  now.parts[2] = hd;
  now.parts[3] = vd;
  now.hs = hs;
  now.vs = vs;
  now.priorToLaunch = c.GetDisplayDataPriorToLaunch();
  now.afterTermination = c.GetDisplayDataAfterTermination();
  now.launch = DropIndex(dataSet, ProbeDropAttribute::LaunchIndex);
  now.termination = DropIndex(dataSet, ProbeDropAttribute::TerminationIndex);
  now.windowEnd = h->GetWindowEnd();
  now.start = start;
  const ReadOut& last = mReadOut;
  auto sameScale = [](const CAxisScale& a, const CAxisScale& b) {
    return a.Minimum == b.Minimum && a.Maximum == b.Maximum && a.PixelExtent == b.PixelExtent &&
           a.PixelOrigin == b.PixelOrigin;
  };
  // A live curve's end moves on with every record; while it only moves on and records are only added, the
  // records searched before are still the first ones of this search. The walk's own stop decides, not the
  // column's window end index: a column whose end key is unset answers the record at key 0 there (the first
  // of a drop timed from 0), and every search walked the whole drop again. A launch or termination that
  // moves may rewrite the records about it.
  if (last.valid && start != kRecordIndexNone && last.dataSetId == now.dataSetId && last.search == search &&
      last.x == x && last.y == y && std::equal(std::begin(last.parts), std::end(last.parts), now.parts) &&
      sameScale(last.hs, hs) && sameScale(last.vs, vs) && last.priorToLaunch == now.priorToLaunch &&
      last.afterTermination == now.afterTermination && last.launch == now.launch &&
      last.termination == now.termination && last.windowEnd == now.windowEnd && last.start == start &&
      last.end >= start && last.end <= stop && (last.end == start || h->GetTimeAt(last.end - 1) == last.lastKey)) {
    // The best record so far is taken over together with its distance, so the records added since
    // have to beat it or equal it.
    best = last.best;
    found = last.found;
    // With 5000 records searched and 5010 present, only the ten new ones are walked.
    h->MoveTo(last.end);
  }
  CProfileValuesAtKeys valuesAtKeys(*v);
  for (; !h->IsAtWindowEnd() && !h->IsAtEnd(); h->MoveNext()) {
    double px = 0, py = 0;
    if (testH) {
      const double value = h->GetValue();
      if (IsMissing(*h, value) || OutsideAbsolute(*hd, value)) continue;
      px = hl->ValueToPixel(value, hs);
      // The limits are those of the profile's own part of the plot, edges included, so a point
      // that is zoomed out of sight cannot be found.
      if (px == kNoValue || px < left || px > right) continue;
    }
    if (testV) {
      const double key = h->GetTime();
      if (IsMissing(*h, key)) continue;
      const double value = valuesAtKeys.At(h->GetCurrentIndex(), key);
      if (IsMissing(*v, value) || OutsideAbsolute(*vd, value)) continue;
      py = vl->ValueToPixel(value, vs);
      if (py == kNoValue || py < top || py > bottom) continue;
    }
    double distance;
    if (search == Search::Closest)
      distance = std::sqrt((x - px) * (x - px) + (y - py) * (y - py));
    else if (search == Search::AlongVertical)
      distance = std::fabs(x - px);
    else
      distance = std::fabs(y - py);
    // At equal distance the later record wins, so of several records on one pixel the newest is
    // read out.
    if (distance <= best) {
      best = distance;
      found = h->GetCurrentIndex();
    }
  }
  // The index where the walk stopped, which is where the next search with the same conditions may
  // go on.
  now.end = start == kRecordIndexNone ? count : h->IsAtEnd() ? count : h->GetCurrentIndex();
  // The key of the last record covered. The next search compares it before going on, to notice
  // when other records have taken the place of those searched.
  now.lastKey = now.end > 0 ? h->GetTimeAt(now.end - 1) : 0;
  now.best = best;
  now.found = found;
  // Kept also when nothing was found, so repeating a search without a hit does not walk the
  // records again.
  mReadOut = now;
  if (found == kRecordIndexNone) return false;
  const double foundH = h->GetValueAt(found);
  const double key = h->GetTimeAt(found);
  const double foundV = v->GetValueAtTime(&key);
  // A search along one line has not looked at the other column, so the found record's second value
  // is tested here. When it is missing the answer is false, and no other record is tried.
  if (IsMissing(*h, foundH) || IsMissing(*h, key) || IsMissing(*v, foundV)) return false;
  hv = foundH;
  vv = foundV;
  return true;
}

// Marks one point with a filled circle in the curve's colour. The values may stem from an earlier
// search, so the shown flag, the limits and the present scales are all tested again before
// anything is drawn.
void CProfile::DrawHighlight(CCanvas& canvas, CDataSet& dataSet, double hv, double vv) {
  const CProfileConfiguration& c = mConfiguration;
  if (hv == kNoValue || vv == kNoValue || !c.GetDisplay()) return;
  const CDataArtifacts* hd = c.GetHorizontalData();
  const CDataArtifacts* vd = c.GetVerticalData();
  if (!hd || OutsideAbsolute(*hd, hv) || !vd || OutsideAbsolute(*vd, vv)) return;
  auto entry = FindEntry(dataSet.GetId());
  if (entry == mEntries.end() || !entry->mShown) return;
  const CLocator* hl = c.GetHorizontalLocator();
  const CLocator* vl = c.GetVerticalLocator();
  if (!hl || !vl) return;
  const CAxisScale& hs = c.GetHorizontalScale();
  const CAxisScale& vs = c.GetVerticalScale();
  const double px = hl->ValueToPixel(hv, hs);
  // No clipping region is set here, so a point outside the profile's part of the plot is left out
  // instead of being cut off.
  if (px == kNoValue || px < hs.PixelOrigin || px > hs.PixelOrigin + hs.PixelExtent) return;
  const double py = vl->ValueToPixel(vv, vs);
  if (py == kNoValue || py < vs.PixelOrigin - vs.PixelExtent || py > vs.PixelOrigin) return;
  CCanvasSentinel sentinel(canvas);
  canvas.Pen.Color = entry->mColor;
  canvas.Pen.Style = TPenStyle::Solid;
  canvas.Brush.Color = canvas.Pen.Color;
  // The box runs from 3 before the point to 4 after it, 7 pixels against the 5 of the curve's own
  // markers, so the highlight stands out from them.
  canvas.Ellipse(Px(px - 3), Px(py - 3), Px(px + 4), Px(py + 4));
}
