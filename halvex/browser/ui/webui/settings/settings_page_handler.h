// The browser side of one settings page: answers the page's getters with
// whole sections and pushes a section again whenever what it shows
// changes (the library, the device tabs, updates, search engines,
// profiles, open tabs and a fixed set of preferences).
#ifndef HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_PAGE_HANDLER_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_observer.h"
#include "chrome/browser/shell_integration.h"
#include "chrome/browser/ui/browser_list_observer.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/search_engines/template_url_service.h"
#include "components/search_engines/template_url_service_observer.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/scoped_library_observation.h"
#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "halvex/browser/ui/webui/shell_page_time.h"
#include "halvex/browser/update/shell_update.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "ui/shell_dialogs/select_file_dialog.h"
#include "url/gurl.h"

class Profile;
class TemplateURL;

namespace content {
class WebContents;
}

namespace halvex {

// Open tabs per space id, in id order.
using OpenTabCounts = std::map<std::string, int>;

// The page's state of an update-model state number: the table
// 0,2,1,3,4,5,5,6,7,7,6; anything outside 0..10 is idle.
settings::mojom::UpdateState ToPageUpdateState(int32_t state);
// A default zoom level as a whole percentage: 1.2^level × 100, rounded
// half away from zero; 100 for a level that is not a finite number, and
// held inside 1..1000000 so that it fits the text.
int ZoomPercentForLevel(double level);
// The presets 75..200 with `percent` inserted in order when it is none.
std::vector<settings::mojom::ChoicePtr> BuildZoomChoices(int percent);
// The 17 minimum font sizes, "None" for 0, with `current` appended when it
// is none of them.
std::vector<settings::mojom::ChoicePtr> BuildMinFontSizeChoices(int current);
// "intl.accept_languages" split at ",", trimmed, empty pieces dropped.
std::vector<std::string> SplitAcceptLanguages(const std::string& value);
// Orders language choices: "en" and "en-*" (not "en-XA") first, then by
// label bytewise, a prefix before the longer label.
void SortLanguageChoices(std::vector<settings::mojom::ChoicePtr>& choices);
// The UI-language setting as it was when this run of the browser first
// asked for it or first changed it, whichever came first.
const std::string& LaunchUiLanguage();
// Changes the UI-language setting, remembering the launch value first.
void SetUiLanguageSetting(const std::string& language);
void ResetLaunchUiLanguageForTesting();

class SettingsPageHandler : public settings::mojom::PageHandler,
                            public LibraryModel::Observer,
                            public DeviceTabs::Observer,
                            public ShellUpdateObserver,
                            public TemplateURLServiceObserver,
                            public ProfileAttributesStorage::Observer,
                            public BrowserListObserver,
                            public TabStripModelObserver,
                            public ui::SelectFileDialog::Listener {
 public:
  SettingsPageHandler(
      content::WebContents* web_contents,
      mojo::PendingRemote<settings::mojom::Page> page,
      mojo::PendingReceiver<settings::mojom::PageHandler> receiver);
  SettingsPageHandler(const SettingsPageHandler&) = delete;
  SettingsPageHandler& operator=(const SettingsPageHandler&) = delete;
  ~SettingsPageHandler() override;

  // settings::mojom::PageHandler:
  void GetGeneral(GetGeneralCallback callback) override;
  void GetAdvanced(GetAdvancedCallback callback) override;
  void GetAccessibility(GetAccessibilityCallback callback) override;
  void GetSiteSearches(GetSiteSearchesCallback callback) override;
  void GetSpaces(GetSpacesCallback callback) override;
  void GetLanguages(GetLanguagesCallback callback) override;
  void GetTranslate(GetTranslateCallback callback) override;
  void GetShortcuts(GetShortcutsCallback callback) override;
  // The setters and actions (settings_page_setters.cc,
  // settings_page_spaces.cc, settings_page_sync_folder.cc and
  // settings_page_translation.cc).
  void SetToggle(settings::mojom::Toggle toggle, bool on) override;
  void SetChoice(settings::mojom::ChoiceKind kind,
                 const std::string& value) override;
  void SetDeviceName(const std::string& name) override;
  void SetShareTabs(bool on) override;
  void SetWindowFrame(bool enabled,
                      settings::mojom::WindowFrameStyle style,
                      int32_t width) override;
  void SetAppIcon(bool follow_system,
                  const std::string& icon,
                  const std::string& light,
                  const std::string& dark) override;
  void SetLanguages(std::vector<std::string> languages) override;
  void SetSiteSearchActive(const std::string& id, bool active) override;
  void AddSiteSearch(settings::mojom::SiteSearchInputPtr input,
                     AddSiteSearchCallback callback) override;
  void EditSiteSearch(const std::string& id,
                      settings::mojom::SiteSearchInputPtr input,
                      EditSiteSearchCallback callback) override;
  void RemoveSiteSearch(const std::string& id) override;
  void SetSpaceProfile(const std::string& space_id,
                       const std::string& profile) override;
  void MoveSpace(const std::string& space_id, int32_t index) override;
  void RenameSpace(const std::string& space_id,
                   const std::string& name) override;
  void SetSpaceIcon(const std::string& space_id,
                    const std::string& icon) override;
  void SetSpaceColor(const std::string& space_id,
                     const std::string& color) override;
  void CreateSpace(const std::string& name,
                   const std::string& icon,
                   const std::string& color,
                   const std::string& profile,
                   CreateSpaceCallback callback) override;
  void CreateProfile(const std::string& name,
                     CreateProfileCallback callback) override;
  void RenameProfile(const std::string& profile,
                     const std::string& name) override;
  void DeleteProfile(const std::string& profile,
                     const std::string& replacement) override;
  void DeleteSpace(const std::string& space_id) override;
  void SetAsDefaultBrowser() override;
  void Restart() override;
  void ChooseFolder(settings::mojom::FolderKind which) override;
  void AnswerSyncFolderQuestion(
      settings::mojom::SyncFolderAnswer answer) override;
  void ConfirmSyncFolder() override;
  void RevealSyncFolder() override;
  void ShowWelcome() override;
  void ResetTips() override;
  void OpenHelp() override;
  void CheckForUpdates() override;
  void DownloadUpdate() override;
  void InstallUpdate() override;
  void SetAutoDownloadUpdates(bool on) override;
  void OpenReleaseNotes() override;
  void OpenImport() override;
  void OpenPasswords(int32_t target) override;
  void SetTranslateBackend(settings::mojom::TranslateBackend backend) override;
  void SetTranslateTarget(const std::string& language) override;
  void SetOpenAITranslate(settings::mojom::OpenAIInputPtr input,
                          SetOpenAITranslateCallback callback) override;
  void RemoveNeverTranslateLanguage(const std::string& language) override;
  void RemoveNeverTranslateSite(const std::string& site) override;
  void RemoveAlwaysTranslateLanguage(const std::string& language) override;
  void TestTranslate(TestTranslateCallback callback) override;

  // The snapshots, built afresh from their owners.
  settings::mojom::GeneralPtr BuildGeneral();
  settings::mojom::AdvancedPtr BuildAdvanced();
  settings::mojom::AccessibilityPtr BuildAccessibility();
  std::vector<settings::mojom::SiteSearchPtr> BuildSiteSearches();
  std::vector<settings::mojom::SpacePtr> BuildSpaces();
  std::vector<settings::mojom::ProfileChoicePtr> BuildProfileChoices();
  std::vector<settings::mojom::ChoicePtr> BuildLanguages();
  settings::mojom::TranslatePtr BuildTranslate();
  std::vector<settings::mojom::ShortcutGroupPtr> BuildShortcuts();
  // The accept-language codes the platform's translation supports.
  static std::vector<std::string> TranslateLanguageCodes();

  // Counts the open tabs again, keeps them and pushes the spaces.
  void ResendSpaces();
  // One open-tabs check 400 ms after the first of a burst of changes.
  void ScheduleOpenTabs();

  bool is_connected() const { return receiver_.is_connected(); }
  bool is_default_browser() const { return is_default_browser_; }
  const OpenTabCounts& cached_open_tabs() const { return cached_open_tabs_; }
  bool open_tabs_check_pending() const { return open_tabs_timer_.IsRunning(); }
  size_t observed_tab_strips() const { return tab_strips_.size(); }
  // Whether the page's profile went while the handler lived.
  bool profile_gone() const { return profile_ == nullptr; }

 private:
  // LibraryModel::Observer:
  void OnLibraryChanged() override;
  // DeviceTabs::Observer:
  void OnDeviceTabsChanged() override;
  // TemplateURLServiceObserver:
  void OnTemplateURLServiceChanged() override;
  void OnTemplateURLServiceShuttingDown() override;
  // ProfileAttributesStorage::Observer:
  void OnProfileAdded(const base::FilePath& profile_path) override;
  void OnProfileWasRemoved(const base::FilePath& profile_path,
                           const std::u16string& profile_name) override;
  void OnProfileNameChanged(const base::FilePath& profile_path,
                            const std::u16string& old_profile_name) override;
  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserRemoved(Browser* browser) override;
  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;
  void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) override;
  // ShellUpdateObserver:
  void OnShellUpdateChanged() override;

