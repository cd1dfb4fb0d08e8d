#include "halvex/browser/window/shell_pinyin.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "base/no_destructor.h"

namespace halvex {

namespace {

constexpr size_t kMaxPinyinDepth = 25;
constexpr char32_t kFirstIndexed = 0x3400;
constexpr char32_t kLastIndexed = 0x9FFF;

// A flat array of (character, syllable number) pairs, sorted by character and
// then by syllable number, so the readings of a character are one run; and
// where each indexed character's run starts, so that finding it is one look.
class PinyinIndex {
 public:
  PinyinIndex() {
    std::vector<std::array<uint16_t, 2>> pairs;
    for (size_t s = 0; s < kPinyinSyllableCount; ++s) {
      for (char16_t c : kPinyinSyllables[s].characters) {
        pairs.push_back({static_cast<uint16_t>(c), static_cast<uint16_t>(s)});
      }
    }
    std::sort(pairs.begin(), pairs.end());
    flat_.reserve(pairs.size() * 2);
    run_starts_.reserve(kLastIndexed - kFirstIndexed + 2);
    for (const auto& pair : pairs) {
      // Characters outside the range are never looked up.
      if (pair[0] < kFirstIndexed || pair[0] > kLastIndexed) {
        continue;
      }
      while (run_starts_.size() <= size_t{pair[0]} - kFirstIndexed) {
        run_starts_.push_back(static_cast<uint32_t>(flat_.size() / 2));
      }
      flat_.push_back(pair[0]);
      flat_.push_back(pair[1]);
    }
    while (run_starts_.size() < kLastIndexed - kFirstIndexed + 2) {
      run_starts_.push_back(static_cast<uint32_t>(flat_.size() / 2));
    }
  }

  // `c` is within the indexed range.
  PinyinReadingList Find(char16_t c) const {
    const size_t slot = c - kFirstIndexed;
    const uint32_t begin = run_starts_[slot];
    return PinyinReadingList(flat_.data() + 2 * begin,
                             run_starts_[slot + 1] - begin);
  }

 private:
  std::vector<uint16_t> flat_;
  // For each character from kFirstIndexed, the first pair of its run; one
  // more at the end.
  std::vector<uint32_t> run_starts_;
};

const PinyinIndex& GetPinyinIndex() {
  static const base::NoDestructor<PinyinIndex> index;
  return *index;
}

bool IsLowerAsciiLetters(std::u32string_view token) {
  return std::all_of(token.begin(), token.end(),
                     [](char32_t c) { return c >= U'a' && c <= U'z'; });
}

bool StartsWith(std::u32string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) {
    return false;
  }
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (text[i] != static_cast<unsigned char>(prefix[i])) {
      return false;
    }
  }
  return true;
}

// Depth-first search over the characters from `start`. The outcome of a
// state depends only on the character position and on how much of the token
// is left, so each state is explored once: a title of repeated characters and
// a token that fails late would otherwise take exponential time.
class PinyinSearch {
 public:
  // Fewest abbreviated characters of any match (at most 25); kNoMatch when
  // none.
  static constexpr int kNoMatch = std::numeric_limits<int8_t>::max();

  PinyinSearch(std::u32string_view text,
               size_t start,
               std::u32string_view token)
      : text_(text), start_(start), token_(token) {
    const size_t depth = std::min(
        kMaxPinyinDepth, text.size() > start ? text.size() - start : 0);
    const size_t states = depth * (token.size() + 1);
    if (states <= small_memo_.size()) {
      memo_ = small_memo_.data();
    } else {
      large_memo_.resize(states);
      memo_ = large_memo_.data();
    }
    std::fill(memo_, memo_ + states, kUnknown);
  }

  int Run() { return Visit(start_, 0); }

 private:
  static constexpr int8_t kUnknown = -1;

  int Visit(size_t pos, size_t offset) {
    if (pos >= text_.size() || pos - start_ >= kMaxPinyinDepth) {
      return kNoMatch;
    }
    int8_t& slot = memo_[(pos - start_) * (token_.size() + 1) + offset];
    if (slot == kUnknown) {
      slot = static_cast<int8_t>(Compute(pos, offset));
    }
    return slot;
  }

  // Abbreviated characters needed after consuming `used` letters at `pos`;
  // `abbreviated` is 1 when this character was typed by an initial.
  int Continue(size_t pos, size_t offset, size_t used, int abbreviated) {
    if (offset + used == token_.size()) {
      return abbreviated;
    }
    int rest = Visit(pos + 1, offset + used);
    return rest == kNoMatch ? kNoMatch : rest + abbreviated;
  }

  int Compute(size_t pos, size_t offset) {
    PinyinReadingList readings = PinyinReadings(text_[pos]);
    std::u32string_view rest = token_.substr(offset);
    int best = kNoMatch;
    for (std::string_view y : readings) {
      // A whole syllable, or the rest of the token as a proper prefix of one.
      if (StartsWith(rest, y)) {
        best = std::min(best, Continue(pos, offset, y.size(), 0));
      }
      if (rest.size() >= 2 && rest.size() < y.size() &&
          StartsWith(rest, y.substr(0, rest.size()))) {
        best = 0;
      }
      if (best == 0) {
        return 0;
      }
      // The zh, ch and sh initials, then the first letter alone.
      if (y.size() >= 2 && y[1] == 'h' && rest.size() >= 2 &&
          rest[0] == static_cast<unsigned char>(y[0]) && rest[1] == U'h') {
        best = std::min(best, Continue(pos, offset, 2, 1));
      }
      if (!rest.empty() && rest[0] == static_cast<unsigned char>(y[0])) {
        best = std::min(best, Continue(pos, offset, 1, 1));
      }
    }
    return best;
  }

  const std::u32string_view text_;
  const size_t start_;
  const std::u32string_view token_;
  // The states of short titles and tokens need no allocation.
  std::array<int8_t, 512> small_memo_;
  std::vector<int8_t> large_memo_;
  int8_t* memo_;
};

}  // namespace

std::string_view PinyinReadingList::Iterator::operator*() const {
  return kPinyinSyllables[entry_[1]].syllable;
}

std::string_view PinyinReadingList::operator[](size_t i) const {
  return kPinyinSyllables[first_[2 * i + 1]].syllable;
}

PinyinReadingList PinyinReadings(char32_t c) {
  if (c < kFirstIndexed || c > kLastIndexed) {
    return PinyinReadingList();
  }
  return GetPinyinIndex().Find(static_cast<char16_t>(c));
}

PinyinMatch MatchPinyin(std::u32string_view text,
                        size_t start,
                        std::u32string_view token) {
  if (token.size() < 2 || !IsLowerAsciiLetters(token) || start >= text.size()) {
    return PinyinMatch::kNone;
  }
  // Most characters of a title cannot start the token at all; answer those
  // before setting up the search.
  PinyinReadingList first = PinyinReadings(text[start]);
  if (std::none_of(first.begin(), first.end(), [&token](std::string_view y) {
        return token[0] == static_cast<unsigned char>(y[0]);
      })) {
    return PinyinMatch::kNone;
  }
  int abbreviated = PinyinSearch(text, start, token).Run();
  if (abbreviated == PinyinSearch::kNoMatch) {
    return PinyinMatch::kNone;
  }
  return abbreviated == 0 ? PinyinMatch::kFull : PinyinMatch::kAbbreviated;
}

}  // namespace halvex
