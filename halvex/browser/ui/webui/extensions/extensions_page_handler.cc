/*
 * Backs the extensions page of one profile: it builds snapshots of the shown extensions and
 * carries out the changes the page asks for. A request that names an extension looks it up again
 * when it arrives, since the page may be acting on an older snapshot. New state mostly travels
 * back by another way than the answer: the observers of the registry, prefs, permissions, commands
 * and toolbar call ScheduleChanged, which gathers their notices into one posted SendChanged with a
 * full snapshot. Directory sizes are measured on the thread pool, kept in size_texts_ and added to
 * a later snapshot.
 */
#include "halvex/browser/ui/webui/extensions/extensions_page_handler.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/extensions/permissions/permissions_updater.h"
#include "chrome/browser/extensions/scripting_permissions_modifier.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/accelerator_table.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/extension_icon_source.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/browser/extension_system.h"
#include "extensions/browser/extension_util.h"
#include "extensions/common/extension_urls.h"
#include "extensions/common/permissions/permission_message_provider.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/library/profile_display_name.h"
#include "halvex/browser/ui/mac/shell_settings_mac.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/base/text/bytes_formatting.h"
#include "url/gurl.h"

namespace halvex {

namespace ext = ::extensions;
namespace mojom = extensions::mojom;

namespace {

using ext::mojom::ManifestLocation;

// One of these bits is enough for BuildExtensionRecord to report kBlocked, and in that state
// neither SetEnabled nor GrantPermissionsAndEnable acts on the extension.
constexpr int kBlockingReasons =
    ext::disable_reason::DISABLE_UNSUPPORTED_MANIFEST_VERSION |
    ext::disable_reason::DISABLE_UNSUPPORTED_DEVELOPER_EXTENSION |
    ext::disable_reason::DISABLE_CORRUPTED;

// Key equivalents compare key, key state and these modifiers.
constexpr int kModifierMask = 0x7e;

// The language is asked for on each call, so a text follows the language in use when it is built.
std::string PickText(const char* chinese, const char* english) {
  return IsUiLanguageChinese() ? chinese : english;
}

// Modifier bits outside the mask are ignored, so two accelerators that differ only there count as
// the same shortcut. Whether the event is a repeat is compared on its own.
bool SameShortcut(const ui::Accelerator& a, const ui::Accelerator& b) {
  return a.key_code() == b.key_code() && a.key_state() == b.key_state() &&
         (a.modifiers() & kModifierMask) == (b.modifiers() & kModifierMask) &&
         a.IsRepeat() == b.IsRepeat();
}

// The install location is looked at first and the store flag only for what remains, so a store
// extension installed by policy reads as installed by the administrator.
std::string SourceText(const ext::Extension& extension) {
  switch (extension.location()) {
    case ManifestLocation::kExternalPref:
    case ManifestLocation::kExternalRegistry:
    case ManifestLocation::kExternalPrefDownload:
      return PickText("其他应用安装", "Installed by another app");
    case ManifestLocation::kUnpacked:
      return PickText("从文件夹加载", "Loaded from a folder");
    case ManifestLocation::kExternalPolicyDownload:
    case ManifestLocation::kExternalPolicy:
      return PickText("管理员安装", "Installed by your administrator");
    case ManifestLocation::kCommandLine:
      return PickText("启动参数", "From the command line");
    default:
      return extension.from_webstore()
                 ? PickText("Chrome 应用商店", "Chrome Web Store")
                 : PickText("其他方式安装", "Installed another way");
  }
}

// Picks one kind for a message that may cover several permissions. Browsing activity and native
// apps return as soon as one is met, while site data is only remembered, because a later id may
// still decide for one of those. A set with kWebRequest and kTab therefore gives
// kBrowsingActivity, and kSiteData is left for sets with neither.
mojom::PermissionKind KindOf(const ext::PermissionIDSet& ids) {
  bool site_data = false;
  for (int id : ids) {
    switch (id) {
      case ext::APIPermissionID::kBookmark:
      case ext::APIPermissionID::kHistory:
      case ext::APIPermissionID::kSessions:
      case ext::APIPermissionID::kTab:
      case ext::APIPermissionID::kTopSites:
        return mojom::PermissionKind::kBrowsingActivity;
      case ext::APIPermissionID::kNativeMessaging:
        return mojom::PermissionKind::kNativeApps;
      case ext::APIPermissionID::kDebugger:
      case ext::APIPermissionID::kDeclarativeWebRequest:
      case ext::APIPermissionID::kWebRequest:
        site_data = true;
        break;
      default:
        // Takes every id from kHostReadOnly to kHostsList, both included, so it relies on the host
        // permissions standing together in the platform's enum.
        site_data = site_data || (id >= ext::APIPermissionID::kHostReadOnly &&
                                  id <= ext::APIPermissionID::kHostsList);
        break;
    }
  }
  return site_data ? mojom::PermissionKind::kSiteData
                   : mojom::PermissionKind::kOther;
}

mojom::ProfilePtr ToMojoProfile(const ProfileInfo& info) {
  auto profile = mojom::Profile::New();
  profile->key = info.key;
  profile->name = info.name;
  profile->spaces = info.spaces;
  return profile;
}

// The one pattern fills both host arguments and no API permission is named, so granting or
// revoking this set changes site access alone.
ext::PermissionSet HostPermissionSet(const ext::URLPattern& pattern) {
  ext::URLPatternSet hosts;
  hosts.Add(pattern);
  return ext::PermissionSet({}, hosts, hosts);
}

// Whether the main menu or the platform's browser shortcuts take it.
bool IsApplicationKeyEquivalent(const ui::Accelerator& accelerator) {
  // Command+W and Command+Q are checked by hand, in addition to the platform's accelerator list
  // below.
  static constexpr ui::KeyboardCode kWindowKeys[] = {ui::VKEY_W, ui::VKEY_Q};
  for (ui::KeyboardCode key : kWindowKeys) {
    if (SameShortcut(accelerator, ui::Accelerator(key, ui::EF_COMMAND_DOWN))) {
      return true;
    }
  }
  for (const AcceleratorMapping& mapping : GetAcceleratorList()) {
    if (SameShortcut(accelerator,
                     ui::Accelerator(mapping.keycode, mapping.modifiers))) {
      return true;
    }
  }
  return false;
}

// Runs off the UI thread.
int64_t CalculateExtensionDirectorySize(const base::FilePath& path) {
  return base::ComputeDirectorySize(path);
}

}  // namespace

std::optional<ext::URLPattern> HostPatternFromText(std::string_view text) {
  std::string_view rest = base::TrimWhitespaceASCII(text, base::TRIM_ALL);
  for (std::string_view prefix : {"https://", "http://"}) {
    if (base::StartsWith(rest, prefix, base::CompareCase::INSENSITIVE_ASCII)) {
      rest.remove_prefix(prefix.size());
    }
  }
  // Cuts at the first path, query or fragment mark. When there is none the search returns npos,
  // and min turns that into the full length.
  rest = rest.substr(0, std::min(rest.size(), rest.find_first_of("/?#")));
  std::string host = base::ToLowerASCII(rest);
  bool subdomains = false;
  if (base::StartsWith(host, "*.")) {
    host.erase(0, 2);
    subdomains = true;
  }
  // Runs after a leading "*." is taken off, so a star anywhere else is refused. So is a colon,
  // which means example.com:8080 gives no pattern, and so are letters outside ASCII.
  if (host.empty() || !std::all_of(host.begin(), host.end(), [](char c) {
        return base::IsAsciiAlphaNumeric(c) || c == '-' || c == '.';
      })) {
    return std::nullopt;
  }
  if (!GURL("https://" + host + "/").is_valid()) {
    return std::nullopt;
  }
  ext::URLPattern pattern;
  if (!ext::URLPattern::Parse(
          "*://" + std::string(subdomains ? "*." : "") + host + "/*",
          &pattern)) {
    return std::nullopt;
  }
  return pattern;
}

// Translates the key name sent by the page into the one used in a shortcut text, for example
// ArrowUp into Up and MediaTrackNext into MediaNextTrack. Digits and capital letters stand for
// themselves. An empty result means the key can't be used, which also holds for a lower-case
// letter.
std::string ShortcutKeyName(std::string_view key) {
  if (key.size() == 1 &&
      ((key[0] >= '0' && key[0] <= '9') || (key[0] >= 'A' && key[0] <= 'Z'))) {
    return std::string(key);
  }
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {",", "Comma"},
      {".", "Period"},
      {" ", "Space"},
      {"Home", "Home"},
      {"End", "End"},
      {"PageUp", "PageUp"},
      {"PageDown", "PageDown"},
      {"Insert", "Insert"},
      {"Delete", "Delete"},
      {"ArrowUp", "Up"},
      {"ArrowDown", "Down"},
      {"ArrowLeft", "Left"},
      {"ArrowRight", "Right"},
      {"MediaTrackNext", "MediaNextTrack"},
      {"MediaTrackPrevious", "MediaPrevTrack"},
      {"MediaPlayPause", "MediaPlayPause"},
      {"MediaStop", "MediaStop"},
  };
  for (const auto& [page_key, name] : kNames) {
    if (page_key == key) {
      return std::string(name);
    }
  }
  return std::string();
}

