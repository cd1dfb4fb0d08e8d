#include "halvex/browser/window/shell_text_match.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <utility>

#include "base/logging.h"
#include "halvex/browser/window/shell_pinyin.h"

namespace halvex {

namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

char32_t FoldWidth(char32_t c) {
  if (c >= 0xFF01 && c <= 0xFF5E) {
    return c - 0xFEE0;
  }
  if (c == 0x3000) {
    return 0x20;
  }
  return c;
}

// Small letters for the Latin, Greek, Cyrillic and Armenian capitals that
// titles commonly hold; everything else is left as it is.
char32_t FoldCase(char32_t c) {
  if (c >= 0x41 && c <= 0x5A) {
    return c + 0x20;
  }
  if (c < 0xC0) {
    return c;
  }
  if (c <= 0xDE) {
    return c == 0xD7 ? c : (c | 0x20);
  }
  if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
    return c | 1;
  }
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
    return (c & 1) ? c + 1 : c;
  }
  if (c == 0x178) {
    return 0xFF;
  }
  if (c >= 0x1E00 && c <= 0x1EFF) {
    return c | 1;
  }
  if (c >= 0x391 && c <= 0x3A9) {
    return c == 0x3A2 ? c : c + 0x20;
  }
  switch (c) {
    case 0x386:
      return 0x3AC;
    case 0x388:
      return 0x3AD;
    case 0x389:
      return 0x3AE;
    case 0x38A:
      return 0x3AF;
    case 0x38C:
      return 0x3CC;
    case 0x38E:
      return 0x3CD;
    case 0x38F:
      return 0x3CE;
    case 0x3C2:
      return 0x3C3;
  }
  if (c >= 0x410 && c <= 0x42F) {
    return c + 0x20;
  }
  if (c >= 0x400 && c <= 0x40F) {
    return c | 0x50;
  }
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) ||
      (c >= 0x4D0 && c <= 0x52F)) {
    return c | 1;
  }
  if (c >= 0x531 && c <= 0x556) {
    return c + 0x30;
  }
  return c;
}

bool StartsWithAsciiNoCase(std::u16string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') {
      c += 0x20;
    }
    if (c != static_cast<unsigned char>(prefix[i])) {
      return false;
    }
  }
  return true;
}

bool IsLowerAsciiWord(std::u32string_view token) {
  return std::all_of(token.begin(), token.end(),
                     [](char32_t c) { return c >= U'a' && c <= U'z'; });
}

bool IsWordStart(std::u32string_view text, size_t i) {
  return i == 0 || IsMatchSeparator(text[i - 1]);
}

// Best value of `token` typed as pinyin for a run of Han characters of the
// title: 0.9 or 0.8 (full or abbreviated) at a word start, else 0.75 or 0.6.
double PinyinScore(std::u32string_view title, std::u32string_view token) {
  if (!IsLowerAsciiWord(token)) {
    return 0;
  }
  double best = 0;
  for (size_t i = 0; i < title.size(); ++i) {
    if (!IsCjkIdeograph(title[i])) {
      continue;
    }
    PinyinMatch match = MatchPinyin(title, i, token);
    if (match == PinyinMatch::kNone) {
      continue;
    }
    const bool full = match == PinyinMatch::kFull;
    const bool word_start = IsWordStart(title, i);
    double value = word_start ? (full ? 0.9 : 0.8) : (full ? 0.75 : 0.6);
    best = std::max(best, value);
    if (full && word_start) {
      break;
    }
  }
  return best;
}

double GroupWeight(int32_t group) {
  switch (group) {
    case 0:
      return 1.0;
    case 1:
      return 0.97;
    case 2:
      return 0.92;
    default:
      return 0.8;
  }
}

// The address as it is matched: no scheme, no "www.", no trailing "/".
std::u16string_view MatchedAddress(std::u16string_view address) {
  std::u16string_view stripped = StripUrlPrefix(address);
  if (!stripped.empty() && stripped.back() == u'/') {
    stripped.remove_suffix(1);
  }
  return stripped;
}

// One bit per code point: a text whose mask lacks a bit of a token's mask
// cannot hold the token. Small letters, which most tokens are made of, have
// bits of their own; digits share two, other ASCII four, and the rest
// (Han characters among them) the remaining 32.
uint64_t CharBit(char32_t c) {
  if (c >= U'a' && c <= U'z') {
    return uint64_t{1} << (c - U'a');
  }
  if (c >= U'0' && c <= U'9') {
    return uint64_t{1} << (26 + c % 2);
  }
  if (c < 0x80) {
    return uint64_t{1} << (28 + c % 4);
  }
  return uint64_t{1} << (32 + c % 32);
}

uint64_t CharMask(std::u32string_view text) {
  uint64_t mask = 0;
  for (char32_t c : text) {
    mask |= CharBit(c);
  }
  return mask;
}

// One bit per pair of adjacent code points, hashed: a text whose mask lacks
// a bit of a token's mask cannot hold the token.
uint64_t PairMask(std::u32string_view text) {
  uint64_t mask = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    const uint32_t hash = (static_cast<uint32_t>(text[i - 1]) * 0x9E3779B1u) ^
                          (static_cast<uint32_t>(text[i]) * 0x85EBCA77u);
    mask |= uint64_t{1} << (hash >> 26);
  }
  return mask;
}

// The bits of the code points that start a word after its first.
uint64_t WordStartMask(std::u32string_view text) {
  uint64_t mask = 0;
  for (size_t i = 1; i < text.size(); ++i) {
    if (IsMatchSeparator(text[i - 1])) {
      mask |= CharBit(text[i]);
    }
  }
  return mask;
}

// A small letter, which has a bit of its own in the masks.
bool HasOwnBit(char32_t c) {
  return c >= U'a' && c <= U'z';
}

uint32_t LetterBit(char c) {
  return uint32_t{1} << (c - 'a');
}

// A query token with what lets a row be passed over without a search.
struct MatchToken {
  explicit MatchToken(std::u32string_view token)
      : text(token),
        chars(CharMask(token)),
        pairs(PairMask(token)),
        single(token.size() == 1 && HasOwnBit(token[0])),
        pinyin(token.size() >= 2 && IsLowerAsciiWord(token)) {
    if (pinyin) {
      for (char32_t c : token) {
        letters |= LetterBit(static_cast<char>(c));
      }
    }
  }

