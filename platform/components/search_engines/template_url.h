// One search engine: its name, keyword and address template. The template
// holds "{searchTerms}" where the escaped terms go.
#ifndef COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_H_
#define COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_H_

#include <cstdint>
#include <string>

#include "components/search_engines/template_url_data.h"

class SearchTermsData;
class TemplateURL;

// The address template of an engine. "{searchTerms}" takes the terms
// escaped as a query value, "{google:unescapedSearchTerms}" the terms as
// typed.
class TemplateURLRef {
 public:
  struct SearchTermsArgs {
    explicit SearchTermsArgs(const std::u16string& search_terms);
    SearchTermsArgs(const SearchTermsArgs&);
    ~SearchTermsArgs();
    std::u16string search_terms;
  };

  explicit TemplateURLRef(const TemplateURL* owner);

  // The template parses as an address once terms are put in, and holds
  // "{searchTerms}".
  bool SupportsReplacement(const SearchTermsData& search_terms_data) const;
  // The template with every "{searchTerms}" replaced by the terms escaped
  // as a query value; empty when the template does not support it.
  std::string ReplaceSearchTerms(
      const SearchTermsArgs& args,
      const SearchTermsData& search_terms_data) const;
  // The template as users read it: "%s" where the escaped terms go, "%S"
  // where the terms go as typed.
  std::u16string DisplayURL(const SearchTermsData& search_terms_data) const;
  // The template of a text users wrote: "%s" becomes "{searchTerms}" and
  // "%S" "{google:unescapedSearchTerms}"; everything else stays.
  static std::string DisplayURLToURLRef(const std::u16string& display_url);

 private:
  const TemplateURL* const owner_;
};

class TemplateURL {
 public:
  enum Type {
    NORMAL = 0,
    NORMAL_CONTROLLED_BY_EXTENSION,
    OMNIBOX_API_EXTENSION,
  };

  explicit TemplateURL(const TemplateURLData& data, Type type = NORMAL);
  TemplateURL(const TemplateURL&) = delete;
  TemplateURL& operator=(const TemplateURL&) = delete;
  ~TemplateURL();

  const TemplateURLData& data() const { return data_; }
  const std::u16string& short_name() const { return data_.short_name(); }
  const std::u16string& keyword() const { return data_.keyword(); }
  const std::string& url() const { return data_.url(); }
  Type type() const { return type_; }
  bool created_by_policy() const { return data_.created_by_policy; }
  TemplateURLData::ActiveStatus is_active() const { return data_.is_active; }
  int starter_pack_id() const { return data_.starter_pack_id; }
  int prepopulate_id() const { return data_.prepopulate_id; }
  bool safe_for_autoreplace() const { return data_.safe_for_autoreplace; }
  int64_t id() const { return data_.id; }
  const TemplateURLRef& url_ref() const { return url_ref_; }

 private:
  friend class TemplateURLService;
  TemplateURLData data_;
  const Type type_;
  TemplateURLRef url_ref_;
};

#endif  // COMPONENTS_SEARCH_ENGINES_TEMPLATE_URL_H_
