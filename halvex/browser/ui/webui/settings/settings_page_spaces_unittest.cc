/*
 * Tests the icon and name rules as plain functions, then drives space and profile edits through a
 * settings page handler. The handler tests compare the library's records, the events that reached
 * the page and, for profiles, the folders on disk. Edits take effect over queued tasks, so a test
 * makes its edit, runs the task environment until idle and only then looks. Taking the page's
 * events also clears them, which keeps one step's events out of the next. A refused space edit,
 * profile rename or profile deletion shows as a single "spaces" event, a refused profile creation
 * as an empty reply with no event.
 */
#include "halvex/browser/ui/webui/settings/settings_page_spaces.h"

#include <climits>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/webui/settings/test/settings_handler_test.h"

namespace halvex {
namespace {

// The valid rows cover no icon, a dotted name, a leading digit and a single letter. Each invalid
// row breaks the rule in one place, so a failure points at the check that let it through.
TEST(SettingsSpaceRulesTest, IconTexts) {
  const struct {
    const char* icon;
    bool valid;
  } kCases[] = {
      {"", true},
      {"symbol:star.fill", true},
      {"symbol:0.circle", true},
      {"symbol:a", true},
      {"symbol:", false},
      {"symbol:Star", false},
      {"symbol:.star", false},
      {"symbol:star.", false},
      {"symbol:a..b", false},
      {"symbol:../x", false},
      {"symbol:a/b", false},
      {"symbol:a b", false},
      {"symbol:ünï", false},
      {"emoji:x", false},
      {"Symbol:star", false},
      {" symbol:star", false},
      {"symbol:star\n", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.icon);
    EXPECT_EQ(c.valid, IsValidSpaceIconText(c.icon));
  }
  // The length is given because a C string would end at the NUL and leave the valid "symbol:a".
  // Ten bytes are the seven of the prefix plus "a", NUL and "b".
  EXPECT_FALSE(IsValidSpaceIconText(std::string("symbol:a\0b", 10)));
}

TEST(SettingsSpaceRulesTest, NamesAreTrimmedOfUnicodeWhiteSpace) {
  EXPECT_EQ(u"Work", TrimEditedName("  Work\t"));
  // An ideographic space in front, a no-break space and a paragraph separator behind: all three
  // go, while the plain space inside the name stays.
  EXPECT_EQ(u"Wo rk", TrimEditedName("\u3000Wo rk\u00a0\u2029"));
  EXPECT_EQ(u"", TrimEditedName("\u3000\u3000"));
  EXPECT_EQ(u"", TrimEditedName(""));
  // NUL is not white space and does not end the name, so all three characters survive.
  EXPECT_EQ(std::u16string(u"a\0b", 3), TrimEditedName(std::string("a\0b", 3)));
}

// Starts each test with two spaces on "Default": Work with an icon and a colour, so that clearing
// them or setting the same ones can be tested, and Home with neither.
class SettingsSpacesTest : public SettingsHandlerTest {
 protected:
  void SetUp() override {
    work_ = library_->CreateSpace(u"Work", "Default", "symbol:star", "red");
    home_ = library_->CreateSpace(u"Home", "Default", "", "");
    // Lets the work queued by the two creations finish before the handler is made.
    task_environment_.RunUntilIdle();
    MakeHandler();
  }