  std::u32string_view text;
  uint64_t chars;
  uint64_t pairs;
  // One small letter: the masks tell where it occurs.
  bool single;
  // A lower-case a-z word of two or more letters: the tokens typed as
  // pinyin.
  bool pinyin;
  uint32_t letters = 0;
};

std::vector<MatchToken> MatchTokens(const std::vector<std::u32string>& tokens) {
  return std::vector<MatchToken>(tokens.begin(), tokens.end());
}

// A row's folded title and address; the masks, when known, let tokens that
// cannot match skip the searches (all bits set: always search).
struct MatchRow {
  std::u32string_view title;
  std::u32string_view address;
  uint64_t title_chars = ~uint64_t{0};
  uint64_t address_chars = ~uint64_t{0};
  // Letters that start, and letters that occur in, the readings of the
  // title's Han characters: every pinyin match starts with the one and
  // uses only the other.
  uint32_t reading_initials = ~uint32_t{0};
  uint32_t reading_letters = ~uint32_t{0};
  // The pair masks; all bits set: always search.
  uint64_t title_pairs = ~uint64_t{0};
  uint64_t address_pairs = ~uint64_t{0};
  // With `starts_known`, the word-start masks, so that a single token's
  // score needs no search.
  bool starts_known = false;
  uint64_t title_starts = 0;
  uint64_t address_starts = 0;
  // The first code points when they have bits of their own, else 0.
  char32_t title_first = 0;
  char32_t address_first = 0;
};

// Whether the masks leave room for the token in the text.
bool MayHold(const MatchToken& token, uint64_t chars, uint64_t pairs) {
  return !(token.chars & ~chars) && !(token.pairs & ~pairs);
}

// FindTokenScore of the token in a text, through the masks when they tell.
double TokenScoreIn(const MatchToken& token,
                    const MatchRow& row,
                    std::u32string_view text,
                    uint64_t chars,
                    uint64_t pairs,
                    uint64_t starts,
                    char32_t first,
                    double start,
                    double inner) {
  if (!MayHold(token, chars, pairs)) {
    return 0;
  }
  if (token.single && row.starts_known) {
    // The bit is the letter's own, so the text holds it.
    if (first == token.text[0]) {
      return 1.0;
    }
    return (starts & token.chars) ? start : inner;
  }
  return FindTokenScore(text, token.text, start, inner);
}

void SetReadingMasks(MatchRow& row) {
  row.reading_initials = 0;
  row.reading_letters = 0;
  for (char32_t c : row.title) {
    if (!IsCjkIdeograph(c)) {
      continue;
    }
    for (std::string_view reading : PinyinReadings(c)) {
      row.reading_initials |= LetterBit(reading[0]);
      for (char letter : reading) {
        row.reading_letters |= LetterBit(letter);
      }
    }
  }
}

// Whether the token may be typed as pinyin for some Han characters of the
// row's title.
bool MayMatchPinyin(const MatchToken& token, const MatchRow& row) {
  return token.pinyin && !row.title.empty() &&
         (row.reading_initials & LetterBit(static_cast<char>(token.text[0]))) &&
         !(token.letters & ~row.reading_letters);
}

// MatchScore over a folded row.
std::optional<double> MatchRowScore(const std::vector<MatchToken>& tokens,
                                    const MatchRow& row) {
  if (tokens.empty()) {
    return 1.0;
  }
  // A token that by the masks can match nowhere rejects the row before any
  // search.
  for (const MatchToken& token : tokens) {
    if (!MayHold(token, row.title_chars, row.title_pairs) &&
        !MayHold(token, row.address_chars, row.address_pairs) &&
        !MayMatchPinyin(token, row)) {
      return std::nullopt;
    }
  }
  double sum = 0;
  size_t covered = 0;
  for (const MatchToken& token : tokens) {
    double in_title =
        TokenScoreIn(token, row, row.title, row.title_chars, row.title_pairs,
                     row.title_starts, row.title_first, 0.85, 0.5);
    if (in_title > 0) {
      covered += token.text.size();
    }
    double value = in_title;
    value =
        std::max(value, TokenScoreIn(token, row, row.address, row.address_chars,
                                     row.address_pairs, row.address_starts,
                                     row.address_first, 0.75, 0.4));
    if (value < 0.9 && MayMatchPinyin(token, row)) {
      value = std::max(value, PinyinScore(row.title, token.text));
    }
    if (value <= 0) {
      return std::nullopt;
    }
    sum += value;
  }
  double coverage = 0;
  if (!row.title.empty()) {
    coverage = std::min(1.0, static_cast<double>(covered) /
                                 static_cast<double>(row.title.size()));
  }
  return (sum / static_cast<double>(tokens.size())) *
         (0.9 + (1 - 0.9) * coverage);
}

// The factors of a row's score after its match score, in the order they
// are multiplied.
struct ScoreFactors {
  explicit ScoreFactors(const CommandBarCandidate& candidate) {
    // A prior that is not a number counts as unknown, like a negative one,
    // so that scores stay comparable when sorting.
    const double p =
        candidate.prior >= 0 ? std::min(candidate.prior, 1.0) : 0.5;
    // Recency halves every three days.
    const double recency =
        candidate.age_seconds >= 0
            ? std::exp2(-(candidate.age_seconds / 86400.0) / 3.0)
            : p;
    const double frequency =
        candidate.visits >= 0
            ? std::min(std::log2(static_cast<double>(candidate.visits) + 1) /
                           std::log2(33.0),
                       1.0)
            : p;
    usage = 0.6 + 0.25 * recency + 0.15 * frequency;
    group_weight = GroupWeight(candidate.group);
    preference = candidate.preferred ? 1.0 : 0.95;
  }

  double Score(double match) const {
    return match * usage * group_weight * preference;
  }

  double usage;
  double group_weight;
  double preference;
};

// A scored row on its way to the results.
struct RankEntry {
  size_t index;
  double score;
  bool must_show;
  int32_t group;
  bool preferred;
  // Place among the merged rows: equal scores keep this order.
  size_t order;
  // The merge key's slot to clear afterwards, or -1.
  int32_t key = -1;
};