bool IsShellShortcut(const ui::Accelerator& accelerator) {
  return !FindShellShortcut(accelerator).empty();
}

ExtensionsPageHandler::ExtensionsPageHandler(
    Profile* profile,
    content::WebContents* web_contents,
    mojo::PendingRemote<mojom::Page> page,
    mojo::PendingReceiver<mojom::PageHandler> receiver)
    : profile_(profile),
      web_contents_(web_contents),
      page_(std::move(page)),
      receiver_(this, std::move(receiver)) {
  registry_observation_.Observe(ext::ExtensionRegistry::Get(profile_));
  prefs_observation_.Observe(ext::ExtensionPrefs::Get(profile_));
  permissions_observation_.Observe(ext::PermissionsManager::Get(profile_));
  commands_observation_.Observe(ext::CommandService::Get(profile_));
  toolbar_observation_.Observe(ToolbarActionsModel::Get(profile_));
  // Starts measuring before the page asks for anything. A snapshot built before a result arrives
  // simply has no size for that extension.
  LoadMissingSizes();
}

ExtensionsPageHandler::~ExtensionsPageHandler() {
  // A page reloaded or left while it records a shortcut must not keep the
  // browser's own shortcuts off in its tab.
  if (web_contents_ && GetShellShortcutsSuspendedPage() == web_contents_) {
    // Reached only when this page's own tab is the suspended one, so a recording in another tab
    // goes on undisturbed.
    SetShellShortcutsSuspended(nullptr);
  }
}