  // Hears of the page's profile going, before its services and
  // preferences do.
  class ProfileWatch : public ProfileObserver {
   public:
    explicit ProfileWatch(SettingsPageHandler* handler) : handler_(handler) {}
    void OnProfileWillBeDestroyed(Profile* profile) override;

   private:
    SettingsPageHandler* const handler_;
  };

  void ObserveTabStrip(TabStripModel* tab_strip);
  // Stops every observation, registrar and subscription, and the timer.
  void StopObserving();
  // The page's profile goes: nothing of it may be read or watched any more,
  // and the page is cut off.
  void OnProfileGoing();
  void OnSuggestedSyncFolder(const base::FilePath& folder);
  void OnDefaultBrowserAnswer(GetGeneralCallback callback,
                              shell_integration::DefaultWebClientState state);
  void CheckOpenTabs();
  void PushGeneral();
  void PushAdvanced();
  void PushAccessibility();
  void PushTranslate();
  void PushSiteSearches();
  void PushGeneralAndTranslate();
  settings::mojom::SyncFolderPtr BuildSyncFolder();
  settings::mojom::WindowFramePtr BuildWindowFrame();
  settings::mojom::AppIconsPtr BuildAppIcons();
  TemplateURLService* template_url_service();

  content::WebContents* const web_contents_;
  // Null once the profile went.
  Profile* profile_;
  mojo::Remote<settings::mojom::Page> page_;
  mojo::Receiver<settings::mojom::PageHandler> receiver_;
  bool is_default_browser_ = false;
  base::FilePath suggested_sync_folder_;
  // The profile's search-engine service while it lives; null without one.
  TemplateURLService* template_url_service_ = nullptr;
  PrefChangeRegistrar profile_registrar_;
  PrefChangeRegistrar local_state_registrar_;
  base::CallbackListSubscription zoom_subscription_;
  ScopedLibraryObservation library_observation_;
  base::ScopedObservation<DeviceTabs, DeviceTabs::Observer>
      device_tabs_observation_{this};
  base::ScopedObservation<TemplateURLService, TemplateURLServiceObserver>
      template_url_observation_{this};
  base::ScopedObservation<ProfileAttributesStorage,
                          ProfileAttributesStorage::Observer>
      profile_storage_observation_{this};
  bool observing_browser_list_ = false;
  std::set<TabStripModel*> tab_strips_;
  base::OneShotTimer open_tabs_timer_;
  OpenTabCounts cached_open_tabs_;
  ProfileWatch profile_watch_{this};
  base::ScopedObservation<Profile, ProfileObserver> profile_observation_{
      &profile_watch_};
  base::WeakPtrFactory<SettingsPageHandler> weak_factory_{this};