// Adds `entry` to the rows, or merges it into the row of the same page:
// `*slot` is that row's place, or -1 when the page is new (and is set).
void MergeRow(std::vector<RankEntry>& merged, int32_t* slot, RankEntry entry) {
  if (!slot || *slot < 0) {
    if (slot) {
      *slot = static_cast<int32_t>(merged.size());
    }
    entry.order = merged.size();
    merged.push_back(entry);
    return;
  }
  // The same page seen again: keep the most direct row of it.
  RankEntry& kept = merged[static_cast<size_t>(*slot)];
  bool take;
  if (entry.group != kept.group) {
    take = entry.group < kept.group;
  } else if (entry.preferred != kept.preferred) {
    take = entry.preferred;
  } else {
    take = entry.score > kept.score;
  }
  if (take) {
    kept.index = entry.index;
    kept.group = entry.group;
    kept.preferred = entry.preferred;
  }
  kept.score = std::max(kept.score, entry.score);
  kept.must_show = kept.must_show || entry.must_show;
}

// The best `limit` rows, best first (equal scores in merge order), except
// that rows which must show take the places of the lowest that need not.
std::vector<RankedCandidate> SelectTop(std::vector<RankEntry>& merged,
                                       size_t limit) {
  auto better = [](const RankEntry& a, const RankEntry& b) {
    return a.score > b.score || (a.score == b.score && a.order < b.order);
  };
  std::vector<RankEntry> shown;
  if (merged.size() <= limit) {
    std::sort(merged.begin(), merged.end(), better);
    shown = merged;
  } else {
    std::partial_sort(merged.begin(), merged.begin() + limit, merged.end(),
                      better);
    shown.assign(merged.begin(), merged.begin() + limit);
    std::vector<RankEntry> must_show;
    for (size_t i = limit; i < merged.size(); ++i) {
      if (merged[i].must_show) {
        must_show.push_back(merged[i]);
      }
    }
    std::sort(must_show.begin(), must_show.end(), better);
    for (const RankEntry& entry : must_show) {
      auto lowest =
          std::find_if(shown.rbegin(), shown.rend(),
                       [](const RankEntry& e) { return !e.must_show; });
      if (lowest == shown.rend()) {
        break;
      }
      shown.erase(std::next(lowest).base());
      shown.push_back(entry);
    }
  }
  std::vector<RankedCandidate> result;
  result.reserve(shown.size());
  for (const RankEntry& entry : shown) {
    result.push_back({entry.index, entry.score});
  }
  return result;
}

}  // namespace

bool IsMatchWhitespace(char32_t c) {
  return c == 0x09 || c == 0x0A || c == 0x0D || c == 0x20 || c == 0xA0 ||
         (c >= 0x2000 && c <= 0x200B) || c == 0x3000;
}

bool IsMatchSeparator(char32_t c) {
  if (c < 0x80) {
    return !((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') ||
             (c >= U'a' && c <= U'z'));
  }
  return (c <= 0xBF) || c == 0xD7 || c == 0xF7 ||
         (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
         (c >= 0xFE10 && c <= 0xFE6F) || (c >= 0xFF00 && c <= 0xFF0F) ||
         (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) ||
         (c >= 0xFF5B && c <= 0xFF65);
}

bool IsCjkIdeograph(char32_t c) {
  return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x323AF);
}

namespace {

// NormalizeForMatch of the text, appended to `out`.
void AppendFolded(const char16_t* text, size_t length, std::u32string& out) {
  // Never more code points than units: write in place, then trim.
  size_t n = out.size();
  out.resize(n + length);
  for (size_t i = 0; i < length; ++i) {
    char32_t c = text[i];
    if (c < 0x80) {
      // Most titles and addresses are ASCII.
      out[n++] = c >= U'A' && c <= U'Z' ? c + 0x20 : c;
      continue;
    }
    if (IsHighSurrogate(text[i]) && i + 1 < length &&
        IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) +
          (static_cast<char32_t>(text[i + 1]) - 0xDC00);
      ++i;
    }
    out[n++] = FoldCase(FoldWidth(c));
  }
  out.resize(n);
}

// UrlKey of the address, in place of the contents of `key`.
void SetUrlKey(std::u16string_view url, std::u16string& key) {
  std::u16string_view rest = StripUrlPrefix(url);
  // Fragments that route a single-page application ("#!", "#/") name
  // different pages; any other fragment is a place on the same page.
  bool routed = false;
  for (size_t i = rest.find(u'#'); i != std::u16string_view::npos;
       i = rest.find(u'#', i + 1)) {
    if (i + 1 < rest.size() && (rest[i + 1] == u'!' || rest[i + 1] == u'/')) {
      routed = true;
      break;
    }
  }
  if (!routed) {
    rest = rest.substr(0, rest.find(u'#'));
  }
  if (!rest.empty() && rest.back() == u'/') {
    rest.remove_suffix(1);
  }
  key.assign(rest);
  for (char16_t& c : key) {
    if (c == u'/' || c == u'?' || c == u'#') {
      break;
    }
    if (c >= u'A' && c <= u'Z') {
      c += 0x20;
    }
  }
}

}  // namespace

std::u32string NormalizeForMatch(const char16_t* text, size_t length) {
  std::u32string out;
  AppendFolded(text, length, out);
  return out;
}

std::u32string NormalizeForMatch(std::u16string_view text) {
  return NormalizeForMatch(text.data(), text.size());
}

std::vector<std::u32string> TokenizeQuery(std::u16string_view text) {
  std::u32string folded = NormalizeForMatch(text);
  std::vector<std::u32string> tokens;
  size_t i = 0;
  while (i < folded.size()) {
    while (i < folded.size() && IsMatchWhitespace(folded[i])) {
      ++i;
    }
    size_t begin = i;
    while (i < folded.size() && !IsMatchWhitespace(folded[i])) {
      ++i;
    }
    if (i > begin) {
      tokens.push_back(folded.substr(begin, i - begin));
    }
  }
  return tokens;
}