ExtensionsPageHandler::ExtensionList
ExtensionsPageHandler::ListShownExtensions() const {
  ExtensionList shown;
  // The generated set holds disabled and blocklisted extensions as well as running ones. It dies
  // with this call, but the references copied into the list keep the extensions alive.
  const std::unique_ptr<ext::ExtensionSet> installed =
      ext::ExtensionRegistry::Get(profile_)->GenerateInstalledExtensionsSet();
  for (const scoped_refptr<const ext::Extension>& extension : *installed) {
    // Leaves out other installed items, such as themes, and extensions that the platform keeps out
    // of its own settings.
    if (extension->is_extension() &&
        ext::util::ShouldDisplayInExtensionSettings(*extension)) {
      shown.push_back(extension);
    }
  }
  // Equal names keep one order between pushes.
  std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
    return std::tie(a->name(), a->id()) < std::tie(b->name(), b->id());
  });
  return shown;
}

// The gate for requests by id: an unknown extension and one the page doesn't show both give null,
// so neither can be changed from here. The returned reference keeps the object alive for the
// caller, even if the requested change unloads it.
scoped_refptr<const ext::Extension> ExtensionsPageHandler::FindShownExtension(
    const std::string& id) const {
  for (scoped_refptr<const ext::Extension>& extension : ListShownExtensions()) {
    if (extension->id() == id) {
      return extension;
    }
  }
  return nullptr;
}

// The action command comes first when there is one, then the named commands in the map's order.
// SetCommandKey, ClearCommandKey and SetCommandScope use command_index as a position in this list,
// and BuildExtensionRecord walks the same list, so a change of order here changes which command an
// index means.
std::vector<std::string> ExtensionsPageHandler::ListCommandNames(
    const ext::Extension& extension) const {
  std::vector<std::string> names;
  ext::CommandService* service = ext::CommandService::Get(profile_);
  ext::Command action;
  if (service->GetExtensionActionCommand(
          extension.id(), ext::CommandService::ALL, &action, nullptr)) {
    names.push_back(action.command_name());
  }
  ext::CommandMap named;
  service->GetNamedCommands(extension.id(), ext::CommandService::ALL,
                            ext::CommandService::ANY_SCOPE, &named);
  for (const auto& [name, command] : named) {
    names.push_back(name);
  }
  return names;
}

// static
std::vector<std::string> ExtensionsPageHandler::ListGrantedSites(
    const ext::PermissionSet& permissions) {
  // The set sorts the names and drops repeats: patterns for http and https on a.com give a single
  // a.com.
  std::set<std::string> sites;
  for (const ext::URLPattern& pattern :
       permissions.effective_hosts().patterns()) {
    // A pattern for all sites has no host to show as a list entry, so it is left out. A broad
    // grant can therefore give an empty list.
    if (pattern.match_all_urls() || pattern.host().empty()) {
      continue;
    }
    sites.insert((pattern.match_subdomains() ? "*." : "") + pattern.host());
  }
  return std::vector<std::string>(sites.begin(), sites.end());
}

// static
std::vector<mojom::PermissionPtr> ExtensionsPageHandler::BuildPermissionList(
    const ext::PermissionSet& permissions,
    const ext::Extension& extension) {
  const ext::PermissionMessageProvider* provider =
      ext::PermissionMessageProvider::Get();
  std::vector<mojom::PermissionPtr> list;
  // The provider first turns the set into permission ids and then into user messages. One message
  // may stand for several ids, which is why KindOf is given the whole group.
  for (const ext::PermissionMessage& message : provider->GetPermissionMessages(
           provider->GetAllPermissionIDs(permissions, extension.GetType()))) {
    auto permission = mojom::Permission::New();
    permission->kind = KindOf(message.ids);
    permission->text = base::UTF16ToUTF8(message.message);
    list.push_back(std::move(permission));
  }
  return list;
}

