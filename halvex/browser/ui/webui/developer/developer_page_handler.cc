/*
 * Builds the developer page's snapshots, one at a time and in the order they were asked for.
 * GetSnapshot queues the page's callback, while changes to extensions, errors or developer mode go
 * through Refresh and queue an empty callback that stands for a push. MaybeStartBuild takes the
 * next request, BuildSnapshot gathers the site data, OnSiteDataGathered adds the rest, and
 * OnBuildDone delivers the snapshot and starts the next build. The flags `refresh_pending_`,
 * `push_queued_` and `building_` keep bursts of changes from piling up builds.
 */
#include "halvex/browser/ui/webui/developer/developer_page_handler.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/command_line.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/system/sys_info.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/profiles/profile.h"
#include "components/embedder_support/user_agent_utils.h"
#include "components/prefs/pref_service.h"
#include "components/version_info/version_info.h"
#include "extensions/browser/extension_icon_source.h"
#include "extensions/browser/extension_prefs.h"
#include "extensions/browser/extension_set.h"
#include "extensions/browser/extension_util.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/library/profile_display_name.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/ui/webui/credits/credits_page_handler.h"
#include "halvex/browser/ui/webui/developer/developer_counts.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"
#include "mac/foundation/ns_process_info.h"
#include "url/gurl.h"

