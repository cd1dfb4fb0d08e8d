/*
 * Checks the tab records against a real browser environment and the session commands they cause.
 * SetUp saves the session once, so that later changes wait as pending commands, and Writes()
 * decodes those into tab id, key and value. Tests change records through the public functions,
 * then compare both the records and the exact list of writes. Web contents created outside a
 * window serve where no write is expected or where a fresh tab is needed for restoring.
 */
#include "halvex/browser/core/tab_identity_data.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/pickle.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/sessions/content/session_tab_helper.h"
#include "components/sessions/core/session_service_commands.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace halvex {
namespace {

struct ExtraDataWrite {
  int tab_id;
  std::string key;
  std::string value;
  bool operator==(const ExtraDataWrite&) const = default;
};

// Lets a failed comparison print readable writes.
std::ostream& operator<<(std::ostream& out, const ExtraDataWrite& write) {
  return out << write.tab_id << " " << write.key << "=" << write.value;
}

class TabIdentityDataTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_dir_.GetPath().AppendASCII("Default"));
    browser_ = env_->CreateBrowser();
    tab_ = env_->AddTab(browser_, GURL("https://a.test/"));
    // The first save writes the whole session; what follows is appended.
    SessionService()->Save();
    // Tests compare whole lists of writes, so they must start from an empty one.
    ASSERT_TRUE(Writes().empty());
  }

  // The word `class` is needed because the function's own name hides the type's name inside this
  // fixture.
  class SessionService* SessionService() {
    return SessionServiceFactory::GetForProfileIfExisting(env_->profile());
  }

  // The tab extra-data commands waiting to be written.
  std::vector<ExtraDataWrite> Writes() {
    std::vector<ExtraDataWrite> writes;
    for (const auto& command :
         SessionService()->command_storage_manager()->pending_commands()) {
      // Other pending commands, for navigation or tab order for instance, would disturb the
      // comparison.
      if (command->id() != sessions::kCommandAddTabExtraData) {
        continue;
      }
      std::unique_ptr<base::Pickle> pickle = command->PayloadAsPickle();
      base::PickleIterator it(*pickle);
      ExtraDataWrite write;
      // The fields must be read in the order they were packed: tab id, key, value. The && stops at
      // the first failed read.
      EXPECT_TRUE(it.ReadInt(&write.tab_id) && it.ReadString(&write.key) &&
                  it.ReadString(&write.value));
      writes.push_back(write);
    }
    return writes;
  }

  int TabId(content::WebContents* contents) {
    return sessions::SessionTabHelper::IdForTab(contents).id();
  }

  base::ScopedTempDir temp_dir_;
  // Declared after temp_dir_ so that it is destroyed first, while the profile's directory still
  // exists.
  std::unique_ptr<TestBrowserEnvironment> env_;
  Browser* browser_ = nullptr;
  // Not owned: the tab strip owns the tab, and the pointer stays good when the tab moves to
  // another window.
  content::WebContents* tab_ = nullptr;
};

TEST_F(TabIdentityDataTest, NewTabHasNoRecordsAndGetsAUidOnFirstRead) {
  EXPECT_EQ(std::nullopt, GetTabEntryId(tab_));
  EXPECT_EQ(std::nullopt, GetTabSpaceId(tab_));
  EXPECT_FALSE(IsTabInBox(tab_));
  // Checked before the first GetTabUid, since building the data must not make a uid.
  EXPECT_TRUE(BuildTabSessionData(tab_).empty());

  const std::string uid = GetTabUid(tab_);
  // Three characters of prefix and twelve hexadecimal digits.
  ASSERT_EQ(15u, uid.size());
  EXPECT_EQ("tb_", uid.substr(0, 3));
  for (char c : uid.substr(3)) {
    EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << uid;
  }
  EXPECT_EQ(uid, GetTabUid(tab_));
  EXPECT_EQ((TabSessionData{{kTabUidKey, uid}}), BuildTabSessionData(tab_));
  // Two reads but one write: the second GetTabUid found the record.
  EXPECT_EQ((std::vector<ExtraDataWrite>{{TabId(tab_), kTabUidKey, uid}}),
            Writes());
}

TEST_F(TabIdentityDataTest, CreateTabUidReplacesTheUid) {
  const std::string first = GetTabUid(tab_);
  const std::string second = CreateTabUid(tab_);
  EXPECT_NE(first, second);
  EXPECT_EQ(second, GetTabUid(tab_));
  // One write for the uid made on first read and one for its replacement; the later one is the
  // last in the list.
  EXPECT_EQ(2u, Writes().size());
  EXPECT_EQ(second, Writes().back().value);
}

