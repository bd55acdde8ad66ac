/*
 * Lets a graph frame hand its pointer events to an exchangeable mode object, which answers through
 * the small frame interface. A gesture runs from OnMouseDown through OnMouseMove to OnMouseUp, and
 * the mode keeps the state between these calls. Zooming waits for the release and then passes one
 * rectangle on, while panning acts on every move.
 */
#pragma once
#include <string>

#include "displays/display_canvas.h"
#include "displays/graph/graphgenerator_profiles.h"

// What a selection mode asks of the graph frame it serves.
class CGraphGeneratorSelectionFrame {
 public:
  virtual ~CGraphGeneratorSelectionFrame() = default;
  // Asked anew for each position tested, so a plot area that changes during a drag takes effect at
  // once.
  virtual CProfile::TPlotRect GetPlotRectangle() const = 0;
  // Takes two successive pointer positions in pixels, x pair first and then the y pair, not a
  // distance.
  virtual void PanProfiles(int xFrom, int xTo, int yFrom, int yTo) = 0;
  virtual void ZoomProfilesToRectangle(const CProfile::TPlotRect& rectangle) = 0;
};

enum class TMouseButton { Left, Right, Middle };
struct TShiftState {
  bool Shift = false;
  bool Ctrl = false;
};

// What a left-button drag over the graph does. The canvas is the frame's composition surface.
class CGraphGeneratorSelectionMode {
 public:
  virtual ~CGraphGeneratorSelectionMode() = default;
  virtual std::string GetName() const = 0;
  virtual void Draw(CCanvas& canvas, int x, int y) = 0;
  virtual void OnMouseMove(CCanvas& canvas, int x, int y, TShiftState shift) = 0;
  virtual void OnMouseDown(CCanvas& canvas, int x, int y, TMouseButton button, TShiftState shift) = 0;
  virtual void OnMouseUp(CCanvas& canvas, int x, int y, TMouseButton button, TShiftState shift) = 0;
};

// Answers the same calls as the other modes with nothing, so a frame can forward events without a
// special case for disabled selection.
class CGraphGeneratorSelectionModeNone : public CGraphGeneratorSelectionMode {
 public:
  explicit CGraphGeneratorSelectionModeNone(CGraphGeneratorSelectionFrame* frame) : frame(frame) {}
  std::string GetName() const override { return "Selection Disabled"; }
  void Draw(CCanvas&, int, int) override {}
  void OnMouseMove(CCanvas&, int, int, TShiftState) override {}
  void OnMouseDown(CCanvas&, int, int, TMouseButton, TShiftState) override {}
  void OnMouseUp(CCanvas&, int, int, TMouseButton, TShiftState) override {}

 private:
  [[maybe_unused]] CGraphGeneratorSelectionFrame* frame;
};

// A rubber-band rectangle inside the plot area; a release that spans at least 5 by 5 pixels applies it.
class CGraphGeneratorSelectionRect : public CGraphGeneratorSelectionMode {
 public:
  // The frame is not owned and is used without a null test, so it must be valid and outlive the
  // mode.
  explicit CGraphGeneratorSelectionRect(CGraphGeneratorSelectionFrame* frame) : frame(frame) {}
  void Draw(CCanvas& canvas, int x, int y) override;
  // Moving does no more than redraw the band, so Draw is also where the moving corner is updated.
  void OnMouseMove(CCanvas& canvas, int x, int y, TShiftState shift) override { Draw(canvas, x, y); }
  void OnMouseDown(CCanvas& canvas, int x, int y, TMouseButton button, TShiftState shift) override;
  void OnMouseUp(CCanvas& canvas, int x, int y, TMouseButton button, TShiftState shift) override;
  // Called from OnMouseUp with Left below Right and Top below Bottom; derived modes need not order
  // or size-check the rectangle.
  virtual void ApplySelection(const CProfile::TPlotRect& rectangle) = 0;
  const CProfile::TPlotRect& GetRect() const { return mRect; }

 protected:
  bool Inside(int x, int y) const;

  // Left and Top hold the press point and Right and Bottom the pointer, so during a drag to the
  // left or upwards the corners are reversed until the release.
  CProfile::TPlotRect mRect;
  CGraphGeneratorSelectionFrame* frame;
};

class CGraphGeneratorSelectionModeZoom : public CGraphGeneratorSelectionRect {
 public:
  using CGraphGeneratorSelectionRect::CGraphGeneratorSelectionRect;
  std::string GetName() const override { return "Select Area to Zoom"; }
  // The rectangle is in pixels; turning it into ranges is left to the frame.
  void ApplySelection(const CProfile::TPlotRect& rectangle) override { frame->ZoomProfilesToRectangle(rectangle); }
};

// Moves the ranges with the pointer, step by step from the previous position.
class CGraphGeneratorSelectionModePan : public CGraphGeneratorSelectionMode {
 public:
  explicit CGraphGeneratorSelectionModePan(CGraphGeneratorSelectionFrame* frame) : frame(frame) {}
  std::string GetName() const override { return "Pan"; }
  void Draw(CCanvas&, int, int) override {}
  void OnMouseMove(CCanvas& canvas, int x, int y, TShiftState shift) override;
  void OnMouseDown(CCanvas&, int x, int y, TMouseButton, TShiftState) override {
    mLastX = x;
    mLastY = y;
  }
  // Both go back to -1, so that moves after the release no longer pan.
  void OnMouseUp(CCanvas&, int, int, TMouseButton, TShiftState) override { mLastX = mLastY = -1; }

 private:
  // The position already panned to. It advances with each move, so the steps add up to the whole
  // drag: from 100 over 104 to 110 gives steps of 4 and 6.
  int mLastX = -1;
  int mLastY = -1;
  CGraphGeneratorSelectionFrame* frame;
};
