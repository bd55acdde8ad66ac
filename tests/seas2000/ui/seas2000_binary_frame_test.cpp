/*
 * Checks the screens for the two binary XBT message services against real files and real widgets.
 * One fixture supplies a type 1 and a type 2 service over a shared drop manager, and the tests put
 * display frames on them. The file test compares the bytes a frame writes with the bytes the
 * service's message encodes to, so a refused or cancelled read shows up as any change in those
 * bytes. The last test depends on order: screens are registered before a service is asked for its
 * view and unregistered at the end.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "bufr/descriptor_bit_image.h"
#include "bufr/ui/wmobufr_descriptorgroup_frame.h"
#include "bufr/value_descriptors.h"
#include "bufr/wmobufr_message_file.h"
#include "dataset/data_set_manager.h"
#include "foundation/scripted_dialogs.h"
#include "framework/system_navigator.h"
#include "seas2000/ui/seas2000_binary_display_frame.h"
#include "support/test_home.h"

namespace {

// Member order matters: the manager takes the navigator's address and both services take the
// manager's, so each is built after what it points to and destroyed before it.
struct Fixture {
  Fixture() {
    one->SetName("SEAS binary 1");
    two->SetName("SEAS binary 2");
  }
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::unique_ptr<CSEAS2000BinaryType1Messaging> one = std::make_unique<CSEAS2000BinaryType1Messaging>(&drops);
  std::unique_ptr<CSEAS2000BinaryType2Messaging> two = std::make_unique<CSEAS2000BinaryType2Messaging>(&drops);
};

// Encodes the message as the service holds it now, without a frame or a file, so it can serve as a
// snapshot before and after a command.
std::string Bytes(const CWMOBUFRMessaging& service) {
  CDescriptorBitImage image;
  service.GetMessage()->Encode(image);
  std::ostringstream out(std::ios::binary);
  image.WriteBytes(out);
  return out.str();
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The message must hold a text descriptor under 1200: the result of the cast is used without a
// null check.
void SetShipName(CWMOBUFRMessaging& service, const std::string& name) {
  std::dynamic_pointer_cast<CTextDescriptor>(service.GetMessage()->GetDescriptors().FindByFXY(1200))->SetText(name);
}

// With PELAGON_SCREENSHOT_DIR set, the widget as drawn goes to a PNG of that name there.
void Screenshot(QWidget& widget, const char* name) {
  const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR");
  if (!folder) return;
  widget.show();
  // Lets Qt handle the pending show and layout events before the widget is grabbed.
  QApplication::processEvents();
  widget.grab().save(QString(folder) + "/" + name + ".png");
}

}  // namespace

TEST(SEAS2000BinaryFrame, FileCommandsAreTheBinaryFormats) {
  Fixture f;
  TSEAS2000BinaryDisplayFrame frame(*f.one, &f.drops);
  EXPECT_EQ(frame.MenuItemSetDescriptorValuesFromFile->text(), "Set descriptor values from .bin file...");
  EXPECT_EQ(frame.MenuItemWriteBUFRFile->text(), "Write to .bin file...");
  EXPECT_EQ(frame.MenuItemWriteDescriptorInfoFile->text(), "Write to descriptor info file...");
  EXPECT_EQ(frame.PopupMenu->actions().size(), 10) << "the BUFR page's items and separators, in their order";
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the filter open.
  EXPECT_EQ(TSEAS2000BinaryDisplayFrame::FileFilter().rfind("SEAS2000 Binary XBT Type 1 or 2 (*.bin)|", 0), 0u);
  // The first argument is the type found in the file, the second the type the service works with.
  EXPECT_EQ(TSEAS2000BinaryDisplayFrame::TypeMismatchText(2, 1),
            "File contains a \"type 2\" binary XBT message.\n\nThis type of messaging works with the \"type 1\" "
            "binary XBT messages.");
  frame.resize(900, 500);
  frame.RefreshAll();
  EXPECT_EQ(frame.GetGroupFrame()->GetMemberCount(), 29u + 1579u);
}

// Writing, reading back into a service of the same type and writing again gives the same bytes; a file of the
// other type, a damaged file and a cancelled dialog change nothing.
TEST(SEAS2000BinaryFrame, WriteAndReadBinFiles) {
  Fixture f;
  // The shown list grows through the whole test, so the expected sizes below are running totals:
  // 0, then 1, 2 and 3.
  pelagon_test::CScriptedDialogs dialogs;
  const std::string folder = pelagon_test::MakeTempDir("seasframe");
  TSEAS2000BinaryDisplayFrame frame1(*f.one, &f.drops);
  TSEAS2000BinaryDisplayFrame frame2(*f.two, &f.drops);

  frame1.WriteBinFile(folder + "/new1.bin");
  const std::string fresh = ReadFile(folder + "/new1.bin");
  ASSERT_EQ(fresh.size(), 2447u);
  // Nine FF bytes fill indexes 0 to 8 and FC is at 9, which leaves the message type at index 10,
  // here 1.
  EXPECT_EQ(fresh.substr(0, 11), std::string(9, '\xFF') + "\xFC\x01");

  SetShipName(*f.one, "Polarstern");
  frame1.WriteBinFile(folder + "/ship1.bin");
  // Changes the name so that the read has something to restore; a read that did nothing would
  // leave "Other" and fail the comparison below.
  SetShipName(*f.one, "Other");
  frame1.SetDescriptorValuesFromBinFile(folder + "/ship1.bin");
  EXPECT_TRUE(dialogs.shown.empty());
  frame1.WriteBinFile(folder + "/again1.bin");
  EXPECT_EQ(ReadFile(folder + "/again1.bin"), ReadFile(folder + "/ship1.bin"));
  EXPECT_EQ(Bytes(*f.one), ReadFile(folder + "/ship1.bin"));

  frame2.WriteBinFile(folder + "/new2.bin");
  EXPECT_EQ(ReadFile(folder + "/new2.bin").size(), 2460u);
  const std::string before = Bytes(*f.one);
  frame1.SetDescriptorValuesFromBinFile(folder + "/new2.bin");
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0], "message: " + TSEAS2000BinaryDisplayFrame::TypeMismatchText(2, 1));
  EXPECT_EQ(Bytes(*f.one), before);

  // An empty file reads as message type 0, which no service works with; a type above 2 is not read at all.
  std::ofstream(folder + "/empty.bin", std::ios::binary).flush();
  frame2.SetDescriptorValuesFromBinFile(folder + "/empty.bin");
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1], "message: " + TSEAS2000BinaryDisplayFrame::TypeMismatchText(0, 2));
  std::string typeThree = ReadFile(folder + "/new2.bin");
  // Overwrites the type byte at index 10, leaving the rest of a valid type 2 file as it was.
  typeThree[10] = 3;
  std::ofstream(folder + "/type3.bin", std::ios::binary) << typeThree;
  frame2.SetDescriptorValuesFromBinFile(folder + "/type3.bin");
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[2], "message: File cannot be opened or read - unknown error");

  // An empty path is what a cancelled dialog hands over: no box appears, so the total stays at 3.
  frame1.SetDescriptorValuesFromBinFile("");
  frame1.WriteBinFile("");
  EXPECT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(Bytes(*f.one), before);
  // A file that cannot be written is no box of the frame's own: the error leaves the command for the
  // program's exception display.
  EXPECT_THROW(frame1.WriteBinFile(folder + "/no/such/folder.bin"), CWMOBUFRErrorNoOpenFile);
  EXPECT_EQ(dialogs.shown.size(), 3u);
  EXPECT_FALSE(std::ifstream(folder + "/no/such/folder.bin").good());
}

TEST(SEAS2000BinaryFrame, ServicesShowTheBinaryPage) {
  Fixture f;
  RegisterSEAS2000BinaryScreens();
  // The service's view is the binary descriptor page itself.
  std::unique_ptr<CDisplayViewFrame> page(f.two->CreateViewFrame());
  EXPECT_TRUE(dynamic_cast<TSEAS2000BinaryDisplayFrame*>(page.get()));
  EXPECT_FALSE(dynamic_cast<TSEAS2000BinaryMessagingFrame*>(page.get()));
  page.reset();
  TSEAS2000BinaryMessagingFrame screen(*f.two, &f.drops);
  TSEAS2000BinaryMessagingFrame* frame = &screen;
  EXPECT_EQ(frame->DisplayFrame, frame->BinaryDisplayFrame);
  EXPECT_EQ(frame->PageControl1->tabText(0), "BUFR Descriptors");
  SetShipName(*f.two, "Polarstern");
  frame->resize(1000, 600);
  frame->RefreshAll();
  Screenshot(*frame, "seas2000_binary_frame");
  // The container holds the binary page too, also while the BUFR screens are registered.
  RegisterWMOBUFRScreens();
  std::unique_ptr<CDisplayContainerView> container(f.two->CreateContainerFrame());
  ASSERT_TRUE(container);
  EXPECT_TRUE(dynamic_cast<TSEAS2000BinaryMessagingFrame*>(container->GetDisplayFrame()));
  container.reset();
  // Registration outlasts the objects of this test, so both sets are removed here to keep them
  // from later tests.
  UnregisterWMOBUFRScreens();
  UnregisterSEAS2000BinaryScreens();
  // The temporary pointer owns the frame until the statement ends. A null view passes too, since
  // casting null gives null.
  EXPECT_FALSE(dynamic_cast<TSEAS2000BinaryDisplayFrame*>(std::unique_ptr<CDisplayViewFrame>(f.two->CreateViewFrame()).get()));
}
