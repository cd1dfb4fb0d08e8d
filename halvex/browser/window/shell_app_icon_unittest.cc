/*
 * Checks the icon set's resource table, the manifest reader, the stored settings and the watcher.
 * The resource tests and the shipped-manifest test read the resource pack, while the parsing tests
 * hand JSON text to ReadAppIconManifestText. The settings fixture registers the preferences on a
 * testing pref service; the watcher fixture builds on it, adding its own theme and an applier that
 * records its calls and holds back their `done` callbacks. The scripted watcher test changes a
 * preference or the theme, drains the task queue because such changes are applied from a posted
 * task, and then compares the recorded ids.
 */
#include "halvex/browser/window/shell_app_icon.h"

#include <cstdint>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "ui/native_theme/native_theme.h"

namespace halvex {
namespace {

using Ids = std::vector<std::string>;

// The order counts: the table's paths and the shipped manifest's icons are both compared against
// it position by position.
const char* const kIconOrder[] = {"dark",    "light", "crimson", "ring",
                                  "horizon", "orbit", "dial"};
// Ascending, as the table lists each icon's PNGs.
const int kSizes[] = {16, 32, 64, 128, 256, 512, 1024};

// The width and height a PNG's header gives; 0 for other data.
int PngEdge(const base::RefCountedBytes& png) {
  // A view into `png`, not a copy, so the bytes must stay alive while it is read.
  const std::string_view data = png.as_string_view();
  // The signature takes 8 bytes, with "PNG" at bytes 1 to 3, then come the first chunk's length
  // and type at 8 and 12, the width at 16 and the height at 20. Reading both numbers therefore
  // needs 24 bytes.
  if (data.size() < 24 || data.substr(1, 3) != "PNG") {
    return 0;
  }
  // Reads four bytes, highest first: 00 00 04 00 gives 1024. The casts matter where char is
  // signed, since a byte of 0x80 or more would otherwise extend its sign over the higher bytes.
  auto be32 = [&](size_t at) {
    return (static_cast<uint8_t>(data[at]) << 24) |
           (static_cast<uint8_t>(data[at + 1]) << 16) |
           (static_cast<uint8_t>(data[at + 2]) << 8) |
           static_cast<uint8_t>(data[at + 3]);
  };
  // An image that is not square gives -1, which equals no expected size.
  return be32(16) == be32(20) ? static_cast<int>(be32(16)) : -1;
}

// Keeps order and duplicates, so comparing the result checks both.
Ids IconIds(const AppIconManifest& manifest) {
  Ids ids;
  for (const AppIconEntry& entry : manifest.icons) {
    ids.push_back(entry.id);
  }
  return ids;
}

// Walks the table alongside the paths built from kIconOrder and kSizes, so a missing, swapped or
// misnamed entry fails at its own position.
TEST(AppIconResourcesTest, TableOrderIdsAndArtwork) {
  // One manifest and 7 icons of 7 PNGs and one .ico each: 1 + 7 * 8 = 57.
  ASSERT_EQ(std::size(kAppIconResources), 57u);
  EXPECT_STREQ(kAppIconResources[0].path, "manifest.json");
  for (size_t i = 0; i < std::size(kAppIconResources); ++i) {
    // Ids run without gaps, so the last entry, index 56, has id 59166.
    EXPECT_EQ(kAppIconResources[i].id, 59110 + static_cast<int>(i));
    EXPECT_TRUE(LoadAppIconResource(kAppIconResources[i].path))
        << kAppIconResources[i].path;
  }
  // Entry 0 is the manifest. Each icon then takes eight entries: "dark" has 1 to 8, "light" starts
  // at 9.
  size_t index = 1;
  for (const char* id : kIconOrder) {
    for (int size : kSizes) {
      const std::string path =
          std::string(id) + "/appicon_" + std::to_string(size) + ".png";
      EXPECT_EQ(kAppIconResources[index++].path, path);
      scoped_refptr<base::RefCountedBytes> png = LoadAppIconImage(id, size);
      // Fatal on failure, because the next check dereferences the pointer.
      ASSERT_TRUE(png) << path;
      EXPECT_EQ(PngEdge(*png), size) << path;
    }
    scoped_refptr<base::RefCountedBytes> ico =
        LoadAppIconResource(std::string(id) + "/app.ico");
    EXPECT_EQ(kAppIconResources[index++].path, std::string(id) + "/app.ico");
    // The expected header below is given with its length of 6, as a view built from the bare
    // literal would end at its first zero byte and be empty.
    ASSERT_TRUE(ico);
    // A Windows icon: reserved 0, type 1, five images.
    EXPECT_EQ(ico->as_string_view().substr(0, 6),
              std::string_view("\0\0\1\0\5\0", 6));
  }
}

// A path must match in full and in case: a shortened name, an added space or a leading slash finds
// nothing.
TEST(AppIconResourcesTest, PathsMatchExactly) {
  const struct {
    const char* path;
    bool found;
  } cases[] = {
      {"manifest.json", true},        {"manifest.json ", false},
      {"manifest.jso", false},        {"/manifest.json", false},
      {"dark/appicon_16.png", true},  {"Dark/appicon_16.png", false},
      {"dark/appicon_17.png", false}, {"", false},
      {"dark/app.ico", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(!!LoadAppIconResource(c.path), c.found) << c.path;
  }
  // The view holds the 12 characters of the path plus a zero byte. A lookup that compared C
  // strings would stop at the zero and wrongly find the file.
  EXPECT_FALSE(LoadAppIconResource(std::string_view("dark/app.ico\0", 13)));
  // An unknown id, a size outside the set and an empty id each give null.
  EXPECT_FALSE(LoadAppIconImage("neon", 128));
  EXPECT_FALSE(LoadAppIconImage("dark", 100));
  EXPECT_FALSE(LoadAppIconImage("", 128));
}

// Names in both languages are required of the shipped manifest, although the reader itself accepts
// icons without them.
TEST(AppIconManifestTest, TheShippedManifest) {
  const AppIconManifest& manifest = GetAppIconManifest();
  EXPECT_EQ(IconIds(manifest),
            Ids(std::begin(kIconOrder), std::end(kIconOrder)));
  EXPECT_EQ(manifest.default_id, "dark");
  EXPECT_EQ(manifest.light_id, "light");
  EXPECT_EQ(manifest.dark_id, "dark");
  for (const AppIconEntry& entry : manifest.icons) {
    EXPECT_FALSE(entry.name_en.empty()) << entry.id;
    EXPECT_FALSE(entry.name_zh.empty()) << entry.id;
  }
}

// A default that is unusable falls back to the first icon, and an unusable light or dark id falls
// back to the default. In the third row "b" is the default and moves ahead of "a"; "light" names
// "a" and is kept, while "nope" becomes "b".
TEST(AppIconManifestTest, ReadsWhatItCanAndFallsBack) {
  const struct {
    const char* name;
    const char* json;
    Ids ids;
    const char* default_id;
    const char* light_id;
    const char* dark_id;
  } cases[] = {
      {"default names no icon",
       R"({"icons":[{"id":"a"},{"id":"b"}],"default":"z"})",
       {"a", "b"},
       "a",
       "a",
       "a"},
      {"default moves first",
       R"({"icons":[{"id":"a"},{"id":"b"},{"id":"c"}],"default":"c"})",
       {"c", "a", "b"},
       "c",
       "c",
       "c"},
      {"dark names no icon",
       R"({"icons":[{"id":"a"},{"id":"b"}],"default":"b",
           "follow_system":{"light":"a","dark":"nope"}})",
       {"b", "a"},
       "b",
       "a",
       "b"},
      {"follow_system not an object",
       R"({"icons":[{"id":"a"},{"id":"b"}],"follow_system":["b","b"]})",
       {"a", "b"},
       "a",
       "a",
       "a"},
      {"non-object icons and bad ids skipped",
       R"({"icons":[1,"x",null,{"id":2},{"name":{"en":"N"}},{"id":"ok"}]})",
       {"ok"},
       "ok",
       "ok",
       "ok"},
      {"duplicate ids kept in order",
       R"({"icons":[{"id":"a"},{"id":"b"},{"id":"a"}],"default":"a"})",
       {"a", "a", "b"},
       "a",
       "a",
       "a"},
      {"default not a string",
       R"({"icons":[{"id":"a"},{"id":"b"}],"default":["b"]})",
       {"a", "b"},
       "a",
       "a",
       "a"},
  };
  // The duplicate row shows that all entries with the default's id move forward and the rest keep
  // their order: a, b, a becomes a, a, b.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const AppIconManifest manifest = ReadAppIconManifestText(c.json);
    EXPECT_EQ(IconIds(manifest), c.ids);
    EXPECT_EQ(manifest.default_id, c.default_id);
    EXPECT_EQ(manifest.light_id, c.light_id);
    EXPECT_EQ(manifest.dark_id, c.dark_id);
  }
}

