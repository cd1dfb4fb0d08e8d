/*
 * Maps a platform content settings type to the number of the icon drawn for it, and holds the
 * defaulted copy, move and destroy operations of the site information records. The icon table is
 * built at compile time from a sparse list of pairs, so a lookup is a range check and one array
 * read. Types outside the table and types left out of the list both end at the generic icon.
 */
#include "halvex/browser/window/shell_site_info.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace halvex {
namespace {

constexpr int32_t kGenericPermissionIcon = 10;
// Equals the highest type listed below. A pair with a larger type would index past the array
// during constant evaluation and fail to compile, so raise this along with the list.
constexpr int32_t kIconTableSize = 86;

// Icons by content settings type - 1; 0 stands for the generic icon.
constexpr std::array<uint8_t, kIconTableSize> MakeIconTable() {
  std::array<uint8_t, kIconTableSize> table{};
  constexpr std::pair<int, uint8_t> kIcons[] = {
      {1, 16},  {2, 15},  {3, 17},  {4, 11},  {6, 14},  {9, 13},  {10, 12},
      {13, 20}, {14, 21}, {20, 23}, {21, 24}, {31, 18}, {33, 22}, {36, 23},
      {40, 23}, {41, 23}, {43, 24}, {44, 23}, {45, 23}, {49, 29}, {51, 24},
      {52, 19}, {55, 25}, {56, 25}, {59, 12}, {60, 26}, {61, 27}, {86, 28},
  };
  for (const auto& [type, icon] : kIcons) {
    // Type 1 lands in slot 0 and type 86 in slot 85, the last one.
    table[static_cast<size_t>(type - 1)] = icon;
  }
  return table;
}

constexpr std::array<uint8_t, kIconTableSize> kIconTable = MakeIconTable();

}  // namespace

ShellSiteInfoRow::ShellSiteInfoRow() = default;
ShellSiteInfoRow::ShellSiteInfoRow(const ShellSiteInfoRow&) = default;
ShellSiteInfoRow& ShellSiteInfoRow::operator=(const ShellSiteInfoRow&) =
    default;
// Being noexcept lets a growing std::vector move rows, with their nested children, instead of
// copying them.
ShellSiteInfoRow::ShellSiteInfoRow(ShellSiteInfoRow&&) noexcept = default;
ShellSiteInfoRow& ShellSiteInfoRow::operator=(ShellSiteInfoRow&&) noexcept =
    default;
ShellSiteInfoRow::~ShellSiteInfoRow() = default;

ShellSiteInfoSection::ShellSiteInfoSection() = default;
ShellSiteInfoSection::ShellSiteInfoSection(const ShellSiteInfoSection&) =
    default;
ShellSiteInfoSection& ShellSiteInfoSection::operator=(
    const ShellSiteInfoSection&) = default;
ShellSiteInfoSection::ShellSiteInfoSection(ShellSiteInfoSection&&) noexcept =
    default;
ShellSiteInfoSection& ShellSiteInfoSection::operator=(
    ShellSiteInfoSection&&) noexcept = default;
ShellSiteInfoSection::~ShellSiteInfoSection() = default;

ShellSiteInfo::ShellSiteInfo() = default;
ShellSiteInfo::ShellSiteInfo(const ShellSiteInfo&) = default;
ShellSiteInfo& ShellSiteInfo::operator=(const ShellSiteInfo&) = default;
ShellSiteInfo::ShellSiteInfo(ShellSiteInfo&&) noexcept = default;
ShellSiteInfo& ShellSiteInfo::operator=(ShellSiteInfo&&) noexcept = default;
ShellSiteInfo::~ShellSiteInfo() = default;

int32_t SiteInfoIconForContentSettingsType(int32_t type) {
  // Checked before the subtraction, since type 0 would otherwise become a huge unsigned index.
  if (type < 1 || type > kIconTableSize) {
    return kGenericPermissionIcon;
  }
  const uint8_t icon = kIconTable[static_cast<size_t>(type - 1)];
  return icon ? icon : kGenericPermissionIcon;
}

}  // namespace halvex
