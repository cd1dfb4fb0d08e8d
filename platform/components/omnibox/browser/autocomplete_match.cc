/*
 * Holds the suggestion's special members and two helpers: a test for the four search types and the
 * comparison used for ranking. The comparison looks at relevance alone, so code that sorts with it
 * needs a stable sort to keep equal matches in their given order.
 */
#include "components/omnibox/browser/autocomplete_match.h"

AutocompleteMatch::AutocompleteMatch() = default;
AutocompleteMatch::AutocompleteMatch(AutocompleteProvider* provider,
                                     int relevance,
                                     Type type)
    : provider(provider), relevance(relevance), type(type) {}
AutocompleteMatch::AutocompleteMatch(const AutocompleteMatch&) = default;
AutocompleteMatch::AutocompleteMatch(AutocompleteMatch&&) noexcept = default;
AutocompleteMatch& AutocompleteMatch::operator=(const AutocompleteMatch&) =
    default;
AutocompleteMatch& AutocompleteMatch::operator=(AutocompleteMatch&&) noexcept =
    default;
AutocompleteMatch::~AutocompleteMatch() = default;

// static
bool AutocompleteMatch::IsSearchType(Type type) {
  return type == AutocompleteMatchType::SEARCH_WHAT_YOU_TYPED ||
         type == AutocompleteMatchType::SEARCH_HISTORY ||
         type == AutocompleteMatchType::SEARCH_SUGGEST ||
         type == AutocompleteMatchType::SEARCH_OTHER_ENGINE;
}

// static
bool AutocompleteMatch::MoreRelevant(const AutocompleteMatch& a,
                                     const AutocompleteMatch& b) {
  // Strictly greater, so equal scores compare false both ways, as std::stable_sort requires.
  return a.relevance > b.relevance;
}