// A name that lacks a language, or is a string instead of an object, leaves the missing text empty
// and keeps the icon.
TEST(AppIconManifestTest, NamesAreOptional) {
  const AppIconManifest manifest = ReadAppIconManifestText(
      R"({"icons":[{"id":"a","name":{"zh":"甲"}},{"id":"b","name":"B"}]})");
  ASSERT_EQ(manifest.icons.size(), 2u);
  EXPECT_EQ(manifest.icons[0].name_zh, "甲");
  EXPECT_EQ(manifest.icons[0].name_en, "");
  EXPECT_EQ(manifest.icons[1].name_zh, "");
}

// Two stops are told apart: text that is not a JSON object, and an object that yields no usable
// icon.
TEST(AppIconManifestDeathTest, AManifestWithoutIconsStopsTheProcess) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {"", "missing or not JSON"},
      {"[]", "missing or not JSON"},
      {"{\"icons\":[],}", "missing or not JSON"},
      {"{}", "m.icons.empty"},
      {R"({"icons":{"id":"a"}})", "m.icons.empty"},
      {R"({"icons":[{"id":7}]})", "m.icons.empty"},
  };
  for (const auto& c : cases) {
    // The call dies in a child process, so the loop goes on to the next row. The message is a
    // regular expression, in which each dot matches any one character.
    EXPECT_DEATH(ReadAppIconManifestText(c.json), c.message) << c.json;
  }
}

