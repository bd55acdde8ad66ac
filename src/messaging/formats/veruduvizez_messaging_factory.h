#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "messaging/messaging.h"

class CDataSetManager;
class CHostRemoteApplication;

// The application's messaging factory: creates every messaging service by type id or by the private file
// type of its element file, each with the data-set manager it follows, and lists the types for the "New"
// dialog in a fixed order. The format classes answer their own id, name and file type.
class CVerudUvizezMessagingFactory : public CMessagingFactory {
 public:
  // One creatable service type: its id, its name, its private file type (".msg_..."), and its maker.
  struct Type {
    int id;
    std::string name;
    std::string fileType;
    std::function<std::shared_ptr<CMessaging>()> create;
  };
  static constexpr int kDefaultTypeId = 8000;

  explicit CVerudUvizezMessagingFactory(CDataSetManager* dataSetManager = nullptr);
  // With the host remote services' way to drops, configurations and units; without it they are not offered.
  CVerudUvizezMessagingFactory(CDataSetManager* dataSetManager, CHostRemoteApplication& hostRemoteApplication);

  void CreateDefaultSet() override;
  void ReplaceWithDefaultSet(CMessagingManager& manager) override;
  void GetTypes(CNewElementDialog& form) override;
  std::shared_ptr<CMessaging> CreateByTypeId(int typeId) override;
  std::shared_ptr<CMessaging> CreateByFileType(const std::string& path) override;

  // The types in the order the "New" dialog lists them.
  std::vector<Type> GetTypeList() const;

  // Adds a type after the built-in ones (test formats).
  static void RegisterType(const Type& type);

 private:
  CDataSetManager* dataSetManager;
  CHostRemoteApplication* hostRemoteApplication = nullptr;
};
