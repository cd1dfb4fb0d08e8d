/*
 * Keeps one download list across the browser's profiles and serves it to the shell as snapshots.
 * The model owns one watcher per profile; a watcher listens to its profile's download manager,
 * decides which downloads belong to this run and reports back. Several reports collapse into one
 * posted notification, after which observers ask for a fresh snapshot with GetDownloads. A row
 * carries an id made of the watcher's key and the manager's download id, and actions look that id
 * up again, so a stale row does nothing. WatchProfile must be called before a profile's downloads
 * can show up, and the watcher goes away with its profile.
 */
#include "halvex/browser/window/shell_downloads.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/download/download_commands.h"
#include "chrome/browser/download/download_item_model.h"
#include "chrome/browser/platform_util.h"
#include "chrome/browser/profiles/profile_attributes_storage.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/sessions/exit_type_service.h"
#include "components/download/public/common/download_url_parameters.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/download_item_utils.h"
#include "content/public/browser/download_manager.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/library/profile_display_name.h"
#include "net/traffic_annotation/network_traffic_annotation.h"
#include "ui/base/l10n/time_format.h"
#include "ui/base/text/bytes_formatting.h"

namespace halvex {

namespace {

// Applied per watcher to the visible and the unfinished list, and once more to the merged
// unfinished list. Merged visible rows are not cut again, so two profiles with 20 rows each give
// 40.
constexpr size_t kMaxListed = 20;
// Equals 30 seconds: how long a restart asked for by a tab waits to be matched with the new
// download it causes.
constexpr base::TimeDelta kRestartWindow = base::Microseconds(30'000'000);
constexpr char kPromptForDownloadPref[] = "download.prompt_for_download";
// Shared by the groups of off-the-record profiles, so they also share one stored collapse choice.
// Other groups use the profile's directory name as id.
constexpr char kPrivateGroupId[] = "private";

// Used by both restart paths: the watcher's RestartDownload and the fallback in RetryDownload for
// a profile without a watcher.
constexpr net::NetworkTrafficAnnotationTag kRetryAnnotation =
    net::DefineNetworkTrafficAnnotation(
        "halvex_download_retry",
        "Downloads a file again from its address when the user retries a "
        "failed download that cannot be resumed.");

// Row states.
enum RowState : int32_t {
  // These numbers leave through ShellDownloadItem::state while the names stay in this unnamed
  // namespace, so renumbering changes what readers of a snapshot receive.
  kRunning = 0,
  kPaused = 1,
  kDone = 2,
  kFailed = 3,
  kCancelled = 4,
  kToReview = 5,
};

// Not owned. While set, Get() returns it instead of the process-wide instance.
ShellDownloadsModel* g_instance_for_testing = nullptr;
// Not owned. While null, ShouldQuitWithInProgressDownloads gives no answer.
ShellQuitWithDownloadsConfirmer* g_quit_confirmer = nullptr;

// The start of this run: taken by the first watcher of the process.
std::optional<base::Time>& RunStart() {
  // NoDestructor avoids a destructor run at process exit. An empty optional means that no watcher
  // has set the start yet.
  static base::NoDestructor<std::optional<base::Time>> run_start;
  return *run_start;
}

// Dangerous and insecure downloads are treated alike: both turn a row in progress into a review
// row, and both accept keep or discard.
bool NeedsReview(download::DownloadItem* download) {
  return download->IsDangerous() || download->IsInsecure();
}

// Review is tested before pause, so a paused download that awaits a decision shows as kToReview.
// Outside IN_PROGRESS the danger flags play no part: a dangerous download that was cancelled is
// simply kCancelled.
RowState RowStateOf(download::DownloadItem* download) {
  switch (download->GetState()) {
    case download::DownloadItem::IN_PROGRESS:
      if (NeedsReview(download)) {
        return kToReview;
      }
      return download->IsPaused() ? kPaused : kRunning;
    case download::DownloadItem::COMPLETE:
      return kDone;
    case download::DownloadItem::CANCELLED:
      return kCancelled;
    case download::DownloadItem::INTERRUPTED:
      return kFailed;
  }
  // Reached by a value outside the four cases; it counts as failed.
  return kFailed;
}

// Download ids are unique within one manager, so the watcher's key goes into the upper 32 bits to
// tell profiles apart. Key 3 and download 7 give 0x0000000300000007; Find splits it again.
uint64_t MakeId(int32_t key, uint32_t download_id) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(key)) << 32) |
         download_id;
}

// Expects file paths to hold narrow strings, as they do on POSIX platforms.
std::u16string DisplayName(download::DownloadItem* download) {
  return base::UTF8ToUTF16(download->GetFileNameToReportUser().value());
}

// Compares the times alone. Being stable, it keeps the order of insertion for equal times, which
// in GetDownloads is the order of the profiles.
template <typename Pair>
void SortNewestFirst(std::vector<Pair>& pairs) {
  std::stable_sort(
      pairs.begin(), pairs.end(),
      [](const Pair& a, const Pair& b) { return a.first > b.first; });
}