// Registers the icon preferences before a test touches them, since a pref service knows only
// registered names.
class AppIconSettingsTest : public testing::Test {
 public:
  void SetUp() override { RegisterShellAppIconPrefs(local_state_.registry()); }
  TestingPrefServiceSimple local_state_;
};

TEST_F(AppIconSettingsTest, UnknownStoredIdsReadAsTheManifests) {
  // The inner parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(GetAppIconSettings(&local_state_),
            (AppIconSettings{false, "dark", "light", "dark"}));
  // Of the three ids only "crimson" is in the manifest. "neon" reads as the default, and "DIAL"
  // reads as the manifest's dark icon because case counts.
  local_state_.SetString(prefs::kAppIconIcon, "neon");
  local_state_.SetString(prefs::kAppIconLight, "crimson");
  local_state_.SetString(prefs::kAppIconDark, "DIAL");
  local_state_.SetBoolean(prefs::kAppIconFollowSystem, true);
  EXPECT_EQ(GetAppIconSettings(&local_state_),
            (AppIconSettings{true, "dark", "crimson", "dark"}));
}

// Each field is judged by itself: the second call skips "neon" and the empty id, yet still writes
// the switch and "horizon".
TEST_F(AppIconSettingsTest, UnknownIdsAreNotWritten) {
  SetAppIconSettings(&local_state_, {true, "orbit", "ring", "dial"});
  SetAppIconSettings(&local_state_, {false, "neon", "", "horizon"});
  EXPECT_FALSE(local_state_.GetBoolean(prefs::kAppIconFollowSystem));
  EXPECT_EQ(local_state_.GetString(prefs::kAppIconIcon), "orbit");
  EXPECT_EQ(local_state_.GetString(prefs::kAppIconLight), "ring");
  EXPECT_EQ(local_state_.GetString(prefs::kAppIconDark), "horizon");
}

// The watcher over a recording macOS step.
class AppIconWatcherTest : public AppIconSettingsTest {
 public:
  // What one applier call received, with the images reduced to their number.
  struct Applied {
    std::string id;
    bool is_default;
    size_t pngs;
    std::string applied;
  };

  // The base runs first so that the preferences exist when the watcher is built. Unretained holds
  // because the fixture owns the watcher.
  void SetUp() override {
    AppIconSettingsTest::SetUp();
    watcher_ = std::make_unique<AppIconWatcher>(
        &local_state_, &theme_,
        base::BindRepeating(&AppIconWatcherTest::Apply,
                            base::Unretained(this)));
  }

  // `done` is stored, not run, so a test decides when a result comes back.
  void Apply(const AppIconImages& images,
             const std::string& applied,
             base::OnceCallback<void(std::string)> done) {
    calls_.push_back(
        {images.id, images.is_default, images.pngs.size(), applied});
    done_.push_back(std::move(done));
  }

  // Also empties the record, so each script step sees just its own calls.
  Ids AppliedIds() {
    Ids ids;
    for (const Applied& call : calls_) {
      ids.push_back(call.id);
    }
    calls_.clear();
    return ids;
  }

  // The flag is set before the notification, so that observers read the new value.
  void SetDark(bool dark) {
    theme_.set_use_dark_colors(dark);
    theme_.NotifyOnNativeThemeUpdated();
  }

