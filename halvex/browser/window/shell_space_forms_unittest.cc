#include <memory>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/test/base/testing_browser_process.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellSpaceFormsTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    process_->SetProfileManager(
        std::make_unique<ProfileManager>(temp_.GetPath()));
    ProfileAttributesStorage& storage =
        process_->profile_manager()->GetProfileAttributesStorage();
    storage.AddProfile(temp_.GetPath().Append("Default"), u"Person 1", true);
    storage.AddProfile(temp_.GetPath().Append("Profile 1"), u"Ada", false);
    work_ = library().CreateSpace(u"Work", "Default", "symbol:retired", "");
    adapter_ = CreateAdapter(nullptr, work_);
    window_ = adapter_->GetShellWindow();
    window_->ActivateBrowser(adapter_, true);
    RunUntilIdle();
  }

  void TearDown() override {
    test::ScopedUiLocale::UseOnCurrentProcess("en-US");
    ShellWindowTestBase::TearDown();
    process_->SetProfileManager(nullptr);
  }

  ShellSpaceFormResult Result(const std::u16string& name,
                              const std::string& profile = "Default") {
    ShellSpaceFormResult result;
    result.name = name;
    result.profile = profile;
    return result;
  }

  std::vector<std::u16string> SpaceNames() {
    std::vector<std::u16string> names;
    for (const LibrarySpace& space : library().spaces()) {
      names.push_back(space.name);
    }
    return names;
  }

  ScopedTestingBrowserProcess process_;
  std::string work_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellSpaceFormsTest, DefaultNamesSkipTakenOnes) {
  library().CreateSpace(u"Space 3", "Default", "", "");
  library().CreateSpace(u"Space 4", "Default", "", "");
  ASSERT_EQ(3u, library().spaces().size());
  EXPECT_EQ(u"Space 5", ShellWindow::ChooseNewSpaceName(library()));
  test::ScopedUiLocale::UseOnCurrentProcess("zh-CN");
  EXPECT_EQ(u"空间 4", ShellWindow::ChooseNewSpaceName(library()));
}

TEST_F(ShellSpaceFormsTest, TheNewSpaceFormStartsFromTheActiveSpace) {
  window_->OnNewSpaceRequested();
  const ShellSpaceForm& form = bridges_.sidebar->last_space_form();
  EXPECT_TRUE(form.id.empty());
  EXPECT_EQ(u"Space 2", form.name);
  EXPECT_EQ("Default", form.profile);
  EXPECT_TRUE(form.icon.empty() && form.color.empty());
  EXPECT_EQ((std::vector<ShellNewSpaceProfile>{
                {"Profile 1", u"Ada"}, {"Default", u"Default profile"}}),
            form.profiles);
  EXPECT_EQ(1u, library().spaces().size());

  // A sidebar that cannot show the form: the space is made at once.
  bridges_.sidebar->set_space_form_shown(false);
  window_->OnNewSpaceRequested();
  ASSERT_EQ(2u, library().spaces().size());
  EXPECT_EQ(library().spaces()[1].id, window_->GetActiveSpaceId());
}

TEST_F(ShellSpaceFormsTest, NoFormsInThePrivateSpace) {
  adapter_->SetSpaceId(ShellWindow::kPrivateSpaceId);
  log_.Clear();
  window_->OnNewSpaceRequested();
  window_->OnEditSpaceRequested(0);
  window_->OnManageSpacesRequested();
  EXPECT_TRUE(log_.Matching("sidebar.ShowNewSpaceForm").empty());
  adapter_->SetSpaceId(work_);
  window_->OnEditSpaceRequested(5);
  EXPECT_TRUE(log_.Matching("sidebar.ShowNewSpaceForm").empty());
  window_->OnEditSpaceRequested(0);
  EXPECT_EQ(work_, bridges_.sidebar->last_space_form().id);
  EXPECT_EQ("symbol:retired", bridges_.sidebar->last_space_form().icon);
}

