/*
 * Fills the XBT drop table and its menu and builds the two views that show it, for stored and for
 * live drops. Each view holds a CXBTDropColumns, whose calibration mode decides through
 * ColumnQuantity what a column shows; headings and cells both ask it, so they stay in step.
 * Choosing a data item changes the mode, then shows the default graph and refreshes. The live view
 * adds large readouts of the newest record, rewritten on new data and on Refresh. The registered
 * factory picks the view by the element's type.
 */
#include <algorithm>

#include "foundation/ui/foundation_form_design.h"
#include "probes/xbt/ui/probe_xbt_drop_frame.h"
#include "probes/ui/probe_drop_live_label.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include "framework/screen_registry.h"
#include "probes/xbt/probe_xbt_drop.h"

namespace {
const QColor kDarkGreen(14, 100, 3);
}  // namespace

// ---- Columns

void CXBTDropColumns::AddMenuItems() {
  QMenu* menu = frame.PopupMenu;
  EditThermistorCharacterization = menu->addAction(QStringLiteral("Edit Thermistor Characterization"));
  QObject::connect(EditThermistorCharacterization, &QAction::triggered, &frame,
                   [this] { drop.EditThermistorCalibration(); });
  menu->addSeparator();
  TProbeDropFrame* view = &frame;
  MenuDataInGraphicalDisplay = frame.AddGraphMenu(
      QStringLiteral("Graphical Display"),
      {{QStringLiteral("Temperature"), [view] { view->ShowTemperatureGraph(); }},
       {QStringLiteral("Sound Velocity"), [view] { view->ShowSoundVelocityGraph(); }},
       {QStringLiteral("Density"), [view] { view->ShowDensityGraph(); }}});
  // The indices follow the order of the list above: 0 temperature, 1 sound velocity, 2 density.
  // Reordering that list means renumbering here.
  MenuGraphicalDisplayTemperature = frame.GetGraphItem(0);
  MenuGraphicalDisplaySoundVelocity = frame.GetGraphItem(1);
  MenuGraphicalDisplayDensity = frame.GetGraphItem(2);
  MenuGraphicalDisplayDefaultScaling = frame.AddDefaultScalingItem();
  MenuDisplayUncalibratedData = menu->addAction(QStringLiteral("Data: Uncalibrated"));
  MenuDisplayCalibratedData = menu->addAction(QStringLiteral("Data: Calibrated"));
  MenuDisplayBothCalData = menu->addAction(QStringLiteral("Data: Both Calibrated and Uncalibrated"));
  QAction* items[] = {MenuDisplayUncalibratedData, MenuDisplayCalibratedData, MenuDisplayBothCalData};
  for (int i = 0; i < 3; ++i) {
    items[i]->setCheckable(true);
    QObject::connect(items[i], &QAction::triggered, &frame, [this, i] {
      // Modes count from 1, so item 0 sets mode 1. Qt has already toggled the clicked item, and a
      // click on the checked one clears it; SetCalibrationMode sets all three marks again, which
      // keeps exactly one checked.
      SetCalibrationMode(i + 1);
      frame.ShowDefaultGraph();
      frame.Refresh();
    });
  }
  // Matches the initial calibrationMode of 1. setChecked does not emit triggered, so the handler
  // above does not run while the view is still being built.
  MenuDisplayUncalibratedData->setChecked(true);
  menu->addSeparator();
}

void CXBTDropColumns::SetCalibrationMode(int mode) {
  calibrationMode = mode;
  // The three items are created together in AddMenuItems, so testing one covers them; before that
  // only the mode is stored.
  if (MenuDisplayUncalibratedData) {
    MenuDisplayUncalibratedData->setChecked(mode == 1);
    MenuDisplayCalibratedData->setChecked(mode == 2);
    MenuDisplayBothCalData->setChecked(mode == 3);
  }
}

bool CXBTDropColumns::IsEnhancedGreyKelp() const {
  return drop.GetTypeName() == "XBT Enhanced Grey Kelp Probe Drop";
}

