#pragma once
#include <cmath>
#include <memory>

// One axis of a graph as the graph code lays it out. Pixel coordinates are the screen's (x rightwards,
// y downwards): a horizontal axis covers x from PixelOrigin to PixelOrigin + PixelExtent, a vertical
// one y from PixelOrigin - PixelExtent (top) to PixelOrigin (bottom).
struct CAxisGeometry {
  double Minimum = 0.0;
  double Maximum = 0.0;
  double PixelExtent = 0.0;  // length in pixels
  double PixelOrigin = 0.0;  // left edge (horizontal) or bottom edge (vertical)
};
using CAxisScale = CAxisGeometry;

enum class AxisOrientation { Horizontal, Vertical };
enum class AxisDirection { Ascending, Descending };  // ascending: minimum at the bottom or left edge
enum class AxisScaling { Linear, Logarithmic };

// ValueToPixel of one axis made ready for many values (a curve's points): the same results to the bit,
// the axis's own checks and constants worked out once.
class CValueToPixel {
 public:
  static constexpr double NoValue = -9999999.0;

  CValueToPixel(AxisOrientation orientation, AxisDirection direction, AxisScaling scaling, const CAxisGeometry& axis);
  double operator()(double value) const {
    if (!valid || std::isnan(value)) return NoValue;
    double fromMinimumEdge;
    if (!logarithmic) {
      fromMinimumEdge = (value - low) / span * extent;
    } else {
      if (!(value > 0.0)) return NoValue;
      fromMinimumEdge = (std::log10(value) - low) * pixelsPerDecade;
    }
    const double pixel = start + sign * fromMinimumEdge;
    // A NaN coordinate would be drawn at a far edge of the canvas (it reaches every whole-pixel
    // conversion as "not inside"), a line across the plot where there is no answer.
    return std::isnan(pixel) ? NoValue : pixel;
  }

 private:
  bool valid = false;
  bool logarithmic = false;
  double low = 0.0, span = 0.0, extent = 0.0, pixelsPerDecade = 0.0;
  // Where the minimum lies on the screen and which way values grow from there.
  double start = 0.0, sign = 1.0;
};

// Maps values to pixels along one axis and back; holds no data. Every case without an answer gives
// NoValue: no range, a length of 0, a pixel off the axis, a NaN argument or result, and on a
// logarithmic axis an end or a value that is not above zero. An infinite value gives an infinite
// coordinate, and a negative length mirrors the axis. The Minimum always lies at the
// minimum edge and the Maximum at the other, also when Minimum > Maximum.
class CLocator {
 public:
  static constexpr double NoValue = CValueToPixel::NoValue;

  virtual ~CLocator() = default;
  virtual double PixelToValue(const double& pixel, const CAxisGeometry& axis) const = 0;
  // Neither rounded nor clipped: a value outside the range gives a coordinate off the axis.
  virtual double ValueToPixel(const double& value, const CAxisGeometry& axis) const = 0;
  // ValueToPixel of this locator made ready for many values (not a virtual operation of its own: it
  // follows the class, one of the seven below).
  CValueToPixel ValueToPixelMap(const CAxisGeometry& axis) const;

 protected:
  CLocator() = default;
};

// The shared mapping; the locator classes only pick its three settings.
double LocatePixelToValue(AxisOrientation orientation, AxisDirection direction, AxisScaling scaling, double pixel,
                          const CAxisGeometry& axis);
double LocateValueToPixel(AxisOrientation orientation, AxisDirection direction, AxisScaling scaling, double value,
                          const CAxisGeometry& axis);

template <AxisOrientation O, AxisDirection D, AxisScaling S>
class CLocatorOf : public CLocator {
 public:
  double PixelToValue(const double& pixel, const CAxisGeometry& axis) const override {
    return LocatePixelToValue(O, D, S, pixel, axis);
  }
  double ValueToPixel(const double& value, const CAxisGeometry& axis) const override {
    return LocateValueToPixel(O, D, S, value, axis);
  }
  static CValueToPixel MapFor(const CAxisGeometry& axis) { return CValueToPixel(O, D, S, axis); }
};

class CLocatorAscendingHorizontalLinear final
    : public CLocatorOf<AxisOrientation::Horizontal, AxisDirection::Ascending, AxisScaling::Linear> {};
class CLocatorAscendingVerticalLinear final
    : public CLocatorOf<AxisOrientation::Vertical, AxisDirection::Ascending, AxisScaling::Linear> {};
class CLocatorDescendingHorizontalLinear final
    : public CLocatorOf<AxisOrientation::Horizontal, AxisDirection::Descending, AxisScaling::Linear> {};
class CLocatorDescendingVerticalLinear final
    : public CLocatorOf<AxisOrientation::Vertical, AxisDirection::Descending, AxisScaling::Linear> {};
class CLocatorAscendingHorizontalLogarithmic final
    : public CLocatorOf<AxisOrientation::Horizontal, AxisDirection::Ascending, AxisScaling::Logarithmic> {};
class CLocatorAscendingVerticalLogarithmic final
    : public CLocatorOf<AxisOrientation::Vertical, AxisDirection::Ascending, AxisScaling::Logarithmic> {};
class CLocatorDescendingVerticalLogarithmic final
    : public CLocatorOf<AxisOrientation::Vertical, AxisDirection::Descending, AxisScaling::Logarithmic> {};

// By type: 1 ascending horizontal linear, 2 ascending vertical linear, 3 descending horizontal linear,
// 4 descending vertical linear, 5 ascending horizontal logarithmic, 6 ascending vertical logarithmic,
// 7 and 8 descending vertical logarithmic; any other type gives null.
std::unique_ptr<CLocator> CreateLocator(int type);
