#include "messaging/formats/veruduvizez_messaging_factory.h"

#include <vector>

#include "foundation/paths.h"
#include "foundation/user_interaction.h"
#include "framework/screen_registry.h"
#include "messaging/messaging_constants.h"
#include "messaging/messaging_manager.h"

namespace {
std::vector<CVerudUvizezMessagingFactory::Type>& Types() {
  static std::vector<CVerudUvizezMessagingFactory::Type> types;
  return types;
}
}  // namespace

void CVerudUvizezMessagingFactory::RegisterType(const Type& type) { Types().push_back(type); }

void CVerudUvizezMessagingFactory::CreateDefaultSet() { ::ShowMessage(MessagingTexts::kNoDefaultSet); }

void CVerudUvizezMessagingFactory::ReplaceWithDefaultSet(CMessagingManager& manager) {
  while (manager.GetElementCount() != 0) {
    const std::string name = (*manager.Begin())->GetName();
    if (!manager.RemoveWithFile(name)) break;
  }
  for (const Type& type : Types()) {
    if (type.id != kDefaultTypeId) continue;
    if (std::shared_ptr<CMessaging> service = CreateByTypeId(type.id)) {
      service->SetName(type.name);
      manager.AddElement(service);
    }
  }
}

void CVerudUvizezMessagingFactory::GetTypes(CNewElementDialog& form) {
  for (const Type& type : Types()) form.AddType(type.name, type.id);
}

std::shared_ptr<CMessaging> CVerudUvizezMessagingFactory::CreateByTypeId(int typeId) {
  for (const Type& type : Types())
    if (type.id == typeId && type.create) return type.create();
  return nullptr;
}

std::shared_ptr<CMessaging> CVerudUvizezMessagingFactory::CreateByFileType(const std::string& path) {
  for (const Type& type : Types())
    if (type.create && HasFileExtension(path, type.fileType)) return type.create();
  return nullptr;
}
