#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_

#include <string>

#include "components/omnibox/browser/autocomplete_input.h"

// Tells the input parser what a typed scheme means in this browser.
class AutocompleteSchemeClassifier {
 public:
  virtual ~AutocompleteSchemeClassifier() = default;
  // URL for a scheme the browser opens, EMPTY for one it does not know.
  virtual metrics::OmniboxInputType GetInputTypeForScheme(
      const std::string& scheme) const = 0;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_SCHEME_CLASSIFIER_H_
