#pragma once
#include <string>
#include <vector>

class QWidget;

namespace pelagon_test {

// The texts of the labels, check boxes, radio buttons, buttons, group-box titles and column headers shown in
// the widget (at its present size) that are cut: narrower or lower than their text needs, or reaching past the
// edge of their parent. Labels that elide on purpose are left out; a wrapped label only needs the height of
// its lines. Headings that a selection draws bold need the bold width; the cells of trees and tables (not of
// plain lists, nor of lists whose columns keep their designed widths) need their text's width. Empty when every text shows whole.
std::vector<std::string> ClippedTexts(QWidget& top);

}  // namespace pelagon_test
