// The handler of halvex://sites: the page's snapshot of every site with a
// permission rule, stored data or a zoom level of its own, pushed again
// after each change of those, and the page's changes to them.
#ifndef HALVEX_BROWSER_UI_WEBUI_SITES_SITES_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_SITES_SITES_PAGE_HANDLER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/task/cancelable_task_tracker.h"
#include "base/time/time.h"
#include "components/content_settings/core/browser/content_settings_observer.h"
#include "components/content_settings/core/common/content_settings.h"
#include "components/history/core/browser/history_types.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/search_engines/template_url_service_observer.h"
#include "halvex/browser/ui/webui/sites/sites.mojom.h"
#include "halvex/browser/ui/webui/sites/sites_data.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

class HostContentSettingsMap;
class Profile;
class TemplateURLService;

namespace halvex {

// The page's reading of a platform setting: allow (also allow until the
// browser quits), block and ask; anything else is no rule of the site's.
sites::mojom::PermissionSetting ReadPermissionSetting(int value);

// The ids of the suggestions dismissed on the sites pages of the profile
// in `profile_dir` during this run, shared by all of them.
std::set<std::string>& DismissedSuggestionsOf(
    const base::FilePath& profile_dir);

class SitesPageHandler : public sites::mojom::PageHandler,
                         public content_settings::Observer,
                         public TemplateURLServiceObserver {
 public:
  SitesPageHandler(Profile* profile,
                   SitesDataModelBuilder data_model_builder,
                   mojo::PendingReceiver<sites::mojom::PageHandler> receiver,
                   mojo::PendingRemote<sites::mojom::Page> page);
  SitesPageHandler(const SitesPageHandler&) = delete;
  SitesPageHandler& operator=(const SitesPageHandler&) = delete;
  ~SitesPageHandler() override;

  // The current state as the page sees it; changes nothing.
  sites::mojom::SnapshotPtr BuildSnapshot() const;
  // The reading of the first user rule the snapshot lists under `site`
  // for `type`; kDefault when there is none.
  sites::mojom::PermissionSetting CurrentSetting(const std::string& site,
                                                 int32_t type) const;

  // sites::mojom::PageHandler:
  void GetSnapshot(GetSnapshotCallback callback) override;
  void SetPermission(const std::string& site,
                     sites::mojom::PermissionType type,
                     sites::mojom::PermissionSetting setting) override;
  void SetDefaultPermission(sites::mojom::PermissionType type,
                            sites::mojom::PermissionSetting setting) override;
  void SetAutoRevoke(bool enabled) override;
  void SetZoom(const std::string& site, int32_t percent) override;
  void SetSiteSearchActive(const std::string& site, bool active) override;
  void RevokePermissions(std::vector<sites::mojom::PermissionRefPtr> items,
                         RevokePermissionsCallback callback) override;
  void DismissSuggestion(const std::string& id,
                         DismissSuggestionCallback callback) override;
  void UndoRevoke(const std::string& undo_token) override;
  void ClearData(const std::string& site, ClearDataCallback callback) override;

  // content_settings::Observer:
  void OnContentSettingChanged(const ContentSettingsPattern& primary_pattern,
                               const ContentSettingsPattern& secondary_pattern,
                               ContentSettingsType type) override;
  // TemplateURLServiceObserver:
  void OnTemplateURLServiceChanged() override;
  void OnTemplateURLServiceShuttingDown() override;

  const SitesDataModel* data_model_for_testing() const {
    return data_model_.get();
  }

 private:
  struct RevokedRule {
    std::string site;
    int32_t type;
    // The platform's value, written back as it was.
    int32_t setting;
  };

  // The platform value of the first user rule listed under `site` for
  // `type`; CONTENT_SETTING_DEFAULT when there is none.
  ContentSetting CurrentRuleValue(const std::string& site, int32_t type) const;
  // Replaces the rules listed under `site` for `type` by one of `value`
  // (the platform's number); the default value only removes.
  void WriteRule(const std::string& site, int32_t type, ContentSetting value);
  std::string NextUndoToken();

  void RefreshDataModelThen(base::OnceClosure continuation);
  void OnDataModelBuilt(uint64_t build,
                        base::OnceClosure continuation,
                        std::unique_ptr<SitesDataModel> model);
  void LoadLastVisitsThen(base::OnceClosure continuation);
  void OnLastVisit(const std::string& site,
                   base::RepeatingClosure barrier,
                   history::HistoryLastVisitResult result);
  void ScheduleSend();
  void SendNow();
  void PushSnapshot();
  void OnDataCleared(ClearDataCallback callback);

  Profile* const profile_;
  HostContentSettingsMap* const map_;
  const SitesDataModelBuilder data_model_builder_;
  mojo::Receiver<sites::mojom::PageHandler> receiver_;
  mojo::Remote<sites::mojom::Page> page_;
  TemplateURLService* template_url_service_ = nullptr;
  PrefChangeRegistrar pref_registrar_;
  base::CallbackListSubscription zoom_subscription_;
  base::CallbackListSubscription default_zoom_subscription_;

  std::unique_ptr<SitesDataModel> data_model_;
  // Builds are numbered as they start; the model of the latest-started
  // build that finished is kept, so a late older one cannot replace it.
  uint64_t builds_started_ = 0;
  uint64_t kept_build_ = 0;
  // A null time: asked, and no visit known.
  std::map<std::string, base::Time> last_visits_;
  bool send_pending_ = false;

  std::string undo_token_;
  std::vector<RevokedRule> revoked_;
  std::string dismissed_id_;
  int32_t undo_counter_ = 0;

  base::CancelableTaskTracker history_tracker_;
  base::WeakPtrFactory<SitesPageHandler> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SITES_SITES_PAGE_HANDLER_H_
