/*
 * Runs the application without a screen, over fake units, scripted dialogs and a temporary
 * documents folder, and checks what it creates, lists, reports and stores. A test builds a
 * CHeadlessRun or a Devices, makes the calls the program would make, and then reads the answer
 * back from the surface, from the recorded dialogs and messages, or from the files on disk. The
 * start-up tests share the configuration folder between several runs in a row: one run must have
 * finished Shutdown before its files are examined or damaged, and the next Startup is what reads
 * them. Expected texts, ids and orders are written out in full, so a change to any of them has to
 * be made here as well.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <set>

#include <algorithm>
#include <filesystem>
#include <list>
#include <utility>
#include <vector>
#include <typeinfo>

#include <random>

#include "app/app_configuration_files.h"
#include "probes/xbp/probe_xbp_configuration.h"
#include "probes/xcp/probe_xcp_configuration.h"
#include "app/rtf_text.h"
#include "framework/veruduvizez_errors.h"
#include "app_fakes.h"
#include "dataset/artifacts_channels.h"
#include "foundation/met_file_io.h"
#include "foundation/paths.h"
#include "foundation/scripted_dialogs.h"
#include "framework/framework_fakes.h"
#include "framework/screen_registry.h"
#include "location/location_input.h"
#include "probes/probe_configuration.h"
#include "probes/probe_drop.h"
#include "probes/probe_drop_information.h"

namespace fs = std::filesystem;
using namespace app_test;

namespace {

// ---- Probe drop start errors

template <class E>
std::string TextOf() {
  // The error is made by its default constructor, so the text is what the class says when no cause
  // is passed in.
  return GetErrorText(E());
}

// The three "not found" errors read as the unknown one.
TEST(ProbeDropStartErrors, TextsAreTheSystemsOwn) {
  // The text is already computed when the table is built; the field error only labels a failing
  // row.
  struct Case {
    const char* error;
    std::string text;
    const char* expected;
  };
  // The space at the end of each text belongs to it. Texts are joined without a separator of their
  // own, so trimming one here or in the error class would run two messages together where a cause
  // stands in front.
  const Case cases[] = {
      {"cancelled", TextOf<VerudUvizez::CProbeDropCancelled>(), "Probe drop cancelled "},
      {"no units", TextOf<VerudUvizez::CNoDataAcquisitionDevicesError>(),
       "A probe drop cannot be started until at least one\ndata acquisition devices has been added to "
       "Pelagon.\n\nIn the file menu, select Configuration..., then go\nto the Data Acquisition Devices page. "},
      {"unit not found", TextOf<VerudUvizez::CDeviceNotFoundError>(), "Unknown error "},
      {"probe configuration not found", TextOf<VerudUvizez::CProbeCfgNotFoundError>(), "Unknown error "},
      {"drop configuration not found", TextOf<VerudUvizez::CProbeDropCfgNotFoundError>(), "Unknown error "},
      {"unknown", TextOf<VerudUvizez::CUnknownError>(), "Unknown error "},
      {"not started, unknown", TextOf<VerudUvizez::CProbeDropNotStartedUnknownError>(),
       "the probe drop failed to start unknown error "},
      {"not created", TextOf<VerudUvizez::CProbeDropNotCreatedError>(),
       "the probe drop failed to start could not create acquisition object "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected) << c.error;
}

// The wrapping error puts the cause's text first and its own after it: "... could not create
// acquisition object " followed by "the probe drop failed to start ". The opening words therefore
// appear twice, once from each error, and that is the expected result.
TEST(ProbeDropStartErrors, NotStartedKeepsTheCauseInFrontAndCancellationCopiesOnce) {
  VerudUvizez::CProbeDropNotCreatedError cause;
  EXPECT_EQ(GetErrorText(VerudUvizez::CProbeDropNotStartedError(cause)),
            "the probe drop failed to start could not create acquisition object the probe drop failed to start ");
  try {
    throw VerudUvizez::CProbeDropCancelled();
  } catch (const VerudUvizez::CProbeDropCancelled& cancelled) {
    // Copying a thrown error must carry the text over as it is. A copy constructor that added the
    // class's text to the copied one would give "Probe drop cancelled " twice.
    VerudUvizez::CProbeDropCancelled copy(cancelled);
    EXPECT_EQ(GetErrorText(copy), "Probe drop cancelled ");
  }
}

// ---- Data element factory

struct ArtifactCase {
  int id;
  // A reference is enough here, because the object that typeid yields lives until the program
  // ends.
  const std::type_info& type;
};

// Checks the factory from three sides: a listed id gives exactly its class, an id beside a listed
// range gives null, and two calls with one id give two objects.
TEST(DataElementFactory, EveryListedIdGivesItsClassAndOthersNothing) {
  using namespace VerudUvizez::Artifacts;
  CHeadlessRun run;
  const ArtifactCase listed[] = {
      {0, typeid(CAcquisitionTime)}, {1, typeid(CDropTime)}, {2, typeid(CUTCTime)}, {3, typeid(CDepth)},
      {4, typeid(CDepthIGOSS)}, {5, typeid(CDepthCustom)}, {6, typeid(CResistance)}, {7, typeid(CAtoDSample)},
      {9, typeid(CTemperature)}, {10, typeid(CConductivity)}, {11, typeid(CSoundVelocity)},
      {12, typeid(CSalinity)}, {13, typeid(CDensity)}, {32, typeid(CResistanceCal)}, {33, typeid(CTemperatureCal)},
      {34, typeid(CTemperatureCalAveraged)}, {4000, typeid(CTemperatureUncorrected)},
      {4001, typeid(CXCPVelocityNorthSouth)}, {4002, typeid(CXCPVelocityEastWest)},
      {4003, typeid(CXCPVelocityError)}, {4004, typeid(CXCPFallrate)}, {4005, typeid(CXCPRotation)},
      {4006, typeid(CXCPChannelPowerTemperature)}, {4007, typeid(CXCPChannelPowerEField)},
      {4008, typeid(CXCPChannelPowerHField)}, {4009, typeid(CXCPFrequencyTemperature)},
      {4010, typeid(CXCPFrequencyEField)}, {4011, typeid(CXCPFrequencyHField)},
      {4012, typeid(CXCPMeasurementPowerEField)}, {4013, typeid(CXCPMeasurementPowerHField)},
      {4014, typeid(CXCPDeviationEField)}, {4015, typeid(CXCPDeviationHField)},
      {4016, typeid(CXCPQuadratureComponentEtoH)}, {4017, typeid(CXCPRealComponentEtoH)},
      {4018, typeid(CXCPPhaseAngle)}, {4019, typeid(CXCPCorrectionPower)}, {5010, typeid(CDeceleration)},
      {5011, typeid(CVoltage)}};
  // Guards the table itself: a row lost in an edit would otherwise only make the test check less.
  EXPECT_EQ(std::size(listed), 38u);
  for (const auto& entry : listed) {
    auto artifact = run.application.CreateArtifact(entry.id);
    // This has to stop the test, since the next line dereferences the pointer.
    ASSERT_NE(artifact, nullptr) << entry.id;
    const auto& made = *artifact;
    // typeid looks at the object behind the reference, so this compares the most derived class. A
    // factory that returned a subclass or a base of the listed class would fail, which a
    // dynamic_cast would not show for a subclass.
    EXPECT_EQ(typeid(made), entry.type) << entry.id;
  }
  // Most of these ids sit right at the edge of a listed range: 8 is the gap between 7 and 9, 14
  // and 31 bound the gap from 13 to 32, 4020 follows 4019, and 5009 and 5012 enclose 5010 and
  // 5011.
  for (int id : {-1, 8, 14, 31, 35, 3999, 4020, 5009, 5012, 100000})
    EXPECT_EQ(run.application.CreateArtifact(id), nullptr) << id;
  // Both objects are held at the same time, so different addresses really mean different objects
  // and not one address used again after a release.
  auto first = run.application.CreateArtifact(34);
  auto second = run.application.CreateArtifact(34);
  EXPECT_NE(first.get(), second.get());
  // The averaged class is a CTemperature by inheritance while the plain calibrated one of id 33 is
  // not, so code that searches for temperatures by cast finds the first and passes over the
  // second.
  EXPECT_NE(dynamic_cast<CTemperature*>(first.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CTemperature*>(run.application.CreateArtifact(33).get()), nullptr);
}

// ---- Surface and identity

TEST(ApplicationSurface, IdentityAndDeviceListGetters) {
  // Besides the fixed texts, this pins that the differently typed getters for the list of units
  // all lead to one object.
  CHeadlessRun run;
  auto& app = run.application;
  EXPECT_EQ(app.GetApplicationName(), "Pelagon");
  EXPECT_EQ(app.GetVersion(), "7.5.0");
  EXPECT_EQ(app.GetBuild(), "0");
  EXPECT_EQ(app.GetManualFile(), "pelagonmanual.pdf");
  EXPECT_EQ(app.GetExportStatementFile(), GetProgramFolder() + "exportstatement.rtf");
  EXPECT_EQ(app.GetLicenceDocumentFile(), GetProgramFolder() + "license.rtf");
  // Only the form of the part number is fixed: six characters, none of them outside 0 to 9.
  EXPECT_EQ(app.GetPartNumber().size(), 6u);
  EXPECT_EQ(app.GetPartNumber().find_first_not_of("0123456789"), std::string::npos);
  EXPECT_FALSE(app.GetContactInfo().empty());
  EXPECT_FALSE(app.GetWebsite().empty());
  EXPECT_FALSE(app.GetCopyright().empty());
  EXPECT_EQ(app.GetCaption(), "Pelagon");
  EXPECT_EQ(app.GetIconName(), "VERUDUVIZEZICON");
  EXPECT_EQ(app.CreateFrame(), nullptr);
  void* list = app.GetDataAcquisitionDeviceStore();
  // Both sides are compared as plain addresses, without the adjustment the compiler makes between
  // base and derived pointers. A getter whose pointer was shifted to another base part of the
  // object would fail here even though it belonged to the same list.
  EXPECT_EQ(static_cast<void*>(app.GetDataAcquisitionDeviceSet()), list);
  // This getter returns an interface, so the cast goes back to the implementing class before the
  // pointers are compared.
  EXPECT_EQ(dynamic_cast<CVerudUvizezDataAcquisitionDevicesImpl*>(app.GetDataAcquisitionDevices()),
            app.GetDataAcquisitionDeviceStore());
  EXPECT_EQ(app.GetDataAcquisitionDevices(), app.GetDataAcquisitionDeviceList());
  EXPECT_EQ(app.GetDisplayEnvironment(), &run.environment);
}

// The view is attached and the application added as root before RefreshNavigator, and only then is
// the tree model read.
TEST(ApplicationSurface, NavigatorShowsTheManagersUnderPelagonInOrder) {
  CHeadlessRun run;
  CNavigatorTreeView view;
  run.navigator.SetTreeView(&view);
  run.navigator.AddRoot(&run.application);
  run.application.RefreshNavigator();
  CTreeviewNavigator* tree = run.navigator.GetTreeModel();
  // Node 0 is the parent of the top-level nodes, so one child here means that the application is
  // the only root.
  ASSERT_EQ(tree->ChildCount(0), 1);
  const int root = tree->ChildAt(0, 0);
  EXPECT_EQ(tree->TextOf(root), "Pelagon");
  std::vector<std::string> children;
  for (int row = 0; row < tree->ChildCount(root); ++row) children.push_back(tree->TextOf(tree->ChildAt(root, row)));
  EXPECT_EQ(children, (std::vector<std::string>{"Probe Drops", "Displays", "Messaging", "Location Input",
                                                "Data Acquisition Devices"}));
  // The composition root names the two managers whose node text is their name, and no other.
  EXPECT_EQ(run.application.GetDisplayManager()->GetName(), "Displays");
  EXPECT_EQ(run.application.GetMessagingManager()->GetName(), "Messaging");
  // The node of the drops reads "Probe Drops" although their name is empty, so that text does not
  // come from GetName, unlike those of the two managers above.
  EXPECT_EQ(run.application.GetProbeDropDataSets().GetName(), "");
}

// ---- The order of the lists the operator picks from

// Collects what a "New" dialog is given, in order.
class CNewDialogList : public CNewElementDialog {
 public:
  // Keeps duplicates and the order of arrival, since the order is what the test compares.
  void AddType(const std::string& name, int kindId) override { types.emplace_back(name, kindId); }
  // Answers as a dialog that was not accepted. The tests only let GetTypes fill it and never go on
  // to create an element.
  bool Execute() override { return false; }
  std::string GetName() const override { return {}; }
  int GetSelectedType() const override { return 9999999; }
  std::vector<std::pair<std::string, int>> types;
};

// The built-in probe configurations and the messaging service types come in one fixed order wherever they are
// listed: the air-launched models last, so that a hurried pick next to a sea model does not choose one; the
// probe list of the toolbar and the drop configuration, the probe "New" dialog and the messaging "New" dialog.
TEST(ApplicationLists, BuiltInProbesAndServiceTypesComeInTheirOrder) {
  CHeadlessRun run;
  auto& app = run.application;
  // The built-ins are not there after construction alone; this call has to come before any of the
  // lists is read.
  app.CreateBuiltInProbeConfigurations();
  std::list<std::string> names;
  app.GetProbeConfigurationNames(names);
  CNewDialogList probeTypes;
  app.GetProbeConfigurationManager()->GetTypes(probeTypes);
  std::vector<std::string> probeTypeNames;
  // The dialog receives a description and an id, not the configuration's name. Going from the id
  // back to the built-in lets one expected list serve both probe lists, and also proves that each
  // offered id can be found. An id without a built-in becomes a readable entry in the failure text
  // instead of a null access.
  for (const auto& [description, id] : probeTypes.types) {
    auto builtIn = app.GetProbeConfigurationManager()->FindByTypeId(id);
    probeTypeNames.push_back(builtIn ? builtIn->GetName() : "no built-in of id " + std::to_string(id));
  }
  CNewDialogList serviceTypes;
  app.GetMessagingManager()->GetTypes(serviceTypes);
  std::vector<std::string> serviceTypeNames;
  // The id is put in front of the name, so the comparison covers order, id and text together: 6002
  // with "NMEA 0183" becomes "6002 NMEA 0183".
  for (const auto& [name, id] : serviceTypes.types) serviceTypeNames.push_back(std::to_string(id) + " " + name);

  const std::vector<std::string> probes = {
      "T4", "T5", "T5/20", "T6", "T7", "T10", "T11", "Grey Kelp", "Enhanced Grey Kelp", "Low Tide", "XCTD-01",
      "XCTD-01 (Test Device)", "XCTD-02", "XCTD-03", "XSV-01", "XSV-02", "XSV-03", "XBP", "XCP",
      "AXCP (Air-launched)", "AXBT (Air-launched)", "AXCTD-01 (Air-launched)"};
  const std::vector<std::string> services = {"10000 WMO BUFR XBT Profile (FXY 3-15-004)",
                                             "10100 WMO FM63-X / FM63-XI (JJYY/JJVV)  Message",
                                             "6000 Velqaris Interface Design Specification v1.0",
                                             "6001 ZR6 RS-232C External Interface",
                                             "6002 NMEA 0183",
                                             "6003 Pelagon Standard ASCII Transmission",
                                             "7002 Pelagon 2.x Export Data Format (.edf)",
                                             "8000 Pelagon 3.x Export Data Format (.edf)",
                                             "9000 ZR12a 4.x .dta file format",
                                             "6004 Pelagon Standard Binary",
                                             "6005 Pelagon Host Remote Protcol",
                                             "6006 SEAS2000 XBT Profile Format",
                                             "6007 SEAS2000 Binary XBT Profile Format Type 1",
                                             "6008 SEAS2000 Binary XBT Profile Format Type 2"};
  struct Case {
    const char* list;
    std::vector<std::string> shown;
    // Refers to the local lists above, which outlive the table; a temporary list must not be bound
    // here through a longer-lived Case.
    const std::vector<std::string>& expected;
  };
  const Case cases[] = {
      {"probe configuration names", {names.begin(), names.end()}, probes},
      {"probe configuration New dialog", probeTypeNames, probes},
      {"messaging New dialog", serviceTypeNames, services},
  };
  for (const Case& c : cases) EXPECT_EQ(c.shown, c.expected) << c.list;
}

// Each built-in writes its configuration files under the extension by which they are recognised on loading,
// so a stored configuration of any probe type is read back.
TEST(ApplicationLists, EveryBuiltInWritesUnderTheExtensionItRecognises) {
  CHeadlessRun run;
  run.application.CreateBuiltInProbeConfigurations();
  for (const auto& builtIn : run.application.GetProbeConfigurationManager()->GetBuiltInConfigurations()) {
    SCOPED_TRACE(builtIn->GetName());
    // The manager's own file is probeconfig.cfg, so an element file ending in .cfg could not be
    // told from it by its extension.
    EXPECT_NE(builtIn->GetFileExtension(), ".cfg");
    EXPECT_EQ(builtIn->GetFileExtension(), builtIn->GetProbeFileExtension());
    // Writing and recognising are separate methods of a configuration. If they disagreed, a file
    // would be saved and then passed over at the next start.
    EXPECT_TRUE(builtIn->HandlesFileExtension(builtIn->GetFileExtension()));
  }
}

// A stored drop finds its probe configuration by type id: each built-in has its own positive one, and the
// search gives the built-in of that very type (the test device's, not the XCTD-01 it derives from).
TEST(ApplicationLists, EveryBuiltInHasItsOwnTypeId) {
  CHeadlessRun run;
  run.application.CreateBuiltInProbeConfigurations();
  CProbeConfigurationManager& manager = *run.application.GetProbeConfigurationManager();
  std::set<int> ids;
  for (const auto& builtIn : manager.GetBuiltInConfigurations()) {
    SCOPED_TRACE(builtIn->GetName());
    const int id = builtIn->GetProbeTypeId();
    EXPECT_GT(id, 0);
    // insert reports false in second when the id is already in the set, so a duplicate fails at
    // the configuration that repeats it and the trace names it.
    EXPECT_TRUE(ids.insert(id).second) << id;
    // Compares the shared pointers, so the search must return this very object and not another one
    // of the same type.
    EXPECT_EQ(manager.FindByTypeId(id), builtIn);
  }
  // The same number of names stands in the expected order of the probe lists; a new built-in has
  // to be added to both.
  EXPECT_EQ(ids.size(), 22u);
}

// Every family's stored drop hands out the same configuration, processing and information in its read-only
// form as in its modifying one: a family that answered the read-only form with objects of its own would have
// its attributes and names read from something its edits and records never reach.
TEST(ApplicationLists, EveryBuiltInsStoredDropHandsOutItsOwnObjectsInBothForms) {
  CHeadlessRun run;
  auto& app = run.application;
  app.CreateBuiltInProbeConfigurations();
  const auto& builtIns = app.GetProbeConfigurationManager()->GetBuiltInConfigurations();
  // Without this an empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(builtIns.empty());
  for (const auto& builtIn : builtIns) {
    SCOPED_TRACE(builtIn->GetName());
    std::shared_ptr<CProbeDrop> drop = builtIn->CreateProbeDrop(&app);
    ASSERT_TRUE(drop);
    // Calls through this const reference pick the const overloads, while calls through drop pick
    // the modifying ones.
    const CProbeDrop& readOnly = *drop;
    // Addresses are compared, not contents: a family that returned an equal copy from one of the
    // two forms would pass a comparison of values but lose later edits.
    EXPECT_EQ(&readOnly.GetProbeConfiguration(), &drop->GetProbeConfiguration());
    EXPECT_EQ(&readOnly.GetProcessing(), &drop->GetProcessing());
    EXPECT_EQ(&readOnly.GetInformation(), &drop->GetInformation());
    EXPECT_EQ(readOnly.GetProbeConfiguration().GetName(), builtIn->GetName());
    // An edit through the modifying form is what the read-only form then shows.
    drop->GetInformation().SetProbeSerialNumber("424242");
    EXPECT_EQ(readOnly.GetInformation().GetProbeSerialNumber(), "424242");
    // The drop's default name follows the serial number, so the edit has to reach this as well.
    EXPECT_EQ(drop->GetDefaultName(), "424242");
  }
}

// The built-ins are all made before the first is added to the manager (a failure while making them must leave
// the manager with none, not with a part of the list), so their run-time ids follow the order they are made
// in, which is not the order of the list.
TEST(ApplicationLists, BuiltInProbesAreAllMadeInTheirOwnOrderBeforeAnyIsAdded) {
  CHeadlessRun run;
  auto& app = run.application;
  app.CreateBuiltInProbeConfigurations();
  // The id comes first in the pair because sorting pairs compares the first member before the
  // second; the sort thus restores the order of creation from the run-time ids.
  std::vector<std::pair<std::int32_t, std::string>> byId;
  for (const auto& builtIn : app.GetProbeConfigurationManager()->GetBuiltInConfigurations())
    byId.emplace_back(builtIn->GetId(), builtIn->GetName());
  std::sort(byId.begin(), byId.end());
  std::vector<std::string> created;
  for (const auto& [id, name] : byId) created.push_back(name);
  // AXBT stands eighth here, directly after T11, but next to last in the list the operator sees.
  // The two orders are kept apart on purpose, and a change to one need not touch the other.
  const std::vector<std::string> expected = {
      "T4", "T5", "T5/20", "T6", "T7", "T10", "T11", "AXBT (Air-launched)", "Grey Kelp", "Enhanced Grey Kelp",
      "Low Tide", "XCTD-01", "XCTD-01 (Test Device)", "AXCTD-01 (Air-launched)", "XCTD-02", "XCTD-03", "XSV-01",
      "XSV-02", "XSV-03", "XCP", "AXCP (Air-launched)", "XBP"};
  EXPECT_EQ(created, expected);
}

// The built-ins' names come from the builder: the classes themselves give none.
TEST(ApplicationLists, TheClassesOfTheBuiltInsGiveNoNameOfTheirOwn) {
  // The objects are made directly, without going through CreateBuiltInProbeConfigurations, so a
  // name found here could only come from the constructor.
  const std::vector<std::pair<const char*, std::shared_ptr<CProbeConfiguration>>> cases = {
      {"XCP", std::make_shared<CXCPProbeConfigurationSea>()},
      {"AXCP", std::make_shared<CXCPProbeConfigurationAir>()},
      {"XBP", std::make_shared<CXBPProbeConfiguration>()}};
  for (const auto& [label, configuration] : cases) EXPECT_EQ(configuration->GetName(), "") << label;
}

// ---- Drops in progress and drop commands

TEST(ApplicationDrops, InProgressOnlyWhileALiveDropIsActive) {
  // Follows one list of drops through four states: empty, holding a stored drop, holding an active
  // live drop as well, and the same list after the acquisition has stopped.
  CHeadlessRun run;
  auto& app = run.application;
  EXPECT_FALSE(app.IsProbeDropInProgress());
  // A stored drop has no acquisition part, so it must be passed over and not counted as running.
  app.GetProbeDropDataSets().AddElement(std::make_shared<CFakeDrop>("stored"));
  EXPECT_FALSE(app.IsProbeDropInProgress());
  // The pointer is kept so that the test can change the state of the very object the application
  // holds.
  auto live = std::make_shared<CFakeLiveDrop>("live");
  app.GetProbeDropDataSets().AddElement(live);
  EXPECT_TRUE(app.IsProbeDropInProgress());
  // The drop stays in the list; the answer has to come from asking it again, not from its presence
  // or from a remembered value.
  live->active = false;
  EXPECT_FALSE(app.IsProbeDropInProgress());
}

TEST(ApplicationDrops, StartsRaiseTheStartErrors) {
  CHeadlessRun run;
  auto& app = run.application;
  // Start errors arrive as a thrown shared pointer to CError. The handler matches exactly that
  // type: a shared pointer to a derived class would go past it, since such pointers are not
  // related by inheritance, and so does a cancellation, which is thrown as a plain object.
  auto textOf = [](auto&& start) {
    try {
      start();
    } catch (const std::shared_ptr<CError>& error) {
      return GetErrorText(*error);
    }
    return std::string("nothing raised");
  };
  // The list of units is still empty, and that is reported before any question about the
  // configuration comes up.
  EXPECT_EQ(textOf([&] { app.NewProbeDrop(true); }), GetErrorText(VerudUvizez::CNoDataAcquisitionDevicesError()));
  app.GetDataAcquisitionDeviceStore()->GetManager().AddElement(std::make_shared<CFakeUnit>("Unit"));
  // The operator cancels the new drop configuration: nothing is shown.
  EXPECT_THROW(app.NewProbeDrop(true), VerudUvizez::CProbeDropCancelled);
  // A configuration whose probe configuration does not exist.
  run.environment.editAnswers = {true};
  const std::string noProbe = GetErrorText(VerudUvizez::CProbeCfgNotFoundError());
  EXPECT_EQ(textOf([&] { app.NewProbeDrop(true); }), noProbe);
  EXPECT_EQ(run.environment.questions.back(), "Would you like to save this probe drop configuration?");
  // No built-ins were created in this run, so the name T7 leads to nothing although it is the name
  // of a built-in.
  EXPECT_EQ(textOf([&] { app.StartProbeDrop("T7", "Unit", false); }), noProbe);
}

// The first three calls must stay silent: no argument at all, a path that does not exist, and a
// path that exists but is a folder.
TEST(ApplicationDrops, CommandLineFileOpensOnlyAnExistingFile) {
  CHeadlessRun run;
  pelagon_test::CScriptedDialogs dialogs;
  const std::string folder = pelagon_test::MakeTempDir("cmd");
  const std::string file = folder + "/drop.edf";
  WriteFile(file, "x");
  run.application.OpenCommandLineFile({});
  run.application.OpenCommandLineFile({folder + "/missing.edf"});
  run.application.OpenCommandLineFile({folder});
  EXPECT_TRUE(dialogs.shown.empty());
  // Only the first argument is tried. Its single byte is no readable drop, so the one error
  // message is the sign that the file was really opened.
  run.application.OpenCommandLineFile({file, folder + "/other"});
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // rfind with start 0 can match only at the beginning, so this is a test for a prefix; the reason
  // that follows the path is left open.
  EXPECT_EQ(dialogs.shown[0].rfind("message: Error reading file: \n\n" + file, 0), 0u);
}

// ---- Start-up and shut-down over the configuration folder

const char* const kManagerFiles[] = {"probeconfig/probeconfig.cfg", "probedropconfig/probedropconfig.cfg",
                                     "displays/displays.cfg", "messaging/messaging.cfg", "zr40/zr40.cfg",
                                     "locationinput.cfg"};

TEST(StartupShutdown, FirstRunCreatesTheFoldersAndExitWritesEveryFile) {
  const std::string config = UseFreshDocumentsFolder();
  // A folder left from earlier would make this a later run, and the creation of the folders would
  // go unchecked.
  ASSERT_FALSE(fs::exists(config));
  {
    // The block ends the run before the files are read below.
    CHeadlessRun run;
    run.application.Startup();
    for (const char* folder : {"probeconfig", "probedropconfig", "displays", "messaging", "zr40"})
      EXPECT_TRUE(fs::is_directory(config + folder)) << folder;
    // The display and messaging managers write their (default) set at once.
    EXPECT_TRUE(fs::exists(config + "displays/displays.cfg"));
    EXPECT_TRUE(fs::exists(config + "messaging/messaging.cfg"));
    // These two files must not appear before exit, so finding them afterwards shows that Shutdown
    // wrote them.
    EXPECT_FALSE(fs::exists(config + "probeconfig/probeconfig.cfg"));
    EXPECT_FALSE(fs::exists(config + "locationinput.cfg"));
    // Shutdown has to create the folder again before writing into it; otherwise this manager's
    // file would be absent from the check below.
    fs::remove_all(config + "probedropconfig");  // deleted while the program runs
    run.application.Shutdown();
    EXPECT_TRUE(run.environment.messages.empty());
  }
  for (const char* file : kManagerFiles) {
    const std::string bytes = ReadFile(config + file);
    EXPECT_EQ(bytes.rfind("<TNX>SYSELMNTNM", 0), 0u) << file;
  }
  EXPECT_NE(ReadFile(config + "displays/displays.cfg").find("Displays"), std::string::npos);
  EXPECT_NE(ReadFile(config + "messaging/messaging.cfg").find("Messaging"), std::string::npos);
  // The record for the default element is present even though no default was chosen in this run.
  EXPECT_NE(ReadFile(config + "displays/displays.cfg").find("SYSEMANDEF"), std::string::npos);
}

// The names of the files that came to stand in the folder (whole-file writes land by a rename), in order.
std::vector<std::string> FilesLandedIn(int watch) {
  std::vector<std::string> names;
  // The kernel writes whole event structures into this buffer, so it needs their alignment for the
  // cast below to be valid.
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t n = ::read(watch, buffer, sizeof buffer);
    // An empty queue makes the read return -1 on a non-blocking descriptor, which is the normal
    // way out of the loop.
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // An event about the watched folder itself carries no name and has length 0; reading its
      // name would run into the next event.
      if (event->len != 0 && (event->mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) != 0) {
        const std::string name = event->name;
        // One file can raise several events, for example by being written twice; keeping the first
        // keeps the order in which files came into being.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
      }
      // The length counts the padding after the name too, so it is not the length of the text. For
      // displays.cfg, 12 characters and a null are padded to 16; with the 16 bytes of the fixed
      // part the next event starts 32 bytes on.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return names;
}

// A sub-folder with no elements gets its default set, written manager file first, then each element's file.
TEST(StartupShutdown, DefaultSetsWriteTheManagerFileBeforeTheElements) {
  const std::string config = UseFreshDocumentsFolder();
  for (const char* folder : {"displays", "messaging"}) {
    SCOPED_TRACE(folder);
    // Removes what the previous round created, so that each round has just the one, empty
    // sub-folder.
    fs::remove_all(config);
    fs::create_directories(config + folder);
    // The folder must exist before it can be watched, and the watch must stand before Startup, or
    // the first writes would be missed. The kernel keeps the events until they are read after
    // Startup.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, (config + folder).c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    CHeadlessRun run;
    run.application.Startup();
    std::vector<std::string> landed = FilesLandedIn(watch);
    ::close(watch);
    // Whole-file writes go through a temporary file with ".~" in its name. Closing that file
    // raises an event too, and it would come before the name it is renamed to.
    landed.erase(std::remove_if(landed.begin(), landed.end(),
                                [](const std::string& name) { return name.find(".~") != std::string::npos; }),
                 landed.end());
    // At least the manager's file and one element; with the manager's file alone the order would
    // say nothing.
    ASSERT_GE(landed.size(), 2u);
    EXPECT_EQ(landed.front(), std::string(folder) + ".cfg");
  }
}

// Changes settings in a first run, adds more by hand to its files, and follows both through a
// second load and save.
TEST(StartupShutdown, SecondRunLoadsWhatTheFirstSaved) {
  const std::string config = UseFreshDocumentsFolder();
  {
    CHeadlessRun run;
    run.application.Startup();
    run.application.GetLocationInput()->SetUDPInput();
    run.application.GetLocationInput()->EnableRMC();
    run.application.Shutdown();
  }
  // Settings that only a load can carry over: a default element name in each manager's file.
  for (const char* file : {"probeconfig/probeconfig.cfg", "displays/displays.cfg", "zr40/zr40.cfg"}) {
    std::ostringstream stream;
    MetFileIO::WriteElement<std::string>(stream, "Stored Default", "SYSEMANDEF");
    // The old bytes are read completely before WriteFile opens the same path and empties it. The
    // new record goes to the end: where the file already has a SYSEMANDEF record, the later one
    // has to win.
    WriteFile(config + file, ReadFile(config + file) + stream.str());
  }
  CHeadlessRun second;
  second.application.Startup();
  std::string name;
  second.application.GetDefaultProbeConfigurationName(name);
  EXPECT_EQ(name, "Stored Default");
  second.application.GetDefaultDataAcquisitionDeviceName(name);
  EXPECT_EQ(name, "Stored Default");
  // The first run set these through the surface, so they test saving and loading together, unlike
  // the names added by hand.
  EXPECT_TRUE(second.application.GetLocationInput()->IsUDPInput()) << "locationinput.cfg";
  EXPECT_TRUE(second.application.GetLocationInput()->IsRMCEnabled());
  second.application.Shutdown();
  for (const char* file : {"probeconfig/probeconfig.cfg", "displays/displays.cfg", "zr40/zr40.cfg"}) {
    std::string bytes = ReadFile(config + file);
    EXPECT_NE(bytes.find("Stored Default"), std::string::npos) << file;
    // The first and the last place of the text are the same, so it occurs once. Records read from
    // the file must be replaced on saving, not carried along beside new ones, or the file would
    // grow with every run.
    EXPECT_EQ(bytes.find("Stored Default"), bytes.rfind("Stored Default")) << file << ": written once";
  }
}

TEST(StartupShutdown, UnreadableManagerFilesDoNotStopTheStart) {
  const std::string config = UseFreshDocumentsFolder();
  fs::create_directories(config + "displays");
  fs::create_directories(config + "zr40");
  // The length is given because the text starts with a null, at which a plain C string would end.
  // The 15 bytes of the literal and its closing null make 16.
  WriteFile(config + "displays/displays.cfg", std::string("\x00\xff<TNX>SYSELMNT", 16));
  // The file stops right after the tag and four bytes that, read in little-endian order, make
  // 2147483647. A reader that took this for a size without comparing it with what is left would
  // ask for about 2 GB.
  WriteFile(config + "zr40/zr40.cfg", "<TNX>SYSEMANDEF\xff\xff\xff\x7f");
  WriteFile(config + "locationinput.cfg", "garbage");
  CHeadlessRun run;
  run.application.Startup();
  run.application.Shutdown();
  // A bad file of one manager must not keep another from writing its default set.
  EXPECT_TRUE(fs::exists(config + "messaging/messaging.cfg"));
  EXPECT_EQ(ReadFile(config + "locationinput.cfg").rfind("<TNX>SYSELMNTNM", 0), 0u);
}

// A settings file damaged or cut off (a manager's file cut in half, junk inside one, an element file with junk
// in it) is told once at start-up and read not at all: it is kept beside, under its name with ".damaged", the
// settings it held start from their defaults, and exit writes a sound file in its place without touching it.
TEST(StartupShutdown, DamagedSettingsFilesAreToldOnceKeptAsideAndNotWrittenBack) {
  // The first run only provides sound files to damage. The second has to report and set aside each
  // damaged one, and the third has to start without a message.
  const std::string config = UseFreshDocumentsFolder();
  {
    CHeadlessRun run;
    run.application.Startup();
    run.application.Shutdown();
  }
  std::string element;
  // A directory iterator gives no fixed order, so the smallest path is chosen; the same element
  // file is then damaged every time.
  for (const auto& entry : fs::directory_iterator(config + "messaging"))
    if (entry.path().filename() != "messaging.cfg" && (element.empty() || entry.path().string() < element))
      element = entry.path().string();
  ASSERT_FALSE(element.empty());
  // The length is needed because of the null near the end. The junk also contains a record's
  // opening mark, so skipping ahead to the next such mark would not lead back to sound data.
  const std::string junk("\x13\x99<TNX>\xfe\x01garbage\x00\x7f", 18);
  // Puts the junk in the middle and keeps all original bytes: a file of 10 bytes becomes 5 + 18 +
  // 5 = 28.
  auto withJunk = [&](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2) + junk + bytes.substr(bytes.size() / 2); };
  struct Damage {
    std::string path;
    std::string bytes;
  };
  const std::string displays = ReadFile(config + "displays/displays.cfg");
  // All damaged contents are computed from the sound files before the loop below overwrites the
  // first of them. The displays file stands first, and the first message is expected to be about
  // it.
  const Damage damaged[] = {
      {config + "displays/displays.cfg", displays.substr(0, displays.size() / 2)},
      {config + "messaging/messaging.cfg", withJunk(ReadFile(config + "messaging/messaging.cfg"))},
      {element, withJunk(ReadFile(element))},
      {config + "locationinput.cfg", ReadFile(config + "locationinput.cfg") + "\x01\x02"},
  };
  for (const Damage& d : damaged) WriteFile(d.path, d.bytes);
  {
    CHeadlessRun run;
    run.application.Startup();
    // One message for each damaged file and none besides. It has to stop the test on failure,
    // because the first message is indexed further down.
    ASSERT_EQ(run.environment.messages.size(), std::size(damaged));
    for (const Damage& d : damaged) {
      SCOPED_TRACE(d.path);
      const auto told = std::count_if(run.environment.messages.begin(), run.environment.messages.end(),
                                      [&](const std::string& m) { return m.find(d.path + " could not") != std::string::npos; });
      EXPECT_EQ(told, 1);
      // The file set aside must hold the damaged bytes unchanged, so that nothing the user had in
      // it is lost.
      EXPECT_EQ(ReadFile(d.path + ".damaged"), d.bytes);
    }
    EXPECT_NE(run.environment.messages[0].find("kept as displays.cfg.damaged"), std::string::npos)
        << run.environment.messages[0];
    // Nothing of a damaged file reaches the managers: every name in the order is one of their elements.
    for (const std::string& name : run.application.GetMessagingManager()->GetDisplayOrder())
      EXPECT_TRUE(run.application.GetMessagingManager()->NameExists(name)) << name;
    run.application.Shutdown();
  }
  for (const Damage& d : damaged) {
    SCOPED_TRACE(d.path);
    // Checked again after Shutdown: saving must not replace the copy with the defaults now in use.
    EXPECT_EQ(ReadFile(d.path + ".damaged"), d.bytes);
    if (d.path == element) continue;  // an element left out has no file written for it
    std::string fault;
    EXPECT_TRUE(MetFileIO::CheckRecords(ReadFile(d.path), fault)) << fault;
  }
  CHeadlessRun third;
  third.application.Startup();
  // The text after the check is evaluated only when the check fails, so the index is not used on
  // an empty list.
  EXPECT_TRUE(third.environment.messages.empty()) << third.environment.messages[0];
}

// Whole records whose text was damaged: a name in the stored order that no element takes is not written back.
TEST(StartupShutdown, AStoredOrderNameOfNoElementIsNotWrittenBack) {
  const std::string config = UseFreshDocumentsFolder();
  {
    CHeadlessRun run;
    run.application.Startup();
    run.application.Shutdown();
  }
  std::ostringstream stream;
  MetFileIO::WriteElementList(stream, std::list<std::string>{"\x8f\x01 garbage name"}, "DSPLYORDER");
  // This file passes as whole records, so the check for damage does not catch it; the name has to
  // be dropped by comparing it with the elements that were loaded.
  WriteFile(config + "messaging/messaging.cfg", ReadFile(config + "messaging/messaging.cfg") + stream.str());
  CHeadlessRun run;
  run.application.Startup();
  for (const std::string& name : run.application.GetMessagingManager()->GetDisplayOrder())
    EXPECT_TRUE(run.application.GetMessagingManager()->NameExists(name)) << name;
  // Makes sure that the loop above had names to check and that the unknown name did not cost the
  // rest of the order.
  EXPECT_FALSE(run.application.GetMessagingManager()->GetDisplayOrder().empty());
  run.application.Shutdown();
  // Only the printable part is searched for, which also finds the name if its leading bytes were
  // changed on the way.
  EXPECT_EQ(ReadFile(config + "messaging/messaging.cfg").find("garbage name"), std::string::npos);
}

// ---- Element files: one damaged file is reported and left out

class CThrowingElement : public CTestElement {
 public:
  // The base reads first, since the value that decides about the failure comes from the file. 666
  // is merely the mark these tests use for an element whose reading fails.
  void ReadFrom(std::istream& stream) override {
    CTestElement::ReadFrom(stream);
    if (value == 666) ThrowError<CFileNoOpenError>("bad element");
  }
};

class CThrowingManager : public CTestManager {
 public:
  std::shared_ptr<CTestElement> NewElementFromFile(std::string path) override {
    // The base manager decides by the path whether the file is its kind. Its element serves only
    // as a yes or no and is dropped; null is passed on, so foreign files stay ignored.
    return CTestManager::NewElementFromFile(path) ? std::make_shared<CThrowingElement>() : nullptr;
  }
};

// A failed ASSERT leaves only this helper, not the calling test, and it can be used here only
// because the function returns nothing.
void WriteElementFile(const std::string& path, int value) {
  CTestElement element("x");
  element.value = value;
  ASSERT_TRUE(WriteSystemElementFile(element, path));
}

// Covers four outcomes in one folder: loaded, read but without a record the element takes, failing
// while being read, and damaged. A file of another kind is neither loaded nor reported.
TEST(ElementFiles, DamagedAndFailingFilesAreReportedAndSkipped) {
  const std::string folder = pelagon_test::MakeTempDir("elements") + "/";
  WriteElementFile(folder + "Alpha.testelem", 1);
  // The length keeps the null bytes inside: 5 for the opening mark, 10 for the tag, 4 bytes of
  // number and 1 of content make 20.
  WriteFile(folder + "Bravo.testelem", std::string("<TNX>NOBODYS___\x01\x00\x00\x00x", 20));  // none taken
  WriteFile(folder + "Echo.testelem", "not a settings file");
  WriteElementFile(folder + "Charlie.testelem", 666);
  WriteElementFile(folder + "Delta.testelem", 4);
  WriteFile(folder + "notes.txt", "other kind");
  CThrowingManager manager;
  manager.SetConfigurationFolder(folder);
  std::vector<std::string> reported;
  LoadElementFiles(manager, [&](const std::string& path, const std::string& reason) {
    reported.push_back(GetFileNameOfPath(path) + ": " + reason);
  });
  // The elements were saved under the name "x", so these names come from the file names. Delta
  // comes after the failing files in the alphabet, which shows that loading goes on after a
  // failure.
  EXPECT_EQ(manager.Names(), (std::vector<std::string>{"Alpha", "Delta"}));
  // Echo was written before Charlie but is reported after it: the files are handled in the order
  // of their names, not of their creation.
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(reported[0], std::string("Bravo.testelem: ") + kUnreadableElementFile);
  EXPECT_EQ(reported[1].rfind("Charlie.testelem: ", 0), 0u);
  EXPECT_NE(reported[1].find("bad element"), std::string::npos);
  // Only this file is not made of records at all, so it is reported as damaged from byte 0 and set
  // aside.
  EXPECT_EQ(reported[2], "Echo.testelem: The file is damaged: the bytes at byte 0 are no record. It is kept as "
                         "Echo.testelem.damaged; its settings start from their defaults.");
  EXPECT_TRUE(fs::exists(folder + "Echo.testelem.damaged"));
  EXPECT_EQ(manager.FindByName("Delta")->value, 4);
  // Skipped files leave no gap and no name behind in the display order either.
  EXPECT_EQ(manager.Order(), (std::vector<std::string>{"Alpha", "Delta"}));
}

// ---- Export statement text

TEST(RtfText, AnyInputGivesAText) {
  // The fixed seed gives the same documents in every run, so a failure can be repeated.
  std::mt19937 random(20261216);
  const std::string pieces[] = {"{", "}", "\\", "\\'", "\\'e", "\\'9z", "\\par ", "\\*", "\\fonttbl",
                                "\\b0", "\\-", "x", "\\", "\\u8364?", "\r\n"};
  for (int round = 0; round < 2000; ++round) {
    std::string document = "{\\rtf1";
    const int count = static_cast<int>(random() % 40);
    // The pieces are mostly broken on purpose: unmatched braces, escapes with one or no valid hex
    // digit, and a lone backslash that can end the document. From 0 to 39 of them are joined.
    for (int i = 0; i < count; ++i) document += pieces[random() % std::size(pieces)];
    const std::string text = RtfToPlainText(document);
    // For random input only two things are required: the conversion returns, and it never makes
    // the text longer than the document.
    EXPECT_LE(text.size(), document.size());
  }
  // Input without the RTF opening is handed back as it is, line break included.
  EXPECT_EQ(RtfToPlainText("plain text\nsecond"), "plain text\nsecond");
  EXPECT_FALSE(HasMoreThanOneCharacter(""));
  // The line break does not count as a character here, while in "X\nY" the two letters on either
  // side of it do.
  EXPECT_FALSE(HasMoreThanOneCharacter("X\n"));
  EXPECT_TRUE(HasMoreThanOneCharacter("XY"));
  EXPECT_TRUE(HasMoreThanOneCharacter("X\nY"));
}

// ---- Data acquisition devices

TEST(DataAcquisitionDevices, NamesIdentityAndStatus) {
  Devices d;
  std::list<std::string> names{"kept"};
  d.list.GetDeviceNames(names);
  // Names are added to the list the caller passes in and what it held stays; with no units nothing
  // changes.
  EXPECT_EQ(names, std::list<std::string>{"kept"});
  int status = 9;
  EXPECT_FALSE(d.list.GetDeviceStatus("none", status));
  // The 9 set before is overwritten with 0 even though the call fails, so a caller never goes on
  // with an old status.
  EXPECT_EQ(status, 0);
  auto unit = d.Add("B");
  d.Add("A");
  d.list.GetDeviceNames(names);
  // B was added before A, so the names come sorted behind those already in the list.
  EXPECT_EQ(names, (std::list<std::string>{"kept", "A", "B"}));
  EXPECT_FALSE(d.list.SetDefaultDeviceName("C"));
  EXPECT_TRUE(d.list.SetDefaultDeviceName("B"));
  std::string text, part, serial;
  ASSERT_TRUE(d.list.GetDeviceIdentity("B", text, part, serial));
  EXPECT_EQ(text + "|" + part + "|" + serial, "ZR40 Test Unit|123456|000042");
  struct Case {
    bool enabled, established, busy, program, firmware;
    int status;
    // Stands last with a default, so only the row that needs an unread identity has to mention it.
    bool identityRead = true;
  };
  // The rows fix which state wins when several apply. No communication gives 1 even with a busy
  // unit, busy gives 2 even with the switch at Program and old firmware, either of those two gives
  // 3, and only a unit with none of these gives 4.
  const Case cases[] = {{false, true, false, false, true, 1}, {true, false, true, true, false, 1},
                        {true, true, true, true, false, 2},   {true, true, false, true, true, 3},
                        {true, true, false, false, false, 3}, {true, true, false, false, true, 4},
                        // Answering, but not with who it is: not ready, whatever else it reports.
                        {true, true, false, false, true, 1, false}};
  for (const Case& c : cases) {
    unit->enabled = c.enabled;
    unit->established = c.established;
    unit->identityRead = c.identityRead;
    unit->busy = c.busy;
    // The fake counts down each time it is asked and then reads Run, so the status has to rest on
    // the first answer. Setting it anew also clears a reading that an earlier row left unused.
    unit->programChecks = c.program ? 1 : 0;
    unit->firmwareCurrent = c.firmware;
    ASSERT_TRUE(d.list.GetDeviceStatus("B", status));
    EXPECT_EQ(status, c.status);
  }
  // Codes just outside 0 to 4 must belong to no group, so none of the five questions may answer
  // yes.
  for (int code : {-1, 5})
    EXPECT_FALSE(d.list.IsDeviceStatusUnknown(code) || d.list.IsDeviceIOFailure(code) ||
                 d.list.IsDeviceBusy(code) || d.list.IsDeviceStandby(code) || d.list.IsDeviceReady(code));
}

TEST(DataAcquisitionDevices, ChoiceByNameAsksAndFallsBackToTheDialog) {
  {
    // Each case has its own block because the selection form is set in a static place and cleared
    // by the destructor of Devices; two of them alive together would disturb each other.
    Devices d;
    d.dialogs.answers = {false};
    EXPECT_EQ(d.list.SelectDevice("Gone"), nullptr);
    EXPECT_EQ(d.dialogs.shown.front(),
              "yesno: A ZR40 with the name Gone was not found.\n\nWould you like to select a different ZR40?");
    // Refusing the question ends the choice without the form being shown.
    EXPECT_EQ(d.formShown, 0);
  }
  {
    Devices d;
    auto off = d.Add("Off");
    auto ok = d.Add("Ok");
    // The named unit exists but cannot be used, so the question is a different one; after a yes
    // the form supplies the second unit.
    off->enabled = false;
    d.dialogs.answers = {true};
    d.choices = {"Ok"};
    EXPECT_EQ(d.list.SelectDevice("Off"), ok.get());
    EXPECT_EQ(d.dialogs.shown.front(),
              "yesno: Communication for Off is not enabled.\n\nWould you like to select a different ZR40?");
  }
  {
    Devices d;
    auto unit = d.Add("Old");
    unit->firmwareCurrent = false;
    // The switch reads Program twice, so its question comes twice, and the third reading lets the
    // unit through. With the dialog that precedes it this makes three, and the switch question has
    // index 1.
    unit->programChecks = 2;
    d.dialogs.answers = {true, true, true};
    EXPECT_EQ(d.list.SelectDevice("Old"), unit.get());
    EXPECT_EQ(d.dialogs.shown.size(), 3u);
    EXPECT_EQ(d.dialogs.shown[1],
              "okcancel: The Run/Program switch for Old is currently set to the Program position.\n\nSet this "
              "switch to the Run position before starting a drop.");
  }
  {
    Devices d;
    auto unit = d.Add("Old");
    unit->firmwareCurrent = false;
    // Refusing here is final: advice is shown as a message, no unit is returned and the form does
    // not offer another one.
    d.dialogs.answers = {false};
    EXPECT_EQ(d.list.SelectDevice("Old"), nullptr);
    EXPECT_EQ(d.dialogs.shown.back(),
              "message: Updating the ZR40 firmware to the latest version is strongly recommended prior to starting "
              "a probe drop");
    EXPECT_EQ(d.formShown, 0);
  }
}

TEST(DataAcquisitionDevices, DialogLoopShowsAgainUntilAcceptedOrRefused) {
  {
    Devices d;
    auto busy = d.Add("Busy");
    auto ok = d.Add("Ok");
    busy->busy = true;
    d.dialogs.answers = {true};
    // The first pick is busy and the yes brings the form back, where the second pick is accepted:
    // two showings for one question.
    d.choices = {"Busy", "Ok"};
    EXPECT_EQ(d.list.SelectDevice(), ok.get());
    EXPECT_EQ(d.formShown, 2);
  }
  {
    Devices d;
    d.Add("Busy")->busy = true;
    // The no to the same question ends the loop after one showing.
    d.dialogs.answers = {false};
    d.choices = {"Busy"};
    EXPECT_EQ(d.list.SelectDevice(), nullptr);
    EXPECT_EQ(d.formShown, 1);
  }
  {
    Devices d;
    auto sw = d.Add("Switch");
    sw->programChecks = 1;
    d.dialogs.answers = {false};  // Cancel to the switch question: the dialog comes again
    // The empty name cancels the form on its second showing, which is what ends the loop; refusing
    // the switch question alone does not.
    d.choices = {"Switch", ""};
    EXPECT_EQ(d.list.SelectDevice(), nullptr);
    EXPECT_EQ(d.formShown, 2);
  }
  {
    Devices d;
    // A picked name that no unit has any more gives null at once, without a question.
    d.choices = {"Vanished"};
    EXPECT_EQ(d.list.SelectDevice(), nullptr);
    EXPECT_TRUE(d.dialogs.shown.empty());
  }
}

}  // namespace