mojom::ExtensionPtr ExtensionsPageHandler::BuildExtensionRecord(
    const ext::Extension& extension) const {
  const std::string& id = extension.id();
  ext::ExtensionRegistry* registry = ext::ExtensionRegistry::Get(profile_);
  ext::ExtensionPrefs* prefs = ext::ExtensionPrefs::Get(profile_);
  auto record = mojom::Extension::New();
  record->id = id;
  record->name = extension.name();
  record->version = extension.version();
  record->description = extension.description();

  const int reasons = prefs->GetDisableReasons(id);
  // The order of these tests matters. An extension whose process has ended still counts as
  // enabled, and a blocking reason is looked at before a permission increase, so an extension with
  // both is kBlocked and can't be approved from the page.
  if (registry->enabled_extensions().Contains(id) ||
      registry->terminated_extensions().Contains(id)) {
    record->state = mojom::ExtensionState::kEnabled;
  } else if (registry->blocklisted_extensions().Contains(id) ||
             (reasons & kBlockingReasons)) {
    record->state = mojom::ExtensionState::kBlocked;
  } else if (reasons & ext::disable_reason::DISABLE_PERMISSIONS_INCREASE) {
    record->state = mojom::ExtensionState::kNeedsApproval;
  } else {
    record->state = mojom::ExtensionState::kDisabled;
  }
  record->icon_url = ext::ExtensionIconSource::GetIconURL(
      id, 48, record->state != mojom::ExtensionState::kEnabled);
  ToolbarActionsModel* toolbar = ToolbarActionsModel::Get(profile_);
  // The toolbar model may be null, in which case the extension counts as not pinned.
  record->pinned = toolbar && toolbar->IsActionPinned(id);
  record->file_access = ext::util::AllowFileAccess(id, profile_);
  record->can_change_site_access =
      ext::PermissionsManager::Get(profile_)->CanAffectExtension(extension);

  // This stays unless host permissions are withheld. With withholding on, no granted host gives
  // kOnClick, some hosts give kOnSpecificSites with their list, and a grant that reaches all hosts
  // leaves kOnAllSites.
  record->site_access = mojom::SiteAccess::kOnAllSites;
  if (prefs->GetWithholdingPermissions(id)) {
    const ext::PermissionSet runtime = prefs->GetRuntimeGrantedPermissions(id);
    if (runtime.effective_hosts().is_empty()) {
      record->site_access = mojom::SiteAccess::kOnClick;
    } else if (!runtime.HasEffectiveAccessToAllHosts()) {
      record->site_access = mojom::SiteAccess::kOnSpecificSites;
      record->sites = ListGrantedSites(runtime);
    }
  }

  // With no stored grant the empty set is used, so everything an extension in need of approval
  // asks for is listed as new.
  const ext::PermissionSet granted =
      prefs->GetGrantedPermissions(id).value_or(ext::PermissionSet());
  record->permissions = BuildPermissionList(granted, extension);
  if (record->state == mojom::ExtensionState::kNeedsApproval) {
    // Only what is requested beyond the earlier grant: if history and tabs are requested and tabs
    // was granted before, the messages are made from history alone.
    record->new_permissions = BuildPermissionList(
        ext::PermissionSet::CreateDifference(
            ext::ExtensionRegistrar::PermissionsOf(extension), granted),
        extension);
  }
  record->has_options = !extension.options_url().is_empty();
  record->options_in_tab = extension.options_open_in_tab();
  record->source = SourceText(extension);
  record->from_store = extension.from_webstore();
  auto size = size_texts_.find(id);
  // Not found means the measuring has not finished; the size is left unset and comes with the
  // snapshot that OnSizeCalculated schedules.
  if (size != size_texts_.end()) {
    record->size = base::UTF16ToUTF8(size->second);
  }

  ext::CommandService* service = ext::CommandService::Get(profile_);
  for (const std::string& name : ListCommandNames(extension)) {
    ext::Command command;
    if (!service->FindCommandByName(id, name, &command)) {
      continue;
    }
    auto entry = mojom::Command::New();
    entry->description = ext::Command::IsActionRelatedCommand(name)
                             ? PickText("激活该扩展", "Activate the extension")
                             : base::UTF16ToUTF8(command.description());
    entry->keys = SplitShortcutText(command.accelerator());
    entry->global = command.global();
    record->commands.push_back(std::move(entry));
  }
  return record;
}

mojom::SnapshotPtr ExtensionsPageHandler::BuildSnapshot() const {
  auto snapshot = mojom::Snapshot::New();
  for (const scoped_refptr<const ext::Extension>& extension :
       ListShownExtensions()) {
    snapshot->extensions.push_back(BuildExtensionRecord(*extension));
    // Counts extensions loaded from a folder or by a start-up argument, the two locations that
    // don't come from an install.
    if (extension->location() == ManifestLocation::kUnpacked ||
        extension->location() == ManifestLocation::kCommandLine) {
      ++snapshot->developer_count;
    }
  }
  const ProfileList profiles = ListProfiles(*profile_);
  snapshot->current = ToMojoProfile(profiles.current);
  for (const ProfileInfo& other : profiles.others) {
    snapshot->others.push_back(ToMojoProfile(other));
  }
  return snapshot;
}

// However many notices arrive before the posted task runs, one snapshot goes out. Installing an
// extension may touch the registry, prefs and permissions in a row, and the flag folds these into
// a single message.
void ExtensionsPageHandler::ScheduleChanged() {
  if (change_pending_) {
    return;
  }
  change_pending_ = true;
  // Posted instead of called, so the code that sent the notice finishes first. The weak pointer
  // drops the task if the handler is gone by then.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ExtensionsPageHandler::SendChanged,
                                weak_factory_.GetWeakPtr()));
}

