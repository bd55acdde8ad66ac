/*
 * Checks that device configurations can be made from a kind number, cloned, and carried through
 * the tagged record format. A record is the marker <TNX>, a ten-character tag, a four-byte length
 * with the low byte first, and the content, which may itself be a record. The record tests write
 * to a string stream and read back, either straight into one configuration or through a reader
 * that matches stored tags against a list of candidates. Settings with no matching record must
 * keep the values they had.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "devices/device_configuration.h"
#include "devices/device_file.h"
#include "devices/device_socket_configuration.h"
#include "devices/device_winapi_comport_device.h"
#include "devices/device_winapi_socket_devices.h"
#include "foundation/met_file_io.h"

namespace {

TEST(DeviceConfigurationFactory, MakesEachKindWithItsIdentity) {
  const struct {
    unsigned kind;
    const char* typeName;
    const char* tag;
  } kinds[] = {
      {5, "Output File", "OUTPUTFILE"},
      {6, "Input File", "INPUTFILE_"},
      {11, "Network Connection (UDP)", "WINAPIUDP_"},
      {12, "Network Connection (TCP-Host)", "WINAPITCPH"},
      {13, "Network Connection (TCP-Client)", "WINAPITCPC"},
      {14, "Serial (COM) Port", "WINAPICOMP"},
  };
  for (const auto& k : kinds) {
    std::unique_ptr<CDeviceConfiguration> configuration(NewDeviceConfiguration(k.kind));
    ASSERT_TRUE(configuration) << k.kind;
    EXPECT_EQ(configuration->GetTypeId(), static_cast<int>(k.kind));
    EXPECT_EQ(configuration->GetTypeName(), k.typeName);
    EXPECT_EQ(configuration->GetTag(), k.tag);
    // The tag has a fixed width in a record, so a shorter or longer one would shift the length
    // field behind it.
    EXPECT_EQ(configuration->GetTag().size(), 10u);
    std::unique_ptr<CDeviceConfiguration> clone(configuration->Clone());
    EXPECT_EQ(clone->GetTypeId(), configuration->GetTypeId());
    EXPECT_EQ(clone->GetDescription(), configuration->GetDescription());
  }
  // 4 and 15 lie just outside the lowest and highest kinds in the table above. For an unknown kind
  // both factory functions give an empty pointer, so callers must test the result.
  for (unsigned none : {0u, 4u, 15u, 1000u}) {
    EXPECT_EQ(NewDeviceConfiguration(none), nullptr) << none;
    EXPECT_FALSE(CreateDeviceConfiguration(none)) << none;
  }
}

TEST(DeviceConfigurationFactory, SocketKindsStartUnsetAndCloneTheirValues) {
  for (unsigned kind : {11u, 12u, 13u}) {
    auto configuration = CreateDeviceConfiguration(kind);
    auto* socket = dynamic_cast<CSocketConfiguration*>(configuration.get());
    ASSERT_NE(socket, nullptr);
    EXPECT_EQ(socket->GetIPAddressText(), "0.0.0.0");
    // The unset value is above 65535, the highest port number, so it cannot be mistaken for a real
    // port.
    EXPECT_EQ(socket->GetPort(), 9999999u);
    ASSERT_TRUE(socket->SetIPAddress(127, 0, 0, 1));
    ASSERT_TRUE(socket->SetPort(4000));
    std::unique_ptr<CDeviceConfiguration> clone(configuration->Clone());
    auto* cloned = dynamic_cast<CSocketConfiguration*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->GetIPAddressText(), "127.0.0.1");
    EXPECT_EQ(cloned->GetPort(), 4000u);
    const auto& cloneObject = *clone;
    const auto& original = *configuration;
    // Used on references to a polymorphic base, typeid gives the class of the object itself. This
    // catches a Clone inherited from a shared socket base, which could copy address and port
    // correctly and still lose the kind.
    EXPECT_EQ(typeid(cloneObject), typeid(original));
  }
}

TEST(DeviceConfigurationRecords, OutputFileRecordByteForByte) {
  COutputFileConfiguration configuration;
  configuration.SetFileName("a.txt");
  std::ostringstream out(std::ios::binary);
  MetFileIO::WriteElementAsText(out, configuration, configuration.GetTag());
  // The explicit count of 4 keeps the zero bytes, at which a plain C string would end. The outer
  // length 0x18 is 24: marker 5, tag 10, length field 4 and name 5. With the outer header of 19
  // bytes the record comes to 43.
  const std::string expected = std::string("<TNX>OUTPUTFILE") + std::string("\x18\0\0\0", 4) +
                               "<TNX>FILEC_NAME" + std::string("\x05\0\0\0", 4) + "a.txt";
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(out.str().size(), 43u);
}

TEST(DeviceConfigurationRecords, OnlyTheCandidateWithTheStoredTagIsFound) {
  CWinAPITCPClientSocketConfiguration stored;
  stored.SetIPAddress(10, 1, 2, 3);
  stored.SetPort(3562);
  COutputFileConfiguration other;
  // Blanks and a byte above 0x7F show that the name is stored as raw bytes.
  other.SetFileName("name with blanks \xB0.txt");
  std::ostringstream out(std::ios::binary);
  MetFileIO::WriteElementAsText(out, stored, stored.GetTag());
  MetFileIO::WriteElementAsText(out, other, other.GetTag());

  MetFileIO::CFileReader reader;
  std::vector<std::shared_ptr<CDeviceConfiguration>> candidates;
  std::vector<MetFileIO::CFileElementInformationConfirm<CDeviceConfiguration>*> found;
  for (unsigned kind : {5u, 6u, 11u, 12u, 13u, 14u}) {
    candidates.push_back(CreateDeviceConfiguration(kind));
    // The reader takes ownership of the element, and the returned pointer is kept to ask for the
    // result later. The element holds only a plain pointer to the configuration, so candidates
    // must keep it alive until reading is done.
    found.push_back(reader.AddElement(std::make_unique<MetFileIO::CFileElementInformationConfirm<CDeviceConfiguration>>(
        candidates.back()->GetTag(), candidates.back().get())));
  }
  std::istringstream in(out.str(), std::ios::binary);
  reader.Read(in);
  // The order follows the kinds above: index 0 is kind 5 and index 4 is kind 13, the two that were
  // stored.
  const bool expectFound[] = {true, false, false, false, true, false};
  for (std::size_t i = 0; i < candidates.size(); ++i)
    EXPECT_EQ(found[i]->WasFound(), expectFound[i]) << candidates[i]->GetTag();
  EXPECT_EQ(dynamic_cast<COutputFileConfiguration&>(*candidates[0]).GetFileName(), other.GetFileName());
  auto& client = dynamic_cast<CSocketConfiguration&>(*candidates[4]);
  EXPECT_EQ(client.GetIPAddressText(), "10.1.2.3");
  EXPECT_EQ(client.GetPort(), 3562u);
  // The UDP candidate has the same socket base as the stored TCP client, but its tag is not in the
  // stream, so its port stays unset.
  EXPECT_EQ(dynamic_cast<CSocketConfiguration&>(*candidates[2]).GetPort(), 9999999u);
}

TEST(DeviceConfigurationRecords, SerialSettingsRoundTripAndMissingKeysKeepValues) {
  CWinAPICOMPortDeviceConfiguration stored;
  stored.SetPort(7);
  stored.SetBaudRate(115200);
  stored.SetByteSize(7);
  stored.SetParity(2);
  stored.SetStopBits(2);
  stored.SetRTSControlHandshake();
  std::ostringstream out(std::ios::binary);
  stored.Write(out);
  CWinAPICOMPortDeviceConfiguration read;
  std::istringstream in(out.str(), std::ios::binary);
  read.Read(in);
  EXPECT_EQ(read.GetDescription(), stored.GetDescription());
  // The literal text guards against a setting that is lost on both sides, which the comparison of
  // the two descriptions would not notice. Parity 2 reads as Even.
  EXPECT_EQ(read.GetDescription(), "COM7, 115200, 7, Even, 2, CTS/RTS Handshake");

  CFileConfiguration* file = new CInputFileConfiguration();
  file->SetFileName("kept");
  // A well-formed record with an unknown key and one byte of content: Read has to pass over it
  // without touching the file name.
  std::istringstream empty(std::string("<TNX>OTHER_KEY_") + std::string("\x01\0\0\0", 4) + "x", std::ios::binary);
  file->Read(empty);
  EXPECT_EQ(file->GetFileName(), "kept");
  delete file;
}

}  // namespace