  // The library's ids for the two spaces. SpaceEdits makes Work anew for each case, so the id has
  // to be read from here at the time of use.
  std::string work_;
  std::string home_;
};

// Each edit either changes the library (whose commits push General and the
// spaces) or is refused and pushes the spaces alone.
TEST_F(SettingsSpacesTest, SpaceEdits) {
  // 10 << 20 is 10,485,760 bytes. Each "x" becomes one UTF-16 unit, so the stored name must have
  // the same size as this string.
  const std::string big(10 << 20, 'x');
  const struct {
    const char* name;
    // Takes the id as an argument because the space, and with it the id, is replaced before each
    // case.
    std::function<void(SettingsPageHandler*, const std::string& work)> edit;
    bool accepted;
    // Tested on the space after the edit. For a refused edit it states the old value, which shows
    // that nothing was written.
    std::function<bool(const LibrarySpace&)> holds;
  } kCases[] = {
      {"rename padded",
       [](auto* h, auto& id) { h->RenameSpace(id, "  Office \u3000"); }, true,
       [](auto& s) { return s.name == u"Office"; }},
      {"rename to the same name",
       [](auto* h, auto& id) { h->RenameSpace(id, " Work "); }, false,
       [](auto& s) { return s.name == u"Work"; }},
      {"rename to white space",
       [](auto* h, auto& id) { h->RenameSpace(id, " \u3000 "); }, false,
       [](auto& s) { return s.name == u"Work"; }},
      {"rename an unknown space",
       [](auto* h, auto&) { h->RenameSpace("sp_nope", "X"); }, false,
       [](auto& s) { return s.name == u"Work"; }},
      {"rename to 10 MB",
       [&big](auto* h, auto& id) { h->RenameSpace(id, big); }, true,
       [&big](auto& s) { return s.name.size() == big.size(); }},
      {"rename with NUL",
       [](auto* h, auto& id) { h->RenameSpace(id, std::string("a\0b", 3)); },
       true, [](auto& s) { return s.name == std::u16string(u"a\0b", 3); }},
      {"clear the icon", [](auto* h, auto& id) { h->SetSpaceIcon(id, ""); },
       true, [](auto& s) { return s.icon.empty(); }},
      {"same icon",
       [](auto* h, auto& id) { h->SetSpaceIcon(id, "symbol:star"); }, false,
       [](auto& s) { return s.icon == "symbol:star"; }},
      {"icon symbol:Star",
       [](auto* h, auto& id) { h->SetSpaceIcon(id, "symbol:Star"); }, false,
       [](auto& s) { return s.icon == "symbol:star"; }},
      {"icon symbol:../x",
       [](auto* h, auto& id) { h->SetSpaceIcon(id, "symbol:../x"); }, false,
       [](auto& s) { return s.icon == "symbol:star"; }},
      {"new icon",
       [](auto* h, auto& id) { h->SetSpaceIcon(id, "symbol:house.fill"); },
       true, [](auto& s) { return s.icon == "symbol:house.fill"; }},
      {"colour orange",
       [](auto* h, auto& id) { h->SetSpaceColor(id, "orange"); }, false,
       [](auto& s) { return s.color == "red"; }},
      {"colour Red", [](auto* h, auto& id) { h->SetSpaceColor(id, "Red"); },
       false, [](auto& s) { return s.color == "red"; }},
      {"same colour", [](auto* h, auto& id) { h->SetSpaceColor(id, "red"); },
       false, [](auto& s) { return s.color == "red"; }},
      {"clear the colour", [](auto* h, auto& id) { h->SetSpaceColor(id, ""); },
       true, [](auto& s) { return s.color.empty(); }},
      {"colour teal", [](auto* h, auto& id) { h->SetSpaceColor(id, "teal"); },
       true, [](auto& s) { return s.color == "teal"; }},
      {"profile of the choices",
       [](auto* h, auto& id) { h->SetSpaceProfile(id, "Profile 1"); }, true,
       [](auto& s) { return s.profile == "Profile 1"; }},
      {"the profile it has",
       [](auto* h, auto& id) { h->SetSpaceProfile(id, "Default"); }, false,
       [](auto& s) { return s.profile == "Default"; }},
      {"profile ..", [](auto* h, auto& id) { h->SetSpaceProfile(id, ".."); },
       false, [](auto& s) { return s.profile == "Default"; }},
      {"profile of no choice",
       [](auto* h, auto& id) { h->SetSpaceProfile(id, "Page"); }, false,
       [](auto& s) { return s.profile == "Default"; }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same space.
    library_->RemoveSpace(work_);
    work_ = library_->CreateSpace(u"Work", "Default", "symbol:star", "red");
    task_environment_.RunUntilIdle();
    // Throws away the events of removing and remaking the space, so that those read below come
    // from the edit alone.
    page_.TakeEvents();
    c.edit(handler_.get(), work_);
    task_environment_.RunUntilIdle();
    // A profile the library has no record of yet adds one commit first.
    const std::vector<std::string> events = page_.TakeEvents();
    if (c.accepted) {
      // A lower bound, because the number of commits varies. It also guarantees that front() and
      // back() have something to read.
      ASSERT_GE(events.size(), 2u);
      EXPECT_EQ("general", events.front());
      EXPECT_EQ("spaces", events.back());
    } else {
      // The exact list matters: a "general" event here would mean that the library had been
      // changed by an edit it should have refused.
      EXPECT_EQ((std::vector<std::string>{"spaces"}), events);
    }
    ASSERT_TRUE(library_->FindSpace(work_));
    EXPECT_TRUE(c.holds(*library_->FindSpace(work_)));
  }
}

TEST_F(SettingsSpacesTest, MovesAndDeletions) {
  // Reads the ids afresh on each call, so a list taken earlier can be compared with the present
  // order.
  auto order = [this] {
    std::vector<std::string> ids;
    for (const LibrarySpace& space : library_->spaces()) {
      ids.push_back(space.id);
    }
    return ids;
  };
  const std::vector<std::string> before = order();
  // Both values would become huge indexes if cast to size_t, and the space would go to the end as
  // it does for INT_MAX below. The unchanged order shows that they are stopped before that.
  for (int32_t index : {-1, INT_MIN}) {
    handler_->MoveSpace(work_, index);
    task_environment_.RunUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());
    EXPECT_EQ(before, order());
  }
  // Past the end: the last place.
  handler_->MoveSpace(work_, INT_MAX);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(work_, order().back());
  // Drops the events of the accepted move, so that the next check sees only the refused one.
  page_.TakeEvents();
  // Already there.
  handler_->MoveSpace(work_, static_cast<int32_t>(order().size() - 1));
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());