void ExtensionsPageHandler::SendChanged() {
  // Cleared before the snapshot is built, so a change noticed from here on schedules another one
  // and is not lost.
  change_pending_ = false;
  // An extension installed since the last round has no size yet, and this is where its measuring
  // begins.
  LoadMissingSizes();
  page_->OnChanged(BuildSnapshot());
}

void ExtensionsPageHandler::LoadMissingSizes() {
  for (const scoped_refptr<const ext::Extension>& extension :
       ListShownExtensions()) {
    if (size_texts_.count(extension->id())) {
      continue;
    }
    // Walking a directory reads the disk, so it runs on the pool, at the lowest priority. The path
    // and the id are copied into the tasks, so the extension may go away meanwhile, and the weak
    // pointer covers the handler's own end.
    base::ThreadPool::PostTaskAndReplyWithResult(
        FROM_HERE, {base::MayBlock(), base::TaskPriority::BEST_EFFORT},
        base::BindOnce(&CalculateExtensionDirectorySize, extension->path()),
        base::BindOnce(&ExtensionsPageHandler::OnSizeCalculated,
                       weak_factory_.GetWeakPtr(), extension->id()));
  }
}

void ExtensionsPageHandler::OnSizeCalculated(const std::string& id,
                                             int64_t bytes) {
  constexpr int64_t kMebibyte = 1024 * 1024;
  // 1,048,575 bytes still give the "less than" text; from 1,048,576 on the number is formatted.
  size_texts_[id] = bytes < kMebibyte
                        ? base::UTF8ToUTF16(PickText("小于 1 MB", "< 1 MB"))
                        : ui::FormatBytes(bytes);
  // Results that arrive close together share one snapshot through the pending flag.
  ScheduleChanged();
}

// Both must hold: the user may change the extension, and policy does not force it to stay enabled.
// SetEnabled and SetFileAccess ask for both, while Uninstall asks only for the first.
bool ExtensionsPageHandler::PassesPolicyTest(
    const ext::Extension& extension) const {
  ext::ManagementPolicy* policy =
      ext::ExtensionSystem::Get(profile_)->management_policy();
  return policy->UserMayModifySettings(&extension, nullptr) &&
         !policy->MustRemainEnabled(&extension, nullptr);
}

void ExtensionsPageHandler::OpenUrl(const GURL& url) {
  // The tab pointer is tested on each use, as in the destructor, and without a tab nothing opens.
  if (!url.is_valid() || !web_contents_) {
    return;
  }
  content::WebContentsDelegate* delegate = web_contents_->GetDelegate();
  if (!delegate) {
    return;
  }
  // Sent as the browser's own request and not as the page's, because a renderer's request for an
  // internal address can be refused.
  content::OpenURLParams params(url, WindowOpenDisposition::NEW_FOREGROUND_TAB,
                                /*is_renderer_initiated=*/false);
  params.transition = ui::PAGE_TRANSITION_LINK;
  delegate->OpenURLFromTab(web_contents_, params);
}

void ExtensionsPageHandler::GetSnapshot(GetSnapshotCallback callback) {
  std::move(callback).Run(BuildSnapshot());
}

void ExtensionsPageHandler::SetEnabled(const std::string& id, bool enabled) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  if (!extension || !PassesPolicyTest(*extension)) {
    return;
  }
  // The state is read again now instead of trusting the page's view. Only a change between
  // kDisabled and kEnabled is carried out; a blocked extension stays as it is, and one that needs
  // approval goes through GrantPermissionsAndEnable.
  const mojom::ExtensionState state = BuildExtensionRecord(*extension)->state;
  ext::ExtensionRegistrar* registrar = ext::ExtensionRegistrar::Get(profile_);
  if (state == mojom::ExtensionState::kDisabled && enabled) {
    registrar->EnableExtension(id);
  } else if (state == mojom::ExtensionState::kEnabled && !enabled) {
    // The recorded reason is the user's own choice, which is none of the blocking reasons, so the
    // extension becomes kDisabled and can be switched on again.
    registrar->DisableExtension(id, ext::disable_reason::DISABLE_USER_ACTION);
  }
}

void ExtensionsPageHandler::SetPinned(const std::string& id, bool pinned) {
  ToolbarActionsModel* toolbar = ToolbarActionsModel::Get(profile_);
  // An extension can be shown on the page without having an action in the toolbar model, and then
  // there is nothing to pin.
  if (FindShownExtension(id) && toolbar && toolbar->HasAction(id)) {
    toolbar->SetActionVisibility(id, pinned);
  }
}

void ExtensionsPageHandler::SetFileAccess(const std::string& id, bool allowed) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  if (extension && PassesPolicyTest(*extension)) {
    ext::util::SetAllowFileAccess(id, profile_, allowed);
  }
}

