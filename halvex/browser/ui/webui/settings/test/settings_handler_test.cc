/*
 * Builds and takes down the world a settings page handler needs, using a temporary folder instead
 * of a real user's data. The constructor goes from the outside in: the browser process with its
 * local state and profile manager, the profile folders, the library and device tabs, and last a
 * page to hang a handler on. It makes no handler itself, so a test calls MakeHandler before
 * anything that goes through handler_, such as ChoiceIds. The destructor undoes these steps from
 * the handler back to the process.
 */
#include "halvex/browser/ui/webui/settings/test/settings_handler_test.h"

#include "base/files/file_util.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/test/base/testing_browser_process.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {

SettingsHandlerTest::SettingsHandlerTest() {
  CHECK(temp_.CreateUniqueTempDir());
  TestingBrowserProcess::CreateInstance();
  RegisterLocalState(local_state_.registry());
  TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
  test::ScopedUiLocale::UseOnCurrentProcess("en-US");
  RestartProfileManager();
  ProfileAttributesStorage& storage = manager()->GetProfileAttributesStorage();
  // The folder is compared as a std::string because two char pointers would compare by address.
  // "Default" is stored under the name Me, "Profile 1" under Work.
  for (const char* folder : {"Default", "Profile 1"}) {
    CHECK(base::CreateDirectory(user_data().Append(folder)));
    storage.AddProfile(user_data().Append(folder),
                       folder == std::string("Default") ? u"Me" : u"Work",
                       false);
  }
  library_ = LibraryModel::CreateForTesting(user_data());
  LibraryModel::SetForTesting(library_.get());
  device_tabs_ = DeviceTabs::CreateForTesting(library_.get());
  task_environment_.RunUntilIdle();
  // The page's own profile lives in a third folder, "Page", which is not added to the attributes
  // storage here.
  profile_ = std::make_unique<TestingProfile>(user_data().Append("Page"));
  contents_ = content::WebContents::Create(
      content::WebContents::CreateParams(profile_.get()));
}

SettingsHandlerTest::~SettingsHandlerTest() {
  // The handler holds the raw contents pointer, so it goes before the contents, and the tasks it
  // leaves run while the library still exists.
  handler_.reset();
  task_environment_.RunUntilIdle();
  contents_.reset();
  profile_.reset();
  device_tabs_.reset();
  LibraryModel::SetForTesting(nullptr);
  library_.reset();
  TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
  TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
  TestingBrowserProcess::DeleteInstance();
}

void SettingsHandlerTest::MakeHandler() {
  handler_.reset();
  page_receiver_.reset();
  remote_.reset();
  handler_ = std::make_unique<SettingsPageHandler>(
      contents_.get(), page_receiver_.BindNewPipeAndPassRemote(),
      remote_.BindNewPipeAndPassReceiver());
  task_environment_.RunUntilIdle();
  page_.TakeEvents();
}

void SettingsHandlerTest::RestartProfileManager() {
  // A living handler could still hold on to the old manager, so it has to be gone first.
  CHECK(!handler_);
  // The old manager is dropped first because the argument of the next call is built before that
  // call runs. Without this, two managers would share the folder for a moment.
  TestingBrowserProcess::GetGlobal()->SetProfileManager(nullptr);
  TestingBrowserProcess::GetGlobal()->SetProfileManager(
      std::make_unique<ProfileManager>(user_data()));
}

ProfileManager* SettingsHandlerTest::manager() {
  return TestingBrowserProcess::GetGlobal()->profile_manager();
}

std::vector<std::string> SettingsHandlerTest::ChoiceIds() {
  std::vector<std::string> ids;
  for (const settings::mojom::ProfileChoicePtr& choice :
       handler_->BuildProfileChoices()) {
    ids.push_back(choice->id);
  }
  return ids;
}

std::string SettingsHandlerTest::SpaceProfile(const std::string& space_id) {
  // An unknown id gives a marker text, so a missing space cannot pass for one with an empty
  // profile.
  const LibrarySpace* space = library_->FindSpace(space_id);
  return space ? space->profile : "<none>";
}

}  // namespace halvex
