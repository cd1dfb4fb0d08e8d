// ShellDownloadsModel: the one process-wide model behind the shell
// window's downloads line, download button and downloads list. It watches
// the download managers of the profiles the windows show, keeps what the
// platform does not (which downloads belong to this run, which the user
// hid, which finished or failed unseen, which were retried from a tab),
// posts one change notice per burst of platform notices, and builds the
// plain ShellDownloads record the views display.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_DOWNLOADS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_DOWNLOADS_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/scoped_observation.h"
#include "base/time/time.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_observer.h"
#include "components/download/content/public/all_download_item_notifier.h"
#include "ui/gfx/geometry/rect.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace halvex {

class LibraryModel;

// Where a download was started, for the views' start animation; filled by
// the shell window.
struct ShellDownloadOrigin {
  gfx::Rect rect;
  float radius = 0;
};

// One row of the downloads list.
struct ShellDownloadItem {
  // The watcher's key in the high 32 bits, the platform's id in the low.
  uint64_t id = 0;
  std::u16string name;
  // 0 running, 1 paused, 2 done, 3 failed, 4 cancelled, 5 to review.
  int32_t state = 0;
  // 0 to 100, or -1 without a total size.
  int32_t percent = 0;
  std::u16string detail;
  // The finished file; empty in every other state.
  base::FilePath file_path;
  std::u16string url;
  bool can_pause = false;
  bool can_retry = false;
  bool from_last_run = false;
};

// The listed downloads of one profile.
struct ShellDownloadGroup {
  // "private" for an off-the-record profile, else its directory name.
  std::string id;
  std::u16string name;
  bool collapsed = false;
  std::u16string summary;
  std::vector<ShellDownloadItem> items;
  // How many of the profile's downloads appeared in the list this run.
  uint32_t started = 0;
};

// One snapshot of the downloads of the profiles a window shows.
struct ShellDownloads {
  ShellDownloads();
  ShellDownloads(const ShellDownloads&);
  ShellDownloads(ShellDownloads&&);
  ShellDownloads& operator=(const ShellDownloads&);
  ShellDownloads& operator=(ShellDownloads&&);
  ~ShellDownloads();

  std::vector<ShellDownloadItem> items;
  std::vector<ShellDownloadGroup> groups;
  bool unseen_complete = false;
  bool unseen_failed = false;
  int32_t needs_review = 0;
  bool can_clear = false;
  // Set by the shell window.
  uint32_t started = 0;
  std::vector<ShellDownloadOrigin> origins;
  // What the previous run left unfinished, newest first, at most 20.
  std::vector<ShellDownloadItem> unfinished;
};

// "12 KB", or "12 KB / 3.1 MB" when the total size is known.
std::u16string FormatDownloadProgress(download::DownloadItem* download);
// "2 running" / "2 个进行中".
std::u16string FormatStateCount(int count,
                                std::u16string_view chinese,
                                std::u16string_view english);

// Asks the user whether to quit while downloads run; the shell window
// installs it. Without one there is no answer.
class ShellQuitWithDownloadsConfirmer {
 public:
  virtual ~ShellQuitWithDownloadsConfirmer() = default;
  virtual std::optional<bool> ConfirmQuitWithDownloads(int32_t count) = 0;
};
// Not owned; null removes it.
void SetShellQuitWithDownloadsConfirmer(
    ShellQuitWithDownloadsConfirmer* confirmer);

class ShellDownloadsModel {
 public:
  class Observer : public base::CheckedObserver {
   public:
    ~Observer() override;
    // The downloads record may have changed; always from a posted task.
    virtual void OnDownloadsChanged() = 0;
    // A download of this run became visible, or a download retried from a
    // tab came back; |initiator| is that tab or null.
    virtual void OnDownloadStarted(content::WebContents* initiator,
                                   base::Time started) = 0;
  };

