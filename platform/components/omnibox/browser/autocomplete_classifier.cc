/*
 * Runs the controller's providers over a text and copies out the match it would open. Classify
 * starts the controller, reads the result straight away and then stops it, so slower answers are
 * not waited for and no result carries over to the next call.
 */
#include "components/omnibox/browser/autocomplete_classifier.h"

#include "components/omnibox/browser/autocomplete_controller.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"
#include "url/gurl.h"

// static
int AutocompleteClassifier::DefaultOmniboxProviders() {
  return AutocompleteProvider::TYPE_HISTORY_QUICK |
         AutocompleteProvider::TYPE_HISTORY_URL |
         AutocompleteProvider::TYPE_SEARCH;
}

AutocompleteClassifier::AutocompleteClassifier(
    std::unique_ptr<AutocompleteController> controller)
    : controller_(std::move(controller)) {}

AutocompleteClassifier::~AutocompleteClassifier() = default;

void AutocompleteClassifier::Classify(
    const std::u16string& text,
    bool prefer_keyword,
    bool allow_exact_keyword_match,
    metrics::OmniboxEventProto::PageClassification page_classification,
    AutocompleteMatch* match,
    GURL* alternate_nav_url) {
  *match = AutocompleteMatch();
  if (alternate_nav_url) {
    *alternate_nav_url = GURL();
  }
  // The output was reset above, so a nested call returns an empty match and does not restart the
  // controller under the outer call.
  if (inside_classify_) {
    return;
  }
  inside_classify_ = true;
  AutocompleteInput input(
      text, page_classification,
      controller_->autocomplete_provider_client()->GetSchemeClassifier());
  input.set_prevent_inline_autocomplete(true);
  input.set_prefer_keyword(prefer_keyword);
  controller_->Start(input);
  // When no match may be the default, the first one is taken; an empty result leaves `match` as
  // reset.
  if (const AutocompleteMatch* found = controller_->result().default_match()) {
    *match = *found;
  } else if (!controller_->result().empty()) {
    *match = controller_->result().match_at(0);
  }
  // Must follow the copy, because kClobbered clears the result that `found` points into.
  controller_->Stop(AutocompleteStopReason::kClobbered);
  inside_classify_ = false;
}