std::u16string_view TrimMatchWhitespace(std::u16string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsMatchWhitespace(text[begin])) {
    ++begin;
  }
  while (end > begin && IsMatchWhitespace(text[end - 1])) {
    --end;
  }
  return text.substr(begin, end - begin);
}

bool IsCommandQuery(std::u16string_view text) {
  std::u16string_view trimmed = TrimMatchWhitespace(text);
  if (trimmed.empty()) {
    return false;
  }
  char16_t first = trimmed.front();
  return first == u'>' || first == u'》' || first == u'＞';
}

std::u16string_view CommandQueryText(std::u16string_view text) {
  if (!IsCommandQuery(text)) {
    return std::u16string_view();
  }
  return TrimMatchWhitespace(TrimMatchWhitespace(text).substr(1));
}

std::u16string_view StripUrlPrefix(std::u16string_view text) {
  if (StartsWithAsciiNoCase(text, "https://")) {
    text.remove_prefix(8);
  } else if (StartsWithAsciiNoCase(text, "http://")) {
    text.remove_prefix(7);
  }
  if (text.size() >= 5 && StartsWithAsciiNoCase(text, "www.")) {
    text.remove_prefix(4);
  }
  return text;
}

std::u16string UrlKey(std::u16string_view url) {
  std::u16string key;
  SetUrlKey(url, key);
  return key;
}

double FindTokenScore(std::u32string_view text,
                      std::u32string_view token,
                      double start,
                      double inner) {
  if (token.empty()) {
    return 1.0;
  }
  double best = 0;
  for (size_t p = text.find(token); p != std::u32string_view::npos;
       p = text.find(token, p + 1)) {
    double value;
    if (p == 0) {
      value = 1.0;
    } else if (IsMatchSeparator(text[p - 1])) {
      value = start;
    } else if (IsCjkIdeograph(text[p - 1]) && IsCjkIdeograph(text[p])) {
      value = std::max(inner, 0.7);
    } else {
      value = inner;
    }
    best = std::max(best, value);
    if (best >= 1.0) {
      break;
    }
  }
  return best;
}

std::optional<double> MatchScore(const std::vector<std::u32string>& tokens,
                                 std::u16string_view title,
                                 std::u16string_view address) {
  if (tokens.empty()) {
    return 1.0;
  }
  const std::u32string folded_title = NormalizeForMatch(title);
  const std::u32string folded_address =
      NormalizeForMatch(MatchedAddress(address));
  return MatchRowScore(MatchTokens(tokens), {folded_title, folded_address});
}

namespace {

// A candidate's texts as given are kept only to tell whether a later
// candidate is the same row and to make merge keys again: ASCII text one byte
// per unit, other text two, and an address that matching reads as it stands
// after one of these starts not at all (its folded text is the same).
constexpr std::u16string_view kPlainUrlStarts[] = {
    u"", u"http://", u"https://", u"www.", u"http://www.", u"https://www."};
constexpr uint8_t kUrlKeptAsGiven = 0xff;

bool IsAsciiText(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char16_t c) { return c < 0x80; });
}

// ASCII without capitals: NormalizeForMatch leaves it as it is.
bool FoldsToItself(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) {
    return c < 0x80 && !(c >= u'A' && c <= u'Z');
  });
}

// The index in kPlainUrlStarts of the start that matching strips from
// `url`, when the rest folds to itself; kUrlKeptAsGiven otherwise.
uint8_t PlainUrlStart(std::u16string_view url) {
  const std::u16string_view address = MatchedAddress(url);
  if (!FoldsToItself(address)) {
    return kUrlKeptAsGiven;
  }
  const std::u16string_view start =
      url.substr(0, static_cast<size_t>(address.data() - url.data()));
  for (size_t i = 0; i < std::size(kPlainUrlStarts); ++i) {
    if (start == kPlainUrlStarts[i]) {
      return static_cast<uint8_t>(i);
    }
  }
  return kUrlKeptAsGiven;
}

size_t SourceSize(size_t units, bool ascii) {
  return ascii ? units : units * sizeof(char16_t);
}

void AppendSource(std::u16string_view text, bool ascii, std::string& bytes) {
  if (ascii) {
    for (char16_t c : text) {
      bytes.push_back(static_cast<char>(c));
    }
  } else {
    bytes.append(reinterpret_cast<const char*>(text.data()),
                 text.size() * sizeof(char16_t));
  }
}

bool IsSameSource(std::string_view bytes,
                  bool ascii,
                  std::u16string_view text) {
  if (!ascii) {
    return bytes.size() == text.size() * sizeof(char16_t) &&
           (text.empty() ||
            std::memcmp(bytes.data(), text.data(), bytes.size()) == 0);
  }
  if (bytes.size() != text.size()) {
    return false;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != static_cast<unsigned char>(bytes[i])) {
      return false;
    }
  }
  return true;
}

std::u16string SourceText(std::string_view bytes, bool ascii) {
  if (!ascii) {
    std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(text.data(), bytes.data(), bytes.size());
    return text;
  }
  return std::u16string(bytes.begin(), bytes.end());
}

}  // namespace

struct CandidateRanker::Prepared {
  // What scoring a matched row reads comes first.
  ScoreFactors factors;
  double fixed_score;
  // Index into row_of_key_, or -1 for a row that never merges.
  int32_t key;
  int32_t group;
  bool preferred;
  bool must_show;
  bool keep_unmatched;
  // This row is the first with its key, which goes with it.
  bool first_with_key;
  // The folded title and address: ranges of folded_text_, the title first.
  uint32_t text_start;
  uint32_t title_size;
  uint32_t address_size;
  // The title and address as given, their lengths in units: from
  // source_start in source_bytes_, the title, then the address unless it is
  // the folded address after kPlainUrlStarts[url_start] (and a "/" when
  // `url_slash`).
  uint32_t source_start;
  uint32_t source_title_size;
  uint32_t source_url_size;
  bool title_ascii;
  bool url_ascii;
  uint8_t url_start;
  bool url_slash;
  // What `factors` was worked out from, besides the group and preference.
  double age_seconds;
  int32_t visits;
  double prior;
};

// How a row that the query does not match is kept.
enum FilterFlags : uint8_t {
  // Scored by its fixed score whatever the query.
  kFilterFixed = 1,
  // Scored as a weak match when unmatched.
  kFilterKeepUnmatched = 2,
  // Kept in the pool unmatched: pinyin may match a longer query.
  kFilterHasHan = 4,
};