  // Watches one profile's downloads.
  class ProfileDownloads : public download::AllDownloadItemNotifier::Observer,
                           public ProfileObserver {
   public:
    ProfileDownloads(ShellDownloadsModel* model, int32_t key, Profile* profile);
    ProfileDownloads(const ProfileDownloads&) = delete;
    ProfileDownloads& operator=(const ProfileDownloads&) = delete;
    ~ProfileDownloads() override;

    int32_t key() const { return key_; }
    Profile* profile() const { return profile_; }
    content::DownloadManager* manager() const { return notifier_.GetManager(); }

    bool IsVisible(download::DownloadItem* download) const;
    // Newest first, at most 20.
    std::vector<download::DownloadItem*> GetVisibleItems() const;
    std::vector<download::DownloadItem*> GetUnfinishedFromLastRun() const;

    ShellDownloadItem MakeItem(download::DownloadItem* download) const;
    ShellDownloadItem MakeUnfinishedItem(
        download::DownloadItem* download) const;
    // Its time in |resumed_at_| when it has one, else its start time.
    base::Time EffectiveTime(download::DownloadItem* download) const;
    // Null when the id names nothing of this watcher.
    download::DownloadItem* FindDownload(uint32_t id) const;

    void Retry(download::DownloadItem* download,
               content::WebContents* asking_tab);
    void ClearFinished();
    void ResumeAll();
    void HideFromList(uint32_t id);
    // Clears both marks; true when one was set.
    bool ClearUnseenMarks();

    bool unseen_complete() const { return unseen_complete_; }
    bool unseen_failed() const { return unseen_failed_; }
    uint32_t announced_count() const { return announced_count_; }
    bool last_exit_unclean() const { return last_exit_unclean_; }
    base::Time run_start() const { return run_start_; }
    bool IsResumed(uint32_t id) const { return resumed_at_.count(id) > 0; }
    bool IsRemoved(uint32_t id) const { return removed_ids_.count(id) > 0; }
    bool HasRetryRecord(uint32_t id) const {
      return retry_records_.count(id) > 0;
    }
    size_t pending_restart_count() const { return pending_restarts_.size(); }

   private:
    struct RetryRecord {
      base::WeakPtr<content::WebContents> tab;
      base::Time asked;
    };
    struct PendingRestart {
      GURL url;
      base::WeakPtr<content::WebContents> tab;
      base::Time asked;
    };

    void NoteResumed(download::DownloadItem* download);
    void AnnounceIfNew(download::DownloadItem* download);
    void UpdateUnseenMarks(download::DownloadItem* download);
    // Starts a fresh download of |url| on the watcher's manager.
    void RestartDownload(const GURL& url);

    // download::AllDownloadItemNotifier::Observer:
    void OnManagerGoingDown(content::DownloadManager* manager) override;
    void OnDownloadCreated(content::DownloadManager* manager,
                           download::DownloadItem* item) override;
    void OnDownloadUpdated(content::DownloadManager* manager,
                           download::DownloadItem* item) override;
    void OnDownloadRemoved(content::DownloadManager* manager,
                           download::DownloadItem* item) override;
    // ProfileObserver:
    void OnProfileWillBeDestroyed(Profile* profile) override;

    ShellDownloadsModel* const model_;
    const int32_t key_;
    Profile* const profile_;
    download::AllDownloadItemNotifier notifier_;
    base::ScopedObservation<Profile, ProfileObserver> profile_observation_{
        this};
    base::Time run_start_;
    bool last_exit_unclean_ = false;
    std::map<uint32_t, base::Time> resumed_at_;
    std::map<uint32_t, RetryRecord> retry_records_;
    std::vector<PendingRestart> pending_restarts_;
    std::map<uint32_t, int32_t> last_states_;
    std::set<uint32_t> removed_ids_;
    std::set<uint32_t> announced_ids_;
    uint32_t announced_count_ = 0;
    bool unseen_complete_ = false;
    bool unseen_failed_ = false;
  };

  // The process-wide model, made on first use and never destroyed.
  static ShellDownloadsModel* Get();
  // An independent model over |library| (not owned; may be null) for
  // tests; SetInstanceForTesting makes Get() return it.
  static std::unique_ptr<ShellDownloadsModel> CreateForTesting(
      const LibraryModel* library);
  static void SetInstanceForTesting(ShellDownloadsModel* model);
  // The next watcher made takes the clock again as the start of the run.
  static void ResetRunStartForTesting();

  ShellDownloadsModel(const ShellDownloadsModel&) = delete;
  ShellDownloadsModel& operator=(const ShellDownloadsModel&) = delete;
  ~ShellDownloadsModel();

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);
  void WatchProfile(Profile* profile);
  void ScheduleChanged();
  void NotifyDownloadStarted(content::WebContents* initiator,
                             base::Time started);
  void ForgetProfile(int32_t key);

  // The record for a window whose active profile is |asker| (may be null).
  ShellDownloads GetDownloads(Profile* asker) const;

  // Actions on one download; an id that finds nothing does nothing.
  void Open(uint64_t id);
  void ShowInFolder(uint64_t id);
  void Retry(uint64_t id);
  void Cancel(uint64_t id);
  void Pause(uint64_t id);
  void Resume(uint64_t id);
  void RemoveFromList(uint64_t id);
  void KeepDangerous(uint64_t id);
  void DiscardDangerous(uint64_t id);
  // Actions on the list of the profiles |asker| sees.
  void ClearFinished(Profile* asker);
  void MarkSeen(Profile* asker);
  void ToggleGroup(const std::string& group_id, Profile* asker);
  void ResumeAll(Profile* asker);

  // Retries a download chosen outside the list, asked by |asking_tab|.
  static void RetryDownload(download::DownloadItem* download,
                            content::WebContents* asking_tab);
  // The platform's quit path: the shell window's answer, unchanged.
  static std::optional<bool> ShouldQuitWithInProgressDownloads(int32_t count);

  // For tests.
  size_t watcher_count() const { return watchers_.size(); }
  int32_t next_key() const { return next_key_; }
  ProfileDownloads* FindWatcher(int32_t key) const;
  ProfileDownloads* FindWatcherForProfile(Profile* profile) const;

 private:
  ShellDownloadsModel(const LibraryModel* library, bool use_process_library);

  // Whether a watcher takes part for |asker| (the match rule).
  static bool Matches(const ProfileDownloads& watcher, Profile* asker);
  std::vector<ProfileDownloads*> MatchingWatchers(Profile* asker) const;
  // The watcher and the download an id names; both null when none.
  std::pair<ProfileDownloads*, download::DownloadItem*> Find(uint64_t id) const;
  void RunReviewCommand(uint64_t id, bool keep);
  void OnChangedTaskRan();

  size_t ProfileOrderInLibrary(Profile* profile) const;
  std::u16string GroupName(Profile* profile) const;
  std::u16string GroupSummary(const ShellDownloadGroup& group) const;
  const LibraryModel* library() const;

  std::map<int32_t, std::unique_ptr<ProfileDownloads>> watchers_;
  int32_t next_key_ = 1;
  std::map<std::string, bool> collapsed_groups_;
  bool change_posted_ = false;
  base::ObserverList<Observer> observers_;
  // The spaces that name the groups: the process-wide library's, or
  // |library_| (null: none) for a testing model.
  const LibraryModel* const library_;
  const bool use_process_library_;
  base::WeakPtrFactory<ShellDownloadsModel> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_DOWNLOADS_H_