  // Setters, site searches and translation (settings_page_setters.cc,
  // settings_page_translation.cc).
 public:
  // The listed site search whose id text is exactly `id`, or null.
  TemplateURL* FindSiteSearchById(const std::string& id);

 private:
  // Answers kRejected and shows the page the list again.
  settings::mojom::EditResult RefuseSiteSearchEdit();

  // Spaces, profiles, the sync folder and the actions.
  static void OnProfileCreated(base::WeakPtr<SettingsPageHandler> handler,
                               const std::u16string& name,
                               CreateProfileCallback callback,
                               Profile* profile);
  static void FinishProfileDeletion(base::WeakPtr<SettingsPageHandler> handler,
                                    const std::string& profile,
                                    const std::string& replacement,
                                    Profile* loaded);
  // Whether |id| is the id of one of the profile choices.
  bool IsProfileChoice(const std::string& id);
  // ui::SelectFileDialog::Listener:
  void FileSelected(const base::FilePath& path, int index) override;
  void FileSelectionCanceled() override;
  // Checks |folder| off the UI thread, then asks the library to switch to
  // it in |mode|.
  void MoveLibraryTo(const base::FilePath& folder, int32_t mode);
  static void OnSyncFolderChecked(base::WeakPtr<SettingsPageHandler> handler,
                                  const base::FilePath& chosen,
                                  int32_t mode,
                                  const base::FilePath& checked);
  void OnMoveToResult(const base::FilePath& folder, int32_t result);
  void OpenUrlNearPage(const GURL& url);
  // The open folder dialog: one that is replaced, or outlives the handler,
  // is told its listener is gone.
  class FolderDialog {
   public:
    FolderDialog();
    FolderDialog(const FolderDialog&) = delete;
    FolderDialog& operator=(const FolderDialog&) = delete;
    ~FolderDialog();
    ui::SelectFileDialog* get() const { return dialog_.get(); }
    void Replace(scoped_refptr<ui::SelectFileDialog> dialog);
    // The dialog has answered: dropped without a word.
    void Release() { dialog_.reset(); }

   private:
    scoped_refptr<ui::SelectFileDialog> dialog_;
  };
  FolderDialog folder_dialog_;
  settings::mojom::FolderKind folder_kind_ =
      settings::mojom::FolderKind::kSyncFolder;
  base::FilePath question_folder_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_PAGE_HANDLER_H_
