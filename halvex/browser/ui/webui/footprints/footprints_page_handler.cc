/*
 * Gives the footprints page one snapshot of a profile's visits, downloads and recently closed
 * tabs, and carries out the page's commands on them. Visits come from an asynchronous history
 * query that fills visits_ and visit_index_ together; downloads, closed tabs and excluded sites
 * are read anew whenever a snapshot is built. History events and changes to the hidden or orphan
 * lists run a new query first, while other changes go straight to the timer that gathers them into
 * one push. Commands mostly change history, prefs or downloads and leave it to the observers to
 * bring the result to the page.
 */
#include "halvex/browser/ui/webui/footprints/footprints_page_handler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/download/downloaded_by_extension.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/tab_restore_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_live_tab_context.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/keyed_service/core/service_access_type.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/profile_display_name.h"
#include "halvex/browser/ui/mac/shell_settings_mac.h"
#include "halvex/browser/ui/webui/shell_page_time.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/base/window_open_disposition.h"

namespace halvex {

namespace {

using footprints::mojom::DownloadCommand;
using footprints::mojom::DownloadState;
using footprints::mojom::VisitKind;

// Visit ids as the page knows them: decimal, empty for 0.
std::string IdText(int64_t id) {
  // As text, a 64-bit id survives JavaScript, whose numbers hold integers exactly only up to 2^53.
  // The empty string stands for "no visit", so callers must keep it out of sets of ids they match
  // against.
  return id == 0 ? std::string() : base::NumberToString(id);
}

// The string entries of a list preference, sorted and without duplicates.
std::set<std::string> ReadPrefStringSet(const PrefService* prefs,
                                        const char* key) {
  std::set<std::string> set;
  if (!prefs) {
    return set;
  }
  for (const base::Value& entry : prefs->GetList(key)) {
    // Entries of another type are skipped, and since WriteList replaces the whole list, the next
    // write drops them from the pref too.
    if (entry.is_string()) {
      set.insert(entry.GetString());
    }
  }
  return set;
}

// Writes `set` as the whole of the list under `update`.
void WriteList(ScopedListPrefUpdate& update, const std::set<std::string>& set) {
  // Observers of the pref are told when `update` goes out of scope in the caller, so they see the
  // finished list and not the cleared one.
  base::Value::List& list = update.Get();
  list.clear();
  for (const std::string& entry : set) {
    list.Append(entry);
  }
}

// The earliest time still listed.
base::Time Cutoff(base::Time now) {
  // Measures the distance to the earliest time first, so that the subtraction never goes below
  // Time::Min().
  const base::Time min = base::Time::Min();
  return now - min < FootprintsPageHandler::kMaxAge
             ? min
             : now - FootprintsPageHandler::kMaxAge;
}

// Flattens the tree: a folder adds its children, at any depth, but no URL of its own.
void AddFavoriteUrls(const std::vector<LibraryNode>& nodes,
                     std::set<GURL>& urls) {
  for (const LibraryNode& node : nodes) {
    if (node.is_folder()) {
      AddFavoriteUrls(node.children, urls);
    } else {
      urls.insert(node.url);
    }
  }
}

// A deep copy: the cache stays as it is.
footprints::mojom::VisitPtr CloneVisit(const footprints::mojom::Visit& visit) {
  // The fields are copied by hand, so a field added to Visit has to be added here as well, or it
  // reaches the page with its default value.
  auto copy = footprints::mojom::Visit::New();
  copy->id = visit.id;
  copy->time = visit.time;
  copy->url = visit.url;
  copy->title = visit.title;
  copy->referrer_id = visit.referrer_id;
  copy->opener_id = visit.opener_id;
  copy->external_referrer_url = visit.external_referrer_url;
  copy->orphan = visit.orphan;
  copy->kind = visit.kind;
  copy->hidden = visit.hidden;
  copy->open = visit.open;
  copy->favorite = visit.favorite;
  return copy;
}

// Moves each path to the Trash in order; a failure moves on to the next.
void MoveAllToTrash(const std::vector<base::FilePath>& paths) {
  // Runs on a pool thread, so it works on the paths alone and touches no state of the handler.
  for (const base::FilePath& path : paths) {
    MoveFileToTrash(path);
  }
}

}  // namespace

// Works without a profile as well: the history, download and tab sources then stay null, the prefs
// are not observed, and snapshots have empty lists. Both pipe ends are bound before any source is
// observed.
FootprintsPageHandler::FootprintsPageHandler(
    Profile* profile,
    content::WebContents* web_contents,
    mojo::PendingRemote<footprints::mojom::Page> page,
    mojo::PendingReceiver<footprints::mojom::PageHandler> receiver)
    : profile_(profile),
      web_contents_(web_contents),
      page_(std::move(page)),
      receiver_(this, std::move(receiver)) {
  // Explicit access: the page shows history also where saving it is off.
  history_ = profile_ ? HistoryServiceFactory::GetForProfile(
                            profile_, ServiceAccessType::EXPLICIT_ACCESS)
                      : nullptr;
  if (history_) {
    history_observation_.Observe(history_);
  }
  if (content::DownloadManager* manager =
          profile_ ? content::DownloadManager::GetForBrowserContext(profile_)
                   : nullptr) {
    // Watches the manager and its items, and is also where Downloads() gets the manager from.
    download_notifier_ =
        std::make_unique<download::AllDownloadItemNotifier>(manager, this);
  }
  tab_restore_service_ =
      profile_ ? TabRestoreServiceFactory::GetForProfile(profile_) : nullptr;
  if (tab_restore_service_) {
    // Observing comes before loading, so that tabs brought in from the last session are announced
    // to this handler too.
    tab_restore_service_->AddObserver(this);
    tab_restore_service_->LoadTabsFromLastSession();
  }
  if (PrefService* prefs = Prefs()) {
    pref_registrar_.Init(prefs);
    // The hidden and orphan marks are stored in the cached visits, so a change to them needs a new
    // query. The excluded sites are read while building a snapshot, so a push is enough for them.
    // base::Unretained relies on the destructor removing these callbacks from the registrar.
    const auto reload = base::BindRepeating(
        &FootprintsPageHandler::ReloadVisits, base::Unretained(this));
    pref_registrar_.Add(prefs::kFootprintsHidden, reload);
    pref_registrar_.Add(prefs::kFootprintsOrphans, reload);
    pref_registrar_.Add(
        prefs::kFootprintsExcluded,
        base::BindRepeating(&FootprintsPageHandler::ScheduleChanged,
                            base::Unretained(this)));
  }
}

// Cuts each path by which a source could still call back: the dialog, pending replies, the
// observers and running history queries.
FootprintsPageHandler::~FootprintsPageHandler() {
  if (export_dialog_) {
    // The dialog is reference counted and can outlive this handler while it is on screen; this
    // call makes it forget its listener.
    export_dialog_->ListenerDestroyed();
  }
  weak_factory_.InvalidateWeakPtrs();
  if (tab_restore_service_) {
    tab_restore_service_->RemoveObserver(this);
  }
  history_observation_.Reset();
  pref_registrar_.RemoveAll();
  download_notifier_.reset();
  task_tracker_.TryCancelAll();
}

history::HistoryService* FootprintsPageHandler::History() const {
  return history_;
}

content::DownloadManager* FootprintsPageHandler::Downloads() const {
  // The notifier lets go of its manager when that shuts down, so this can turn null during the
  // handler's life; callers ask each time and keep no copy.
  return download_notifier_ ? download_notifier_->GetManager() : nullptr;
}

PrefService* FootprintsPageHandler::Prefs() const {
  return profile_ ? profile_->GetPrefs() : nullptr;
}

// static
VisitKind FootprintsPageHandler::VisitKindFor(ui::PageTransition transition) {
  // The qualifier bits are tested before the core type, since they are combined with it: a link
  // visit reached again with the back button is LINK | FORWARD_BACK and must give kBackForward,
  // not kLink. With both qualifiers set, back/forward wins over the address bar.
  if (transition & ui::PAGE_TRANSITION_FORWARD_BACK) {
    return VisitKind::kBackForward;
  }
  if (transition & ui::PAGE_TRANSITION_FROM_ADDRESS_BAR) {
    return VisitKind::kTyped;
  }
  // Without its qualifiers the value is a plain core type that the cases can match.
  switch (ui::PageTransitionStripQualifier(transition)) {
    case ui::PAGE_TRANSITION_LINK:
    case ui::PAGE_TRANSITION_MANUAL_SUBFRAME:
    case ui::PAGE_TRANSITION_FORM_SUBMIT:
      return VisitKind::kLink;
    case ui::PAGE_TRANSITION_TYPED:
    case ui::PAGE_TRANSITION_GENERATED:
    case ui::PAGE_TRANSITION_KEYWORD:
    case ui::PAGE_TRANSITION_KEYWORD_GENERATED:
      return VisitKind::kTyped;
    case ui::PAGE_TRANSITION_AUTO_BOOKMARK:
      return VisitKind::kBookmark;
    case ui::PAGE_TRANSITION_AUTO_TOPLEVEL:
      return VisitKind::kBackForward;
    case ui::PAGE_TRANSITION_RELOAD:
      return VisitKind::kReload;
    default:
      return VisitKind::kOther;
  }
}

// static
std::optional<base::Time> FootprintsPageHandler::FromPageTime(double ms) {
  // Not a number names no time: a range with such a bound is refused.
  if (std::isnan(ms)) {
    return std::nullopt;
  }
  // The infinities stand for open ends, so a range from minus to plus infinity covers all of time.
  if (ms == std::numeric_limits<double>::infinity()) {
    return base::Time::Max();
  }
  if (ms == -std::numeric_limits<double>::infinity()) {
    return base::Time::Min();
  }
  // As a double, the largest int64_t rounds up to 2^63, which no longer fits in an int64_t. That
  // is why the test below is >= and not >: the cast further down may only see smaller values.
  constexpr double kMaxUs =
      static_cast<double>(std::numeric_limits<int64_t>::max());
  constexpr double kMinUs =
      static_cast<double>(std::numeric_limits<int64_t>::min());
  const double us = ms * 1000.0;
  if (us >= kMaxUs) {
    return base::Time::Max();
  }
  if (us <= kMinUs) {
    return base::Time::Min();
  }
  // The platform counts from 1601: add the epochs' offset, saturating.
  const int64_t since_unix = static_cast<int64_t>(us);
  // The offset is positive, 11,644,473,600 seconds in microseconds. A page time of 1000 ms is
  // 1,000,000 us since 1970 and becomes 11,644,473,601,000,000 us since 1601.
  const int64_t offset =
      (base::Time::UnixEpoch() - base::Time()).InMicroseconds();
  // Written as a subtraction because the sum itself could overflow. A negative since_unix needs no
  // such test: adding a positive offset moves it towards zero.
  if (since_unix > std::numeric_limits<int64_t>::max() - offset) {
    return base::Time::Max();
  }
  return base::Time() + base::Microseconds(since_unix + offset);
}

// static
base::Time FootprintsPageHandler::LocalMidnight(base::Time now) {
  // Goes through the local calendar fields instead of subtracting a number of hours, as a day with
  // a clock change does not have 24 of them.
  base::Time::Exploded exploded;
  now.LocalExplode(&exploded);
  exploded.hour = 0;
  exploded.minute = 0;
  exploded.second = 0;
  exploded.millisecond = 0;
  base::Time midnight;
  // Fails for a local time that does not exist: where clocks jump from 00:00 to 01:00, the day
  // starts at 01:00, which is tried next.
  if (base::Time::FromLocalExploded(exploded, &midnight)) {
    return midnight;
  }
  // Midnight was skipped by a daylight-saving change.
  exploded.hour = 1;
  if (base::Time::FromLocalExploded(exploded, &midnight)) {
    return midnight;
  }
  // With neither hour available the bound is the present moment, so BuildClosedTabs then leaves
  // out tabs closed before it.
  return now;
}

// Answers after a fresh query and not from the cache, so the page's first view is already filled.
// Without a history service the answer comes at once, from whatever the cache holds.
void FootprintsPageHandler::GetSnapshot(GetSnapshotCallback callback) {
  QueryVisits(base::BindOnce(
      [](base::WeakPtr<FootprintsPageHandler> handler,
         GetSnapshotCallback callback) {
        if (handler) {
          std::move(callback).Run(handler->BuildSnapshot());
        }
      },
      weak_factory_.GetWeakPtr(), std::move(callback)));
}

void FootprintsPageHandler::QueryVisits(base::OnceClosure done) {
  history::HistoryService* history = History();
  if (!history) {
    // `done` runs before this method returns here, but later, from OnVisitsLoaded, when there is a
    // service; callers must cope with both.
    std::move(done).Run();
    return;
  }
  ++queries_started_;
  history::QueryOptions options;
  options.begin_time = Cutoff(base::Time::Now());
  // Each visit keeps its own row even when a URL repeats, since hiding, deleting and the links
  // between visits all go by visit id.
  options.duplicate_policy = history::QueryOptions::KEEP_ALL_DUPLICATES;
  // The redirect chain properties have to be asked for: OnVisitsLoaded takes the referrer and
  // opener ids from them.
  history->GetAnnotatedVisits(
      options, /*compute_redirect_chain_start_properties=*/true,
      /*get_unclustered_visits_only=*/false,
      base::BindOnce(&FootprintsPageHandler::OnVisitsLoaded,
                     weak_factory_.GetWeakPtr(), std::move(done)),
      &task_tracker_);
}

std::set<GURL> FootprintsPageHandler::CollectFavoriteUrls() const {
  std::set<GURL> urls;
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (!library || !profile_) {
    return urls;
  }
  // A library space names its profile by the profile's folder name, so that name is the key to
  // match, not the full path.
  const std::string key = profile_->GetPath().BaseName().value();
  for (const LibrarySpace& space : library->spaces()) {
    if (space.profile == key) {
      AddFavoriteUrls(space.nodes, urls);
    }
  }
  return urls;
}

// Takes the committed URL of each tab in this profile's windows, so a navigation still under way
// does not count as open.
std::set<GURL> FootprintsPageHandler::CollectOpenUrls() const {
  std::set<GURL> urls;
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->profile() != profile_) {
      continue;
    }
    TabStripModel* tabs = browser->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      urls.insert(tabs->GetWebContentsAt(i)->GetLastCommittedURL());
    }
  }
  return urls;
}

