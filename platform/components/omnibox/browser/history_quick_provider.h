// Pages from history whose address begins with the typed text or whose
// title or address holds every typed word at a word start. The history
// answers later than Start: the provider is not done until then.
#ifndef COMPONENTS_OMNIBOX_BROWSER_HISTORY_QUICK_PROVIDER_H_
#define COMPONENTS_OMNIBOX_BROWSER_HISTORY_QUICK_PROVIDER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "components/history/core/browser/history_types.h"
#include "components/omnibox/browser/autocomplete_provider.h"

class AutocompleteProviderClient;

class HistoryQuickProvider : public AutocompleteProvider {
 public:
  static constexpr size_t kMaxMatches = 5;
  // Rows read from history per query, before matching.
  static constexpr size_t kMaxRowsRead = 60;

  HistoryQuickProvider(AutocompleteProviderClient* client,
                       AutocompleteProviderListener* listener);
  ~HistoryQuickProvider() override;

  void Start(const AutocompleteInput& input, bool minimal_changes) override;
  void Stop(bool clear_cached_results) override;

  // The match for one history row and the typed text (lower-cased ASCII,
  // trimmed); no value when the row does not match.
  static std::optional<AutocompleteMatch> MatchForRow(
      const history::URLRow& row,
      const std::u16string& lower_text);

 private:
  void OnRowsRead(uint64_t query_id,
                  std::u16string lower_text,
                  history::URLRows rows);

  AutocompleteProviderClient* const client_;
  AutocompleteProviderListener* const listener_;
  uint64_t query_id_ = 0;
  base::WeakPtrFactory<HistoryQuickProvider> weak_factory_{this};
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_HISTORY_QUICK_PROVIDER_H_
