// A settings page handler over a testing profile, local state, library and
// device tabs, for the tests of its setters: the page records what is
// pushed, and calls go through the page's pipe.
#ifndef HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_SETTINGS_SETTERS_TEST_BASE_H_
#define HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_SETTINGS_SETTERS_TEST_BASE_H_

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/scoped_path_override.h"
#include "chrome/browser/prefs/browser_prefs.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "mac/host.h"
#include "mac/user_defaults.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex::test {

namespace mojom = settings::mojom;

// Records which sections were pushed, in order, and the last site searches.
class SetterRecordingPage : public mojom::Page {
 public:
  // Hands over the log and leaves an empty one, so each call returns just the pushes since the
  // last. The kept site searches and Translate sections are not cleared with it.
  std::vector<std::string> TakeEvents() { return std::exchange(events_, {}); }
  // Holds only the newest list, since each push replaces the one before. It is empty until the
  // first push.
  const std::vector<mojom::SiteSearchPtr>& site_searches() const {
    return site_searches_;
  }
  // Every Translate section pushed so far.
  const std::vector<mojom::TranslatePtr>& translates() const {
    return translates_;
  }

  void OnGeneralChanged(mojom::GeneralPtr) override {
    events_.push_back("general");
  }
  void OnAdvancedChanged(mojom::AdvancedPtr) override {
    events_.push_back("advanced");
  }
  void OnAccessibilityChanged(mojom::AccessibilityPtr) override {
    events_.push_back("accessibility");
  }
  void OnSiteSearchesChanged(
      std::vector<mojom::SiteSearchPtr> site_searches) override {
    events_.push_back("site_searches");
    site_searches_ = std::move(site_searches);
  }
  // Only the fact of the push is kept; the spaces and profile choices themselves are dropped.
  void OnSpacesChanged(std::vector<mojom::SpacePtr>,
                       std::vector<mojom::ProfileChoicePtr>) override {
    events_.push_back("spaces");
  }
  // Sections are appended, not replaced, so a test can look at each step of a change and not just
  // at the end state.
  void OnTranslateChanged(mojom::TranslatePtr translate) override {
    events_.push_back("translate");
    translates_.push_back(std::move(translate));
  }
  // The three sync folder notices leave no entry in the log, so they cannot show up in an expected
  // list of events.
  void OnSyncFolderHasLibrary(const std::string&) override {}
  void OnSyncFolderFailed(const std::string&, int32_t) override {}
  void OnSyncFolderQuestion(const std::string&, int32_t) override {}

 private:
  std::vector<std::string> events_;
  std::vector<mojom::SiteSearchPtr> site_searches_;
  std::vector<mojom::TranslatePtr> translates_;
};

// The task environment and the profile come from ShellTabTest; the rest is built here. A derived
// test starts with a live handler, an empty event log and bound pipes.
class SettingsSettersTestBase : public ShellTabTest {
 protected:
  SettingsSettersTestBase() {
    CHECK(temp_.CreateUniqueTempDir());
    TestingBrowserProcess::CreateInstance();
    // The prefs are registered before local state is handed to the process, because reading an
    // unregistered pref is an error.
    RegisterLocalState(local_state_.registry());
    TestingBrowserProcess::GetGlobal()->SetLocalState(&local_state_);
    ScopedUiLocale::UseOnCurrentProcess("en-US");
    mac::SetMainBundleIdentifier("org.example.Browser");
    library_ = LibraryModel::CreateForTesting(temp_.GetPath());
    // The library becomes the testing instance before the device tabs, the contents and the
    // handler are made, so code that asks for the instance finds this one.
    LibraryModel::SetForTesting(library_.get());
    device_tabs_ = DeviceTabs::CreateForTesting(library_.get());
    // Tasks left by creating the library and device tabs run now, before a handler exists.
    task_environment_.RunUntilIdle();
    contents_ = content::WebContents::Create(
        content::WebContents::CreateParams(&profile_));
    MakeHandler();
  }
  ~SettingsSettersTestBase() override {
    // Teardown starts with the handler, which points at the contents. The run that follows lets
    // its last tasks finish while the contents and library are still alive.
    handler_.reset();
    task_environment_.RunUntilIdle();
    contents_.reset();
    device_tabs_.reset();
    // The instance pointer is cleared before the library is freed, so it does not dangle in
    // between.
    LibraryModel::SetForTesting(nullptr);
    library_.reset();
    ResetLaunchUiLanguageForTesting();
    // local_state_ is a member and outlives this body, but the process has to let go of it before
    // it is deleted itself.
    TestingBrowserProcess::GetGlobal()->SetLocalState(nullptr);
    TestingBrowserProcess::DeleteInstance();
  }

