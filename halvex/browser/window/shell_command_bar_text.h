// Text operations of the command bar around the matcher: shortened
// addresses, hosts and inline completion, the rule that stops completion
// after a deletion, and the keys of the command bar's usage memory.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_TEXT_H_
#define HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace halvex {

// A host the typed text may complete to, and how strongly.
struct CompletionCandidate {
  std::u16string text;  // lower case, as HostOfText gives it
  double weight = 0;
};

// Decides whether inline completion may be offered: after the user shortened
// the text once, it stays off until the box is emptied or reset.
struct TypedTextTracker {
  void Reset();
  // Returns whether inline completion may be offered for `new_text`.
  bool Update(std::u16string_view new_text, bool composing);

  std::u16string text;
  bool shortened = false;
};

// The address without scheme, "www." and one trailing "/"; when `max` is not
// 0 and it is longer, cut to fit `max` units with a final "…". A surrogate
// pair at the cut is dropped whole, so the text may then be one unit shorter.
std::u16string DisplayUrl(std::u16string_view address, size_t max);

// The lower-case host of an http(s) address or of a scheme-less host text
// (with an optional port); empty for other schemes and for texts like
// "mailto:x".
std::u16string HostOfText(std::u16string_view text);

// The hosts of `addresses`, as HostOfText finds them, sorted, each once
// with the number of addresses that have it as its weight.
std::vector<CompletionCandidate> CountHosts(
    const std::vector<std::u16string_view>& addresses);

// Gathers the completion candidates for one typed text, keeping only the
// hosts that can take part in its completion (the typed text itself and the
// hosts it begins): InlineCompletion over them gives what it gives over all.
class CompletionHostCollector {
 public:
  explicit CompletionHostCollector(std::u16string_view typed);
  CompletionHostCollector(const CompletionHostCollector&) = delete;
  CompletionHostCollector& operator=(const CompletionHostCollector&) = delete;
  ~CompletionHostCollector();

  // Adds the host of `address`, as HostOfText finds it, with `weight`.
  void Add(std::u16string_view address, double weight);
  // Adds each host of `hosts` once for each address counted, with `weight`
  // each time.
  void AddCountedHosts(const std::vector<CompletionCandidate>& hosts,
                       double weight);

  const std::vector<CompletionCandidate>& candidates() const {
    return candidates_;
  }

 private:
  const bool completable_;
  std::u16string lowered_;
  std::vector<CompletionCandidate> candidates_;
};

// The units to append to `typed` to reach the candidate host with the
// largest total weight; empty when none applies.
std::u16string InlineCompletion(
    std::u16string_view typed,
    const std::vector<CompletionCandidate>& candidates);

// The folded tokens joined by single spaces.
std::u32string NormalizeJoined(std::u16string_view text);
// The same as UTF-8: the key under which a choice for the text is
// remembered. An unpaired surrogate becomes U+FFFD.
std::string NormalizedQueryKey(std::u16string_view text);
// UrlKey of the address as UTF-8; unpaired surrogates become U+FFFD.
std::string UrlKeyUtf8(std::u16string_view address);
// ">" followed by the text; an empty text stays empty.
std::string CommandChoiceKey(std::string_view text);

// Whether the typed text is the first name (at any length) or a later name
// of at least 2 code points, after folding.
bool MatchesAnyName(std::u16string_view text,
                    const std::vector<std::u16string>& names);

bool ShouldRememberQuery(std::u16string_view text,
                         bool excluded,
                         bool has_completion);

// The index of `key` in `keys` when it should move to the top; -1 when it is
// missing, empty or already first.
int IndexToPromote(const std::vector<std::string>& keys, std::string_view key);

// The texts of the oldest entries (text, time in seconds) beyond the `keep`
// newest, oldest first; entries of equal time keep their order.
std::vector<std::string> OldestTexts(
    const std::vector<std::pair<std::string, double>>& entries,
    size_t keep);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_COMMAND_BAR_TEXT_H_
