/*
 * Checks the scope-bound drawing helpers against a canvas that records its calls. Each test
 * changes canvas state while a helper lives, then looks at what is left once its scope ends. The
 * expected values are therefore read after the inner block or the catch.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "displays/display_helper.h"
#include "displays/display_test_support.h"

// A drawing step that changes pen and brush, also one that ends by an exception, leaves them as they were;
// the font is the step's own business.
TEST(CanvasHelpers, ASentinelPutsPenAndBrushBackEvenAfterAnException) {
  CRecordingCanvas canvas;
  canvas.Pen = {3, clRed, TPenMode::Not, TPenStyle::Dot};
  canvas.Brush = {clBlue, TBrushStyle::Clear};
  try {
    CCanvasSentinel sentinel(canvas);
    canvas.Pen = {1, clBlack, TPenMode::Copy, TPenStyle::Solid};
    canvas.Brush = {clWhite, TBrushStyle::Solid};
    sentinel.Restore();
    EXPECT_EQ(canvas.Pen.Width, 3);
    // Changed again after Restore, so the red expected below can only come from the sentinel's
    // destructor during unwinding.
    canvas.Pen.Color = clGray;
    canvas.Font.Size = 14;
    EXPECT_EQ(sentinel.GetPenColor(), clRed);
    throw std::runtime_error("drawing step failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(canvas.Pen.Width, 3);
  EXPECT_EQ(canvas.Pen.Color, clRed);
  EXPECT_EQ(canvas.Pen.Mode, TPenMode::Not);
  EXPECT_EQ(canvas.Pen.Style, TPenStyle::Dot);
  EXPECT_EQ(canvas.Brush.Color, clBlue);
  EXPECT_EQ(canvas.Brush.Style, TBrushStyle::Clear);
  EXPECT_EQ(canvas.Font.Size, 14);
}

TEST(CanvasHelpers, ClippingSpansBothAxesTruncatedAndEndsEntirely) {
  // Horizontal values run right from their origin, vertical ones up. Edges are added before
  // truncation: 10.9 + 200.5 = 211.4 gives 211, where truncating first would give 210; the top is
  // 150.7 - 100.2 = 50.5, so 50.
  struct Case {
    const char* name;
    CAxisScale horizontal, vertical;
    const char* clip;
  } cases[] = {
      {"whole pixels", {0, 1, 200, 40}, {0, 1, 100, 150}, "clip 40,50,240,150 "},
      {"fractions truncated toward zero", {0, 1, 200.5, 10.9}, {0, 1, 100.2, 150.7}, "clip 10,50,211,150 "},
      {"no extent: an empty rectangle", {0, 1, 0, 40}, {0, 1, 0, 150}, "clip 40,150,40,150 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CRecordingCanvas canvas;
    { CClippingRegion clipping(canvas, c.horizontal, c.vertical); }
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0], c.clip);
    EXPECT_EQ(canvas.calls[1], "noclip");
  }
}

namespace {
class CLevelCanvas : public CRecordingCanvas {
 public:
  bool CanTurnFont() const override { return false; }
};
}  // namespace

TEST(CanvasHelpers, VerticalFontsTurnWhileTheyLiveAndACanvasThatCannotTurnKeepsItsFont) {
  CRecordingCanvas canvas;
  canvas.Font.Escapement = 0;
  {
    CVerticalFontUp up(canvas);
    EXPECT_EQ(canvas.Font.Escapement, 900);
    {
      CVerticalFontDown down(canvas);
      EXPECT_EQ(canvas.Font.Escapement, -900);
    }
    // The inner helper puts back the 900 it found, not 0, so nesting works.
    EXPECT_EQ(canvas.Font.Escapement, 900);
  }
  EXPECT_EQ(canvas.Font.Escapement, 0);

  CLevelCanvas level;
  {
    CVerticalFontUp up(level);
    EXPECT_EQ(level.Font.Escapement, 0);
    // A value set meanwhile shows that the destructor writes nothing back here; a restore would
    // give 0.
    level.Font.Escapement = 50;
  }
  EXPECT_EQ(level.Font.Escapement, 50);
}
