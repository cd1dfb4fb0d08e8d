#include "ui/base/l10n/l10n_util.h"

#include <cstdlib>

#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "ui/base/resource/resource_bundle.h"

namespace l10n_util {

namespace {

constexpr char kDefaultLocale[] = "en-US";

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

}  // namespace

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
  if (requested.empty()) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(variable);
      if (value && *value) {
        requested = value;
        break;
      }
    }
  }
  std::string locale = NormalizeLocaleName(requested);
  return locale.empty() ? std::string(kDefaultLocale) : locale;
}

std::u16string GetStringUTF16(int message_id) {
  if (!ui::ResourceBundle::HasSharedInstance()) {
    return std::u16string();
  }
  return ui::ResourceBundle::GetSharedInstance().GetLocalizedString(message_id);
}

std::string GetStringUTF8(int message_id) {
  return base::UTF16ToUTF8(GetStringUTF16(message_id));
}

std::u16string GetStringFUTF16(int message_id, const std::u16string& a) {
  return base::ReplaceStringPlaceholders(
      GetStringUTF16(message_id), std::vector<std::u16string>{a}, nullptr);
}

}  // namespace l10n_util