TEST_F(TabIdentityDataTest, EmptyEntryIdIsAValue) {
  EXPECT_EQ(nullptr, FindTabEntryId(tab_));
  EXPECT_EQ(nullptr, FindTabSpaceId(tab_));
  SetTabEntryId(tab_, "");
  // A set but empty id differs from a missing one in memory, in both the copying and the pointer
  // form.
  EXPECT_EQ(std::optional<std::string>(""), GetTabEntryId(tab_));
  ASSERT_NE(nullptr, FindTabEntryId(tab_));
  EXPECT_EQ("", *FindTabEntryId(tab_));
  EXPECT_EQ((TabSessionData{{kTabEntryIdKey, ""}}), BuildTabSessionData(tab_));

  SetTabEntryId(tab_, "en_1");
  SetTabSpaceId(tab_, "sp_1");
  EXPECT_EQ("en_1", GetTabEntryId(tab_));
  EXPECT_EQ("sp_1", GetTabSpaceId(tab_));
  ASSERT_NE(nullptr, FindTabSpaceId(tab_));
  EXPECT_EQ("sp_1", *FindTabSpaceId(tab_));
  ClearTabEntryId(tab_);
  EXPECT_EQ(std::nullopt, GetTabEntryId(tab_));
  EXPECT_EQ(nullptr, FindTabEntryId(tab_));
  EXPECT_EQ((TabSessionData{{kTabSpaceIdKey, "sp_1"}}),
            BuildTabSessionData(tab_));

  const int id = TabId(tab_);
  // Setting the empty id and clearing the id append the same command, so the first and last writes
  // look alike.
  EXPECT_EQ((std::vector<ExtraDataWrite>{{id, kTabEntryIdKey, ""},
                                         {id, kTabEntryIdKey, "en_1"},
                                         {id, kTabSpaceIdKey, "sp_1"},
                                         {id, kTabEntryIdKey, ""}}),
            Writes());
}

// Four calls, two changes, two writes: the second call of each pair finds the state already as
// asked.
TEST_F(TabIdentityDataTest, BoxMarkWritesOnlyChanges) {
  SetTabInBox(tab_, true);
  SetTabInBox(tab_, true);
  EXPECT_TRUE(IsTabInBox(tab_));
  EXPECT_EQ((TabSessionData{{kTabBoxKey, "1"}}), BuildTabSessionData(tab_));
  SetTabInBox(tab_, false);
  SetTabInBox(tab_, false);
  EXPECT_FALSE(IsTabInBox(tab_));
  const int id = TabId(tab_);
  EXPECT_EQ((std::vector<ExtraDataWrite>{{id, kTabBoxKey, "1"},
                                         {id, kTabBoxKey, ""}}),
            Writes());

  EXPECT_FALSE(IsTabInBox(nullptr));
  // Passes if it returns without touching the null tab.
  SetTabInBox(nullptr, true);
}

// Without a session service or session ids the record is set and nothing
// is written.
TEST_F(TabIdentityDataTest, RecordsWithoutASessionWrite) {
  // An off-the-record profile has no session service, so WriteSessionValue stops at its first
  // check.
  Profile* otr = env_->profile()->GetPrimaryOTRProfile(true);
  Browser* private_browser =
      Browser::Create(Browser::CreateParams(otr, /*user_gesture=*/true));
  content::WebContents* private_tab =
      env_->AddTab(private_browser, GURL("https://private.test/"));
  SetTabEntryId(private_tab, "en_p");
  SetTabInBox(private_tab, true);
  GetTabUid(private_tab);
  EXPECT_EQ("en_p", GetTabEntryId(private_tab));
  EXPECT_TRUE(IsTabInBox(private_tab));

  // A tab in no window has no window id.
  std::unique_ptr<content::WebContents> loose = content::WebContents::Create(
      content::WebContents::CreateParams(env_->profile()));
  // The helper gives the tab a session id of its own, so it is the missing window id that stops
  // the write.
  sessions::SessionTabHelper::CreateForWebContents(loose.get(), nullptr);
  SetTabSpaceId(loose.get(), "sp_loose");
  EXPECT_EQ("sp_loose", GetTabSpaceId(loose.get()));

  EXPECT_TRUE(Writes().empty());
  private_browser->window()->Close();
}

