/*
 * Status views for the ZR40 family and its manager, built with fixed coordinates and refreshed by
 * reading the unit. TZR40StatusFrame creates the tabs, groups and labels once; UpdateStatus then
 * only changes texts and visibility. Derived frames add a group in their constructor, call the
 * base's UpdateStatus first and then fill or overwrite labels. Resize handlers can run before
 * construction is complete, so they check that their groups exist. RegisterZR40StatusFrames ties
 * each frame kind to a factory.
 */
#include "acquisition/ui/zr40_status_frames.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "acquisition/management/zr40_manager.h"
#include "acquisition/zr40.h"
#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr60/zr60_ethernet.h"
#include "foundation/ui/foundation_form_design.h"
#include "foundation/ui/foundation_log_frame.h"
#include "foundation/ui/foundation_ui_text.h"

namespace {

// An 18 x 18 picture: a green disc for good or passed, a red one for bad or failed.
QLabel* MakeImage(QWidget* parent, bool good, int x, int y) {
  QPixmap picture(18, 18);
  // A new pixmap has undefined contents, so it is cleared before the disc is drawn; the corners
  // stay see-through.
  picture.fill(Qt::transparent);
  {
    // The inner scope ends the painter before the pixmap is handed to the label, as a pixmap must
    // not be copied while it is being painted on.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(good ? QColor(0, 160, 0) : QColor(200, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 16, 16);
  }
  auto* image = new QLabel(parent);
  image->setPixmap(picture);
  image->setGeometry(x, y, 18, 18);
  // The name records which picture this is, since the pixmap itself does not say.
  image->setObjectName(good ? "good" : "bad");
  return image;
}

// The position is relative to the parent, which owns the group.
QGroupBox* MakeGroup(QWidget* parent, const char* caption, int x, int y, int width, int height) {
  auto* group = new QGroupBox(QString::fromLatin1(caption), parent);
  group->setGeometry(x, y, width, height);
  group->setFont(FormDesign::Tahoma(11, true));
  return group;
}

// The pattern must take exactly one double: "%.2f" with 0.5 gives "0.50". Output beyond 63
// characters is cut off, not written past the buffer.
QString Format(const char* pattern, double value) {
  char text[64];
  std::snprintf(text, sizeof text, pattern, value);
  return QString::fromLatin1(text);
}

}  // namespace

// Makes captions and value labels alike; a value label starts with empty text and is filled by
// UpdateStatus. The parent owns the label, and x and y count from the parent's corner.
QLabel* TZR40StatusFrame::AddLabel(QWidget* parent, const char* text, int x, int y, int width) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setFont(FormDesign::Tahoma());
  label->setGeometry(x, y, width, 16);
  return label;
}