// The newest |limit| downloads, newest first; equal times keep the
// manager's order. Only the kept ones are sorted.
std::vector<download::DownloadItem*> NewestFirst(
    std::vector<std::pair<base::Time, download::DownloadItem*>>& candidates,
    size_t limit) {
  // Positions are sorted instead of the pairs, because a position doubles as the tie-breaker that
  // partial_sort, which is not stable, needs.
  std::vector<size_t> order(candidates.size());
  for (size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  // With times 5, 9, 5 the order becomes 1, 0, 2: the newest first, then the two equal ones as the
  // manager gave them.
  const auto newer = [&candidates](size_t a, size_t b) {
    return candidates[a].first != candidates[b].first
               ? candidates[a].first > candidates[b].first
               : a < b;
  };
  // Keeps the middle iterator below within range: 25 candidates and a limit of 20 keep 20, while 3
  // candidates keep 3 and none keep 0.
  const size_t kept = std::min(limit, order.size());
  std::partial_sort(order.begin(), order.begin() + kept, order.end(), newer);
  std::vector<download::DownloadItem*> result;
  result.reserve(kept);
  for (size_t i = 0; i < kept; ++i) {
    result.push_back(candidates[order[i]].second);
  }
  return result;
}

}  // namespace

ShellDownloads::ShellDownloads() = default;
ShellDownloads::ShellDownloads(const ShellDownloads&) = default;
ShellDownloads::ShellDownloads(ShellDownloads&&) = default;
ShellDownloads& ShellDownloads::operator=(const ShellDownloads&) = default;
ShellDownloads& ShellDownloads::operator=(ShellDownloads&&) = default;
ShellDownloads::~ShellDownloads() = default;

// A total below 1 is taken as unknown, so the text is then the received size alone.
std::u16string FormatDownloadProgress(download::DownloadItem* download) {
  const int64_t total = download->GetTotalBytes();
  if (total < 1) {
    return ui::FormatBytes(download->GetReceivedBytes());
  }
  return ui::FormatBytes(download->GetReceivedBytes()) + u" / " +
         ui::FormatBytes(total);
}

// A count of 3 gives "3 running" or "3 个进行中". The English word is not inflected, so callers pass
// one that fits any number.
std::u16string FormatStateCount(int count,
                                std::u16string_view chinese,
                                std::u16string_view english) {
  const std::u16string number = base::NumberToString16(count);
  if (IsUiLanguageChinese()) {
    return number + u" 个" + std::u16string(chinese);
  }
  return number + u" " + std::u16string(english);
}

// Ownership stays with the caller, who has to pass null before destroying the confirmer.
void SetShellQuitWithDownloadsConfirmer(
    ShellQuitWithDownloadsConfirmer* confirmer) {
  g_quit_confirmer = confirmer;
}

ShellDownloadsModel::Observer::~Observer() = default;

// ProfileDownloads ----------------------------------------------------------

ShellDownloadsModel::ProfileDownloads::ProfileDownloads(
    ShellDownloadsModel* model,
    int32_t key,
    Profile* profile)
    : model_(model),
      key_(key),
      profile_(profile),
      notifier_(profile->GetDownloadManager(), this) {
  profile_observation_.Observe(profile);
  // Later watchers reuse the first one's time, so a profile opened an hour into the run is still
  // measured against the same start.
  if (!RunStart()) {
    RunStart() = base::Time::Now();
  }
  // Must be set before the loop below, since NoteResumed compares start times with it. The copy
  // also keeps this watcher unaffected by ResetRunStartForTesting.
  run_start_ = *RunStart();
  // Gates GetUnfinishedFromLastRun: downloads left over from the last run are offered when that
  // run did not end cleanly. An off-the-record profile is excluded before its exit type is asked
  // for.
  last_exit_unclean_ =
      !profile->IsOffTheRecord() &&
      ExitTypeService::GetLastSessionExitType(profile) != ExitType::kClean;
  // Downloads from before the run may already be in progress when the watcher arrives. Noting them
  // here makes them visible without waiting for their next update.
  if (content::DownloadManager* manager = notifier_.GetManager()) {
    content::DownloadManager::DownloadVector downloads;
    manager->GetAllDownloads(&downloads);
    for (download::DownloadItem* download : downloads) {
      NoteResumed(download);
    }
  }
  if (profile->IsOffTheRecord()) {
    // A private profile's downloads never ask where to save.
    profile->GetPrefs()->SetBoolean(kPromptForDownloadPref, false);
  }
}

ShellDownloadsModel::ProfileDownloads::~ProfileDownloads() = default;

// Stores when a download from before this run is first seen in progress; later calls keep that
// first time. The entry makes the download visible and gives it its sorting time. If the run began
// at 10:00, a download from yesterday resumed at 10:05 sorts above one started at 10:03.
void ShellDownloadsModel::ProfileDownloads::NoteResumed(
    download::DownloadItem* download) {
  if (download->GetStartTime() >= run_start_ ||
      download->GetState() != download::DownloadItem::IN_PROGRESS ||
      resumed_at_.count(download->GetId())) {
    return;
  }
  resumed_at_[download->GetId()] = base::Time::Now();
}

// Decides both what is listed and what is announced. The answer can turn from false to true, for
// instance when a file name arrives or an old download resumes, which is why AnnounceIfNew is
// tried again on updates.
bool ShellDownloadsModel::ProfileDownloads::IsVisible(
    download::DownloadItem* download) const {
  if (download->IsTemporary() || download->IsTransient()) {
    return false;
  }
  // History from earlier runs stays out unless the download was resumed in this one.
  if (download->GetStartTime() < run_start_ &&
      !resumed_at_.count(download->GetId())) {
    return false;
  }
  if (removed_ids_.count(download->GetId())) {
    return false;
  }
  return !download->GetFileNameToReportUser().empty();
}

// The sorting time of visible rows: the resume time for an older download, otherwise its own start
// time.
base::Time ShellDownloadsModel::ProfileDownloads::EffectiveTime(
    download::DownloadItem* download) const {
  auto it = resumed_at_.find(download->GetId());
  return it != resumed_at_.end() ? it->second : download->GetStartTime();
}