struct CandidateRanker::Filter {
  // The masks of MatchRow.
  uint64_t title_chars;
  uint64_t address_chars;
  uint64_t title_pairs;
  uint64_t address_pairs;
  uint64_t title_starts;
  uint64_t address_starts;
  uint32_t reading_initials;
  uint32_t reading_letters;
  // The folded texts in folded_text_, as in Prepared.
  uint32_t text_start;
  uint32_t title_size;
  uint32_t address_size;
  // As in MatchRow.
  char16_t title_first;
  char16_t address_first;
  uint8_t flags;
};

namespace {

// The first code point of a folded text when it has a mask bit of its own.
char16_t FirstWithOwnBit(std::u32string_view text) {
  return !text.empty() && HasOwnBit(text[0]) ? static_cast<char16_t>(text[0])
                                             : 0;
}

uint8_t FilterFlagsOf(const CommandBarCandidate& candidate, bool has_han) {
  return (candidate.fixed_score >= 0 ? kFilterFixed : 0) |
         (candidate.keep_unmatched ? kFilterKeepUnmatched : 0) |
         (has_han ? kFilterHasHan : 0);
}

// Whether some token, by the masks of a row's filter, can match neither
// the title, the address nor the title's pinyin.
template <typename RowFilter>
bool RuledOut(const std::vector<MatchToken>& tokens, const RowFilter& filter) {
  for (const MatchToken& token : tokens) {
    if (!MayHold(token, filter.title_chars, filter.title_pairs) &&
        !MayHold(token, filter.address_chars, filter.address_pairs) &&
        !(token.pinyin &&
          (filter.reading_initials &
           LetterBit(static_cast<char>(token.text[0]))) &&
          !(token.letters & ~filter.reading_letters))) {
      return true;
    }
  }
  return false;
}

}  // namespace

// What pool_matches_ holds for a row the query did not match: one scored
// all the same (fixed score, or kept unmatched), or one only kept for a
// longer query.
constexpr double kScoredUnmatched = -2;
constexpr double kPooledUnmatched = -1;

// The slots of the merge key table that hold no id.
constexpr int32_t kEmptyKeySlot = -1;
constexpr int32_t kErasedKeySlot = -2;

struct CandidateRanker::Buffers {
  std::vector<RankEntry> merged;
  // The pool before the last, cleared.
  std::vector<uint32_t> pool;
  std::vector<double> matches;
};

CandidateRanker::CandidateRanker() : buffers_(std::make_unique<Buffers>()) {}

CandidateRanker::CandidateRanker(
    const std::vector<CommandBarCandidate>& candidates)
    : CandidateRanker() {
  SetCandidates(candidates);
}

CandidateRanker::~CandidateRanker() = default;

void CandidateRanker::SetCandidates(
    const std::vector<CommandBarCandidate>& candidates) {
  Clear();
  UpdateCandidates(candidates);
  ForgetPreviousQuery();
}

void CandidateRanker::Clear() {
  // Swapped out, so that the memory goes too.
  std::vector<Prepared>().swap(prepared_);
  std::vector<Filter>().swap(filters_);
  std::u32string().swap(folded_text_);
  std::string().swap(source_bytes_);
  std::vector<int32_t>().swap(key_slots_);
  key_slots_taken_ = 0;
  std::vector<size_t>().swap(key_hashes_);
  std::vector<uint32_t>().swap(first_row_of_key_);
  std::vector<int32_t>().swap(row_of_key_);
  ForgetPreviousQuery();
  std::vector<uint32_t>().swap(pool_);
  std::vector<double>().swap(pool_matches_);
  *buffers_ = Buffers();
}

bool CandidateRanker::IsSameRow(const Prepared& row,
                                const CommandBarCandidate& candidate) const {
  if (row.group != candidate.group ||
      candidate.title.size() != row.source_title_size ||
      candidate.url.size() != row.source_url_size) {
    return false;
  }
  const std::string_view source =
      std::string_view(source_bytes_).substr(row.source_start);
  const size_t title_size = SourceSize(row.source_title_size, row.title_ascii);
  if (!IsSameSource(source.substr(0, title_size), row.title_ascii,
                    candidate.title)) {
    return false;
  }
  if (row.url_start == kUrlKeptAsGiven) {
    return IsSameSource(
        source.substr(title_size,
                      SourceSize(row.source_url_size, row.url_ascii)),
        row.url_ascii, candidate.url);
  }
  const std::u16string_view url = candidate.url;
  const std::u16string_view start = kPlainUrlStarts[row.url_start];
  const std::u32string_view address =
      std::u32string_view(folded_text_)
          .substr(row.text_start + row.title_size, row.address_size);
  if (!url.starts_with(start) ||
      (row.url_slash && (url.empty() || url.back() != u'/'))) {
    return false;
  }
  for (size_t i = 0; i < address.size(); ++i) {
    if (url[start.size() + i] != address[i]) {
      return false;
    }
  }
  return true;
}

bool CandidateRanker::RefreshRow(size_t index,
                                 const CommandBarCandidate& candidate) {
  Prepared& row = prepared_[index];
  Filter& filter = filters_[index];
  filter.flags = FilterFlagsOf(candidate, filter.flags & kFilterHasHan);
  const bool same_pool = row.keep_unmatched == candidate.keep_unmatched &&
                         (row.fixed_score >= 0) == (candidate.fixed_score >= 0);
  if (row.preferred != candidate.preferred ||
      row.age_seconds != candidate.age_seconds ||
      row.visits != candidate.visits || row.prior != candidate.prior) {
    row.factors = ScoreFactors(candidate);
  }
  row.preferred = candidate.preferred;
  row.must_show = candidate.must_show;
  row.keep_unmatched = candidate.keep_unmatched;
  row.fixed_score = candidate.fixed_score;
  row.age_seconds = candidate.age_seconds;
  row.visits = candidate.visits;
  row.prior = candidate.prior;
  return same_pool;
}