void FootprintsPageHandler::OnVisitsLoaded(
    base::OnceClosure done,
    std::vector<history::AnnotatedVisit> results) {
  // The sets are built once, before the loop, so that marking a visit costs a lookup and not a
  // walk through prefs, library and tabs. The open and favorite marks therefore describe the
  // moment of this load.
  const std::set<std::string> hidden =
      ReadPrefStringSet(Prefs(), prefs::kFootprintsHidden);
  const std::set<std::string> orphans =
      ReadPrefStringSet(Prefs(), prefs::kFootprintsOrphans);
  const std::set<GURL> favorites = CollectFavoriteUrls();
  const std::set<GURL> open = CollectOpenUrls();
  // The list and the index are rebuilt together and hold the same visits; the commands depend on
  // that when they look up an id from the page.
  visits_.clear();
  visit_index_.clear();
  visits_.reserve(results.size());
  for (const history::AnnotatedVisit& result : results) {
    const history::VisitRow& row = result.visit_row;
    // Hidden URLs and subframe visits are left out of the index as well as the list, so the page
    // cannot name them in Delete or SetHidden.
    if (result.url_row.hidden() ||
        !ui::PageTransitionIsMainFrame(row.transition)) {
      continue;
    }
    auto visit = footprints::mojom::Visit::New();
    visit->id = IdText(row.visit_id);
    visit->time = ToPageTime(row.visit_time);
    visit->url = result.url_row.url();
    visit->title = base::UTF16ToUTF8(result.url_row.title());
    // Takes the referrer of the chain's first visit: when a link on A goes to B, which redirects
    // to C, the visit to C points to A and not to the hop.
    visit->referrer_id = IdText(result.referring_visit_of_redirect_chain_start);
    visit->opener_id = IdText(result.opener_visit_of_redirect_chain_start);
    visit->external_referrer_url = row.external_referrer_url;
    visit->orphan = orphans.contains(visit->id);
    visit->kind = VisitKindFor(row.transition);
    visit->hidden = hidden.contains(visit->id);
    visit->open = open.contains(visit->url);
    visit->favorite = favorites.contains(visit->url);
    // Keeps the original base::Time beside the page's converted one, because Delete expires a
    // range of a single microsecond that starts exactly there. This must come before the move
    // below, which empties `visit`.
    visit_index_[visit->id] = {visit->url, row.visit_time};
    visits_.push_back(std::move(visit));
  }
  std::move(done).Run();
}

