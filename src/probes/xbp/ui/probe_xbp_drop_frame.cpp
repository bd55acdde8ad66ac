/*
 * Shows an XBP drop as a table over its reduced records, in one view for a stored drop and another
 * for a live one. Both views pass their table calls and menu items to a CXBPDropColumns of their
 * own, which keeps no rows but reads the drop's reduced list at each call. The live view adds
 * read-outs of the newest reduced record and the start button, both kept current by UpdateReadouts
 * after new data or a refresh. The registered factory picks the view by the element's dynamic type
 * and refreshes it before returning it.
 */
#include "probes/xbp/ui/probe_xbp_drop_frame.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdio>

#include "framework/screen_registry.h"
#include "probes/ui/probe_drop_live_label.h"
#include "probes/xbp/probe_xbp_drop.h"

namespace {
const QColor kNavy(0, 0, 128);

// The format must take exactly one double; text beyond 63 characters is cut off.
QString Printf(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return QString::fromLatin1(buffer);
}
}  // namespace

// ---- Columns

void CXBPDropColumns::AddMenuItems() {
  QMenu* menu = frame.PopupMenu;
  MenuEditProbeCalibration = menu->addAction(QStringLiteral("Edit Probe Calibration..."));
  // The frame is the connection's context object, so the connection ends with the frame that holds
  // these columns.
  QObject::connect(MenuEditProbeCalibration, &QAction::triggered, &frame, [this] {
    if (drop.EditCalibrationAndReprocess()) frame.Refresh();
  });
  menu->addSeparator();
  MenuGraphicalDisplayDefaultScaling = frame.AddDefaultScalingItem();
  // "Edit Probe Configuration..." edits the depth equation alone, then processes the records anew.
  QObject::disconnect(frame.MenuEditProbeConfiguration, &QAction::triggered, &frame, nullptr);
  // The base's own handler has to be disconnected first, or one click would run both.
  QObject::connect(frame.MenuEditProbeConfiguration, &QAction::triggered, &frame,
                   [this] { MenuEditProbeConfigurationClick(); });
}

void CXBPDropColumns::MenuEditProbeConfigurationClick() {
  if (drop.EditConfigurationAndReprocess()) frame.Refresh();
}

int CXBPDropColumns::GetRecordCount() const {
  return static_cast<int>(drop.GetXBPProcessing().GetReducedRecordList().size());
}

QString CXBPDropColumns::GetColumnHeading(int column) const {
  switch (column) {
    case 0: return frame.GetAcquisitionTimeHeading();
    case 1: return frame.GetDropTimeHeading();
    case 2: return frame.GetDepthHeading();
    case 3: return frame.GetDecelerationHeading();
    default: return {};
  }
}

// Gives the missing text for a value that is unset. Drop time, depth and deceleration also need a
// launched record, so a sample before the launch shows its acquisition time alone, even where its
// deceleration is known. The live read-outs use this method too, which keeps them in step with the
// table.
QString CXBPDropColumns::GetCell(const CXBPRecord& r, int column) const {
  const QString& missing = frame.missingText;
  const bool launched = r.IsLaunched();
  switch (column) {
    case 0:
      return CXBPRecord::IsMissing(r.GetAcquisitionTime()) ? missing : TProbeDropFrame::FormatTime3(r.GetAcquisitionTime());
    case 1:
      if (!launched || CXBPRecord::IsMissing(r.GetAcquisitionTime()) || CXBPRecord::IsMissing(r.GetDropTime()))
        return missing;
      return TProbeDropFrame::FormatTime3(r.GetDropTime());
    case 2: {
      if (!launched || CXBPRecord::IsMissing(r.GetCustomDepth())) return missing;
      // Records hold metres, and the conversion is made for display alone: 304.8 m shows as
      // 1000.000 in English units.
      const double depth = frame.IsEnglishUnits() ? r.GetCustomDepth() / 0.3048 : r.GetCustomDepth();
      return Printf("%.03f", depth);
    }
    case 3:
      if (!launched || CXBPRecord::IsMissing(r.GetDeceleration())) return missing;
      return Printf("%.06f", r.GetDeceleration());
    default: return {};
  }
}

QString CXBPDropColumns::GetCellText(int row, int column) const {
  const auto& reduced = drop.GetXBPProcessing().GetReducedRecordList();
  // A row outside the list gives empty text, not the missing text, which stands for a row that
  // exists without a value.
  if (row < 0 || static_cast<std::size_t>(row) >= reduced.size()) return {};
  return GetCell(reduced[static_cast<std::size_t>(row)], column);
}

QString CXBPDropColumns::GetAcquisitionTimeText(int row) const {
  const auto& reduced = drop.GetXBPProcessing().GetReducedRecordList();
  if (row < 0 || static_cast<std::size_t>(row) >= reduced.size()) return {};
  return TProbeDropFrame::FormatTime3(reduced[static_cast<std::size_t>(row)].GetAcquisitionTime());
}

// ---- Views