std::u16string CandidateRanker::UrlOfRow(const Prepared& row) const {
  if (row.url_start == kUrlKeptAsGiven) {
    return SourceText(
        std::string_view(source_bytes_)
            .substr(row.source_start +
                        SourceSize(row.source_title_size, row.title_ascii),
                    SourceSize(row.source_url_size, row.url_ascii)),
        row.url_ascii);
  }
  std::u16string url(kPlainUrlStarts[row.url_start]);
  const std::u32string_view address =
      std::u32string_view(folded_text_)
          .substr(row.text_start + row.title_size, row.address_size);
  for (char32_t c : address) {
    url.push_back(static_cast<char16_t>(c));
  }
  if (row.url_slash) {
    url.push_back(u'/');
  }
  return url;
}

std::u16string CandidateRanker::UrlKeyOfRow(uint32_t index) const {
  return UrlKey(UrlOfRow(prepared_[index]));
}

int32_t CandidateRanker::FindKeyId(size_t hash,
                                   std::u16string_view url_key) const {
  if (key_slots_.empty()) {
    return -1;
  }
  const size_t mask = key_slots_.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const int32_t id = key_slots_[slot];
    if (id == kEmptyKeySlot) {
      return -1;
    }
    if (id >= 0 && key_hashes_[static_cast<size_t>(id)] == hash &&
        UrlKeyOfRow(first_row_of_key_[static_cast<size_t>(id)]) == url_key) {
      return id;
    }
  }
}

void CandidateRanker::InsertKeyId(int32_t id) {
  if ((key_slots_taken_ + 1) * 2 > key_slots_.size()) {
    // Rebuilt at least twice as large as the ids it holds, without the
    // slots of ids taken out.
    std::vector<int32_t> old;
    old.swap(key_slots_);
    size_t held = 1;
    for (int32_t old_id : old) {
      held += old_id >= 0;
    }
    size_t size = 16;
    while (size < held * 4) {
      size *= 2;
    }
    key_slots_.assign(size, kEmptyKeySlot);
    key_slots_taken_ = 0;
    for (int32_t old_id : old) {
      if (old_id >= 0) {
        InsertKeyId(old_id);
      }
    }
  }
  const size_t mask = key_slots_.size() - 1;
  size_t slot = key_hashes_[static_cast<size_t>(id)] & mask;
  while (key_slots_[slot] != kEmptyKeySlot) {
    slot = (slot + 1) & mask;
  }
  key_slots_[slot] = id;
  ++key_slots_taken_;
}

void CandidateRanker::EraseKeyId(int32_t id) {
  const size_t mask = key_slots_.size() - 1;
  for (size_t slot = key_hashes_[static_cast<size_t>(id)] & mask;
       key_slots_[slot] != kEmptyKeySlot; slot = (slot + 1) & mask) {
    if (key_slots_[slot] == id) {
      key_slots_[slot] = kErasedKeySlot;
      return;
    }
  }
}

void CandidateRanker::AddRow(const CommandBarCandidate& candidate) {
  const size_t text_start = folded_text_.size();
  AppendFolded(candidate.title.data(), candidate.title.size(), folded_text_);
  const size_t title_size = folded_text_.size() - text_start;
  const std::u16string_view matched_address = MatchedAddress(candidate.url);
  AppendFolded(matched_address.data(), matched_address.size(), folded_text_);
  const std::u32string_view title =
      std::u32string_view(folded_text_).substr(text_start, title_size);
  const std::u32string_view address =
      std::u32string_view(folded_text_).substr(text_start + title_size);
  const size_t source_start = source_bytes_.size();
  const bool title_ascii = IsAsciiText(candidate.title);
  AppendSource(candidate.title, title_ascii, source_bytes_);
  const uint8_t url_start = PlainUrlStart(candidate.url);
  const bool url_ascii =
      url_start == kUrlKeptAsGiven && IsAsciiText(candidate.url);
  if (url_start == kUrlKeptAsGiven) {
    AppendSource(candidate.url, url_ascii, source_bytes_);
  }
  const bool url_slash =
      url_start != kUrlKeptAsGiven &&
      kPlainUrlStarts[url_start].size() + address.size() < candidate.url.size();
  MatchRow masks{title, address, CharMask(title), CharMask(address)};
  SetReadingMasks(masks);
  int32_t key = -1;
  bool first_with_key = false;
  if (candidate.group != 6) {
    std::u16string& url_key = url_key_buffer_;
    SetUrlKey(candidate.url, url_key);
    if (!url_key.empty()) {
      const size_t hash = std::hash<std::u16string>()(url_key);
      key = FindKeyId(hash, url_key);
      if (key < 0) {
        key = static_cast<int32_t>(first_row_of_key_.size());
        first_row_of_key_.push_back(static_cast<uint32_t>(prepared_.size()));
        key_hashes_.push_back(hash);
        InsertKeyId(key);
        first_with_key = true;
      }
    }
  }
  const bool has_han = std::any_of(
      title.begin(), title.end(), [](char32_t c) { return IsCjkIdeograph(c); });
  filters_.push_back(
      {masks.title_chars, masks.address_chars, PairMask(title),
       PairMask(address), WordStartMask(title), WordStartMask(address),
       masks.reading_initials, masks.reading_letters,
       static_cast<uint32_t>(text_start), static_cast<uint32_t>(title.size()),
       static_cast<uint32_t>(address.size()), FirstWithOwnBit(title),
       FirstWithOwnBit(address), FilterFlagsOf(candidate, has_han)});
  prepared_.push_back({ScoreFactors(candidate),
                       candidate.fixed_score,
                       key,
                       candidate.group,
                       candidate.preferred,
                       candidate.must_show,
                       candidate.keep_unmatched,
                       first_with_key,
                       static_cast<uint32_t>(text_start),
                       static_cast<uint32_t>(title.size()),
                       static_cast<uint32_t>(address.size()),
                       static_cast<uint32_t>(source_start),
                       static_cast<uint32_t>(candidate.title.size()),
                       static_cast<uint32_t>(candidate.url.size()),
                       title_ascii,
                       url_ascii,
                       url_start,
                       url_slash,
                       candidate.age_seconds,
                       candidate.visits,
                       candidate.prior});
}

CandidateRanker::UnchangedRange::UnchangedRange() = default;
CandidateRanker::UnchangedRange::UnchangedRange(const UnchangedRange&) =
    default;