// Gives the newest visible downloads, or nothing once the manager is gone. The pointers belong to
// the manager, so they should not be kept across calls that may remove downloads.
std::vector<download::DownloadItem*>
ShellDownloadsModel::ProfileDownloads::GetVisibleItems() const {
  content::DownloadManager* manager = notifier_.GetManager();
  if (!manager) {
    return {};
  }
  content::DownloadManager::DownloadVector all;
  manager->GetAllDownloads(&all);
  std::vector<std::pair<base::Time, download::DownloadItem*>> visible;
  visible.reserve(all.size());
  for (download::DownloadItem* download : all) {
    if (IsVisible(download)) {
      visible.emplace_back(EffectiveTime(download), download);
    }
  }
  return NewestFirst(visible, kMaxListed);
}

// Picks downloads that a crash interrupted before this run. It never overlaps with
// GetVisibleItems: an older download needs a resume entry to be listed there and must lack one
// here, so resuming moves it from one list to the other.
std::vector<download::DownloadItem*>
ShellDownloadsModel::ProfileDownloads::GetUnfinishedFromLastRun() const {
  content::DownloadManager* manager = notifier_.GetManager();
  if (!manager || !last_exit_unclean_) {
    return {};
  }
  content::DownloadManager::DownloadVector all;
  manager->GetAllDownloads(&all);
  std::vector<std::pair<base::Time, download::DownloadItem*>> unfinished;
  for (download::DownloadItem* download : all) {
    const uint32_t id = download->GetId();
    if (download->GetState() == download::DownloadItem::INTERRUPTED &&
        download->GetLastReason() ==
            download::DOWNLOAD_INTERRUPT_REASON_CRASH &&
        !download->IsTemporary() && !download->IsTransient() &&
        download->GetStartTime() < run_start_ && !resumed_at_.count(id) &&
        !removed_ids_.count(id) &&
        !download->GetFileNameToReportUser().empty()) {
      unfinished.emplace_back(download->GetStartTime(), download);
    }
  }
  return NewestFirst(unfinished, kMaxListed);
}

// Null when the manager is gone or does not know the id; callers have to check.
download::DownloadItem* ShellDownloadsModel::ProfileDownloads::FindDownload(
    uint32_t id) const {
  content::DownloadManager* manager = notifier_.GetManager();
  return manager ? manager->GetDownload(id) : nullptr;
}

// Builds a row from the download's present state; nothing in it updates later. The detail text
// depends on the state, so state and percent are filled in before the switch.
ShellDownloadItem ShellDownloadsModel::ProfileDownloads::MakeItem(
    download::DownloadItem* download) const {
  ShellDownloadItem item;
  item.id = MakeId(key_, download->GetId());
  item.name = DisplayName(download);
  item.url = base::UTF8ToUTF16(download->GetURL().spec());
  item.state = RowStateOf(download);
  item.percent = download->PercentComplete();
  switch (item.state) {
    case kRunning: {
      // Continuing a partial transfer over HTTP needs an ETag or a Last-Modified value to show
      // that the file is unchanged; a saved page is ruled out as well. This is a hint for the row:
      // Pause() itself checks the state alone.
      item.can_pause = !download->IsSavePackageDownload() &&
                       (!download->GetETag().empty() ||
                        !download->GetLastModifiedTime().empty());
      base::TimeDelta remaining;
      // A negative percent means that the total is unknown. In that case, or without a time
      // estimate, sizes are shown; otherwise the row reads "40% · " followed by the time left.
      if (item.percent < 0 || !download->TimeRemaining(&remaining)) {
        item.detail = FormatDownloadProgress(download);
      } else {
        item.detail =
            base::NumberToString16(item.percent) + u"% · " +
            ui::TimeFormat::Simple(ui::TimeFormat::FORMAT_REMAINING,
                                   ui::TimeFormat::LENGTH_LONG, remaining);
      }
      break;
    }
    case kPaused:
      item.detail = Localized(u"Paused", u"已暂停") + u" · " +
                    FormatDownloadProgress(download);
      break;
    case kDone:
      // A negative total is shown as zero bytes.
      item.detail =
          ui::FormatBytes(std::max<int64_t>(download->GetTotalBytes(), 0)) +
          u" · " + Localized(u"Done", u"已完成");
      // Filled in for finished rows alone; rows in other states keep it empty.
      item.file_path = download->GetTargetFilePath();
      break;
    case kFailed:
      item.detail = DownloadItemModel(download).GetInterruptDescription();
      item.can_retry = true;
      break;
    case kCancelled:
      item.detail = Localized(u"Cancelled", u"已取消");
      break;
    case kToReview:
      item.detail =
          DownloadItemModel(download).GetWarningText(item.name, nullptr);
      break;
  }
  return item;
}

// Expects a download chosen by GetUnfinishedFromLastRun, which is why the state is set to kFailed
// without asking. The detail shows how far the transfer got instead of the reason for the
// interruption, and from_last_run sets the row apart from an ordinary failure.
ShellDownloadItem ShellDownloadsModel::ProfileDownloads::MakeUnfinishedItem(
    download::DownloadItem* download) const {
  ShellDownloadItem item;
  item.id = MakeId(key_, download->GetId());
  item.name = DisplayName(download);
  item.url = base::UTF8ToUTF16(download->GetURL().spec());
  item.state = kFailed;
  item.percent = download->PercentComplete();
  item.detail = FormatDownloadProgress(download);
  item.can_retry = true;
  item.from_last_run = true;
  return item;
}

