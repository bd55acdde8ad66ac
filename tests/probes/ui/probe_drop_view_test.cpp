#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fakes.h"
#include "displays/graph/graphgenerator.h"
#include "displays/ui/graphgenerator_frame.h"
#include "foundation/invalid_value.h"
#include "foundation/scripted_dialogs.h"
#include "foundation/ui/modal_script.h"
#include "framework/ui/system_element_form.h"
#include "probes/probe_drop_fake_family.h"
#include "probes/probe_drop_manager.h"
#include "probes/ui/probe_drop_frame.h"
#include "probes/ui/probe_drop_information_form.h"

namespace probe_drop_view_test {

using fake_family::CFakeFamilyConfiguration;
using fake_family::CFakeLiveDrop;

namespace {

// The program without a main window: the fake family's T-7 configuration, one unit, the drop screens
// registered over a workspace and the operator's answers scripted.
struct CViewRun {
  CViewRun() {
    app_test::UseFreshDocumentsFolder();
    RegisterFrameworkScreens(&workspace);
    RegisterProbeDropScreens();
    run.application.GetProbeConfigurationManager()->AddConfiguration(probe);
    run.application.GetDataAcquisitionDeviceStore()->GetManager().AddElement(
        std::make_shared<app_test::CFakeUnit>("Unit 1"));
    // The drops have a position: the state bar shows their states alone.
    position.Attach(*run.application.GetLocationInput());
    position.SetFix(-33.5, 151.25, 4000.0, 0.0);
  }
  ~CViewRun() {
    CProbeDropInformation::SetEditDialog({});
    CScreenRegistry::Clear();
  }
  // A drop started on the unit by the drop manager, which opens its view.
  std::shared_ptr<CFakeLiveDrop> StartDrop() {
    std::int32_t id = 0;
    run.application.GetProbeDropManager()->StartProbeDropOnDevice("T7", "Unit 1", id, false);
    return probe->created.empty() ? nullptr : probe->created.back().lock();
  }
  void ProcessPostedMessages() {
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
  }