int CXBTDropColumns::GetRecordCount() const {
  return static_cast<int>(drop.GetXBTProcessing().GetRecordContainer().size());
}

// Maps a column to its quantity by mode. Column 4 is Temperature in mode 1, TemperatureCal in mode
// 2 and ResistanceCal in mode 3. Modes 1 and 2 pad their rows with None, since GetColumnCount
// gives them 7 columns against 9 in mode 3; a change to a row must keep that count right.
CXBTDropColumns::Quantity CXBTDropColumns::ColumnQuantity(int column) const {
  static const Quantity modes[3][9] = {
      {AcquisitionTime, DropTime, Depth, Resistance, Temperature, SoundVelocity, Density, None, None},
      {AcquisitionTime, DropTime, Depth, ResistanceCal, TemperatureCal, SoundVelocity, Density, None, None},
      {AcquisitionTime, DropTime, Depth, Resistance, ResistanceCal, Temperature, TemperatureCal, SoundVelocity,
       Density}};
  if (calibrationMode < 1 || calibrationMode > 3 || column < 0 || column >= 9) return None;
  return modes[calibrationMode - 1][column];
}

QString CXBTDropColumns::GetCalibratedTemperatureHeading() const {
  return frame.IsEnglishUnits() ? QString::fromUtf8("Temperature Calibrated (\u00B0F)")
                                : QString::fromUtf8("Temperature Calibrated (\u00B0C)");
}

QString CXBTDropColumns::GetColumnHeading(int column) const {
  switch (ColumnQuantity(column)) {
    case AcquisitionTime: return frame.GetAcquisitionTimeHeading();
    case DropTime: return frame.GetDropTimeHeading();
    case Depth: return frame.GetDepthHeading();
    case Resistance: return frame.GetResistanceHeading();
    case ResistanceCal: return GetCalibratedResistanceHeading();
    case Temperature: return frame.GetTemperatureHeading();
    case TemperatureCal: return GetCalibratedTemperatureHeading();
    case SoundVelocity: return frame.GetSoundVelocityHeading();
    case Density: return frame.GetDensityHeading();
    case None: break;
  }
  return {};
}

QString CXBTDropColumns::Missing(double value, QString text) const {
  return CXBTRecord::IsInvalidValue(value) ? frame.missingText : text;
}

// Depth needs a drop index as well as a valid value; without the index the missing text appears
// whatever depth the record holds. The live readout uses this cell too.
QString CXBTDropColumns::GetDepthCell(const CXBTRecord& r) const {
  if (!r.HasDropIndex()) return frame.missingText;
  return Missing(r.GetDepthCustom(), frame.FormatDepthCell(r.GetDepthCustom()));
}

QString CXBTDropColumns::GetTemperatureCell(const CXBTRecord& r) const {
  const double t = frame.IsDataModeNoiseReduced() ? r.GetTemperatureNoiseReduced()
                   : frame.IsDataModeAveraged()   ? r.GetTemperatureAveraged()
                                                  : r.GetTemperature();
  return Missing(t, frame.FormatTemperatureCell(t));
}

QString CXBTDropColumns::GetCalibratedTemperatureCell(const CXBTRecord& r) const {
  const double t = frame.IsDataModeNoiseReduced() ? r.GetTemperatureCalNoiseReduced()
                   : frame.IsDataModeAveraged()   ? r.GetTemperatureCalAveraged()
                                                  : r.GetTemperatureCal();
  return Missing(t, frame.FormatTemperatureCell(t));
}

