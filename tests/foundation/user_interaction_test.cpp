/*
 * Checks the free dialog functions without Qt. With no dialog interface set, questions get no and
 * inputs keep their defaults; with a CScriptedDialogs, prepared answers are handed out and
 * requests are recorded as lines of text. The answers have to be set before the calls that use
 * them, and the recorded lines then show which function was reached and with what text.
 */
#include "foundation/user_interaction.h"

#include <gtest/gtest.h>

#include "foundation/scripted_dialogs.h"

namespace {

using pelagon_test::CScriptedDialogs;

TEST(UserInteractionTest, WithoutDialogsQuestionsAnswerNoAndInputsKeepDefaults) {
  ASSERT_EQ(GetDialogInterface(), nullptr);
  EXPECT_FALSE(AskYesNo("sure?"));
  EXPECT_FALSE(AskOkCancel("sure?"));
  EXPECT_FALSE(AskYesNoOrDontAsk("sure?"));
  EXPECT_EQ(InputText("c", "p", "default"), "default");
  std::string text = "kept";
  EXPECT_FALSE(InputQueryText("c", "p", text));
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(SelectFolder("where?"), "");
  ShowMessage("to stderr");
  MinimizeMainForm();
}

TEST(UserInteractionTest, QuestionsAndMessagesReachTheDialogs) {
  CScriptedDialogs dialogs;
  // Three answers for four questions: the fourth finds none left and comes back false.
  dialogs.answers = {true, false, true};
  ShowMessage(std::string("hello"));
  ShowMessage("");
  EXPECT_TRUE(AskYesNo("close drop?"));
  EXPECT_FALSE(AskYesNo(std::string("again?")));
  EXPECT_TRUE(AskOkCancel("go on?"));
  EXPECT_FALSE(AskYesNo("closed without an answer"));
  MinimizeMainForm();
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"message: hello", "message: ", "yesno: close drop?",
                                                     "yesno: again?", "okcancel: go on?",
                                                     "yesno: closed without an answer", "minimize"}));
}

TEST(UserInteractionTest, DontAskAgainUsesOneValueName) {
  CScriptedDialogs dialogs;
  dialogs.answers = {false};
  EXPECT_FALSE(AskYesNoOrDontAsk("close?"));
  // This is the value name used when the caller gives none. Once it is suppressed, the next
  // question returns true unseen, so the count of shown boxes stays at 1.
  dialogs.suppressed.insert("{Tarnell-9a61-4398-bfbc-b02102c77e8a}");
  EXPECT_TRUE(AskYesNoOrDontAsk("another question"));
  EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST(UserInteractionTest, InputBoxes) {
  CScriptedDialogs dialogs;
  dialogs.inputs = {std::string("typed"), std::nullopt, std::string("edited"), std::nullopt};
  EXPECT_EQ(InputText("New", "Name:", "Display 1"), "typed");
  EXPECT_EQ(InputTextBox("New", "Name:", "Display 1"), "Display 1");  // cancelled
  std::string text = "start";
  EXPECT_TRUE(InputQueryText("c", "p", text));
  EXPECT_EQ(text, "edited");
  EXPECT_FALSE(InputQueryText("c", "p", text));
  EXPECT_EQ(text, "edited");
  EXPECT_EQ(dialogs.shown.front(), "input: New|Name:|Display 1");
  EXPECT_EQ(dialogs.shown.back(), "input: c|p|edited");
}

TEST(UserInteractionTest, SelectedFolderEndsWithSeparator) {
  CScriptedDialogs dialogs;
  EXPECT_EQ(SelectFolder("Select"), "");
  dialogs.folder = "/data/auto";
  EXPECT_EQ(SelectFolder("Select"), "/data/auto/");
  // The root already ends with a slash, so none is added; no choice, above, stays empty rather
  // than turning into the root.
  dialogs.folder = "/";
  EXPECT_EQ(SelectFolder("Select"), "/");
}

}  // namespace
