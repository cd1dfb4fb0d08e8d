/*
 * Turns addresses and typed text into what the command bar shows, completes and remembers. For
 * completion, one span finder cuts the host out of an address; the hosts are lower-cased and
 * gathered as weighted candidates, and the best total gives the units to append. The collector
 * must be fed before its candidates are read, and it filters by the same prefix rule as the
 * completion itself. Whether completion may be offered is tracked separately, from one text change
 * to the next. Keys for typed text go through the tokenizer, so texts that differ only in case or
 * spacing share one key.
 */
#include "halvex/browser/window/shell_command_bar_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/window/shell_text_match.h"

namespace halvex {

namespace {

constexpr char16_t kEllipsis = 0x2026;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Changes A to Z only, so the length stays the same and other letters keep their case.
// InlineCompletion relies on this when it uses the lowered length to cut the remainder.
void LowerAscii(std::u16string& text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') {
      c += 0x20;
    }
  }
}

// Gives npos when no mark is found, which the callers pass on as a length to substr to take the
// whole text.
size_t FindAnyOf(std::u16string_view text, std::u16string_view marks) {
  return text.find_first_of(marks);
}

}  // namespace

// Forgets the text as well as the flag; otherwise the next text could still count as a shortening
// of the old one.
void TypedTextTracker::Reset() {
  text.clear();
  shortened = false;
}

// Has to see each change of the text, because it compares with the one before. Composing only
// makes the answer false; the text is still recorded and the flag still updated.
bool TypedTextTracker::Update(std::u16string_view new_text, bool composing) {
  if (new_text.empty()) {
    shortened = false;
  } else if (text.size() >= new_text.size() &&
             std::u16string_view(text).substr(0, new_text.size()) == new_text) {
    shortened = true;
  }
  text.assign(new_text);
  return !composing && !new_text.empty() && !shortened;
}

std::u16string DisplayUrl(std::u16string_view address, size_t max) {
  std::u16string_view rest = StripUrlPrefix(address);
  if (!rest.empty() && rest.back() == u'/') {
    rest.remove_suffix(1);
  }
  // Measured after the prefix and the slash are gone, so only units that would be shown count
  // toward the limit.
  if (max == 0 || rest.size() <= max) {
    return std::u16string(rest);
  }
  // Leaves one unit for the ellipsis: a limit of 52 keeps 51, a limit of 1 keeps none. Reading
  // rest[cut] below is in range because the text is longer than `max`.
  size_t cut = max - 1;
  if (cut > 0 && IsHighSurrogate(rest[cut - 1]) && IsLowSurrogate(rest[cut])) {
    --cut;
  }
  std::u16string shown(rest.substr(0, cut));
  shown.push_back(kEllipsis);
  return shown;
}

namespace {

char16_t LowerAsciiChar(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
}

// `lower` must already be lower case, as only `text` is folded. The size test comes first so that
// std::equal cannot read past the end of `lower`.
bool EqualsAsciiIgnoringCase(std::u16string_view text,
                             std::u16string_view lower) {
  return text.size() == lower.size() &&
         std::equal(
             text.begin(), text.end(), lower.begin(),
             [](char16_t a, char16_t b) { return LowerAsciiChar(a) == b; });
}

// The host of the address as it is written (not lowered); empty when it has
// none.
std::u16string_view HostSpanOfText(std::u16string_view text) {
  // The result is a view into `text`, not a copy, so it must be used or copied while that text
  // lives.
  size_t scheme_end = text.find(u"://");
  if (scheme_end != std::u16string_view::npos) {
    std::u16string_view scheme = text.substr(0, scheme_end);
    if (!EqualsAsciiIgnoringCase(scheme, u"http") &&
        !EqualsAsciiIgnoringCase(scheme, u"https")) {
      return std::u16string_view();
    }
  } else {
    // "host:8080" has a host; "mailto:x" or "about:" has none.
    std::u16string_view head = text.substr(0, FindAnyOf(text, u"/?#"));
    size_t colon = head.find(u':');
    if (colon != std::u16string_view::npos) {
      std::u16string_view port = head.substr(colon + 1);
      // What follows the first colon must be digits only. In "user:pw@host" it is "pw@host", so
      // without a scheme this text has no host.
      if (port.empty() ||
          !std::all_of(port.begin(), port.end(),
                       [](char16_t c) { return c >= u'0' && c <= u'9'; })) {
        return std::u16string_view();
      }
    }
  }
  std::u16string_view rest = StripUrlPrefix(text);
  // The path goes before the search for "@", so an "@" in a path is not taken for the end of user
  // info: "a.com/x@b" gives "a.com".
  rest = rest.substr(0, FindAnyOf(rest, u"/?#"));
  size_t at = rest.rfind(u'@');
  if (at != std::u16string_view::npos) {
    rest.remove_prefix(at + 1);
  }
  return rest.substr(0, rest.find(u':'));
}

// Inline completion is offered only for a non-empty text without these.
bool MayCompleteText(std::u16string_view typed) {
  return !typed.empty() && typed.find_first_of(u"\t\n /:>\u3000\u300B\uFF1E") ==
                               std::u16string_view::npos;
}

}  // namespace