  handler_->DeleteSpace("sp_unknown");
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());
  // Down to the last space, which stays.
  while (library_->spaces().size() > 1) {
    handler_->DeleteSpace(library_->spaces().front().id);
  }
  // A copy of the id, which stays usable whatever the library does with its list.
  const std::string last = library_->spaces().front().id;
  task_environment_.RunUntilIdle();
  page_.TakeEvents();
  handler_->DeleteSpace(last);
  task_environment_.RunUntilIdle();
  // The single push comes from the refusal. The events of the deletions that brought the library
  // down to one space were taken above.
  EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());
  EXPECT_TRUE(library_->FindSpace(last));
}

TEST_F(SettingsSpacesTest, CreateSpace) {
  // The first two rows are accepted, with everything set and with only a name and a profile. The
  // others each break one rule: name, icon, colour or profile.
  const struct {
    const char* name;
    const char* icon;
    const char* color;
    const char* profile;
    bool accepted;
  } kCases[] = {
      {" Travel ", "symbol:airplane", "blue", "Profile 1", true},
      {"Plain", "", "", "Default", true},
      {"", "", "", "Default", false},
      {"\u3000", "", "", "Default", false},
      {"Bad icon", "symbol:Plane", "", "Default", false},
      {"Orange", "", "orange", "Default", false},
      {"No profile", "", "", "Page", false},
      {"Dots", "", "", "..", false},
      {"Empty profile", "", "", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Keeps "no reply yet" apart from a reply with an empty id, which is how a refusal is
    // answered.
    std::optional<std::string> reply;
    remote_->CreateSpace(c.name, c.icon, c.color, c.profile,
                         base::BindOnce([](std::optional<std::string>* out,
                                           std::string id) { *out = id; },
                                        &reply));
    task_environment_.RunUntilIdle();
    ASSERT_TRUE(reply);
    EXPECT_EQ(c.accepted, !reply->empty());
    // Taken in the accepted cases too, although not examined there, so that nothing is left over
    // for the next case.
    const std::vector<std::string> events = page_.TakeEvents();
    if (c.accepted) {
      const LibrarySpace* space = library_->FindSpace(*reply);
      ASSERT_TRUE(space);
      // " Travel " has to be stored as "Travel", while the other three values must arrive
      // unchanged.
      EXPECT_EQ(TrimEditedName(c.name), space->name);
      EXPECT_EQ(c.profile, space->profile);
      EXPECT_EQ(c.icon, space->icon);
      EXPECT_EQ(c.color, space->color);
    } else {
      EXPECT_EQ((std::vector<std::string>{"spaces"}), events);
    }
  }
}

// Profiles on the real user-data folder: created in "Profile 2" (the next
// free folder), renamed in the library and the platform's storage (kept
// over a restart), deleted with their folder while their spaces move.
TEST_F(SettingsSpacesTest, ProfilesOnTheUserDataFolder) {
  std::optional<std::string> made;
  remote_->CreateProfile("  Travel ",
                         base::BindOnce([](std::optional<std::string>* out,
                                           std::string id) { *out = id; },
                                        &made));
  task_environment_.RunUntilIdle();
  ASSERT_EQ(std::optional<std::string>("Profile 2"), made);
  EXPECT_TRUE(base::DirectoryExists(user_data().Append("Profile 2")));
  EXPECT_EQ(u"Travel",
            library_->GetProfileName(
                library_->FindProfileIdForLocalProfile("Profile 2")));
  // The choices come sorted by profile name, not by folder: Me in "Default", Travel in "Profile 2"
  // and Work in "Profile 1".
  EXPECT_EQ((std::vector<std::string>{"Default", "Profile 2", "Profile 1"}),
            ChoiceIds());
  std::vector<std::string> events = page_.TakeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ("spaces", events.back());

  // Names of the choices and empty names are refused, with nothing pushed.
  for (const char* name : {"Work", " Work ", "", "\u3000"}) {
    SCOPED_TRACE(name);
    // Forgets the previous id, so that a missing reply can't pass for an answer.
    made.reset();
    remote_->CreateProfile(name,
                           base::BindOnce([](std::optional<std::string>* out,
                                             std::string id) { *out = id; },
                                          &made));
    task_environment_.RunUntilIdle();
    EXPECT_EQ(std::optional<std::string>(""), made);
    // Unlike the other refusals, this one sends no spaces: the empty id in the reply is the whole
    // answer.
    EXPECT_TRUE(page_.TakeEvents().empty());
  }

  // Rename: refused for an empty name, another choice's name, an unknown
  // profile or "..".
  for (const auto& [id, name] :
       std::vector<std::pair<std::string, std::string>>{{"Profile 1", " "},
                                                        {"Profile 1", "Me"},
                                                        {"Nope", "X"},
                                                        {"..", "X"}}) {
    SCOPED_TRACE(id + "/" + name);
    handler_->RenameProfile(id, name);
    task_environment_.RunUntilIdle();
    // "Me" is refused for "Profile 1" because "Default" has that name. "Nope" and ".." match no
    // stored entry.
    EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());
  }
  handler_->RenameProfile("Profile 1", " Office ");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(u"Office",
            library_->GetProfileName(
                library_->FindProfileIdForLocalProfile("Profile 1")));
  handler_.reset();
  // The new manager has to read the profile from storage, so the check below fails if the name was
  // only kept in memory.
  RestartProfileManager();
  const ProfileAttributesEntry* entry =
      manager()->GetProfileAttributesStorage().GetProfileAttributesWithPath(
          user_data().Append("Profile 1"));
  ASSERT_TRUE(entry);
  EXPECT_EQ(u"Office", entry->GetName());
  EXPECT_FALSE(entry->IsUsingDefaultName());
  MakeHandler();

  // Delete a profile the spaces use: they move to the replacement, the
  // library forgets the profile, the folder goes.
  library_->SetSpaceProfile(work_, "Profile 1");
  // Puts a file in the folder, so that its disappearance shows that the content is deleted along
  // with it.
  ASSERT_TRUE(
      base::WriteFile(user_data().Append("Profile 1").Append("f"), "x"));
  task_environment_.RunUntilIdle();
  page_.TakeEvents();
  handler_->DeleteProfile("Profile 1", "Profile 2");
  task_environment_.RunUntilIdle();
  EXPECT_EQ("Profile 2", SpaceProfile(work_));
  // An empty id means that the library has no profile for this folder any more.
  EXPECT_EQ("", library_->FindProfileIdForLocalProfile("Profile 1"));
  EXPECT_FALSE(base::PathExists(user_data().Append("Profile 1")));
  EXPECT_EQ((std::vector<std::string>{"Default", "Profile 2"}), ChoiceIds());
  events = page_.TakeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ("spaces", events.back());
  // A profile no space uses goes whatever the replacement says.
  handler_->DeleteProfile("Profile 2", "..");
  task_environment_.RunUntilIdle();
  // Work still uses "Profile 2", so a replacement is needed and ".." is no choice: the call is
  // refused and the folder stays.
  EXPECT_EQ("Profile 2", SpaceProfile(work_));
  EXPECT_TRUE(base::PathExists(user_data().Append("Profile 2")));
  // Now no space uses "Profile 2". The same call succeeds, because the replacement is not looked
  // at.
  library_->SetSpaceProfile(work_, "Default");
  handler_->DeleteProfile("Profile 2", "..");
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(base::PathExists(user_data().Append("Profile 2")));
  EXPECT_EQ((std::vector<std::string>{"Default"}), ChoiceIds());
  // The last profile stays.
  page_.TakeEvents();
  handler_->DeleteProfile("Default", "");
  task_environment_.RunUntilIdle();
  // "Default" is the only choice left, and one choice is below the two that a deletion needs.
  EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());
  EXPECT_TRUE(base::PathExists(user_data().Append("Default")));
}

