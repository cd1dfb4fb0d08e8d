/*
 * Sorts typed text into empty, query, URL or unknown and keeps the URL that was parsed from it.
 * The constructor runs Parse once. Parse first turns away text that cannot be an address, then
 * judges the scheme and last the host, each step relying on what the earlier ones ruled out. The
 * URL is filled in for both URL and UNKNOWN, and stays empty for the other types.
 */
#include "components/omnibox/browser/autocomplete_input.h"

#include <string_view>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "components/omnibox/browser/autocomplete_scheme_classifier.h"
#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

namespace {

// Expects trimmed text, so that a hit means a gap between words and not a stray space at the ends.
bool HasInnerWhitespace(std::u16string_view text) {
  for (char16_t c : text) {
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\u3000') {
      return true;
    }
  }
  return false;
}

// The scheme before the first ":", when the text starts with one.
std::string SchemeOf(std::string_view text) {
  size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0) {
    return std::string();
  }
  for (size_t i = 0; i < colon; ++i) {
    char c = text[i];
    bool ok =
        base::IsAsciiAlpha(c) ||
        (i > 0 && (base::IsAsciiDigit(c) || c == '+' || c == '-' || c == '.'));
    if (!ok) {
      return std::string();
    }
  }
  return base::ToLowerASCII(text.substr(0, colon));
}

}  // namespace

AutocompleteInput::AutocompleteInput() = default;

AutocompleteInput::AutocompleteInput(
    const std::u16string& text,
    metrics::OmniboxEventProto::PageClassification current_page_classification,
    const AutocompleteSchemeClassifier& scheme_classifier)
    : text_(text), current_page_classification_(current_page_classification) {
  // Runs in the body because Parse also writes canonicalized_url_, which is constructed by then.
  type_ = Parse(text_, scheme_classifier, &canonicalized_url_);
}

AutocompleteInput::AutocompleteInput(const AutocompleteInput&) = default;
AutocompleteInput& AutocompleteInput::operator=(const AutocompleteInput&) =
    default;
AutocompleteInput::~AutocompleteInput() = default;

// static
metrics::OmniboxInputType AutocompleteInput::Parse(
    const std::u16string& text,
    const AutocompleteSchemeClassifier& scheme_classifier,
    GURL* canonicalized_url) {
  using metrics::OmniboxInputType;
  *canonicalized_url = GURL();
  std::u16string_view trimmed = base::TrimWhitespace(text, base::TRIM_ALL);
  if (trimmed.empty()) {
    return OmniboxInputType::EMPTY;
  }
  // A leading "?" makes the text a search even if an address follows.
  if (trimmed.front() == u'?') {
    return OmniboxInputType::QUERY;
  }
  std::string utf8 = base::UTF16ToUTF8(trimmed);
  if (utf8.find('\0') != std::string::npos) {
    return OmniboxInputType::QUERY;
  }

  std::string scheme = SchemeOf(utf8);
  if (!scheme.empty() && scheme != "http" && scheme != "https") {
    OmniboxInputType scheme_type =
        scheme_classifier.GetInputTypeForScheme(scheme);
    // Only a scheme that the classifier calls a URL is settled here; if the text then fails to
    // parse it is a search, not UNKNOWN.
    if (scheme_type == OmniboxInputType::URL) {
      GURL url(utf8);
      if (url.is_valid()) {
        *canonicalized_url = url;
        return OmniboxInputType::URL;
      }
      return OmniboxInputType::QUERY;
    }
    // "host:port" reads as a host with a port; any other unknown scheme
    // leaves the text a search.
    if (utf8.find("://") != std::string::npos) {
      return OmniboxInputType::QUERY;
    }
    // The colon exists because a scheme was found. "localhost:8080" has a digit after it and goes
    // on as a host; "note:milk" and a bare "note:" stop here.
    size_t colon = utf8.find(':');
    if (colon + 1 >= utf8.size() || !base::IsAsciiDigit(utf8[colon + 1])) {
      return OmniboxInputType::QUERY;
    }
  }
  bool has_scheme = scheme == "http" || scheme == "https";
  // With an explicit http or https, whitespace is left for the URL parser to judge.
  if (!has_scheme && HasInnerWhitespace(trimmed)) {
    return OmniboxInputType::QUERY;
  }
  GURL url(has_scheme ? utf8 : "http://" + utf8);
  if (!url.is_valid() || !url.has_host()) {
    return OmniboxInputType::QUERY;
  }
  *canonicalized_url = url;
  if (has_scheme || url.HostIsIPAddress() || url.host_piece() == "localhost") {
    return OmniboxInputType::URL;
  }
  // "example.com" has a domain under a registry and is an address; the single word "example" has
  // none and goes on.
  if (!net::registry_controlled_domains::GetDomainAndRegistry(
           url, net::registry_controlled_domains::INCLUDE_PRIVATE_REGISTRIES)
           .empty()) {
    return OmniboxInputType::URL;
  }
  // A single word or an unknown suffix may be an intranet host or a search;
  // a port or a path says it is a host.
  std::string_view after_host =
      std::string_view(utf8).substr(std::min(utf8.size(), url.host().size()));
  // For "intranet/wiki" the host takes 8 characters and "/wiki" remains, which makes it a URL. For
  // "intranet" nothing remains and it stays UNKNOWN.
  if (!after_host.empty() &&
      (after_host.front() == '/' || after_host.front() == ':')) {
    return OmniboxInputType::URL;
  }
  return OmniboxInputType::UNKNOWN;
}