std::u16string HostOfText(std::u16string_view text) {
  std::u16string host(HostSpanOfText(text));
  LowerAscii(host);
  return host;
}

// Decides once whether the typed text can be completed at all; if not, both ways of adding return
// at once. The text is copied, so `typed` need not outlive the constructor.
CompletionHostCollector::CompletionHostCollector(std::u16string_view typed)
    : completable_(MayCompleteText(typed)), lowered_(typed) {
  LowerAscii(lowered_);
}

CompletionHostCollector::~CompletionHostCollector() = default;

void CompletionHostCollector::Add(std::u16string_view address, double weight) {
  if (!completable_) {
    return;
  }
  std::u16string_view host = HostSpanOfText(address);
  // Only the typed text itself, or a host it begins, can change the
  // completion.
  if (host.size() < lowered_.size() ||
      !EqualsAsciiIgnoringCase(host.substr(0, lowered_.size()), lowered_)) {
    return;
  }
  // Copies and lowers only hosts that passed the test above, so hosts that cannot matter cost no
  // allocation.
  std::u16string lowered_host(host);
  LowerAscii(lowered_host);
  candidates_.push_back({std::move(lowered_host), weight});
}

// `hosts` must be lower case and sorted by text, as CountHosts returns them, or the binary search
// could miss matches. A host counted 3 times with a weight of 2 is added once with 6.
void CompletionHostCollector::AddCountedHosts(
    const std::vector<CompletionCandidate>& hosts,
    double weight) {
  if (!completable_) {
    return;
  }
  // The hosts that begin with the typed text follow one another from the
  // first one not below it.
  auto host = std::lower_bound(
      hosts.begin(), hosts.end(), lowered_,
      [](const CompletionCandidate& candidate, const std::u16string& typed) {
        return candidate.text < typed;
      });
  for (; host != hosts.end() && host->text.starts_with(lowered_); ++host) {
    candidates_.push_back({host->text, host->weight * weight});
  }
}

std::vector<CompletionCandidate> CountHosts(
    const std::vector<std::u16string_view>& addresses) {
  std::map<std::u16string, double> counts;
  // Made in one buffer; the map copies a host only when it is new.
  std::u16string host;
  for (std::u16string_view address : addresses) {
    host.assign(HostSpanOfText(address));
    LowerAscii(host);
    // Addresses without a host are counted under the empty text. That entry does no harm to
    // completion, because the typed text is not empty there and the empty text cannot begin with
    // it.
    counts[host] += 1;
  }
  // Walking the map gives the hosts in code-unit order, the order AddCountedHosts searches by.
  std::vector<CompletionCandidate> hosts;
  hosts.reserve(counts.size());
  for (auto& [host, count] : counts) {
    hosts.push_back({host, count});
  }
  return hosts;
}

