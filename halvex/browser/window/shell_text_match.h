// Matching of typed text against command bar rows: case and width folding,
// tokens, word-start scoring, pinyin for Chinese titles, and the ranking of
// candidate rows.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TEXT_MATCH_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TEXT_MATCH_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

// One candidate row handed to RankCandidates.
struct CommandBarCandidate {
  // Weight class of the row's section: 0, 1 and 2 weigh 1.0, 0.97 and 0.92,
  // any other value 0.8. A lower group wins a merge; group 6 never merges.
  int32_t group = 0;
  std::u16string title;
  // Matched with the address weights; also the merge key.
  std::u16string url;
  // False multiplies the score by 0.95.
  bool preferred = true;
  // Seconds since last use; negative when unknown.
  double age_seconds = -1;
  // Times used; negative when unknown.
  int32_t visits = -1;
  // Stands in for recency and frequency when unknown; negative means 0.5.
  double prior = -1;
  // Keeps the row, with match score 0.45, when the query misses it.
  bool keep_unmatched = false;
  // When zero or more, the final score as it is; otherwise computed.
  double fixed_score = -1;
  // Survives the row limit.
  bool must_show = false;
};

struct RankedCandidate {
  size_t index = 0;
  double score = 0;
};

bool IsMatchWhitespace(char32_t c);
// A code point that ends a word.
bool IsMatchSeparator(char32_t c);
bool IsCjkIdeograph(char32_t c);

// Folds case and full-width forms into a string of code points; unpaired
// surrogates stay as code points of their own.
std::u32string NormalizeForMatch(const char16_t* text, size_t length);
std::u32string NormalizeForMatch(std::u16string_view text);

// The folded text split at match whitespace, without empty tokens.
std::vector<std::u32string> TokenizeQuery(std::u16string_view text);

std::u16string_view TrimMatchWhitespace(std::u16string_view text);

// True when the trimmed text starts with ">", "》" or "＞".
bool IsCommandQuery(std::u16string_view text);
// For a command query, the trimmed text after the prefix; otherwise empty.
std::u16string_view CommandQueryText(std::u16string_view text);

// The text without a leading "https://" or "http://" and then "www.".
std::u16string_view StripUrlPrefix(std::u16string_view text);

// Key under which two addresses count as the same page: no scheme, no
// "www.", no plain fragment, no trailing "/", host in lower case.
std::u16string UrlKey(std::u16string_view url);

// Best score of `token` in `text`: 1 at the start, `start` after a
// separator, `inner` elsewhere (at least 0.7 inside Han text); 0 when absent.
double FindTokenScore(std::u32string_view text,
                      std::u32string_view token,
                      double start,
                      double inner);

// How well the tokens match a row; no value when some token matches neither
// the title, the address nor the pinyin of the title.
std::optional<double> MatchScore(const std::vector<std::u32string>& tokens,
                                 std::u16string_view title,
                                 std::u16string_view address);

// Scores, merges by address and orders the candidates; at most `limit`
// results, except that rows which must show take the places of the lowest
// ones that need not.
std::vector<RankedCandidate> RankCandidates(
    std::u16string_view query,
    const std::vector<CommandBarCandidate>& candidates,
    size_t limit);

// Ranks one set of candidates keystroke after keystroke, as RankCandidates
// ranks them: the folded title and address, the merge key and the usage
// part of the score of each candidate are worked out once, when the
// candidates are set, and a query that only adds to the previous one (more
// characters typed, or another word) scores just the candidates that could
// still match it instead of all of them. Every result equals
// RankCandidates(query, candidates, limit) for the candidates set.
class CandidateRanker {
 public:
  CandidateRanker();
  explicit CandidateRanker(const std::vector<CommandBarCandidate>& candidates);
  CandidateRanker(const CandidateRanker&) = delete;
  CandidateRanker& operator=(const CandidateRanker&) = delete;
  ~CandidateRanker();

  // Replaces the candidates; the next query starts over.
  void SetCandidates(const std::vector<CommandBarCandidate>& candidates);

  // Replaces the candidates, keeping what was worked out for the leading
  // ones whose title, address and group are those of the candidates set in
  // the same places (their usage, preference and flags are taken anew), and
  // keeping the narrowing: a query that adds to the previous one scores the
  // previous matches among those and every candidate after them. For the
  // keystrokes of a list that changes only at its end.
  void UpdateCandidates(const std::vector<CommandBarCandidate>& candidates);

  // The candidates of a range that the caller knows to be unchanged since
  // the previous update: the same titles, addresses and groups in the same
  // places, and, apart from the candidates listed in `refreshed`, the same
  // usage, preference and flags.
  struct UnchangedRange {
    UnchangedRange();
    UnchangedRange(const UnchangedRange&);
    UnchangedRange& operator=(const UnchangedRange&);
    ~UnchangedRange();