void FootprintsPageHandler::ReloadVisits() {
  // At most one reload runs, with one more remembered. Five events during a query lead to one
  // further query, not five, and that one starts after the last of them and so sees them all.
  if (reloading_) {
    reload_again_ = true;
    return;
  }
  reloading_ = true;
  QueryVisits(base::BindOnce(&FootprintsPageHandler::OnVisitsReloaded,
                             weak_factory_.GetWeakPtr()));
}

void FootprintsPageHandler::OnVisitsReloaded() {
  reloading_ = false;
  // The finished result is already out of date here, so it is not pushed; the follow-up query
  // leads to the push.
  if (reload_again_) {
    reload_again_ = false;
    ReloadVisits();
    return;
  }
  ScheduleChanged();
}

void FootprintsPageHandler::ScheduleChanged() {
  // A window, not a restart: changes inside it ride on the same push.
  if (push_timer_.IsRunning()) {
    return;
  }
  // The snapshot is built when the timer fires, not here, so it also contains changes made while
  // the timer was running.
  push_timer_.Start(FROM_HERE, kPushDelay,
                    base::BindOnce(&FootprintsPageHandler::PushSnapshot,
                                   weak_factory_.GetWeakPtr()));
}

void FootprintsPageHandler::PushSnapshot() {
  page_->OnChanged(BuildSnapshot());
}

