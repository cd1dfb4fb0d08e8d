/*
 * Turns history rows into scored suggestions. Start asks the history service for rows and leaves
 * done_ false; OnRowsRead later matches, sorts and trims them and tells the listener. Start and
 * Stop both raise query_id_, so a reply carrying an older number is dropped. An address prefix
 * scores highest, then words in the title, then words in the address, with typed and visit counts
 * added.
 */
#include "components/omnibox/browser/history_quick_provider.h"

#include <algorithm>
#include <string_view>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "components/history/core/browser/history_service.h"
#include "components/omnibox/browser/autocomplete_provider_client.h"

namespace {

std::u16string_view StripScheme(std::u16string_view url) {
  for (std::u16string_view prefix : {u"https://", u"http://"}) {
    if (url.substr(0, prefix.size()) == prefix) {
      url.remove_prefix(prefix.size());
      break;
    }
  }
  if (url.substr(0, 4) == u"www.") {
    url.remove_prefix(4);
  }
  return url;
}

// The views point into the caller's text, which must outlive them. Runs of spaces give no empty
// words.
std::vector<std::u16string_view> Words(std::u16string_view text) {
  std::vector<std::u16string_view> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u' ', start);
    if (end == std::u16string_view::npos) {
      end = text.size();
    }
    if (end > start) {
      words.push_back(text.substr(start, end - start));
    }
    start = end + 1;
  }
  return words;
}

// The word occurs in the text where a word starts: at its beginning or after
// a unit that is no ASCII letter or digit.
bool HasAtWordStart(std::u16string_view text, std::u16string_view word) {
  // Later occurrences are tried too: "art" in "smart art" fails at 2, after an "m", and succeeds
  // at 6.
  for (size_t found = text.find(word); found != std::u16string_view::npos;
       found = text.find(word, found + 1)) {
    if (found == 0 || !base::IsAsciiAlphaNumeric(text[found - 1])) {
      return true;
    }
  }
  return false;
}

// Holds for an empty word list, so the text must contain a word; Start sees to that by trimming
// and returning early on empty text.
bool HasAllAtWordStarts(std::u16string_view text,
                        const std::vector<std::u16string_view>& words) {
  return std::all_of(words.begin(), words.end(), [&](std::u16string_view w) {
    return HasAtWordStart(text, w);
  });
}

// The match for a row read for `lower_text`, whose words are `words`.
std::optional<AutocompleteMatch> MatchForRowWords(
    const history::URLRow& row,
    const std::u16string& lower_text,
    const std::vector<std::u16string_view>& words) {
  if (!row.url().is_valid() || lower_text.empty()) {
    return std::nullopt;
  }
  std::u16string contents = base::UTF8ToUTF16(row.url().spec());
  std::u16string url = base::ToLowerASCII(contents);
  std::u16string title = base::ToLowerASCII(row.title());
  // The clamps keep the kinds of match in their bands: a title match reaches at most 900 + 100 +
  // 50 = 1050 and an address-word match 950, both below the 1250 where prefix matches begin.
  int typed = std::clamp(row.typed_count(), 0, 20);
  int visits = std::clamp(row.visit_count(), 0, 50);
  int relevance;
  AutocompleteMatch::Type type;
  if (StripScheme(url).substr(0, lower_text.size()) == lower_text ||
      url.substr(0, lower_text.size()) == lower_text) {
    relevance = 1250 + typed * 7 + visits;
    type = AutocompleteMatchType::HISTORY_URL;
  } else if (HasAllAtWordStarts(title, words)) {
    relevance = 900 + typed * 5 + visits;
    type = AutocompleteMatchType::HISTORY_TITLE;
  } else if (HasAllAtWordStarts(url, words)) {
    relevance = 800 + typed * 5 + visits;
    type = AutocompleteMatchType::HISTORY_URL;
  } else {
    return std::nullopt;
  }
  // A prefix match can add up to 1250 + 140 + 50 = 1440; the cut to 1399 keeps it one below
  // HistoryURLProvider's score for URL input.
  AutocompleteMatch match(nullptr, std::min(relevance, 1399), type);
  match.destination_url = row.url();
  match.contents = std::move(contents);
  match.description = row.title();
  match.typed_count = row.typed_count();
  // Address-word matches are HISTORY_URL too, so the score is what singles out the prefix matches.
  match.allowed_to_be_default_match =
      type == AutocompleteMatchType::HISTORY_URL && relevance >= 1250;
  return match;
}

}  // namespace

HistoryQuickProvider::HistoryQuickProvider(
    AutocompleteProviderClient* client,
    AutocompleteProviderListener* listener)
    : AutocompleteProvider(TYPE_HISTORY_QUICK),
      client_(client),
      listener_(listener) {}

HistoryQuickProvider::~HistoryQuickProvider() = default;

void HistoryQuickProvider::Start(const AutocompleteInput& input,
                                 bool minimal_changes) {
  matches_.clear();
  done_ = true;
  // Raised before the early return, so a reply for the previous text is dropped even when this
  // input asks nothing.
  ++query_id_;
  history::HistoryService* history = client_->GetHistoryService();
  std::u16string text(base::TrimWhitespace(input.text(), base::TRIM_ALL));
  if (!history || text.empty() ||
      input.type() == metrics::OmniboxInputType::EMPTY) {
    return;
  }
  done_ = false;
  std::u16string lower = base::ToLowerASCII(text);
  // The lower-cased text travels with the query, so rows are matched against the text they were
  // read for. The weak pointer drops the reply if the provider is gone.
  history->QueryURLsMatching(
      text, kMaxRowsRead,
      base::BindOnce(&HistoryQuickProvider::OnRowsRead,
                     weak_factory_.GetWeakPtr(), query_id_, lower));
}

void HistoryQuickProvider::Stop(bool clear_cached_results) {
  // A reply still on its way is for a stopped query.
  ++query_id_;
  AutocompleteProvider::Stop(clear_cached_results);
}

// static
std::optional<AutocompleteMatch> HistoryQuickProvider::MatchForRow(
    const history::URLRow& row,
    const std::u16string& lower_text) {
  return MatchForRowWords(row, lower_text, Words(lower_text));
}

void HistoryQuickProvider::OnRowsRead(uint64_t query_id,
                                      std::u16string lower_text,
                                      history::URLRows rows) {
  if (query_id != query_id_) {
    return;
  }
  done_ = true;
  matches_.clear();
  // Split once for all rows; the words view into lower_text, which lives until this call ends.
  const std::vector<std::u16string_view> words = Words(lower_text);
  for (const history::URLRow& row : rows) {
    if (std::optional<AutocompleteMatch> match =
            MatchForRowWords(row, lower_text, words)) {
      match->provider = this;
      matches_.push_back(std::move(*match));
    }
  }
  std::stable_sort(matches_.begin(), matches_.end(),
                   &AutocompleteMatch::MoreRelevant);
  if (matches_.size() > kMaxMatches) {
    matches_.resize(kMaxMatches);
  }
  // Told even when nothing matched, so the listener learns that the provider is done.
  listener_->OnProviderUpdate(!matches_.empty());
}