CandidateRanker::UnchangedRange& CandidateRanker::UnchangedRange::operator=(
    const UnchangedRange&) = default;
CandidateRanker::UnchangedRange::~UnchangedRange() = default;

void CandidateRanker::UpdateCandidates(
    const std::vector<CommandBarCandidate>& candidates) {
  UpdateCandidates(candidates, UnchangedRange());
}

bool CandidateRanker::IsUnchangedRow(const Prepared& row,
                                     const CommandBarCandidate& candidate) {
  return row.preferred == candidate.preferred &&
         row.must_show == candidate.must_show &&
         row.keep_unmatched == candidate.keep_unmatched &&
         row.fixed_score == candidate.fixed_score &&
         row.age_seconds == candidate.age_seconds &&
         row.visits == candidate.visits && row.prior == candidate.prior;
}

void CandidateRanker::UpdateCandidates(
    const std::vector<CommandBarCandidate>& candidates,
    const UnchangedRange& unchanged) {
  const size_t comparable = std::min(prepared_.size(), candidates.size());
  const bool use_unchanged =
      unchanged.begin < unchanged.end && unchanged.end <= comparable;
  bool pool_valid = has_previous_;
  size_t kept = 0;
  while (kept < comparable) {
    if (use_unchanged && kept == unchanged.begin) {
#if !defined(NDEBUG)
      // The caller's word is checked where checks are cheap enough.
      for (size_t i = unchanged.begin; i < unchanged.end; ++i) {
        CHECK(IsSameRow(prepared_[i], candidates[i]));
        CHECK(IsUnchangedRow(prepared_[i], candidates[i]) ||
              std::find(unchanged.refreshed.begin(), unchanged.refreshed.end(),
                        i) != unchanged.refreshed.end());
      }
#endif
      for (uint32_t i : unchanged.refreshed) {
        if (i >= unchanged.begin && i < unchanged.end) {
          pool_valid &= RefreshRow(i, candidates[i]);
        }
      }
      kept = unchanged.end;
      continue;
    }
    if (!IsSameRow(prepared_[kept], candidates[kept])) {
      break;
    }
    pool_valid &= RefreshRow(kept, candidates[kept]);
    ++kept;
  }

  // The rows from `kept` on are worked out again.
  if (kept == 0) {
    std::fill(key_slots_.begin(), key_slots_.end(), kEmptyKeySlot);
    key_slots_taken_ = 0;
    first_row_of_key_.clear();
    key_hashes_.clear();
  } else {
    for (size_t i = kept; i < prepared_.size(); ++i) {
      if (prepared_[i].first_with_key) {
        EraseKeyId(prepared_[i].key);
      }
    }
  }
  if (kept < prepared_.size()) {
    folded_text_.resize(prepared_[kept].text_start);
    source_bytes_.resize(prepared_[kept].source_start);
    prepared_.erase(prepared_.begin() + static_cast<ptrdiff_t>(kept),
                    prepared_.end());
    filters_.erase(filters_.begin() + static_cast<ptrdiff_t>(kept),
                   filters_.end());
  }
  // Folding never makes a text longer.
  size_t text_size = 0;
  for (size_t i = kept; i < candidates.size(); ++i) {
    text_size += candidates[i].title.size() + candidates[i].url.size();
  }
  folded_text_.reserve(folded_text_.size() + text_size);
  source_bytes_.reserve(source_bytes_.size() + text_size);
  prepared_.reserve(candidates.size());
  filters_.reserve(candidates.size());
  for (size_t i = kept; i < candidates.size(); ++i) {
    AddRow(candidates[i]);
  }
  row_of_key_.assign(first_row_of_key_.size(), -1);

  if (!pool_valid) {
    ForgetPreviousQuery();
    return;
  }
  // The rows worked out again are considered whole by the next query.
  const auto pooled_end =
      std::lower_bound(pool_.begin(), pool_.end(), static_cast<uint32_t>(kept));
  pool_matches_.resize(static_cast<size_t>(pooled_end - pool_.begin()));
  pool_.erase(pooled_end, pool_.end());
  unpooled_from_ = std::min(unpooled_from_, kept);
}

void CandidateRanker::ForgetPreviousQuery() {
  has_previous_ = false;
  previous_tokens_.clear();
  pool_.clear();
  pool_matches_.clear();
  unpooled_from_ = 0;
}

bool CandidateRanker::NarrowsPreviousQuery(
    const std::vector<std::u32string>& tokens) const {
  if (!has_previous_ || tokens.size() < previous_tokens_.size()) {
    return false;
  }
  // A row that holds each new token holds each old one inside it.
  for (size_t i = 0; i < previous_tokens_.size(); ++i) {
    if (tokens[i].find(previous_tokens_[i]) == std::u32string::npos) {
      return false;
    }
  }
  return true;
}