// The unit must not be null, as its log is fetched here, and it has to outlive the frame, which
// keeps the bare pointer for later updates.
TZR40StatusFrame::TZR40StatusFrame(CZR40Impl* unit, QWidget* parent)
    : TSystemElementFrame(unit, parent), unit(unit) {
  resize(338, 375);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  PageControl->tabBar()->setFont(FormDesign::Tahoma(15));
  layout->addWidget(PageControl);
  // Created without a parent because addTab takes ownership of each page.
  TabSheetStatus = new QWidget;
  TabSheetLog = new QWidget;
  PageControl->addTab(TabSheetStatus, QStringLiteral("Status"));
  PageControl->addTab(TabSheetLog, QStringLiteral("Log"));

  // The groups are stacked with one pixel between them: 7 + 174 ends at 181 and the next starts at
  // 182, which ends at 272, and the XBT group runs from 273 to 343. Derived frames place their own
  // groups below that, so a changed height here has to be carried through.
  GroupBoxStatus = MakeGroup(TabSheetStatus, "Communication Status", 3, 7, 323, 174);
  AddLabel(GroupBoxStatus, "Comm. enabled", 5, 25);
  // The good and bad pictures share one spot, so exactly one of each pair may be visible at a
  // time.
  ImageCommEnabledGood = MakeImage(GroupBoxStatus, true, 120, 22);
  ImageCommEnabledBad = MakeImage(GroupBoxStatus, false, 120, 22);
  AddLabel(GroupBoxStatus, "Comm. established", 5, 50);
  ImageCommEstablishedGood = MakeImage(GroupBoxStatus, true, 120, 47);
  ImageCommEstablishedBad = MakeImage(GroupBoxStatus, false, 120, 47);
  AddLabel(GroupBoxStatus, "Self-test (XBT)", 6, 75);
  ImageSelfTestXBTPassed = MakeImage(GroupBoxStatus, true, 120, 72);
  ImageSelfTestXBTFailed = MakeImage(GroupBoxStatus, false, 120, 72);
  LabelSelfTestXBTNotPerformed = AddLabel(GroupBoxStatus, "(not yet performed)", 144, 75, 150);
  AddLabel(GroupBoxStatus, "Self-test (non-XBT)", 6, 100);
  ImageSelfTestNonXBTPassed = MakeImage(GroupBoxStatus, true, 120, 97);
  ImageSelfTestNonXBTFailed = MakeImage(GroupBoxStatus, false, 120, 97);
  LabelSelfTestNonXBTNotPerformed = AddLabel(GroupBoxStatus, "(not yet performed)", 144, 100, 150);
  AddLabel(GroupBoxStatus, "Task in progress", 5, 125);
  LabelTaskInProgress = AddLabel(GroupBoxStatus, "", 120, 125, 198);
  AddLabel(GroupBoxStatus, "Run/Program switch", 6, 150);
  LabelMode = AddLabel(GroupBoxStatus, "", 120, 150, 198);
  // Until the first UpdateStatus the frame shows the bad pictures and does not claim a state it
  // has not read.
  for (QLabel* image : {ImageCommEnabledGood, ImageCommEstablishedGood, ImageSelfTestXBTPassed, ImageSelfTestNonXBTPassed})
    image->hide();

  GroupBoxBasicParameters = MakeGroup(TabSheetStatus, "General", 3, 182, 323, 90);
  AddLabel(GroupBoxBasicParameters, "Serial number", 5, 25);
  LabelSerialNumber = AddLabel(GroupBoxBasicParameters, "", 120, 25, 150);
  AddLabel(GroupBoxBasicParameters, "Manufacture date", 5, 45);
  LabelManufactureDate = AddLabel(GroupBoxBasicParameters, "", 120, 45, 150);
  AddLabel(GroupBoxBasicParameters, "Firmware version", 5, 65);
  LabelDSPFirmwareVersion = AddLabel(GroupBoxBasicParameters, "", 120, 65, 150);

  GroupBoxXBT = MakeGroup(TabSheetStatus, "XBT Calibration", 3, 273, 323, 70);
  AddLabel(GroupBoxXBT, "BT offset", 5, 25);
  LabelBTOffset = AddLabel(GroupBoxXBT, "", 120, 25, 150);
  AddLabel(GroupBoxXBT, "BT scale factor", 5, 45);
  LabelBTScaleFactor = AddLabel(GroupBoxXBT, "", 120, 45, 150);

  logFrame = new TLogFrame(unit->GetLog(), TabSheetLog);
  auto* logLayout = new QVBoxLayout(TabSheetLog);
  logLayout->setContentsMargins(0, 0, 0, 0);
  logLayout->addWidget(logFrame);
  PageControl->setCurrentIndex(0);
  // Set last, since resizeEvent uses the group pointers, which have no initial value before this
  // constructor assigns them.
  built_ = true;
}

void TZR40StatusFrame::resizeEvent(QResizeEvent* event) {
  TSystemElementFrame::resizeEvent(event);
  if (!built_) return;
  constexpr int kDesignedFrameWidth = 338;
  constexpr int kDesignedGroupWidth = 323;
  // Each group changes by as much as the frame differs from its designed width: at 400 it becomes
  // 323 + 400 - 338 = 385. Very narrow frames stop at 0. The height is taken from the group itself
  // because derived frames may have changed it.
  for (QGroupBox* group : {GroupBoxStatus, GroupBoxBasicParameters, GroupBoxXBT})
    group->resize(std::max(0, kDesignedGroupWidth + width() - kDesignedFrameWidth), group->height());
}

TZR40StatusFrame::~TZR40StatusFrame() {
  // Detached and deleted here, so the log frame is gone before the base destructor runs and before
  // Qt destroys the remaining children.
  logFrame->setParent(nullptr);
  delete logFrame;
}

