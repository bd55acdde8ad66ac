/*
 * Checks that a messaging window fills its list from the current drop's session while it is being
 * created. The test registers the real screens, opens one window with no drop, adds a finished
 * drop, then opens a second window and compares its row count with the session's records.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QListView>
#include <memory>

#include "dataset/data_set_manager.h"
#include "fm63/fm63_messaging.h"
#include "formats/fake_drops.h"
#include "framework/system_navigator.h"
#include "messaging/basictext_session.h"
#include "messaging/formats/profile_screens.h"
#include "messaging/formats/ui/profile_forms.h"
#include "messaging/messaging_screens.h"
#include "messaging/ui/basictext_frame.h"
#include "messaging/ui/messaging_manager_frame.h"

namespace {

// The screens the application registers at start-up, given back as they were when the test ends.
struct Screens {
  // The initializers read the current screens before the body replaces them; read afterwards, the
  // old pointers would be lost.
  Screens() : messaging(GetMessagingScreens()), profile(GetProfileMessagingScreens()) {
    RegisterMessagingScreens();
    RegisterProfileMessagingScreens();
  }
  ~Screens() {
    SetProfileMessagingScreens(profile);
    SetMessagingScreens(messaging);
  }
  CMessagingScreens* messaging;
  CProfileMessagingScreens* profile;
};

// Gives -1 when the display frame is of another type, so a result of 0 means a real but empty
// list.
int ListedRecords(CDisplayContainerView& container) {
  auto* frame = dynamic_cast<TBasicTextMessagingFrame*>(container.GetDisplayFrame());
  return frame ? frame->ListView->model()->rowCount() : -1;
}

}  // namespace

// A window opened while a drop already has its message lists the current drop's records at once; without a
// session it lists none.
TEST(FM63Frames, ContainerOpenedOnAHandledDropListsItsRecords) {
  Screens screens;
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  auto service = std::make_unique<CWMOFM63Messaging>(&drops);
  service->SetName("Bathy");
  service->GetAutoSaveFolder();
  {
    std::unique_ptr<CDisplayContainerView> empty(service->CreateContainerFrame());
    ASSERT_TRUE(empty);
    EXPECT_EQ(ListedRecords(*empty), 0);
  }
  auto drop = formats_test::MakeDrop(formats_test::Family::XBT);
  drop->ints[MessagingAttributes::kAcquisitionStatus] = MessagingAttributes::kAcquisitionEnded;
  drops.AddElement(drop);
  // The session is looked up only after the pending events have run.
  QCoreApplication::processEvents();
  auto session = service->FindSession(static_cast<std::uint32_t>(drop->GetId()));
  ASSERT_TRUE(session);
  const int records = static_cast<int>(session->GetRecords().size());
  // With zero records, the final comparison would also pass for a window that lists nothing.
  ASSERT_GT(records, 0);
  service->SetCurrentDataSet(drop->GetId());
  std::unique_ptr<CDisplayContainerView> container(service->CreateContainerFrame());
  ASSERT_TRUE(container);
  EXPECT_EQ(ListedRecords(*container), records);
  // The window goes before the service that created it, and both before the drop manager.
  container.reset();
  service.reset();
}
