/*
 * Checks the texts that a probe table is made of: one view of a fake drop is switched to metric
 * and then to English units, and the same tables of headings and cell values are compared after
 * each switch. Headings and cells go through the view because they may depend on its units; the
 * plain number and time formats are static and must give the same text in both passes.
 */
#include "probes/probe_drop_columns.h"

#include <gtest/gtest.h>

#include <QString>

#include "app/app_fakes.h"
#include "probes/probe_drop_fake_family.h"
#include "probes/ui/probe_drop_frame.h"

namespace {

// Every heading and cell format a family's table may use, in both units, as the view gives them.
TEST(ProbeDropColumns, HeadingsAndCellFormatsInMetricAndEnglishUnits) {
  app_test::CHeadlessRun run;
  fake_family::CFakeFamilyConfiguration probe(fake_family::T7Row());
  fake_family::CFakeDrop drop(&run.application, probe);
  TProbeDropFrame view(drop);

  // Each row pairs a getter of the view with its text in both units, so a new heading needs one
  // more row and no new code. Where both texts are equal, the quantity has no English unit in the
  // table.
  struct Heading {
    QString (TProbeDropFrame::*get)() const;
    const char* metric;
    const char* english;
  };
  const Heading headings[] = {
      {&TProbeDropFrame::GetAcquisitionTimeHeading, "Acquisition Time (mm:ss.x)",
       "Acquisition Time (mm:ss.x)"},
      {&TProbeDropFrame::GetDropTimeHeading, "Drop Time (mm:ss.x)", "Drop Time (mm:ss.x)"},
      {&TProbeDropFrame::GetDepthHeading, "Depth (m)", "Depth (ft)"},
      {&TProbeDropFrame::GetResistanceHeading, "Resistance (ohms)", "Resistance (ohms)"},
      {&TProbeDropFrame::GetTemperatureHeading, "Temperature (°C)", "Temperature (°F)"},
      {&TProbeDropFrame::GetConductivityHeading, "Conductivity (mS/cm)", "Conductivity (mS/cm)"},
      {&TProbeDropFrame::GetSoundVelocityHeading, "Sound Velocity (m/sec)", "Sound Velocity (ft/sec)"},
      {&TProbeDropFrame::GetFrequencyHeading, "Frequency (Hz)", "Frequency (Hz)"},
      {&TProbeDropFrame::GetDensityHeading, "Density (kg/m³)", "Density (kg/m³)"},
      {&TProbeDropFrame::GetSalinityHeading, "Salinity (PSU)", "Salinity (PSU)"},
      {&TProbeDropFrame::GetInputPowerHeading, "Input Power (dBFS)", "Input Power (dBFS)"},
      {&TProbeDropFrame::GetSignalPowerHeading, "Signal Power (dBFS)", "Signal Power (dBFS)"},
      {&TProbeDropFrame::GetNorthSouthVelocityHeading, "N/S Velocity (cm/sec)", "N/S Velocity (cm/sec)"},
      {&TProbeDropFrame::GetEastWestVelocityHeading, "E/W Velocity (cm/sec)", "E/W Velocity (cm/sec)"},
      {&TProbeDropFrame::GetVelocityErrorHeading, "Velocity Error (cm/sec)", "Velocity Error (cm/sec)"},
      {&TProbeDropFrame::GetRotationHeading, "Rotation (Hz)", "Rotation (Hz)"},
      {&TProbeDropFrame::GetChannelPowerTHeading, "Channel Power - T (dBFS)", "Channel Power - T (dBFS)"},
      {&TProbeDropFrame::GetChannelPowerEHeading, "Channel Power - E-Field (dBFS)",
       "Channel Power - E-Field (dBFS)"},
      {&TProbeDropFrame::GetChannelPowerHHeading, "Channel Power - H-Field (dBFS)",
       "Channel Power - H-Field (dBFS)"},
      {&TProbeDropFrame::GetDecelerationHeading, "Deceleration (g)", "Deceleration (g)"},
  };
  // The value is given in metric units for both columns, and the view converts it when it formats.
  struct CellFormat {
    QString (TProbeDropFrame::*format)(double) const;
    double value;
    const char* metric;
    const char* english;
  };
  // The English texts follow from the conversion: 100 m / 0.3048 is 328.08 ft, -1.5 * 1.8 + 32 is
  // 29.3 degrees and 1500 / 0.3048 is 4921.3 ft/sec. The quantities from resistance on are only
  // rounded.
  const CellFormat cells[] = {
      {&TProbeDropFrame::FormatDepthCell, 100.0, "100.00", "328.08"},
      {&TProbeDropFrame::FormatTemperatureCell, 20.0, "20.000", "68.000"},
      {&TProbeDropFrame::FormatTemperatureCell, -1.5, "-1.500", "29.300"},
      {&TProbeDropFrame::FormatSoundVelocityCell, 1500.0, "1500.0", "4921.3"},
      {&TProbeDropFrame::FormatResistanceCell, 4567.891, "4567.9", "4567.9"},
      {&TProbeDropFrame::FormatFrequencyCell, 5.5, "5.50", "5.50"},
      {&TProbeDropFrame::FormatConductivityCell, 42.126, "42.13", "42.13"},
      {&TProbeDropFrame::FormatSalinityCell, 34.999, "35.00", "35.00"},
      {&TProbeDropFrame::FormatDensityCell, 1027.456, "1027.46", "1027.46"},
  };
  // These are ordinary function pointers, not member pointers, because the formats do not need a
  // view.
  struct NumberFormat {
    QString (*format)(double);
    double value;
    const char* text;
  };
  // The values sit on edges of rounding. 2.25 is exact in binary and the tie goes to the even
  // digit, 2.2; 1.0005 is stored slightly below its decimal value and gives 1.000; -0.004 rounds
  // to zero but keeps its sign. For the times, 83.4 seconds are one minute and 23.4 seconds, and
  // both parts are padded to two digits.
  const NumberFormat numbers[] = {
      {&TProbeDropFrame::FormatValue1, 2.25, "2.2"},
      {&TProbeDropFrame::FormatValue2, -0.004, "-0.00"},
      {&TProbeDropFrame::FormatValue3, 1.0005, "1.000"},
      {&TProbeDropFrame::FormatValue6, 3.1415926, "3.141593"},
      {&TProbeDropFrame::FormatTime1, 83.4, "01:23.4"},
      {&TProbeDropFrame::FormatTime2, 83.45, "01:23.45"},
      {&TProbeDropFrame::FormatTime3, 600.125, "10:00.125"},
  };

  // Both passes use the same view, so the second one also shows that no metric text remains after
  // the switch.
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English units" : "metric units");
    if (english)
      view.UseEnglishUnits();
    else
      view.UseMetricUnits();
    // The expected texts hold degree signs and raised figures, so they are read as UTF-8.
    for (const Heading& h : headings)
      EXPECT_EQ((view.*h.get)(), QString::fromUtf8(english ? h.english : h.metric));
    for (const CellFormat& c : cells)
      EXPECT_EQ((view.*c.format)(c.value), QString::fromUtf8(english ? c.english : c.metric)) << c.value;
    for (const NumberFormat& n : numbers) EXPECT_EQ(n.format(n.value), QString::fromUtf8(n.text)) << n.value;
  }
}

}  // namespace
