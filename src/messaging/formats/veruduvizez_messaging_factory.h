#pragma once
#include <functional>
#include <memory>
#include <string>

#include "messaging/messaging.h"

// The application's messaging factory. The message formats register themselves in its type table as they
// are built; until one does, it creates nothing and the default set is empty.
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

  void CreateDefaultSet() override;
  void ReplaceWithDefaultSet(CMessagingManager& manager) override;
  void GetTypes(CNewElementDialog& form) override;
  std::shared_ptr<CMessaging> CreateByTypeId(int typeId) override;
  std::shared_ptr<CMessaging> CreateByFileType(const std::string& path) override;

  // Adds a type at the end of the list.
  static void RegisterType(const Type& type);
};