  fake_family::CTestUtcClock utc{fake_family::kMarch7th2024};
  pelagon_test::CScriptedDialogs dialogs;
  QMdiArea workspace;
  app_test::CHeadlessRun run;
  std::shared_ptr<CFakeFamilyConfiguration> probe =
      std::make_shared<CFakeFamilyConfiguration>(fake_family::T7Row());
  fake_family::CFakePositionSource position;
};

TProbeDropAcquisitionFrame* ViewOf(CProbeDrop& drop) {
  return dynamic_cast<TProbeDropAcquisitionFrame*>(drop.GetFrame());
}

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

TEST(ProbeDropView, ALiveDropShowsItsStatesAndEndsFromItsExitButton) {
  CViewRun view;
  std::shared_ptr<CFakeLiveDrop> drop = view.StartDrop();
  ASSERT_TRUE(drop);
  TProbeDropAcquisitionFrame* frame = ViewOf(*drop);
  ASSERT_NE(frame, nullptr) << "the manager opens the drop's view";
  EXPECT_EQ(frame->PanelTop->text(), "Initializing system...");
  EXPECT_EQ(frame->ButtonExit->text(), "End Probe Drop");

  // The processing's phases, tick by tick, as the state bar shows them.
  struct Tick {
    std::int32_t phase;
    const char* shown;
  };
  const Tick ticks[] = {
      {CProbeDropProcessing::PhaseAwaitingLaunch, "Waiting for launch..."},
      {CProbeDropProcessing::PhaseVerifyingLaunch, "Verifying launch..."},
      {CProbeDropProcessing::PhaseLaunched, "Probe drop in progress"},
  };
  for (const Tick& tick : ticks) {
    drop->processing.phase = tick.phase;
    drop->processing.records += 5;
    drop->OnTick();
    EXPECT_EQ(frame->PanelTop->text(), tick.shown);
    EXPECT_EQ(frame->ButtonExit->text(), "End Probe Drop");
  }

  // States the families' units set, as the next notification shows them.
  struct State {
    void (CProbeDropAcquisition::*set)();
    const char* shown;
  };
  const State states[] = {
      {&CProbeDropAcquisition::ResetState, "Initializing system..."},
      {&CProbeDropAcquisition::SetInitializingState, "Initializing system..."},
      {&CProbeDropAcquisition::SetSpentCanisterState, "Spent canister - Load new probe into launcher"},
      {&CProbeDropAcquisition::SetLoadProbeState, "Load probe into launcher"},
      {&CProbeDropAcquisition::SetTestingProbeState, "Testing probe..."},
      {&CProbeDropAcquisition::SetWaitingForDataState, "Waiting for data..."},
      {&CProbeDropAcquisition::SetInProgressState, "Probe drop in progress"},
  };
  for (const State& state : states) {
    (drop.get()->*state.set)();
    frame->OnNewData();
    EXPECT_EQ(frame->PanelTop->text(), state.shown);
  }
  // The error state has no description of its own: the family's text of its code is not the bar's.
  drop->codeText = "Loop resistance test failed.";
  drop->SetErrorState(kTerminationCodeAcquisitionError);
  EXPECT_EQ(frame->GetStateText(*drop), "Probe drop error: ");
  drop->SetInProgressState();

  // The exit button ends the running drop, then offers to close it.
  frame->ButtonExit->click();
  EXPECT_EQ(drop->GetState(), StateTerminated);
  EXPECT_EQ(frame->PanelTop->text(), "Probe drop terminated: by operator");
  EXPECT_EQ(frame->ButtonExit->text(), "Exit Probe Drop");
  EXPECT_EQ(view.run.application.GetDataSetManager()->GetDataSetCount(), 1u);

  view.dialogs.answers = {true};
  frame->ButtonExit->click();
  const std::string name = drop->GetName();
  std::weak_ptr<CFakeLiveDrop> gone = drop;
  drop.reset();
  view.ProcessPostedMessages();
  EXPECT_EQ(view.dialogs.shown, std::vector<std::string>{"dontask: Close " + name + "?"});
  EXPECT_EQ(view.run.application.GetDataSetManager()->GetDataSetCount(), 0u);
  EXPECT_TRUE(gone.expired());
}

TEST(ProbeDropView, TerminationTextsNameTheReasonOnly) {
  struct Case {
    void (*end)(CProbeDropInformation&);
    const char* shown;
  };
  const Case cases[] = {
      {[](CProbeDropInformation&) {}, "Probe drop terminated: "},
      {[](CProbeDropInformation& i) { i.SetTerminatedNoData(); },
       "Probe drop terminated: no data from probe"},
      {[](CProbeDropInformation& i) { i.SetTerminatedTerminalDepth(); },
       "Probe drop terminated: probe has exceeded terminal depth"},
      {[](CProbeDropInformation& i) { i.SetTerminatedMaxDuration(); },
       "Probe drop terminated: probe drop exceeded maximum duration"},
      {[](CProbeDropInformation& i) { i.SetTerminatedByOperator(); }, "Probe drop terminated: by operator"},
      {[](CProbeDropInformation& i) { i.SetTerminatedAcquisitionError(); },
       "Probe drop terminated: data acquisition error"},
      {[](CProbeDropInformation& i) { i.SetTerminatedWithMessage(""); },
       "Probe drop terminated: system error"},
      // The unit's own message is in its log, not on the bar.
      {[](CProbeDropInformation& i) { i.SetTerminatedWithMessage("DSP did not answer"); },
       "Probe drop terminated: system error"},
      {[](CProbeDropInformation& i) { i.SetTerminatedLaunchTimeExpired(); },
       "Probe drop terminated: launch time expired"},
      // Lost records are told on the state line after this text, never inside it.
      {[](CProbeDropInformation& i) {
         i.SetTerminatedTerminalDepth();
         i.AddLostRecords(37);
       },
       "Probe drop terminated: probe has exceeded terminal depth"},
      {[](CProbeDropInformation& i) { i.AddLostRecords(5); }, "Probe drop terminated: "},
  };
  CViewRun view;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    fake_family::CFakeDrop drop(&view.run.application, *view.probe);
    c.end(drop.information);
    TProbeDropFrame frame(drop);
    EXPECT_EQ(frame.GetTerminationText(drop), c.shown);
  }

  // A unit that ends a live drop with its message: the state bar gives the reason.
  std::shared_ptr<CFakeLiveDrop> drop = view.StartDrop();
  ASSERT_TRUE(drop);
  drop->TerminateWithMessage("probe wire broke at 312 m");
  EXPECT_EQ(ViewOf(*drop)->PanelTop->text(), "Probe drop terminated: system error");
  EXPECT_EQ(ViewOf(*drop)->ButtonExit->text(), "Exit Probe Drop");
  view.run.application.GetProbeDropManager()->PostCloseProbeDrop(drop->GetId());
  drop.reset();
  view.ProcessPostedMessages();

