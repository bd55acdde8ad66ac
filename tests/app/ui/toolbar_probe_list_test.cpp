// The toolbar's lists after an express start: the navigator's changes (the new drop, its end) leave them
// as they are, the stored defaults stay, and "Refresh" shows the defaults again.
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
  CEventToken StartXCTDProbeDrop(std::shared_ptr<CXCTDTSKAcquisitionBridge>, std::uint8_t) override {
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
  std::string probeDefault, unitDefault;
  run.application.GetDefaultProbeConfigurationName(probeDefault);
  run.application.GetDefaultDataAcquisitionDeviceName(unitDefault);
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
  QCoreApplication::processEvents();
  EXPECT_EQ(probes->currentText(), "XCTD-01");
  EXPECT_EQ(devices->currentText(), "XCTD unit");
  std::string probeAfter, unitAfter;
  run.application.GetDefaultProbeConfigurationName(probeAfter);
  run.application.GetDefaultDataAcquisitionDeviceName(unitAfter);
  EXPECT_EQ(probeAfter, probeDefault) << "an express start leaves the stored defaults";
  EXPECT_EQ(unitAfter, unitDefault);
  // "Refresh" shows the stored default again, or the first entry when none is stored.
  form.ButtonDeviceProbeCfgRefreshClick();
  EXPECT_EQ(probes->currentText(), probeDefault.empty() ? probes->itemText(0) : QString::fromStdString(probeDefault));
  EXPECT_EQ(devices->currentText(), unitDefault.empty() ? devices->itemText(0) : QString::fromStdString(unitDefault));
  EXPECT_NE(probes->currentText(), "XCTD-01");
  EXPECT_NE(devices->currentText(), "XCTD unit");
}

}  // namespace