  base::test::TaskEnvironment task_environment_;
  ui::NativeTheme theme_;
  std::vector<Applied> calls_;
  std::vector<base::OnceCallback<void(std::string)>> done_;
  // Declared last and so destroyed first, while the theme and preferences it points to still
  // exist.
  std::unique_ptr<AppIconWatcher> watcher_;
};

// Steps build on the state left by earlier ones, and an empty list means that the effective icon
// did not change.
TEST_F(AppIconWatcherTest, FollowsPreferencesAndTheTheme) {
  const struct {
    const char* step;
    void (*run)(AppIconWatcherTest*);
    Ids applied;
  } script[] = {
      {"start",
       [](AppIconWatcherTest* t) { t->watcher_->ApplyAppIcon(); },
       {"dark"}},
      {"same again",
       [](AppIconWatcherTest* t) { t->watcher_->ApplyAppIcon(); },
       {}},
      {"choose crimson",
       [](AppIconWatcherTest* t) {
         t->local_state_.SetString(prefs::kAppIconIcon, "crimson");
       },
       {"crimson"}},
      {"light system, no follow",
       [](AppIconWatcherTest* t) { t->SetDark(false); },
       {}},
      {"follow while light",
       [](AppIconWatcherTest* t) {
         // The theme is already light from the step before, so the switch alone changes the icon.
         t->local_state_.SetBoolean(prefs::kAppIconFollowSystem, true);
       },
       {"light"}},
      {"system dark",
       [](AppIconWatcherTest* t) { t->SetDark(true); },
       {"dark"}},
      {"dark icon changed",
       [](AppIconWatcherTest* t) {
         t->local_state_.SetString(prefs::kAppIconDark, "orbit");
       },
       {"orbit"}},
      {"unknown dark icon",
       [](AppIconWatcherTest* t) {
         // The unknown id reads as the manifest's "dark", which differs from the "orbit" applied
         // before.
         t->local_state_.SetString(prefs::kAppIconDark, "neon");
       },
       {"dark"}},
      {"flips and writes in one turn",
       [](AppIconWatcherTest* t) {
         // Six changes end in a light theme, following on and "dial" as the light icon. One apply
         // sees that final state, so neither "light" nor "crimson" shows up in between.
         t->SetDark(false);
         t->SetDark(true);
         t->local_state_.SetString(prefs::kAppIconLight, "dial");
         t->SetDark(false);
         t->local_state_.SetBoolean(prefs::kAppIconFollowSystem, false);
         t->local_state_.SetBoolean(prefs::kAppIconFollowSystem, true);
       },
       {"dial"}},
  };
  for (const auto& s : script) {
    SCOPED_TRACE(s.step);
    s.run(this);
    // Runs the posted apply before the record is read.
    task_environment_.RunUntilIdle();
    EXPECT_EQ(AppliedIds(), s.applied);
  }
}

TEST_F(AppIconWatcherTest, TheDefaultIconCarriesNoImages) {
  local_state_.SetString(prefs::kAppIconApplied, "ring");
  // A direct call applies at once, so the record is checked without draining the queue.
  watcher_->ApplyAppIcon();
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_TRUE(calls_[0].is_default);
  EXPECT_EQ(calls_[0].pngs, 0u);
  EXPECT_EQ(calls_[0].applied, "ring");
  // A preference change goes through a posted task, hence the drain that follows.
  local_state_.SetString(prefs::kAppIconIcon, "horizon");
  task_environment_.RunUntilIdle();
  ASSERT_EQ(calls_.size(), 2u);
  EXPECT_FALSE(calls_[1].is_default);
  EXPECT_EQ(calls_[1].pngs, 7u);
}

// A result that arrives after the watcher is gone must leave the preference alone.
TEST_F(AppIconWatcherTest, TheResultIsStoredWhileTheWatcherLives) {
  watcher_->ApplyAppIcon();
  local_state_.SetString(prefs::kAppIconIcon, "ring");
  task_environment_.RunUntilIdle();
  ASSERT_EQ(done_.size(), 2u);
  // A OnceCallback runs as an rvalue and is used up by it.
  std::move(done_[0]).Run(std::string());
  EXPECT_EQ(local_state_.GetString(prefs::kAppIconApplied), "");
  watcher_.reset();
  std::move(done_[1]).Run("ring");
  EXPECT_EQ(local_state_.GetString(prefs::kAppIconApplied), "");
}

}  // namespace
}  // namespace halvex
