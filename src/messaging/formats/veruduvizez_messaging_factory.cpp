#include "messaging/formats/veruduvizez_messaging_factory.h"

#include "bufr/wmobufr_messaging.h"
#include "fm63/fm63_messaging.h"
#include "foundation/paths.h"
#include "foundation/user_interaction.h"
#include "hostremote/hostremote_messaging.h"
#include "framework/screen_registry.h"
#include "messaging/formats/nmea0183.h"
#include "messaging/formats/pelagon_binary.h"
#include "messaging/formats/pelagon_ascii_tx.h"
#include "messaging/formats/zr12a_dta.h"
#include "messaging/formats/pelagon_edf2.h"
#include "messaging/formats/pelagon_edf3.h"
#include "messaging/messaging_constants.h"
#include "messaging/messaging_manager.h"
#include "seas2000/seas2000_binary_messaging.h"
#include "seas2000/seas2000_messaging.h"

namespace {

std::vector<CVerudUvizezMessagingFactory::Type>& RegisteredTypes() {
  static std::vector<CVerudUvizezMessagingFactory::Type> types;
  return types;
}

template <class Service>
CVerudUvizezMessagingFactory::Type TypeOf(CDataSetManager* manager) {
  return {Service::MessagingTypeId(), Service::MessagingTypeName(), Service::MessagingFileType(),
          [manager] { return std::make_shared<Service>(manager); }};
}

}  // namespace

CVerudUvizezMessagingFactory::CVerudUvizezMessagingFactory(CDataSetManager* dataSetManager)
    : dataSetManager(dataSetManager) {}

CVerudUvizezMessagingFactory::CVerudUvizezMessagingFactory(CDataSetManager* dataSetManager,
                                                           CHostRemoteApplication& hostRemoteApplication)
    : dataSetManager(dataSetManager), hostRemoteApplication(&hostRemoteApplication) {}

std::vector<CVerudUvizezMessagingFactory::Type> CVerudUvizezMessagingFactory::GetTypeList() const {
  // The order the "New" dialog lists them in and in which ids and file types are looked up.
  std::vector<Type> types = {TypeOf<CWMOBUFRXBTMessaging>(dataSetManager),
                             TypeOf<CWMOFM63Messaging>(dataSetManager),
                             TypeOf<CVELQARISMessaging>(dataSetManager),
                             TypeOf<CZR6RS232Messaging>(dataSetManager),
                             TypeOf<CNMEA0183Messaging>(dataSetManager),
                             TypeOf<CPelagonASCIITXMessaging>(dataSetManager),
                             TypeOf<CPelagonEDF2Messaging>(dataSetManager),
                             TypeOf<CPelagonEDF3Messaging>(dataSetManager),
                             TypeOf<CZR12aDTAMessaging>(dataSetManager),
                             TypeOf<CStandardBinaryMessaging>(dataSetManager)};
  // The host remote service needs the host remote application; without it the type is not offered.
  if (CHostRemoteApplication* application = hostRemoteApplication) {
    CDataSetManager* manager = dataSetManager;
    types.push_back({CHostRemoteMessaging::MessagingTypeId(), CHostRemoteMessaging::MessagingTypeName(),
                     CHostRemoteMessaging::MessagingFileType(),
                     [application, manager] { return std::make_shared<CHostRemoteMessaging>(*application, manager); }});
  }
  for (const Type& type : {TypeOf<CSEAS2000Messaging>(dataSetManager),
                           TypeOf<CSEAS2000BinaryType1Messaging>(dataSetManager),
                           TypeOf<CSEAS2000BinaryType2Messaging>(dataSetManager)})
    types.push_back(type);
  for (const Type& type : RegisteredTypes()) types.push_back(type);
  return types;
}

void CVerudUvizezMessagingFactory::RegisterType(const Type& type) { RegisteredTypes().push_back(type); }

void CVerudUvizezMessagingFactory::CreateDefaultSet() { ::ShowMessage(MessagingTexts::kNoDefaultSet); }

void CVerudUvizezMessagingFactory::ReplaceWithDefaultSet(CMessagingManager& manager) {
  while (manager.GetElementCount() != 0) {
    const std::string name = (*manager.Begin())->GetName();
    if (!manager.RemoveWithFile(name)) break;
  }
  // The default set: one export data file service, named by its type name.
  if (std::shared_ptr<CMessaging> service = CreateByTypeId(kDefaultTypeId)) {
    service->SetName(CPelagonEDF3Messaging::MessagingTypeName());
    manager.AddElement(service);
  }
}

void CVerudUvizezMessagingFactory::GetTypes(CNewElementDialog& form) {
  for (const Type& type : GetTypeList()) form.AddType(type.name, type.id);
}

std::shared_ptr<CMessaging> CVerudUvizezMessagingFactory::CreateByTypeId(int typeId) {
  for (const Type& type : GetTypeList())
    if (type.id == typeId) return type.create ? type.create() : nullptr;
  return nullptr;
}

std::shared_ptr<CMessaging> CVerudUvizezMessagingFactory::CreateByFileType(const std::string& path) {
  const std::string extension = GetFileExtension(path);
  for (const Type& type : GetTypeList())
    if (!extension.empty() && extension == type.fileType) return type.create ? type.create() : nullptr;
  return nullptr;
}
