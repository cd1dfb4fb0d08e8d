/*
 * Looks up message texts, fills in their placeholders and plurals, and works out locale names. A
 * lookup tries the shared resource bundle first and then a process-wide, mutex-guarded table that
 * AddDefaultStrings fills; the formatting functions edit the copy that the lookup returns.
 * GetApplicationLocale picks a raw name and passes it through NormalizeLocaleName, whose empty
 * result means that no language could be read and turns into the default locale.
 */
#include "ui/base/l10n/l10n_util.h"

#include <cstdlib>
#include <map>
#include <mutex>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "ui/base/resource/resource_bundle.h"

namespace l10n_util {

namespace {

constexpr char kDefaultLocale[] = "en-US";

// Compares ranges by hand, so the answer does not vary with the C locale as that of isalpha may.
bool IsAsciiAlpha(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlnum(char c) {
  return IsAsciiAlpha(c) || (c >= '0' && c <= '9');
}

char ToLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char ToUpper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

struct DefaultStrings {
  std::mutex lock;
  std::map<int, std::u16string> texts;
};

// Built on first use, so static initializers can register texts in whatever order they run; it is
// not destroyed at exit, so late lookups still find it.
DefaultStrings& GetDefaultStrings() {
  static base::NoDestructor<DefaultStrings> strings;
  return *strings;
}

}  // namespace

bool AddDefaultStrings(std::span<const DefaultString> strings) {
  DefaultStrings& defaults = GetDefaultStrings();
  std::lock_guard<std::mutex> guard(defaults.lock);
  for (const DefaultString& string : strings) {
    // emplace keeps an existing entry: the first text registered for an id wins, and registering
    // the same table twice changes nothing.
    defaults.texts.emplace(string.message_id, string.text);
  }
  return true;
}

std::u16string GetStringUTF16(int message_id) {
  if (ui::ResourceBundle::HasSharedInstance()) {
    std::u16string text =
        ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id);
    // An empty bundle text counts as missing and falls through to the built-in table.
    if (!text.empty()) {
      return text;
    }
  }
  DefaultStrings& defaults = GetDefaultStrings();
  std::lock_guard<std::mutex> guard(defaults.lock);
  auto it = defaults.texts.find(message_id);
  return it == defaults.texts.end() ? std::u16string() : it->second;
}

std::u16string ReplaceStringPlaceholders(
    std::u16string_view format,
    const std::vector<std::u16string>& replacements) {
  std::u16string out;
  out.reserve(format.size());
  for (size_t i = 0; i < format.size(); ++i) {
    char16_t c = format[i];
    // A "$" that ends the format has nothing to select and is kept as text.
    if (c != u'$' || i + 1 >= format.size()) {
      out += c;
      continue;
    }
    char16_t next = format[i + 1];
    if (next == u'$') {
      out += u'$';
      ++i;
      continue;
    }
    if (next >= u'1' && next <= u'9') {
      // Only one digit is read, so "$12" is the first replacement followed by "2". An index past
      // the end puts out nothing, but its digit is still skipped.
      size_t index = static_cast<size_t>(next - u'1');
      if (index < replacements.size()) {
        out += replacements[index];
      }
      ++i;
      continue;
    }
    // Reached for a "$" before some other character, "$0" included: the "$" is kept and the next
    // character is handled on its own turn.
    out += c;
  }
  return out;
}

std::u16string GetStringFUTF16(
    int message_id,
    const std::vector<std::u16string>& replacements) {
  return ReplaceStringPlaceholders(GetStringUTF16(message_id), replacements);
}

std::u16string GetStringFUTF16(int message_id, const std::u16string& a) {
  return GetStringFUTF16(message_id, std::vector<std::u16string>{a});
}

std::u16string GetStringFUTF16(int message_id,
                               const std::u16string& a,
                               const std::u16string& b) {
  return GetStringFUTF16(message_id, std::vector<std::u16string>{a, b});
}

std::u16string GetPluralStringFUTF16(int message_id, int number) {
  std::u16string text = GetStringUTF16(message_id);
  size_t bar = text.find(u'|');
  // Splits at the first "|" only. Zero and negative numbers take the second form, as 1 alone
  // selects the first.
  if (bar != std::u16string::npos) {
    text = number == 1 ? text.substr(0, bar) : text.substr(bar + 1);
  }
  std::u16string digits = base::NumberToString16(number);
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'#') {
      out += digits;
    } else {
      out += c;
    }
  }
  return out;
}