// Reads the visits from the cache and everything else from its source. Starting no query, it can
// be called for each push and simply shows the visits of the last load.
footprints::mojom::SnapshotPtr FootprintsPageHandler::BuildSnapshot() const {
  auto snapshot = footprints::mojom::Snapshot::New();
  snapshot->visits.reserve(visits_.size());
  for (const footprints::mojom::VisitPtr& visit : visits_) {
    // Copied, not moved out: the next push and the delete and hide commands still need the cache.
    snapshot->visits.push_back(CloneVisit(*visit));
  }
  snapshot->downloads = BuildDownloads();
  snapshot->closed_tabs = BuildClosedTabs();
  for (const std::string& host :
       ReadPrefStringSet(Prefs(), prefs::kFootprintsExcluded)) {
    snapshot->excluded.push_back(host);
  }
  snapshot->now = ToPageTime(base::Time::Now());
  // Created even without a profile, so the page gets an empty record and not a null one.
  snapshot->profile = footprints::mojom::Profile::New();
  // A process without a profile manager knows the page's profile only by
  // its folder.
  if (profile_ &&
      !(g_browser_process && g_browser_process->profile_manager())) {
    snapshot->profile->key = profile_->GetPath().BaseName().value();
  } else if (profile_) {
    const ProfileList list = ListProfiles(*profile_);
    const auto to_record = [](const ProfileInfo& info) {
      auto record = footprints::mojom::Profile::New();
      record->key = info.key;
      record->name = info.name;
      record->spaces = info.spaces;
      return record;
    };
    snapshot->profile = to_record(list.current);
    for (const ProfileInfo& other : list.others) {
      snapshot->other_profiles.push_back(to_record(other));
    }
  }
  return snapshot;
}

