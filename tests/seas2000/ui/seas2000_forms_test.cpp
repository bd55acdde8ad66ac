/*
 * Drives the SEAS2000 configuration form, the item editor and the messaging container frame as
 * real widgets, on top of a messaging service fed with fake probe drops. Each test builds its own
 * fixture; adding a drop to the fixture's manager gives the service a session, which the test
 * looks up by the drop's id. Forms and frames are declared after the fixture, so they are
 * destroyed before the service and drops they were built on. Checks read both sides: what the
 * widget shows and what the service or session holds.
 */
#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>
#include "support/ui/screenshot.h"
#include "support/ui/form_design_check.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <cstdlib>
#include <memory>
#include <string>

#include "dataset/data_set_manager.h"
#include "formats/fake_drops.h"
#include "foundation/ui/modal_script.h"
#include "framework/system_navigator.h"
#include "messaging/basictext_session.h"
#include "seas2000/ui/seas2000_forms.h"
#include "messaging/ui/basictext_frame.h"
#include <QAbstractItemModel>
#include <QListView>

namespace seas2000_forms_test {

namespace {

// Member order matters: the service is built from the address of drops, and drops from the address
// of navigator, so each must be declared after what it points to. Destruction then runs the other
// way, service first.
struct Fixture {
  Fixture() : service(std::make_unique<CSEAS2000Messaging>(&drops)) {
    service->SetName("SEAS");
    service->GetAutoSaveFolder();
  }
  // The ended status is set before the drop joins the manager, so the service meets it as an ended
  // drop from the start, not as a live one that ends later.
  std::shared_ptr<formats_test::CFakeDrop> Add(bool ended = false, const std::string& name = "T7_00017") {
    auto drop = formats_test::MakeDrop(formats_test::Family::XBT, name);
    if (ended) drop->ints[MessagingAttributes::kAcquisitionStatus] = MessagingAttributes::kAcquisitionEnded;
    drops.AddElement(drop);
    // Whatever the new drop queued on the event loop runs here, before the caller asks for the
    // session.
    QCoreApplication::processEvents();
    return drop;
  }
  // Only for a drop that Add has already handed to the manager, since the lookup result is
  // dereferenced directly. The shared pointer ends with this call, so the reference is good only
  // while the service keeps the session.
  CSEAS2000Session& Session(CDataSet& drop) {
    return *std::dynamic_pointer_cast<CSEAS2000Session>(service->FindSession(static_cast<std::uint32_t>(drop.GetId())));
  }
  CSystemNavigator navigator;
  CNavigableDataSetManager drops{&navigator};
  std::unique_ptr<CSEAS2000Messaging> service;
};

// Writes an image only when the environment variable names a folder, so an ordinary run leaves no
// files behind. The name comes back either way.
std::string Save(QWidget& widget, const char* name) {
  if (const char* folder = std::getenv("PELAGON_SCREENSHOT_DIR")) widget.grab().save(QString(folder) + "/" + name);
  return name;
}

}  // namespace

// A new service shows NDC type 2; a type button sets the type at once; the pages switch.
TEST(SEAS2000Forms, ConfigurationSetsTheTypeAtOnce) {
  Fixture fixture;
  TSEAS2000MessagingConfigurationForm form(*fixture.service);
  EXPECT_EQ(form.windowTitle(), "SEAS2000 Configuration");
  EXPECT_TRUE(form.RadioButtonNDCType2->isChecked());
  EXPECT_EQ(form.Pages->currentWidget(), form.GroupBoxMessageGeneration);
  form.LoadSettings();
  // The label texts, in their order, as the form shows them.
  QStringList labels;
  // The filter narrows the labels to those with the shared wording, so other labels may change
  // freely, but a third match or a swapped order breaks the joined text below.
  for (const QLabel* label : form.GroupBoxMessageGeneration->findChildren<QLabel*>()) labels << label->text();
  EXPECT_EQ(labels.filter("Saves data to a file").join("|"),
            "Saves data to a file with .srp extension.|Saves data to a file with .ndc extension.");
  Save(form, "seas2000_form.png");
  // The page selector and the two pages, which share one place.
  form.show();
  // Lets the pending show and layout events run, so that the sizes read next are the final ones.
  QCoreApplication::processEvents();
  EXPECT_EQ(form.size(), QSize(643, 493));
  EXPECT_EQ(form.ComboBoxDisplay->width(), 191);
  EXPECT_EQ(form.GroupBoxMessageGeneration->size(), QSize(633, 423));
  EXPECT_EQ(form.Pages->size(), QSize(633, 423));
  EXPECT_TRUE(form.RadioButtonNDCType1->font().bold());
  // A widget's geometry is in its parent's coordinates, so this comparison with the form's own
  // rectangle relies on the button sitting directly on the form.
  EXPECT_TRUE(form.rect().contains(form.ButtonClose->geometry())) << "the Close button is cut";
  // NDC type 2 is the starting choice, so neither of the two clicks can pass without really
  // changing the service.
  form.RadioButtonSRPType2->click();
  EXPECT_TRUE(fixture.service->IsSRPType2());
  form.RadioButtonNDCType1->click();
  EXPECT_TRUE(fixture.service->IsNDCType1());
  form.ComboBoxDisplay->setCurrentIndex(1);
  EXPECT_EQ(form.Pages->currentWidget(), form.GroupBoxDataDestinations);
  EXPECT_EQ(form.GroupBoxDataDestinations->title(), "Message Transmission");
  Save(form, "seas2000_form_transmission.png");
}

// An edit goes into the session's item at once: Cancel keeps it there, and the message shows it when it is
// next written; OK is what has it written.
TEST(SEAS2000Forms, ItemEditsStayInTheSessionWhicheverButtonCloses) {
  Fixture fixture;
  auto drop = fixture.Add();
  CSEAS2000Session& session = fixture.Session(*drop);
  // Joins the records afresh at each call, so the same lambda gives the message before and after
  // an edit.
  const auto messageBytes = [&] {
    std::string bytes;
    for (const auto& record : session.GetRecords()) bytes += record.GetBytes();
    return bytes;
  };
  const std::string before = messageBytes();
  {
    TSEAS2000SessionForm form(session);
    form.FillList();
    EXPECT_EQ(form.windowTitle(), "SEAS2000 XBT Probe Drop Info");
    ASSERT_EQ(form.ListView->topLevelItemCount(), 25);
    EXPECT_EQ(form.ListView->topLevelItem(1)->text(0), "Ship Name");
    form.EditRow(form.ListView->topLevelItem(1), "ABC");
    EXPECT_EQ(form.ListView->topLevelItem(1)->text(1), "ABC");
    EXPECT_EQ(session.FindItem("Ship Name")->GetValue(), "ABC");
    form.show();
    Save(form, "seas2000_items.png");
    form.reject();
  }
  // The form is destroyed by now, so the value can only come from the session.
  EXPECT_EQ(session.FindItem("Ship Name")->GetValue(), "ABC");
  EXPECT_EQ(messageBytes(), before);
  session.Rebuild();
  // The line end is part of the search, so ABC has to be the whole value and not just its
  // beginning.
  EXPECT_NE(messageBytes().find(" Ship Name: ABC\r\n"), std::string::npos);
  // A row whose item the session does not have keeps its value.
  TSEAS2000SessionForm form(session);
  form.FillList();
  // Passing the tree as parent appends the row and gives the tree ownership, so nothing deletes it
  // here.
  QTreeWidgetItem* stranger = new QTreeWidgetItem(form.ListView, {"No Such Item", "x"});
  form.EditRow(stranger, "y");
  EXPECT_EQ(stranger->text(1), "x");
}

// Each form as it is designed: font, border, title-bar buttons, client area and the places of its controls.
TEST(SEAS2000Forms, FormsKeepTheirDesign) {
  Fixture fixture;
  auto drop = fixture.Add();
  CSEAS2000Session& session = fixture.Session(*drop);
  TSEAS2000SessionForm items(session);
  // The places line up: the list ends at x = 4 + 495 = 499, as does Cancel at 424 + 75, and OK
  // ends at 418, 6 pixels before Cancel. The list's bottom, 6 + 301 = 307, leaves 6 pixels above
  // the buttons. Moving one control means checking the others.
  const struct {
    const char* name;
    QWidget* form;
    FormDesignCheck::Expected design;
    std::vector<std::pair<QWidget*, QRect>> places;
  } cases[] = {
      {"data item editor",
       &items,
       {.client = QSize(507, 348), .exactClient = true, .position = FormDesign::Position::ScreenCentre},
       {{items.ListView, QRect(4, 6, 495, 301)},
        {items.ButtonOK, QRect(343, 313, 75, 25)},
        {items.ButtonCancel, QRect(424, 313, 75, 25)}}},
  };
  for (const auto& c : cases) {
    FormDesignCheck::ExpectDesign(c.form, c.design, c.name);
    for (const auto& [control, place] : c.places) EXPECT_EQ(control->geometry(), place) << c.name;
  }
}

TEST(SEAS2000Forms, ContainerMenu) {
  Fixture fixture;
  TSEAS2000MessagingContainerFrame frame(fixture.service.get(), &fixture.drops);
  QStringList captions;
  // Separators are written as "-", so the comparison also fixes where the menu's groups divide.
  for (QAction* action : frame.PopupMenu->actions()) captions << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(captions, QStringList({"Select Transmission Port", "-", "Display Probe Drop Information...",
                                   "Re-initialize data from probe drop", "Regenerate Message", "Send all records",
                                   "Send only selected records", "Save to File...", "Save all to File"}));
  frame.MenuDisplayInfoClick();  // no row: nothing
  frame.MenuItemReinitializeDataClick();
}

// "Save to File..." is the messaging container's own: its dialog proposes no file name, whether the drop
// wrote its message file or not.
TEST(SEAS2000Forms, SaveToFileProposesNoName) {
  struct Case {
    bool ended;
    const char* name;
  } cases[] = {{false, "T7_00017"}, {true, "T7_00018"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture per case keeps the drops apart, so row 0 below is this case's drop.
    Fixture fixture;
    auto drop = fixture.Add(c.ended, c.name);
    CSEAS2000Session& session = fixture.Session(*drop);
    session.Update();
    ASSERT_EQ(session.GetFileName().empty(), c.ended) << "a live drop writes its file, an ended one none";
    TSEAS2000MessagingContainerFrame frame(fixture.service.get(), &fixture.drops);
    frame.LoadDataSets();
    ASSERT_GE(frame.ListView->topLevelItemCount(), 1);
    frame.ListView->topLevelItem(0)->setSelected(true);
    // A starting text that differs from the expected empty one, so a dialog that never opened
    // cannot pass for one without a proposal.
    QString name = "not shown";
    ModalScript script;
    // The step has to be queued before the click, because the modal dialog holds up the click
    // handler until something closes it. "fileNameEdit" is the object name inside Qt's own dialog,
    // so a native one would not offer it.
    script.Then<QFileDialog>([&](QFileDialog* dialog) {
      name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
      test_support::SaveScreenshot(*dialog, c.ended ? "seas2000_save_to_file_ended" : "seas2000_save_to_file_live");
      dialog->reject();
    });
    frame.MenuSendToFileClick();
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(name.toStdString(), "");
  }
}

// A window opened while a drop already has its message lists the current drop's records at once; without a
// session it lists none.
TEST(SEAS2000Forms, ContainerOpenedOnAHandledDropListsItsRecords) {
  // The registered screens are global to the process, so the earlier ones are kept and put back
  // once the inner block has destroyed its containers.
  CSEAS2000Screens* previous = GetSEAS2000Screens();
  RegisterSEAS2000Screens();
  const auto listed = [](CDisplayContainerView& container) {
    auto* frame = dynamic_cast<TBasicTextMessagingFrame*>(container.GetDisplayFrame());
    // -1 marks a display frame of another type, so it cannot be mistaken for a frame with an empty
    // list.
    return frame ? frame->ListView->model()->rowCount() : -1;
  };
  {
    Fixture fixture;
    std::unique_ptr<CDisplayContainerView> empty(fixture.service->CreateContainerFrame());
    ASSERT_TRUE(empty);
    EXPECT_EQ(listed(*empty), 0);
    // The first window is closed before the drop arrives, so the second one must fetch the records
    // on opening instead of following their arrival.
    empty.reset();
    auto drop = fixture.Add(true);
    const int records = static_cast<int>(fixture.Session(*drop).GetRecords().size());
    // With no records, the last comparison would hold even for a window that lists nothing.
    ASSERT_GT(records, 0);
    fixture.service->SetCurrentDataSet(drop->GetId());
    std::unique_ptr<CDisplayContainerView> container(fixture.service->CreateContainerFrame());
    ASSERT_TRUE(container);
    EXPECT_EQ(listed(*container), records);
  }
  SetSEAS2000Screens(previous);
}

}  // namespace seas2000_forms_test
