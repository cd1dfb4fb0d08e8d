// The command bar's usage memory: per profile, the row the user chose for a
// typed text, kept in the profile preference halvex.command_bar.choices
// (the 200 most recent texts), never for off-the-record profiles, and
// pruned when the user deletes history.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_MEMORY_H_
#define HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_MEMORY_H_

#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/callback.h"
#include "components/history/core/browser/history_service_observer.h"

class Profile;

namespace history {
class DeletionInfo;
class HistoryService;
}  // namespace history

namespace halvex {

struct ShellCommandResult;

inline constexpr size_t kMaxCommandBarChoices = 200;

// The remembered key of a row: its address key for rows that stand for an
// address, ">" + command (+ ":" + argument) for commands; empty for rows
// that are never remembered.
std::string CommandBarChoiceKey(const ShellCommandResult& row);

// `text` is the typed text in display form; both normalise it into the
// preference key. Nothing for a null or off-the-record profile.
std::string LookupCommandBarChoice(Profile* profile,
                                   const std::u16string& text);
void RecordCommandBarChoice(Profile* profile,
                            const std::u16string& text,
                            const std::string& key);

// Removes the choices a history deletion takes with it (all of them when
// all history went); expiry leaves them.
void PruneCommandBarChoices(Profile* profile,
                            const history::DeletionInfo& deletion_info);

// Watches the history services of the profiles a window shows.
class CommandBarHistoryObserver : public history::HistoryServiceObserver {
 public:
  // `service_gone` runs with the profile of a history service that is
  // being destroyed.
  explicit CommandBarHistoryObserver(
      base::RepeatingCallback<void(Profile*)> service_gone);
  CommandBarHistoryObserver(const CommandBarHistoryObserver&) = delete;
  CommandBarHistoryObserver& operator=(const CommandBarHistoryObserver&) =
      delete;
  ~CommandBarHistoryObserver() override;

  // Only regular profiles that have a history service.
  void Observe(Profile* profile);
  void Forget(Profile* profile);

  bool IsObservingForTesting(Profile* profile) const;

  // history::HistoryServiceObserver:
  void OnHistoryDeletions(history::HistoryService* history_service,
                          const history::DeletionInfo& deletion_info) override;
  void HistoryServiceBeingDeleted(
      history::HistoryService* history_service) override;

 private:
  void StopObserving(history::HistoryService* service);

  base::RepeatingCallback<void(Profile*)> service_gone_;
  std::vector<std::pair<history::HistoryService*, Profile*>> pairs_;
  std::set<history::HistoryService*> observed_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_MEMORY_H_