// Refused deletions push the spaces and delete nothing.
TEST_F(SettingsSpacesTest, RefusedDeletions) {
  // Both spaces use "Default", so its rows get as far as the check of the replacement. The other
  // rows name no existing profile and stop before that.
  const struct {
    const char* profile;
    const char* replacement;
  } kCases[] = {
      {"Default", "Default"},  // in use, replaced by itself
      {"Default", ".."},      {"Default", ""},   {"Default", "Page"},
      {"Nope", "Default"},    {"..", "Default"}, {".", "Default"},
      {"", "Default"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.profile) + " by " + c.replacement);
    handler_->DeleteProfile(c.profile, c.replacement);
    task_environment_.RunUntilIdle();
    EXPECT_EQ((std::vector<std::string>{"spaces"}), page_.TakeEvents());
  }
  EXPECT_EQ((std::vector<std::string>{"Default", "Profile 1"}), ChoiceIds());
  EXPECT_EQ("Default", SpaceProfile(work_));
  EXPECT_TRUE(base::PathExists(user_data().Append("Default")));
  EXPECT_TRUE(base::PathExists(user_data().Append("Profile 1")));
  // Joined to the user-data path, "." would name this very folder and ".." its parent, so the
  // folder itself is checked as well.
  EXPECT_TRUE(base::PathExists(user_data()));
}

