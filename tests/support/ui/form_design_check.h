#pragma once
// Reads a built form's design back and compares it with the design it was drawn with: font family and size,
// whether it resizes, its title-bar buttons, its client area, where it opens and its tab order; and whether a
// label shows its longest text whole. One row of a test table a form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ui/foundation_form_design.h"
#include "support/ui/clipped_texts.h"

namespace FormDesignCheck {

struct Expected {
  QString family = QStringLiteral("Tahoma");
  int pixels = 11;  // 0: given in points instead
  int points = 0;
  bool resizable = false;
  unsigned buttons = FormDesign::CloseButton;
  bool checkButtons = true;  // false for a frame, which has no window of its own
  QSize client;  // invalid: not checked; else the least the form may be (a wider font may grow it)
  bool exactClient = false;  // true where nothing on the form can be cut, so it keeps the designed size
  // Where a window opens (not checked for a frame): over its owner, or centred on the screen.
  FormDesign::Position position = FormDesign::Position::OverOwner;
  // Shown at its size, every label, button and caption of the form shows its text whole.
  bool textsWhole = true;
};

// True when the window, with its frame, has its centre at the screen's (within the rounding of an odd size).
inline bool CentredOnScreen(const QWidget* form) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return false;
  return (form->frameGeometry().center() - screen->availableGeometry().center()).manhattanLength() <= 2;
}

// The label, given each of the texts it can show, shows every one whole on one line. The label keeps its last
// text; the caller sets the one it wants shown afterwards.
inline void ExpectTextsFit(QLabel* label, const std::vector<QString>& texts, const std::string& what) {
  const QFontMetrics metrics(label->font());
  const int room = label->contentsRect().width() - 2 * label->margin();
  for (const QString& text : texts) {
    label->setText(text);
    EXPECT_LE(metrics.horizontalAdvance(text), room) << what << ": \"" << text.toStdString() << "\"";
  }
}

inline void ExpectFont(const QFont& font, const Expected& expected, const std::string& what) {
  EXPECT_EQ(font.family().toStdString(), expected.family.toStdString()) << what;
  if (expected.pixels > 0) EXPECT_EQ(font.pixelSize(), expected.pixels) << what;
  if (expected.points > 0) EXPECT_EQ(font.pointSize(), expected.points) << what;
}

inline void ExpectDesign(QWidget* form, const Expected& expected, const std::string& what) {
  ExpectFont(form->font(), expected, what);
  if (expected.checkButtons) {
    EXPECT_EQ(FormDesign::IsResizable(form), expected.resizable) << what;
    EXPECT_EQ(FormDesign::TitleButtonsOf(form), expected.buttons) << what;
    EXPECT_EQ(FormDesign::PositionOf(form), expected.position) << what;
    if (expected.position == FormDesign::Position::ScreenCentre) EXPECT_TRUE(CentredOnScreen(form)) << what;
  }
  if (expected.textsWhole) {
    const bool shown = form->isVisible();
    if (!shown) form->show();
    QApplication::processEvents();
    EXPECT_EQ(pelagon_test::ClippedTexts(*form), std::vector<std::string>{}) << what;
    if (!shown) form->hide();
  }
  if (expected.client.isValid()) {
    const QSize size =
        form->isWindow() && !FormDesign::IsResizable(form) ? form->minimumSize() : form->size();
    if (expected.exactClient) {
      EXPECT_EQ(size, expected.client) << what;
    } else {
      EXPECT_GE(size.width(), expected.client.width()) << what;
      EXPECT_GE(size.height(), expected.client.height()) << what;
    }
  }
}

// The widgets a Tab from the first one visits, in order, up to the first one again (at most `limit`).
inline std::vector<QWidget*> TabChain(QWidget* first, int limit = 64) {
  std::vector<QWidget*> chain;
  QWidget* at = first;
  for (int i = 0; i < limit && at != nullptr; ++i) {
    chain.push_back(at);
    at = at->nextInFocusChain();
    while (at != nullptr && at != first && !(at->focusPolicy() & Qt::TabFocus)) at = at->nextInFocusChain();
    if (at == first) break;
  }
  return chain;
}

// True when the controls come in this order in the tab chain (others may stand between them).
inline bool InTabOrder(const std::vector<QWidget*>& controls) {
  if (controls.empty()) return true;
  const std::vector<QWidget*> chain = TabChain(controls.front(), 512);
  size_t next = 0;
  for (QWidget* w : chain) {
    if (next < controls.size() && w == controls[next]) ++next;
  }
  return next == controls.size();
}

}  // namespace FormDesignCheck
