/*
 * Feeds one input to the providers and merges their matches into a single result. Start merges
 * what is ready at once; a later OnProviderUpdate with new matches merges again. Each merge
 * rebuilds the result from all providers and then tells the observers.
 */
#include "components/omnibox/browser/autocomplete_controller.h"

#include <string>
#include <utility>

#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "components/omnibox/browser/history_quick_provider.h"
#include "components/omnibox/browser/history_url_provider.h"
#include "components/omnibox/browser/search_provider.h"

AutocompleteController::AutocompleteController(
    std::unique_ptr<AutocompleteProviderClient> client,
    int provider_types)
    : client_(std::move(client)) {
  // The order of these blocks, not the mask, decides the order in which providers start and their
  // matches are gathered. Each gets a raw pointer to the client, which is declared before
  // providers_ and so is destroyed after them.
  if (provider_types & AutocompleteProvider::TYPE_HISTORY_URL) {
    providers_.push_back(std::make_unique<HistoryURLProvider>(client_.get()));
  }
  if (provider_types & AutocompleteProvider::TYPE_HISTORY_QUICK) {
    providers_.push_back(
        std::make_unique<HistoryQuickProvider>(client_.get(), this));
  }
  if (provider_types & AutocompleteProvider::TYPE_SEARCH) {
    providers_.push_back(std::make_unique<SearchProvider>(client_.get()));
  }
}

AutocompleteController::~AutocompleteController() {
  // Providers stop waiting before they go.
  for (auto& provider : providers_) {
    provider->Stop(true);
  }
}

void AutocompleteController::AddObserver(Observer* observer) {
  observers_.AddObserver(observer);
}

void AutocompleteController::RemoveObserver(Observer* observer) {
  observers_.RemoveObserver(observer);
}

void AutocompleteController::Start(const AutocompleteInput& input) {
  // Must be compared before input_ is overwritten. Only the text counts, and since a kClobbered
  // stop empties input_, a non-empty text after it is not a minimal change.
  bool minimal_changes = input.text() == input_.text();
  input_ = input;
  // Observers hear of the new input while result_ still holds the previous matches.
  for (Observer& observer : observers_) {
    observer.OnStart(this, input_);
  }
  for (auto& provider : providers_) {
    provider->Start(input_, minimal_changes);
  }
  UpdateResult();
}

void AutocompleteController::Stop(AutocompleteStopReason stop_reason) {
  bool clear = stop_reason == AutocompleteStopReason::kClobbered;
  for (auto& provider : providers_) {
    provider->Stop(clear);
  }
  // With kInteraction the result and input stay readable. Clearing them does not notify the
  // observers.
  if (clear) {
    result_.Clear();
    input_ = AutocompleteInput();
  }
}

bool AutocompleteController::done() const {
  for (const auto& provider : providers_) {
    if (!provider->done()) {
      return false;
    }
  }
  return true;
}

void AutocompleteController::OnProviderUpdate(bool updated_matches) {
  // A provider that finishes with nothing new causes neither a merge nor a notification.
  if (updated_matches) {
    UpdateResult();
  }
}

void AutocompleteController::UpdateResult() {
  // Copied as a string because Reset replaces the match that the pointer refers to. An empty
  // string stands for no default, and only the destination is compared, so a default with new text
  // but the same URL counts as unchanged.
  std::string old_default;
  if (const AutocompleteMatch* match = result_.default_match()) {
    old_default = match->destination_url.spec();
  }
  std::vector<AutocompleteMatch> matches;
  for (const auto& provider : providers_) {
    matches.insert(matches.end(), provider->matches().begin(),
                   provider->matches().end());
  }
  result_.Reset(std::move(matches));
  std::string new_default;
  if (const AutocompleteMatch* match = result_.default_match()) {
    new_default = match->destination_url.spec();
  }
  bool default_match_changed = old_default != new_default;
  for (Observer& observer : observers_) {
    observer.OnResultChanged(this, default_match_changed);
  }
}