TEST_F(ShellSpaceFormsTest, BadAnswersChangeNothing) {
  struct Case {
    const char* what;
    ShellSpaceFormResult result;
  } cases[] = {
      {"blank name", Result(u" \t\u3000\n")},
      {"unknown space",
       [] {
         ShellSpaceFormResult r;
         r.id = "sp_gone";
         r.name = u"X";
         return r;
       }()},
      {"unknown icon",
       [this] {
         ShellSpaceFormResult r = Result(u"X");
         r.icon = "symbol:rocket";
         return r;
       }()},
      {"icon without prefix",
       [this] {
         ShellSpaceFormResult r = Result(u"X");
         r.icon = "house";
         return r;
       }()},
      {"unknown colour",
       [this] {
         ShellSpaceFormResult r = Result(u"X");
         r.color = "mauve";
         return r;
       }()},
      {"profile climbing out", Result(u"X", "../Default")},
      {"profile with a slash", Result(u"X", "Default/x")},
      {"profile not local", Result(u"X", "Profile 7")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_->OnSpaceFormDone(c.result);
    EXPECT_EQ(std::vector<std::u16string>{u"Work"}, SpaceNames());
    EXPECT_EQ(work_, window_->GetActiveSpaceId());
  }
}

TEST_F(ShellSpaceFormsTest, ANewSpaceIsMadeAndShown) {
  ShellSpaceFormResult result = Result(u"  Trip  ");
  result.icon = "symbol:airplane";
  result.color = "blue";
  window_->OnSpaceFormDone(result);
  ASSERT_EQ(2u, library().spaces().size());
  const LibrarySpace& made = library().spaces()[1];
  EXPECT_EQ(u"Trip", made.name);
  EXPECT_EQ("symbol:airplane", made.icon);
  EXPECT_EQ("blue", made.color);
  EXPECT_EQ("Default", made.profile);
  EXPECT_EQ(made.id, window_->GetActiveSpaceId());

  // Long names and names with control or direction marks are kept as typed.
  const std::u16string long_name(10000, u'n');
  window_->OnSpaceFormDone(Result(long_name));
  window_->OnSpaceFormDone(Result(u"a\u202Eb\u0007c"));
  EXPECT_EQ(long_name, library().spaces()[2].name);
  EXPECT_EQ(u"a\u202Eb\u0007c", library().spaces()[3].name);
}

TEST_F(ShellSpaceFormsTest, AnEditChangesOnlyWhatDiffers) {
  library().SetSpaceColor(work_, "green");
  ShellSpaceFormResult result = Result(u"Work");
  result.id = work_;
  result.icon = "symbol:retired";  // No longer in the list, but unchanged.
  result.color = "red";
  window_->OnSpaceFormDone(result);
  const LibrarySpace* space = library().FindSpace(work_);
  ASSERT_TRUE(space);
  EXPECT_EQ(u"Work", space->name);
  EXPECT_EQ("symbol:retired", space->icon);
  EXPECT_EQ("red", space->color);
  EXPECT_EQ("Default", space->profile);

  result.name = u"Job";
  result.icon = "symbol:briefcase";
  result.profile = "Profile 1";
  window_->OnSpaceFormDone(result);
  space = library().FindSpace(work_);
  EXPECT_EQ(u"Job", space->name);
  EXPECT_EQ("symbol:briefcase", space->icon);
  EXPECT_EQ("Profile 1", space->profile);
}

TEST_F(ShellSpaceFormsTest, ANewProfileIsMadeForTheSpace) {
  ShellSpaceFormResult result = Result(u"Lab", "");
  result.new_profile_name = u"  Grace ";
  window_->OnSpaceFormDone(result);
  EXPECT_EQ(1u, library().spaces().size());
  RunUntilIdle();
  ASSERT_EQ(2u, library().spaces().size());
  const LibrarySpace& made = library().spaces()[1];
  EXPECT_EQ(u"Lab", made.name);
  EXPECT_EQ("Profile 2", made.profile);
  EXPECT_EQ(u"Grace", library().GetProfileName(
                          library().FindProfileIdForLocalProfile("Profile 2")));
  // The window opened the space in its new profile.
  EXPECT_EQ(made.id, window_->GetActiveSpaceId());
  EXPECT_EQ("Profile 2", ShellWindow::ProfileNameOf(
                             window_->active_browser_window()->browser()));

  // Editing into a new profile binds the space once it exists.
  ShellSpaceFormResult edit = Result(u"Work", "");
  edit.id = work_;
  edit.icon = "symbol:retired";
  edit.new_profile_name = u"Hopper";
  window_->OnSpaceFormDone(edit);
  RunUntilIdle();
  EXPECT_EQ("Profile 3", library().FindSpace(work_)->profile);
}

TEST_F(ShellSpaceFormsTest, ManagingSpacesOpensTheSettingsPageOnce) {
  window_->OnManageSpacesRequested();
  window_->OnManageSpacesRequested();
  TabStripModel* tabs = adapter_->browser()->tab_strip_model();
  int settings = 0;
  for (int i = 0; i < tabs->count(); ++i) {
    settings += tabs->GetWebContentsAt(i)->GetVisibleURL().path() == "/spaces";
  }
  EXPECT_EQ(1, settings);
}

}  // namespace
}  // namespace halvex
