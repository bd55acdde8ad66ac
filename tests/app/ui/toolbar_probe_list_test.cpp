// The toolbar's lists after an express start: they reload as the navigator changes (the new drop, its end)
// and keep showing the probe configuration and the unit the drop was started with.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>

#include "app/app_fakes.h"
#include "app/ui/veruduvizez_mainform.h"
#include "foundation/scripted_dialogs.h"
#include "probes/probe_drop_acquisition.h"
#include "probes/probe_drop_manager.h"

using namespace app_test;

namespace {

// A unit that takes an XCTD drop.
class CXCTDUnit : public CFakeUnit {
 public:
  using CFakeUnit::CFakeUnit;
  CEventToken StartXCTDProbeDrop(std::weak_ptr<CXCTDTSKAcquisitionBridge>, std::uint8_t) override {
    ++starts;
    return CEventToken(endEvent.GetHandle());
  }
  int starts = 0;
  CEventManualReset endEvent;
};

TEST(MainWindowToolbar, ShowsTheProbeConfigurationAndUnitOfAnExpressStart) {
  CHeadlessRun run;
  run.application.CreateBuiltInProbeConfigurations();
  auto& units = run.application.GetDataAcquisitionDeviceStore()->GetManager();
  units.AddElement(std::make_shared<CFakeUnit>("First unit"));
  auto unit = std::make_shared<CXCTDUnit>("XCTD unit");
  units.AddElement(unit);
  TVerudUvizezMainForm form;
  form.AttachApplication(&run.application, &run.navigator);
  pelagon_test::CScriptedDialogs dialogs;
  QComboBox* probes = form.ComboBoxProbeConfigurations;
  QComboBox* devices = form.ComboBoxDevices;
  ASSERT_EQ(probes->currentText(), "T4");
  // Chosen in the lists without their activation reaching the defaults (a list changed by the program, or
  // a choice the default refused): the express start still starts and shows what the lists show.
  for (const auto& [box, text] : {std::pair{probes, "XCTD-01"}, std::pair{devices, "XCTD unit"}}) {
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
  }
  form.ButtonNewDropWithInfoClick();
  EXPECT_TRUE(dialogs.shown.empty()) << (dialogs.shown.empty() ? "" : dialogs.shown.front());
  ASSERT_EQ(unit->starts, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(probes->currentText(), "XCTD-01");
  EXPECT_EQ(devices->currentText(), "XCTD unit");
  auto* manager = dynamic_cast<CProbeDropManagerImpl*>(run.application.GetProbeDropManager());
  ASSERT_TRUE(manager);
  ASSERT_EQ(manager->GetDataSetCount(), 1u);
  auto* drop = dynamic_cast<CProbeDropAcquisition*>(manager->GetDataSetAt(0));
  ASSERT_TRUE(drop);
  drop->TerminateByOperator();
  form.ButtonDeviceProbeCfgRefreshClick();
  QCoreApplication::processEvents();
  EXPECT_EQ(probes->currentText(), "XCTD-01");
  EXPECT_EQ(devices->currentText(), "XCTD unit");
}

}  // namespace