// The one way both SetSiteAccess and AddSite grant a host. The closure runs when the grant is
// done; SetSiteAccess passes an empty one because it has nobody to answer.
void ExtensionsPageHandler::GrantSite(const ext::Extension& extension,
                                      const ext::URLPattern& pattern,
                                      base::OnceClosure done) {
  ext::PermissionsUpdater(profile_).GrantRuntimePermissions(
      extension, HostPermissionSet(pattern), std::move(done));
}

void ExtensionsPageHandler::SetSiteAccess(const std::string& id,
                                          mojom::SiteAccess access) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  ext::PermissionsManager* manager = ext::PermissionsManager::Get(profile_);
  // Some extensions' site access can't be changed by the user. The record carries the same answer
  // as can_change_site_access, and it is asked again here because a request may come anyway.
  if (!extension || !manager->CanAffectExtension(*extension)) {
    return;
  }
  ext::ScriptingPermissionsModifier modifier(profile_, extension);
  ext::ExtensionPrefs* prefs = ext::ExtensionPrefs::Get(profile_);
  switch (access) {
    case mojom::SiteAccess::kOnAllSites:
      modifier.SetWithholdHostPermissions(false);
      break;
    case mojom::SiteAccess::kOnSpecificSites: {
      // A broad grant left among the runtime permissions would make the record read as all sites
      // again, even with withholding on.
      if (manager->HasBroadGrantedHostPermissions(*extension)) {
        modifier.RemoveBroadGrantedHostPermissions();
      }
      modifier.SetWithholdHostPermissions(true);
      // Sites granted earlier are still there, so the choice takes them up again and adds none.
      if (!ListGrantedSites(prefs->GetRuntimeGrantedPermissions(id)).empty()) {
        break;
      }
      // The user starts with one listed site rather than none.
      const std::vector<std::string> withheld =
          ListGrantedSites(manager->GetWithheldPermissions(*extension));
      // Happens when the withheld patterns name no host, as with access to all sites. No grant is
      // made, and the record then reads as kOnClick until AddSite adds one.
      if (withheld.empty()) {
        break;
      }
      // The list is sorted, so this is the first by text: with a.com and *.b.com withheld it is
      // *.b.com, because the star sorts before letters. The text form goes back through the parser
      // that reads typed sites.
      if (std::optional<ext::URLPattern> pattern =
              HostPatternFromText(withheld.front())) {
        GrantSite(*extension, *pattern, base::OnceClosure());
      }
      break;
    }
    case mojom::SiteAccess::kOnClick:
      // Withholding and removing every grant together leave the runtime set without hosts, which
      // is what BuildExtensionRecord reports as kOnClick.
      modifier.SetWithholdHostPermissions(true);
      modifier.RemoveAllGrantedHostPermissions();
      break;
  }
}

// Answers with an error text to show, or with an empty string once the site is granted. Each way
// out runs the callback exactly once, which the page's pending call depends on.
void ExtensionsPageHandler::AddSite(const std::string& id,
                                    const std::string& site,
                                    AddSiteCallback callback) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  ext::PermissionsManager* manager = ext::PermissionsManager::Get(profile_);
  if (!extension || !manager->CanAffectExtension(*extension)) {
    std::move(callback).Run(
        PickText("这个扩展的网站访问不能在这里改",
                 "This extension's site access can't be changed here"));
    return;
  }
  std::optional<ext::URLPattern> pattern = HostPatternFromText(site);
  if (!pattern) {
    std::move(callback).Run(
        PickText("请输入网站，例如 example.com 或 *.example.com",
                 "Enter a site, for example example.com or *.example.com"));
    return;
  }
  const std::string display =
      (pattern->match_subdomains() ? "*." : "") + pattern->host();
  const std::vector<std::string> listed =
      BuildExtensionRecord(*extension)->sites;
  if (std::find(listed.begin(), listed.end(), display) != listed.end()) {
    std::move(callback).Run(
        PickText("这个网站已经在列表里", "This site is already in the list"));
    return;
  }
  ext::URLPatternSet typed;
  typed.Add(*pattern);
  // A copy, so adding the optional hosts doesn't touch the extension's own set.
  ext::URLPatternSet active = extension->host_permissions();
  active.AddAll(extension->optional_host_permissions());
  // Refused only when the site meets neither the withheld hosts nor those the extension declares,
  // optional ones included. An overlap is enough: *.example.com is accepted for an extension that
  // names mail.example.com.
  if (!typed.OverlapsWith(
          manager->GetWithheldPermissions(*extension).effective_hosts()) &&
      !typed.OverlapsWith(active)) {
    std::move(callback).Run(
        PickText("这个扩展不会在这个网站上运行",
                 "This extension doesn't run on this site"));
    return;
  }
  // The empty answer is bound into the closure, so the page hears of success only after the grant
  // is done.
  GrantSite(*extension, *pattern,
            base::BindOnce(std::move(callback), std::string()));
}

