/*
 * Takes a messaging manager through a full round: services are made by a factory, named, saved to
 * a folder, loaded by a second manager and finally replaced by the default set. The factory adds a
 * test format to the application's own types, and the manager creates its services through it.
 */
#include <gtest/gtest.h>

#include "foundation/paths.h"
#include "messaging/formats/veruduvizez_messaging_factory.h"
#include "messaging/messaging_manager.h"
#include "messaging/messaging_test_support.h"
#include "support/null_host_remote_application.h"
#include "support/test_home.h"

namespace {

using messaging_test::CTestFormat;

// Built on first use and kept until the program ends, so services may hold the pointer freely. The
// navigator is declared first because the manager refers to it and must be destroyed before it.
CNavigableDataSetManager* SharedDrops() {
  static CSystemNavigator navigator;
  static CNavigableDataSetManager drops(&navigator);
  return &drops;
}

// The application's factory with the test format beside its own types.
constexpr int kTestTypeId = 90001;
class CTestFormatFactory : public CVerudUvizezMessagingFactory {
 public:
  // The base class is constructed before any member of this class, so what it receives cannot be a
  // member; both arguments are function-local statics instead.
  CTestFormatFactory() : CVerudUvizezMessagingFactory(*SharedDrops(), SharedHost()) {}
  // The test type is caught first and every other id goes to the application's factory.
  // CreateByFileType does the same with the file extension.
  std::shared_ptr<CMessaging> CreateByTypeId(int typeId) override {
    if (typeId == kTestTypeId) return std::make_shared<CTestFormat>(SharedDrops());
    return CVerudUvizezMessagingFactory::CreateByTypeId(typeId);
  }
  std::shared_ptr<CMessaging> CreateByFileType(const std::string& path) override {
    if (GetFileExtension(path) == ".msg_test") return std::make_shared<CTestFormat>(SharedDrops());
    return CVerudUvizezMessagingFactory::CreateByFileType(path);
  }

 private:
  static pelagon_test::CNullHostRemoteApplication& SharedHost() {
    static pelagon_test::CNullHostRemoteApplication host;
    return host;
  }
};

// Services are created by type id and by file type; the folder is loaded (the manager's own file skipped)
// and saved; the default set replaces every service and deletes their files.
TEST(MessagingManager, FactoryFolderAndDefaultSet) {
  platform::HeadlessDriver driver;
  CSystemNavigator navigator;
  CTestFormatFactory factory;
  EXPECT_FALSE(factory.CreateByTypeId(1));
  // The manager's own file yields no service, so it can lie in the same folder as the services'
  // files.
  EXPECT_FALSE(factory.CreateByFileType("x/messaging.cfg"));
  // The slash is added here because file names are appended to the folder as they are.
  const std::string folder = pelagon_test::MakeTempDir("messaging") + "/";
  {
    // The first manager is gone before the second one loads, so what the second finds can only
    // come from the files.
    CMessagingManager manager(&navigator, factory);
    manager.SetName("Messaging");
    manager.SetConfigurationFolder(folder);
    EXPECT_EQ(manager.GetIconName(), "MESSAGINGMANAGERICON");
    auto a = factory.CreateByTypeId(kTestTypeId), b = factory.CreateByTypeId(kTestTypeId);
    a->SetName("Buoy");
    b->SetName("Buoy");
    manager.AddElement(a);
    manager.AddElement(b);
    // A name already taken gets a number on adding, which also keeps the two files apart, since
    // they are named after their services.
    EXPECT_EQ(b->GetName(), "Buoy [2]");
    EXPECT_EQ(a->GetIconName(), "DISPLAYICON");
    // Only the first service gets a port; finding "UDP 1" after loading shows that transports are
    // saved with their service.
    auto port = std::dynamic_pointer_cast<CBasicTextMessaging>(a)->AddUDPPort();
    WriteSystemElementFile(manager, folder + "messaging.cfg");
    manager.SaveAll();
  }
  EXPECT_TRUE(FileExists(folder + "Buoy.msg_test"));
  {
    CMessagingManager manager(&navigator, factory);
    manager.SetConfigurationFolder(folder);
    // The manager's own settings are read first, then the services in the folder.
    manager.LoadFromFile(folder + "messaging.cfg");
    manager.LoadAll();
    ASSERT_EQ(manager.GetElementCount(), 2u);
    auto buoy = std::dynamic_pointer_cast<CBasicTextMessaging>(manager.FindByName("Buoy"));
    ASSERT_TRUE(buoy);
    EXPECT_TRUE(buoy->HasTransport("UDP 1"));
    EXPECT_EQ(manager.GetDefaultElementName(), "Buoy");

    manager.CreateDefaultSet();
    ASSERT_EQ(manager.GetElementCount(), 1u);
    EXPECT_EQ((*manager.Begin())->GetName(), "Pelagon 3.x Export Data Format (.edf)");
    EXPECT_EQ((*manager.Begin())->GetFileExtension(), ".msg_pelagonedf3");
    EXPECT_EQ(manager.GetDefaultElementName(), "Pelagon 3.x Export Data Format (.edf)");
    // Both old files must be gone, or the next load from this folder would bring the replaced
    // services back.
    EXPECT_FALSE(FileExists(folder + "Buoy.msg_test"));
    EXPECT_FALSE(FileExists(folder + "Buoy [2].msg_test"));
  }
}

}  // namespace