// Tells observers once per id that a download started. Called on creation and on updates, it waits
// until the download is visible. A download of this run is announced with or without a tab; an
// older one needs a retry record whose tab still exists.
void ShellDownloadsModel::ProfileDownloads::AnnounceIfNew(
    download::DownloadItem* download) {
  if (!IsVisible(download)) {
    return;
  }
  const uint32_t id = download->GetId();
  // insert() reports false for an id that is already there, which ends the later calls for the
  // same download.
  if (!announced_ids_.insert(id).second) {
    return;
  }
  // Comes before the split by start time, so resumed older downloads count too. GetDownloads
  // passes the number on as the group's started value.
  ++announced_count_;
  if (download->GetStartTime() >= run_start_) {
    content::WebContents* initiator =
        content::DownloadItemUtils::GetWebContents(download);
    base::Time time = download->GetStartTime();
    // A restart through DownloadUrl carries no tab, so the tab that asked is recovered from the
    // pending restarts.
    if (!initiator) {
      const base::Time now = base::Time::Now();
      // Expired requests go first, so that an unrelated later download of the same address is not
      // credited to an old tab. One asked 31 seconds ago is dropped; one at exactly 30 seconds
      // stays.
      std::erase_if(pending_restarts_, [now](const PendingRestart& restart) {
        return now - restart.asked > kRestartWindow;
      });
      // The original URL is the address before redirects, which is the one passed to DownloadUrl.
      // The first match is the earliest request, so two retries of one address are served in the
      // order they were asked.
      auto it = std::find_if(pending_restarts_.begin(), pending_restarts_.end(),
                             [download](const PendingRestart& restart) {
                               return restart.url == download->GetOriginalUrl();
                             });
      if (it != pending_restarts_.end()) {
        // Null if the tab has closed since; observers are then told without an initiator, but
        // still with the time of the request.
        initiator = it->tab.get();
        time = it->asked;
        pending_restarts_.erase(it);
      }
    }
    // Everything this watcher needs is done before observers run: they may
    // call back into the model.
    model_->NotifyDownloadStarted(initiator, time);
    return;
  }
  // From here on the download is older than the run and has been resumed. Without a record no tab
  // asked for it through Retry, and observers are not told.
  auto it = retry_records_.find(id);
  if (it == retry_records_.end()) {
    return;
  }
  // Copied because erasing invalidates the iterator, and erased before notifying so that a nested
  // call cannot use the record twice.
  const RetryRecord record = it->second;
  retry_records_.erase(it);
  if (content::WebContents* tab = record.tab.get()) {
    model_->NotifyDownloadStarted(tab, record.asked);
  }
}

// Raises the unseen marks when a state differs from the last one noted, not on each update. Going
// from in progress to interrupted sets the failed mark; further updates in the interrupted state
// leave it alone, so marks cleared by MarkSeen stay cleared.
void ShellDownloadsModel::ProfileDownloads::UpdateUnseenMarks(
    download::DownloadItem* download) {
  const uint32_t id = download->GetId();
  // Older downloads that were not resumed must not raise marks for things that happened in an
  // earlier run.
  if ((download->GetStartTime() < run_start_ && !resumed_at_.count(id)) ||
      download->IsTransient()) {
    return;
  }
  const int32_t state = download->GetState();
  auto it = last_states_.find(id);
  if (it != last_states_.end() && it->second == state) {
    return;
  }
  last_states_[id] = state;
  if (state == download::DownloadItem::COMPLETE) {
    unseen_complete_ = true;
  } else if (state == download::DownloadItem::INTERRUPTED) {
    unseen_failed_ = true;
  }
}

// The change is posted, so observers read the list after this call has returned; without a manager
// the watcher's lists are empty.
void ShellDownloadsModel::ProfileDownloads::OnManagerGoingDown(
    content::DownloadManager* manager) {
  model_->ScheduleChanged();
}

void ShellDownloadsModel::ProfileDownloads::OnDownloadCreated(
    content::DownloadManager* manager,
    download::DownloadItem* item) {
  // Has to come before AnnounceIfNew: an older download becomes visible through the entry made
  // here.
  NoteResumed(item);
  AnnounceIfNew(item);
  model_->ScheduleChanged();
}

void ShellDownloadsModel::ProfileDownloads::OnDownloadUpdated(
    content::DownloadManager* manager,
    download::DownloadItem* item) {
  // The item may be gone once observers of the start ran; only its id is
  // used after them.
  const uint32_t id = item->GetId();
  NoteResumed(item);
  AnnounceIfNew(item);
  if (download::DownloadItem* download = FindDownload(id)) {
    UpdateUnseenMarks(download);
    // A hidden download that runs again returns to the list; without this, a row removed after a
    // failure would stay hidden after a resume.
    if (download->GetState() == download::DownloadItem::IN_PROGRESS) {
      removed_ids_.erase(id);
    }
  }
  model_->ScheduleChanged();
}

// Once the download is gone there is no row left to hide and no start left to credit to a tab.
void ShellDownloadsModel::ProfileDownloads::OnDownloadRemoved(
    content::DownloadManager* manager,
    download::DownloadItem* item) {
  removed_ids_.erase(item->GetId());
  retry_records_.erase(item->GetId());
  model_->ScheduleChanged();
}

void ShellDownloadsModel::ProfileDownloads::OnProfileWillBeDestroyed(
    Profile* profile) {
  // ForgetProfile destroys this watcher: nothing of it is used after.
  ShellDownloadsModel* const model = model_;
  const int32_t key = key_;
  profile_observation_.Reset();
  model->ForgetProfile(key);
  model->ScheduleChanged();
}