  // A long state text (a terminated drop with its lost records) is the bar's caption: drawn on one line in
  // the bar's bold 19-pixel font, whatever the view's width, left of the exit button.
  drop = view.StartDrop();
  ASSERT_TRUE(drop);
  drop->GetInformation().AddLostRecords(37);
  drop->TerminateWithMessage("link to the unit lost for 3 s; 37 records not read");
  TProbeDropAcquisitionFrame* frame = ViewOf(*drop);
  const QString shown = frame->PanelTop->text();
  EXPECT_EQ(shown, "Probe drop terminated: system error - 37 records lost between the unit and the drop");
  QWidget* window = frame->window();
  auto* bar = dynamic_cast<TStateBarLabel*>(frame->PanelTop);
  ASSERT_TRUE(bar);
  for (const int width : {800, 500}) {
    SCOPED_TRACE(width);
    window->resize(width, 420);
    window->show();
    view.ProcessPostedMessages();
    EXPECT_EQ(bar->GetShownText(), shown);
    EXPECT_EQ(bar->GetShownFont().pixelSize(), 19);
    EXPECT_TRUE(bar->GetShownFont().bold());
    EXPECT_LT(bar->TextArea().right(), frame->ButtonExit->x()) << "clear of the exit button";
    EXPECT_EQ(bar->toolTip(), QString());
  }
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR"))
    window->grab().save(QString(folder) + "/state_bar_link_lost_500.png");
  view.run.application.GetProbeDropManager()->PostCloseProbeDrop(drop->GetId());
  drop.reset();
  view.ProcessPostedMessages();
}

// Records lost between the unit and the drop are on the state bar from the first loss to the drop's end,
// after the state, with how many in all; a break of the link is not.
TEST(ProbeDropView, RecordsLostOnTheirWayToTheDropAreOnTheStateBar) {
  CViewRun view;
  std::shared_ptr<CFakeLiveDrop> drop = view.StartDrop();
  ASSERT_TRUE(drop);
  TProbeDropAcquisitionFrame* frame = ViewOf(*drop);
  ASSERT_NE(frame, nullptr);
  drop->SetInProgressState();
  frame->OnNewData();
  EXPECT_EQ(frame->PanelTop->text(), "Probe drop in progress");
  drop->GetInformation().AddLostRecords(1);
  frame->OnNewData();
  EXPECT_EQ(frame->PanelTop->text(), "Probe drop in progress - 1 record lost between the unit and the drop");
  drop->GetInformation().AddLostRecords(255);
  drop->SetLinkBroken(true);
  frame->OnNewData();
  EXPECT_EQ(frame->PanelTop->text(), "Probe drop in progress - 256 records lost between the unit and the drop");
  drop->SetLinkBroken(false);
  frame->ButtonExit->click();
  EXPECT_EQ(frame->PanelTop->text(), "Probe drop terminated: by operator - 256 records lost between the unit and the drop");
  view.run.application.GetProbeDropManager()->PostCloseProbeDrop(drop->GetId());
  drop.reset();
  view.ProcessPostedMessages();
}

// A drop without a position shows it missing in the information panel, and a file of the drop that could not
// be written is told by the messaging list, the log and the close question: the state line keeps to the state.
TEST(ProbeDropView, TheStateLineKeepsToTheStateWithoutAPositionOrWithAnUnwrittenFile) {
  CViewRun view;
  view.position.SetEnabled(false);
  std::shared_ptr<CFakeLiveDrop> drop = view.StartDrop();
  ASSERT_TRUE(drop);
  TProbeDropAcquisitionFrame* frame = ViewOf(*drop);
  ASSERT_NE(frame, nullptr);
  drop->SetUnsavedFile(1, "T7_00001.edf");
  struct Step {
    std::int32_t phase;
    const char* shown;
  };
  const Step steps[] = {
      {CProbeDropProcessing::PhaseAwaitingLaunch, "Waiting for launch..."},
      {CProbeDropProcessing::PhaseLaunched, "Probe drop in progress"},
  };
  for (const Step& step : steps) {
    drop->processing.phase = step.phase;
    drop->processing.records += 5;
    drop->OnTick();
    EXPECT_EQ(frame->PanelTop->text().toStdString(), step.shown);
    EXPECT_EQ(frame->LabelLatitude->GetFullText(), "//");
  }
  frame->ButtonExit->click();
  EXPECT_EQ(frame->PanelTop->text().toStdString(), "Probe drop terminated: by operator");
  EXPECT_EQ(drop->GetUnsavedFilesNote(), "Not saved: T7_00001.edf");
  drop->SetUnsavedFile(1, "");
  view.run.application.GetProbeDropManager()->PostCloseProbeDrop(drop->GetId());
  drop.reset();
  view.ProcessPostedMessages();
}

TEST(ProbeDropView, TheInformationPanelShowsTheDropsInformation) {
  CViewRun view;
  fake_family::CFakeDrop drop(&view.run.application, *view.probe);
  CProbeDropInformation& information = drop.information;
  information.SetProbeSerialNumber("1234567");
  information.SetDropDate(2019, 5, 1);
  information.SetDropTime(12, 30, 0);
  information.SetDeviceName("Unit 1");
  information.SetDeviceSerialNumber("000042");
  information.SetPositionAndDepth(-12.5, InvalidValue, 0.0, 0.0);
  TProbeDropFrame frame(drop);
  frame.Refresh();

  EXPECT_EQ(frame.LabelProbeSerialNumber->GetFullText(), "1234567");
  EXPECT_EQ(frame.LabelProbeSerialNumber->toolTip(), "1234567");
  EXPECT_EQ(frame.LabelOperatorName->GetFullText(), "//");
  EXPECT_EQ(frame.LabelDateTime->GetFullText(), "2019/05/01 - 12:30:00");
  // The drop's duration follows after a further dash when there is one; a duration not known adds nothing.
  struct Duration {
    double seconds;
    const char* shown;
  };
  const Duration durations[] = {{75.0, "2019/05/01 - 12:30:00 - 01:15"},
                                {InvalidValue, "2019/05/01 - 12:30:00"},
                                {-1.0, "2019/05/01 - 12:30:00"},
                                {0.0, "2019/05/01 - 12:30:00"}};
  for (const Duration& d : durations) {
    drop.processing.dropDuration = d.seconds;
    frame.Refresh();
    EXPECT_EQ(frame.LabelDateTime->GetFullText().toStdString(), d.shown) << d.seconds;
  }
  EXPECT_EQ(frame.LabelDAQDescription->GetFullText(), "//");
  EXPECT_EQ(frame.LabelDAQName->GetFullText(), "Unit 1 - 000042");
  EXPECT_EQ(frame.LabelLatitude->GetFullText(), Text("-12°30'00.000\" (-12.50000000)"));
  EXPECT_EQ(frame.LabelLongitude->GetFullText(), "//") << "no position is shown as missing, not as a number";
  EXPECT_EQ(frame.LabelOceanDepth->GetFullText(), "//");
  information.SetPositionAndDepth(1.0, 2.0, 100.0, 0.0);
  frame.OnNewData();
  EXPECT_EQ(frame.LabelOceanDepth->GetFullText(), "100.00 m (328.08 ft)");
  // A depth nobody gave (the invalid value) is missing too, not a measured 0.00 m.
  information.SetPositionAndDepth(1.0, 2.0, InvalidValue, 0.0);
  frame.OnNewData();
  EXPECT_EQ(frame.LabelOceanDepth->GetFullText(), "//");
  // The Greenwich meridian and the equator are places; only the sea's depth reads 0.0 for "not known".
  information.SetPositionAndDepth(35.0, 0.0, 0.0, 0.0);
  frame.OnNewData();
  EXPECT_EQ(frame.LabelLatitude->GetFullText(), Text("35°00'00.000\" (35.00000000)"));
  EXPECT_EQ(frame.LabelLongitude->GetFullText(), Text("0°00'00.000\" (0.00000000)"));
  EXPECT_EQ(frame.LabelOceanDepth->GetFullText(), "//");
  information.SetPosition(0.0, -0.5);
  frame.OnNewData();
  EXPECT_EQ(frame.LabelLatitude->GetFullText(), Text("0°00'00.000\" (0.00000000)"));

  // Custom-field rows and the memo below the last shown row.
  struct Case {
    int fields;
    int memoLines;
    int shownRows;
  };
  const Case cases[] = {{3, 2, 3}, {0, 0, 0}, {20, 1, 16}, {16, 0, 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fields << " fields, " << c.memoLines << " memo lines");
    information.GetCustomFields() = CCustomFieldManager();
    for (int i = 0; i < c.fields; ++i)
      information.GetCustomFields().AddField("Field " + std::to_string(i + 1), "",
                                             "Value " + std::to_string(i + 1));
    information.ClearMemo();
    for (int i = 0; i < c.memoLines; ++i) information.AddMemoLine("line " + std::to_string(i + 1));
    frame.Refresh();
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(!frame.LabelCustomFieldLabel[i]->isHidden(), i < c.shownRows) << "row " << i + 1;
      EXPECT_EQ(!frame.LabelCustomField[i]->isHidden(), i < c.shownRows) << "row " << i + 1;
    }
    if (c.shownRows > 0) {
      EXPECT_EQ(frame.LabelCustomFieldLabel[0]->GetFullText(), "Field 1");
      EXPECT_EQ(frame.LabelCustomField[c.shownRows - 1]->GetFullText(),
                "Value " + QString::number(c.shownRows));
    }
    EXPECT_EQ(frame.LabelMemoLabel->y(), frame.GetFirstCustomFieldTop() + 35 * c.shownRows);
    EXPECT_EQ(frame.Memo->y(), frame.LabelMemoLabel->y() + 15);
    EXPECT_EQ(frame.Memo->isHidden(), c.memoLines == 0);
    EXPECT_EQ(frame.LabelMemoLabel->isHidden(), c.memoLines == 0);
    EXPECT_EQ(frame.Memo->document()->blockCount(), std::max(c.memoLines, 1));
    if (c.memoLines == 0) {
      EXPECT_EQ(frame.GetInformationScrollRange(), frame.GetFirstCustomFieldTop() + 35 * c.shownRows);
    }
  }
}