// Lists the downloads the page shows. DeleteRange picks from this same list, so a range removes no
// download that the page would not have listed.
std::vector<footprints::mojom::DownloadPtr>
FootprintsPageHandler::BuildDownloads() const {
  std::vector<footprints::mojom::DownloadPtr> downloads;
  content::DownloadManager* manager = Downloads();
  if (!manager) {
    return downloads;
  }
  content::DownloadManager::DownloadVector items;
  manager->GetAllDownloads(&items);
  const base::Time cutoff = Cutoff(base::Time::Now());
  const bool chinese = IsUiLanguageChinese();
  for (download::DownloadItem* item : items) {
    if (item->IsTransient() || item->IsTemporary() ||
        item->GetStartTime() < cutoff) {
      continue;
    }
    auto record = footprints::mojom::Download::New();
    record->guid = item->GetGuid();
    record->start_time = ToPageTime(item->GetStartTime());
    record->end_time = ToPageTime(item->GetEndTime());
    record->file_name = item->GetFileNameToReportUser().value();
    record->url = item->GetURL();
    record->tab_url = item->GetTabUrl();
    switch (item->GetState()) {
      case download::DownloadItem::CANCELLED:
        record->state = DownloadState::kCancelled;
        break;
      case download::DownloadItem::COMPLETE:
        record->state = DownloadState::kComplete;
        break;
      case download::DownloadItem::IN_PROGRESS:
        // Pausing is not a state of its own on the item: a paused download still reports
        // IN_PROGRESS.
        record->state = item->IsPaused() ? DownloadState::kPaused
                                         : DownloadState::kInProgress;
        break;
      case download::DownloadItem::INTERRUPTED:
        record->state = DownloadState::kFailed;
        break;
    }
    record->received_bytes = item->GetReceivedBytes();
    // A negative total is sent as 0, so the page never receives a size below zero.
    record->total_bytes = std::max<int64_t>(0, item->GetTotalBytes());
    if (record->state == DownloadState::kFailed) {
      record->error = chinese ? "下载失败" : "Download failed";
    }
    if (const DownloadedByExtension* by = DownloadedByExtension::Get(item)) {
      record->extension_name = by->name();
    }
    // A partly written or failed file does not count as existing. For a complete one this is the
    // item's last known answer, which OnTrashed has the manager check again.
    record->file_exists =
        item->GetState() == download::DownloadItem::COMPLETE &&
        !item->GetFileExternallyRemoved();
    downloads.push_back(std::move(record));
  }
  // Newest first; the stable sort keeps downloads with the same start time in the manager's order,
  // so they do not change places between pushes.
  std::stable_sort(downloads.begin(), downloads.end(),
                   [](const auto& a, const auto& b) {
                     return a->start_time > b->start_time;
                   });
  return downloads;
}

std::vector<footprints::mojom::ClosedTabPtr>
FootprintsPageHandler::BuildClosedTabs() const {
  std::vector<footprints::mojom::ClosedTabPtr> tabs;
  if (!tab_restore_service_) {
    return tabs;
  }
  // Closed tabs reach back to the start of the local day, a much shorter span than the one for
  // visits and downloads.
  const base::Time cutoff = LocalMidnight(base::Time::Now());
  for (const auto& entry : tab_restore_service_->entries()) {
    // Counts the tabs kept, not the entries looked at. The service lists the latest closed entry
    // first, so the limit cuts off the oldest ones.
    if (tabs.size() >= kMaxClosedTabs) {
      break;
    }
    // Closed windows and groups are entries too; only after this check is the cast to Tab below
    // valid.
    if (entry->type != sessions::tab_restore::TAB ||
        entry->timestamp < cutoff) {
      continue;
    }
    const auto& tab = static_cast<const sessions::tab_restore::Tab&>(*entry);
    if (tab.navigations.empty()) {
      continue;
    }
    // Needs the check for empty navigations above, as `last` would otherwise be -1 and the clamp
    // would get bounds in the wrong order. With three navigations, an index of -1 gives the first
    // and an index of 7 the last.
    const int last = static_cast<int>(tab.navigations.size()) - 1;
    const sessions::SerializedNavigationEntry& navigation =
        tab.navigations[std::clamp(tab.current_navigation_index, 0, last)];
    auto record = footprints::mojom::ClosedTab::New();
    // The page hands this number back to RestoreTab.
    record->id = entry->id.id();
    record->closed_time = ToPageTime(entry->timestamp);
    record->url = ToDisplayUrl(navigation.virtual_url());
    record->title = base::UTF16ToUTF8(navigation.title());
    tabs.push_back(std::move(record));
  }
  return tabs;
}

// Marks visits that stay while the visit they came from is deleted. With 1 leading to 2 and 2 to
// 3, deleting 1 makes an orphan of 2 but not of 3. It has to run before the history is expired,
// while the cache still holds the links.
void FootprintsPageHandler::UpdateOrphans(
    const std::set<std::string>& deleted) {
  PrefService* prefs = Prefs();
  if (!prefs) {
    return;
  }
  std::set<std::string> orphans =
      ReadPrefStringSet(prefs, prefs::kFootprintsOrphans);
  for (const footprints::mojom::VisitPtr& visit : visits_) {
    if (deleted.contains(visit->id)) {
      continue;
    }
    // A visit without a referrer or opener has an empty id there, so `deleted` must not contain
    // the empty string, or all such visits would become orphans. Both callers see to that.
    if (deleted.contains(visit->referrer_id) ||
        deleted.contains(visit->opener_id)) {
      orphans.insert(visit->id);
    }
  }
  // Drops ids that are being deleted or are no longer loaded, for example because they passed the
  // age limit, so the stored list does not keep growing.
  std::erase_if(orphans, [&](const std::string& id) {
    return !visit_index_.contains(id) || deleted.contains(id);
  });
  ScopedListPrefUpdate update(prefs, prefs::kFootprintsOrphans);
  WriteList(update, orphans);
}

