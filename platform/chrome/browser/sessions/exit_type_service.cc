/*
 * Remembers in a profile preference how the last run ended. On creation the service reads the
 * stored value, then at once marks the current run as crashed; only an orderly end replaces that
 * mark. After a crash it also watches the profile's browsers, and until a tab is inserted in one
 * of them a clean exit is not recorded, so the next run still learns of the crash. The service
 * hangs on the profile as user data and is made on first request, which therefore has to come
 * before anything else changes the preference.
 */
#include "chrome/browser/sessions/exit_type_service.h"

#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/supports_user_data.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/pref_registry/pref_registry_syncable.h"
#include "components/prefs/pref_service.h"
#include "halvex/browser/core/halvex_features.h"

namespace {

const char kExitTypeServiceKey[] = "ExitTypeService";

constexpr char kExitTypeClean[] = "Normal";
constexpr char kExitTypeCrashed[] = "Crashed";
constexpr char kExitTypeSessionEnded[] = "SessionEnded";

struct ExitTypeServiceHolder : public base::SupportsUserData::Data {
  explicit ExitTypeServiceHolder(Profile* profile) : service(profile) {}
  ExitTypeService service;
};

ExitType ExitTypeFromPref(const std::string& value) {
  if (value == kExitTypeCrashed) {
    return ExitType::kCrashed;
  }
  if (value == kExitTypeSessionEnded) {
    return ExitType::kForcedShutdown;
  }
  // Any value other than the two above reads as clean, including one this code never writes.
  return ExitType::kClean;
}

const char* ExitTypeToPref(ExitType exit_type) {
  switch (exit_type) {
    case ExitType::kClean:
      return kExitTypeClean;
    case ExitType::kForcedShutdown:
      return kExitTypeSessionEnded;
    case ExitType::kCrashed:
      return kExitTypeCrashed;
  }
  return kExitTypeCrashed;
}

}  // namespace

// static
void ExitTypeService::RegisterProfilePrefs(
    user_prefs::PrefRegistrySyncable* registry) {
  registry->RegisterStringPref(kPrefExitType, std::string());
}

// static
ExitTypeService* ExitTypeService::GetInstanceForProfile(Profile* profile) {
  // An off-the-record profile gets no service of its own, so asking for it never marks the
  // original profile's run as crashed.
  if (!profile || profile->IsOffTheRecord()) {
    return nullptr;
  }
  if (auto* holder = static_cast<ExitTypeServiceHolder*>(
          profile->GetUserData(kExitTypeServiceKey))) {
    return &holder->service;
  }
  auto holder = std::make_unique<ExitTypeServiceHolder>(profile);
  ExitTypeService* service = &holder->service;
  profile->SetUserData(kExitTypeServiceKey, std::move(holder));
  return service;
}

// static
ExitType ExitTypeService::GetLastSessionExitType(Profile* profile) {
  // The first call for a profile also creates the service and so starts the crash mark. Without a
  // service the answer is clean.
  ExitTypeService* service = GetInstanceForProfile(profile);
  return service ? service->last_session_exit_type() : ExitType::kClean;
}

ExitTypeService::ExitTypeService(Profile* profile) : profile_(profile) {
  PrefService* prefs = profile_->GetPrefs();
  // Has to be read before the write below; the other way round, each start would look like one
  // after a crash.
  last_session_exit_type_ = ExitTypeFromPref(prefs->GetString(kPrefExitType));
  waiting_for_user_to_ack_crash_ =
      last_session_exit_type_ == ExitType::kCrashed;
  // Until this run ends cleanly it counts as crashed.
  WriteExitType(ExitType::kCrashed);
  // Asks for the write now and not at some later time, since a crash would lose a mark that is
  // still pending.
  prefs->CommitPendingWrite();

  if (waiting_for_user_to_ack_crash_) {
    BrowserList::AddObserver(this);
    // The observer only hears of browsers added from now on, so those already open are passed
    // through the same check by hand.
    for (Browser* browser : *BrowserList::GetInstance()) {
      OnBrowserAdded(browser);
    }
  }
  app_terminating_subscription_ =
      browser_shutdown::AddAppTerminatingCallback(base::BindOnce(
          &ExitTypeService::OnAppTerminating, weak_factory_.GetWeakPtr()));
}

ExitTypeService::~ExitTypeService() {
  StopWatching();
}

void ExitTypeService::SetCurrentSessionExitType(ExitType exit_type) {
  // Only a clean exit is held back. A forced shutdown is still written and replaces the crash
  // mark.
  if (waiting_for_user_to_ack_crash_ && exit_type == ExitType::kClean) {
    // The crash has not been seen to; the next run still finds it.
    return;
  }
  WriteExitType(exit_type);
}

void ExitTypeService::OnBrowserAdded(Browser* browser) {
  if (!waiting_for_user_to_ack_crash_ || !ShouldWatchBrowser(browser)) {
    return;
  }
  TabStripModel* tab_strip = browser->tab_strip_model();
  // The set lets a strip be observed only once, even if its browser is reported twice. Tabs
  // already in it do not count; only a later insertion does.
  if (watched_tab_strips_.insert(tab_strip).second) {
    tab_strip->AddObserver(this);
  }
}

void ExitTypeService::OnBrowserRemoved(Browser* browser) {
  TabStripModel* tab_strip = browser->tab_strip_model();
  if (watched_tab_strips_.erase(tab_strip)) {
    tab_strip->RemoveObserver(this);
  }
}

void ExitTypeService::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  if (change.type() != TabStripModelChange::kInserted) {
    return;
  }
  // The user works on after the crash.
  waiting_for_user_to_ack_crash_ = false;
  StopWatching();
}

void ExitTypeService::OnTabStripModelDestroyed(TabStripModel* tab_strip_model) {
  // The strip is going away, so it is only forgotten; left in the set, it would be a dangling
  // pointer in StopWatching.
  watched_tab_strips_.erase(tab_strip_model);
}

bool ExitTypeService::ShouldWatchBrowser(Browser* browser) const {
  // Browsers of other profiles, and those left out of session restore, say nothing about whether
  // this profile's user has moved on.
  if (browser->profile() != profile_ || browser->omit_from_session_restore()) {
    return false;
  }
  if (!browser->is_type_normal() && !browser->is_type_popup()) {
    return false;
  }
  // Browsers the start-up opens after a crash do not end the crashed
  // state; Halvex: with HalvexOneWindow they do.
  if (browser->create_params().creation_source ==
          Browser::CreationSource::kStartupCreator &&
      !halvex::IsOneWindowEnabled()) {
    return false;
  }
  return true;
}

void ExitTypeService::WriteExitType(ExitType exit_type) {
  profile_->GetPrefs()->SetString(kPrefExitType, ExitTypeToPref(exit_type));
}

void ExitTypeService::StopWatching() {
  for (TabStripModel* tab_strip : watched_tab_strips_) {
    tab_strip->RemoveObserver(this);
  }
  watched_tab_strips_.clear();
  BrowserList::RemoveObserver(this);
}

void ExitTypeService::OnAppTerminating() {
  // Goes through the setter and not straight to WriteExitType, so that an unacknowledged crash
  // keeps its mark.
  SetCurrentSessionExitType(ExitType::kClean);
}