// Resumes the download where possible and otherwise starts a new one from its address. Null and
// downloads that are neither interrupted nor cancelled are ignored. A given tab is remembered so
// that the later announcement can name it.
void ShellDownloadsModel::ProfileDownloads::Retry(
    download::DownloadItem* download,
    content::WebContents* asking_tab) {
  if (!download ||
      (download->GetState() != download::DownloadItem::INTERRUPTED &&
       download->GetState() != download::DownloadItem::CANCELLED)) {
    return;
  }
  const uint32_t id = download->GetId();
  const base::Time now = base::Time::Now();
  // An id already announced is turned away early in AnnounceIfNew, so a record for it would not be
  // picked up.
  if (asking_tab && !announced_ids_.count(id)) {
    retry_records_[id] = RetryRecord{asking_tab->GetWeakPtr(), now};
  }
  // The restart path below works with this copy and the id, and does not touch the download after
  // CanResume.
  const GURL url = download->GetURL();
  if (download->CanResume()) {
    // Updates may arrive from inside; the record is already in place.
    download->Resume(/*user_resume=*/true);
    return;
  }
  if (!notifier_.GetManager()) {
    return;
  }
  // The new download gets its own id. The old id therefore loses its retry record and is hidden,
  // leaving one row for the file instead of two.
  RestartDownload(url);
  retry_records_.erase(id);
  removed_ids_.insert(id);
  // The new id is not known yet, so the request is matched by address when the download is
  // announced.
  if (asking_tab) {
    pending_restarts_.push_back(
        PendingRestart{url, asking_tab->GetWeakPtr(), now});
  }
  model_->ScheduleChanged();
}

// Requires a living manager, which Retry has checked.
void ShellDownloadsModel::ProfileDownloads::RestartDownload(const GURL& url) {
  auto params =
      std::make_unique<download::DownloadUrlParameters>(url, kRetryAnnotation);
  params->set_download_source(download::DownloadSource::RETRY_FROM_BUBBLE);
  notifier_.GetManager()->DownloadUrl(std::move(params));
}

// Hides the listed rows that are not in progress. The downloads stay in the manager, because
// nothing but their ids is noted. The loop runs over a returned vector, so changing removed_ids_
// inside it does no harm.
void ShellDownloadsModel::ProfileDownloads::ClearFinished() {
  for (download::DownloadItem* download : GetVisibleItems()) {
    if (download->GetState() != download::DownloadItem::IN_PROGRESS) {
      removed_ids_.insert(download->GetId());
    }
  }
  model_->ScheduleChanged();
}

void ShellDownloadsModel::ProfileDownloads::ResumeAll() {
  // By id: a retry may replace or remove downloads of the list.
  std::vector<uint32_t> ids;
  for (download::DownloadItem* download : GetUnfinishedFromLastRun()) {
    ids.push_back(download->GetId());
  }
  // Looking up each id again may give null or a download that has changed state meanwhile; Retry
  // ignores both.
  for (uint32_t id : ids) {
    Retry(FindDownload(id), nullptr);
  }
}

void ShellDownloadsModel::ProfileDownloads::HideFromList(uint32_t id) {
  removed_ids_.insert(id);
  model_->ScheduleChanged();
}

// Returns whether a mark was set, so that MarkSeen can skip the notification when nothing changed.
bool ShellDownloadsModel::ProfileDownloads::ClearUnseenMarks() {
  if (!unseen_complete_ && !unseen_failed_) {
    return false;
  }
  unseen_complete_ = false;
  unseen_failed_ = false;
  return true;
}

// ShellDownloadsModel -------------------------------------------------------

// static
ShellDownloadsModel* ShellDownloadsModel::Get() {
  if (g_instance_for_testing) {
    return g_instance_for_testing;
  }
  // Created on first use and not deleted, so it stays valid until the process ends.
  static ShellDownloadsModel* const instance = new ShellDownloadsModel(
      /*library=*/nullptr, /*use_process_library=*/true);
  return instance;
}

// static
std::unique_ptr<ShellDownloadsModel> ShellDownloadsModel::CreateForTesting(
    const LibraryModel* library) {
  return std::unique_ptr<ShellDownloadsModel>(
      new ShellDownloadsModel(library, /*use_process_library=*/false));
}

// static
void ShellDownloadsModel::SetInstanceForTesting(ShellDownloadsModel* model) {
  g_instance_for_testing = model;
}

// static
void ShellDownloadsModel::ResetRunStartForTesting() {
  // The next watcher takes a new start time; existing watchers keep the copy they already have.
  RunStart().reset();
}

ShellDownloadsModel::ShellDownloadsModel(const LibraryModel* library,
                                         bool use_process_library)
    : library_(library), use_process_library_(use_process_library) {}

ShellDownloadsModel::~ShellDownloadsModel() = default;

// The process-wide library is asked for on each call instead of being stored. The result can be
// null, for example in a test model created without one, and callers check for that.
const LibraryModel* ShellDownloadsModel::library() const {
  return use_process_library_ ? LibraryModel::Get() : library_;
}

void ShellDownloadsModel::AddObserver(Observer* observer) {
  // Adding an observer twice has no effect, and neither does removing one that is not registered.
  if (!observers_.HasObserver(observer)) {
    observers_.AddObserver(observer);
  }
}

void ShellDownloadsModel::RemoveObserver(Observer* observer) {
  if (observers_.HasObserver(observer)) {
    observers_.RemoveObserver(observer);
  }
}