void FootprintsPageHandler::Delete(std::vector<std::string> ids) {
  history::HistoryService* history = History();
  if (!history) {
    return;
  }
  // An empty id names no visit the page could point at.
  std::set<std::string> deleted(ids.begin(), ids.end());
  deleted.erase(std::string());
  // Its pref write already starts a reload; OnHistoryDeletions asks for another once the visits
  // are really gone.
  UpdateOrphans(deleted);
  std::vector<history::ExpireHistoryArgs> expiries;
  for (const std::string& id : ids) {
    // Ids that are empty or not in the loaded list are passed over, and the others are still
    // deleted.
    auto it = id.empty() ? visit_index_.end() : visit_index_.find(id);
    if (it == visit_index_.end()) {
      continue;
    }
    history::ExpireHistoryArgs expiry;
    // The URL together with a range of one microsecond picks out a single visit. For a visit at T
    // the range runs from T up to but not including T+1 us, so other visits to the same URL stay.
    expiry.urls = {it->second.url};
    expiry.begin_time = it->second.time;
    expiry.end_time = it->second.time.is_max()
                          ? base::Time::Max()
                          : it->second.time + base::Microseconds(1);
    expiries.push_back(std::move(expiry));
  }
  // All visits go in one call. No callback is needed, as the observer hears of the deletion.
  if (!expiries.empty()) {
    history->ExpireHistory(expiries, base::DoNothing(), &task_tracker_);
  }
}

void FootprintsPageHandler::DeleteRange(double begin,
                                        double end,
                                        bool trash_files) {
  const std::optional<base::Time> begin_time = FromPageTime(begin);
  const std::optional<base::Time> end_time = FromPageTime(end);
  // Refuses a bound that is not a number, an empty range and a reversed one before anything is
  // touched, as a slip here would delete the wrong data.
  if (!begin_time || !end_time || !(*begin_time < *end_time)) {
    return;
  }
  std::set<std::string> deleted;
  for (const footprints::mojom::VisitPtr& visit : visits_) {
    // The begin is included and the end is not, so two adjoining ranges never share a visit. The
    // comparison uses the page's own time values, the same ones it was sent.
    if (begin <= visit->time && visit->time < end && !visit->id.empty()) {
      deleted.insert(visit->id);
    }
  }
  UpdateOrphans(deleted);
  if (history::HistoryService* history = History()) {
    // The empty URL set and the missing app id mean no restriction, so visits in the range that
    // the page does not list are expired as well.
    history->ExpireHistoryBetween({}, std::nullopt, *begin_time, *end_time,
                                  /*user_initiated=*/true, base::DoNothing(),
                                  &task_tracker_);
  }
  std::vector<std::string> guids;
  // The ids are gathered first and removed afterwards, because removing changes the manager's
  // items.
  for (const footprints::mojom::DownloadPtr& download : BuildDownloads()) {
    if (begin <= download->start_time && download->start_time < end) {
      guids.push_back(download->guid);
    }
  }
  RemoveDownloads(std::move(guids), trash_files);
}

void FootprintsPageHandler::RemoveDownloads(std::vector<std::string> guids,
                                            bool trash_files) {
  std::vector<base::FilePath> paths;
  for (const std::string& guid : guids) {
    content::DownloadManager* manager = Downloads();
    download::DownloadItem* item =
        manager ? manager->GetDownloadByGuid(guid) : nullptr;
    if (!item) {
      continue;
    }
    // The path is read before Remove(), after which the item must not be used again. Unfinished
    // downloads, and files already gone, lose their record but add nothing to trash.
    if (trash_files && item->GetState() == download::DownloadItem::COMPLETE &&
        !item->GetFileExternallyRemoved()) {
      paths.push_back(item->GetTargetFilePath());
    }
    item->Remove();
  }
  // One background task takes the files of the whole batch, after their records are gone.
  Trash(std::move(paths));
}

void FootprintsPageHandler::Trash(std::vector<base::FilePath> paths) {
  if (paths.empty()) {
    return;
  }
  // Moving files can block, so it is done off this thread. The task owns its paths and finishes
  // even if the page closes meanwhile; only the reply depends on the handler.
  base::ThreadPool::PostTaskAndReply(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&MoveAllToTrash, std::move(paths)),
      base::BindOnce(&FootprintsPageHandler::OnTrashed,
                     weak_factory_.GetWeakPtr()));
}

void FootprintsPageHandler::OnTrashed() {
  if (content::DownloadManager* manager = Downloads()) {
    // Has the manager look at the files again, so that file_exists turns false for those that were
    // moved.
    manager->CheckForHistoryFilesRemoval();
  }
  ScheduleChanged();
}

void FootprintsPageHandler::TrashDownloadFile(const std::string& guid) {
  content::DownloadManager* manager = Downloads();
  download::DownloadItem* item =
      manager ? manager->GetDownloadByGuid(guid) : nullptr;
  // Moves only the file and keeps the record, unlike RemoveDownloads. There is nothing to move
  // before completion or once the file is gone.
  if (!item || item->GetState() != download::DownloadItem::COMPLETE ||
      item->GetFileExternallyRemoved()) {
    return;
  }
  Trash({item->GetTargetFilePath()});
}

