#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "support/ui/form_design_check.h"

namespace {

using FormDesign::Border;

struct BorderCase {
  const char* name;
  Border border;
  unsigned buttons;
  bool resizable;
};

TEST(FormDesign, BorderStylesGiveTheirButtonsAndFixedness) {
  const BorderCase cases[] = {
      {"dialog", Border::Dialog, FormDesign::CloseButton, false},
      {"single fixed, no icons", Border::SingleFixed, FormDesign::NoButtons, false},
      {"sizeable", Border::Sizeable, FormDesign::AllButtons, true},
  };
  for (const BorderCase& c : cases) {
    QDialog form;
    FormDesign::ApplyFormDesign(&form, {FormDesign::Tahoma(), c.border, c.buttons, QSize(219, 162)});
    FormDesignCheck::ExpectDesign(&form, {.resizable = c.resizable, .buttons = c.buttons, .client = QSize(219, 162),
                                          .exactClient = true},
                                  c.name);
  }
}

TEST(FormDesign, FontsInPixelsAndPoints) {
  EXPECT_EQ(FormDesign::PixelFont("Tahoma", -11).pixelSize(), 11);
  EXPECT_EQ(FormDesign::PointFont("Tahoma", 8).pointSize(), 8);
  EXPECT_TRUE(FormDesign::Tahoma(13, true).bold());
  EXPECT_EQ(FormDesign::Tahoma().family(), "Tahoma");
}

// A substitute font wider than the design's must not cut a caption: the fixed form grows to its layout's least
// size, and no further.
TEST(FormDesign, FixedFormGrowsOnlyToShowItsTextsWhole) {
  QDialog form;
  auto* layout = new QVBoxLayout(&form);
  auto* label = new QLabel(QString(80, QChar('W')), &form);
  layout->addWidget(label);
  FormDesign::ApplyFormDesign(&form, {FormDesign::Tahoma(), Border::Dialog, FormDesign::CloseButton, QSize(50, 20)});
  EXPECT_FALSE(FormDesign::IsResizable(&form));
  EXPECT_GE(form.width(), label->sizeHint().width());
  EXPECT_EQ(form.size(), form.minimumSizeHint().expandedTo(QSize(50, 20)));

  QDialog roomy;
  new QVBoxLayout(&roomy);
  FormDesign::ApplyFormDesign(&roomy, {FormDesign::Tahoma(), Border::Dialog, FormDesign::CloseButton, QSize(287, 267)});
  EXPECT_EQ(roomy.size(), QSize(287, 267));
}

// A form centred on the screen opens there even when it has an owner (Qt would centre a dialog over it) and
// when it grew after its design was given; a form placed over its owner is left to Qt.
TEST(FormDesign, ScreenCentredFormOpensCentredOverAnyOwner) {
  QWidget owner;
  owner.setGeometry(10, 10, 200, 150);
  owner.show();
  QDialog centred(&owner);
  FormDesign::ApplyFormDesign(&centred, {FormDesign::Tahoma(), Border::Dialog, FormDesign::CloseButton,
                                         QSize(219, 162), FormDesign::Position::ScreenCentre});
  EXPECT_EQ(FormDesign::PositionOf(&centred), FormDesign::Position::ScreenCentre);
  EXPECT_TRUE(FormDesignCheck::CentredOnScreen(&centred));
  centred.setFixedSize(400, 300);  // grown after the design, as a wider font makes a form
  centred.show();
  EXPECT_TRUE(FormDesignCheck::CentredOnScreen(&centred));

  QDialog overOwner(&owner);
  FormDesign::ApplyFormDesign(
      &overOwner, {FormDesign::Tahoma(), Border::Dialog, FormDesign::CloseButton, QSize(219, 162)});
  EXPECT_EQ(FormDesign::PositionOf(&overOwner), FormDesign::Position::OverOwner);
  EXPECT_FALSE(overOwner.testAttribute(Qt::WA_Moved));
}

TEST(FormDesign, TabOrderFollowsTheDesign) {
  QDialog form;
  auto* a = new QLineEdit(&form);
  auto* b = new QLineEdit(&form);
  auto* ok = new QPushButton("OK", &form);
  FormDesign::SetTabOrder({ok, b, a});
  EXPECT_TRUE(FormDesignCheck::InTabOrder({ok, b, a}));
  EXPECT_FALSE(FormDesignCheck::InTabOrder({a, b, ok}));
}

}  // namespace