void ShellDownloadsModel::WatchProfile(Profile* profile) {
  if (!profile || FindWatcherForProfile(profile)) {
    return;
  }
  // Keys count up and are not handed out again, so a row id from a forgotten profile finds no
  // watcher instead of reaching another profile's download.
  const int32_t key = next_key_++;
  watchers_[key] = std::make_unique<ProfileDownloads>(this, key, profile);
  ScheduleChanged();
}

// Merges bursts: ten updates before the task runs lead to one OnDownloadsChanged. Callers can use
// it in the middle of their own changes, since observers run later.
void ShellDownloadsModel::ScheduleChanged() {
  if (change_posted_) {
    return;
  }
  change_posted_ = true;
  // The weak pointer cancels the task if the model is destroyed first.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&ShellDownloadsModel::OnChangedTaskRan,
                                weak_factory_.GetWeakPtr()));
}

void ShellDownloadsModel::OnChangedTaskRan() {
  // Cleared before the loop so that a change caused by an observer posts a new task instead of
  // being lost.
  change_posted_ = false;
  for (Observer& observer : observers_) {
    observer.OnDownloadsChanged();
  }
}

// Runs observers at once, unlike ScheduleChanged, so callers must have finished their own
// bookkeeping. The initiator may be null.
void ShellDownloadsModel::NotifyDownloadStarted(content::WebContents* initiator,
                                                base::Time started) {
  for (Observer& observer : observers_) {
    observer.OnDownloadStarted(initiator, started);
  }
}

void ShellDownloadsModel::ForgetProfile(int32_t key) {
  // Taken out first: the watcher's destructor may reach the model.
  auto it = watchers_.find(key);
  if (it == watchers_.end()) {
    return;
  }
  std::unique_ptr<ProfileDownloads> watcher = std::move(it->second);
  watchers_.erase(it);
}

ShellDownloadsModel::ProfileDownloads* ShellDownloadsModel::FindWatcher(
    int32_t key) const {
  auto it = watchers_.find(key);
  return it == watchers_.end() ? nullptr : it->second.get();
}

ShellDownloadsModel::ProfileDownloads*
ShellDownloadsModel::FindWatcherForProfile(Profile* profile) const {
  for (const auto& [key, watcher] : watchers_) {
    if (watcher->profile() == profile) {
      return watcher.get();
    }
  }
  return nullptr;
}

// static
bool ShellDownloadsModel::Matches(const ProfileDownloads& watcher,
                                  Profile* asker) {
  // Ordinary profiles match whoever asks, while private ones match a private asker alone. A null
  // asker counts as ordinary.
  return !watcher.profile()->IsOffTheRecord() ||
         (asker && asker->IsOffTheRecord());
}

std::vector<ShellDownloadsModel::ProfileDownloads*>
ShellDownloadsModel::MatchingWatchers(Profile* asker) const {
  std::vector<ProfileDownloads*> matching;
  for (const auto& [key, watcher] : watchers_) {
    if (Matches(*watcher, asker)) {
      matching.push_back(watcher.get());
    }
  }
  return matching;
}

std::pair<ShellDownloadsModel::ProfileDownloads*, download::DownloadItem*>
ShellDownloadsModel::Find(uint64_t id) const {
  // Undoes MakeId: 0x0000000300000007 gives key 3 here and download 7 below.
  const int32_t key = static_cast<int32_t>(static_cast<uint32_t>(id >> 32));
  ProfileDownloads* watcher = FindWatcher(key);
  if (!watcher) {
    return {nullptr, nullptr};
  }
  download::DownloadItem* download =
      watcher->FindDownload(static_cast<uint32_t>(id & 0xFFFFFFFFu));
  if (!download) {
    return {nullptr, nullptr};
  }
  // Watcher and download are either both set or both null, so the actions need to test the
  // download alone.
  return {watcher, download};
}

// The place of the first library space that uses this profile, matched by directory name. A
// profile without a space gets the number of spaces and so sorts after the others; without a
// library all profiles tie at 0.
size_t ShellDownloadsModel::ProfileOrderInLibrary(Profile* profile) const {
  const LibraryModel* library = this->library();
  if (!library) {
    return 0;
  }
  const std::string directory = profile->GetPath().BaseName().value();
  const std::vector<LibrarySpace>& spaces = library->spaces();
  for (size_t i = 0; i < spaces.size(); ++i) {
    if (spaces[i].profile == directory) {
      return i;
    }
  }
  return spaces.size();
}

// Joins the names of the library spaces that use this profile, so spaces Work and Home give "Work,
// Home". If that yields nothing, it falls back to the profile's own name and finally to its
// directory name.
std::u16string ShellDownloadsModel::GroupName(Profile* profile) const {
  if (profile->IsOffTheRecord()) {
    return Localized(u"Private", u"隐私模式");
  }
  const std::string directory = profile->GetPath().BaseName().value();
  const LibraryModel* library = this->library();
  std::u16string name;
  if (library) {
    const std::u16string separator = Localized(u", ", u"、");
    for (const LibrarySpace& space : library->spaces()) {
      if (space.profile != directory) {
        continue;
      }
      if (!name.empty()) {
        name += separator;
      }
      name += space.name;
    }
  }
  if (!name.empty()) {
    return name;
  }
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  if (manager) {
    if (const ProfileAttributesEntry* entry =
            manager->GetProfileAttributesStorage().GetProfileAttributesWithPath(
                profile->GetPath())) {
      return library ? GetProfileDisplayName(*library, *entry)
                     : entry->GetName();
    }
  }
  return base::UTF8ToUTF16(directory);
}

