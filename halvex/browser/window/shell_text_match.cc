#include "halvex/browser/window/shell_text_match.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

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

struct RankEntry {
  size_t index;
  double score;
  bool must_show;
  int32_t group;
  bool preferred;
};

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

std::u32string NormalizeForMatch(const char16_t* text, size_t length) {
  // Never more code points than units: write in place, then trim.
  std::u32string out(length, U'\0');
  size_t n = 0;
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
  std::u16string key(rest);
  for (char16_t& c : key) {
    if (c == u'/' || c == u'?' || c == u'#') {
      break;
    }
    if (c >= u'A' && c <= u'Z') {
      c += 0x20;
    }
  }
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
  std::u16string_view stripped = StripUrlPrefix(address);
  if (!stripped.empty() && stripped.back() == u'/') {
    stripped.remove_suffix(1);
  }
  const std::u32string folded_address = NormalizeForMatch(stripped);

  double sum = 0;
  size_t covered = 0;
  for (const std::u32string& token : tokens) {
    double in_title = FindTokenScore(folded_title, token, 0.85, 0.5);
    if (in_title > 0) {
      covered += token.size();
    }
    double value =
        std::max(in_title, FindTokenScore(folded_address, token, 0.75, 0.4));
    if (value < 0.9 && token.size() >= 2 && !folded_title.empty()) {
      value = std::max(value, PinyinScore(folded_title, token));
    }
    if (value <= 0) {
      return std::nullopt;
    }
    sum += value;
  }
  double coverage = 0;
  if (!folded_title.empty()) {
    coverage = std::min(1.0, static_cast<double>(covered) /
                                 static_cast<double>(folded_title.size()));
  }
  return (sum / static_cast<double>(tokens.size())) *
         (0.9 + (1 - 0.9) * coverage);
}

std::vector<RankedCandidate> RankCandidates(
    std::u16string_view query,
    const std::vector<CommandBarCandidate>& candidates,
    size_t limit) {
  const std::vector<std::u32string> tokens = TokenizeQuery(query);

  std::vector<RankEntry> merged;
  std::unordered_map<std::u16string, size_t> position_of_key;
  for (size_t i = 0; i < candidates.size(); ++i) {
    const CommandBarCandidate& candidate = candidates[i];
    double score;
    if (candidate.fixed_score >= 0) {
      score = candidate.fixed_score;
    } else {
      std::optional<double> match =
          MatchScore(tokens, candidate.title, candidate.url);
      if (!match && !candidate.keep_unmatched) {
        continue;
      }
      double m = match.value_or(0.45);
      // A prior that is not a number counts as unknown, like a negative one,
      // so that scores stay comparable when sorting.
      double p = candidate.prior >= 0 ? std::min(candidate.prior, 1.0) : 0.5;
      // Recency halves every three days.
      double recency = candidate.age_seconds >= 0
                           ? std::exp2(-(candidate.age_seconds / 86400.0) / 3.0)
                           : p;
      double frequency =
          candidate.visits >= 0
              ? std::min(std::log2(static_cast<double>(candidate.visits) + 1) /
                             std::log2(33.0),
                         1.0)
              : p;
      score = m * (0.6 + 0.25 * recency + 0.15 * frequency) *
              GroupWeight(candidate.group) * (candidate.preferred ? 1.0 : 0.95);
    }
    RankEntry entry{i, score, candidate.must_show, candidate.group,
                    candidate.preferred};

    std::u16string key =
        candidate.group == 6 ? std::u16string() : UrlKey(candidate.url);
    if (key.empty()) {
      merged.push_back(entry);
      continue;
    }
    auto [it, inserted] = position_of_key.emplace(key, merged.size());
    if (inserted) {
      merged.push_back(entry);
      continue;
    }
    // The same page seen again: keep the most direct row of it.
    RankEntry& kept = merged[it->second];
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

  std::stable_sort(
      merged.begin(), merged.end(),
      [](const RankEntry& a, const RankEntry& b) { return a.score > b.score; });

  if (merged.size() > limit) {
    std::vector<RankEntry> kept(merged.begin(), merged.begin() + limit);
    for (size_t i = limit; i < merged.size(); ++i) {
      if (!merged[i].must_show) {
        continue;
      }
      auto lowest =
          std::find_if(kept.rbegin(), kept.rend(),
                       [](const RankEntry& e) { return !e.must_show; });
      if (lowest == kept.rend()) {
        break;
      }
      kept.erase(std::next(lowest).base());
      kept.push_back(merged[i]);
    }
    merged = std::move(kept);
  }

  std::vector<RankedCandidate> result;
  result.reserve(merged.size());
  for (const RankEntry& entry : merged) {
    result.push_back({entry.index, entry.score});
  }
  return result;
}

std::vector<RankedCandidate> ScoreItems(
    std::u16string_view query,
    const std::vector<std::vector<std::u16string>>& items) {
  const std::vector<std::u32string> tokens = TokenizeQuery(query);
  std::vector<RankedCandidate> scored;
  for (size_t i = 0; i < items.size(); ++i) {
    std::optional<double> best;
    for (const std::u16string& text : items[i]) {
      std::optional<double> score = MatchScore(tokens, text, u"");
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
