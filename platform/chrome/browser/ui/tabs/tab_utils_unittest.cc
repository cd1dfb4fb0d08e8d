/*
 * Runs one page through a table of mute requests and, after each, compares the page with the last
 * request that was accepted. A refused row must therefore leave the sound, the reason and the
 * extension id as they were.
 */
#include "chrome/browser/ui/tabs/tab_utils.h"

#include <memory>
#include <string>

#include "base/test/task_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"

namespace {

class TabUtilsTest : public testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse, so the page goes before the profile
  // it was created with.
  base::test::TaskEnvironment task_environment_;
  TestingProfile profile_;
  std::unique_ptr<content::WebContents> contents_ =
      content::WebContents::Create(
          content::WebContents::CreateParams(&profile_));
};

TEST_F(TabUtilsTest, MutingKeepsItsReasonAndRefusesAMismatchedExtension) {
  content::WebContents* page = contents_.get();
  EXPECT_EQ(TabMutedReason::kNone, GetTabAudioMutedReason(page));
  struct Case {
    const char* name;
    bool mute;
    TabMutedReason reason;
    std::string extension_id;
    bool applied;
  } cases[] = {
      {"the audio indicator mutes", true, TabMutedReason::kAudioIndicator, "",
       true},
      {"an extension unmutes", false, TabMutedReason::kExtension, "ext", true},
      {"an extension without its id", true, TabMutedReason::kExtension, "",
       false},
      {"an id with another reason", true, TabMutedReason::kContextMenu, "ext",
       false},
  };
  // The expected state, carried from row to row; it starts as that of a fresh page.
  bool muted = false;
  TabMutedReason reason = TabMutedReason::kNone;
  std::string extension_id;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.applied,
              SetTabAudioMuted(page, c.mute, c.reason, c.extension_id));
    // The last two rows ask for muting but are refused, so the expectation stays at the second
    // row's: unmuted, kExtension, "ext".
    if (c.applied) {
      muted = c.mute;
      reason = c.reason;
      extension_id = c.extension_id;
    }
    EXPECT_EQ(muted, page->IsAudioMuted());
    EXPECT_EQ(reason, GetTabAudioMutedReason(page));
    EXPECT_EQ(extension_id, GetTabAudioMutedExtensionId(page));
  }
  EXPECT_FALSE(
      SetTabAudioMuted(nullptr, true, TabMutedReason::kAudioIndicator, ""));
}

}  // namespace
