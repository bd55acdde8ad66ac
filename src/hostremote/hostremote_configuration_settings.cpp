/*
 * Saves the host remote settings as tagged records and restores them in two stages. The writer
 * asks the getters and puts the records out in a fixed order. The reader ties a local variable to
 * each key, lets one pass over the stream fill them, and only then calls the setters. The four
 * device configurations are the exception: their records are read straight into the live objects.
 * Both directions share the keys below, so a changed key no longer matches settings saved before.
 */
#include "hostremote/hostremote_configuration_settings.h"

#include <cstdint>
#include <cstring>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "devices/device_configuration.h"
#include "foundation/met_file_io.h"
#include "hostremote/hostremote_configuration.h"

namespace {

constexpr const char* kMinimize = "HR_MINMWND";
constexpr const char* kEnableAtStartup = "HR_ENBLCOM";
constexpr const char* kCommunicationType = "HR_COMTYPE";
constexpr const char* kDepthInterval = "HR_DEPTINT";
constexpr const char* kRCAInterval = "HR_RCA_INT";
constexpr const char* kLaunchInterval = "HR_LNCHINT";
constexpr const char* kWaitInterval = "HR_WAITINT";
constexpr const char* kTransferDelay = "HR_TXDELAY";
constexpr const char* kUnits = "HR_UNITCFG";
constexpr const char* kProtocol = "HR_PROTVER";
constexpr const char* kChecksum = "HR_CHKSUME";
constexpr const char* kDropConfiguration = "HR_DROPCFG";
constexpr const char* kAllowedHost = "HR_ALLOWHS";  // one record per allowed host address

// Marks a number that no record filled; a record that really holds 4294967295 counts as missing
// too.
constexpr std::uint32_t kMissing = 0xFFFFFFFFu;
// Zero cannot mark a missing depth interval, because 0 is a real setting.
constexpr double kMissingDepth = -1.0;

}  // namespace

void WriteHostRemoteConfiguration(std::ostream& stream, CHostRemoteConfiguration& c) {
  using MetFileIO::WriteElement;
  WriteElement<std::uint32_t>(stream, c.IsMinimizeMainWindowAtStartup() ? 1u : 0u, kMinimize);
  WriteElement<std::uint32_t>(stream, c.IsCommunicationEnabledAtStartup() ? 1u : 0u, kEnableAtStartup);
  WriteElement<std::uint32_t>(stream, c.GetCommunicationType(), kCommunicationType);
  WriteElement<double>(stream, c.GetDepthInterval(), kDepthInterval);
  WriteElement<std::uint32_t>(stream, c.GetRCAInterval(), kRCAInterval);
  WriteElement<std::uint32_t>(stream, c.GetLaunchInterval(), kLaunchInterval);
  // The getter gives a signed number; the cast keeps the record unsigned, like the variable the
  // reader fills.
  WriteElement<std::uint32_t>(stream, static_cast<std::uint32_t>(c.GetWaitInterval()), kWaitInterval);
  WriteElement<std::uint32_t>(stream, c.GetTransferDelay(), kTransferDelay);
  WriteElement<std::uint32_t>(stream, c.IsEnglishUnits() ? 1u : 0u, kUnits);
  WriteElement<std::uint32_t>(stream, c.GetProtocolVersion(), kProtocol);
  WriteElement<std::uint32_t>(stream, c.IsChecksumEnabled() ? 1u : 0u, kChecksum);
  WriteElement<std::string>(stream, c.GetProbeDropConfigurationName(), kDropConfiguration);
  // The key is the device's own tag, which the reader asks for again, so both loops must cover the
  // same devices. A null one gets no record.
  for (CDeviceConfiguration* device : {c.GetUDPDeviceConfiguration(), c.GetTCPHostDeviceConfiguration(),
                                       c.GetTCPClientDeviceConfiguration(), c.GetSerialDeviceConfiguration()})
    if (device) MetFileIO::WriteElementAsText(stream, *device, device->GetTag());
  // The key repeats: two addresses give two records, and an empty list gives none.
  for (const std::string& host : c.GetAllowedHosts()) WriteElement<std::string>(stream, host, kAllowedHost);
}

void ReadHostRemoteConfiguration(std::istream& stream, CHostRemoteConfiguration& c) {
  std::uint32_t minimize = kMissing, enable = kMissing, type = kMissing, rca = kMissing, launch = kMissing,
                wait = kMissing, delay = kMissing, units = kMissing, protocol = kMissing, checksum = kMissing;
  double depth = kMissingDepth;
  std::string dropConfiguration;
  std::vector<std::string> allowed;
  MetFileIO::CFileReader reader;
  // The reader is given the addresses of these variables, so they must live until Read has
  // returned.
  const std::pair<const char*, std::uint32_t*> numbers[] = {
      {kMinimize, &minimize}, {kEnableAtStartup, &enable}, {kCommunicationType, &type}, {kRCAInterval, &rca},
      {kLaunchInterval, &launch}, {kWaitInterval, &wait}, {kTransferDelay, &delay}, {kUnits, &units},
      {kProtocol, &protocol}, {kChecksum, &checksum}};
  for (const auto& [key, target] : numbers) reader.AddElement<unsigned int>(key, target);
  reader.AddElement<double>(kDepthInterval, &depth);
  reader.AddElement<std::string>(kDropConfiguration, &dropConfiguration);
  reader.AddElement(std::make_unique<MetFileIO::CFileElementStringList>(kAllowedHost, &allowed));
  for (CDeviceConfiguration* device : {c.GetUDPDeviceConfiguration(), c.GetTCPHostDeviceConfiguration(),
                                       c.GetTCPClientDeviceConfiguration(), c.GetSerialDeviceConfiguration()})
    if (device)
      reader.AddElement(
          std::make_unique<MetFileIO::CFileElementInformation<CDeviceConfiguration>>(device->GetTag(), device));
  reader.Read(stream);

  // Any number but 0 and 1, the missing mark included, leaves the units as they are.
  if (units == 0) c.SetMetricUnits();
  if (units == 1) c.SetEnglishUnits();
  if (type != kMissing) c.SetCommunicationType(type);
  if (protocol != kMissing) c.SetProtocolVersion(protocol);
  // A switch is on for exactly 1: a stored 2 turns the checksum off, while a missing record
  // changes nothing.
  if (checksum != kMissing) c.SetChecksumEnabled(checksum == 1);
  if (minimize != kMissing) c.SetMinimizeMainWindowAtStartup(minimize == 1);
  if (enable != kMissing) c.SetCommunicationEnabledAtStartup(enable == 1);
  if (rca != kMissing) c.SetRCAInterval(rca);
  if (wait != kMissing) c.SetWaitInterval(wait);
  if (delay != kMissing) c.SetTransferDelay(delay);
  if (launch != kMissing) c.SetLaunchInterval(launch);
  if (depth != kMissingDepth) c.SetDepthInterval(depth);
  // An empty name is skipped, because the setter goes on to have a probe drop configuration of the
  // given name created.
  if (!dropConfiguration.empty()) c.SetProbeDropConfigurationName(dropConfiguration);
  if (!allowed.empty()) c.SetAllowedHosts(allowed);
}
