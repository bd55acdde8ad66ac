// The XBT dialogs as they are designed: font, border, title-bar buttons and client area, one row a form; and
// the controls the design sizes apart.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_fakes.h"
#include "probes/probe_drop_configuration.h"
#include "probes/probe_drop_information.h"
#include "probes/xbt/probe_xbt_drop.h"
#include "probes/xbt/ui/probe_xbt_drop_frame.h"
#include "probes/xbt/probe_xbt_configuration.h"
#include "probes/xbt/ui/probe_xbt_calibration_form.h"
#include "probes/xbt/ui/probe_xbt_configuration_form.h"
#include "support/ui/form_design_check.h"

namespace {

struct FormCase {
  const char* name;
  std::function<std::shared_ptr<QWidget>()> make;
  FormDesignCheck::Expected design;
  // Controls with a font of their own: Tahoma at 13 pixels.
  std::function<std::vector<QWidget*>(QWidget&)> thirteenPixels;
};

TEST(XBTFormDesign, EachFormHasItsDesign) {
  auto configuration = std::make_shared<CXBTModelProbeConfiguration>(XBTModels::EnhancedGreyKelp);
  auto information = std::make_shared<CProbeDropInformation>();
  const FormCase cases[] = {
      {"thermistor calibration",
       [&] { return std::make_shared<TXBTProbeCalibrationForm>(*configuration, *information); },
       {.pixels = 11,
        .buttons = FormDesign::NoButtons,
        .client = QSize(465, 269),
        .position = FormDesign::Position::ScreenCentre},
       [](QWidget& form) {
         auto& calibration = static_cast<TXBTProbeCalibrationForm&>(form);
         std::vector<QWidget*> controls{calibration.LabelLoadCalFileResultsLabel};
         for (int i = 0; i < 3; ++i) {
           controls.push_back(calibration.EditTempCal[i]);
           controls.push_back(calibration.EditResCal[i]);
         }
         return controls;
       }},
      {"XBT probe configuration",
       [&] { return std::make_shared<TXBTProbeConfigurationForm>(*configuration); },
       {.pixels = 13,
        .buttons = FormDesign::NoButtons,
        .client = QSize(345, 469),
        .position = FormDesign::Position::ScreenCentre},
       nullptr},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<QWidget> form = c.make();
    FormDesignCheck::ExpectDesign(form.get(), c.design, c.name);
    if (c.thirteenPixels)
      for (QWidget* control : c.thirteenPixels(*form))
        FormDesignCheck::ExpectFont(control->font(), {.pixels = 13}, control->objectName().toStdString());
  }
}

// A live Enhanced Grey Kelp drop, whose view shows all three readouts.
std::shared_ptr<CXBTProbeDropAcquisition> LiveEnhancedGreyKelpDrop(app_test::CHeadlessRun& run) {
  auto probe = NewXBTPrototype(XBTModels::EnhancedGreyKelp);
  CProbeDropConfiguration configuration(&run.application);
  return std::dynamic_pointer_cast<CXBTProbeDropAcquisition>(
      probe->CreateProbeDropAcquisition(&run.application, configuration));
}

// The live figures of a running XBT drop: Tahoma bold, 13 pixels for the headings and 24 for the figures.
TEST(XBTFormDesign, TheLiveFiguresOfARunningDrop) {
  app_test::CHeadlessRun run;
  const auto drop = LiveEnhancedGreyKelpDrop(run);
  ASSERT_TRUE(drop);
  TXBTProbeDropAcquisitionFrame frame(*drop);
  const std::pair<QLabel*, int> labels[] = {{frame.LabelDepthLabel, 13},          {frame.LabelDepth, 24},
                                            {frame.LabelTemperatureLabel, 13},    {frame.LabelTemperature, 24},
                                            {frame.LabelTemperatureCalLabel, 13}, {frame.LabelTemperatureCal, 24}};
  for (const auto& [label, pixels] : labels) {
    ASSERT_NE(label, nullptr);
    FormDesignCheck::ExpectFont(label->font(), {.pixels = pixels}, label->text().toStdString());
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->width(), 250);
  }
}

// The live readouts stand at their designed places at the head of the left panel, 250 pixels wide; the
// information box below them ends 10 pixels under the unit's name.
TEST(XBTFormDesign, TheLiveReadoutsStandAtTheirPlaces) {
  app_test::CHeadlessRun run;
  const auto drop = LiveEnhancedGreyKelpDrop(run);
  ASSERT_TRUE(drop);
  TXBTProbeDropAcquisitionFrame frame(*drop);
  frame.resize(1000, 700);
  frame.show();
  const std::pair<QLabel*, QRect> places[] = {
      {frame.LabelDepthLabel, QRect(2, 5, 250, 16)},         {frame.LabelDepth, QRect(2, 22, 250, 25)},
      {frame.LabelTemperatureLabel, QRect(2, 55, 250, 16)},  {frame.LabelTemperature, QRect(2, 72, 250, 25)},
      {frame.LabelTemperatureCalLabel, QRect(2, 107, 250, 16)}, {frame.LabelTemperatureCal, QRect(2, 123, 250, 25)}};
  for (auto [label, place] : places) {
    // As high as the substitute font needs where that is more than the design's 25 pixels.
    place.setHeight(std::max(place.height(), label->fontMetrics().height()));
    EXPECT_EQ(label->geometry(), place) << label->text().toStdString();
    EXPECT_EQ(label->parentWidget()->mapTo(frame.PanelLeft, QPoint(0, 0)).y(), 0) << "at the head of the panel";
    EXPECT_LE(label->parentWidget()->mapTo(frame.PanelLeft, label->geometry().bottomLeft()).y(), frame.ScrollBox->y());
  }
  EXPECT_EQ(frame.ScrollBox->height(), frame.LabelDAQName->y() + frame.LabelDAQName->height() + 10);
  EXPECT_EQ(frame.ScrollBox->geometry().bottom(), frame.PanelLeft->height() - 1) << "docked at the foot";
}

// The calibration's numbers are read and shown in the desktop's number format: with a decimal comma,
// "15,01" is 15.01.
TEST(XBTFormDesign, CalibrationNumbersFollowTheDesktopsDecimalSeparator) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  {
    CXBTModelProbeConfiguration configuration(XBTModels::EnhancedGreyKelp);
    configuration.SetResistanceCalibrationB(7851.5);
    CProbeDropInformation information;
    information.SetProbeSerialNumber("1234");
    TXBTProbeCalibrationForm form(configuration, information);
    QTimer::singleShot(0, &form, [&] {
      EXPECT_EQ(form.EditResCal[1]->text(), QStringLiteral("7851,5"));
      form.EditTempCal[1]->setText(QStringLiteral("15,01"));
      form.ButtonOK->click();
    });
    EXPECT_TRUE(form.EditCoefficients());
    EXPECT_EQ(configuration.GetTemperatureCalibrationB(), 15.01);
    EXPECT_EQ(configuration.GetResistanceCalibrationB(), 7851.5);
  }
  QLocale::setDefault(before);
}

}  // namespace
