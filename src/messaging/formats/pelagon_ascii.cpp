/*
 * Keeps the settings of an ASCII message format: it sets their defaults, lets a form edit them,
 * and saves and restores them as labelled elements in a stream. The same members serve all three
 * paths, and a change made through Configure is followed by a reset of the service's sessions. The
 * text that stands for invalid data is the one setting checked before it is stored, whether it
 * comes from a caller or from a settings stream.
 */
#include "messaging/formats/pelagon_ascii.h"

#include "foundation/met_file_io.h"
#include "messaging/formats/profile_screens.h"

CPelagonASCIIMessaging::CPelagonASCIIMessaging() {
  SetDefaults();
  // Set apart from SetDefaults, so restoring the defaults later does not touch this choice.
  SetTransmitAtEnd(true);
}

// Runs while this class's members still exist; they are gone by the time a base destructor runs.
CPelagonASCIIMessaging::~CPelagonASCIIMessaging() { DestroyWindow(); }

void CPelagonASCIIMessaging::SetDefaults() {
  dataFormat = 0;
  units = 0;
  lineEnding = 0;
  preLaunchData = 0;
  calibrationCoefficients = 1;
  calibrationIdentifier = 1;
  temperatureData = 0;
  xbpDisplay = 0;
  xbpSave = 0;
  maximumPoints = 25;
  toleranceTemperature = 0.5;
  toleranceSoundVelocity = 1.0;
  invalidDataText = "-99";
}

// These characters separate fields or lines in delimited text, so inside the value they could
// split one field into two. "-99" passes and "n,a" is refused; a text of no characters passes too.
bool CPelagonASCIIMessaging::IsAcceptableInvalidDataText(const std::string& text) {
  return text.find_first_of("\t\r\n,") == std::string::npos;
}

void CPelagonASCIIMessaging::SetMaximumInflectionPoints(std::uint32_t value) { maximumPoints = value; }

// On false the previous text stays in force.
bool CPelagonASCIIMessaging::SetInvalidDataText(const std::string& text) {
  if (!IsAcceptableInvalidDataText(text)) return false;
  invalidDataText = text;
  return true;
}

bool CPelagonASCIIMessaging::Configure() {
  LogBeginConfiguration();
  // Without screens no form is shown, yet the reset, the refresh and both log entries still
  // happen, and the answer is still true. It therefore does not tell whether anything changed.
  if (CProfileMessagingScreens* screens = GetProfileMessagingScreens()) screens->RunASCIIConfigurationForm(*this);
  // Every message the service holds is rebuilt with the settings as they now are.
  ResetAllSessions();
  RefreshFrame();
  LogEndConfiguration();
  return true;
}

// Each label and its type must match the entry in ReadFrom, and the base class's part comes first
// in both. A new setting needs a line in each method and a default in SetDefaults.
void CPelagonASCIIMessaging::WriteTo(std::ostream& stream) {
  CVerudUvizezBasicTextMessaging::WriteTo(stream);
  MetFileIO::WriteElement<unsigned int>(stream, dataFormat, "ASCIIDFRMT");
  MetFileIO::WriteElement<unsigned int>(stream, units, "ASCIIUNITS");
  MetFileIO::WriteElement<unsigned int>(stream, temperatureData, "ASCTEMPCAL");
  MetFileIO::WriteElement<unsigned int>(stream, calibrationIdentifier, "ASCIICALID");
  MetFileIO::WriteElement<unsigned int>(stream, calibrationCoefficients, "ASCICALCOF");
  MetFileIO::WriteElement<unsigned int>(stream, xbpDisplay, "ASCIIDISPL");
  MetFileIO::WriteElement<unsigned int>(stream, xbpSave, "ASCIIWRITE");
  MetFileIO::WriteElement<unsigned int>(stream, lineEnding, "ASCIILINEE");
  MetFileIO::WriteElement<unsigned int>(stream, preLaunchData, "ASCIIPRELD");
  MetFileIO::WriteElement<unsigned int>(stream, maximumPoints, "ASCIIMAXIP");
  MetFileIO::WriteElement<double>(stream, toleranceTemperature, "ASCIITOLTM");
  MetFileIO::WriteElement<double>(stream, toleranceSoundVelocity, "ASCIITOLSV");
  MetFileIO::WriteElement<std::string>(stream, invalidDataText, "ASCIIINSTR");
}

void CPelagonASCIIMessaging::ReadFrom(std::istream& stream) {
  CVerudUvizezBasicTextMessaging::ReadFrom(stream);
  // The text is read into a local copy so that it can be checked before it replaces the member.
  // Starting from the current value means that a stream which supplies none puts the same text
  // back.
  std::string text = invalidDataText;
  MetFileIO::CFileReader reader;
  reader.AddElement<unsigned int>("ASCIIDFRMT", &dataFormat);
  reader.AddElement<unsigned int>("ASCIIUNITS", &units);
  reader.AddElement<unsigned int>("ASCTEMPCAL", &temperatureData);
  reader.AddElement<unsigned int>("ASCIICALID", &calibrationIdentifier);
  reader.AddElement<unsigned int>("ASCICALCOF", &calibrationCoefficients);
  reader.AddElement<unsigned int>("ASCIIDISPL", &xbpDisplay);
  reader.AddElement<unsigned int>("ASCIIWRITE", &xbpSave);
  reader.AddElement<unsigned int>("ASCIILINEE", &lineEnding);
  reader.AddElement<unsigned int>("ASCIIPRELD", &preLaunchData);
  reader.AddElement<unsigned int>("ASCIIMAXIP", &maximumPoints);
  reader.AddElement<double>("ASCIITOLTM", &toleranceTemperature);
  reader.AddElement<double>("ASCIITOLSV", &toleranceSoundVelocity);
  reader.AddElement<std::string>("ASCIIINSTR", &text);
  // AddElement only registers where each value goes, so every element must be added before this
  // call.
  reader.Read(stream);
  // A refused text costs only that one setting: the current text is kept, and the other values
  // read stay in place.
  if (!SetInvalidDataText(text))
    GetLog().Write("The invalid data text of the settings file was refused: it holds a tab, CR, LF or comma.");
}