// The drop view's form: sizes, places, fonts and borders of its panels and controls, and the information
// panel's rows at their pitch, each caption and value label fixed in size with the whole text as its hint.
TEST(ProbeDropView, TheFormHasItsDesignedPanelsControlsAndFonts) {
  CViewRun view;
  fake_family::CFakeDrop drop(&view.run.application, *view.probe);
  TProbeDropFrame frame(drop);
  frame.show();
  view.ProcessPostedMessages();
  frame.Refresh();

  EXPECT_EQ(frame.size(), QSize(800, 700));
  struct Control {
    const char* name;
    QWidget* widget;
    int width, height;  // -1: not designed
    const char* family;
    int pixels;
    bool bold;
  };
  const Control controls[] = {
      {"PanelTop", frame.PanelTop, 800, 44, "Tahoma", 19, true},
      {"ButtonExit", frame.ButtonExit, -1, 33, "Tahoma", 13, true},
      {"PanelLeft", frame.PanelLeft, 250, -1, nullptr, 0, false},
      {"ScrollBox", frame.ScrollBox, 250, -1, nullptr, 0, false},
      {"ListView", frame.ListView, -1, 200, "Segoe UI", 11, false},
      {"Memo", frame.Memo, 220, -1, "Segoe UI", 12, false},
      {"LabelProbeTypeNameLabel", frame.LabelProbeTypeNameLabel, 220, 15, "Tahoma", 11, true},
      {"LabelProbeTypeName", frame.LabelProbeTypeName, 220, 15, "Tahoma", 11, false},
      {"LabelCustomField1Label", frame.LabelCustomFieldLabel[0], 220, 15, "Tahoma", 11, true},
      {"LabelCustomField1", frame.LabelCustomField[0], 220, 15, "Tahoma", 11, false},
      {"LabelMemoLabel", frame.LabelMemoLabel, 220, 15, "Tahoma", 11, true},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    if (c.width >= 0) EXPECT_EQ(c.widget->width(), c.width);
    if (c.height >= 0) EXPECT_EQ(c.widget->height(), c.height);
    if (c.family) {
      EXPECT_EQ(c.widget->font().family(), QString::fromLatin1(c.family));
      EXPECT_EQ(c.widget->font().pixelSize(), c.pixels);
      EXPECT_EQ(c.widget->font().bold(), c.bold);
    }
  }
  EXPECT_EQ(frame.ButtonExit->text(), "Exit Probe Drop");
  EXPECT_EQ(frame.ButtonExit->iconSize(), QSize(24, 24));
  // 150 pixels wide where the captions fit, never less; wider only by what a wider substitute font needs.
  int needed = 0;
  for (const char* caption : {"Exit Probe Drop", "End Probe Drop"}) {
    frame.ButtonExit->setText(QString::fromLatin1(caption));
    needed = std::max(needed, frame.ButtonExit->sizeHint().width());
    EXPECT_LE(frame.ButtonExit->sizeHint().width(), frame.ButtonExit->width()) << caption << " shows whole";
  }
  EXPECT_EQ(frame.ButtonExit->width(), std::max(150, needed));
  // In Tahoma itself both captions fit the designed width.
  if (QFontInfo(frame.ButtonExit->font()).family() == QStringLiteral("Tahoma"))
    EXPECT_EQ(frame.ButtonExit->width(), 150);
  EXPECT_EQ(frame.ButtonExit->x(), 800 - frame.ButtonExit->width() - 10);
  frame.ButtonExit->setText(QStringLiteral("Exit Probe Drop"));
  // A border of 5 pixels round the state text.
  auto* bar = dynamic_cast<TStateBarLabel*>(frame.PanelTop);
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->TextArea().left(), 5);
  EXPECT_EQ(bar->TextArea().top(), 5);
  EXPECT_EQ(bar->TextArea().bottom(), 44 - 5 - 1);
  EXPECT_TRUE(frame.PanelTop->alignment() & Qt::AlignLeft);
  EXPECT_EQ(frame.ScrollBox->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(frame.ScrollBox->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(frame.ScrollBox->verticalScrollBar()->hasTracking());
  EXPECT_TRUE(frame.Memo->isReadOnly());
  EXPECT_EQ(frame.Memo->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(frame.Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_FALSE(frame.Memo->focusPolicy() & Qt::TabFocus) << "not a tab stop";
  EXPECT_EQ(frame.SplitterMain->handleWidth(), 5);
  EXPECT_EQ(frame.SplitterMain->handle(1)->cursor().shape(), Qt::SplitVCursor);
  EXPECT_EQ(frame.ListView->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(frame.ListView->editTriggers(), QAbstractItemView::NoEditTriggers);

  // The rows: caption at left 2, its value 15 pixels lower, the next row 35 pixels lower.
  const std::vector<std::pair<QLabel*, QLabel*>> rows = {
      {frame.LabelProbeTypeNameLabel, frame.LabelProbeTypeName},
      {frame.LabelDateTimeLabel, frame.LabelDateTime},
      {frame.LabelFileNameLabel, frame.LabelFileName},
      {frame.LabelProbeSerialNumberLabel, frame.LabelProbeSerialNumber},
      {frame.LabelLatitudeLabel, frame.LabelLatitude},
      {frame.LabelLongitudeLabel, frame.LabelLongitude},
      {frame.LabelOceanDepthLabel, frame.LabelOceanDepth},
      {frame.LabelOperatorNameLabel, frame.LabelOperatorName},
      {frame.LabelSequenceNumberLabel, frame.LabelSequenceNumber},
      {frame.LabelDAQDescriptionLabel, frame.LabelDAQDescription},
      {frame.LabelDAQNameLabel, frame.LabelDAQName},
  };
  const char* captions[] = {"Probe Type",          "Date/Time (UTC)/Duration of Drop",
                            "Probe Drop File",     "Probe Serial Number",
                            "Latitude",            "Longitude",
                            "Ocean Depth",         "Operator Name",
                            "Sequence Number",     "Device Description",
                            "Device Name/Serial Number"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(captions[i]);
    auto* caption = dynamic_cast<TEllipsisLabel*>(rows[i].first);
    auto* value = dynamic_cast<TEllipsisLabel*>(rows[i].second);
    ASSERT_TRUE(caption && value) << "both cut with an ellipsis where they do not fit";
    EXPECT_EQ(caption->GetFullText(), captions[i]);
    EXPECT_EQ(caption->toolTip(), captions[i]);
    EXPECT_EQ(caption->geometry(), QRect(2, 35 * static_cast<int>(i), caption->width(), 15));
    EXPECT_EQ(value->geometry(), QRect(2, 35 * static_cast<int>(i) + 15, 220, 15));
    // The caption shows whole, in the substitute font too.
    EXPECT_EQ(caption->text(), captions[i]);
    EXPECT_LE(QFontMetrics(caption->font()).horizontalAdvance(caption->GetFullText()), caption->width());
  }
  EXPECT_EQ(frame.GetFirstCustomFieldTop(), 35 * 11);
  EXPECT_EQ(frame.LabelCustomFieldLabel[15]->y(), 35 * 26);

  // A value too long for its label ends in an ellipsis; its hint is the whole text.
  const QString longName = QStringLiteral("a_very_long_probe_drop_file_name_that_does_not_fit_T7_00001.edf");
  drop.information.SetFileName(longName.toStdString());
  frame.Refresh();
  EXPECT_EQ(frame.LabelFileName->toolTip(), longName);
  EXPECT_EQ(frame.LabelFileName->size(), QSize(220, 15)) << "a fixed size";
  EXPECT_TRUE(frame.LabelFileName->text().endsWith(QChar(0x2026))) << frame.LabelFileName->text().toStdString();
  EXPECT_TRUE(frame.LabelFileName->text().startsWith(QStringLiteral("a_very"))) << frame.LabelFileName->text().toStdString();
}

// A family view with three columns over the fake processing's records, as the probe families build theirs.
class TTableFrame : public TProbeDropAcquisitionFrame {
 public:
  // As a family's live view does, the drop configuration's choices come last.
  explicit TTableFrame(CFakeLiveDrop& drop) : TProbeDropAcquisitionFrame(drop), drop(drop) {
    ApplyDropConfiguration(drop.GetConfiguration());
  }
  int GetRecordCount() override { return static_cast<int>(drop.processing.records); }
  int GetColumnCount() override { return columns; }
  QString GetColumnHeading(int column) override {
    return column == 0   ? GetAcquisitionTimeHeading()
           : column == 1 ? GetDepthHeading()
           : column == 2 ? GetTemperatureHeading()
                         : QStringLiteral("Column %1").arg(column);
  }
  QString GetCellText(int row, int column) override {
    return column == 0   ? FormatTime1(row * 0.1)
           : column == 1 ? FormatDepthCell(row * 10.0)
                         : FormatTemperatureCell(20.0);
  }
  void SelectRecord(int row) override { selected.push_back(row); }
  // Rows from 4 on have no acquisition time.
  QString GetAcquisitionTimeText(int row) override { return row < 4 ? FormatTime1(row * 0.1) : QString(); }
  CFakeLiveDrop& drop;
  std::vector<int> selected;
  int columns = 3;
};

TEST(ProbeDropView, TheTableFollowsTheRecordsTheUnitsAndTheMenus) {
  CViewRun view;
  std::shared_ptr<CFakeLiveDrop> drop = view.StartDrop();
  ASSERT_TRUE(drop);
  TTableFrame frame(*drop);
  QTableView* table = frame.ListView;
  drop->processing.records = 4;
  frame.OnNewData();
  EXPECT_EQ(table->model()->rowCount(), 4);
  // The caption is the family's heading as it stands, with no hint of its own.
  EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "Depth (m)");
  EXPECT_FALSE(table->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).isValid());
  EXPECT_EQ(table->model()->index(3, 1).data().toString(), "30.00");
  for (int column = 0; column < 3; ++column) EXPECT_EQ(table->columnWidth(column), 110) << column;
  EXPECT_EQ(frame.selected.back(), 3) << "staying at the last record";

  // The operator picks an earlier row: the view stays there while records arrive.
  table->selectRow(1);
  EXPECT_FALSE(frame.IsStayingAtLastRecord());
  drop->processing.records = 6;
  table->setColumnWidth(0, 40);
  frame.OnNewData();
  EXPECT_EQ(table->model()->rowCount(), 6);
  EXPECT_EQ(table->selectionModel()->selectedRows().front().row(), 1);
  EXPECT_EQ(table->columnWidth(0), 110) << "widths snap back at the next notification";
  // Columns 7 and 8 are 125 pixels wide, every column from 3 on besides them 135.
  frame.columns = 10;
  frame.OnNewData();
  const int widths[] = {110, 110, 110, 135, 135, 135, 135, 125, 125, 135};
  for (int column = 0; column < 10; ++column) EXPECT_EQ(table->columnWidth(column), widths[column]) << column;
  frame.columns = 3;
  frame.OnNewData();
  EXPECT_EQ(table->model()->columnCount(), 3);
  table->selectRow(5);
  EXPECT_TRUE(frame.IsStayingAtLastRecord());

  frame.MenuUnitsEnglish->trigger();
  EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), "Depth (ft)");
  EXPECT_EQ(table->model()->headerData(2, Qt::Horizontal).toString(), Text("Temperature (°F)"));
  EXPECT_EQ(table->model()->index(1, 2).data().toString(), "68.000");
  EXPECT_FALSE(frame.MenuUnitsMetric->isChecked());

  // Graph and table are never hidden together.
  frame.MenuHideGraphicalDisplayClick();
  EXPECT_TRUE(frame.GetGraphView()->isHidden());
  EXPECT_FALSE(frame.MenuHideTabularDisplay->isEnabled());
  EXPECT_EQ(frame.MenuHideGraphicalDisplay->text(), "Show Graphical Data");
  frame.MenuHideGraphicalDisplayClick();
  EXPECT_FALSE(frame.GetGraphView()->isHidden());
  EXPECT_EQ(frame.MenuHideGraphicalDisplay->text(), "Hide Graphical Data");
  frame.MenuHideTabularDisplayClick();
  EXPECT_TRUE(table->isHidden());
  EXPECT_FALSE(frame.MenuHideGraphicalDisplay->isEnabled());
  frame.MenuHideProbeDropInformationClick();
  EXPECT_TRUE(frame.PanelLeft->isHidden());
  EXPECT_EQ(frame.MenuHideProbeDropInformation->text(), "Display Probe Drop Info");

  // A drop configuration that wants neither graph nor table, nor the information, in averaged English units.
  CProbeDropConfiguration& configuration = drop->GetConfiguration();
  configuration.SetShowGraphicalDisplay(false);
  configuration.SetShowTabularDisplay(false);
  configuration.SetShowInformation(false);
  configuration.UseSecondDataFormat();
  configuration.UseSecondDisplayUnits();
  TTableFrame configured(*drop);
  EXPECT_TRUE(configured.GetGraphView()->isHidden());
  EXPECT_FALSE(configured.ListView->isHidden());
  EXPECT_TRUE(configured.PanelLeft->isHidden());
  EXPECT_TRUE(configured.IsDataModeAveraged());
  EXPECT_TRUE(configured.IsEnglishUnits());

  drop->TerminateByOperator();
  view.run.application.GetProbeDropManager()->PostCloseProbeDrop(drop->GetId());
  drop.reset();
  view.ProcessPostedMessages();
}