  // Sends through the page's pipe, as the page does, and lets the pushes in.
  std::vector<std::string> Events() {
    // Pushes travel through a pipe and arrive as tasks, so without this run the log would miss the
    // latest ones. Make the call on remote_ first, then ask for the events.
    task_environment_.RunUntilIdle();
    return page_.TakeEvents();
  }

  TemplateURLService* service() {
    return TemplateURLServiceFactory::GetForProfile(&profile_);
  }

  // A reply callback that keeps the result in `*out`.
  static base::OnceCallback<void(mojom::EditResult)> ReplyInto(
      std::optional<mojom::EditResult>* out) {
    // The target is bound as an argument because BindOnce takes no capturing lambda. It is a raw
    // pointer, so the optional has to live until the reply has run or been dropped.
    return base::BindOnce([](std::optional<mojom::EditResult>* out,
                             mojom::EditResult result) { *out = result; },
                          out);
  }

  void MakeHandler() {
    // The old handler and both pipe ends go first, since an end that is still bound cannot be
    // bound again.
    handler_.reset();
    page_receiver_.reset();
    remote_.reset();
    handler_ = std::make_unique<SettingsPageHandler>(
        contents_.get(), page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
    task_environment_.RunUntilIdle();
    // Whatever the new handler pushed while starting is thrown away, so a test sees only the
    // effects of its own calls.
    page_.TakeEvents();
  }

  mojom::EditResult Add(const std::string& name, const std::string& url) {
    std::optional<mojom::EditResult> result;
    auto input = mojom::SiteSearchInput::New();
    input->name = name;
    input->url = url;
    remote_->AddSiteSearch(std::move(input), ReplyInto(&result));
    task_environment_.RunUntilIdle();
    // The reply has to be in once the tasks have run; a handler that dropped it stops the test
    // here. Pushes caused by the call stay in the log for the next Events().
    CHECK(result);
    return *result;
  }

  mojom::EditResult Edit(const std::string& id,
                         const std::string& name,
                         const std::string& url) {
    std::optional<mojom::EditResult> result;
    auto input = mojom::SiteSearchInput::New();
    input->name = name;
    input->url = url;
    // Works as Add does, with the id in text form, such as IdOf returns, to pick the entry.
    remote_->EditSiteSearch(id, std::move(input), ReplyInto(&result));
    task_environment_.RunUntilIdle();
    CHECK(result);
    return *result;
  }

  // The id text of the site search on `host`, or empty.
  std::string IdOf(const std::string& host) {
    // Asks the handler directly and not through the pipe, so no tasks need to run first. With
    // several searches on one host, the first in the handler's order wins.
    for (const mojom::SiteSearchPtr& search : handler_->BuildSiteSearches()) {
      if (search->host == host) {
        return search->id;
      }
    }
    return std::string();
  }

  base::ScopedTempDir temp_;
  // Sends the user defaults folder elsewhere while the fixture lives. As a member it is in force
  // before the constructor's body creates the library.
  base::ScopedPathOverride defaults_{mac::DIR_USER_DEFAULTS};
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<LibraryModel> library_;
  std::unique_ptr<DeviceTabs> device_tabs_;
  std::unique_ptr<content::WebContents> contents_;
  SetterRecordingPage page_;
  // Takes the address of page_, so it has to be declared after it; it is then also destroyed
  // before it.
  mojo::Receiver<mojom::Page> page_receiver_{&page_};
  mojo::Remote<mojom::PageHandler> remote_;
  std::unique_ptr<SettingsPageHandler> handler_;
};

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_UI_WEBUI_SETTINGS_TEST_SETTINGS_SETTERS_TEST_BASE_H_