namespace halvex {

namespace ext = ::extensions;
namespace mojom = developer::mojom;

namespace {

using ext::mojom::ManifestLocation;

std::string PickText(const char* chinese, const char* english) {
  return IsUiLanguageChinese() ? chinese : english;
}

// Separates the extensions shown with path and error details from those shown only with their
// installer and an error count.
bool IsDeveloperLocation(ManifestLocation location) {
  return location == ManifestLocation::kUnpacked ||
         location == ManifestLocation::kCommandLine;
}

// The extension's icon at 32 pixels, or the next bigger one; grey when it
// is not enabled.
GURL IconUrl(const ext::Extension& extension, bool enabled) {
  return ext::ExtensionIconSource::GetIconURL(extension.id(), 32, !enabled);
}

mojom::ProfilePtr ToMojoProfile(const ProfileInfo& info) {
  auto profile = mojom::Profile::New();
  profile->key = info.key;
  profile->name = info.name;
  profile->spaces = info.spaces;
  return profile;
}

mojom::VersionRowPtr Row(std::string label, std::string value) {
  auto row = mojom::VersionRow::New();
  row->label = std::move(label);
  row->value = std::move(value);
  return row;
}

}  // namespace

// Gives a manifest error its manifest key, and other errors the file and line at the top of their
// stack.
std::string DeveloperErrorLocation(const ext::ExtensionError& error) {
  if (error.type() == ext::ExtensionError::Type::kManifestError) {
    return "manifest.json · " +
           base::UTF16ToUTF8(
               static_cast<const ext::ManifestError&>(error).manifest_key());
  }
  const auto& runtime = static_cast<const ext::RuntimeError&>(error);
  // Without a stack there is no line number to show, so the error's source stands alone.
  if (runtime.stack_trace().empty()) {
    return base::UTF16ToUTF8(error.source());
  }
  const ext::StackFrame& frame = runtime.stack_trace().front();
  const std::string path = GURL(base::UTF16ToUTF8(frame.source)).path();
  return (path.empty() ? std::string() : path.substr(1)) + ":" +
         base::NumberToString(frame.line_number);
}

std::string DeveloperInstalledBy(const ext::Extension& extension) {
  switch (extension.location()) {
    case ManifestLocation::kExternalPref:
    case ManifestLocation::kExternalRegistry:
    case ManifestLocation::kExternalPrefDownload:
      return PickText("其他应用安装", "another app");
    case ManifestLocation::kExternalPolicyDownload:
    case ManifestLocation::kExternalPolicy:
      return PickText("管理员安装", "your administrator");
    case ManifestLocation::kInternal:
      // An internal location does not by itself mean the store, so the extension's own flag
      // decides. Those without it fall through to the general answer.
      if (extension.from_webstore()) {
        return PickText("Chrome 应用商店", "the Chrome Web Store");
      }
      [[fallthrough]];
    default:
      return PickText("其他方式安装", "another source");
  }
}

// Collects the rows in the order they are pushed. Labels and brackets follow the UI language, read
// anew on each call, so a later snapshot follows a change of language.
std::vector<mojom::VersionRowPtr> BuildDeveloperVersionRows(
    const Profile& profile,
    const std::string& profile_name) {
  const bool chinese = IsUiLanguageChinese();
  const std::string architecture =
      NSProcessInfo::processInfo()->machineArchitecture();
  int32_t major = 0, minor = 0, bugfix = 0;
  base::SysInfo::OperatingSystemVersionNumbers(&major, &minor, &bugfix);
  // Only the last part of the profile's path is used. File names and command lines may hold bytes
  // that are not UTF-8, so both are converted before they go into a row.
  const std::string folder = ToValidUTF8(profile.GetPath().BaseName().value());

  std::vector<mojom::VersionRowPtr> rows;
  rows.push_back(Row(
      PickText("浏览器", "Browser"),
      std::string("Halvex ") + kProductVersion + " · Chromium " +
          std::string(version_info::GetVersionNumber()) +
          (chinese ? "（" + architecture + "）" : " (" + architecture + ")")));
  rows.push_back(Row(PickText("修订号", "Revision"),
                     std::string(version_info::GetLastChange())));
  rows.push_back(Row("JavaScript",
                     "V8 " + std::string(version_info::GetV8VersionNumber())));
  rows.push_back(
      Row(PickText("系统", "OS"), base::SysInfo::OperatingSystemName() + " " +
                                      base::NumberToString(major) + "." +
                                      base::NumberToString(minor) + "." +
                                      base::NumberToString(bugfix)));
  rows.push_back(Row(PickText("用户代理", "User agent"),
                     embedder_support::GetUserAgent()));
  rows.push_back(
      Row(PickText("启动参数", "Command line"),
          ToValidUTF8(
              base::CommandLine::ForCurrentProcess()->GetCommandLineString())));
  rows.push_back(Row(
      "Profile",
      profile_name + (chinese ? "（应用数据目录下的 " + folder + "）"
                              : " (" + folder + " in the app data folder)")));
  return rows;
}

// Runs in the thread pool and returns just the number, so the parsed licence texts are freed there
// and never reach the handler's sequence.
int CountCredits() {
  return static_cast<int>(LoadAndParseCredits().size());
}

DeveloperPageHandler::DeveloperPageHandler(
    Profile* profile,
    content::WebContents* web_contents,
    mojo::PendingRemote<mojom::Page> page,
    mojo::PendingReceiver<mojom::PageHandler> receiver)
    : profile_(profile),
      web_contents_(web_contents),
      page_(std::move(page)),
      receiver_(this, std::move(receiver)) {
  pref_registrar_.Init(profile_->GetPrefs());
  // Unretained holds because the registrar is a member and the destructor removes its callbacks,
  // so none can run after the handler is gone.
  pref_registrar_.Add(ext::ExtensionPrefs::kDeveloperModePref,
                      base::BindRepeating(&DeveloperPageHandler::Refresh,
                                          base::Unretained(this)));
  registry_observation_.Observe(ext::ExtensionRegistry::Get(profile_));
  error_console_observation_.Observe(ext::ErrorConsole::Get(profile_));
  // Counting parses the whole credits page, so it runs once per handler, in the background at the
  // lowest priority. Snapshots built before it ends do not wait for it; OnCreditsCounted brings
  // the number in later.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::BEST_EFFORT},
      base::BindOnce(&CountCredits),
      base::BindOnce(&DeveloperPageHandler::OnCreditsCounted,
                     weak_factory_.GetWeakPtr()));
}

// The dialog is reference counted and may outlive this object, so it must be told that its
// listener is going; otherwise it could call a destroyed handler when the user picks a folder.
DeveloperPageHandler::~DeveloperPageHandler() {
  if (dialog_) {
    dialog_->ListenerDestroyed();
    dialog_ = nullptr;
  }
  error_console_observation_.Reset();
  registry_observation_.Reset();
  pref_registrar_.RemoveAll();
}