TXBPProbeDropFrame::TXBPProbeDropFrame(CXBPProbeDrop& drop, QWidget* parent)
    : TProbeDropFrame(drop, parent), columns(*this, drop) {
  // The base is built before the columns, so its popup menu and configuration item exist by now.
  columns.AddMenuItems();
  ShowDefaultGraph();
}

// The order matters: the labels and the button must exist before Refresh, which writes to them
// through UpdateReadouts.
TXBPProbeDropAcquisitionFrame::TXBPProbeDropAcquisitionFrame(CXBPProbeDropAcquisition& acquisition, QWidget* parent)
    : TProbeDropAcquisitionFrame(acquisition, parent), xbpAcquisition(acquisition), columns(*this, acquisition) {
  columns.AddMenuItems();
  LabelDepthLabel = NewProbeDropLiveLabel(PanelLeft, 13, Qt::black, GetDepthHeading());
  LabelDepth = NewProbeDropLiveLabel(PanelLeft, 24, Qt::black, missingText);
  LabelDecelerationLabel = NewProbeDropLiveLabel(PanelLeft, 13, kNavy, QStringLiteral("Deceleration (g)"));
  LabelDeceleration = NewProbeDropLiveLabel(PanelLeft, 24, kNavy, missingText);
  PlaceReadouts({LabelDepthLabel, LabelDepth, LabelDecelerationLabel, LabelDeceleration});
  SpeedButtonStartDrop = new QPushButton(QStringLiteral("Start Probe Drop"), PanelTop);
  QFont font = SpeedButtonStartDrop->font();
  font.setBold(true);
  font.setPixelSize(13);
  SpeedButtonStartDrop->setFont(font);
  SpeedButtonStartDrop->setFixedSize(150, 33);
  QObject::connect(SpeedButtonStartDrop, &QPushButton::clicked, this, [this] { SpeedButtonStartDropClick(); });
  PanelTop->setContentsMargins(5, 5, 330, 5);
  // The button is 150 pixels wide, so 160 to the left of the exit button leaves a gap of 10.
  SpeedButtonStartDrop->move(ButtonExit->x() - 160, 5);
  ShowDefaultGraph();
  Refresh();
  ApplyDropConfiguration(acquisition.GetConfiguration());
}

void TXBPProbeDropAcquisitionFrame::resizeEvent(QResizeEvent* event) {
  TProbeDropAcquisitionFrame::resizeEvent(event);
  // A resize can arrive before the constructor has made the button, hence the null test. The exit
  // button's place is read after the base has handled the resize.
  if (SpeedButtonStartDrop) SpeedButtonStartDrop->move(ButtonExit->x() - 160, 5);
}

void TXBPProbeDropAcquisitionFrame::OnNewData() {
  TProbeDropAcquisitionFrame::OnNewData();
  UpdateReadouts();
}

void TXBPProbeDropAcquisitionFrame::Refresh() {
  TProbeDropAcquisitionFrame::Refresh();
  if (LabelDepthLabel == nullptr) return;  // the base constructor's refresh
  LabelDepthLabel->setText(GetDepthHeading());
  LabelDecelerationLabel->setText(QStringLiteral("Deceleration (g)"));
  UpdateReadouts();
}

void TXBPProbeDropAcquisitionFrame::SpeedButtonStartDropClick() {
  // Only a launch that was set retires the button: XBP drops have no other launch, so a press before the first
  // data would otherwise leave the drop with no way to launch, and its profile would never be taken.
  if (xbpAcquisition.StartDropManually()) SpeedButtonStartDrop->setEnabled(false);
}

void TXBPProbeDropAcquisitionFrame::UpdateReadouts() {
  const auto& reduced = xbpAcquisition.GetXBPProcessing().GetReducedRecordList();
  // With no reduced record yet the labels keep their text, which is the missing text from the
  // constructor.
  if (!reduced.empty()) {
    // Columns 2 and 3 are depth and deceleration, as in GetColumnHeading; renumbering the columns
    // there means changing these calls too.
    LabelDepth->setText(columns.GetCell(reduced.back(), 2));
    LabelDeceleration->setText(columns.GetCell(reduced.back(), 3));
  }
  // Worked out anew at each update, so the button also goes dead once the acquisition is no longer
  // active, launched or not.
  SpeedButtonStartDrop->setEnabled(xbpAcquisition.IsActive() && !xbpAcquisition.GetXBPProcessing().HasLaunchRecord());
}

void RegisterXBPProbeDropScreens() {
  CScreenRegistry::RegisterFrame(CXBPProbeDrop::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    TProbeDropFrame* frame = nullptr;
    // The live drop is tested first because it is a CXBPProbeDrop as well: the other way round, a
    // live drop would get the stored view.
    if (auto* acquisition = dynamic_cast<CXBPProbeDropAcquisition*>(element))
      frame = new TXBPProbeDropAcquisitionFrame(*acquisition);
    else if (auto* drop = dynamic_cast<CXBPProbeDrop*>(element))
      frame = new TXBPProbeDropFrame(*drop);
    // The stored view's constructor does not refresh, so it is done here. An element of neither
    // type gives null.
    if (frame) frame->Refresh();
    return frame;
  });
}