// The view goes in its order: the graph display (with its profiles), then the graph view that drew it.
TEST(ProbeDropView, TheGraphDisplayGoesBeforeTheGraphView) {
  CViewRun view;
  fake_family::CFakeDrop drop(&view.run.application, *view.probe);
  auto* frame = new TProbeDropFrame(drop);
  frame->ShowTemperatureGraph();
  ASSERT_GT(frame->GetGraphDisplay().GetProfileCount(), 0u);
  std::weak_ptr<CProfile> profile = *frame->GetGraphDisplay().ProfilesBegin();
  bool displayGoneFirst = false;
  QObject::connect(frame->GetGraphFrame(), &QObject::destroyed,
                   [&displayGoneFirst, &profile] { displayGoneFirst = profile.expired(); });
  delete frame;
  EXPECT_TRUE(displayGoneFirst);
}

// Staying at the last record shows the newest row: one partly in view is left where it stands, one out of
// view is scrolled in.
TEST(ProbeDropView, TheNewestRowIsScrolledIntoViewOnlyWhenNoneOfItShows) {
  CViewRun view;
  std::shared_ptr<CFakeLiveDrop> drop = view.StartDrop();
  ASSERT_TRUE(drop);
  TTableFrame frame(*drop);
  frame.show();
  QTableView* table = frame.ListView;
  drop->processing.records = 100;
  frame.OnNewData();
  QApplication::processEvents();
  const int rowHeight = table->rowHeight(99);
  ASSERT_GT(rowHeight, 0);
  QScrollBar* bar = table->verticalScrollBar();
  if (table->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
    bar->setValue(bar->maximum() - rowHeight / 2);
  } else {
    if (table->viewport()->height() % rowHeight == 0) {
      table->setFixedHeight(table->height() + rowHeight / 2);
      QApplication::processEvents();
    }
    bar->setValue(bar->maximum() - 1);
  }
  const QRect last = table->visualRect(table->model()->index(99, 0));
  ASSERT_LT(last.top(), table->viewport()->height());
  ASSERT_GE(last.bottom(), table->viewport()->height()) << "the last row shows only in part";
  const int partly = bar->value();
  frame.OnNewData();
  EXPECT_EQ(table->selectionModel()->selectedRows().front().row(), 99);
  EXPECT_EQ(bar->value(), partly) << "a row partly in view is not scrolled";
  drop->processing.records = 101;
  frame.OnNewData();
  EXPECT_EQ(table->selectionModel()->selectedRows().front().row(), 100);
  const QRect newest = table->visualRect(table->model()->index(100, 0));
  EXPECT_LT(newest.top(), table->viewport()->height()) << "a row out of view is scrolled in";
  EXPECT_GE(newest.bottom(), 0);

  drop->TerminateByOperator();
  view.run.application.GetProbeDropManager()->PostCloseProbeDrop(drop->GetId());
  drop.reset();
  view.ProcessPostedMessages();
}