void TZR40StatusFrame::UpdateStatus() {
  const CZR40Information& information = unit->GetInformation();
  LabelSerialNumber->setText(ToQString(information.FormatSerialNumber()));
  LabelDSPFirmwareVersion->setText(ToQString(information.GetDSPFirmwareVersion()));
  LabelBTOffset->setText(Format("%.2f", information.GetBTOffset()));
  LabelBTScaleFactor->setText(Format("%.2f", information.GetBTScaleFactor()));
  char date[48];
  // Year, month and day are padded with zeros, so 2009, 3 and 7 give "2009/03/07". The buffer
  // holds even three ints of full length.
  std::snprintf(date, sizeof date, "%04d/%02d/%02d", static_cast<int>(information.GetManufactureYear()),
                static_cast<int>(information.GetManufactureMonth()), static_cast<int>(information.GetManufactureDay()));
  LabelManufactureDate->setText(QString::fromLatin1(date));
  LabelTaskInProgress->setText(ToQString(unit->GetCurrentTaskName()));
  // Read once into locals so that both pictures of a pair, and the self-test rows below, follow
  // the same answer.
  const bool enabled = unit->IsCommunicationEnabled();
  const bool established = unit->IsCommunicationEstablished();
  ImageCommEnabledGood->setVisible(enabled);
  ImageCommEnabledBad->setVisible(!enabled);
  ImageCommEstablishedGood->setVisible(established);
  ImageCommEstablishedBad->setVisible(!established);
  // Passed needs all three: communication established, test run and test passed; anything else
  // shows the failed picture. With communication but no run, the "(not yet performed)" note
  // appears beside it. Without communication the note stays hidden, since whether the test ran is
  // then not shown.
  const auto selfTest = [established](bool run, bool passed, QLabel* passedImage, QLabel* failedImage,
                                      QLabel* notPerformed) {
    const bool shownPassed = established && run && passed;
    passedImage->setVisible(shownPassed);
    failedImage->setVisible(!shownPassed);
    notPerformed->setVisible(established && !run);
  };
  selfTest(unit->HasSelfTestXBTRun(), unit->IsSelfTestXBTPassed(), ImageSelfTestXBTPassed, ImageSelfTestXBTFailed,
           LabelSelfTestXBTNotPerformed);
  selfTest(unit->HasSelfTestNonXBTRun(), unit->IsSelfTestNonXBTPassed(), ImageSelfTestNonXBTPassed,
           ImageSelfTestNonXBTFailed, LabelSelfTestNonXBTNotPerformed);
  // Run is checked first and wins if both were reported; neither gives "Unknown".
  LabelMode->setText(unit->IsSwitchInRun() ? QStringLiteral("Run")
                     : unit->IsSwitchInProgram() ? QStringLiteral("Program")
                                                 : QStringLiteral("Unknown"));
}

namespace {
// The frame's laid-out size and the Ethernet status box within it.
constexpr int kFrameWidth = 338;
constexpr int kFrameHeight = 500;
constexpr int kEthernetBoxX = 3;
// Three pixels below the XBT group, which ends at 343 in the base layout.
constexpr int kEthernetBoxY = 346;
constexpr int kEthernetBoxWidth = 299;
constexpr int kEthernetBoxHeight = 125;
}  // namespace

// Runs after the base has built the status tab, and adds one group with five rows below the XBT
// group.
TZR40EthernetStatusFrame::TZR40EthernetStatusFrame(CZR40Ethernet* unit, QWidget* parent)
    : TZR40StatusFrame(unit, parent), ethernetUnit(unit) {
  GroupBoxEthernetStatus =
      MakeGroup(TabSheetStatus, "Ethernet status", kEthernetBoxX, kEthernetBoxY, kEthernetBoxWidth, kEthernetBoxHeight);
  // The three arrays run in parallel: entry i of each describes one row. A new row needs an entry
  // in all three and a higher loop bound below.
  const char* captions[] = {"Eth. firmware version", "IP Address", "Subnet Mask", "Default Gateway", "DHCP Enabled"};
  const int rows[] = {26, 45, 65, 85, 105};
  // Addresses of the member pointers, so that the loop can store each new value label in its
  // member.
  QLabel** values[] = {&LabelEthernetFirmwareVersion, &LabelIPAddress, &LabelSubnetMask, &LabelDefaultGateway,
                       &LabelDHCPEnabled};
  // Captions 110 wide and values at 120, or as much wider as Tahoma's substitute needs to show "Eth. firmware
  // version" whole (at 110 it loses its last letters), the values moved right by as much.
  const QFontMetrics metrics(FormDesign::Tahoma());
  int captionWidth = 110;
  for (const char* caption : captions)
    captionWidth = std::max(captionWidth, metrics.horizontalAdvance(QString::fromLatin1(caption)));
  for (int i = 0; i < 5; ++i) {
    // The value column starts 10 after the caption width: 110 puts it at 120, a caption of 128
    // puts it at 138.
    QLabel* pair[] = {AddLabel(GroupBoxEthernetStatus, captions[i], 5, rows[i], captionWidth),
                      *values[i] = AddLabel(GroupBoxEthernetStatus, "", 10 + captionWidth, rows[i], 150)};
    for (QLabel* label : pair) {
      // Only the text colour of a copied palette is changed, so the label keeps its other colours.
      QPalette white = label->palette();
      white.setColor(QPalette::WindowText, Qt::white);
      label->setPalette(white);
    }
  }
  // Replaces the base's height of 375, which would cut off this group. It comes last, when the
  // group that resizeEvent adjusts already exists.
  resize(kFrameWidth, kFrameHeight);
}