QString CXBTDropColumns::GetCellText(int row, int column) const {
  const auto& records = drop.GetXBTProcessing().GetRecordContainer();
  // A row outside the container gives an empty string, unlike the missing text of an existing
  // record without a value.
  if (row < 0 || static_cast<std::size_t>(row) >= records.size()) return {};
  const CXBTRecord& r = records[static_cast<std::size_t>(row)];
  switch (ColumnQuantity(column)) {
    case AcquisitionTime: return GetAcquisitionTimeCell(r);
    case DropTime: return GetDropTimeCell(r);
    case Depth: return GetDepthCell(r);
    case Resistance: return GetResistanceCell(r);
    case ResistanceCal: return GetCalibratedResistanceCell(r);
    case Temperature: return GetTemperatureCell(r);
    case TemperatureCal: return GetCalibratedTemperatureCell(r);
    case SoundVelocity: return GetSoundVelocityCell(r);
    case Density: return GetDensityCell(r);
    case None: break;
  }
  return {};
}

QString CXBTDropColumns::GetAcquisitionTimeCell(const CXBTRecord& r) const {
  return TProbeDropFrame::FormatTime1(r.GetAcquisitionTime());
}

QString CXBTDropColumns::GetDropTimeCell(const CXBTRecord& r) const {
  return r.HasDropIndex() ? TProbeDropFrame::FormatTime1(r.GetDropTime()) : frame.missingText;
}

QString CXBTDropColumns::GetResistanceCell(const CXBTRecord& r) const {
  return Missing(r.GetResistance(), frame.FormatResistanceCell(r.GetResistance()));
}

QString CXBTDropColumns::GetCalibratedResistanceCell(const CXBTRecord& r) const {
  return Missing(r.GetResistanceCal(), frame.FormatResistanceCell(r.GetResistanceCal()));
}

QString CXBTDropColumns::GetSoundVelocityCell(const CXBTRecord& r) const {
  // Only averaged mode has its own value here; in noise-reduced mode the cell shows the plain
  // sound velocity, as the density cell shows the plain density.
  const double v = frame.IsDataModeAveraged() ? r.GetSoundVelocityAveraged() : r.GetSoundVelocity();
  return Missing(v, frame.FormatSoundVelocityCell(v));
}

QString CXBTDropColumns::GetDensityCell(const CXBTRecord& r) const {
  const double v = frame.IsDataModeAveraged() ? r.GetDensityAveraged() : r.GetDensity();
  return Missing(v, frame.FormatDensityCell(v));
}

// ---- Views

TXBTProbeDropFrame::TXBTProbeDropFrame(CXBTModelProbeDrop& drop, QWidget* parent)
    : TProbeDropFrame(drop, parent), columns(*this, drop) {
  // This runs here because columns is constructed only after the base class. The default graph is
  // that of the checked graph item, so the items have to be added first.
  columns.AddMenuItems();
  ShowDefaultGraph();
}

TXBTProbeDropAcquisitionFrame::TXBTProbeDropAcquisitionFrame(CXBTProbeDropAcquisition& acquisition, QWidget* parent)
    : TProbeDropAcquisitionFrame(acquisition, parent), xbtAcquisition(acquisition), columns(*this, acquisition) {
  columns.AddMenuItems();
  ShowDefaultGraph();
  // The readouts stand at the head of the left panel at their designed places; the information box is docked
  // at its foot.
  auto* readouts = new QWidget(PanelLeft);
  LabelDepthLabel = NewProbeDropLiveLabel(readouts, 13, Qt::black);
  LabelDepth = NewProbeDropLiveLabel(readouts, 24, Qt::black);
  LabelTemperatureLabel = NewProbeDropLiveLabel(readouts, 13, QColor(0, 0, 128));
  LabelTemperature = NewProbeDropLiveLabel(readouts, 24, QColor(0, 0, 128));
  LabelTemperatureCalLabel = NewProbeDropLiveLabel(readouts, 13, kDarkGreen);
  LabelTemperatureCal = NewProbeDropLiveLabel(readouts, 24, kDarkGreen);
  const struct {
    QLabel* label;
    int top, height;
  } places[] = {{LabelDepthLabel, 5, 16},         {LabelDepth, 22, 25},          {LabelTemperatureLabel, 55, 16},
                {LabelTemperature, 72, 25},       {LabelTemperatureCalLabel, 107, 16}, {LabelTemperatureCal, 123, 25}};
  int bottom = 0;
  for (const auto& p : places) {
    // A height of 16 marks a caption and gets the 13 px font; the readouts, 25 high, get 24 px.
    // The font must be set before its metrics are read below.
    p.label->setFont(FormDesign::Tahoma(p.height == 16 ? 13 : 24, true));
    // The substitute for Tahoma is taller at 24 px than the designed 25 px hold: a readout as high as its
    // font, so that its figures are not cut.
    const int height = std::max(p.height, p.label->fontMetrics().height());
    FormDesign::Place(p.label, 2, p.top, 250, height);
    // The largest lower edge sets the height of the block. If the 24 px font is 29 high, the last
    // readout ends at 123 + 29 = 152 instead of 148, and the depth readout, from 22 to 51, still
    // clears the caption at 55.
    bottom = std::max(bottom, p.top + height);
  }
  readouts->setFixedHeight(bottom);
  readouts->setMinimumWidth(2 + 250);
  PlaceReadouts({readouts});
  // UpdateLiveValues leaves the readouts alone while there is no record, so they need a starting
  // text. The calibrated one stays blank for other probe types.
  LabelDepth->setText(missingText);
  LabelTemperature->setText(missingText);
  if (columns.IsEnhancedGreyKelp()) LabelTemperatureCal->setText(missingText);
  Refresh();
  ApplyDropConfiguration(acquisition.GetConfiguration());
}

