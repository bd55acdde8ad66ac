/*
 * Checks that four probe frames and dialogs come out with the fonts, sizes and control positions
 * they were designed with. A table of cases pairs a function that builds a frame with one that
 * examines its controls, and a single loop runs them all. Control passes from the loop into a
 * case's builder and back through a callback, so the checks run while the frame still exists on
 * the builder's stack. Sizes that depend on text are mostly tested as minimums or computed from
 * neighbouring controls, because the font in use may be wider than the designed one.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "probes/probe_configuration_test_fakes.h"
#include "probes/probe_drop_custom_fields.h"
#include "probes/probe_drop_naming.h"
#include "probes/ui/probe_configuration_depth_frame.h"
#include "probes/probe_drop_information.h"
#include "probes/ui/probe_drop_custom_fields_frame.h"
#include "probes/ui/probe_drop_information_form.h"
#include "probes/ui/probe_drop_naming_frame.h"
#include "support/ui/form_design_check.h"

using FormDesignCheck::Expected;
using probes_test::CTestProbeConfiguration;

namespace {

// One frame as its screen builds it, with the checks of its own controls beside the frame's design.
struct FrameCase {
  const char* name;
  Expected expected;
  std::function<void(const std::function<void(QWidget*)>&)> build;  // hands the built frame to the check
  // Receives the widget that `build` made in the same case and casts it to its concrete type with
  // an unchecked static_cast, so the two functions of a case must name the same class.
  std::function<void(QWidget*)> controls;
};

// The objects the frames are constructed on. The builders capture this struct by reference, so it
// has to outlive the loop over the cases.
struct Owned {
  CTestProbeConfiguration configuration{kBuiltInProbeTypes[10], 1000.0};
  CProbeDropNaming naming;
  CCustomFieldManager fields;
  CProbeDropInformation information;
};

// Position and height must match exactly, while the width is only a lower bound. The rectangle is
// in the coordinates of the control's parent, as geometry() reports it.
void ExpectPlace(QWidget* control, QRect designed, const std::string& what) {
  // A caption wider in the substitute font may widen its control; it never moves it up, left or smaller.
  EXPECT_EQ(control->geometry().topLeft(), designed.topLeft()) << what;
  EXPECT_GE(control->width(), designed.width()) << what;
  EXPECT_EQ(control->height(), designed.height()) << what;
}

TEST(ProbeFramesDesign, EveryFrameHasItsFontSizeAndPlaces) {
  Owned owned;
  const std::vector<FrameCase> cases = {
      {"terminal depth frame",
       {.pixels = 11, .checkButtons = false, .client = QSize(316, 94)},
       [&owned](const auto& check) {
         // The frame is local to the builder, so no pointer to it may be kept once `check`
         // returns.
         TProbeDepthConfigurationFrame frame(owned.configuration);
         check(&frame);
       },
       [](QWidget* widget) {
         auto* frame = static_cast<TProbeDepthConfigurationFrame*>(widget);
         // The check box has no font of its own: it shows the frame's Tahoma.
         FormDesignCheck::ExpectFont(frame->CheckBoxCustomDepth->font(), {.pixels = 11}, "check box");
         FormDesignCheck::ExpectFont(frame->ComboBoxCustomDepth->font(), {.pixels = 13}, "depth list");
       }},
      {"naming frame",
       {.pixels = 0, .points = 8, .checkButtons = false, .client = QSize(500, 200)},
       [&owned](const auto& check) {
         TProbeDropNamingFrame frame(owned.naming);
         check(&frame);
       },
       [](QWidget* widget) {
         auto* frame = static_cast<TProbeDropNamingFrame*>(widget);
         // The explicit vector of QWidget pointers gives controls of different classes one type to
         // loop over.
         for (QWidget* control : std::vector<QWidget*>{frame->EditPrefix, frame->CheckBoxDropSite,
                                                       frame->EditSequenceNumber, frame->LabelPrefixLabel,
                                                       frame->RadioButtonSequenceNumberIncrementAtInit,
                                                       frame->RadioButtonSequenceNumberIncrementAtLaunch})
           FormDesignCheck::ExpectFont(control->font(), {.pixels = 0, .points = 8}, control->metaObject()->className());
         FormDesignCheck::ExpectFont(frame->ComboBoxMode->font(), {.pixels = 0, .points = 10}, "mode list");
         const struct {
           QWidget* control;
           QPoint at;
           int width;  // 0: as wide as its caption
         } places[] = {
             {frame->GroupBoxModePrefix, {5, 3}, 0},
             {frame->LabelPrefixLabel, {7, 49}, 0},
             {frame->EditPrefix, {7, 64}, 285},
             {frame->GroupBoxSequenceNumber, {5, 94}, 0},
             {frame->EditSequenceNumber, {7, 21}, 285},
             {frame->RadioButtonSequenceNumberIncrementAtInit, {7, 50}, 0},
             {frame->RadioButtonSequenceNumberIncrementAtLaunch, {7, 73}, 0},
         };
         for (const auto& p : places) {
           const std::string what = p.control->metaObject()->className();
           // pos() is relative to the parent widget, which is why controls further down the frame
           // can have a smaller y than ones above them.
           EXPECT_EQ(p.control->pos(), p.at) << what;
           if (p.width > 0)
             EXPECT_EQ(p.control->width(), p.width) << what;
           else
             EXPECT_GE(p.control->width(), p.control->sizeHint().width()) << what;
         }
         // The list's own height is passed as the designed one, so this call tests only its corner
         // and its minimum width.
         ExpectPlace(frame->ComboBoxMode, QRect(7, 19, 285, frame->ComboBoxMode->height()), "mode list");
         EXPECT_GE(frame->ComboBoxMode->width(), frame->ComboBoxMode->sizeHint().width());
         // A mode list widened for its texts keeps the designed 33 pixels to the check box, which keeps 13 to
         // the group's edge; both groups are 489 wide at least, and 6 pixels from the frame's edge.
         QCheckBox* dropSite = frame->CheckBoxDropSite;
         // QRect::right() is x + width - 1, hence the + 1. At the designed width the list spans 7
         // + 285 = 292, and 33 more gives 325; a wider list pushes the check box right by the same
         // amount.
         EXPECT_EQ(dropSite->x(), std::max(325, frame->ComboBoxMode->geometry().right() + 1 + 33));
         EXPECT_EQ(dropSite->y(), 19);
         EXPECT_EQ(dropSite->height(), 24);
         EXPECT_GE(dropSite->width(), std::max(151, dropSite->sizeHint().width()));
         // With the check box at 325 and 151 wide, its edge is 476, and 13 more gives 489. A wider
         // box raises both groups together.
         const int groupWidth = std::max(489, dropSite->geometry().right() + 1 + 13);
         EXPECT_EQ(frame->GroupBoxModePrefix->size(), QSize(groupWidth, 92));
         EXPECT_EQ(frame->GroupBoxSequenceNumber->size(), QSize(groupWidth, 100));
         // The margins of 5 and 6 around a group of 489 add up to the designed client width of
         // 500.
         EXPECT_GE(frame->width(), 5 + groupWidth + 6);
       }},
      {"custom fields frame",
       {.family = QString(), .pixels = 0, .checkButtons = false, .client = QSize(490, 210)},
       [&owned](const auto& check) {
         TCustomFieldsFrame frame(owned.fields);
         frame.FillList();
         check(&frame);
       },
       [](QWidget* widget) {
         auto* frame = static_cast<TCustomFieldsFrame*>(widget);
         // The explanation is 475 x 26, or as high as a wider font needs to show it whole; the controls below
         // keep their distance to it.
         QLabel* label = frame->LabelCustomFieldsExplanation;
         // The extra height of the explanation, zero at the designed 26. If it needed 39, this
         // would be 13, putting the buttons at y 52 and the list at 85.
         const int below = label->height() - 26;
         EXPECT_GE(below, 0);
         EXPECT_EQ(label->geometry().topLeft(), QPoint(8, 7));
         EXPECT_EQ(label->width(), 475);
         EXPECT_GE(label->height(), label->heightForWidth(475));
         EXPECT_EQ(frame->ListViewCustomFields->geometry(), QRect(8, 72 + below, 279, 129));
         ExpectPlace(frame->ButtonAddCustomField, QRect(8, 39 + below, 90, 25), "Add");
         // The next buttons keep their designed gaps after a widened one.
         QPushButton* buttons[] = {frame->ButtonAddCustomField, frame->ButtonRename, frame->ButtonRemoveCustomField,
                                   frame->ButtonCustomFieldDefaultValue};
         const int gaps[] = {4, 5, 6};
         for (int i = 0; i < 3; ++i) {
           // Each position is derived from the actual edge of the button before it, so widening
           // accumulates along the row. With all four at 90 wide they start at 8, 102, 197 and
           // 293.
           EXPECT_EQ(buttons[i + 1]->x(), buttons[i]->geometry().right() + 1 + gaps[i]) << i;
           EXPECT_EQ(buttons[i + 1]->y(), 39 + below);
           EXPECT_EQ(buttons[i + 1]->height(), 25);
           EXPECT_GE(buttons[i + 1]->width(), std::max(90, buttons[i + 1]->sizeHint().width()));
         }
       }},
      {"drop information dialog",
       {.buttons = FormDesign::NoButtons,
        .client = QSize(616, 360),
        .exactClient = true,
        .position = FormDesign::Position::ScreenCentre},
       [&owned](const auto& check) {
         TProbeDropInformationForm form(owned.information);
         check(&form);
       },
       [](QWidget* widget) {
         auto* form = static_cast<TProbeDropInformationForm*>(widget);
         EXPECT_EQ(form->windowTitle(), "Probe Drop Information");
         EXPECT_EQ(form->ButtonOK->geometry(), QRect(452, 330, 75, 25));
         EXPECT_EQ(form->ButtonCancel->geometry(), QRect(533, 330, 75, 25));
         EXPECT_EQ(form->GroupBoxBasicInfo->geometry(), QRect(2, 3, 300, 157));
       }},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The builder calls this lambda once with its finished frame, and both the general and the
    // case's own checks happen inside that call.
    c.build([&c](QWidget* frame) {
      // An empty family, as in the custom fields case, skips the whole design comparison, leaving
      // the minimum size below and the case's own checks.
      if (!c.expected.family.isEmpty()) FormDesignCheck::ExpectDesign(frame, c.expected, c.name);
      // A QSize is valid when neither side is negative, so a default-constructed one, -1 by -1,
      // would skip the size test.
      if (c.expected.client.isValid()) {
        EXPECT_GE(frame->width(), c.expected.client.width());
        EXPECT_GE(frame->height(), c.expected.client.height());
      }
      c.controls(frame);
    });
  }
}

}  // namespace
