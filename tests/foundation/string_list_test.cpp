/*
 * Checks the text list helpers on both a vector and a linked list, and that a sockets session
 * leaves the broken pipe signal ignored.
 */
#include "foundation/string_list.h"

#include <csignal>
#include <list>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/sockets_session.h"

namespace {

TEST(StringListTest, UniqueListsAndRemoval) {
  std::vector<std::string> list{"10.0.0.1"};
  EXPECT_TRUE(StringListContains(list, "10.0.0.1"));
  EXPECT_FALSE(StringListAddUnique(list, "10.0.0.1"));
  EXPECT_TRUE(StringListAddUnique(list, "Host"));
  EXPECT_TRUE(StringListAddUnique(list, "host"));  // case counts
  EXPECT_EQ(list, (std::vector<std::string>{"10.0.0.1", "Host", "host"}));

  std::list<std::string> more{"a", "b", "a", "Host"};
  // The second "a" is dropped because the first has already joined the list, and new entries keep
  // their order.
  StringListAddUniqueAll(list, more);
  EXPECT_EQ(list, (std::vector<std::string>{"10.0.0.1", "Host", "host", "a", "b"}));

  std::list<std::string> twice{"x", "y", "x"};
  // Only the first match is removed.
  EXPECT_TRUE(StringListRemove(twice, "x"));
  EXPECT_EQ(twice, (std::list<std::string>{"y", "x"}));
  EXPECT_FALSE(StringListRemove(twice, "z"));
}

TEST(SocketsSessionTest, StartsAndIgnoresBrokenPipes) {
  CWindowsSocketsSession session;
  EXPECT_TRUE(session.IsStarted());
  // std::signal returns the handler that was set before, so this shows the signal was already
  // ignored.
  EXPECT_EQ(std::signal(SIGPIPE, SIG_IGN), SIG_IGN);
}

}  // namespace