void ExtensionsPageHandler::RemoveSite(const std::string& id,
                                       const std::string& site) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  std::optional<ext::URLPattern> pattern = HostPatternFromText(site);
  ext::PermissionsManager* manager = ext::PermissionsManager::Get(profile_);
  if (!extension || !pattern || !manager->CanAffectExtension(*extension)) {
    return;
  }
  // Limits the typed pattern to what can be taken back. When nothing is left no call is made, and
  // the page gets no answer of its own; a real change reaches it through the permission notices.
  const ext::PermissionSet revoked = ext::PermissionSet::CreateIntersection(
      HostPermissionSet(*pattern),
      manager->GetRevokablePermissions(*extension));
  if (!revoked.IsEmpty()) {
    ext::PermissionsUpdater(profile_).RevokeRuntimePermissions(
        *extension, revoked, base::OnceClosure());
  }
}

void ExtensionsPageHandler::GrantPermissionsAndEnable(const std::string& id) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  // Acts on this one state, so an extension with a blocking reason isn't enabled here even if it
  // also waits for approval.
  if (extension && BuildExtensionRecord(*extension)->state ==
                       mojom::ExtensionState::kNeedsApproval) {
    ext::ExtensionRegistrar::Get(profile_)->GrantPermissionsAndEnableExtension(
        id);
  }
}

void ExtensionsPageHandler::Uninstall(const std::string& id) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  // Asks only whether the user may change the extension, before anything is removed.
  if (!extension || !ext::ExtensionSystem::Get(profile_)
                         ->management_policy()
                         ->UserMayModifySettings(extension.get(), nullptr)) {
    return;
  }
  // The page learns the outcome from the next snapshot.
  ext::ExtensionRegistrar::Get(profile_)->UninstallExtension(
      id, ext::UNINSTALL_REASON_USER_INITIATED);
}

// Checks in order that the command exists, the key has a name, the modifiers fit, the text parses,
// the browser doesn't use it and no shown extension does; the first failure ends the call. The
// answer is an error text, or empty when the key was set. It is also empty when the extension, key
// or command is missing, so empty alone doesn't prove a change.
void ExtensionsPageHandler::SetCommandKey(const std::string& id,
                                          int32_t command_index,
                                          mojom::ShortcutPtr key,
                                          SetCommandKeyCallback callback) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  if (!extension || !key) {
    std::move(callback).Run(std::string());
    return;
  }
  const std::vector<std::string> names = ListCommandNames(*extension);
  // A negative index is turned away before the cast to an unsigned type; an index past the end
  // comes from an outdated list.
  if (command_index < 0 || static_cast<size_t>(command_index) >= names.size()) {
    std::move(callback).Run(std::string());
    return;
  }
  const std::string& command_name = names[command_index];
  const std::string key_name = ShortcutKeyName(key->key);
  if (key_name.empty()) {
    std::move(callback).Run(PickText("这个键不能用作快捷键",
                                     "This key can't be used as a shortcut"));
    return;
  }
  std::vector<std::string> parts;
  std::string error;
  // Media keys pass false for the fifth argument and other keys true, so the modifier check can
  // treat them differently. On success the modifier names are in parts.
  if (!CheckShortcutModifiers(key->command, key->control, key->alt, key->shift,
                              !base::StartsWith(key_name, "Media"), &parts,
                              &error)) {
    std::move(callback).Run(error);
    return;
  }
  // The key comes last: with Command and Shift in parts and the key K, the text is
  // Command+Shift+K.
  parts.push_back(key_name);
  const std::string text = base::JoinString(parts, "+");
  const ui::Accelerator accelerator = ext::Command::StringToAccelerator(text);
  if (accelerator.key_code() == ui::VKEY_UNKNOWN) {
    std::move(callback).Run(PickText("这个组合不能用作快捷键",
                                     "This combination can't be used as a "
                                     "shortcut"));
    return;
  }
  // The browser's own shortcuts are ruled out before other extensions are looked at, so a key
  // taken by both is reported as the browser's.
  if (IsApplicationKeyEquivalent(accelerator) || IsShellShortcut(accelerator)) {
    std::move(callback).Run(PickText("这是浏览器自己的快捷键",
                                     "This is one of the browser's own "
                                     "shortcuts"));
    return;
  }
  ext::CommandService* service = ext::CommandService::Get(profile_);
  for (const scoped_refptr<const ext::Extension>& other :
       ListShownExtensions()) {
    for (const std::string& other_name : ListCommandNames(*other)) {
      // The command being changed is no conflict with itself, so recording its present key again
      // succeeds.
      if (other->id() == id && other_name == command_name) {
        continue;
      }
      ext::Command other_command;
      // Commands that can't be found or have no key are passed over. Commands of disabled
      // extensions do count, because the list covers every shown extension.
      if (!service->FindCommandByName(other->id(), other_name,
                                      &other_command) ||
          other_command.accelerator().key_code() == ui::VKEY_UNKNOWN ||
          !SameShortcut(other_command.accelerator(), accelerator)) {
        continue;
      }
      std::move(callback).Run(
          other->id() == id
              ? PickText("这个扩展的另一个命令已经在用",
                         "Another command of this extension already uses it")
              : (IsUiLanguageChinese()
                     ? "「" + other->name() + "」已经在用"
                     : "“" + other->name() + "” already uses it"));
      return;
    }
  }
  // The text form is stored, not the accelerator; the comparison above worked on the parsed form
  // of this same text.
  service->UpdateKeybindingPrefs(id, command_name, text);
  std::move(callback).Run(std::string());
}

