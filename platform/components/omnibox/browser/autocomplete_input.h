// What the user typed, with what it looks like: an address, a search or
// either.
#ifndef COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_INPUT_H_
#define COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_INPUT_H_

#include <string>

#include "url/gurl.h"

namespace metrics {

struct OmniboxEventProto {
  enum PageClassification {
    INVALID_SPEC = 0,
    NTP = 1,
    BLANK = 2,
    HOME_PAGE = 3,
    OTHER = 4,
  };
};

enum class OmniboxInputType {
  EMPTY = 0,
  UNKNOWN = 1,
  URL = 3,
  QUERY = 4,
};

}  // namespace metrics

class AutocompleteSchemeClassifier;

class AutocompleteInput {
 public:
  AutocompleteInput();
  AutocompleteInput(const std::u16string& text,
                    metrics::OmniboxEventProto::PageClassification
                        current_page_classification,
                    const AutocompleteSchemeClassifier& scheme_classifier);
  AutocompleteInput(const AutocompleteInput&);
  AutocompleteInput& operator=(const AutocompleteInput&);
  ~AutocompleteInput();

  // The type of `text` and, for one that may be an address, that address.
  static metrics::OmniboxInputType Parse(
      const std::u16string& text,
      const AutocompleteSchemeClassifier& scheme_classifier,
      GURL* canonicalized_url);

  const std::u16string& text() const { return text_; }
  metrics::OmniboxInputType type() const { return type_; }
  // Valid for URL and UNKNOWN input that reads as an address.
  const GURL& canonicalized_url() const { return canonicalized_url_; }
  metrics::OmniboxEventProto::PageClassification current_page_classification()
      const {
    return current_page_classification_;
  }
  bool prevent_inline_autocomplete() const {
    return prevent_inline_autocomplete_;
  }
  void set_prevent_inline_autocomplete(bool prevent) {
    prevent_inline_autocomplete_ = prevent;
  }
  bool prefer_keyword() const { return prefer_keyword_; }
  void set_prefer_keyword(bool prefer) { prefer_keyword_ = prefer; }

 private:
  std::u16string text_;
  metrics::OmniboxInputType type_ = metrics::OmniboxInputType::EMPTY;
  GURL canonicalized_url_;
  metrics::OmniboxEventProto::PageClassification current_page_classification_ =
      metrics::OmniboxEventProto::INVALID_SPEC;
  bool prevent_inline_autocomplete_ = false;
  bool prefer_keyword_ = false;
};

#endif  // COMPONENTS_OMNIBOX_BROWSER_AUTOCOMPLETE_INPUT_H_