// A candidate equal to the typed text ends the search at once, wherever it stands and whatever the
// others weigh. Candidates must be lower case, as only the typed text is folded here.
std::u16string InlineCompletion(
    std::u16string_view typed,
    const std::vector<CompletionCandidate>& candidates) {
  if (!MayCompleteText(typed)) {
    return std::u16string();
  }
  std::u16string lowered(typed);
  LowerAscii(lowered);

  std::map<std::u16string, double> totals;
  for (const CompletionCandidate& candidate : candidates) {
    if (candidate.text == lowered) {
      // The user typed a whole host.
      return std::u16string();
    }
    if (candidate.text.size() > lowered.size() &&
        candidate.text.compare(0, lowered.size(), lowered) == 0) {
      // Equal hosts add up before the comparison: "abc.one" twice with 2 makes 4 and beats
      // "abd.two" with 3.
      totals[candidate.text] += candidate.weight;
    }
  }
  const std::u16string* best = nullptr;
  double best_total = 0;
  for (const auto& [text, total] : totals) {
    // The map walks texts in code-unit order, so on a tie of weight and
    // length the first one seen stays.
    if (!best || total > best_total ||
        (total == best_total && text.size() < best->size())) {
      best = &text;
      best_total = total;
    }
  }
  if (!best) {
    return std::u16string();
  }
  // Only the remainder is returned, so the user's own capitals stay: "AB" with "abd.two" gives
  // "d.two".
  return best->substr(lowered.size());
}

std::u32string NormalizeJoined(std::u16string_view text) {
  std::u32string joined;
  for (const std::u32string& token : TokenizeQuery(text)) {
    if (!joined.empty()) {
      joined.push_back(U' ');
    }
    joined += token;
  }
  return joined;
}

std::string NormalizedQueryKey(std::u16string_view text) {
  std::string key;
  for (char32_t c : NormalizeJoined(text)) {
    base::AppendCodePointAsUTF8(c, &key);
  }
  return key;
}

std::string UrlKeyUtf8(std::u16string_view address) {
  return base::UTF16ToUTF8(UrlKey(address));
}

std::string CommandChoiceKey(std::string_view text) {
  if (text.empty()) {
    return std::string();
  }
  std::string key = ">";
  key += text;
  return key;
}

bool MatchesAnyName(std::u16string_view text,
                    const std::vector<std::u16string>& names) {
  std::u32string key = NormalizeJoined(text);
  // Blank text matches nothing, not even an empty first name.
  if (key.empty()) {
    return false;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    std::u32string name = NormalizeJoined(names[i]);
    // The size counts code points after folding. With the names "web" and "w", typing "w" does not
    // match, while a first name "x" matches "x".
    if ((i == 0 || name.size() >= 2) && name == key) {
      return true;
    }
  }
  return false;
}

bool ShouldRememberQuery(std::u16string_view text,
                         bool excluded,
                         bool has_completion) {
  if (excluded || has_completion || IsCommandQuery(text)) {
    return false;
  }
  // Text of whitespace alone has no tokens and so an empty key, under which nothing could be told
  // apart.
  return !NormalizedQueryKey(text).empty();
}

// Finds the first occurrence only. Missing and already first give the same answer, since neither
// leaves anything to move.
int IndexToPromote(const std::vector<std::string>& keys, std::string_view key) {
  if (key.empty()) {
    return -1;
  }
  auto it = std::find(keys.begin(), keys.end(), key);
  if (it == keys.end() || it == keys.begin()) {
    return -1;
  }
  return static_cast<int>(it - keys.begin());
}

std::vector<std::string> OldestTexts(
    const std::vector<std::pair<std::string, double>>& entries,
    size_t keep) {
  if (entries.size() <= keep) {
    return {};
  }
  // A time that is not a number (a damaged preference) counts as oldest and
  // keeps the ordering strict.
  auto time_of = [&entries](size_t i) {
    double t = entries[i].second;
    return std::isnan(t) ? -std::numeric_limits<double>::infinity() : t;
  };
  // Sorts indexes, not entries, so the texts are copied only for those returned.
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return time_of(a) < time_of(b); });
  std::vector<std::string> oldest;
  // Cannot wrap around, as the early return left only lists longer than `keep`.
  const size_t count = entries.size() - keep;
  oldest.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    oldest.push_back(entries[order[i]].first);
  }
  return oldest;
}

}  // namespace halvex
