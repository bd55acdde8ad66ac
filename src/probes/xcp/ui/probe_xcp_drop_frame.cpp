/*
 * Presents an XCP drop as a table, graphs and a context menu, for a plain drop as well as for an
 * acquisition. CXCPDropColumns holds what the two frames share, namely menu entries, headings,
 * cell texts and saving; each frame has one and calls its AddMenuItems once the base frame is
 * built. The acquisition frame adds a panel of live readouts, filled from the newest record
 * through the same GetCell as the table. The registered factory picks the frame by the element's
 * runtime type and refreshes it before handing it over.
 */
#include "probes/xcp/ui/probe_xcp_drop_frame.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdio>

#include "dropfiles/probe_drop_file_zr12a_log.h"
#include "foundation/file_filter.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_save_dialog.h"
#include "foundation/user_interaction.h"
#include "framework/screen_registry.h"
#include "probes/ui/probe_drop_live_label.h"
#include "probes/xcp/probe_xcp_drop.h"

namespace {

const QColor kXCPNavy(0, 0, 128);
const QColor kXCPMaroon(128, 0, 0);

QString XCPValueText(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return QString::fromLatin1(buffer);
}

// The values index kGraphNames and MenuGraphicalDisplay, so the enumerators, the names and the
// count of 6 in the loops must change together.
enum Graph { VelocityTemperature, Velocity, Temperature, Rotation, SoundVelocity, Density };
const char* const kGraphNames[6] = {"Velocity and Temperature", "Velocity",      "Temperature",
                                    "Frequency Rotation",       "Sound Velocity", "Density"};

}  // namespace

// ---- Columns

void CXCPDropColumns::AddMenuItems() {
  // The popup menu, its save entry and its original-data entry must exist already, as the new
  // items are placed relative to them.
  QMenu* menu = frame.PopupMenu;
  MenuEditGeomagneticField = new QAction(QStringLiteral("Edit Geomagnetic Field..."), menu);
  menu->insertAction(frame.MenuSaveToFile, MenuEditGeomagneticField);
  // With the frame as context the connection ends with the frame, which also holds this object, so
  // the captured pointer is not used after it.
  QObject::connect(MenuEditGeomagneticField, &QAction::triggered, &frame, [this] {
    if (drop.EditGeomagneticFieldAndReprocess()) frame.Refresh();
  });
  frame.MenuSaveToFile->setVisible(true);
  std::vector<TProbeDropFrame::GraphChoice> choices;
  // The choices all run the same callback; ShowDefaultGraph finds out from the check marks which
  // graph is meant, so the marks must be up to date before it is called.
  for (int i = 0; i < 6; ++i)
    choices.push_back({QString::fromLatin1(kGraphNames[i]), [this] { ShowDefaultGraph(); }});
  QMenu* graphs = frame.AddGraphMenu(QStringLiteral("Graphical Display Data"), choices);
  for (int i = 0; i < 6; ++i) MenuGraphicalDisplay[i] = frame.GetGraphItem(i);
  MenuGraphicalDisplayDefaultScaling = frame.AddDefaultScalingItem();
  // The graph items sit between the drop's own commands and the data and unit choices.
  for (QAction* item : {graphs->menuAction(), MenuGraphicalDisplayDefaultScaling}) {
    // Taking the action out and inserting it again moves it. Both go in front of the same entry,
    // so the graph menu comes first, the scaling item second and the separator after them.
    menu->removeAction(item);
    menu->insertAction(frame.MenuDisplayOriginalData, item);
  }
  menu->insertSeparator(frame.MenuDisplayOriginalData);
}

// Draws the graph whose menu item is checked. An item that is still null counts as unchecked, and
// with none checked the velocity graph is drawn.
void CXCPDropColumns::ShowDefaultGraph() {
  auto checked = [this](int i) { return MenuGraphicalDisplay[i] && MenuGraphicalDisplay[i]->isChecked(); };
  if (checked(Velocity)) frame.ShowXCPVelocityGraph();
  else if (checked(Temperature)) frame.ShowXCPTemperatureGraph();
  else if (checked(SoundVelocity)) frame.ShowSoundVelocityGraph();
  else if (checked(Density)) frame.ShowDensityGraph();
  else if (checked(Rotation)) frame.ShowXCPRotationGraph();
  else if (checked(VelocityTemperature)) frame.ShowXCPVelocityAndTemperatureGraph();
  else frame.ShowXCPVelocityGraph();
}

