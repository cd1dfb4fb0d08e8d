/*
 * Supplies the interface with texts, letters and colours. Only the language choice keeps state: an
 * atomic holds the answer and a mutex guards its setting, and Localized, and through it
 * GetSpaceColorLabel, asks for it on each call. The colour functions share one table, reached by
 * key or by hash. Row counting walks a tree and adds to variables that the caller owns.
 */
#include "halvex/browser/core/halvex_ui_util.h"

#include <atomic>
#include <mutex>

#include "chrome/browser/browser_process.h"

namespace halvex {

namespace {

constexpr char kChineseLocale[] = "zh-CN";

// A cut address fills the limit exactly: 48 units, one for the ellipsis and 23 more make 72.
// Changing one of the three means adjusting another.
constexpr size_t kMaxShortUrlLength = 72;
constexpr size_t kShortUrlHeadLength = 48;
constexpr size_t kShortUrlTailLength = 23;

constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 0x01000193u;

// -1 while unknown, else 0 or 1.
std::atomic<int> g_ui_language_chinese{-1};
std::mutex& UiLanguageLock() {
  static std::mutex lock;
  return lock;
}

bool StartsWith(const std::u16string& text, std::u16string_view prefix) {
  return std::u16string_view(text).substr(0, prefix.size()) == prefix;
}

}  // namespace

bool IsUiLanguageChinese() {
  int known = g_ui_language_chinese.load(std::memory_order_acquire);
  if (known >= 0) {
    return known == 1;
  }
  std::lock_guard<std::mutex> guard(UiLanguageLock());
  // Looks again under the lock, since another thread may have stored the answer after the first
  // load.
  known = g_ui_language_chinese.load(std::memory_order_relaxed);
  if (known >= 0) {
    return known == 1;
  }
  // Returns without storing, so a later call asks for the locale again.
  if (!g_browser_process) {
    return false;
  }
  bool chinese = g_browser_process->GetApplicationLocale() == kChineseLocale;
  g_ui_language_chinese.store(chinese ? 1 : 0, std::memory_order_release);
  return chinese;
}

void ResetUiLanguageForTesting() {
  std::lock_guard<std::mutex> guard(UiLanguageLock());
  g_ui_language_chinese.store(-1, std::memory_order_release);
}

std::u16string Localized(std::u16string_view english,
                         std::u16string_view chinese) {
  return std::u16string(IsUiLanguageChinese() ? chinese : english);
}

std::u16string FormatTitleWithShortUrl(const std::u16string& title,
                                       const std::u16string& url) {
  std::u16string short_url = url;
  if (StartsWith(short_url, u"https://")) {
    short_url.erase(0, 8);
  } else if (StartsWith(short_url, u"http://")) {
    short_url.erase(0, 7);
  }
  if (short_url.size() > kMaxShortUrlLength) {
    // Of 73 units the first 48 and the last 23 stay, and the two between them give way to the
    // ellipsis.
    short_url = short_url.substr(0, kShortUrlHeadLength) + u"\u2026" +
                short_url.substr(short_url.size() - kShortUrlTailLength);
  }
  // The title is compared with the whole address, not the shortened one, so a title that only
  // repeats the address is not shown twice.
  if (title.empty() || title == url) {
    return short_url;
  }
  if (short_url.empty()) {
    return title;
  }
  return title + u"\n" + short_url;
}

std::u16string GetIconLetter(const std::u16string& text) {
  size_t start = text.find_first_not_of(u" \t");
  if (start == std::u16string::npos) {
    return std::u16string();
  }
  char16_t first = text[start];
  size_t length = 1;
  // Takes both halves of a surrogate pair; the bound leaves a high surrogate at the very end as a
  // single unit.
  if (first >= 0xD800 && first <= 0xDBFF && start + 1 < text.size()) {
    length = 2;
  }
  std::u16string letter = text.substr(start, length);
  if (length == 1 && first >= u'a' && first <= u'z') {
    letter[0] = static_cast<char16_t>(first - u'a' + u'A');
  }
  return letter;
}

ArgbColor GetIconColor(const std::u16string& fallback,
                       const std::u16string& url) {
  std::u16string_view host;
  size_t separator = url.find(u"://");
  if (separator != std::u16string::npos) {
    std::u16string_view rest = std::u16string_view(url).substr(separator + 3);
    host = rest.substr(0, rest.find(u'/'));
  }
  std::u16string_view hashed =
      host.empty() ? std::u16string_view(fallback) : host;
  uint32_t hash = kFnvOffsetBasis;
  for (char16_t unit : hashed) {
    hash ^= unit;
    hash *= kFnvPrime;
  }
  // The mask gives 0 to 7, so the table must keep at least eight entries.
  return kSpaceColors[hash & 7].light_argb;
}

int GetSpaceColorIndex(std::string_view key) {
  for (int i = 0; i < kSpaceColorCount; ++i) {
    if (key == kSpaceColors[i].key) {
      return i;
    }
  }
  return kNoSpaceColorIndex;
}

ArgbColor GetSpaceColorArgb(std::string_view key, bool dark) {
  int index = GetSpaceColorIndex(key);
  if (index == kNoSpaceColorIndex) {
    return 0;
  }
  return dark ? kSpaceColors[index].dark_argb : kSpaceColors[index].light_argb;
}

std::u16string GetSpaceColorLabel(std::string_view key) {
  int index = GetSpaceColorIndex(key);
  if (index == kNoSpaceColorIndex) {
    return Localized(u"Default", u"默认");
  }
  return Localized(kSpaceColors[index].english_label,
                   kSpaceColors[index].chinese_label);
}

void CountActiveRows(const std::vector<ShellRow>& rows,
                     int& count,
                     bool& split) {
  for (const ShellRow& row : rows) {
    if (row.active) {
      ++count;
      if (row.split_tab_id != 0) {
        split = true;
      }
    }
    // Children are visited whether or not their row is active.
    CountActiveRows(row.children, count, split);
  }
}

bool IsSingleActiveRowWithoutSplit(const std::vector<ShellRow>& first,
                                   const std::vector<ShellRow>& second) {
  int count = 0;
  bool split = false;
  CountActiveRows(first, count, split);
  CountActiveRows(second, count, split);
  return count == 1 && !split;
}

}  // namespace halvex
