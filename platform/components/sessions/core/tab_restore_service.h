// The recently closed tabs and windows of a profile, newest first, kept for
// the length of the run (at most kMaxEntries).
#ifndef COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_H_
#define COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_H_

#include <cstddef>
#include <list>
#include <memory>
#include <set>
#include <vector>

#include "base/observer_list.h"
#include "components/sessions/core/session_id.h"
#include "components/sessions/core/tab_restore_service_client.h"
#include "components/sessions/core/tab_restore_service_observer.h"
#include "components/sessions/core/tab_restore_types.h"
#include "ui/base/window_open_disposition.h"

namespace sessions {

class LiveTab;
class LiveTabContext;

class TabRestoreService {
 public:
  using Entries = std::list<std::unique_ptr<tab_restore::Entry>>;

  static constexpr size_t kMaxEntries = 25;

  explicit TabRestoreService(std::unique_ptr<TabRestoreServiceClient> client);
  TabRestoreService(const TabRestoreService&) = delete;
  TabRestoreService& operator=(const TabRestoreService&) = delete;
  ~TabRestoreService();

  void AddObserver(TabRestoreServiceObserver* observer);
  void RemoveObserver(TabRestoreServiceObserver* observer);

  // Records the tab at |index| of its window, closed on its own. Tabs of a
  // closing window, tabs closed while entries are being restored and tabs
  // with nothing worth reopening are not recorded.
  void CreateHistoricalTab(LiveTab* live_tab, int index);
  // Records a window that is closing: a tab entry when it holds one tab
  // worth reopening, a window entry when it holds more, nothing otherwise.
  // Until BrowserClosed the list may hold one entry over kMaxEntries, so
  // that an entry taken back at once costs no older one.
  void BrowserClosing(LiveTabContext* context);
  void BrowserClosed(LiveTabContext* context);

  const Entries& entries() const { return entries_; }

  // Reopens the newest entry: a tab in the window it came from when that
  // is still open, else in |context|, else in a new window; a window in a
  // new window. Returns the reopened tabs.
  std::vector<LiveTab*> RestoreMostRecentEntry(LiveTabContext* context);
  std::vector<LiveTab*> RestoreEntryById(LiveTabContext* context, SessionID id);
  // The same, with where a tab goes: as a new foreground or background
  // tab, into |context| (when given) and selected only in the foreground;
  // into a new window for NEW_WINDOW; otherwise as above. An id that
  // names no entry restores nothing.
  std::vector<LiveTab*> RestoreEntryById(LiveTabContext* context,
                                         SessionID id,
                                         WindowOpenDisposition disposition);

  // The closed tabs and windows of the run before are read once; this
  // list lives for one run only, so there are none to read, and the list
  // counts as loaded from the first call on.
  void LoadTabsFromLastSession();
  bool IsLoaded() const { return loaded_; }
  // Drops the entry with |id| (nothing happens when there is none).
  void RemoveEntryById(SessionID id);
  void ClearEntries();
  // Puts |entry| in front of the list as if it had just been recorded.
  void AddEntryForTesting(std::unique_ptr<tab_restore::Entry> entry);

 private:
  std::unique_ptr<tab_restore::Tab> MakeTab(LiveTab* live_tab,
                                            LiveTabContext* context,
                                            int index);
  void AddEntry(std::unique_ptr<tab_restore::Entry> entry);
  // Drops the oldest entries over kMaxEntries.
  void PruneEntries();
  void NotifyChanged();

  std::unique_ptr<TabRestoreServiceClient> client_;
  Entries entries_;
  // Windows whose closing has been recorded; their tabs close with them.
  std::set<LiveTabContext*> closing_contexts_;
  bool restoring_ = false;
  bool loaded_ = false;
  base::ObserverList<TabRestoreServiceObserver> observers_;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_TAB_RESTORE_SERVICE_H_
