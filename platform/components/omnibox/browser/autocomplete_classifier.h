// Decides at once what a text would open: the default match of the
// providers that answer without waiting.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CLASSIFIER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CLASSIFIER_H_

#include <memory>
#include <string>

#include "components/omnibox/browser/autocomplete_input.h"

class AutocompleteController;
struct AutocompleteMatch;
class GURL;

class AutocompleteClassifier {
 public:
  // The providers of the omnibox: history, the typed address and search.
  static int DefaultOmniboxProviders();

  explicit AutocompleteClassifier(
      std::unique_ptr<AutocompleteController> controller);
  AutocompleteClassifier(const AutocompleteClassifier&) = delete;
  AutocompleteClassifier& operator=(const AutocompleteClassifier&) = delete;
  ~AutocompleteClassifier();

  // Fills `match` with the default match of `text`; a match without a valid
  // destination when there is none. `alternate_nav_url` may be null.
  void Classify(
      const std::u16string& text,
      bool prefer_keyword,
      bool allow_exact_keyword_match,
      metrics::OmniboxEventProto::PageClassification page_classification,
      AutocompleteMatch* match,
      GURL* alternate_nav_url);

 private:
  std::unique_ptr<AutocompleteController> controller_;
  // Classify may be reached again while it runs; that call answers nothing.
  bool inside_classify_ = false;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_CLASSIFIER_H_