// Two deletions in flight that replace each profile by the other: the
// first one wins, the second finds its replacement going and only pushes.
TEST_F(SettingsSpacesTest, CrossedDeletionsKeepOneProfile) {
  // Work stays on "Default" and Home goes to "Profile 1", so each profile is in use and each
  // deletion has to load the other one first.
  library_->SetSpaceProfile(home_, "Profile 1");
  task_environment_.RunUntilIdle();
  handler_->DeleteProfile("Default", "Profile 1");
  handler_->DeleteProfile("Profile 1", "Default");
  // And the same deletion twice.
  handler_->DeleteProfile("Default", "Profile 1");
  task_environment_.RunUntilIdle();
  // Had both deletions gone through, no profile would be left. The second is stopped by the checks
  // that FinishProfileDeletion repeats once the replacement has loaded, and the third finds its
  // profile going or gone.
  EXPECT_EQ((std::vector<std::string>{"Profile 1"}), ChoiceIds());
  EXPECT_FALSE(base::PathExists(user_data().Append("Default")));
  EXPECT_TRUE(base::PathExists(user_data().Append("Profile 1")));
  // Work was moved by the first deletion, while Home was on "Profile 1" already and must not have
  // been moved off it.
  EXPECT_EQ("Profile 1", SpaceProfile(work_));
  EXPECT_EQ("Profile 1", SpaceProfile(home_));
  EXPECT_FALSE(library_->FindProfileIdForLocalProfile("Profile 1").empty());
}

// The page goes with a creation and a deletion pending: the creation still
// replies and the deletion still finishes.
TEST_F(SettingsSpacesTest, PageClosedWithProfileWorkPending) {
  std::optional<std::string> made;
  handler_->CreateProfile("Later",
                          base::BindOnce([](std::optional<std::string>* out,
                                            std::string id) { *out = id; },
                                         &made));
  handler_->DeleteProfile("Default", "Profile 1");
  // Clears the weak pointers held by both pending callbacks. They are arguments of static
  // functions, so the callbacks still run and only skip the push to the page.
  handler_.reset();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::optional<std::string>("Profile 2"), made);
  EXPECT_FALSE(base::PathExists(user_data().Append("Default")));
  // The space was moved by the library edits, which need no page.
  EXPECT_EQ("Profile 1", SpaceProfile(work_));
}

TEST_F(SettingsSpacesTest, HundredQuickCreates) {
  std::vector<std::string> made;
  // Makes a new callback for each request, because a OnceCallback can be run only once. All of
  // them write to the same list.
  auto keep = [&made] {
    return base::BindOnce([](std::vector<std::string>* out,
                             std::string id) { out->push_back(id); },
                          &made);
  };
  // The task environment does not run between the calls, so each request is checked while the
  // earlier ones are still unfinished. A second "Same" must be refused even then.
  for (int i = 0; i < 100; ++i) {
    handler_->CreateProfile("P" + std::to_string(i), keep());
    handler_->CreateProfile("Same", keep());
  }
  task_environment_.RunUntilIdle();
  // 100 different names and 100 times "Same": each request gets exactly one reply, refused or not.
  ASSERT_EQ(200u, made.size());
  std::set<std::string> folders;
  int refused = 0;
  for (const std::string& id : made) {
    if (id.empty()) {
      ++refused;
    } else {
      // insert() reports false for an id that is already there, so two creations given the same
      // folder would fail here.
      EXPECT_TRUE(folders.insert(id).second) << id;
      EXPECT_TRUE(base::DirectoryExists(user_data().Append(id))) << id;
    }
  }
  // "Same" once; the other 99 find it taken.
  EXPECT_EQ(99, refused);
  // The two profiles from the start, the 100 numbered ones and one "Same" make 103.
  EXPECT_EQ(103u, ChoiceIds().size());
}

}  // namespace
}  // namespace halvex