// Each call gets a build and a reply of its own, after the requests already queued. The callback
// must not be null, because an empty one in the queue means a push.
void DeveloperPageHandler::GetSnapshot(GetSnapshotCallback callback) {
  requests_.push_back(std::move(callback));
  MaybeStartBuild();
}

// Joins a burst of changes into one task: three errors added in a row post a single RunRefresh.
// Posting also lets the notifying code finish before the new state is read.
void DeveloperPageHandler::Refresh() {
  if (refresh_pending_) {
    return;
  }
  refresh_pending_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&DeveloperPageHandler::RunRefresh,
                                weak_factory_.GetWeakPtr()));
}

void DeveloperPageHandler::RunRefresh() {
  // Cleared first, so a change that arrives from now on can post a task again.
  refresh_pending_ = false;
  // One queued push covers every refresh until its build starts.
  if (!push_queued_) {
    push_queued_ = true;
    // The empty callback marks this request as a push; OnBuildDone then sends the snapshot to the
    // page instead of answering a call.
    requests_.push_back(SnapshotCallback());
  }
  MaybeStartBuild();
}

// Starts the oldest request unless a build is running. It is called after each new request and
// after each finished build, so the queue keeps moving without a timer.
void DeveloperPageHandler::MaybeStartBuild() {
  if (building_ || requests_.empty()) {
    return;
  }
  // Set before BuildSnapshot, so the order holds even if the result were delivered at once:
  // OnBuildDone would clear the flag, and setting it afterwards would block all later builds.
  building_ = true;
  SnapshotCallback reply = std::move(requests_.front());
  requests_.pop_front();
  if (!reply) {
    // Cleared when the build starts, not when it ends. A change during the build may come too late
    // for its data, so it has to be able to queue another push.
    push_queued_ = false;
  }
  ++builds_started_;
  BuildSnapshot(base::BindOnce(&DeveloperPageHandler::OnBuildDone,
                               weak_factory_.GetWeakPtr(), std::move(reply)));
}

void DeveloperPageHandler::BuildSnapshot(SnapshotCallback callback) {
  GatherDeveloperSiteData(
      profile_,
      base::BindOnce(&DeveloperPageHandler::OnSiteDataGathered,
                     weak_factory_.GetWeakPtr(), std::move(callback)));
}

// Runs once the site data is there and reads everything else in one go, so the profiles,
// extensions and counts are those of this moment, not of the time of the request.
void DeveloperPageHandler::OnSiteDataGathered(SnapshotCallback callback,
                                              DeveloperSiteTable table) {
  auto snapshot = mojom::Snapshot::New();
  snapshot->sites = AssembleDeveloperSites(table, site_map_);
  const ProfileList profiles = ListProfiles(*profile_);
  snapshot->profile = ToMojoProfile(profiles.current);
  for (const ProfileInfo& other : profiles.others) {
    snapshot->other_profiles.push_back(ToMojoProfile(other));
  }
  AddExtensionBlocks(*snapshot);
  // Uses the profile name stored in the snapshot above, so the profile has to be filled in first.
  snapshot->version_rows =
      BuildDeveloperVersionRows(*profile_, snapshot->profile->name);
  snapshot->flags_count = CountChangedFlags();
  snapshot->components_count = CountRegisteredComponents();
  // A negative count is sent as 0.
  snapshot->credits_count = std::max(credits_count_, 0);
  std::move(callback).Run(std::move(snapshot));
}

void DeveloperPageHandler::OnBuildDone(SnapshotCallback reply,
                                       mojom::SnapshotPtr snapshot) {
  // Must be cleared before the call to MaybeStartBuild below, which does nothing while it is set.
  building_ = false;
  if (reply) {
    std::move(reply).Run(std::move(snapshot));
  } else {
    page_->OnChanged(std::move(snapshot));
  }
  MaybeStartBuild();
}

void DeveloperPageHandler::OnCreditsCounted(int count) {
  credits_count_ = count;
  // Snapshots sent earlier lack this count, so a new one is pushed.
  Refresh();
}

