#ifndef COMPONENTS_SEARCH_ENGINES_SEARCH_TERMS_DATA_H_
#define COMPONENTS_SEARCH_ENGINES_SEARCH_TERMS_DATA_H_

// What address templates may draw on besides the terms. The stand-in's
// templates know only "{searchTerms}", so it carries nothing.
class SearchTermsData {
 public:
  SearchTermsData() = default;
  SearchTermsData(const SearchTermsData&) = delete;
  SearchTermsData& operator=(const SearchTermsData&) = delete;
  virtual ~SearchTermsData() = default;
};

#endif  // COMPONENTS_SEARCH_ENGINES_SEARCH_TERMS_DATA_H_
