/*
 * Checks which actions BuildRowActions offers for a command bar row and what each action carries.
 * Every test types into the bar to set the model's mode, then passes a made-up row from Subject
 * together with the environment's context. The expected lists fix the order as well as the choice.
 * They hold two target spaces because SetUp adds one more space to those of the base fixture.
 */
#include <string>
#include <vector>

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_bar_rows.h"
#include "halvex/browser/window/test/command_bar_test.h"

namespace halvex {
namespace {

class CommandBarRowActionsTest : public CommandBarTest {
 protected:
  void SetUp() override {
    CommandBarTest::SetUp();
    // Without this space a tab would get a single move, and neither the order of the moves nor the
    // match of each with its own id could be checked.
    third_space_ = env_->library().CreateSpace(u"Trips", "Default", "", "");
  }

  std::vector<std::u16string> Titles(const ShellCommandResult& subject) {
    std::vector<std::u16string> titles;
    for (const ShellCommandResult& action :
         BuildRowActions(model(), env_->context, subject)) {
      titles.push_back(action.title);
    }
    return titles;
  }

  // Fills in the same address and ids whatever the kind, so a difference between two lists comes
  // from the kind and the argument alone.
  ShellCommandResult Subject(int kind, const std::string& argument = "") {
    ShellCommandResult subject;
    subject.kind = kind;
    subject.title = u"Subject";
    subject.url = u"https://subject.example/";
    subject.tab_id = 7;
    subject.entry_id = "en_1";
    subject.argument = argument;
    return subject;
  }

  std::string third_space_;
};

TEST_F(CommandBarRowActionsTest, ActionsByKindAndPlace) {
  struct Case {
    const char* name;
    int kind;
    bool elsewhere;
    std::vector<std::u16string> titles;
  } cases[] = {
      {"history",
       kCommandResultHistory,
       false,
       {u"Open", u"Open in New Tab", u"Open in Right Split",
        u"Open in Temporary Box", u"Add to Favorites", u"Copy Address"}},
      {"open tab here",
       kCommandResultTab,
       false,
       {u"Switch to It", u"Open in Right Split", u"Open in Temporary Box",
        u"Add to Favorites", u"Move to Space: Home", u"Move to Space: Trips",
        u"Copy Address", u"Close This Tab"}},
      {"open tab elsewhere",
       kCommandResultTab,
       true,
       {u"Switch to It", u"Open in Right Split", u"Open in Temporary Box",
        u"Copy Address"}},
      {"favorite here",
       kCommandResultFavorite,
       false,
       {u"Open", u"Open in Right Split", u"Open in Temporary Box",
        u"Move to Space: Home", u"Move to Space: Trips", u"Copy Address",
        u"Remove from Favorites"}},
      {"box page",
       kCommandResultBoxPage,
       false,
       {u"Show It in the Box", u"Turn into a Tab", u"Move to Right Split",
        u"Copy Address", u"Close"}},
      {"closed tab",
       kCommandResultClosedTab,
       false,
       {u"Open", u"Open in New Tab", u"Open in Right Split",
        u"Open in Temporary Box", u"Add to Favorites", u"Copy Address"}},
      {"search", kCommandResultSearch, false, {}},
      {"command", kCommandResultCommand, false, {}},
      {"site search offer", kCommandResultSiteSearchOffer, false, {}},
      {"site search", kCommandResultSiteSearch, false, {}},
  };
  // Puts the bar into its default mode; in new-tab mode each list would be empty.
  Type(u"x");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.titles,
              Titles(Subject(c.kind, c.elsewhere ? other_space_ : "")));
  }
}

TEST_F(CommandBarRowActionsTest, ActionsCarryTheSubject) {
  Type(u"x");
  std::vector<ShellCommandResult> actions =
      BuildRowActions(model(), env_->context, Subject(kCommandResultTab));
  // Open, split, box, favorite, two moves, copy and close, in that order; the indexes below rely
  // on it.
  ASSERT_EQ(8u, actions.size());
  for (const ShellCommandResult& action : actions) {
    EXPECT_EQ(kCommandResultCommand, action.kind);
    EXPECT_EQ(u"https://subject.example/", action.url);
    EXPECT_EQ(7, action.tab_id);
    EXPECT_EQ("en_1", action.entry_id);
    EXPECT_EQ(u"Subject", action.section);
    EXPECT_EQ(u"", action.badge);
  }
  EXPECT_EQ("row.open", actions[0].command);
  EXPECT_EQ("tab", actions[0].icon);
  EXPECT_EQ("row.move_to_space", actions[4].command);
  EXPECT_EQ(other_space_, actions[4].argument);
  EXPECT_EQ(third_space_, actions[5].argument);
  // The copy action follows the moves and must not carry a space id.
  EXPECT_EQ("", actions[6].argument);
  EXPECT_EQ("row.close", actions[7].command);
}

TEST_F(CommandBarRowActionsTest, PrivateSpaceAndNewTabMode) {
  Profile* otr = env_->profile()->GetPrimaryOTRProfile(true);
  // Privacy is read from the browser in the context, so swapping it changes the list without
  // touching the model.
  env_->context.browser = env_->CreateBrowser(otr);
  Type(u"x");
  EXPECT_EQ(
      (std::vector<std::u16string>{u"Switch to It", u"Open in Right Split",
                                   u"Copy Address", u"Close This Tab"}),
      Titles(Subject(kCommandResultTab)));
  // The browser is still private, but the mode alone empties the list.
  Type(u"x", kCommandBarModeNewTab);
  EXPECT_TRUE(Titles(Subject(kCommandResultTab)).empty());
}

}  // namespace
}  // namespace halvex