// Fills the mode and both extension lists. The mode is set first, because it decides below whether
// errors are included.
void DeveloperPageHandler::AddExtensionBlocks(mojom::Snapshot& snapshot) const {
  snapshot.developer_mode = ext::util::IsDeveloperModeEnabled(profile_);
  ext::ExtensionRegistry* registry = ext::ExtensionRegistry::Get(profile_);
  // Holds references, so the extensions stay alive while they are sorted and copied into records.
  std::vector<scoped_refptr<const ext::Extension>> candidates;
  const std::unique_ptr<ext::ExtensionSet> installed =
      registry->GenerateInstalledExtensionsSet();
  for (const scoped_refptr<const ext::Extension>& extension : *installed) {
    if (extension->is_extension() &&
        ext::util::ShouldDisplayInExtensionSettings(*extension)) {
      candidates.push_back(extension);
    }
  }
  // Compares the names byte by byte, so capitals come before small letters: "Zoom" is placed ahead
  // of "abc". Both lists take over this order.
  std::sort(candidates.begin(), candidates.end(),
            [](const auto& a, const auto& b) { return a->name() < b->name(); });
  ext::ErrorConsole* console = ext::ErrorConsole::Get(profile_);
  for (const scoped_refptr<const ext::Extension>& extension : candidates) {
    const bool enabled =
        registry->enabled_extensions().Contains(extension->id());
    const ext::ErrorConsole::ErrorList& errors =
        console->GetErrorsForExtension(extension->id());
    if (IsDeveloperLocation(extension->location())) {
      auto record = mojom::DeveloperExtension::New();
      record->id = extension->id();
      record->name = extension->name();
      record->version = extension->version();
      record->path = GetICloudDriveDisplayPath(extension->path());
      record->icon_url = IconUrl(*extension, enabled);
      record->enabled = enabled;
      // With developer mode off the extension is still listed, only with no errors.
      if (snapshot.developer_mode) {
        for (const auto& error : errors) {
          auto item = mojom::ExtensionError::New();
          item->message = base::UTF16ToUTF8(error->message());
          item->location = DeveloperErrorLocation(*error);
          // The count is capped before it is narrowed, so 3,000,000,000 occurrences become
          // 2,147,483,647 and not a negative number.
          item->occurrences = static_cast<int32_t>(std::min<size_t>(
              error->occurrences(), std::numeric_limits<int32_t>::max()));
          item->reserved = 0.0;
          record->errors.push_back(std::move(item));
        }
      }
      snapshot.developer_extensions.push_back(std::move(record));
      continue;
    }
    auto record = mojom::OtherExtension::New();
    record->id = extension->id();
    record->name = extension->name();
    record->icon_url = IconUrl(*extension, enabled);
    record->installed_by = DeveloperInstalledBy(*extension);
    // Counts the entries in the error list without adding up their occurrences, so one entry seen
    // five times counts as 1.
    record->error_count =
        snapshot.developer_mode ? static_cast<int32_t>(errors.size()) : 0;
    snapshot.other_extensions.push_back(std::move(record));
  }
}

// Searches all installed extensions, enabled or not, and returns null for an unknown id. The set
// is a temporary that dies at the end of the statement; the returned reference is taken before
// that and keeps the extension alive.
scoped_refptr<const ext::Extension> DeveloperPageHandler::FindExtension(
    const std::string& id) const {
  return ext::ExtensionRegistry::Get(profile_)
      ->GenerateInstalledExtensionsSet()
      ->GetByID(id);
}

// The arguments are not used: a refresh rebuilds the whole snapshot from the registry, so no
// single change has to be tracked.
void DeveloperPageHandler::OnExtensionLoaded(
    content::BrowserContext* browser_context,
    const ext::Extension* extension) {
  Refresh();
}

void DeveloperPageHandler::OnExtensionUnloaded(
    content::BrowserContext* browser_context,
    const ext::Extension* extension,
    ext::UnloadedExtensionReason reason) {
  Refresh();
}

// The error is not kept, since the posted build reads the console's list again.
void DeveloperPageHandler::OnErrorAdded(const ext::ExtensionError* error) {
  Refresh();
}

void DeveloperPageHandler::OnErrorsRemoved(
    const std::set<ext::ExtensionId>& extension_ids) {
  Refresh();
}

// Stops observing while the console still exists, so the destructor's later Reset does not reach
// for a destroyed one.
void DeveloperPageHandler::OnErrorConsoleDestroyed() {
  error_console_observation_.Reset();
}

}  // namespace halvex