TEST(ProbeDropView, LaunchTimeAndInformationFromTheMenus) {
  CViewRun view;
  std::shared_ptr<CFakeLiveDrop> drop = view.StartDrop();
  ASSERT_TRUE(drop);
  TTableFrame frame(*drop);
  drop->processing.records = 6;
  frame.OnNewData();

  // Set and reset the launch record on a chosen row; a row without an acquisition time asks nothing.
  frame.ListView->selectRow(3);
  view.dialogs.answers = {false, true};
  frame.MenuSetLaunchTime->trigger();
  EXPECT_EQ(drop->processing.launchIndex, -1) << "declined";
  frame.MenuSetLaunchTime->trigger();
  EXPECT_EQ(drop->processing.launchIndex, 3);
  EXPECT_EQ(frame.selected.back(), 3);
  frame.ListView->selectRow(4);
  frame.MenuSetLaunchTime->trigger();
  view.dialogs.answers = {true};
  const int reprocessed = drop->processing.reprocessed;
  frame.MenuResetLaunchTime->trigger();
  EXPECT_EQ(drop->processing.reprocessed, reprocessed + 1);
  EXPECT_EQ(view.dialogs.shown,
            (std::vector<std::string>{"yesno: Set the launch time to the record at 00:00.3 seconds",
                                      "yesno: Set the launch time to the record at 00:00.3 seconds",
                                      "yesno: Reset the launch time?"}));

  // The information dialog from the view, with the sequence number fixed; the panel shows what was stored.
  bool sequenceEnabled = true;
  ModalScript script;
  script.Then<TProbeDropInformationForm>([&](TProbeDropInformationForm* form) {
    sequenceEnabled = form->EditSequenceNumber->isEnabled();
    form->EditOperatorName->setText("Bob");
    form->ButtonOK->click();
  });
  frame.MenuEditProbeDropInformation->trigger();
  EXPECT_TRUE(script.Finished());
  EXPECT_FALSE(sequenceEnabled);
  EXPECT_EQ(frame.LabelOperatorName->GetFullText(), "Bob");

  drop->TerminateByOperator();
  view.run.application.GetProbeDropManager()->PostCloseProbeDrop(drop->GetId());
  drop.reset();
  view.ProcessPostedMessages();
}

}  // namespace

}  // namespace probe_drop_view_test