void ExtensionsPageHandler::ClearCommandKey(const std::string& id,
                                            int32_t command_index) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  if (!extension) {
    return;
  }
  const std::vector<std::string> names = ListCommandNames(*extension);
  if (command_index >= 0 && static_cast<size_t>(command_index) < names.size()) {
    // An empty key text removes the shortcut. An index outside the list is dropped without an
    // answer.
    ext::CommandService::Get(profile_)->UpdateKeybindingPrefs(
        id, names[command_index], std::string());
  }
}

void ExtensionsPageHandler::SetShortcutHandlingSuspended(bool suspended) {
  // While the page records a shortcut, its tab is set as the suspended one so that key presses
  // reach the page; null ends this. The destructor covers a page that goes away in between.
  SetShellShortcutsSuspended(suspended ? web_contents_ : nullptr);
}

void ExtensionsPageHandler::SetCommandScope(const std::string& id,
                                            int32_t command_index,
                                            bool global) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  if (!extension) {
    return;
  }
  const std::vector<std::string> names = ListCommandNames(*extension);
  if (command_index < 0 || static_cast<size_t>(command_index) >= names.size()) {
    return;
  }
  ext::CommandService::Get(profile_)->SetScope(id, names[command_index],
                                               global);
  // Asks for a snapshot itself, as a change of scope need not come with a command being added or
  // removed.
  ScheduleChanged();
}

void ExtensionsPageHandler::OpenOptions(const std::string& id) {
  scoped_refptr<const ext::Extension> extension = FindShownExtension(id);
  // Asks the registry instead of the record's state: an extension whose process has ended is shown
  // as enabled but isn't in this set, and its options page is not opened.
  if (extension && !extension->options_url().is_empty() &&
      ext::ExtensionRegistry::Get(profile_)->enabled_extensions().Contains(
          id)) {
    OpenUrl(extension->options_url());
  }
}

void ExtensionsPageHandler::OpenSitePage(const std::string& id) {
  if (FindShownExtension(id)) {
    OpenUrl(MakeDisplayUrl("sites", "/site/" + id));
  }
}

void ExtensionsPageHandler::OpenStorePage(const std::string& id) {
  if (FindShownExtension(id)) {
    // The relative path has no leading slash, so it is resolved below the store address's own
    // directory.
    OpenUrl(extension_urls::GetWebstoreLaunchURL().Resolve("detail/" + id));
  }
}

void ExtensionsPageHandler::OpenStore() {
  OpenUrl(extension_urls::GetWebstoreLaunchURL());
}

void ExtensionsPageHandler::OnExtensionLoaded(
    content::BrowserContext* browser_context,
    const ext::Extension* extension) {
  // This and the observers below don't look at which extension changed, because each snapshot is
  // built anew for the whole list.
  ScheduleChanged();
}

void ExtensionsPageHandler::OnExtensionUnloaded(
    content::BrowserContext* browser_context,
    const ext::Extension* extension,
    ext::UnloadedExtensionReason reason) {
  ScheduleChanged();
}

void ExtensionsPageHandler::OnExtensionUninstalled(
    content::BrowserContext* browser_context,
    const ext::Extension* extension,
    ext::UninstallReason reason) {
  // Drops the cached text so that an extension installed again under the same id is measured
  // afresh.
  size_texts_.erase(extension->id());
  ScheduleChanged();
}

void ExtensionsPageHandler::OnExtensionDisableReasonsChanged(
    const std::string& id,
    int disable_reasons) {
  ScheduleChanged();
}

void ExtensionsPageHandler::OnExtensionPrefsUpdated(const std::string& id) {
  ScheduleChanged();
}

void ExtensionsPageHandler::OnExtensionRuntimePermissionsChanged(
    const std::string& id) {
  ScheduleChanged();
}

void ExtensionsPageHandler::OnExtensionPermissionsUpdated(
    const std::string& id) {
  ScheduleChanged();
}

void ExtensionsPageHandler::OnExtensionCommandAdded(
    const std::string& extension_id,
    const ext::Command& command) {
  ScheduleChanged();
}

void ExtensionsPageHandler::OnCommandServiceDestroying(
    ::extensions::CommandService* service) {
  // The service goes away before this handler does. Without the reset, the observation would later
  // try to unregister from an object that no longer exists.
  commands_observation_.Reset();
}

void ExtensionsPageHandler::OnExtensionCommandRemoved(
    const std::string& extension_id,
    const ext::Command& command) {
  ScheduleChanged();
}

void ExtensionsPageHandler::OnToolbarPinnedActionsChanged() {
  // A change made by SetPinned returns to the page this way, like one made in the toolbar itself.
  ScheduleChanged();
}

}  // namespace halvex
