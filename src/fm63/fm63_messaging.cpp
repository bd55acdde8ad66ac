/*
 * Holds the FM 63 service's link to its screens, makes one session per data set and saves and
 * restores the nine message settings. Configuration runs the registered form on the service first,
 * then resets the sessions, so that they build from the new values. Saving and loading both let
 * the base class handle its own part of the stream before the settings here, and they share the
 * same key names, so a key changed in one must change in the other.
 */
#include "fm63/fm63_messaging.h"

#include "dataset/data_set_manager.h"
#include "fm63/fm63_session.h"
#include "foundation/met_file_io.h"

namespace {
// Not owned: nothing here deletes it, so the screens object must outlive its registration.
CWMOFM63Screens* registeredScreens = nullptr;
}

CWMOFM63Screens* SetWMOFM63Screens(CWMOFM63Screens* screens) {
  CWMOFM63Screens* previous = registeredScreens;
  registeredScreens = screens;
  return previous;
}

CWMOFM63Screens* GetWMOFM63Screens() { return registeredScreens; }

CWMOFM63Messaging::CWMOFM63Messaging(CDataSetManager* manager) : manager(manager) { Follow(manager); }

CWMOFM63Messaging::~CWMOFM63Messaging() { DestroyWindow(); }

// Gives null without a manager or when the id finds no data set. The session keeps plain pointers
// to this service and the data set, so both must outlive its use.
CBasicTextMessaging::SessionPtr CWMOFM63Messaging::CreateSession(std::uint32_t dataSetId) {
  CDataSet* dataSet = manager ? manager->GetDataSetById(static_cast<int>(dataSetId)) : nullptr;
  if (!dataSet) return nullptr;
  return std::make_shared<CWMOFM63Session>(this, dataSet);
}

bool CWMOFM63Messaging::Configure() {
  LogBeginConfiguration();
  // With no screens registered the settings stay as they are, yet the sessions are still reset and
  // the result is still true.
  if (CWMOFM63Screens* screens = GetWMOFM63Screens()) screens->RunConfigurationForm(*this);
  // Every message the service holds is built again with the settings as they now are.
  ResetAllSessions();
  RefreshFrame();
  LogEndConfiguration();
  return true;
}

void CWMOFM63Messaging::WriteTo(std::ostream& stream) {
  CVerudUvizezBasicTextMessaging::WriteTo(stream);
  MetFileIO::WriteElement<std::string>(stream, callSign, "WMOFM63SCS");
  MetFileIO::WriteElement<unsigned int>(stream, codeForm, "WMOFM63FMT");
  MetFileIO::WriteElement<unsigned int>(stream, groupsPerLine, "WMOFM63GPL");
  MetFileIO::WriteElement<unsigned int>(stream, maximumLevels, "WMOFM63MNM");
  MetFileIO::WriteElement<double>(stream, tolerance, "WMOFM63TOL");
  MetFileIO::WriteElement<unsigned int>(stream, section3, "WMOFM63SC3");
  MetFileIO::WriteElement<unsigned int>(stream, listing, "WMOFM63LST");
  MetFileIO::WriteElement<unsigned int>(stream, group99999, "WMOFM63999");
  MetFileIO::WriteElement<unsigned int>(stream, lineEnd, "WMOFM63EOL");
}

void CWMOFM63Messaging::ReadFrom(std::istream& stream) {
  CVerudUvizezBasicTextMessaging::ReadFrom(stream);
  MetFileIO::CFileReader reader;
  // Taken as stored: section 4 leaves out only the line ends the call sign may hold.
  reader.AddElement<std::string>("WMOFM63SCS", &callSign);
  // Numbers are not range-checked here. A code form of 7, for example, fails the test for 1 and so
  // acts like 2, giving JJVV.
  reader.AddElement<unsigned int>("WMOFM63FMT", &codeForm);
  reader.AddElement<unsigned int>("WMOFM63GPL", &groupsPerLine);
  reader.AddElement<unsigned int>("WMOFM63MNM", &maximumLevels);
  reader.AddElement<double>("WMOFM63TOL", &tolerance);
  reader.AddElement<unsigned int>("WMOFM63SC3", &section3);
  reader.AddElement<unsigned int>("WMOFM63LST", &listing);
  reader.AddElement<unsigned int>("WMOFM63999", &group99999);
  reader.AddElement<unsigned int>("WMOFM63EOL", &lineEnd);
  reader.Read(stream);
}
