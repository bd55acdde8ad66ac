/*
 * Gives a message service its sessions, its stored form and its frames. CreateSession gives a data
 * set a session when one of three kind attributes is true, and that session works on a clone of
 * the service's message. WriteTo and ReadFrom carry the message's values as bit text after the
 * base class's own settings. The frames come from the registered screens, or from the base class
 * when none are registered.
 */
#include "bufr/wmobufr_messaging.h"

#include "bufr/wmobufr_descriptorgroup_selector.h"
#include "bufr/wmobufr_screens.h"
#include "bufr/wmobufr_session.h"
#include "dataset/data_set.h"
#include "dataset/data_set_manager.h"
#include "foundation/met_file_io.h"
#include "messaging/formats/profile_screens.h"

namespace {
// One pointer for the whole program, null until set; the setter assigns through the returned
// reference. It is not owned: replacing it deletes nothing.
CWMOBUFRScreens*& Screens() {
  static CWMOBUFRScreens* screens = nullptr;
  return screens;
}
constexpr int kBufrXBTKind = 2000, kBufrXCTDKind = 2002, kBufrXCPKind = 2003;
}  // namespace

CWMOBUFRScreens* SetWMOBUFRScreens(CWMOBUFRScreens* screens) {
  CWMOBUFRScreens* previous = Screens();
  Screens() = screens;
  return previous;
}

CWMOBUFRScreens* GetWMOBUFRScreens() { return Screens(); }

CWMOBUFRMessaging::CWMOBUFRMessaging(CDataSetManager* manager) : manager(manager) {
  Follow(manager);
  // A running drop's message goes to the ports once its acquisition has ended.
  SetTransmitAtEnd(true);
}

CWMOBUFRMessaging::~CWMOBUFRMessaging() { DestroyWindow(); }

bool CWMOBUFRMessaging::Configure() {
  LogBeginConfiguration();
  // The framework's own form would show its caption placeholders ("<data acquisitions>") unreplaced.
  if (CProfileMessagingScreens* screens = GetProfileMessagingScreens())
    screens->RunTransmissionConfigurationForm(*this);
  ResetAllSessions();
  RefreshFrame();
  LogEndConfiguration();
  return true;
}

void CWMOBUFRMessaging::WriteTo(std::ostream& stream) {
  CVerudUvizezBasicTextMessaging::WriteTo(stream);
  if (const CWMOBUFRMessage* message = GetMessage()) {
    CDescriptorBitImage image;
    message->Encode(image);
    std::string bits;
    image.GetBitText(bits);
    MetFileIO::WriteElement<std::string>(stream, bits, kMessageKey);
  }
}

void CWMOBUFRMessaging::ReadFrom(std::istream& stream) {
  CVerudUvizezBasicTextMessaging::ReadFrom(stream);
  CWMOBUFRMessage* message = GetMessage();
  if (!message) return;
  std::string bits;
  MetFileIO::CFileReader reader;
  reader.AddElement<std::string>(kMessageKey, &bits);
  // The reader runs on from here to look for the key, possibly to the end of the stream. Seeking
  // back lets whatever is read next start from the same place; the state is cleared first because
  // seekg fails on a failed stream.
  const std::streampos position = stream.tellg();
  reader.Read(stream);
  stream.clear();
  stream.seekg(position);
  // No stored bits: the message keeps the values it was built with.
  if (bits.empty()) return;
  CDescriptorBitImage image;
  image.SetFromBitText(bits);
  message->Decode(image);
}

CDisplayViewFrame* CWMOBUFRMessaging::CreateViewFrame() {
  if (CWMOBUFRScreens* screens = GetWMOBUFRScreens()) return screens->CreateMessagingFrame(*this);
  return CVerudUvizezBasicTextMessaging::CreateViewFrame();
}

CDisplayContainerView* CWMOBUFRMessaging::CreateContainerFrame() {
  if (CWMOBUFRScreens* screens = GetWMOBUFRScreens()) return screens->CreateContainerFrame(*this);
  return CVerudUvizezBasicTextMessaging::CreateContainerFrame();
}

CBasicTextMessaging::SessionPtr CWMOBUFRMessaging::CreateSession(std::uint32_t dataSetId) {
  CDataSet* dataSet = manager ? manager->GetDataSetById(static_cast<int>(dataSetId)) : nullptr;
  if (!dataSet) return nullptr;
  // The first kind that is true decides; a data set of none of them gets no session.
  for (int kind : {kBufrXBTKind, kBufrXCTDKind, kBufrXCPKind}) {
    bool is = false;
    dataSet->GetAttributeBool(kind, &is);
    if (is) return std::make_shared<CWMOBUFRSession>(this, dataSet);
  }
  return nullptr;
}

CWMOBUFRXBTMessaging::CWMOBUFRXBTMessaging(CDataSetManager* manager) : CWMOBUFRMessageOwner(manager) {
  BuildWMOBUFRXBTMessage(*message);
  MakeGroupSelector();
}
