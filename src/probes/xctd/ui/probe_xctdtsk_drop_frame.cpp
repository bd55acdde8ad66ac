/*
 * Shows an XCTD drop as a table with graphs and, while it is being acquired, with large live
 * readouts beside them. CXCTDDropColumns turns the records of the drop's processing object into
 * headings and cell texts, and both views draw on it, so table and readouts follow the same units
 * and data mode. In the live view, new data and refreshes both end in UpdateAcquisitionPanel,
 * which rebuilds the readouts, launch timer, state bar and exit button from the current state of
 * the acquisition. The screen registry picks the stored or the live view by the type of the
 * element.
 */
#include "probes/xctd/ui/probe_xctdtsk_drop_frame.h"

#include "foundation/ui/foundation_form_design.h"
#include "probes/ui/probe_drop_live_label.h"

#include <algorithm>

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "foundation/file_filter.h"
#include "foundation/ui/foundation_save_dialog.h"
#include "foundation/user_interaction.h"
#include "framework/screen_registry.h"
#include "probes/xctd/probe_xctdtsk_debug_file.h"
#include "probes/xctd/probe_xctdtsk_drop.h"

namespace {
// Navy marks the temperature readout and maroon the conductivity readout. Green and orange belong
// to the launch timer, which starts green and turns orange in its last minute.
const QColor kXctdNavy(0, 0, 128);
const QColor kMaroon(128, 0, 0);
const QColor kGreen(0, 128, 0);
const QColor kOrange(255, 165, 0);
}  // namespace

// ---- Columns

void CXCTDDropColumns::AddMenuItems() {
  // Meant to run once per frame, since another call would add the items a second time. The items
  // of the base frame's popup menu serve as anchors, so they must already exist.
  QMenu* menu = frame.PopupMenu;
  MenuEditProbeCalibration = new QAction(QStringLiteral("Edit Probe Calibration..."), menu);
  menu->insertAction(frame.MenuSaveToFile, MenuEditProbeCalibration);
  // Passing the frame as context object ends the connection when the frame is destroyed, so the
  // captured pointer is not used after that. Only an edit that returns true refreshes the view.
  QObject::connect(MenuEditProbeCalibration, &QAction::triggered, &frame, [this] {
    if (drop.EditProbeCalibration()) frame.Refresh();
  });
  frame.MenuSaveToFile->setVisible(true);
  // The lambdas copy this pointer, so they stay valid after this local variable has gone.
  TProbeDropFrame* view = &frame;
  MenuGraphicalDisplay = frame.AddGraphMenu(
      QStringLiteral("Graphical Display"),
      {{QStringLiteral("Temperature, Conductivity"), [view] { view->ShowXCTDGraph(); }},
       {QStringLiteral("Temperature"), [view] { view->ShowTemperatureGraph(); }},
       {QStringLiteral("Conductivity"), [view] { view->ShowConductivityGraph(); }},
       {QStringLiteral("Sound Velocity"), [view] { view->ShowSoundVelocityGraph(); }},
       {QStringLiteral("Density"), [view] { view->ShowDensityGraph(); }},
       {QStringLiteral("Salinity"), [view] { view->ShowSalinityGraph(); }}});
  MenuGraphicalDisplayDefaultScaling = frame.AddDefaultScalingItem();
  // The graph items follow the separator after the drop's own commands, before the data and unit choices.
  for (QAction* item : {MenuGraphicalDisplay->menuAction(), MenuGraphicalDisplayDefaultScaling}) {
    // removeAction only takes the action out of the menu and does not delete it, so it can be
    // inserted again. Both items go before the same anchor in turn, which keeps their order: graph
    // menu, default scaling, then the separator added below.
    menu->removeAction(item);
    menu->insertAction(frame.MenuDisplayOriginalData, item);
  }
  menu->insertSeparator(frame.MenuDisplayOriginalData);
}