std::vector<RankedCandidate> CandidateRanker::Rank(std::u16string_view query,
                                                   size_t limit) {
  std::vector<std::u32string> tokens = TokenizeQuery(query);
  const std::vector<MatchToken> match_tokens = MatchTokens(tokens);
  const bool narrow = NarrowsPreviousQuery(tokens);
  // The same tokens match the pooled rows as they did.
  const bool same_tokens = narrow && tokens == previous_tokens_;
  std::vector<uint32_t>& next_pool = buffers_->pool;
  std::vector<double>& next_matches = buffers_->matches;
  next_pool.clear();
  next_matches.clear();
  const size_t most = narrow
                          ? pool_.size() + (prepared_.size() - unpooled_from_)
                          : prepared_.size();
  next_pool.reserve(most);
  next_matches.reserve(most);

  std::vector<RankEntry>& merged = buffers_->merged;
  merged.clear();
  // Scores the row at `i` from its match score (negative: unmatched) and
  // the flags of its filter, and keeps it for a query that adds to this
  // one.
  auto take = [&](uint32_t i, double match, uint8_t flags) {
    if (match < 0 && !flags) {
      return;
    }
    const bool scored =
        match >= 0 || (flags & (kFilterFixed | kFilterKeepUnmatched));
    next_pool.push_back(i);
    next_matches.push_back(match >= 0 ? match
                           : scored   ? kScoredUnmatched
                                      : kPooledUnmatched);
    if (!scored) {
      return;
    }
    const Prepared& row = prepared_[i];
    const double score = row.fixed_score >= 0
                             ? row.fixed_score
                             : row.factors.Score(match >= 0 ? match : 0.45);
    MergeRow(merged,
             row.key < 0 ? nullptr : &row_of_key_[static_cast<size_t>(row.key)],
             {i, score, row.must_show, row.group, row.preferred, 0, row.key});
  };
  auto consider = [&](uint32_t i) {
    const Filter& filter = filters_[i];
    double match = -1;
    if (!(filter.flags & kFilterFixed) && !RuledOut(match_tokens, filter)) {
      const std::u32string_view text =
          std::u32string_view(folded_text_).substr(filter.text_start);
      match =
          MatchRowScore(match_tokens,
                        {text.substr(0, filter.title_size),
                         text.substr(filter.title_size, filter.address_size),
                         filter.title_chars, filter.address_chars,
                         filter.reading_initials, filter.reading_letters,
                         filter.title_pairs, filter.address_pairs, true,
                         filter.title_starts, filter.address_starts,
                         filter.title_first, filter.address_first})
              .value_or(-1);
    }
    take(i, match, filter.flags);
  };
  // Rows ahead in the pool are fetched while the current one is scored.
  constexpr size_t kAhead = 8;
  if (same_tokens) {
    for (size_t j = 0; j < pool_.size(); ++j) {
      if (j + kAhead < pool_.size()) {
        __builtin_prefetch(&prepared_[pool_[j + kAhead]]);
      }
      const double match = pool_matches_[j];
      // The flags that the kept value stands for.
      take(pool_[j], match,
           match >= 0                  ? 0
           : match == kScoredUnmatched ? kFilterKeepUnmatched
                                       : kFilterHasHan);
    }
    for (size_t i = unpooled_from_; i < prepared_.size(); ++i) {
      consider(static_cast<uint32_t>(i));
    }
  } else if (narrow) {
    for (size_t j = 0; j < pool_.size(); ++j) {
      if (j + kAhead < pool_.size()) {
        __builtin_prefetch(&filters_[pool_[j + kAhead]]);
      }
      consider(pool_[j]);
    }
    for (size_t i = unpooled_from_; i < prepared_.size(); ++i) {
      consider(static_cast<uint32_t>(i));
    }
  } else {
    for (uint32_t i = 0; i < prepared_.size(); ++i) {
      if (i + kAhead < prepared_.size()) {
        __builtin_prefetch(&prepared_[i + kAhead]);
      }
      consider(i);
    }
  }
  for (const RankEntry& entry : merged) {
    if (entry.key >= 0) {
      row_of_key_[static_cast<size_t>(entry.key)] = -1;
    }
  }
  has_previous_ = true;
  previous_tokens_ = std::move(tokens);
  std::swap(pool_, next_pool);
  std::swap(pool_matches_, next_matches);
  unpooled_from_ = prepared_.size();
  return SelectTop(merged, limit);
}

std::vector<RankedCandidate> RankCandidates(
    std::u16string_view query,
    const std::vector<CommandBarCandidate>& candidates,
    size_t limit) {
  // One query: rows are folded as they are scored, and only the rows that
  // match get a merge key.
  const std::vector<std::u32string> tokens = TokenizeQuery(query);
  const std::vector<MatchToken> match_tokens = MatchTokens(tokens);
  std::vector<RankEntry> merged;
  std::unordered_map<std::u16string, int32_t> row_of_key;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const CommandBarCandidate& candidate = candidates[i];
    double score;
    if (candidate.fixed_score >= 0) {
      score = candidate.fixed_score;
    } else {
      std::optional<double> match = 1.0;
      if (!match_tokens.empty()) {
        const std::u32string title = NormalizeForMatch(candidate.title);
        const std::u32string address =
            NormalizeForMatch(MatchedAddress(candidate.url));
        match = MatchRowScore(match_tokens, {title, address});
      }
      if (!match && !candidate.keep_unmatched) {
        continue;
      }
      score = ScoreFactors(candidate).Score(match.value_or(0.45));
    }
    std::u16string key =
        candidate.group == 6 ? std::u16string() : UrlKey(candidate.url);
    MergeRow(merged,
             key.empty()
                 ? nullptr
                 : &row_of_key.try_emplace(std::move(key), -1).first->second,
             {i, score, candidate.must_show, candidate.group,
              candidate.preferred, 0});
  }
  return SelectTop(merged, limit);
}

std::vector<RankedCandidate> ScoreItems(
    std::u16string_view query,
    const std::vector<std::vector<std::u16string>>& items) {
  const std::vector<std::u32string> tokens = TokenizeQuery(query);
  const std::vector<MatchToken> match_tokens = MatchTokens(tokens);
  std::vector<RankedCandidate> scored;
  for (size_t i = 0; i < items.size(); ++i) {
    std::optional<double> best;
    for (const std::u16string& text : items[i]) {
      const std::u32string folded = NormalizeForMatch(text);
      std::optional<double> score = MatchRowScore(match_tokens, {folded, {}});
      if (score && (!best || *score > *best)) {
        best = score;
      }
    }
    if (best) {
      scored.push_back({i, *best});
    }
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const RankedCandidate& a, const RankedCandidate& b) {
                     return a.score > b.score;
                   });
  return scored;
}

std::vector<size_t> RankItems(
    std::u16string_view query,
    const std::vector<std::vector<std::u16string>>& items) {
  std::vector<size_t> indices;
  for (const RankedCandidate& item : ScoreItems(query, items)) {
    indices.push_back(item.index);
  }
  return indices;
}

std::vector<size_t> TopCommandMatches(
    std::u16string_view query,
    const std::vector<std::vector<std::u16string>>& items) {
  size_t length = 0;
  for (const std::u32string& token : TokenizeQuery(query)) {
    length += token.size();
  }
  if (length < 2 || IsCommandQuery(query)) {
    return {};
  }
  std::vector<size_t> indices = RankItems(query, items);
  if (indices.size() > 2) {
    indices.resize(2);
  }
  return indices;
}

}  // namespace halvex
