/*
 * Pins the icon number given for each listed content settings type, and the value semantics of the
 * nested site info records. The first test runs a table of type and icon pairs through one lookup
 * function, then repeats four lookups through the platform's own enum. The second builds a tree of
 * info, section, row and child, and checks that a copy stays independent of its source.
 */
#include "halvex/browser/window/shell_site_info.h"

#include <climits>
#include <utility>

#include "components/content_settings/core/common/content_settings_types.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

TEST(ShellSiteInfoTest, IconsOfContentSettingsTypes) {
  // Icon 10 is the fallback: no listed type maps to it, so a listed type that loses its entry
  // fails here.
  const std::pair<int32_t, int32_t> cases[] = {
      // Edges and types outside the table.
      {INT_MIN, 10},
      {-1, 10},
      {0, 10},
      {87, 10},
      {INT_MAX, 10},
      // Listed types.
      {1, 16},
      {2, 15},
      {3, 17},
      {4, 11},
      {6, 14},
      {9, 13},
      {10, 12},
      {13, 20},
      {14, 21},
      {20, 23},
      {21, 24},
      {31, 18},
      {33, 22},
      {36, 23},
      {40, 23},
      {41, 23},
      {43, 24},
      {44, 23},
      {45, 23},
      {49, 29},
      {51, 24},
      {52, 19},
      {55, 25},
      {56, 25},
      {59, 12},
      {60, 26},
      {61, 27},
      {86, 28},
      // Unlisted types inside the table.
      {5, 10},
      {7, 10},
      {50, 10},
      {85, 10},
  };
  for (const auto& [type, icon] : cases) {
    EXPECT_EQ(icon, SiteInfoIconForContentSettingsType(type)) << type;
  }
  // The platform's types used by the prompts land on their own icons.
  EXPECT_EQ(11, SiteInfoIconForContentSettingsType(
                    static_cast<int32_t>(ContentSettingsType::GEOLOCATION)));
  // Going through the enum means that a renumbering of the platform's types fails here, even while
  // the literal table still passes.
  EXPECT_EQ(13, SiteInfoIconForContentSettingsType(static_cast<int32_t>(
                    ContentSettingsType::MEDIASTREAM_MIC)));
  EXPECT_EQ(12, SiteInfoIconForContentSettingsType(static_cast<int32_t>(
                    ContentSettingsType::MEDIASTREAM_CAMERA)));
  EXPECT_EQ(12, SiteInfoIconForContentSettingsType(static_cast<int32_t>(
                    ContentSettingsType::CAMERA_PAN_TILT_ZOOM)));
}

TEST(ShellSiteInfoTest, RecordsCopyTheirWholeTree) {
  ShellSiteInfoRow row;
  EXPECT_EQ(-1, row.selected);
  EXPECT_TRUE(row.enabled);
  row.id = "perm:4";
  ShellSiteInfoRow child;
  child.id = "perm:4:remember";
  child.kind = kSiteInfoRowCheckbox;
  row.children.push_back(child);
  ShellSiteInfo info;
  info.sections.emplace_back();
  info.sections.back().rows.push_back(row);
  ShellSiteInfo copy = info;
  // Edits the deepest string after the copy was taken; a copy that shared its children would
  // change too.
  info.sections.back().rows.back().children.back().id = "changed";
  EXPECT_EQ("perm:4:remember", copy.sections[0].rows[0].children[0].id);
  EXPECT_NE(copy, info);
  ShellSiteInfo moved = std::move(copy);
  EXPECT_EQ(1u, moved.sections.size());
}

}  // namespace
}  // namespace halvex
