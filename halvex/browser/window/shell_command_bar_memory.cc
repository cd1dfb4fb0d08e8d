/*
 * Keeps a dictionary in the profile's preferences that maps a normalised typed text to the key of
 * the chosen row and the time of the choice. Recording and lookup normalise the text the same way,
 * so spelling variants of one text share one entry. Recording also trims the dictionary to its
 * limit, and pruning removes entries by address key or by time. The observer connects the two
 * worlds: it remembers which profile belongs to which history service, passes user deletions on to
 * pruning, and drops a service before that service is destroyed.
 */
#include "halvex/browser/window/shell_command_bar_memory.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "components/history/core/browser/history_service.h"
#include "components/history/core/browser/history_types.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/window/shell_command_bar_text.h"
#include "halvex/browser/window/shell_command_result.h"

namespace halvex {
namespace {

// These names are part of the stored format. After a change, existing entries would look
// malformed: lookups would return nothing and the next deletion by the user would drop them.
constexpr char kChoiceKey[] = "k";
constexpr char kChoiceTime[] = "t";

bool CanRemember(Profile* profile) {
  return profile && !profile->IsOffTheRecord() && profile->GetPrefs();
}

// The time of an entry in seconds; 0 when it has none or it is not a finite
// number.
double EntryTime(const base::Value& entry) {
  const base::Value::Dict* dict = entry.GetIfDict();
  if (!dict) {
    return 0;
  }
  std::optional<double> time = dict->FindDouble(kChoiceTime);
  // NaN compares false with everything, so it would slip through a time range test. As 0 it counts
  // as the oldest time instead.
  return time && std::isfinite(*time) ? *time : 0;
}

}  // namespace

std::string CommandBarChoiceKey(const ShellCommandResult& row) {
  // Kinds that stand for an address share one key form, so a choice made on a tab row also matches
  // the history row of the same address.
  switch (row.kind) {
    case kCommandResultAddress:
    case kCommandResultTab:
    case kCommandResultFavorite:
    case kCommandResultHistory:
    case kCommandResultBoxPage:
    case kCommandResultDeviceTab:
    case kCommandResultClosedTab:
      return UrlKeyUtf8(row.url);
    case kCommandResultCommand: {
      std::string key = CommandChoiceKey(row.command);
      // An unknown command keeps its empty key even with an argument, and RecordCommandBarChoice
      // then refuses it. Otherwise "space.switch" with "sp_1" gives ">space.switch:sp_1".
      if (!key.empty() && !row.argument.empty()) {
        key += ":" + row.argument;
      }
      return key;
    }
    default:
      return std::string();
  }
}

std::string LookupCommandBarChoice(Profile* profile,
                                   const std::u16string& text) {
  if (!CanRemember(profile)) {
    return std::string();
  }
  std::string normalized = NormalizedQueryKey(text);
  if (normalized.empty()) {
    return std::string();
  }
  const base::Value::Dict& choices =
      profile->GetPrefs()->GetDict(prefs::kCommandBarChoices);
  const base::Value::Dict* entry = choices.FindDict(normalized);
  if (!entry) {
    return std::string();
  }
  const std::string* key = entry->FindString(kChoiceKey);
  // A missing or non-string key reads like an unknown text, so callers need no separate handling
  // for damaged entries.
  return key ? *key : std::string();
}

void RecordCommandBarChoice(Profile* profile,
                            const std::u16string& text,
                            const std::string& key) {
  if (!CanRemember(profile) || key.empty()) {
    return;
  }
  std::string normalized = NormalizedQueryKey(text);
  if (normalized.empty()) {
    return;
  }
  // The update reports the change when it goes out of scope, so adding and trimming reach
  // preference observers as one change. The early returns above come first to avoid a report for
  // nothing.
  ScopedDictPrefUpdate update(profile->GetPrefs(), prefs::kCommandBarChoices);
  base::Value::Dict& choices = update.Get();
  base::Value::Dict entry;
  entry.Set(kChoiceKey, key);
  entry.Set(kChoiceTime, base::Time::Now().InSecondsFSinceUnixEpoch());
  // Set replaces an entry of the same text, which renews its time without growing the dictionary.
  choices.Set(normalized, std::move(entry));

  if (choices.size() <= kMaxCommandBarChoices) {
    return;
  }
  std::vector<std::pair<std::string, double>> entries;
  entries.reserve(choices.size());
  for (const auto [entry_text, value] : choices) {
    entries.emplace_back(entry_text, EntryTime(value));
  }
  // The newest are kept in one pass: removing the thousands of entries of
  // a damaged preference one by one would move the rest each time.
  const std::vector<std::string> oldest =
      OldestTexts(entries, kMaxCommandBarChoices);
  // The views point into `oldest`, which has to stay alive and unmodified until the loop below is
  // done.
  const std::set<std::string_view> dropped(oldest.begin(), oldest.end());
  base::Value::Dict kept;
  // Values are moved out while the keys are still read from `choices`, so `choices` may be
  // replaced only after the loop.
  for (auto [entry_text, value] : choices) {
    if (!dropped.contains(entry_text)) {
      kept.Set(entry_text, std::move(value));
    }
  }
  choices = std::move(kept);
}

void PruneCommandBarChoices(Profile* profile,
                            const history::DeletionInfo& deletion_info) {
  if (deletion_info.is_from_expiration() || !CanRemember(profile)) {
    return;
  }
  PrefService* prefs = profile->GetPrefs();
  if (deletion_info.IsAllHistory()) {
    prefs->ClearPref(prefs::kCommandBarChoices);
    return;
  }
  std::set<std::string> deleted_keys;
  for (const history::URLRow& row : deletion_info.deleted_rows()) {
    deleted_keys.insert(UrlKeyUtf8(
        base::UTF8ToUTF16(ToDisplayUrl(row.url()).possibly_invalid_spec())));
  }
  const history::DeletionTimeRange& range = deletion_info.time_range();
  // Entries that are not dictionaries or have no string key go at the next deletion, whatever it
  // covers.
  auto doomed = [&](const base::Value& value) {
    const base::Value::Dict* entry = value.GetIfDict();
    if (!entry) {
      return true;
    }
    const std::string* key = entry->FindString(kChoiceKey);
    if (!key || deleted_keys.contains(*key)) {
      return true;
    }
    // A deletion of single addresses carries no valid range, and then the key alone decides.
    if (range.IsValid()) {
      double seconds = EntryTime(value);
      // An entry without a usable time gets the null time, so a range that begins at base::Time()
      // takes it and one that begins an hour ago does not. Both ends of the range are inclusive.
      base::Time time = seconds == 0
                            ? base::Time()
                            : base::Time::FromSecondsSinceUnixEpoch(seconds);
      return time >= range.begin() && time <= range.end();
    }
    return false;
  };

  // Texts are collected first because removing during the iteration would invalidate it. It also
  // avoids opening an update, and reporting a change, when nothing matches.
  std::vector<std::string> removals;
  for (const auto [text, value] : prefs->GetDict(prefs::kCommandBarChoices)) {
    if (doomed(value)) {
      removals.push_back(text);
    }
  }
  if (removals.empty()) {
    return;
  }
  ScopedDictPrefUpdate update(prefs, prefs::kCommandBarChoices);
  for (const std::string& text : removals) {
    update->Remove(text);
  }
}

CommandBarHistoryObserver::CommandBarHistoryObserver(
    base::RepeatingCallback<void(Profile*)> service_gone)
    : service_gone_(std::move(service_gone)) {}

CommandBarHistoryObserver::~CommandBarHistoryObserver() {
  for (history::HistoryService* service : observed_) {
    service->RemoveObserver(this);
  }
}

void CommandBarHistoryObserver::Observe(Profile* profile) {
  if (!profile || profile->IsOffTheRecord()) {
    return;
  }
  history::HistoryService* service = HistoryServiceFactory::GetForProfile(
      profile, ServiceAccessType::EXPLICIT_ACCESS);
  // A second AddObserver for the same service must not happen, and this check also keeps pairs_ to
  // one profile per service.
  if (!service || observed_.contains(service)) {
    return;
  }
  service->AddObserver(this);
  observed_.insert(service);
  pairs_.emplace_back(service, profile);
}

void CommandBarHistoryObserver::Forget(Profile* profile) {
  std::vector<history::HistoryService*> services;
  std::erase_if(pairs_, [&](const auto& pair) {
    if (pair.second != profile) {
      return false;
    }
    services.push_back(pair.first);
    return true;
  });
  // The profile pointer is only compared here, not dereferenced.
  for (history::HistoryService* service : services) {
    StopObserving(service);
  }
}

bool CommandBarHistoryObserver::IsObservingForTesting(Profile* profile) const {
  return std::any_of(pairs_.begin(), pairs_.end(),
                     [&](const auto& pair) { return pair.second == profile; });
}

void CommandBarHistoryObserver::StopObserving(
    history::HistoryService* service) {
  // Only a service still in observed_ is unregistered, so a repeated call does nothing.
  if (observed_.erase(service)) {
    service->RemoveObserver(this);
  }
}

void CommandBarHistoryObserver::OnHistoryDeletions(
    history::HistoryService* history_service,
    const history::DeletionInfo& deletion_info) {
  if (deletion_info.is_from_expiration()) {
    return;
  }
  // Stays null for a service without a pair, and pruning then returns at once.
  Profile* profile = nullptr;
  for (const auto& [service, pair_profile] : pairs_) {
    if (service == history_service) {
      profile = pair_profile;
    }
  }
  PruneCommandBarChoices(profile, deletion_info);
}

void CommandBarHistoryObserver::HistoryServiceBeingDeleted(
    history::HistoryService* history_service) {
  // Profiles are copied out and the service is dropped before the callbacks run, so a callback
  // finds the profile no longer observed and may change pairs_ itself.
  std::vector<Profile*> profiles;
  std::erase_if(pairs_, [&](const auto& pair) {
    if (pair.first != history_service) {
      return false;
    }
    profiles.push_back(pair.second);
    return true;
  });
  StopObserving(history_service);
  for (Profile* profile : profiles) {
    if (service_gone_) {
      service_gone_.Run(profile);
    }
  }
}

}  // namespace halvex
