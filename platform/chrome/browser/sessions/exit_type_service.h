// How the profile's previous run ended, kept in the preference
// "profile.exit_type". While a run lasts the preference says "Crashed", so
// a run that never ends cleanly is seen as crashed by the next one. After a
// crash the crashed state is kept (a clean end of this run leaves
// "Crashed") until a tab is added to a browser the service watches.
#ifndef CHROME_BROWSER_SESSIONS_EXIT_TYPE_SERVICE_H_
#define CHROME_BROWSER_SESSIONS_EXIT_TYPE_SERVICE_H_

#include <set>

#include "base/callback_list.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/ui/browser_list_observer.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"

class Browser;
class Profile;
class TabStripModel;

namespace user_prefs {
class PrefRegistrySyncable;
}

enum class ExitType {
  kClean,
  // The system ended the session.
  kForcedShutdown,
  kCrashed,
};

class ExitTypeService : public BrowserListObserver,
                        public TabStripModelObserver {
 public:
  static constexpr char kPrefExitType[] = "profile.exit_type";

  static void RegisterProfilePrefs(user_prefs::PrefRegistrySyncable* registry);

  // The regular profile's service, made on first use; null for an
  // off-the-record profile.
  static ExitTypeService* GetInstanceForProfile(Profile* profile);
  // How |profile|'s previous run ended; clean when it has no service.
  static ExitType GetLastSessionExitType(Profile* profile);

  // Marks the current run as crashed until it ends.
  explicit ExitTypeService(Profile* profile);
  ExitTypeService(const ExitTypeService&) = delete;
  ExitTypeService& operator=(const ExitTypeService&) = delete;
  ~ExitTypeService() override;

  // Records how this run ends (a clean end while the crashed state is kept
  // leaves "Crashed").
  void SetCurrentSessionExitType(ExitType exit_type);

  ExitType last_session_exit_type() const { return last_session_exit_type_; }
  bool waiting_for_user_to_ack_crash() const {
    return waiting_for_user_to_ack_crash_;
  }

  // BrowserListObserver:
  void OnBrowserAdded(Browser* browser) override;
  void OnBrowserRemoved(Browser* browser) override;

  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;
  void OnTabStripModelDestroyed(TabStripModel* tab_strip_model) override;

 private:
  // Whether a tab added to |browser| ends the crashed state.
  bool ShouldWatchBrowser(Browser* browser) const;
  void WriteExitType(ExitType exit_type);
  void StopWatching();
  void OnAppTerminating();

  Profile* const profile_;
  ExitType last_session_exit_type_ = ExitType::kClean;
  bool waiting_for_user_to_ack_crash_ = false;
  std::set<TabStripModel*> watched_tab_strips_;
  base::CallbackListSubscription app_terminating_subscription_;
  base::WeakPtrFactory<ExitTypeService> weak_factory_{this};
};

#endif  // CHROME_BROWSER_SESSIONS_EXIT_TYPE_SERVICE_H_