void FootprintsPageHandler::DownloadAction(const std::string& guid,
                                           DownloadCommand action) {
  content::DownloadManager* manager = Downloads();
  download::DownloadItem* item =
      manager ? manager->GetDownloadByGuid(guid) : nullptr;
  // The page works from a snapshot, so the download it names may have been removed since.
  if (!item) {
    return;
  }
  // Opening and showing in the folder need the finished file; for other states these two commands
  // do nothing.
  const bool complete = item->GetState() == download::DownloadItem::COMPLETE;
  switch (action) {
    case DownloadCommand::kOpen:
      if (complete) {
        item->OpenDownload();
      }
      return;
    case DownloadCommand::kShowInFolder:
      if (complete) {
        platform_util::ShowItemInFolder(profile_, item->GetTargetFilePath());
      }
      return;
    case DownloadCommand::kPause:
      item->Pause();
      return;
    case DownloadCommand::kResume:
      item->Resume(/*user_resume=*/true);
      return;
    case DownloadCommand::kCancel:
      item->Cancel(/*user_cancel=*/true);
      return;
    case DownloadCommand::kRetry:
      ShellDownloadsModel::RetryDownload(item, web_contents_);
      return;
  }
}

void FootprintsPageHandler::SetHidden(std::vector<std::string> ids,
                                      bool hidden) {
  PrefService* prefs = Prefs();
  if (!prefs) {
    return;
  }
  std::set<std::string> set =
      ReadPrefStringSet(prefs, prefs::kFootprintsHidden);
  for (const std::string& id : ids) {
    // Showing again accepts any id, while hiding needs a loaded visit: with only 5 loaded, hiding
    // 5 and 9 stores just 5.
    if (!hidden) {
      set.erase(id);
    } else if (visit_index_.contains(id)) {
      set.insert(id);
    }
  }
  // Ids of visits that are no longer loaded are cleaned out on each write, whichever way the
  // change goes.
  std::erase_if(
      set, [&](const std::string& id) { return !visit_index_.contains(id); });
  // The pref observer answers this write with a reload, which is how the new marks reach the page.
  ScopedListPrefUpdate update(prefs, prefs::kFootprintsHidden);
  WriteList(update, set);
}

void FootprintsPageHandler::SetExcluded(std::vector<std::string> sites,
                                        bool excluded) {
  PrefService* prefs = Prefs();
  if (!prefs) {
    return;
  }
  std::set<std::string> set =
      ReadPrefStringSet(prefs, prefs::kFootprintsExcluded);
  for (const std::string& site : sites) {
    const GURL url(site.find("://") != std::string::npos ? site
                                                         : "https://" + site);
    if (!url.is_valid() || url.host().empty()) {
      continue;
    }
    if (excluded) {
      set.insert(url.host());
    } else {
      set.erase(url.host());
    }
  }
  ScopedListPrefUpdate update(prefs, prefs::kFootprintsExcluded);
  WriteList(update, set);
}

void FootprintsPageHandler::Open(const GURL& url) {
  // The page may open web addresses only; any other scheme is ignored.
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS()) {
    return;
  }
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->profile() != profile_) {
      continue;
    }
    TabStripModel* tabs = browser->tab_strip_model();
    for (int i = 0; i < tabs->count(); ++i) {
      // Compares whole URLs, so an address that differs only in its fragment is not taken for the
      // open tab and gets a new one.
      if (tabs->GetWebContentsAt(i)->GetLastCommittedURL() == url) {
        tabs->ActivateTabAt(i);
        if (browser->window()) {
          browser->window()->Activate();
        }
        return;
      }
    }
  }
  // No tab shows the URL yet, so the window that holds this page opens it, through the delegate of
  // the page's own contents.
  content::WebContentsDelegate* delegate =
      web_contents_ ? web_contents_->GetDelegate() : nullptr;
  if (!delegate) {
    return;
  }
  content::OpenURLParams params(url, WindowOpenDisposition::NEW_FOREGROUND_TAB,
                                /*is_renderer_initiated=*/false);
  params.transition = ui::PAGE_TRANSITION_LINK;
  delegate->OpenURLFromTab(web_contents_, params);
}

// Looked up for each use, as a tab can be moved to another window while its page stays alive. Null
// when no window's strip holds it.
Browser* FootprintsPageHandler::HoldingBrowser() const {
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(web_contents_) !=
        TabStripModel::kNoTab) {
      return browser;
    }
  }
  return nullptr;
}

void FootprintsPageHandler::RestoreTab(int32_t entry_id) {
  if (!tab_restore_service_) {
    return;
  }
  Browser* holder = HoldingBrowser();
  sessions::LiveTabContext* context =
      holder ? holder->live_tab_context() : nullptr;
  // Session ids start at 1, so a value such as 0 or -4 from the page becomes the invalid id.
  const SessionID id = entry_id < 1 ? SessionID::InvalidValue()
                                    : SessionID::FromSerializedValue(entry_id);
  tab_restore_service_->RestoreEntryById(
      context, id, WindowOpenDisposition::NEW_FOREGROUND_TAB);
}

