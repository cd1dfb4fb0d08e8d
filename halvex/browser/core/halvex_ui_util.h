// Small helpers shared by Halvex's user interface: the UI language choice,
// page labels, letter icons, the space colours and counts over sidebar rows.
#ifndef HALVEX_BROWSER_CORE_HALVEX_UI_UTIL_H_
#define HALVEX_BROWSER_CORE_HALVEX_UI_UTIL_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "halvex/browser/core/shell_menu_entry.h"
#include "halvex/browser/core/shell_row.h"

namespace halvex {

// 32-bit ARGB, alpha in the top byte.
using ArgbColor = uint32_t;

struct SpaceColorEntry {
  const char* key;
  ArgbColor light_argb;
  ArgbColor dark_argb;
  const char16_t* english_label;
  const char16_t* chinese_label;
};

inline constexpr int kSpaceColorCount = 8;
// The index of "no colour": any key that is not in the table.
inline constexpr int kNoSpaceColorIndex = 8;

// Indexed 0 to 7, in the order the colour pickers list them.
inline constexpr std::array<SpaceColorEntry, kSpaceColorCount> kSpaceColors = {{
    {"amber", 0xFFD97706, 0xFFD97706, u"Amber", u"琥珀色"},
    {"cyan", 0xFF0891B2, 0xFF0C98BA, u"Cyan", u"青色"},
    {"blue", 0xFF3D7BE0, 0xFF4B8BF0, u"Blue", u"蓝色"},
    {"green", 0xFF16A34A, 0xFF16A34A, u"Green", u"绿色"},
    {"red", 0xFFDC2626, 0xFFE5484D, u"Red", u"红色"},
    {"violet", 0xFF7C3AED, 0xFF8B5CF6, u"Violet", u"紫色"},
    {"pink", 0xFFDB2777, 0xFFE64A8B, u"Pink", u"粉色"},
    {"teal", 0xFF0D9488, 0xFF0F9B8E, u"Teal", u"蓝绿色"},
}};

// The symbols a space's icon may name, in the order the new-space form
// offers them (its icon cells 1 to 23).
inline constexpr int kSpaceSymbolCount = 23;
inline constexpr std::array<std::string_view, kSpaceSymbolCount>
    kSpaceSymbolNames = {
        "house",
        "briefcase",
        "book",
        "graduationcap",
        "cart",
        "gamecontroller",
        "music.note",
        "film",
        "airplane",
        "heart",
        "star",
        "leaf",
        "chevron.left.forwardslash.chevron.right",
        "paintbrush",
        "globe",
        "person.2",
        "bag",
        "cup.and.saucer",
        "chart.bar",
        "bolt",
        "moon",
        "sun",
        "flag",
};

// True when the application locale is exactly "zh-CN". Every bilingual text
// is chosen by this answer alone. False, and not remembered, while the
// browser process does not exist; once it does, the first answer is kept
// for the life of the process.
bool IsUiLanguageChinese();
// Forgets the kept answer so that a test can change the locale.
void ResetUiLanguageForTesting();

// Picks the text of the UI language.
std::u16string Localized(std::u16string_view english,
                         std::u16string_view chinese);

// The two-line label of a page: its title, then its address without
// "https://" or "http://", cut to 72 units in the middle when longer.
std::u16string FormatTitleWithShortUrl(const std::u16string& title,
                                       const std::u16string& url);

// The letter of a letter icon: the first unit after leading spaces and tabs
// (a whole surrogate pair), ASCII letters upper-cased; empty when none.
std::u16string GetIconLetter(const std::u16string& text);

// The colour of a letter icon, chosen by a hash of the address's host (or
// of `fallback` when the address has none).
ArgbColor GetIconColor(const std::u16string& fallback,
                       const std::u16string& url);

// 0 to 7 for the keys of kSpaceColors (exact, case-sensitive), else 8.
int GetSpaceColorIndex(std::string_view key);
// The colour for the current appearance; 0 when the key names no colour.
ArgbColor GetSpaceColorArgb(std::string_view key, bool dark);
// The colour's label in the UI language; "Default" for no colour.
std::u16string GetSpaceColorLabel(std::string_view key);

// Adds the active rows of `rows` and everything nested under them, depth
// first, to `count`; sets `split` when one of them is a split cell. Neither
// is ever reset.
void CountActiveRows(const std::vector<ShellRow>& rows,
                     int& count,
                     bool& split);

// True when exactly one row of the two lists is active and it is not a
// split cell.
bool IsSingleActiveRowWithoutSplit(const std::vector<ShellRow>& first,
                                   const std::vector<ShellRow>& second);

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_HALVEX_UI_UTIL_H_
