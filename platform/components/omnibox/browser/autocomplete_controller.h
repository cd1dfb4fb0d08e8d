// Runs the providers over a typed text and merges their matches into one
// result. Observers hear of every change of the result: once when Start
// runs and again as waiting providers answer.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_

#include <memory>
#include <vector>

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "components/omnibox/browser/autocomplete_input.h"
#include "components/omnibox/browser/autocomplete_provider.h"
#include "components/omnibox/browser/autocomplete_result.h"

class AutocompleteProviderClient;

enum class AutocompleteStopReason {
  kInteraction,
  // The input is gone: the result is dropped.
  kClobbered,
};

class AutocompleteController : public AutocompleteProviderListener {
 public:
  class Observer : public base::CheckedObserver {
   public:
    virtual void OnStart(AutocompleteController* controller,
                         const AutocompleteInput& input) {}
    virtual void OnResultChanged(AutocompleteController* controller,
                                 bool default_match_changed) {}
  };

  // `provider_types` is a mask of AutocompleteProvider::Type.
  AutocompleteController(std::unique_ptr<AutocompleteProviderClient> client,
                         int provider_types);
  AutocompleteController(const AutocompleteController&) = delete;
  AutocompleteController& operator=(const AutocompleteController&) = delete;
  ~AutocompleteController() override;

  void AddObserver(Observer* observer);
  void RemoveObserver(Observer* observer);

  void Start(const AutocompleteInput& input);
  void Stop(AutocompleteStopReason stop_reason);

  const AutocompleteInput& input() const { return input_; }
  const AutocompleteResult& result() const { return result_; }
  bool done() const;
  AutocompleteProviderClient* autocomplete_provider_client() const {
    return client_.get();
  }

  // AutocompleteProviderListener:
  void OnProviderUpdate(bool updated_matches) override;

 private:
  void UpdateResult();

  std::unique_ptr<AutocompleteProviderClient> client_;
  std::vector<std::unique_ptr<AutocompleteProvider>> providers_;
  AutocompleteInput input_;
  AutocompleteResult result_;
  base::ObserverList<Observer> observers_;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CONTROLLER_H_