// Every record the drop holds: the frames that came after the terminal depth, before the drop stopped the
// unit, are records behind the termination index, listed here though the profile and its files end above.
int CXCTDDropColumns::GetRecordCount() const {
  const int n = static_cast<int>(drop.GetXCTDProcessing().GetRecordList().size());
  // With 99 records the table is empty, with 100 it shows all 100. The limit holds for the table
  // alone: the live readouts start with the first record, and saving does not check it.
  return n < kMinimumRecords ? 0 : n;
}

// The column numbers here, those in GetCellText and the count of 8 in GetColumnCount belong
// together; a new column has to be added in all three.
QString CXCTDDropColumns::GetColumnHeading(int column) const {
  switch (column) {
    case 0: return frame.GetAcquisitionTimeHeading();
    case 1: return frame.GetDropTimeHeading();
    case 2: return frame.GetDepthHeading();
    case 3: return frame.GetTemperatureHeading();
    case 4: return frame.GetConductivityHeading();
    case 5: return frame.GetSoundVelocityHeading();
    case 6: return frame.GetDensityHeading();
    case 7: return frame.GetSalinityHeading();
    default: return {};
  }
}

// The text has already been formatted when this is called, even for a missing value; it is then
// dropped in favour of the frame's placeholder.
QString CXCTDDropColumns::Missing(double value, const QString& text) const {
  return CXCTDTSKRecord::IsMissing(value) ? frame.missingText : text;
}

QString CXCTDDropColumns::GetDepthCell(const CXCTDTSKRecord& r) const {
  return r.HasDepth() ? frame.FormatDepthCell(r.GetDepth()) : frame.missingText;
}

// Noise-reduced is tested first, then averaged, and the plain value is what remains. The test for
// a missing value applies to the variant chosen, so a record can show a plain temperature and
// still have a placeholder in another mode. The live readout uses this method too.
QString CXCTDDropColumns::GetTemperatureCell(const CXCTDTSKRecord& r) const {
  const double t = frame.IsDataModeNoiseReduced() ? r.GetTemperatureNoiseReduced()
                   : frame.IsDataModeAveraged()   ? r.GetTemperatureAveraged()
                                                  : r.GetTemperature();
  return Missing(t, frame.FormatTemperatureCell(t));
}

QString CXCTDDropColumns::GetConductivityCell(const CXCTDTSKRecord& r) const {
  const double c = frame.IsDataModeNoiseReduced() ? r.GetConductivityNoiseReduced()
                   : frame.IsDataModeAveraged()   ? r.GetConductivityAveraged()
                                                  : r.GetConductivity();
  return Missing(c, frame.FormatConductivityCell(c));
}

QString CXCTDDropColumns::GetCellText(int row, int column) const {
  const auto& records = drop.GetXCTDProcessing().GetRecordList();
  // A row outside the list gives an empty text, not the placeholder, which is kept for a record
  // that exists but lacks the value.
  if (row < 0 || static_cast<std::size_t>(row) >= records.size()) return {};
  const CXCTDTSKRecord& r = records[static_cast<std::size_t>(row)];
  // Sound velocity, density and salinity look at this flag alone and choose between the averaged
  // and the plain value; temperature and conductivity have their own three-way choice.
  const bool averaged = frame.IsDataModeAveraged();
  switch (column) {
    case 0: return Missing(r.GetAcquisitionTime(), TProbeDropFrame::FormatTime2(r.GetAcquisitionTime()));
    // A drop time counts only for a record that has a depth; without one the placeholder is shown,
    // even if the record carries a time.
    case 1: return r.HasDepth() ? Missing(r.GetDropTime(), TProbeDropFrame::FormatTime2(r.GetDropTime())) : frame.missingText;
    case 2: return GetDepthCell(r);
    case 3: return GetTemperatureCell(r);
    case 4: return GetConductivityCell(r);
    case 5: {
      const double v = averaged ? r.GetSoundVelocityAveraged() : r.GetSoundVelocity();
      return Missing(v, frame.FormatSoundVelocityCell(v));
    }
    case 6: {
      const double v = averaged ? r.GetDensityAveraged() : r.GetDensity();
      return Missing(v, frame.FormatDensityCell(v));
    }
    case 7: {
      const double v = averaged ? r.GetSalinityAveraged() : r.GetSalinity();
      return Missing(v, frame.FormatSalinityCell(v));
    }
    default: return {};
  }
}

