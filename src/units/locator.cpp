/*
 * Converts between pixels and values along one axis. Both directions first reduce the axis to a
 * start and a span in the scale's own terms, find the screen edge where the minimum lies, and then
 * work with the distance from that edge. Values become pixels through CValueToPixel, which keeps
 * those constants, while pixels become values in a single function that works them out on each
 * call. The locator classes reach this code through their three settings, and CreateLocator picks
 * the class from a type number.
 */
#include "units/locator.h"

#include <algorithm>
#include <cmath>

namespace {

// Where the minimum lies on the screen and which way values grow from there.
struct Edge {
  double start;
  double sign;
};

// Screen y grows downwards, so an ascending vertical axis starts at the bottom with sign -1. With
// origin 300 and length 200 its minimum lies at y 300; descending, it lies at y 100 with sign 1.
Edge MinimumEdge(AxisOrientation orientation, AxisDirection direction, const CAxisGeometry& axis) {
  const double origin = axis.PixelOrigin;
  const double length = axis.PixelExtent;
  if (orientation == AxisOrientation::Horizontal) {
    return direction == AxisDirection::Ascending ? Edge{origin, 1.0} : Edge{origin + length, -1.0};
  }
  return direction == AxisDirection::Ascending ? Edge{origin, -1.0} : Edge{origin - length, 1.0};
}

// Both ends count as on the axis. The min and max keep the test right for a negative length, where
// `other` lies below `edge`, and a NaN pixel fails both comparisons.
bool OnAxis(AxisOrientation orientation, double pixel, const CAxisGeometry& axis) {
  const double edge = orientation == AxisOrientation::Horizontal ? axis.PixelOrigin : axis.PixelOrigin - axis.PixelExtent;
  const double other = edge + axis.PixelExtent;
  return pixel >= std::min(edge, other) && pixel <= std::max(edge, other);
}

// The range in the scale's own terms (log10 of the ends on a logarithmic axis); false when the axis
// has no answer at all. The span keeps its sign: taken as |Maximum - Minimum| a range whose minimum is
// above its maximum would be drawn beside the axis, every value but the minimum off the plot.
bool ScaleRange(AxisScaling scaling, const CAxisGeometry& axis, double& low, double& span) {
  if (axis.PixelExtent == 0.0 || axis.Minimum == axis.Maximum) return false;
  if (scaling == AxisScaling::Linear) {
    low = axis.Minimum;
    span = axis.Maximum - axis.Minimum;
  } else {
    // Written as a negated comparison so that a NaN end is refused too. On a linear axis a NaN end
    // passes and is caught later, when the result comes out as NaN.
    if (!(axis.Minimum > 0.0) || !(axis.Maximum > 0.0)) return false;
    low = std::log10(axis.Minimum);
    span = std::log10(axis.Maximum) - low;
  }
  // Two different ends can still have the same log10 after rounding; the callers divide by the
  // span, so it must not be 0.
  return span != 0.0;
}

}  // namespace

double LocatePixelToValue(AxisOrientation orientation, AxisDirection direction, AxisScaling scaling, double pixel,
                          const CAxisGeometry& axis) {
  double low = 0.0;
  double span = 0.0;
  if (!ScaleRange(scaling, axis, low, span) || !OnAxis(orientation, pixel, axis)) return CLocator::NoValue;
  const Edge edge = MinimumEdge(orientation, direction, axis);
  const double fromMinimumEdge = (pixel - edge.start) * edge.sign;
  // With x from 100 to 300 and a range of 0 to 50, pixel 150 is 50 from the edge and gives 50 /
  // 200 * 50 = 12.5; descending, it is 150 from the edge and gives 37.5. A logarithmic range of 1
  // to 1000 over 300 pixels has 100 pixels per decade, so 200 pixels give 10^2 = 100.
  const double value = scaling == AxisScaling::Linear
                           ? low + fromMinimumEdge / axis.PixelExtent * span
                           : std::pow(10.0, low + fromMinimumEdge / (axis.PixelExtent / span));
  return std::isnan(value) ? CLocator::NoValue : value;
}

CValueToPixel::CValueToPixel(AxisOrientation orientation, AxisDirection direction, AxisScaling scaling,
                             const CAxisGeometry& axis) {
  valid = ScaleRange(scaling, axis, low, span);
  // An axis without an answer leaves `valid` false, which the call operator tests before it reads
  // any other member.
  if (!valid) return;
  logarithmic = scaling == AxisScaling::Logarithmic;
  extent = axis.PixelExtent;
  pixelsPerDecade = axis.PixelExtent / span;
  const Edge edge = MinimumEdge(orientation, direction, axis);
  start = edge.start;
  sign = edge.sign;
}

// Builds a map for this one value, so single values and whole curves go through the same
// arithmetic and agree to the bit.
double LocateValueToPixel(AxisOrientation orientation, AxisDirection direction, AxisScaling scaling, double value,
                          const CAxisGeometry& axis) {
  return CValueToPixel(orientation, direction, scaling, axis)(value);
}

namespace {

template <class Locator>
bool MapIf(const CLocator& locator, const CAxisGeometry& axis, CValueToPixel& map) {
  // The pointer form of the cast gives null on a mismatch instead of throwing, and `map` stays
  // untouched so that the next class can be tried.
  if (dynamic_cast<const Locator*>(&locator) == nullptr) return false;
  map = Locator::MapFor(axis);
  return true;
}

}  // namespace

CValueToPixel CLocator::ValueToPixelMap(const CAxisGeometry& axis) const {
  // A map of no axis (every value NoValue) unless the class is found.
  CValueToPixel map(AxisOrientation::Horizontal, AxisDirection::Ascending, AxisScaling::Linear, CAxisGeometry{});
  // The chain stops at the first match. A new locator class has to be added here as well, or its
  // map gives NoValue for every value while its ValueToPixel works.
  MapIf<CLocatorAscendingHorizontalLinear>(*this, axis, map) || MapIf<CLocatorAscendingVerticalLinear>(*this, axis, map) ||
      MapIf<CLocatorDescendingHorizontalLinear>(*this, axis, map) ||
      MapIf<CLocatorDescendingVerticalLinear>(*this, axis, map) ||
      MapIf<CLocatorAscendingHorizontalLogarithmic>(*this, axis, map) ||
      MapIf<CLocatorAscendingVerticalLogarithmic>(*this, axis, map) ||
      MapIf<CLocatorDescendingVerticalLogarithmic>(*this, axis, map);
  return map;
}

std::unique_ptr<CLocator> CreateLocator(int type) {
  switch (type) {
    case 1: return std::make_unique<CLocatorAscendingHorizontalLinear>();
    case 2: return std::make_unique<CLocatorAscendingVerticalLinear>();
    case 3: return std::make_unique<CLocatorDescendingHorizontalLinear>();
    case 4: return std::make_unique<CLocatorDescendingVerticalLinear>();
    case 5: return std::make_unique<CLocatorAscendingHorizontalLogarithmic>();
    case 6: return std::make_unique<CLocatorAscendingVerticalLogarithmic>();
    // Both types give the same class, so the type number cannot be told from the locator
    // afterwards.
    case 7:
    case 8: return std::make_unique<CLocatorDescendingVerticalLogarithmic>();
    default: return nullptr;
  }
}
