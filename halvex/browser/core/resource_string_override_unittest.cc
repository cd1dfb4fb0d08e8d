/*
 * Checks the rewriting rules directly on strings and then through a real resource bundle. The
 * first two tests call OverrideResourceString on a local copy and need no set-up. The last one
 * installs the callback, which is static state of the bundle class, and clears it again at its
 * end.
 */
#include "halvex/browser/core/resource_string_override.h"

#include <string>

#include "gtest/gtest.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {
namespace {

// Id 100 stands for an ordinary message, on neither list. Rows with listed or exempt ids show that
// the id is looked at before the "ChromiumOS" rule.
TEST(ResourceStringOverrideTest, Table) {
  const struct {
    const char* name;
    int id;
    std::u16string text;
    std::u16string expected;
  } kCases[] = {
      {"ordinary message, twice", 100, u"Chromium is old. Update Chromium.",
       u"Halvex is old. Update Halvex."},
      {"ChromiumOS leaves all", 100, u"Chromium runs on ChromiumOS",
       u"Chromium runs on ChromiumOS"},
      {"ChromiumOS alone", 100, u"ChromiumOS", u"ChromiumOS"},
      {"Chrome outside the list kept", 100, u"Chrome Web Store",
       u"Chrome Web Store"},
      {"listed: Chrome replaced, Chromium kept", 9436,
       u"Chrome blocked this file. Chromium",
       u"Halvex blocked this file. "
       u"Chromium"},
      {"listed: every Chrome", 13219, u"Chrome and Chrome",
       u"Halvex and Halvex"},
      {"listed: ChromiumOS does not stop it", 10146, u"Chrome on ChromiumOS",
       u"Halvex on ChromiumOS"},
      {"exempt 961", 961, u"Chromium authors", u"Chromium authors"},
      {"exempt 962", 962, u"The Chromium project", u"The Chromium project"},
      {"case-sensitive", 100, u"chromium CHROMIUM", u"chromium CHROMIUM"},
      {"inside a word", 100, u"XChromiumY", u"XHalvexY"},
      {"non-overlapping", 100, u"ChromiumChromium", u"HalvexHalvex"},
      {"chinese text", 100, u"Chromium 已是最新版本", u"Halvex 已是最新版本"},
      {"chinese on the list", 12063, u"Chrome 已阻止此文件",
       u"Halvex 已阻止此文件"},
      {"empty", 100, u"", u""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::u16string text = c.text;
    OverrideResourceString(c.id, &text);
    EXPECT_EQ(c.expected, text);
  }
}

// The ids are repeated here, apart from the table in the code, so dropping one there fails this
// test.
TEST(ResourceStringOverrideTest, EveryListedMessageReplacesChrome) {
  for (int id : {9436, 9614, 9617, 9775, 10146, 10147, 10393, 11726, 12063,
                 12064, 12121, 13058, 13137, 13166, 13219}) {
    SCOPED_TRACE(id);
    std::u16string text = u"Open Chrome";
    OverrideResourceString(id, &text);
    EXPECT_EQ(u"Open Halvex", text);
  }
  // Neighbours of listed ids, 9435 and 9437 around 9436 for instance, and an exempt id must leave
  // "Chrome" alone.
  for (int id : {9435, 9437, 13220, 961}) {
    SCOPED_TRACE(id);
    std::u16string text = u"Open Chrome";
    OverrideResourceString(id, &text);
    EXPECT_EQ(u"Open Chrome", text);
  }
}

TEST(ResourceStringOverrideTest, InstalledInTheResourceBundle) {
  InstallStringOverride();
  EXPECT_EQ(&OverrideResourceString,
            ui::ResourceBundle::GetLocalizedStringOverride());
  ui::ResourceBundle bundle(nullptr);
  bundle.SetLocaleResources({{100, "About Chromium"}, {961, "Chromium"}});
  // Text 101 is supplied at run time instead of coming from the locale pack, and the callback does
  // not touch it.
  bundle.OverrideLocaleStringResource(101, u"Chromium stays");
  EXPECT_EQ(u"About Halvex", bundle.GetLocalizedString(100));
  EXPECT_EQ(u"Chromium", bundle.GetLocalizedString(961));
  EXPECT_EQ(u"Chromium stays", bundle.GetLocalizedString(101));
  ui::ResourceBundle::SetLocalizedStringOverride(nullptr);
}

}  // namespace
}  // namespace halvex