// Writes from the processing object, not from the table, so the units and data mode on display
// have no influence on the file.
void CXCTDDropColumns::SaveProbeDropToFile() {
  MetFileIO::CFileFilter filter;
  filter.Add(MetFileIO::CFileFilterElement(GetXCTDDebugFileExtension(), GetXCTDDebugFileDescription()));
  const std::string path =
      SelectFileToSaveWithFilter(drop.GetTypeName(), filter, drop.GetInformation().GetFileName());
  // An empty path means that no file was chosen, so the command ends without writing and without a
  // message.
  if (path.empty()) return;
  // Unreported, a file that could not be written would pass for saved, and the operator would leave without it.
  if (!WriteXCTDDebugFile(drop.GetXCTDProcessing(), path)) ShowMessage("The XCTD debug file could not be written: " + path);
}

// ---- Views

TXCTDTSKProbeDropFrame::TXCTDTSKProbeDropFrame(CXCTDTSKProbeDrop& drop, QWidget* parent)
    : TProbeDropFrame(drop, parent), columns(*this, drop) {
  // This cannot be left to the base constructor, where calls do not yet reach this class and the
  // columns member does not exist. The menu has to come first, because the default graph is the
  // one ticked in it.
  columns.AddMenuItems();
  ShowDefaultGraph();
}

// Builds the readouts, then the launch button, and calls Refresh last, because Refresh writes into
// both. The base constructor has already set up the panels and the exit button that are used here.
TXCTDTSKProbeDropAcquisitionFrame::TXCTDTSKProbeDropAcquisitionFrame(CXCTDTSKProbeDropAcquisition& acquisition,
                                                                     QWidget* parent)
    : TXCTDTSKProbeDropFrame(acquisition, parent), exitButton(acquisition, ButtonExit), xctdAcquisition(acquisition) {
  // The readouts stand at the head of the left panel at their designed places; the information box is docked
  // at its foot.
  auto* readouts = new QWidget(PanelLeft);
  LabelRecordCountLabel = NewProbeDropLiveLabel(readouts, 13, Qt::black, QStringLiteral("Record Count"));
  LabelRecordCount = NewProbeDropLiveLabel(readouts, 24, Qt::black);
  LabelDepthLabel = NewProbeDropLiveLabel(readouts, 13, Qt::black, QStringLiteral("Depth"));
  LabelDepth = NewProbeDropLiveLabel(readouts, 24, Qt::black);
  LabelTemperatureLabel = NewProbeDropLiveLabel(readouts, 13, kXctdNavy, QStringLiteral("Temperature"));
  LabelTemperature = NewProbeDropLiveLabel(readouts, 24, kXctdNavy);
  LabelConductivityLabel = NewProbeDropLiveLabel(readouts, 13, kMaroon, QStringLiteral("Conductivity"));
  LabelConductivity = NewProbeDropLiveLabel(readouts, 24, kMaroon);
  LabelLaunchTimerLabel = NewProbeDropLiveLabel(readouts, 15, Qt::black, QStringLiteral("Launch Time Expires in:"));
  LabelLaunchTimer = NewProbeDropLiveLabel(readouts, 24, kGreen, QStringLiteral("x:xx"));
  // Positions count from the top of the readouts widget. Each caption is followed by its value,
  // and a height is a minimum that the loop raises if the font needs more.
  const struct {
    QLabel* label;
    int top, height;
  } places[] = {{LabelRecordCountLabel, 5, 16},  {LabelRecordCount, 22, 25},   {LabelDepthLabel, 55, 16},
                {LabelDepth, 72, 25},            {LabelTemperatureLabel, 105, 16}, {LabelTemperature, 122, 25},
                {LabelConductivityLabel, 155, 16}, {LabelConductivity, 172, 25}, {LabelLaunchTimerLabel, 222, 18},
                {LabelLaunchTimer, 238, 28}};
  int bottom = 0;
  for (const auto& p : places) {
    p.label->setFont(FormDesign::Tahoma(p.label->font().pixelSize(), true));
    // Tahoma's substitute is taller at 24 pixels than the designed 25 hold: as high as its font, so that the
    // figures are not cut.
    const int height = std::max(p.height, p.label->fontMetrics().height());
    FormDesign::Place(p.label, 17, p.top, 250, height);
    p.label->setAutoFillBackground(true);
    // The lowest edge of any label is tracked, not just that of the last one, as a raised height
    // can change which label reaches furthest. At the designed heights it is 238 + 28 = 266.
    bottom = std::max(bottom, p.top + height);
  }
  // The labels are placed by hand without a layout, so the widget has no size of its own to
  // report; without these two calls the panel's layout could squeeze it.
  readouts->setFixedHeight(bottom);
  readouts->setMinimumWidth(17 + 250);
  LabelLaunchTimerLabel->setToolTip(QStringLiteral("Launch Probe Before Time Expires"));
  LabelLaunchTimer->setToolTip(QStringLiteral("Launch Probe Before Time Expires"));
  // The information box is cut to end 10 pixels below its DAQ name label, which leaves the rest of
  // the panel to the readouts and the stretch.
  ScrollBox->setFixedHeight(LabelDAQName->y() + LabelDAQName->height() + 10);
  if (auto* layout = qobject_cast<QVBoxLayout*>(PanelLeft->layout())) {
    layout->insertWidget(0, readouts);
    // The stretch at index 1 takes up the spare height between the readouts and the earlier
    // contents, which pushes the latter to the foot of the panel.
    layout->insertStretch(1);
  }
  ButtonLaunch = new QPushButton(QStringLiteral("Manual Launch"), PanelTop);
  ButtonLaunch->setFont(FormDesign::Tahoma(13, true));
  ButtonLaunch->setFixedSize(150, 33);
  // The third of the drop view's 24 x 24 button images (the exit button shows the first two): a launch arrow.
  ButtonLaunch->setIcon(ButtonLaunch->style()->standardIcon(QStyle::SP_ArrowUp));
  ButtonLaunch->setIconSize(QSize(24, 24));
  QObject::connect(ButtonLaunch, &QPushButton::clicked, this, [this] { ButtonLaunchClick(); });
  PlaceLaunchButton();
  // Depth, temperature and conductivity keep this placeholder until the first record arrives,
  // because UpdateAcquisitionPanel leaves them alone while the list is empty.
  LabelRecordCount->setText(missingText);
  LabelDepth->setText(missingText);
  LabelTemperature->setText(missingText);
  LabelConductivity->setText(missingText);
  ApplyDropConfiguration(acquisition.GetConfiguration());
  Refresh();
}