// Counts rows by state and joins the counts that are not zero, in a fixed order that starts with
// review. Two running rows, a paused one and a failed one give "3 running · 1 failed".
std::u16string ShellDownloadsModel::GroupSummary(
    const ShellDownloadGroup& group) const {
  int review = 0, running = 0, failed = 0, done = 0, cancelled = 0;
  for (const ShellDownloadItem& item : group.items) {
    switch (item.state) {
      case kToReview:
        ++review;
        break;
      case kRunning:
      case kPaused:
        ++running;
        break;
      case kDone:
        ++done;
        break;
      case kCancelled:
        ++cancelled;
        break;
      // Takes kFailed and any number that is not a RowState.
      default:
        ++failed;
        break;
    }
  }
  struct Part {
    int count;
    std::u16string_view chinese;
    std::u16string_view english;
  };
  const Part parts[] = {
      {review, u"需要确认", u"to review"},  {running, u"进行中", u"running"},
      {failed, u"失败", u"failed"},         {done, u"已完成", u"done"},
      {cancelled, u"已取消", u"cancelled"},
  };
  std::u16string summary;
  for (const Part& part : parts) {
    if (part.count == 0) {
      continue;
    }
    if (!summary.empty()) {
      summary += u" · ";
    }
    summary += FormatStateCount(part.count, part.chinese, part.english);
  }
  return summary;
}

// Builds the whole snapshot anew on each call. The asking profile comes first and the others
// follow the library's order; each group keeps its own rows, while the flat lists mix all matching
// profiles by time.
ShellDownloads ShellDownloadsModel::GetDownloads(Profile* asker) const {
  std::vector<ProfileDownloads*> watchers = MatchingWatchers(asker);
  std::vector<std::pair<size_t, ProfileDownloads*>> ordered;
  for (ProfileDownloads* watcher : watchers) {
    // Adding 1 reserves 0 for the asker. If the asker is third in the library, it gets 0, and the
    // first and second get 1 and 2.
    const size_t order = asker && watcher->profile() == asker
                             ? 0
                             : ProfileOrderInLibrary(watcher->profile()) + 1;
    ordered.emplace_back(order, watcher);
  }
  // Stability keeps the order of MatchingWatchers for profiles with equal places, such as several
  // that are not in the library.
  std::stable_sort(
      ordered.begin(), ordered.end(),
      [](const auto& a, const auto& b) { return a.first < b.first; });

  ShellDownloads result;
  std::vector<std::pair<base::Time, ShellDownloadItem>> rows;
  std::vector<std::pair<base::Time, ShellDownloadItem>> unfinished;
  for (const auto& [order, watcher] : ordered) {
    // Taken before rows are looked at, so a mark counts even if the profile has no visible row
    // left.
    result.unseen_complete |= watcher->unseen_complete();
    result.unseen_failed |= watcher->unseen_failed();
    ShellDownloadGroup group;
    for (download::DownloadItem* download : watcher->GetVisibleItems()) {
      ShellDownloadItem row = watcher->MakeItem(download);
      if (row.state == kToReview) {
        ++result.needs_review;
      }
      if (download->GetState() != download::DownloadItem::IN_PROGRESS) {
        result.can_clear = true;
      }
      // The row is copied here and moved into the group on the next line; swapping the two would
      // put an emptied row into the flat list.
      rows.emplace_back(watcher->EffectiveTime(download), row);
      group.items.push_back(std::move(row));
    }
    if (!group.items.empty()) {
      Profile* profile = watcher->profile();
      group.id = profile->IsOffTheRecord()
                     ? kPrivateGroupId
                     : profile->GetPath().BaseName().value();
      group.name = GroupName(profile);
      group.summary = GroupSummary(group);
      group.started = watcher->announced_count();
      // A stored choice wins. Without one, the asker's own group is open and the others are
      // collapsed.
      auto chosen = collapsed_groups_.find(group.id);
      group.collapsed = chosen != collapsed_groups_.end()
                            ? chosen->second
                            : (!asker || profile != asker);
      result.groups.push_back(std::move(group));
    }
    // Unfinished rows stay out of the groups, the review count and can_clear.
    for (download::DownloadItem* download :
         watcher->GetUnfinishedFromLastRun()) {
      unfinished.emplace_back(download->GetStartTime(),
                              watcher->MakeUnfinishedItem(download));
    }
  }
  // A lone group is shown open whatever was stored. The stored choice is not changed and applies
  // again once there is a second group.
  if (result.groups.size() == 1) {
    result.groups.front().collapsed = false;
  }
  SortNewestFirst(rows);
  for (auto& [time, row] : rows) {
    result.items.push_back(std::move(row));
  }
  SortNewestFirst(unfinished);
  // Each watcher may add up to kMaxListed rows, so the merged list is cut once more, after
  // sorting, to keep the newest.
  for (size_t i = 0; i < unfinished.size() && i < kMaxListed; ++i) {
    result.unfinished.push_back(std::move(unfinished[i].second));
  }
  return result;
}

// Actions -------------------------------------------------------------------

void ShellDownloadsModel::Open(uint64_t id) {
  // The id comes from a snapshot that may be out of date, so this and the actions below check the
  // present state before they act.
  auto [watcher, download] = Find(id);
  if (download && download->GetState() == download::DownloadItem::COMPLETE) {
    download->OpenDownload();
  }
}

void ShellDownloadsModel::ShowInFolder(uint64_t id) {
  auto [watcher, download] = Find(id);
  if (download) {
    platform_util::ShowItemInFolder(watcher->profile(),
                                    download->GetTargetFilePath());
  }
}

