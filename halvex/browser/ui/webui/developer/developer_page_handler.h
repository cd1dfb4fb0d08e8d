// The developer page's handler: one snapshot of the profile's sites with
// browsing data, its extensions and the version block, built on request
// and pushed again after every change it watches; and the page's commands
// on site data, service workers and unpacked extensions.
//
// Builds run one at a time: a build's answers come from several platform
// sources, and two overlapping builds could finish out of order, the older
// one last, and leave stale data on the page and in the site map the
// commands use. A Refresh or GetSnapshot that arrives during a build waits
// for it and is served by one more build after it.
#ifndef HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_PAGE_HANDLER_H_
#define HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_PAGE_HANDLER_H_

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "chrome/browser/extensions/error_console/error_console.h"
#include "components/prefs/pref_change_registrar.h"
#include "extensions/browser/extension_error.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/browser/extension_registry_observer.h"
#include "extensions/common/extension.h"
#include "halvex/browser/ui/webui/developer/developer.mojom.h"
#include "halvex/browser/ui/webui/developer/developer_site_data.h"
#include "mojo/public/cpp/bindings/pending_receiver.h"
#include "mojo/public/cpp/bindings/pending_remote.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"
#include "net/cookies/canonical_cookie.h"
#include "ui/shell_dialogs/select_file_dialog.h"

class Profile;

namespace content {
class WebContents;
}

namespace halvex {

// Where an extension error happened: "manifest.json · <key>" for a
// manifest error; for a runtime error its first stack frame's path without
// the leading "/" and ":<line>", or its source when it has no stack.
std::string DeveloperErrorLocation(const ::extensions::ExtensionError& error);

// Who installed an extension of another location, in the UI language.
std::string DeveloperInstalledBy(const ::extensions::Extension& extension);

// The seven rows of the version block for the page's profile, whose
// display name is `profile_name`.
std::vector<developer::mojom::VersionRowPtr> BuildDeveloperVersionRows(
    const Profile& profile,
    const std::string& profile_name);

// The number of entries of the platform's credits page.
int CountCredits();

class DeveloperPageHandler : public developer::mojom::PageHandler,
                             public ::extensions::ExtensionRegistryObserver,
                             public ::extensions::ErrorConsole::Observer,
                             public ui::SelectFileDialog::Listener {
 public:
  // `profile` and `web_contents` outlive the handler.
  DeveloperPageHandler(
      Profile* profile,
      content::WebContents* web_contents,
      mojo::PendingRemote<developer::mojom::Page> page,
      mojo::PendingReceiver<developer::mojom::PageHandler> receiver);
  DeveloperPageHandler(const DeveloperPageHandler&) = delete;
  DeveloperPageHandler& operator=(const DeveloperPageHandler&) = delete;
  ~DeveloperPageHandler() override;

  // developer::mojom::PageHandler:
  void GetSnapshot(GetSnapshotCallback callback) override;
  void ClearSiteData(const std::string& site) override;
  void ClearNetworkData(const std::string& site,
                        developer::mojom::NetworkDataKind kind) override;
  void ClearStorage(const std::string& site, int32_t port) override;
  void ClearStorageType(const std::string& site,
                        int32_t port,
                        developer::mojom::StorageType type) override;
  void UnregisterServiceWorker(const std::string& site,
                               int32_t port,
                               const std::string& scope) override;
  void SetServiceWorkerRunning(const std::string& site,
                               int32_t port,
                               const std::string& scope,
                               bool running) override;
  void InspectServiceWorker(const std::string& site,
                            int32_t port,
                            const std::string& scope) override;
  void OpenSitePage(const std::string& site) override;
  void ReloadExtension(const std::string& id) override;
  void InspectExtension(const std::string& id) override;
  void LoadUnpacked() override;
  void SetDeveloperMode(bool enabled) override;

  // ExtensionRegistryObserver:
  void OnExtensionLoaded(content::BrowserContext* browser_context,
                         const ::extensions::Extension* extension) override;
  void OnExtensionUnloaded(
      content::BrowserContext* browser_context,
      const ::extensions::Extension* extension,
      ::extensions::UnloadedExtensionReason reason) override;
  // ErrorConsole::Observer:
  void OnErrorAdded(const ::extensions::ExtensionError* error) override;
  void OnErrorsRemoved(
      const std::set<::extensions::ExtensionId>& extension_ids) override;
  void OnErrorConsoleDestroyed() override;
  // SelectFileDialog::Listener:
  void FileSelected(const base::FilePath& path, int index) override;
  void FileSelectionCanceled() override;

  // Schedules one push of a new snapshot: calls in one task turn become
  // one; during a build, one more build follows it.
  void Refresh();

  const DeveloperSiteMap& site_map_for_testing() const { return site_map_; }
  int builds_started_for_testing() const { return builds_started_; }
  bool is_building_for_testing() const { return building_; }
  bool has_open_dialog_for_testing() const { return dialog_ != nullptr; }

 private:
  using SnapshotCallback =
      base::OnceCallback<void(developer::mojom::SnapshotPtr)>;

  // The posted Refresh task.
  void RunRefresh();
  // Starts the next build when none runs and someone waits for one.
  void MaybeStartBuild();
  // Gathers the site data, then assembles the whole snapshot.
  void BuildSnapshot(SnapshotCallback callback);
  void OnSiteDataGathered(SnapshotCallback callback, DeveloperSiteTable table);
  // Answers the build's reply, or pushes when it has none.
  void OnBuildDone(SnapshotCallback reply,
                   developer::mojom::SnapshotPtr snapshot);
  void OnCreditsCounted(int count);

  void AddExtensionBlocks(developer::mojom::Snapshot& snapshot) const;
  // An extension of any of the registry's sets.
  scoped_refptr<const ::extensions::Extension> FindExtension(
      const std::string& id) const;

  // The first-party origin of (site, port) in the site map.
  const url::Origin* FindOrigin(const std::string& site, int32_t port) const;
  // The top-level window of the page's tab, for dialogs; null when none.
  gfx::NativeWindow OwnerWindow() const;
  base::RepeatingClosure RefreshClosure();
  // Removes the client hints stored for the origin.
  void RemoveClientHints(const url::Origin& origin);
  // The cookies whose domain without a leading "." is exactly `site`,
  // deleted, then one refresh.
  void DeleteCookiesOf(const std::string& site,
                       const std::vector<net::CanonicalCookie>& cookies);
  void OnWorkerStartedForInspection(int64_t version_id,
                                    int process_id,
                                    int thread_id);

  Profile* const profile_;
  content::WebContents* const web_contents_;
  mojo::Remote<developer::mojom::Page> page_;
  mojo::Receiver<developer::mojom::PageHandler> receiver_;
  DeveloperSiteMap site_map_;
  int credits_count_ = -1;
  bool refresh_pending_ = false;
  // A build runs; the requests waiting for one each, in order: a reply,
  // or a push (a null callback), at most one push queued.
  bool building_ = false;
  std::deque<SnapshotCallback> requests_;
  bool push_queued_ = false;
  int builds_started_ = 0;
  scoped_refptr<ui::SelectFileDialog> dialog_;
  PrefChangeRegistrar pref_registrar_;
  base::ScopedObservation<::extensions::ExtensionRegistry,
                          ::extensions::ExtensionRegistryObserver>
      registry_observation_{this};
  base::ScopedObservation<::extensions::ErrorConsole,
                          ::extensions::ErrorConsole::Observer>
      error_console_observation_{this};
  base::WeakPtrFactory<DeveloperPageHandler> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_PAGE_HANDLER_H_
