#pragma once
#include <string>
#include <vector>

class QWidget;

namespace pelagon_test {

// The texts of the labels, check boxes, radio buttons and buttons shown in the widget (at its present size)
// that are cut: narrower than their text needs, or reaching past the edge of their parent. Labels that wrap
// or elide on purpose are left out. Empty when every text shows whole.
std::vector<std::string> ClippedTexts(QWidget& top);

}  // namespace pelagon_test