std::string NormalizeLocaleName(std::string_view name) {
  // Drop the POSIX code set and modifier.
  size_t end = name.find_first_of(".@");
  if (end != std::string_view::npos) {
    name = name.substr(0, end);
  }
  if (name == "C" || name == "POSIX") {
    return std::string();
  }
  std::string result;
  size_t index = 0;
  size_t start = 0;
  // `<=` gives a trailing separator one more turn: for "en-" start is 3, the size is 3, and the
  // empty part rejects the name. Without one, start ends at size + 1 and the loop stops. An empty
  // name is rejected in the first turn.
  while (start <= name.size()) {
    size_t stop = name.find_first_of("-_", start);
    if (stop == std::string_view::npos) {
      stop = name.size();
    }
    std::string_view part = name.substr(start, stop - start);
    if (part.empty()) {
      return std::string();
    }
    for (char c : part) {
      // The language must be all letters; later parts may hold digits too.
      if (index == 0 ? !IsAsciiAlpha(c) : !IsAsciiAlnum(c)) {
        return std::string();
      }
    }
    if (index == 0) {
      if (part.size() < 2 || part.size() > 3) {
        return std::string();
      }
      for (char c : part) {
        result.push_back(ToLower(c));
      }
    } else {
      result.push_back('-');
      // Regions ("cn", "419") are upper case; scripts and variants keep
      // their spelling.
      bool region = part.size() == 2 ||
                    (part.size() == 3 && part[0] >= '0' && part[0] <= '9');
      // For "zh_hans_cn", "hans" has four characters and is copied as it is, while "cn" becomes
      // "CN", giving "zh-hans-CN".
      for (char c : part) {
        result.push_back(region ? ToUpper(c) : c);
      }
    }
    ++index;
    start = stop + 1;
  }
  return result;
}

std::string GetApplicationLocale(std::string_view pref_locale) {
  std::string_view requested = pref_locale;
  // A non-empty preference settles the choice even when malformed: "-" leads to the default
  // locale, not to the environment's.
  if (requested.empty()) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value && *value) {
        // This views the environment's own storage, so the environment must not change before
        // NormalizeLocaleName has made its copy.
        requested = value;
        break;
      }
    }
  }
  std::string locale = NormalizeLocaleName(requested);
  return locale.empty() ? std::string(kDefaultLocale) : locale;
}

}  // namespace l10n_util

namespace l10n_util {

std::u16string GetDisplayNameForLocale(std::string_view locale,
                                       std::string_view display_locale,
                                       bool is_for_ui) {
  if (locale.empty()) {
    return std::u16string();
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale language = icu::Locale::forLanguageTag(locale, status);
  UErrorCode display_status = U_ZERO_ERROR;
  const icu::Locale display =
      icu::Locale::forLanguageTag(display_locale, display_status);
  // When ICU rejects either tag, the input comes back widened character by character, which suits
  // ASCII tags.
  if (U_FAILURE(status) || U_FAILURE(display_status) || language.isBogus()) {
    return std::u16string(locale.begin(), locale.end());
  }
  icu::UnicodeString name;
  language.getDisplayName(display, name);
  // The length is passed along because the buffer of a UnicodeString need not end in a null.
  return std::u16string(name.getBuffer(), static_cast<size_t>(name.length()));
}

const std::vector<std::string>& GetAcceptLanguageCodes() {
  static const std::vector<std::string> kCodes = {
      "af",    "am",    "ar",    "bg",    "bn",    "ca",    "cs",    "da",
      "de",    "de-AT", "de-CH", "de-DE", "el",    "en",    "en-AU", "en-CA",
      "en-GB", "en-IN", "en-NZ", "en-US", "en-XA", "en-ZA", "es",    "es-419",
      "es-ES", "es-MX", "es-US", "et",    "fa",    "fi",    "fil",   "fr",
      "fr-CA", "fr-CH", "fr-FR", "gu",    "he",    "hi",    "hr",    "hu",
      "id",    "it",    "it-CH", "it-IT", "ja",    "kn",    "ko",    "lt",
      "lv",    "ml",    "mr",    "ms",    "nb",    "nl",    "pl",    "pt",
      "pt-BR", "pt-PT", "ro",    "ru",    "sk",    "sl",    "sr",    "sv",
      "sw",    "ta",    "te",    "th",    "tr",    "uk",    "ur",    "vi",
      "zh",    "zh-CN", "zh-HK", "zh-TW",
  };
  return kCodes;
}

}  // namespace l10n_util