TEST_F(TabIdentityDataTest, FindTabSessionValueFallsBackToTheLegacyKey) {
  // The entry id is present under both keys and the space id under the legacy key only, so the
  // lookups cover preference, fallback and absence.
  const TabSessionData data = {{"halvex.entry_id", "en_new"},
                               {"norvik.entry_id", "en_old"},
                               {"norvik.space_id", "sp_old"}};
  ASSERT_TRUE(FindTabSessionValue(data, kTabEntryIdKey));
  EXPECT_EQ("en_new", *FindTabSessionValue(data, kTabEntryIdKey));
  ASSERT_TRUE(FindTabSessionValue(data, kTabSpaceIdKey));
  EXPECT_EQ("sp_old", *FindTabSessionValue(data, kTabSpaceIdKey));
  EXPECT_EQ(nullptr, FindTabSessionValue(data, kTabUidKey));
  // A key without a dot has no legacy form, so the lookup ends after the first miss.
  EXPECT_EQ(nullptr, FindTabSessionValue(data, "nodot"));
}

TEST_F(TabIdentityDataTest, ApplyTabSessionData) {
  // The last three fields are the expected state; `{}` for an id means that no record may exist.
  // In the row "empty box" the current key is present but empty, so the legacy "1" is not
  // consulted and the tab stays unmarked.
  struct Case {
    const char* name;
    TabSessionData data;
    std::optional<std::string> entry_id;
    std::optional<std::string> space_id;
    bool in_box;
  } cases[] = {
      {"legacy space id", {{"norvik.space_id", "sp_x"}}, {}, "sp_x", false},
      {"current key wins",
       {{"halvex.space_id", "sp_new"}, {"norvik.space_id", "sp_old"}},
       {},
       "sp_new",
       false},
      {"all four",
       {{"halvex.entry_id", "en_1"},
        {"halvex.space_id", "sp_1"},
        {"halvex.tab_uid", "tb_0123456789ab"},
        {"halvex.box", "1"}},
       "en_1",
       "sp_1",
       true},
      {"legacy box", {{"norvik.box", "1"}}, {}, {}, true},
      {"box other than 1", {{"halvex.box", "true"}}, {}, {}, false},
      {"empty box", {{"halvex.box", ""}, {"norvik.box", "1"}}, {}, {}, false},
      {"empty ids make no records",
       {{"halvex.entry_id", ""}, {"halvex.space_id", ""}},
       {},
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tab for each case, because existing records would win over the case's data.
    std::unique_ptr<content::WebContents> contents =
        content::WebContents::Create(
            content::WebContents::CreateParams(env_->profile()));
    ApplyTabSessionData(contents.get(), c.data);
    EXPECT_EQ(c.entry_id, GetTabEntryId(contents.get()));
    EXPECT_EQ(c.space_id, GetTabSpaceId(contents.get()));
    EXPECT_EQ(c.in_box, IsTabInBox(contents.get()));
  }
}

TEST_F(TabIdentityDataTest, ApplyKeepsExistingRecordsAndWritesNothing) {
  SetTabEntryId(tab_, "en_own");
  const std::string uid = GetTabUid(tab_);
  // The two setters above have already written, so the test compares with this count and not with
  // zero.
  const size_t writes = Writes().size();
  ApplyTabSessionData(tab_, {{"halvex.entry_id", "en_saved"},
                             {"halvex.tab_uid", "tb_aaaaaaaaaaaa"},
                             {"halvex.space_id", "sp_saved"}});
  EXPECT_EQ("en_own", GetTabEntryId(tab_));
  EXPECT_EQ(uid, GetTabUid(tab_));
  // The space id was missing, so it alone is taken from the saved data.
  EXPECT_EQ("sp_saved", GetTabSpaceId(tab_));
  EXPECT_EQ(writes, Writes().size());
}

TEST_F(TabIdentityDataTest, EmptySavedUidGivesANewOne) {
  std::unique_ptr<content::WebContents> contents = content::WebContents::Create(
      content::WebContents::CreateParams(env_->profile()));
  ApplyTabSessionData(contents.get(), {{"halvex.tab_uid", ""}});
  // The empty saved uid leaves no record behind, which is why the next read makes a new one
  // instead of returning the empty text.
  EXPECT_TRUE(BuildTabSessionData(contents.get()).empty());
  EXPECT_EQ(15u, GetTabUid(contents.get()).size());
}

TEST_F(TabIdentityDataTest, RecordsStayWithTheTabAcrossWindows) {
  SetTabEntryId(tab_, "en_move");
  Browser* other = env_->CreateBrowser();
  // Detaching hands over ownership without destroying the web contents, so the user data on it
  // survives the move.
  std::unique_ptr<content::WebContents> moved =
      browser_->tab_strip_model()->DetachWebContentsAtForInsertion(0);
  other->tab_strip_model()->AppendWebContents(std::move(moved), true);
  EXPECT_EQ("en_move", GetTabEntryId(tab_));
  // The window id follows the tab, so later writes are addressed to the new window.
  EXPECT_EQ(other->session_id(),
            sessions::SessionTabHelper::IdForWindowContainingTab(tab_));
}

}  // namespace
}  // namespace halvex