    size_t begin = 0;
    size_t end = 0;
    std::vector<uint32_t> refreshed;
  };
  // As UpdateCandidates(candidates), except that the candidates of
  // `unchanged` are neither compared nor refreshed (only those it lists as
  // refreshed are taken anew), so that a keystroke over a large unchanged
  // part costs only what changed around it.
  void UpdateCandidates(const std::vector<CommandBarCandidate>& candidates,
                        const UnchangedRange& unchanged);

  // Drops the candidates and frees what they held.
  void Clear();

  // The next query starts over even when it adds to the previous one.
  void ForgetPreviousQuery();

  std::vector<RankedCandidate> Rank(std::u16string_view query, size_t limit);

 private:
  struct Prepared;

  // Whether `row` was worked out from a candidate with `candidate`'s title,
  // address and group.
  bool IsSameRow(const Prepared& row,
                 const CommandBarCandidate& candidate) const;
  // Whether `row` holds the usage, preference and flags of `candidate`.
  static bool IsUnchangedRow(const Prepared& row,
                             const CommandBarCandidate& candidate);
  // Takes the rest of `candidate` into the row at `index`; false when the
  // row's place in the pool may have changed.
  bool RefreshRow(size_t index, const CommandBarCandidate& candidate);
  // The address of `row` as given.
  std::u16string UrlOfRow(const Prepared& row) const;
  // The merge key of the row at `index`, from its address as given.
  std::u16string UrlKeyOfRow(uint32_t index) const;
  // Works out a row for `candidate` at the end.
  void AddRow(const CommandBarCandidate& candidate);
  // The id of the merge key `url_key` with `hash`; -1 when no row has it.
  int32_t FindKeyId(size_t hash, std::u16string_view url_key) const;
  // Enters the new key id `id` into the table.
  void InsertKeyId(int32_t id);
  // Takes the key id `id` out of the table.
  void EraseKeyId(int32_t id);
  // Whether every candidate that matches `tokens` matched the previous
  // query's tokens, apart from those kept in the pool whatever they match.
  bool NarrowsPreviousQuery(const std::vector<std::u32string>& tokens) const;

  struct Filter;

  std::vector<Prepared> prepared_;
  // Per row, beside prepared_, what a scan reads first: the masks that rule
  // out most rows for a query, and how an unmatched row is kept.
  std::vector<Filter> filters_;
  // Every candidate's folded title and address, one after the other.
  std::u32string folded_text_;
  // Every candidate's title and address as given, one after the other, in
  // the compact form Prepared describes.
  std::string source_bytes_;
  // The ids of the rows' merge keys, in an open-addressed table by the
  // hash of the key (a power of two of slots, or none). Ids of keys whose
  // rows are gone are not given again.
  std::vector<int32_t> key_slots_;
  // Slots that hold an id or held one.
  size_t key_slots_taken_ = 0;
  // For each merge key id, the first row with that key and the key's hash.
  std::vector<uint32_t> first_row_of_key_;
  std::vector<size_t> key_hashes_;
  // For each merge key id, its place in the rows being merged, or -1.
  std::vector<int32_t> row_of_key_;
  // The previous query's tokens and the candidates, in index order, that
  // may match a query adding to it.
  bool has_previous_ = false;
  std::vector<std::u32string> previous_tokens_;
  std::vector<uint32_t> pool_;
  // Beside pool_, each row's match score for the previous query's tokens;
  // negative when it did not match (-2 when it is scored all the same). The
  // same tokens again (the list updated, the query not) take these instead of
  // matching again.
  std::vector<double> pool_matches_;
  // Where each added row's merge key is made.
  std::u16string url_key_buffer_;
  // What a ranking fills, kept so that the next one reuses the memory.
  struct Buffers;
  std::unique_ptr<Buffers> buffers_;
  // The candidates from here on, worked out since the previous query, are
  // not in the pool: a query adding to it scores them all.
  size_t unpooled_from_ = 0;
};

// Items that match the query (each item scores by its best string), best
// first; equal scores keep list order.
std::vector<RankedCandidate> ScoreItems(
    std::u16string_view query,
    const std::vector<std::vector<std::u16string>>& items);
std::vector<size_t> RankItems(
    std::u16string_view query,
    const std::vector<std::vector<std::u16string>>& items);
// At most the 2 best items, for a query of 2 or more code points that is not
// a command query.
std::vector<size_t> TopCommandMatches(
    std::u16string_view query,
    const std::vector<std::vector<std::u16string>>& items);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TEXT_MATCH_H_