QString TXBTProbeDropAcquisitionFrame::GetVerifyingLaunchText(CProbeDropAcquisition&) {
  // Reads the acquisition kept by this view, not the parameter. With a verification count of 3 and
  // 10 launch records the text is "Verifying launch (record 3 of 10)".
  return QStringLiteral("Verifying launch (record %1 of %2)")
      .arg(xbtAcquisition.GetXBTProcessing().GetVerificationCount())
      .arg(xbtAcquisition.GetXBTConfiguration().GetLaunchRecordCount());
}

void TXBTProbeDropAcquisitionFrame::OnNewData() {
  TProbeDropAcquisitionFrame::OnNewData();
  UpdateLiveValues();
}

void TXBTProbeDropAcquisitionFrame::Refresh() {
  TProbeDropAcquisitionFrame::Refresh();
  // The test works because this label has a null initialiser; the other labels have none and must
  // not be read before the constructor has made them.
  if (LabelDepthLabel == nullptr) return;  // the base constructor's refresh
  LabelDepthLabel->setText(GetDepthHeading());
  LabelTemperatureLabel->setText(GetTemperatureHeading());
  LabelTemperatureCalLabel->setText(columns.IsEnhancedGreyKelp() ? columns.GetCalibratedTemperatureHeading()
                                                                 : QString());
  UpdateLiveValues();
}

void TXBTProbeDropAcquisitionFrame::UpdateLiveValues() {
  const auto& records = xbtAcquisition.GetXBTProcessing().GetRecordContainer();
  if (!records.empty()) {
    const CXBTRecord& newest = records.back();
    LabelDepth->setText(columns.GetDepthCell(newest));
    LabelTemperature->setText(columns.GetTemperatureCell(newest));
    if (columns.IsEnhancedGreyKelp()) LabelTemperatureCal->setText(columns.GetCalibratedTemperatureCell(newest));
  }
}

void RegisterXBTProbeDropScreens() {
  CScreenRegistry::RegisterFrame("XBTProbeDrop", [](CSystemElement* element) -> CElementFrame* {
    TProbeDropFrame* frame = nullptr;
    // The live drop is also a CXBTModelProbeDrop, so it has to be tested first; the other order
    // would give it the stored view. An element of neither type, or a null one, yields a null
    // frame.
    if (auto* acquisition = dynamic_cast<CXBTProbeDropAcquisition*>(element))
      frame = new TXBTProbeDropAcquisitionFrame(*acquisition);
    else if (auto* drop = dynamic_cast<CXBTModelProbeDrop*>(element))
      frame = new TXBTProbeDropFrame(*drop);
    if (frame) frame->Refresh();
    return frame;
  });
}
