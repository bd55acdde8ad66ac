/*
 * Two tests press the toolbar's express start on the main window, with a fake probe family and a
 * fake unit behind it. The family and unit have to be added before the press, because the press
 * picks both by name. One test builds the window by hand and checks when it may close; the other
 * runs the whole program through its hooks and ends it by closing the form. Both reach the started
 * drop through the weak pointers in the configuration's created list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <QComboBox>
#include <QMessageBox>
#include <QTimer>

#include "app/app_fakes.h"
#include "app/ui/app_entry.h"
#include "app/ui/veruduvizez_mainform.h"
#include "foundation/ui/modal_script.h"
#include "probes/probe_drop_fake_family.h"
#include "probes/probe_drop_manager.h"

using namespace app_test;

namespace {

// Gives the application the fake family's T-7 configuration (named apart from the built-in T7) and one unit.
std::shared_ptr<fake_family::CFakeFamilyConfiguration> AddFamilyAndUnit(CVerudUvizezApplication& application) {
  auto probe = std::make_shared<fake_family::CFakeFamilyConfiguration>(fake_family::T7Row());
  probe->SetName("Test T7");
  application.GetProbeConfigurationManager()->AddConfiguration(probe);
  dynamic_cast<CVerudUvizezApplicationImpl&>(application).GetDataAcquisitionDeviceStore()->GetManager().AddElement(
      std::make_shared<CFakeUnit>("Unit 1"));
  return probe;
}

// The express start of the toolbar with the fake family's configuration and the unit.
void PressExpressStart(TVerudUvizezMainForm& form) {
  // Refresh first: the picks below go by text, which a non-editable combo box ignores when no
  // entry matches.
  form.ButtonDeviceProbeCfgRefreshClick();
  form.ComboBoxProbeConfigurations->setCurrentText("Test T7");
  form.ComboBoxDevices->setCurrentText("Unit 1");
  form.ButtonNewDropWithInfoClick();
}

TEST(ProbeDropRun, MainWindowRefusesToCloseWhileADropRuns) {
  UseFreshDocumentsFolder();
  CHeadlessRun run;
  TVerudUvizezMainForm form;
  form.AttachApplication(&run.application, &run.navigator);
  auto probe = AddFamilyAndUnit(run.application);
  form.show();
  PressExpressStart(form);
  ASSERT_EQ(probe->created.size(), 1u);
  std::shared_ptr<fake_family::CFakeLiveDrop> drop = probe->created.front().lock();
  ASSERT_TRUE(drop);
  EXPECT_TRUE(drop->IsTimerRunning());

  QString refusal;
  ModalScript script;
  // Scripted before close(), since the modal message would otherwise wait for an answer.
  script.AcceptMessage(refusal);
  form.close();
  EXPECT_TRUE(script.Finished());
  EXPECT_EQ(refusal, kDropsInProgressText);
  EXPECT_TRUE(form.isVisible());

  run.application.GetProbeDropManager()->StopProbeDrop(drop->GetId());
  EXPECT_TRUE(form.close());
  EXPECT_FALSE(form.isVisible());
}

TEST(ProgramRun, ADropIsStartedFromTheToolbarAndClosedThroughTheManager) {
  UseFreshDocumentsFolder();
  fake_family::CTestUtcClock utc{fake_family::kMarch7th2024};
  std::shared_ptr<fake_family::CFakeFamilyConfiguration> probe;
  std::string nameWhileOpen;
  // Starts at a count that cannot pass, so the test fails if the posted steps never run.
  unsigned openDrops = 99;
  bool closedAfterwards = false;
  CProgramRun hooks;
  hooks.afterStartup = [&](CVerudUvizezApplication& application) { probe = AddFamilyAndUnit(application); };
  hooks.beforeLoop = [&](CVerudUvizezApplication& application, TVerudUvizezMainForm& form) {
    // Posted with zero delay so that the steps run inside the event loop, after this hook has
    // returned.
    QTimer::singleShot(0, &form, [&] {
      PressExpressStart(form);
      CDataSetManager* drops = application.GetDataSetManager();
      openDrops = drops->GetDataSetCount();
      if (openDrops != 1) {
        // Without this close the loop would not end; openDrops carries the failure to the checks
        // below.
        form.close();
        return;
      }
      nameWhileOpen = drops->GetDataSetAt(0)->GetName();
      // This strong pointer must go at the end of the lambda, or expired() below could not become
      // true.
      auto drop = probe->created.front().lock();
      drop->TerminateByOperator();
      drop->RequestRemove();  // closed later, when the manager's window handles the request
      auto* poll = new QTimer(&form);
      // Shared because the counter has to outlive this lambda.
      auto polls = std::make_shared<int>(0);
      QObject::connect(poll, &QTimer::timeout, &form, [&application, &form, &closedAfterwards, &probe, polls] {
        closedAfterwards =
            application.GetDataSetManager()->GetDataSetCount() == 0 && probe->created.front().expired();
        if (closedAfterwards || ++*polls > 2000) form.close();  // gives up after about ten seconds
      });
      poll->start(5);
    });
  };
  EXPECT_EQ(RunPelagon(*qApp, {}, hooks), 0);
  EXPECT_EQ(openDrops, 1u);
  EXPECT_EQ(nameWhileOpen, "XBT T-7 20240307142509");  // no serial number: probe type and start time
  EXPECT_TRUE(closedAfterwards);
}

}  // namespace
