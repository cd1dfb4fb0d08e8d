/*
 * Attaches one autocomplete classifier to each profile as user data. The first request for a
 * profile builds the holder, and later ones find it under the same key, so callers borrow the
 * pointer and must not use it after the profile is gone.
 */
#include "chrome/browser/autocomplete/autocomplete_classifier_factory.h"

#include <memory>

#include "base/supports_user_data.h"
#include "chrome/browser/autocomplete/chrome_autocomplete_provider_client.h"
#include "chrome/browser/profiles/profile.h"
#include "components/omnibox/browser/autocomplete_classifier.h"
#include "components/omnibox/browser/autocomplete_controller.h"

namespace {

const char kAutocompleteClassifierKey[] = "AutocompleteClassifier";

struct ClassifierHolder : public base::SupportsUserData::Data {
  explicit ClassifierHolder(Profile* profile)
      : classifier(std::make_unique<AutocompleteController>(
            std::make_unique<ChromeAutocompleteProviderClient>(profile),
            // Only the providers that answer at once.
            AutocompleteProvider::TYPE_HISTORY_URL |
                AutocompleteProvider::TYPE_SEARCH)) {}
  AutocompleteClassifier classifier;
};

}  // namespace

// static
AutocompleteClassifier* AutocompleteClassifierFactory::GetForProfile(
    Profile* profile) {
  if (!profile) {
    return nullptr;
  }
  // The unchecked cast relies on nothing but a ClassifierHolder being stored under this key.
  auto* holder = static_cast<ClassifierHolder*>(
      profile->GetUserData(kAutocompleteClassifierKey));
  if (!holder) {
    auto made = std::make_unique<ClassifierHolder>(profile);
    // The raw pointer is taken before the move, which leaves `made` empty.
    holder = made.get();
    profile->SetUserData(kAutocompleteClassifierKey, std::move(made));
  }
  return &holder->classifier;
}