// The launch button stands right beside the exit button on the state bar (490 with the exit button at 640 in
// the 800-pixel view), anchored right with it; the bar's text ends before both.
void TXCTDTSKProbeDropAcquisitionFrame::PlaceLaunchButton() {
  ButtonLaunch->move(ButtonExit->x() - ButtonLaunch->width(), ButtonExit->y());
}

void TXCTDTSKProbeDropAcquisitionFrame::resizeEvent(QResizeEvent* event) {
  // The launch button takes its place from ButtonExit, so the base class handles the resize first.
  TXCTDTSKProbeDropFrame::resizeEvent(event);
  if (ButtonLaunch) PlaceLaunchButton();
}

void TXCTDTSKProbeDropAcquisitionFrame::OnNewData() {
  TXCTDTSKProbeDropFrame::OnNewData();
  UpdateAcquisitionPanel();
}

void TXCTDTSKProbeDropAcquisitionFrame::Refresh() {
  TXCTDTSKProbeDropFrame::Refresh();
  if (LabelDepthLabel == nullptr) return;  // the base constructor's refresh
  // The captions are renewed here and not in OnNewData: they follow the display settings, not the
  // arrival of records.
  LabelDepthLabel->setText(GetDepthHeading());
  LabelTemperatureLabel->setText(GetTemperatureHeading());
  LabelConductivityLabel->setText(GetConductivityHeading());
  UpdateAcquisitionPanel();
}

