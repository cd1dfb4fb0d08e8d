// A fixture for the settings handler's edits on a real user-data folder:
// local state and a profile manager over a temporary folder (profiles
// "Default" and "Profile 1" known to it), a library and device tabs over
// the same folder, and a page of a testing profile whose events are
// written down.
#ifndef HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_SETTINGS_HANDLER_TEST_H_
#define HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_SETTINGS_HANDLER_TEST_H_

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/ui/webui/settings/test/recording_settings_page.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

class ProfileManager;

namespace content {
class WebContents;
}

namespace halvex {

class SettingsHandlerTest : public testing::Test {
 protected:
  SettingsHandlerTest();
  ~SettingsHandlerTest() override;

  // A fresh handler for the page; earlier events are dropped.
  void MakeHandler();
  // A new profile manager over the same folder and local state, as after a
  // restart (no handler may live).
  void RestartProfileManager();
  ProfileManager* manager();
  const base::FilePath& user_data() const { return temp_.GetPath(); }
  // The profile ids of the profile choices, in their order.
  std::vector<std::string> ChoiceIds();
  // The local profile the space uses.
  std::string SpaceProfile(const std::string& space_id);

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<TestingProfile> profile_;
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<DeviceTabs> device_tabs_;
  std::unique_ptr<content::WebContents> contents_;
  RecordingSettingsEvents page_;
  mojo::Receiver<settings::mojom::Page> page_receiver_{&page_};
  mojo::Remote<settings::mojom::PageHandler> remote_;
  std::unique_ptr<SettingsPageHandler> handler_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_SETTINGS_HANDLER_TEST_H_