void TZR40EthernetStatusFrame::resizeEvent(QResizeEvent* event) {
  TZR40StatusFrame::resizeEvent(event);
  if (!GroupBoxEthernetStatus) return;
  // Computed from the designed sizes and not from the current ones, so repeated resizing builds up
  // no error. A frame of 438 x 450 gives a width of 299 + 100 = 399 and a height of 125 - 50 = 75.
  GroupBoxEthernetStatus->setGeometry(kEthernetBoxX, kEthernetBoxY,
                                      std::max(0, kEthernetBoxWidth + width() - kFrameWidth),
                                      std::max(0, kEthernetBoxHeight + height() - kFrameHeight));
}

void TZR40EthernetStatusFrame::UpdateStatus() {
  TZR40StatusFrame::UpdateStatus();
  if (!GroupBoxEthernetStatus) return;  // the base's own first update, before the group exists
  LabelEthernetFirmwareVersion->setText(ToQString(ethernetUnit->GetEthernetFirmwareVersion()));
  LabelIPAddress->setText(ToQString(ethernetUnit->GetIPAddress()));
  LabelSubnetMask->setText(ToQString(ethernetUnit->GetSubnetMask()));
  LabelDefaultGateway->setText(ToQString(ethernetUnit->GetGateway()));
  LabelDHCPEnabled->setText(ethernetUnit->IsDHCPEnabled() ? QStringLiteral("true") : QStringLiteral("false"));
}

void TZR60EthernetStatusFrame::UpdateStatus() {
  TZR40EthernetStatusFrame::UpdateStatus();
  // Overwrites the serial number set further up the chain, so it has to follow the base call.
  LabelSerialNumber->setText(ToQString(ethernetUnit->GetDisplaySerialNumber()));
}

TZR40ManagerStatusFrame::TZR40ManagerStatusFrame(CZR40Manager* manager, QWidget* parent)
    : TSystemElementFrame(manager, parent) {
  // The manager is dereferenced for its log and must not be null; the registered factory checks
  // this.
  logFrame = new TLogFrame(manager->GetLog(), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(logFrame);
}

TZR40ManagerStatusFrame::~TZR40ManagerStatusFrame() {
  // Same order as in TZR40StatusFrame: the log frame goes before the base class is torn down.
  logFrame->setParent(nullptr);
  delete logFrame;
}

void RegisterZR40StatusFrames() {
  CScreenRegistry::RegisterFrame(CZR40Ethernet::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    auto* unit = dynamic_cast<CZR40Ethernet*>(element);
    return unit ? new TZR40EthernetStatusFrame(unit) : nullptr;
  });
  // A CZR60Ethernet is also accepted where a CZR40Ethernet is expected, so the cast above would
  // not tell them apart; the frame kind selects the right frame.
  CScreenRegistry::RegisterFrame(CZR60Ethernet::kFrameKind, [](CSystemElement* element) -> CElementFrame* {
    auto* unit = dynamic_cast<CZR60Ethernet*>(element);
    return unit ? new TZR60EthernetStatusFrame(unit) : nullptr;
  });
  // The kind is written out here, so the text must stay identical to the one used to request this
  // frame.
  CScreenRegistry::RegisterFrame("ZR40 manager status", [](CSystemElement* element) -> CElementFrame* {
    auto* manager = dynamic_cast<CZR40Manager*>(element);
    return manager ? new TZR40ManagerStatusFrame(manager) : nullptr;
  });
}
