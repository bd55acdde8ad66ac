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

  // Every service follows the data-set manager; the host remote service also reaches drops, configurations
  // and units through the host remote application. Neither is owned.
  CVerudUvizezMessagingFactory(CDataSetManager& dataSetManager, CHostRemoteApplication& hostRemoteApplication);

  void CreateDefaultSet() override;
  void ReplaceWithDefaultSet(CMessagingManager& manager) override;
  void GetTypes(CNewElementDialog& form) override;
  std::shared_ptr<CMessaging> CreateByTypeId(int typeId) override;
  std::shared_ptr<CMessaging> CreateByFileType(const std::string& path) override;

  // The types in the order the "New" dialog lists them.
  std::vector<Type> GetTypeList() const;

 private:
  CDataSetManager& dataSetManager;
  CHostRemoteApplication& hostRemoteApplication;
};