void FootprintsPageHandler::SaveExport(const std::string& file_name,
                                       const std::string& content,
                                       SaveExportCallback callback) {
  // A dialog that is still open means an export in progress: a second request is told false at
  // once, and the first keeps its content and its reply.
  if (export_dialog_) {
    std::move(callback).Run(false);
    return;
  }
  export_content_ = content;
  export_reply_ = std::move(callback);
  export_dialog_ = ui::SelectFileDialog::Create(this);
  // Only the name is offered: a directory part of the page's text never
  // chooses where the file goes.
  const base::FilePath default_path = base::FilePath(file_name).BaseName();
  base::FilePath::StringType extension = default_path.Extension();
  // The extension comes with its dot, which the dialog's list does not take: for
  // "a/b/records.json" the offered name is "records.json" and the type "json".
  if (!extension.empty()) {
    extension.erase(0, 1);
  }
  ui::SelectFileTypeInfo file_types;
  if (!extension.empty()) {
    file_types.extensions.push_back({extension});
  }
  file_types.include_all_files = true;
  // Attached to the window of the page's tab.
  Browser* holder = HoldingBrowser();
  const gfx::NativeWindow owner = holder && holder->window()
                                      ? holder->window()->GetNativeWindow()
                                      : nullptr;
  // The 1 is the file type chosen at first; these are counted from 1. The answer arrives later in
  // FileSelected or FileSelectionCanceled.
  export_dialog_->SelectFile(
      ui::SelectFileDialog::SELECT_SAVEAS_FILE,
      base::UTF8ToUTF16(IsUiLanguageChinese() ? "导出记录" : "Export records"),
      default_path, &file_types, 1, extension, owner);
}

void FootprintsPageHandler::FileSelected(const base::FilePath& path,
                                         int index) {
  // Letting go of the dialog first allows a new export while this file is still being written;
  // content and reply therefore move out of the members into the tasks.
  export_dialog_.reset();
  std::string content = std::move(export_content_);
  export_content_.clear();
  // The old file stays whole until the new one is complete: a failed or
  // interrupted write never leaves it torn.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(
          [](const base::FilePath& path, const std::string& content) {
            return base::ImportantFileWriter::WriteFileAtomically(
                path, content, "FootprintsExport");
          },
          path, std::move(content)),
      base::BindOnce(
          [](base::WeakPtr<FootprintsPageHandler> handler,
             SaveExportCallback reply, bool success) {
            // If the page has gone, its reply is dropped, but the file has been written all the
            // same.
            if (handler) {
              std::move(reply).Run(success);
            }
          },
          weak_factory_.GetWeakPtr(), std::move(export_reply_)));
}

void FootprintsPageHandler::FileSelectionCanceled() {
  export_dialog_.reset();
  export_content_.clear();
  // Cancelling is reported like a failed write, so the page's request does not stay unanswered.
  if (export_reply_) {
    std::move(export_reply_).Run(false);
  }
}

void FootprintsPageHandler::OnURLVisited(
    history::HistoryService* history_service,
    const history::URLRow& url_row,
    const history::VisitRow& new_visit) {
  // The row passed in lacks the redirect chain's referrer and opener, so the visits are queried
  // again instead of adding this one to the cache.
  ReloadVisits();
}

void FootprintsPageHandler::OnURLsModified(
    history::HistoryService* history_service,
    const history::URLRows& changed_urls) {
  ReloadVisits();
}

void FootprintsPageHandler::OnHistoryDeletions(
    history::HistoryService* history_service,
    const history::DeletionInfo& deletion_info) {
  // Also reached after Delete and DeleteRange, whose results come to the page this way.
  ReloadVisits();
}

void FootprintsPageHandler::HistoryServiceBeingDeleted(
    history::HistoryService* history_service) {
  // The service's queries answer nothing any more; the cache stays.
  history_observation_.Reset();
  // From here on QueryVisits takes its path without a service, and the delete commands leave
  // history alone.
  history_ = nullptr;
  task_tracker_.TryCancelAll();
  // The cancelled query will not report back. Left set, this flag would make each later
  // ReloadVisits wait for an answer that never comes.
  reloading_ = false;
  reload_again_ = false;
}

void FootprintsPageHandler::OnDownloadCreated(content::DownloadManager* manager,
                                              download::DownloadItem* item) {
  ScheduleChanged();
}

void FootprintsPageHandler::OnDownloadUpdated(content::DownloadManager* manager,
                                              download::DownloadItem* item) {
  // Comes often while a download makes progress; the push timer keeps that from becoming one
  // snapshot per update.
  ScheduleChanged();
}

void FootprintsPageHandler::OnDownloadRemoved(content::DownloadManager* manager,
                                              download::DownloadItem* item) {
  ScheduleChanged();
}

void FootprintsPageHandler::TabRestoreServiceChanged(
    sessions::TabRestoreService* service) {
  // Closed tabs are not cached, so there is nothing to reload before the push.
  ScheduleChanged();
}

void FootprintsPageHandler::TabRestoreServiceDestroyed(
    sessions::TabRestoreService* service) {
  // Unregisters here because the destructor skips a null service; from now on snapshots list no
  // closed tabs and RestoreTab does nothing.
  service->RemoveObserver(this);
  tab_restore_service_ = nullptr;
}

}  // namespace halvex