// Every record the drop holds, the one that ended the profile too: it lies one past the termination index,
// where the files stop, so the table's last row is one record below the files' last.
int CXCPDropColumns::GetRecordCount() const { return static_cast<int>(drop.GetXCPProcessing().GetRecords().size()); }

// The column numbers are shared with GetCell, and UpdateLivePanel uses them as literals, so a
// column inserted here must be inserted there too. A number outside 0 to 12 gives an empty
// heading.
QString CXCPDropColumns::GetColumnHeading(int column) const {
  switch (column) {
    case 0: return frame.GetAcquisitionTimeHeading();
    case 1: return frame.GetDropTimeHeading();
    case 2: return frame.GetDepthHeading();
    case 3: return frame.GetNorthSouthVelocityHeading();
    case 4: return frame.GetEastWestVelocityHeading();
    case 5: return frame.GetVelocityErrorHeading();
    case 6: return frame.GetTemperatureHeading();
    case 7: return frame.GetSoundVelocityHeading();
    case 8: return frame.GetDensityHeading();
    case 9: return frame.GetRotationHeading();
    case 10: return frame.GetChannelPowerTHeading();
    case 11: return frame.GetChannelPowerEHeading();
    case 12: return frame.GetChannelPowerHHeading();
    default: return {};
  }
}

// Turns one record into the text of one column, with the frame's missing text for a value that is
// invalid or does not apply yet. The text argument is built before the validity check, so the
// formatting functions are also called with invalid values and must cope with them.
QString CXCPDropColumns::GetCell(const CXCPRecord& r, int column) const {
  const QString& missing = frame.missingText;
  const bool launched = r.HasDropIndex();
  auto valid = [](double v) { return !CXCPRecord::IsInvalid(v); };
  // The profile values exist from the launch record on.
  auto profile = [&](double v, const QString& text) { return launched && valid(v) ? text : missing; };
  // For values that exist before the launch too: times, temperature, rotation and channel powers.
  // A record without a drop index shows these and has the missing text in the depth, velocity,
  // sound velocity and density columns.
  auto any = [&](double v, const QString& text) { return valid(v) ? text : missing; };
  const CXCPRawRecord& raw = r.GetRawRecord();
  switch (column) {
    case 0: return any(r.GetAcquisitionTime(), TProbeDropFrame::FormatTime1(r.GetAcquisitionTime()));
    case 1: return any(r.GetDropTime(), TProbeDropFrame::FormatTime1(r.GetDropTime()));
    case 2: return profile(r.GetDepth(), frame.FormatDepthCell(r.GetDepth()));
    case 3:
      // The velocities and their error are scaled by 100 for display: a stored 0.123 is shown as
      // 12.3.
      return profile(r.GetVelocityNorthSouth(), XCPValueText("%.01f", r.GetVelocityNorthSouth() * 100.0));
    case 4:
      return profile(r.GetVelocityEastWest(), XCPValueText("%.01f", r.GetVelocityEastWest() * 100.0));
    case 5:
      return profile(r.GetVelocityError(), XCPValueText("%.01f", r.GetVelocityError() * 100.0));
    case 6: return any(r.GetTemperature(), frame.FormatTemperatureCell(r.GetTemperature()));
    case 7: return profile(r.GetSoundVelocity(), frame.FormatSoundVelocityCell(r.GetSoundVelocity()));
    case 8: return profile(r.GetDensity(), frame.FormatDensityCell(r.GetDensity()));
    case 9:
      return any(r.GetRotation(), XCPValueText("%.01f", r.GetRotation()));
    case 10:
      return any(raw.GetChannelPowerTemperatureDb(),
                 XCPValueText("%.01f", raw.GetChannelPowerTemperatureDb()));
    case 11:
      return any(raw.GetChannelPowerEFieldDb(), XCPValueText("%.01f", raw.GetChannelPowerEFieldDb()));
    case 12:
      return any(raw.GetChannelPowerHFieldDb(), XCPValueText("%.01f", raw.GetChannelPowerHFieldDb()));
    default: return {};
  }
}

// The records are fetched anew for each cell, so a list that has grown is seen at once. The
// negative test comes before the cast, which would turn -1 into a huge index; a row outside the
// list gives an empty text.
QString CXCPDropColumns::GetCellText(int row, int column) const {
  const auto& records = drop.GetXCPProcessing().GetRecords();
  if (row < 0 || static_cast<std::size_t>(row) >= records.size()) return {};
  return GetCell(records[static_cast<std::size_t>(row)], column);
}

