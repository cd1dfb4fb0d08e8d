/*
 * Decides whether a scheme marks typed text as a URL by looking it up in a fixed list; the profile
 * plays no part.
 */
#include "chrome/browser/autocomplete/chrome_autocomplete_scheme_classifier.h"

#include <array>
#include <string_view>

ChromeAutocompleteSchemeClassifier::ChromeAutocompleteSchemeClassifier(
    Profile* profile) {}

ChromeAutocompleteSchemeClassifier::~ChromeAutocompleteSchemeClassifier() =
    default;

metrics::OmniboxInputType
ChromeAutocompleteSchemeClassifier::GetInputTypeForScheme(
    const std::string& scheme) const {
  // The comparison is exact and case-sensitive: "https" gives URL, while "HTTPS" and "mailto" give
  // EMPTY.
  static constexpr std::array<std::string_view, 8> kOpened = {
      "http", "https", "file", "chrome", "about", "data", "view-source", "ftp"};
  for (std::string_view known : kOpened) {
    if (scheme == known) {
      return metrics::OmniboxInputType::URL;
    }
  }
  return metrics::OmniboxInputType::EMPTY;
}
