/*
 * Draws the line style's segment from the point before to the present one, leaving gaps open, and
 * names the nine styles by number.
 */
#include "displays/graph/graphgenerator_linestyle.h"

#include "dataset/data_wrapper.h"

void CGraphGeneratorLine::DrawPoint(CCanvas& canvas, const CDataWrapper& horizontal, const CDataWrapper&,
                                    std::uint32_t index, double key, double x, double y) {
  // After index 7 only index 8 joins. A record the profile skipped leaves a gap, since 9 - 7 is 2.
  const bool joined = mPreviousIndex != kRecordIndexNone && static_cast<std::uint32_t>(index - mPreviousIndex) == 1u &&
                      horizontal.IsWithinGap(mPreviousKey, key);
  if (joined) {
    canvas.MoveTo(Px(mPreviousX), Px(mPreviousY));
    canvas.LineTo(Px(x), Px(y));
  }
  mPreviousX = x;
  mPreviousY = y;
  mPreviousKey = key;
  mPreviousIndex = index;
}

const char* LineStyleName(unsigned number) {
  static const char* const kNames[kLineStyleCount] = {"Solid Circle",       "Solid Square",        "Clear Circle",
                                                      "Clear Square",       "Line & Solid Circle", "Line & Solid Square",
                                                      "Line & Clear Circle", "Line & Clear Square", "Line"};
  // A number of 9 or more reads "Line".
  return number < kLineStyleCount ? kNames[number] : kNames[kLineStyleLine];
}