void CXCPDropColumns::SaveProbeDropToFile() {
  MetFileIO::CFileFilter filter;
  filter.Add(MetFileIO::CFileFilterElement(CZR12aDataFile::FileExtension(), CZR12aDataFile::FileDescription()));
  const std::string path = SelectFileToSaveWithFilter(drop.GetTypeName(), filter, drop.GetInformation().GetFileName());
  // An empty path means that no file was chosen, so nothing is written and no message appears.
  if (path.empty()) return;
  // Told: a save that wrote nothing would pass in silence as a drop saved.
  if (!drop.WriteZR12aDataFile(path)) ShowMessage("The ZR12a data file could not be written: " + path);
}

// ---- Views

TXCPProbeDropFrame::TXCPProbeDropFrame(CXCPProbeDrop& drop, QWidget* parent)
    : TProbeDropFrame(drop, parent), columns(*this, drop) {
  // Runs in the body and not in the initializer list, because the base frame with its menu and the
  // columns object must both be complete.
  columns.AddMenuItems();
  ShowXCPVelocityAndTemperatureGraph();
  FitGraphStatus();
}

// Builds the live panel on top of the base acquisition frame. The labels are created first, then
// the panel is placed, and the final Refresh fills in headings and values, so that call has to
// stay behind the loop.
TXCPProbeDropAcquisitionFrame::TXCPProbeDropAcquisitionFrame(CXCPProbeDropAcquisition& acquisition, QWidget* parent)
    : TProbeDropAcquisitionFrame(acquisition, parent), xcpAcquisition(acquisition), columns(*this, acquisition) {
  columns.AddMenuItems();
  // Holds the addresses of the label members, so that one loop can create each heading and value
  // pair and store the pointers in the frame.
  struct Row {
    QLabel** heading;
    QLabel** value;
    QColor colour;
  };
  // The order of the rows is the order on screen from top to bottom. Refresh relies on the last
  // value label being made last.
  const Row rows[] = {
      {&LabelRotationLabel, &LabelRotation, kXCPNavy},
      {&LabelDepthLabel, &LabelDepth, Qt::black},
      {&LabelTemperatureLabel, &LabelTemperature, Qt::black},
      {&LabelVelocityNorthSouthLabel, &LabelVelocityNorthSouth, Qt::blue},
      {&LabelVelocityEastWestLabel, &LabelVelocityEastWest, kXCPMaroon},
      {&LabelChannelPowerTemperatureLabel, &LabelChannelPowerTemperature, Qt::black},
      {&LabelChannelPowerEFieldLabel, &LabelChannelPowerEField, Qt::black},
      {&LabelChannelPowerHFieldLabel, &LabelChannelPowerHField, Qt::black},
  };
  // The readouts stand at the head of the left panel, 273 pixels wide here, at their designed places, 45
  // pixels apart: a heading 16 pixels high in bold 13-pixel Tahoma, its value 17 below it, 25 high in bold
  // 24-pixel Tahoma; the information box is docked at the panel's foot.
  PanelLeft->setFixedWidth(273);
  auto* readouts = new QWidget(PanelLeft);
  int bottom = 0;
  int top = 5;
  for (const Row& row : rows) {
    *row.heading = NewProbeDropLiveLabel(readouts, 13, row.colour);
    *row.value = NewProbeDropLiveLabel(readouts, 24, row.colour, missingText);
    // Offsets are counted from the row's top: for the first row, at 5, the heading stands at 5 and
    // the value at 22.
    const struct {
      QLabel* label;
      int top, pixels, height;
    } places[] = {{*row.heading, top, 13, 16}, {*row.value, top + 17, 24, 25}};
    for (const auto& place : places) {
      place.label->setFont(FormDesign::Tahoma(place.pixels, true));
      // Tahoma's substitute is taller at 24 pixels than the designed 25 hold: as high as its font, so that
      // the figures are not cut.
      const int height = std::max(place.height, place.label->fontMetrics().height());
      FormDesign::Place(place.label, 2, place.top, 250, height);
      // Tracks the lowest edge reached, since a label may be higher than designed. With the
      // designed heights the eighth row starts at 5 + 7 * 45 = 320, its value at 337, and the
      // bottom is 362.
      bottom = std::max(bottom, place.top + height);
    }
    // At the designed heights a value ends 42 pixels below its row's top, which leaves 3 before
    // the next heading.
    top += 45;
  }
  readouts->setFixedHeight(bottom);
  // The left offset plus the label width, 252 in all, which fits the panel's 273.
  readouts->setMinimumWidth(2 + 250);
  PlaceReadouts({readouts});
  // Set once here, because Refresh renews the other seven headings but not this one.
  LabelRotationLabel->setText(GetRotationHeading());
  ShowXCPVelocityAndTemperatureGraph();
  FitGraphStatus();
  ApplyDropConfiguration(acquisition.GetConfiguration());
  Refresh();
}

