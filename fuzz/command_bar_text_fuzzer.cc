// Feeds raw bytes as text typed into the command bar (as UTF-16 units, lone
// surrogates included): normalising and tokenising, the command prefix, the
// address helpers, the pinyin readings and matcher, and the ranking of a few
// rows made from the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/logging.h"
#include "halvex/browser/window/shell_command_bar_text.h"
#include "halvex/browser/window/shell_pinyin.h"
#include "halvex/browser/window/shell_text_match.h"

namespace {

using namespace halvex;

// The lower-case ASCII letters of `text`, as a pinyin token.
std::u32string LettersOf(std::u32string_view text) {
  std::u32string letters;
  for (char32_t c : text) {
    if (c >= U'a' && c <= U'z') {
      letters.push_back(c);
    }
  }
  return letters;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i + 1 < size; i += 2) {
    text[i / 2] = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  }
  const std::u16string_view view(text);

  const std::u32string normalized = NormalizeForMatch(view);
  const std::vector<std::u32string> tokens = TokenizeQuery(view);
  for (const std::u32string& token : tokens) {
    CHECK(!token.empty());
  }
  const std::u16string_view trimmed = TrimMatchWhitespace(view);
  CHECK(trimmed.size() <= view.size());
  if (IsCommandQuery(view)) {
    CHECK(CommandQueryText(view).size() < view.size());
  }
  CHECK(StripUrlPrefix(view).size() <= view.size());
  UrlKey(view);
  UrlKeyUtf8(view);
  NormalizedQueryKey(view);
  NormalizeJoined(view);
  HostOfText(view);
  for (size_t max : {size_t{0}, size_t{1}, size_t{8}, size_t{40}}) {
    const std::u16string shown = DisplayUrl(view, max);
    CHECK(max == 0 || shown.size() <= max);
  }

  for (char32_t c : normalized) {
    for (std::string_view reading : PinyinReadings(c)) {
      CHECK(!reading.empty());
    }
  }
  const std::u32string letters = LettersOf(normalized);
  if (letters.size() >= 2) {
    for (size_t start = 0; start < normalized.size() && start < 4; ++start) {
      MatchPinyin(normalized, start, letters);
    }
  }

  // The text as query, title and address of a few rows.
  const size_t third = view.size() / 3;
  const std::u16string_view title = view.substr(0, third);
  const std::u16string_view address = view.substr(third, third);
  const std::u16string_view query = view.substr(2 * third);
  MatchScore(TokenizeQuery(query), title, address);
  const std::vector<std::vector<std::u16string>> items = {
      {std::u16string(title), std::u16string(address)},
      {std::u16string(address)},
      {std::u16string(query), std::u16string(title)}};
  for (size_t index : RankItems(query, items)) {
    CHECK(index < items.size());
  }
  TopCommandMatches(query, items);
  MatchesAnyName(query, {std::u16string(title), std::u16string(address)});
  return 0;
}
