#include "seas2000/seas2000_messaging.h"

#include "dataset/data_set_manager.h"
#include "foundation/met_file_io.h"
#include "seas2000/seas2000_session.h"

namespace {
CSEAS2000Screens* seas2000Screens = nullptr;
}

CSEAS2000Screens* SetSEAS2000Screens(CSEAS2000Screens* screens) {
  CSEAS2000Screens* previous = seas2000Screens;
  seas2000Screens = screens;
  return previous;
}

CSEAS2000Screens* GetSEAS2000Screens() { return seas2000Screens; }

CSEAS2000Messaging::CSEAS2000Messaging(CDataSetManager* manager) : manager(manager) {
  Follow(manager);
  SetTransmitAtEnd(true);
}

CSEAS2000Messaging::~CSEAS2000Messaging() { DestroyWindow(); }

CBasicTextMessaging::SessionPtr CSEAS2000Messaging::CreateSession(std::uint32_t dataSetId) {
  CDataSet* dataSet = manager ? manager->GetDataSetById(static_cast<int>(dataSetId)) : nullptr;
  if (!dataSet) return nullptr;
  return std::make_shared<CSEAS2000Session>(this, dataSet);
}

CDisplayContainerView* CSEAS2000Messaging::CreateContainerFrame() {
  if (CSEAS2000Screens* screens = GetSEAS2000Screens()) return screens->CreateContainerFrame(*this);
  return CVerudUvizezBasicTextMessaging::CreateContainerFrame();
}

// Every message is written again in the layout as it now stands, its items kept: resetting the sessions here
// would throw away every data item the operator typed each time the dialog closes (even unchanged, even with
// Cancel), lost data that nothing tells.
bool CSEAS2000Messaging::Configure() {
  LogBeginConfiguration();
  if (CSEAS2000Screens* screens = GetSEAS2000Screens()) screens->RunConfigurationForm(*this);
  for (auto& [id, session] : GetSessions()) {
    if (auto* seas = dynamic_cast<CSEAS2000Session*>(session.get()))
      seas->Rebuild();
    else if (session) {
      session->Reset();
      session->Update();
    }
  }
  RefreshFrame();
  LogEndConfiguration();
  return true;
}

void CSEAS2000Messaging::WriteTo(std::ostream& stream) {
  CVerudUvizezBasicTextMessaging::WriteTo(stream);
  MetFileIO::WriteElement<unsigned int>(stream, messageType, "SEASMSGTYP");
}

void CSEAS2000Messaging::ReadFrom(std::istream& stream) {
  CVerudUvizezBasicTextMessaging::ReadFrom(stream);
  MetFileIO::CFileReader reader;
  reader.AddElement<unsigned int>("SEASMSGTYP", &messageType);
  reader.Read(stream);
}
