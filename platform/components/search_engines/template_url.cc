#include "components/search_engines/template_url.h"

#include <string_view>

#include "base/strings/escape.h"
#include "base/strings/utf_string_conversions.h"
#include "components/search_engines/search_terms_data.h"
#include "url/gurl.h"

namespace {

constexpr std::string_view kSearchTermsParameter = "{searchTerms}";

std::string Replace(const std::string& pattern, std::string_view value) {
  std::string result;
  size_t start = 0;
  while (true) {
    size_t found = pattern.find(kSearchTermsParameter, start);
    if (found == std::string::npos) {
      result.append(pattern, start, std::string::npos);
      return result;
    }
    result.append(pattern, start, found - start);
    result.append(value);
    start = found + kSearchTermsParameter.size();
  }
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
  if (pattern.find(kSearchTermsParameter) == std::string::npos) {
    return false;
  }
  return GURL(Replace(pattern, "x")).is_valid();
}

std::string TemplateURLRef::ReplaceSearchTerms(
    const SearchTermsArgs& args,
    const SearchTermsData& search_terms_data) const {
  if (!SupportsReplacement(search_terms_data)) {
    return std::string();
  }
  return Replace(owner_->url(),
                 base::EscapeQueryParamValue(
                     base::UTF16ToUTF8(args.search_terms), /*use_plus=*/true));
}

std::u16string TemplateURLRef::DisplayURL(const SearchTermsData&) const {
  return base::UTF8ToUTF16(Replace(owner_->url(), "%s"));
}

TemplateURL::TemplateURL(const TemplateURLData& data, Type type)
    : data_(data), type_(type), url_ref_(this) {}

TemplateURL::~TemplateURL() = default;