// Updates the readouts but not their headings, which change only through Refresh.
void TXCPProbeDropAcquisitionFrame::OnNewData() {
  TProbeDropAcquisitionFrame::OnNewData();
  UpdateLivePanel();
}

void TXCPProbeDropAcquisitionFrame::Refresh() {
  TProbeDropAcquisitionFrame::Refresh();
  // This label is the last one the constructor's loop creates, so once it is set the others used
  // below exist as well.
  if (LabelChannelPowerHField == nullptr) return;  // the base constructor's refresh
  LabelDepthLabel->setText(GetDepthHeading());
  LabelTemperatureLabel->setText(GetTemperatureHeading());
  LabelVelocityNorthSouthLabel->setText(GetNorthSouthVelocityHeading());
  LabelVelocityEastWestLabel->setText(GetEastWestVelocityHeading());
  LabelChannelPowerTemperatureLabel->setText(GetChannelPowerTHeading());
  LabelChannelPowerEFieldLabel->setText(GetChannelPowerEHeading());
  LabelChannelPowerHFieldLabel->setText(GetChannelPowerHHeading());
  UpdateLivePanel();
}

// Shows the newest record using GetCell's column numbers, so a readout and its table cell always
// read alike. Until the launch the depth and velocity readouts therefore show the missing text.
void TXCPProbeDropAcquisitionFrame::UpdateLivePanel() {
  const auto& records = xcpAcquisition.GetXCPProcessing().GetRecords();
  // Without records the labels keep the text they have, at first the missing text given at
  // creation.
  if (records.empty()) return;
  const CXCPRecord& newest = records.back();
  LabelRotation->setText(columns.GetCell(newest, 9));
  LabelDepth->setText(columns.GetCell(newest, 2));
  LabelTemperature->setText(columns.GetCell(newest, 6));
  LabelVelocityNorthSouth->setText(columns.GetCell(newest, 3));
  LabelVelocityEastWest->setText(columns.GetCell(newest, 4));
  LabelChannelPowerTemperature->setText(columns.GetCell(newest, 10));
  LabelChannelPowerEField->setText(columns.GetCell(newest, 11));
  LabelChannelPowerHField->setText(columns.GetCell(newest, 12));
  // As received, not smoothed: the operator sees a channel fade at once.
  const CXCPRawRecord& raw = newest.GetRawRecord();
  // The threshold is a power ratio and not a level in decibels. It is fetched on each update, so a
  // changed configuration counts from the next record on.
  const double threshold = xcpAcquisition.GetXCPConfiguration().GetMinimumSignalPower();
  // Black is set as explicitly as red, so a readout recovers its colour when the signal returns.
  SetProbeDropLabelColour(LabelChannelPowerTemperature, raw.HasTemperatureSignal(threshold) ? Qt::black : Qt::red);
  SetProbeDropLabelColour(LabelChannelPowerEField, raw.HasEFieldSignal(threshold) ? Qt::black : Qt::red);
  SetProbeDropLabelColour(LabelChannelPowerHField, raw.HasHFieldSignal(threshold) ? Qt::black : Qt::red);
}

void RegisterXCPProbeDropScreens() {
  CScreenRegistry::RegisterFrame(CXCPProbeDrop::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    TProbeDropFrame* frame = nullptr;
    // The acquisition is tested first: an acquisition that also passes as a CXCPProbeDrop would
    // otherwise get the frame without live readouts.
    if (auto* acquisition = dynamic_cast<CXCPProbeDropAcquisition*>(element))
      frame = new TXCPProbeDropAcquisitionFrame(*acquisition);
    else if (auto* drop = dynamic_cast<CXCPProbeDrop*>(element))
      frame = new TXCPProbeDropFrame(*drop);
    // An element of neither type leaves the pointer null; it is then returned as null without a
    // refresh.
    if (frame) frame->Refresh();
    return frame;
  });
}
