/*
 * Checks which unit the device list gives back for a name or a choice in its form, and which
 * questions and forms it shows on the way. The first test drives each family's typed calls through
 * one table, the others use the untyped list directly. Mostly a test fills a Devices with units,
 * the queue of form choices and the queue of dialog answers before the call, then compares the
 * pointer, the form count and the logged texts. The last two tests go through a fresh documents
 * folder, because they depend on what is written to disk and read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/zr40_ethernet.h"
#include "acquisition/zr40_timing.h"
#include "app_fakes.h"
#include "platform/headless_driver.h"
#include "support/loopback_peers.h"

namespace fs = std::filesystem;
using namespace app_test;

namespace {

using Devs = CVerudUvizezDataAcquisitionDevices;

// One family's group, reached through the list's interface as the drops reach it. Results are compared as
// addresses, so that a unit given out as the wrong part of itself shows.
struct Group {
  const char* name;
  std::function<const void*(Devs&)> select;
  std::function<const void*(Devs&, const std::string&)> selectByName;
  std::function<const void*(Devs&, const std::string&)> find;
  // Gives the expected address: the unit cast to the family's device type. With several base
  // classes that part can lie at another address than the CZR40 itself, so plain unit pointers
  // would not compare equal as void.
  std::function<const void*(CZR40*)> asDevice;
};

// Each selection method is passed twice under the same name; the parameter types, one without
// arguments and one taking a string, pick the overload. Device is named explicitly at each call.
template <class Device>
Group MakeGroup(const char* name, Device* (Devs::*select)(), Device* (Devs::*selectByName)(std::string),
                Device* (Devs::*find)(std::string)) {
  // The closures copy the member pointers, so they stay valid after this function returns. A null
  // Device pointer stays null as const void*, which lets the tests compare with nullptr.
  return {name, [=](Devs& d) -> const void* { return (d.*select)(); },
          [=](Devs& d, const std::string& n) -> const void* { return (d.*selectByName)(n); },
          [=](Devs& d, const std::string& n) -> const void* { return (d.*find)(n); },
          [](CZR40* unit) -> const void* { return static_cast<Device*>(unit); }};
}

// Two pairs of rows share a device type, XCTD with XCTDTest and XSV with XBTAir; they differ only
// in the methods called. A family is covered by these checks only if it has a row here.
const Group kGroups[] = {
    MakeGroup<CXBTProbeDropDevice>("XBT", &Devs::SelectXBTDevice, &Devs::SelectXBTDevice,
                                   &Devs::FindXBTDevice),
    MakeGroup<CXCPProbeDropDevice>("XCP", &Devs::SelectXCPDevice, &Devs::SelectXCPDevice,
                                   &Devs::FindXCPDevice),
    MakeGroup<CXBPProbeDropDevice>("XBP", &Devs::SelectXBPDevice, &Devs::SelectXBPDevice,
                                   &Devs::FindXBPDevice),
    MakeGroup<CXCTDTSKProbeDropDevice>("XCTD", &Devs::SelectXCTDDevice, &Devs::SelectXCTDDevice,
                                       &Devs::FindXCTDDevice),
    MakeGroup<CXCTDTSKProbeDropDevice>("XCTDTest", &Devs::SelectXCTDTestDevice, &Devs::SelectXCTDTestDevice,
                                       &Devs::FindXCTDTestDevice),
    MakeGroup<CXCTDTSKAirProbeDropDevice>("XCTDAir", &Devs::SelectXCTDAirDevice, &Devs::SelectXCTDAirDevice,
                                          &Devs::FindXCTDAirDevice),
    MakeGroup<CFrequencyProbeDropDevice>("XSV", &Devs::SelectXSVDevice, &Devs::SelectXSVDevice,
                                         &Devs::FindXSVDevice),
    MakeGroup<CFrequencyProbeDropDevice>("XBTAir", &Devs::SelectXBTAirDevice, &Devs::SelectXBTAirDevice,
                                         &Devs::FindXBTAirDevice),
};

// For each family, the form first gives Off, whose communication is disabled; the yes sends the
// operator back to the form, which then gives Ready. That makes two forms and one question for a
// single call.
TEST(DataAcquisitionGroups, EachGroupGivesTheUntypedChoiceAsTheFamilysDevice) {
  for (const Group& g : kGroups) {
    SCOPED_TRACE(g.name);
    Devices d;
    auto ready = d.Add("Ready");
    auto off = d.Add("Off");
    off->enabled = false;
    Devs& list = d.list;

    d.choices = {"Off", "Ready"};
    d.dialogs.answers = {true};  // choose another after the communication question
    EXPECT_EQ(g.select(list), g.asDevice(ready.get()));
    EXPECT_EQ(d.formShown, 2);
    // An empty choice ends the selection without a unit.
    d.choices = {""};
    EXPECT_EQ(g.select(list), nullptr);

    // Taken after the form-based calls, so that the equal counts below prove that neither
    // selecting by name nor finding opened the form.
    const int formsBefore = d.formShown;
    EXPECT_EQ(g.selectByName(list, "Ready"), g.asDevice(ready.get()));
    EXPECT_EQ(d.formShown, formsBefore);
    d.dialogs.shown.clear();
    EXPECT_EQ(g.selectByName(list, "Off"), nullptr);   // No to the communication question
    EXPECT_EQ(g.selectByName(list, "Gone"), nullptr);  // No to the not-found question
    EXPECT_EQ(d.dialogs.shown.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the rest of the question is left open.
    EXPECT_EQ(d.dialogs.shown.back().rfind("yesno: A ZR40 with the name Gone", 0), 0u);

    d.dialogs.shown.clear();
    // Finding is a pure look-up: it returns Off although its communication is disabled, and a
    // missing name gives null with no question and no form.
    EXPECT_EQ(g.find(list, "Off"), g.asDevice(d.list.FindDevice("Off")));
    EXPECT_EQ(g.find(list, "Off"), g.asDevice(off.get()));
    EXPECT_EQ(g.find(list, "Gone"), nullptr);
    EXPECT_TRUE(d.dialogs.shown.empty());
    EXPECT_EQ(d.formShown, formsBefore);
  }
}

TEST(DataAcquisitionDevices, WithoutUnitsNothingIsFoundAndTheDialogGivesNull) {
  Devices d;
  EXPECT_EQ(d.list.GetDeviceCount(), 0);
  EXPECT_FALSE(d.list.DeviceExists("Unit"));
  std::string type = "t", part = "p", serial = "s";
  EXPECT_FALSE(d.list.GetDeviceIdentity("Unit", type, part, serial));
  // A failed look-up must leave the caller's three strings as they were: "t", "p" and "s" still
  // join to "tps".
  EXPECT_EQ(type + part + serial, "tps");
  d.choices = {""};
  EXPECT_EQ(d.list.SelectDevice(), nullptr);
  EXPECT_EQ(d.formShown, 1);
  EXPECT_TRUE(d.dialogs.shown.empty());

  d.Add("Unit");
  EXPECT_EQ(d.list.GetDeviceCount(), 1);
  EXPECT_TRUE(d.list.DeviceExists("Unit"));
  EXPECT_TRUE(d.list.GetDeviceIdentity("Unit", type, part, serial));
}

// A refused name must not clear or replace the earlier default: after B is accepted and C refused,
// B is still reported.
TEST(DataAcquisitionDevices, UnknownDefaultNameKeepsTheDefault) {
  Devices d;
  d.Add("A");
  d.Add("B");
  ASSERT_TRUE(d.list.SetDefaultDeviceName("B"));
  EXPECT_FALSE(d.list.SetDefaultDeviceName("C"));
  std::string name;
  d.list.GetDefaultDeviceName(name);
  EXPECT_EQ(name, "B");
}

// The beginnings of the questions about the unit named "Unit".
const char kComm[] = "yesno: Communication for Unit is not enabled.";
const char kBusy[] = "yesno: Unit is performing a task that cannot be interrupted.";
const char kFirmware[] = "yesno: The firmware for Unit is out of date.";
// A message rather than a question, shown after the operator says no to the firmware question.
const char kAdvice[] = "message: Updating the ZR40 firmware";
const char kSwitch[] = "okcancel: The Run/Program switch for Unit is currently set to the Program position.";

// A yes does not mean the same everywhere. For disabled communication or a busy unit it leads to
// another choice, and a no ends with null. For old firmware a yes keeps the unit; a no gives null
// when selected by name, but returns to the form in the dialog loop. Cancelling the switch
// question behaves like that last no. With both troubles the firmware is asked about before the
// switch.
TEST(DataAcquisitionDevices, ChecksOfAUnitByNameAndInTheDialogLoop) {
  struct Case {
    const char* what;
    bool byName;
    bool enabled, established, busy, firmware;
    int programChecks;
    std::deque<bool> answers;
    const char* result;  // name of the unit given, "" for none
    int formShown;
    std::vector<std::string> questions;
    bool identityRead = true;
  };
  // "Unit" has the trouble; in the dialog the operator picks "Unit" first, then "Ok".
  const Case cases[] = {
      {"comm off, yes", true, false, true, false, true, 0, {true}, "Ok", 1, {kComm}},
      {"comm off, no", true, false, true, false, true, 0, {false}, "", 0, {kComm}},
      {"busy, yes", true, true, true, true, true, 0, {true}, "Ok", 1, {kBusy}},
      {"busy, no", true, true, true, true, true, 0, {false}, "", 0, {kBusy}},
      {"not established", true, true, false, false, true, 0, {}, "Unit", 0, {}},
      {"old firmware, yes", true, true, true, false, false, 0, {true}, "Unit", 0, {kFirmware}},
      {"old firmware, no", true, true, true, false, false, 0, {false}, "", 0, {kFirmware, kAdvice}},
      {"program, ok twice", true, true, true, false, true, 2, {true, true}, "Unit", 0, {kSwitch, kSwitch}},
      {"program, cancel", true, true, true, false, true, 1, {false}, "", 0, {kSwitch}},
      {"old firmware and program",
       true,
       true,
       true,
       false,
       false,
       1,
       {true, true},
       "Unit",
       0,
       {kFirmware, kSwitch}},
      {"loop: comm off, yes", false, false, true, false, true, 0, {true}, "Ok", 2, {kComm}},
      {"loop: comm off, no", false, false, true, false, true, 0, {false}, "", 1, {kComm}},
      {"loop: busy, yes", false, true, true, true, true, 0, {true}, "Ok", 2, {kBusy}},
      {"loop: busy, no", false, true, true, true, true, 0, {false}, "", 1, {kBusy}},
      {"loop: not established", false, true, false, false, true, 0, {}, "Unit", 1, {}},
      {"loop: old firmware, no", false, true, true, false, false, 0, {false}, "Ok", 2, {kFirmware, kAdvice}},
      {"loop: program, cancel", false, true, true, false, true, 1, {false}, "Ok", 2, {kSwitch}},
      // Whether a unit that answers has told who it is is not asked: only the four tests decide.
      {"identity not read", true, true, true, false, true, 0, {}, "Unit", 0, {}, false},
      {"identity not read, old firmware", true, true, true, false, false, 0, {true}, "Unit", 0, {kFirmware}, false},
      {"loop: identity not read", false, true, true, false, true, 0, {}, "Unit", 1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Devices d;
    auto unit = d.Add("Unit");
    auto ok = d.Add("Ok");
    unit->enabled = c.enabled;
    unit->established = c.established;
    unit->identityRead = c.identityRead;
    unit->busy = c.busy;
    unit->firmwareCurrent = c.firmware;
    unit->programChecks = c.programChecks;
    d.dialogs.answers = c.answers;
    // By name, the form opens only for a replacement, so "Ok" alone is queued. In the loop "Unit"
    // must come from the form first, which is why the same outcome counts one form by name and two
    // in the loop.
    d.choices = c.byName ? std::deque<std::string>{"Ok"} : std::deque<std::string>{"Unit", "Ok"};
    CZR40* got = c.byName ? d.list.SelectDevice("Unit") : d.list.SelectDevice();
    EXPECT_EQ(got, std::string(c.result).empty() ? nullptr : d.list.FindDevice(c.result));
    EXPECT_EQ(d.formShown, c.formShown);
    EXPECT_EQ(d.dialogs.shown.size(), c.questions.size());
    // The size check above does not stop the test, so the smaller size bounds the loop and keeps
    // both indexes valid when a question is missing or extra.
    for (size_t i = 0; i < std::min(c.questions.size(), d.dialogs.shown.size()); ++i)
      EXPECT_EQ(d.dialogs.shown[i].rfind(c.questions[i], 0), 0u) << d.dialogs.shown[i];
  }
}

TEST(DataAcquisitionDevices, LoadAndSaveMakeTheUnitFolderWhenMissing) {
  const std::string config = UseFreshDocumentsFolder();
  CSystemNavigator navigator;
  CVerudUvizezDataAcquisitionDevicesImpl list(&navigator);
  list.LoadConfiguration();
  EXPECT_TRUE(fs::is_directory(config + "zr40"));
  EXPECT_EQ(list.GetDeviceCount(), 0);
  // Removing the folder that loading made forces saving to create it again by itself before
  // writing the file.
  fs::remove_all(config + "zr40");
  list.SaveConfiguration();
  EXPECT_TRUE(fs::is_regular_file(config + "zr40/zr40.cfg"));
}

// A unit the operator added by hand, enabled and saved, comes back off when the program starts again
// (nothing finds it at start-up): choosing it for a new drop says that its communication is not enabled and
// offers another unit.
TEST(DataAcquisitionDevices, AUnitAddedByHandComesBackOffAndChoosingItSaysItIsNotEnabled) {
  UseFreshDocumentsFolder();
  // Declared ahead of both lists, the driver and the timing guard are destroyed after them and so
  // outlast the units.
  platform::HeadlessDriver driver;
  ZR40Timing::CScaleGuard timing(1, 200);
  // A loopback port where nothing listens: the unit keeps trying, harmlessly.
  const std::uint16_t port = pelagon_test::FreeTcpPort();
  {
    // The inner scope destroys the first list before the second loads, so the second can know the
    // unit only from the saved file.
    Devices first;
    first.list.LoadConfiguration();
    auto unit = std::make_shared<CZR40Ethernet>(&first.list.GetManager());
    unit->SetName("Bench unit");
    unit->SetIPAddress("127.0.0.1");
    unit->GetEthernetTransport().SetPort(port);
    first.list.GetManager().AddElement(unit);
    unit->EnableCommunication();
    // Without this the test would prove little: a unit saved while off would come back off anyway.
    // It is turned off only after the save.
    ASSERT_TRUE(unit->IsCommunicationEnabled());
    first.list.SaveConfiguration();
    unit->DisableCommunication();
  }
  Devices second;
  second.list.LoadConfiguration();
  CZR40* unit = second.list.FindDevice("Bench unit");
  ASSERT_NE(unit, nullptr);
  EXPECT_FALSE(unit->IsCommunicationEnabled()) << "found by nothing at start-up, it stays off";
  second.dialogs.answers = {false};
  EXPECT_EQ(second.list.SelectDevice("Bench unit"), nullptr);
  // Stops the test when nothing was asked, since taking the front of an empty vector is undefined.
  ASSERT_EQ(second.dialogs.shown.size(), 1u);
  const std::string& asked = second.dialogs.shown.front();
  EXPECT_EQ(asked,
            "yesno: Communication for Bench unit is not enabled.\n\nWould you like to select a different ZR40?");
  unit->DisableCommunication();
}

}  // namespace