void ShellDownloadsModel::Retry(uint64_t id) {
  auto [watcher, download] = Find(id);
  if (download) {
    watcher->Retry(download, nullptr);
  }
}

void ShellDownloadsModel::Cancel(uint64_t id) {
  auto [watcher, download] = Find(id);
  if (download && download->GetState() == download::DownloadItem::IN_PROGRESS) {
    download->Cancel(/*user_cancel=*/true);
  }
}

void ShellDownloadsModel::Pause(uint64_t id) {
  auto [watcher, download] = Find(id);
  if (download && download->GetState() == download::DownloadItem::IN_PROGRESS) {
    download->Pause();
  }
}

void ShellDownloadsModel::Resume(uint64_t id) {
  auto [watcher, download] = Find(id);
  // Covers paused downloads; an interrupted one is continued through Retry instead.
  if (download && download->IsPaused()) {
    download->Resume(/*user_resume=*/true);
  }
}

void ShellDownloadsModel::RemoveFromList(uint64_t id) {
  auto [watcher, download] = Find(id);
  // A download in progress cannot be hidden this way; its next update would take the id out of
  // removed_ids_ again.
  if (download && download->GetState() != download::DownloadItem::IN_PROGRESS) {
    watcher->HideFromList(download->GetId());
  }
}

void ShellDownloadsModel::KeepDangerous(uint64_t id) {
  RunReviewCommand(id, /*keep=*/true);
}

void ShellDownloadsModel::DiscardDangerous(uint64_t id) {
  RunReviewCommand(id, /*keep=*/false);
}

// Acts while the download still waits for a decision, so a second click after keep or discard
// finds nothing to do. The item model and the commands object live just for this call.
void ShellDownloadsModel::RunReviewCommand(uint64_t id, bool keep) {
  auto [watcher, download] = Find(id);
  if (!download ||
      download->GetState() != download::DownloadItem::IN_PROGRESS ||
      !NeedsReview(download)) {
    return;
  }
  DownloadItemModel model(download);
  DownloadCommands commands(&model);
  model.ExecuteCommand(
      &commands, keep ? DownloadCommands::KEEP : DownloadCommands::DISCARD);
}

void ShellDownloadsModel::ClearFinished(Profile* asker) {
  for (ProfileDownloads* watcher : MatchingWatchers(asker)) {
    watcher->ClearFinished();
  }
}

void ShellDownloadsModel::MarkSeen(Profile* asker) {
  for (ProfileDownloads* watcher : MatchingWatchers(asker)) {
    // One call per watcher is fine, because ScheduleChanged merges them into a single task.
    if (watcher->ClearUnseenMarks()) {
      ScheduleChanged();
    }
  }
}

void ShellDownloadsModel::ToggleGroup(const std::string& group_id,
                                      Profile* asker) {
  // The snapshot supplies the collapse state the asker sees, defaults included. Flipping another
  // profile's group that is collapsed by default therefore stores false. An id without a group in
  // the snapshot is ignored.
  const ShellDownloads snapshot = GetDownloads(asker);
  for (const ShellDownloadGroup& group : snapshot.groups) {
    if (group.id == group_id) {
      collapsed_groups_[group_id] = !group.collapsed;
      ScheduleChanged();
      return;
    }
  }
}

void ShellDownloadsModel::ResumeAll(Profile* asker) {
  // By key: a retry may reach observers that change the watchers.
  std::vector<int32_t> keys;
  for (ProfileDownloads* watcher : MatchingWatchers(asker)) {
    keys.push_back(watcher->key());
  }
  for (int32_t key : keys) {
    // Looked up again for each key, so a watcher that has gone since is skipped.
    if (ProfileDownloads* watcher = FindWatcher(key)) {
      watcher->ResumeAll();
    }
  }
}

// static
void ShellDownloadsModel::RetryDownload(download::DownloadItem* download,
                                        content::WebContents* asking_tab) {
  // Entry point for callers that hold the download itself instead of a row id. With a watcher, the
  // retry is credited to the asking tab.
  ShellDownloadsModel* model = Get();
  if (!download ||
      (download->GetState() != download::DownloadItem::INTERRUPTED &&
       download->GetState() != download::DownloadItem::CANCELLED)) {
    return;
  }
  content::BrowserContext* context =
      content::DownloadItemUtils::GetBrowserContext(download);
  if (!context) {
    return;
  }
  Profile* profile = Profile::FromBrowserContext(context);
  if (ProfileDownloads* watcher = model->FindWatcherForProfile(profile)) {
    watcher->Retry(download, asking_tab);
    return;
  }
  // Without a watcher the same choice between resuming and restarting is made, but no tab is
  // remembered and no row is hidden.
  if (download->CanResume()) {
    download->Resume(/*user_resume=*/true);
    return;
  }
  if (content::DownloadManager* manager =
          content::DownloadManager::GetForBrowserContextIfExists(context)) {
    auto params = std::make_unique<download::DownloadUrlParameters>(
        download->GetURL(), kRetryAnnotation);
    params->set_download_source(download::DownloadSource::RETRY_FROM_BUBBLE);
    manager->DownloadUrl(std::move(params));
  }
}

// static
std::optional<bool> ShellDownloadsModel::ShouldQuitWithInProgressDownloads(
    int32_t count) {
  // An empty answer means that no confirmer is set, which leaves the decision to the caller.
  if (!g_quit_confirmer) {
    return std::nullopt;
  }
  return g_quit_confirmer->ConfirmQuitWithDownloads(count);
}

}  // namespace halvex
