/*
 * Fills a search engine's address template with terms, and converts it to and from the form users
 * edit. One scanning helper, Replace, does the filling, the validity probe and the display form by
 * putting in different values. A TemplateURLRef reads the template from its owning TemplateURL at
 * each call, so it follows later edits of the data.
 */
#include "components/search_engines/template_url.h"

#include <string_view>

#include "base/strings/escape.h"
#include "base/strings/utf_string_conversions.h"
#include "components/search_engines/search_terms_data.h"
#include "url/gurl.h"

namespace {

constexpr std::string_view kSearchTermsParameter = "{searchTerms}";
constexpr std::string_view kUnescapedSearchTermsParameter =
    "{google:unescapedSearchTerms}";

// `pattern` with each escaped-terms placeholder replaced by `value` and
// each unescaped-terms placeholder by `raw_value`.
std::string Replace(const std::string& pattern,
                    std::string_view value,
                    std::string_view raw_value) {
  std::string result;
  size_t start = 0;
  while (start < pattern.size()) {
    // Inserted text goes to result and is not scanned again, so terms that contain a placeholder
    // stay as typed. compare() stops at the end of the pattern, so a cut-off placeholder there is
    // copied as plain text.
    if (pattern.compare(start, kSearchTermsParameter.size(),
                        kSearchTermsParameter) == 0) {
      result.append(value);
      start += kSearchTermsParameter.size();
    } else if (pattern.compare(start, kUnescapedSearchTermsParameter.size(),
                               kUnescapedSearchTermsParameter) == 0) {
      result.append(raw_value);
      start += kUnescapedSearchTermsParameter.size();
    } else {
      result.push_back(pattern[start++]);
    }
  }
  return result;
}

std::string Replace(const std::string& pattern, std::string_view value) {
  return Replace(pattern, value, value);
}

bool HasPlaceholder(const std::string& pattern) {
  return pattern.find(kSearchTermsParameter) != std::string::npos ||
         pattern.find(kUnescapedSearchTermsParameter) != std::string::npos;
}

}  // namespace

TemplateURLData::TemplateURLData() = default;
TemplateURLData::TemplateURLData(const TemplateURLData&) = default;
TemplateURLData& TemplateURLData::operator=(const TemplateURLData&) = default;
TemplateURLData::~TemplateURLData() = default;

TemplateURLRef::SearchTermsArgs::SearchTermsArgs(
    const std::u16string& search_terms)
    : search_terms(search_terms) {}
TemplateURLRef::SearchTermsArgs::SearchTermsArgs(const SearchTermsArgs&) =
    default;
TemplateURLRef::SearchTermsArgs::~SearchTermsArgs() = default;

TemplateURLRef::TemplateURLRef(const TemplateURL* owner) : owner_(owner) {}

bool TemplateURLRef::SupportsReplacement(const SearchTermsData&) const {
  const std::string& pattern = owner_->url();
  // Either placeholder is enough.
  if (!HasPlaceholder(pattern)) {
    return false;
  }
  // A fixed one-letter term is put in, so the answer depends on the template alone and not on what
  // is searched for.
  return GURL(Replace(pattern, "x")).is_valid();
}

std::string TemplateURLRef::ReplaceSearchTerms(
    const SearchTermsArgs& args,
    const SearchTermsData& search_terms_data) const {
  if (!SupportsReplacement(search_terms_data)) {
    return std::string();
  }
  const std::string terms = base::UTF16ToUTF8(args.search_terms);
  // The terms "a b" become "a+b" at an escaped placeholder and stay "a b" at an unescaped one.
  return Replace(owner_->url(),
                 base::EscapeQueryParamValue(terms, /*use_plus=*/true), terms);
}

std::u16string TemplateURLRef::DisplayURL(const SearchTermsData&) const {
  return base::UTF8ToUTF16(Replace(owner_->url(), "%s", "%S"));
}

// static
std::string TemplateURLRef::DisplayURLToURLRef(
    const std::u16string& display_url) {
  const std::string text = base::UTF16ToUTF8(display_url);
  std::string result;
  for (size_t i = 0; i < text.size(); ++i) {
    // "q=%s" gives "q={searchTerms}". Other escapes such as "%20" and a lone "%" at the end are
    // copied, and the length test keeps text[i + 1] in range.
    if (text[i] == '%' && i + 1 < text.size() &&
        (text[i + 1] == 's' || text[i + 1] == 'S')) {
      result.append(text[i + 1] == 's' ? kSearchTermsParameter
                                       : kUnescapedSearchTermsParameter);
      ++i;
    } else {
      result.push_back(text[i]);
    }
  }
  return result;
}

// url_ref_ keeps a pointer to this object, which holds because a TemplateURL cannot be copied.
TemplateURL::TemplateURL(const TemplateURLData& data, Type type)
    : data_(data), type_(type), url_ref_(this) {}

TemplateURL::~TemplateURL() = default;
