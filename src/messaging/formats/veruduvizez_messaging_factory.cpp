/*
 * Builds one table of service types, each pairing an id, name and file type with a maker, and
 * answers every lookup from it. GetTypeList makes the table afresh on each call; the dialog
 * listing and both Create methods walk it in order, so the first match wins. No service is
 * constructed until a maker runs, and an unmatched lookup gives null.
 */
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

// Id, name and file type come from static calls, so listing the types constructs no service.
template <class Service>
CVerudUvizezMessagingFactory::Type TypeOf(CDataSetManager* manager) {
  return {Service::MessagingTypeId(), Service::MessagingTypeName(), Service::MessagingFileType(),
          [manager] { return std::make_shared<Service>(manager); }};
}

}  // namespace

CVerudUvizezMessagingFactory::CVerudUvizezMessagingFactory(CDataSetManager& dataSetManager,
                                                           CHostRemoteApplication& hostRemoteApplication)
    : dataSetManager(dataSetManager), hostRemoteApplication(hostRemoteApplication) {}

std::vector<CVerudUvizezMessagingFactory::Type> CVerudUvizezMessagingFactory::GetTypeList() const {
  // The order the "New" dialog lists them in and in which ids and file types are looked up.
  CDataSetManager* manager = &dataSetManager;
  // The makers capture these pointers by value, not the factory itself, so a returned entry
  // depends only on the manager and application outliving it.
  CHostRemoteApplication* application = &hostRemoteApplication;
  // The host remote entry is written out because its constructor also needs the application, which
  // TypeOf does not pass.
  return {TypeOf<CWMOBUFRXBTMessaging>(manager),
          TypeOf<CWMOFM63Messaging>(manager),
          TypeOf<CVELQARISMessaging>(manager),
          TypeOf<CZR6RS232Messaging>(manager),
          TypeOf<CNMEA0183Messaging>(manager),
          TypeOf<CPelagonASCIITXMessaging>(manager),
          TypeOf<CPelagonEDF2Messaging>(manager),
          TypeOf<CPelagonEDF3Messaging>(manager),
          TypeOf<CZR12aDTAMessaging>(manager),
          TypeOf<CStandardBinaryMessaging>(manager),
          {CHostRemoteMessaging::MessagingTypeId(), CHostRemoteMessaging::MessagingTypeName(),
           CHostRemoteMessaging::MessagingFileType(),
           [application, manager] { return std::make_shared<CHostRemoteMessaging>(*application, manager); }},
          TypeOf<CSEAS2000Messaging>(manager),
          TypeOf<CSEAS2000BinaryType1Messaging>(manager),
          TypeOf<CSEAS2000BinaryType2Messaging>(manager)};
}

void CVerudUvizezMessagingFactory::CreateDefaultSet() { ::ShowMessage(MessagingTexts::kNoDefaultSet); }

void CVerudUvizezMessagingFactory::ReplaceWithDefaultSet(CMessagingManager& manager) {
  while (manager.GetElementCount() != 0) {
    const std::string name = (*manager.Begin())->GetName();
    // A failed removal must end the loop: the count would stay above zero and the same first
    // element could come up endlessly.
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
  // An entry with an empty maker yields null, since calling an empty std::function would throw.
  for (const Type& type : GetTypeList())
    if (type.id == typeId) return type.create ? type.create() : nullptr;
  return nullptr;
}

std::shared_ptr<CMessaging> CVerudUvizezMessagingFactory::CreateByFileType(const std::string& path) {
  const std::string extension = GetFileExtension(path);
  // A path without an extension matches nothing, even an entry whose file type is empty.
  for (const Type& type : GetTypeList())
    if (!extension.empty() && extension == type.fileType) return type.create ? type.create() : nullptr;
  return nullptr;
}