void TXCTDTSKProbeDropAcquisitionFrame::ButtonLaunchClick() {
  // A click that comes when the acquisition is no longer active launches nothing, but the frame is
  // still refreshed to show the current state.
  if (xctdAcquisition.IsActive()) xctdAcquisition.ManualLaunch();
  xctdAcquisition.RefreshFrame();
}

void TXCTDTSKProbeDropAcquisitionFrame::UpdateAcquisitionPanel() {
  const CXCTDTSKProcessing& processing = xctdAcquisition.GetXCTDProcessing();
  const auto& records = processing.GetRecordList();
  // Shows records made against raw words received, so the operator can see data coming in even
  // before it yields records.
  LabelRecordCount->setText(QStringLiteral("%1 / %2").arg(records.size()).arg(processing.GetRawWords().size()));
  if (!records.empty()) {
    const CXCTDTSKRecord& newest = records.back();
    LabelDepth->setText(GetColumns().GetDepthCell(newest));
    LabelTemperature->setText(GetColumns().GetTemperatureCell(newest));
    LabelConductivity->setText(GetColumns().GetConductivityCell(newest));
  }
  // Stays false if the attribute call does not set it, so the drop is then treated as
  // ship-launched.
  bool air = false;
  xctdAcquisition.GetAttributeBool(CXCTDTSKAirProbeDropAcquisition::kAirModelId, &air);
  int remaining = 0;
  std::string remainingText;
  xctdAcquisition.GetRemainingLaunchTime(remaining, remainingText);
  LabelLaunchTimer->setText(QString::fromStdString(remainingText));
  if (xctdAcquisition.IsPrelaunch() && !air) {
    // The steps build on each other, later ones overriding earlier ones. At 58 the timer is orange
    // and hidden, at 59 orange and visible; at 29 orange is set first and then replaced by red; at
    // 4 the even number hides it, but the last step shows it again. From 60 upwards nothing is
    // changed.
    if (remaining < 60) {
      LabelLaunchTimer->setVisible(remaining % 2 != 0);  // blinks once a second
      SetProbeDropLabelColour(LabelLaunchTimer, kOrange);
    }
    if (remaining < 30) SetProbeDropLabelColour(LabelLaunchTimer, Qt::red);
    if (remaining < 5) LabelLaunchTimer->setVisible(true);
  } else {
    LabelLaunchTimer->setVisible(false);
    LabelLaunchTimerLabel->setVisible(false);
  }
  ButtonLaunch->setVisible(air);
  // Stands after the branch above so that an expired timer is shown even where that branch has
  // just hidden it. The message replaces the text set earlier in this call, and the smaller font
  // gives the longer wording room in the 250-pixel label.
  if (remaining < 0) {
    LabelLaunchTimer->setText(QStringLiteral("Expired (Potential Data Loss)"));
    QFont font = LabelLaunchTimer->font();
    font.setPointSize(11);
    LabelLaunchTimer->setFont(font);
    LabelLaunchTimer->setVisible(true);
    LabelLaunchTimerLabel->setVisible(true);
  }
  FitStateBar(xctdAcquisition);
  PanelTop->setText(GetStateText(xctdAcquisition));
  exitButton.Update();
}

void RegisterXCTDProbeDropScreens() {
  CScreenRegistry::RegisterFrame("XCTDProbeDrop", [](CSystemElement* element) -> CElementFrame* {
    TProbeDropFrame* frame = nullptr;
    // The live type is tested first because it is itself an XCTD drop: in the other order the
    // second cast would match it too, and a running acquisition would get the stored view without
    // readouts.
    if (auto* acquisition = dynamic_cast<CXCTDTSKProbeDropAcquisition*>(element))
      frame = new TXCTDTSKProbeDropAcquisitionFrame(*acquisition);
    else if (auto* drop = dynamic_cast<CXCTDTSKProbeDrop*>(element))
      frame = new TXCTDTSKProbeDropFrame(*drop);
    // The stored view's constructor does not refresh, so its first fill happens here, once the
    // object is complete. An element of neither type gives a null frame.
    if (frame) frame->Refresh();
    return frame;
  });
}
