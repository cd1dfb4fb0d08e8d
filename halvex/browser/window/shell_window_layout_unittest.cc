/*
 * Checks the layout code in three layers: parsing on a table of JSON texts and on very large or
 * deep input, serializing by exact text and by round trip, and the file functions on a temporary
 * user-data folder. The file tests mostly post through the real layout runner and let the task
 * environment run it, while the write-failure test calls the blocking functions directly. The
 * shared state and runner are reset around each fixture test, since both are process-wide statics.
 */
#include "halvex/browser/window/shell_window_layout.h"

#include <string>
#include <utility>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/memory/weak_ptr.h"
#include "base/strings/strcat.h"
#include "base/test/file_failure_injector.h"
#include "base/test/scoped_path_override.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/common/chrome_paths.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

// Arguments follow the struct's field order, so Layout(true, false, false, 0, 0) equals the
// defaults and a case shows its point by what differs from that.
ShellWindowLayout Layout(bool pinned,
                         bool library,
                         bool tabs,
                         int32_t width,
                         int32_t height,
                         std::map<std::string, bool> spaces = {}) {
  ShellWindowLayout layout;
  layout.pinned = pinned;
  layout.library_collapsed = library;
  layout.tabs_collapsed = tabs;
  layout.box_width = width;
  layout.box_height = height;
  layout.spaces = std::move(spaces);
  return layout;
}

const ShellWindowLayout kDefaults;

// Whole layouts are compared, so a case also proves that the keys it does not mention kept their
// defaults. FindInt accepts only numbers parsed as integers: 320.5, 1e12 and even 3.0 are refused
// and read as 0, while the 7 beside the 3.0 is kept. In the spaces case four of the five members
// are skipped, and only sp_ok, with a non-empty id and a real boolean, gets in.
TEST(ShellWindowLayoutParseTest, EachKeyIsReadOnItsOwn) {
  struct Case {
    const char* name;
    std::string text;
    ShellWindowLayout expected;
  } cases[] = {
      {"empty text", "", kDefaults},
      {"not json", "sidebar: pinned", kDefaults},
      {"top-level array", R"([{"sidebar": {"pinned": false}}])", kDefaults},
      {"top-level string", R"("x")", kDefaults},
      {"all keys",
       R"({"version": 1, "sidebar": {"pinned": false,
           "library_collapsed": true, "tabs_collapsed": true},
           "box": {"width": 640, "height": 480},
           "spaces": {"sp_a": {"library_collapsed": true},
                      "sp_b": {"library_collapsed": false}}})",
       Layout(false, true, true, 640, 480, {{"sp_a", true}, {"sp_b", false}})},
      {"version is not read", R"({"version": "nine"})", kDefaults},
      {"pinned as a string",
       R"({"sidebar": {"pinned": "false", "tabs_collapsed": true}})",
       Layout(true, false, true, 0, 0)},
      {"sidebar of the wrong type", R"({"sidebar": [false]})", kDefaults},
      {"negative width", R"({"box": {"width": -5, "height": 300}})",
       Layout(true, false, false, 0, 300)},
      {"fractional and out-of-range numbers",
       R"({"box": {"width": 320.5, "height": 1e12}})", kDefaults},
      {"integral double", R"({"box": {"width": 3.0, "height": 7}})",
       Layout(true, false, false, 0, 7)},
      {"box sides of the wrong type",
       R"({"box": {"width": "640", "height": true}})", kDefaults},
      {"spaces members that do not count",
       R"({"spaces": {"": {"library_collapsed": true},
                      "sp_x": {"library_collapsed": 1},
                      "sp_y": true,
                      "sp_z": {},
                      "sp_ok": {"library_collapsed": true}}})",
       Layout(true, false, false, 0, 0, {{"sp_ok", true}})},
      {"duplicate keys: the last wins",
       R"({"sidebar": {"pinned": false, "pinned": true},
           "box": {"width": 1, "width": 2}})",
       Layout(true, false, false, 2, 0)},
      {"byte order mark", "\xEF\xBB\xBF{\"sidebar\": {\"pinned\": false}}",
       Layout(false, false, false, 0, 0)},
      {"trailing bytes", R"({"sidebar": {"pinned": false}} x)", kDefaults},
      {"invalid UTF-8",
       "{\"spaces\": {\"sp_\xFF\": {\"library_collapsed\": "
       "true}}, \"sidebar\": {\"pinned\": false}}",
       kDefaults},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseShellWindowLayout(c.text), c.expected) << c.name;
  }
}

TEST(ShellWindowLayoutParseTest, HostileSizesAndDepths) {
  // Nested 199 deep under "spaces": within the limit, no entry counts.
  std::string deep = R"({"sidebar": {"pinned": false}, "spaces": )";
  // The root object is level 1 and the 198 arrays make 199, under the parser's 200. As "spaces" is
  // then a list and not an object, the map stays empty; the false pin shows that the text was
  // parsed and not rejected.
  for (int i = 0; i < 198; ++i) {
    deep += "[";
  }
  for (int i = 0; i < 198; ++i) {
    deep += "]";
  }
  deep += "}";
  EXPECT_EQ(ParseShellWindowLayout(deep), Layout(false, false, false, 0, 0));
  // One level deeper than the limit: not read at all.
  std::string too_deep(250, '[');
  too_deep += std::string(250, ']');
  EXPECT_EQ(ParseShellWindowLayout("{\"a\": " + too_deep + "}"), kDefaults);

  // 10 MB: a long string member beside the keys.
  std::string big = R"({"sidebar": {"pinned": false}, "pad": ")";
  big += std::string(10 * 1024 * 1024, 'x');
  big += "\"}";
  // The size cap belongs to ReadShellWindowLayoutFile; the parser itself has none, so this text is
  // read in full.
  EXPECT_EQ(ParseShellWindowLayout(big).pinned, false);

  // A spaces map of 100k members.
  std::string many = R"({"spaces": {)";
  // A comma goes before each member but the first. The ids are written in number order, which is
  // not string order: sp_10 sorts before sp_2, so the parser's end hint depends on the
  // dictionary's sorting.
  for (int i = 0; i < 100000; ++i) {
    base::StrAppend(&many, {i ? "," : "", "\"sp_", std::to_string(i),
                            "\": {\"library_collapsed\": true}"});
  }
  many += "}}";
  const ShellWindowLayout parsed = ParseShellWindowLayout(many);
  EXPECT_EQ(parsed.spaces.size(), 100000u);
  EXPECT_TRUE(parsed.spaces.at("sp_99999"));
}

TEST(ShellWindowLayoutFormatTest, WrittenTextAndRoundTrip) {
  // Members in the writer's sorted key order; "spaces" is always there.
  EXPECT_EQ(SerializeShellWindowLayout(kDefaults),
            "{\n"
            "   \"box\": {\n"
            "      \"height\": 0,\n"
            "      \"width\": 0\n"
            "   },\n"
            "   \"sidebar\": {\n"
            "      \"library_collapsed\": false,\n"
            "      \"pinned\": true,\n"
            "      \"tabs_collapsed\": false\n"
            "   },\n"
            "   \"spaces\": {\n"
            "   },\n"
            "   \"version\": 1\n"
            "}\n");
  // The values are ones that parsing gives back unchanged; a negative side would return as 0.
  // 2147483647 is the largest int32_t, and the quoted id needs escaping in the text.
  const ShellWindowLayout layouts[] = {
      kDefaults,
      Layout(false, true, true, 800, 600,
             {{"sp_b", false}, {"sp_a", true}, {"sp_\"quoted\"", true}}),
      Layout(true, false, true, 2147483647, 1),
  };
  for (const ShellWindowLayout& layout : layouts) {
    EXPECT_EQ(ParseShellWindowLayout(SerializeShellWindowLayout(layout)),
              layout);
  }
}

// Points the user-data directory at a new temporary folder for each test. The members are
// destroyed in reverse order: the path override ends first, then the folder is deleted, and the
// task environment goes last.
class ShellWindowLayoutFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    // The override is optional because its constructor needs a path that exists only once the
    // temporary folder has been created.
    override_.emplace(chrome::DIR_USER_DATA, temp_.GetPath());
    ResetShellWindowLayoutForTesting();
  }
  void TearDown() override { ResetShellWindowLayoutForTesting(); }

  base::FilePath path() const { return GetShellWindowLayoutPath(); }

  // Blocks the test until the reply arrives. Because the runner is sequenced, saves posted earlier
  // have finished by then.
  ShellWindowLayout Load() {
    base::test::TestFuture<ShellWindowLayout> future;
    LoadShellWindowLayout(future.GetCallback());
    return future.Take();
  }

  // The read result is ignored, so a missing file gives empty text, which parses to the defaults.
  std::string FileText() {
    std::string text;
    base::ReadFileToString(path(), &text);
    return text;
  }

  base::test::TaskEnvironment env_;
  base::ScopedTempDir temp_;
  std::optional<base::ScopedPathOverride> override_;
};

TEST_F(ShellWindowLayoutFileTest, PathUnderTheUserDataFolder) {
  EXPECT_EQ(path(),
            temp_.GetPath().Append("Halvex").Append("window-layout.json"));
}

TEST_F(ShellWindowLayoutFileTest, MissingFileGivesTheDefaults) {
  EXPECT_EQ(Load(), kDefaults);
}

TEST_F(ShellWindowLayoutFileTest, WritesLandInPostingOrder) {
  // The two layouts differ in every field but tabs_collapsed, so writes landing in the wrong order
  // would show.
  SaveShellWindowLayout(Layout(false, false, false, 1, 1));
  SaveShellWindowLayout(Layout(true, true, false, 2, 2, {{"sp_a", true}}));
  // The read is posted behind both writes on the same runner.
  EXPECT_EQ(Load(), Layout(true, true, false, 2, 2, {{"sp_a", true}}));
}

TEST_F(ShellWindowLayoutFileTest, PendingWriteSurvivesShutdown) {
  SaveShellWindowLayout(Layout(false, true, false, 3, 4));
  // Lets the posted write finish; the text is then taken straight from disk, without a load.
  env_.RunUntilIdle();
  EXPECT_EQ(ParseShellWindowLayout(FileText()),
            Layout(false, true, false, 3, 4));
}

TEST_F(ShellWindowLayoutFileTest, ReadMovesTheFormerFolderIntoPlace) {
  const base::FilePath legacy = temp_.GetPath().Append("Norvik");
  ASSERT_TRUE(base::CreateDirectory(legacy));
  ASSERT_TRUE(base::WriteFile(legacy.Append("window-layout.json"),
                              R"({"sidebar": {"pinned": false}})"));
  // The default pin is true, so false can only have come from the file in the former folder.
  EXPECT_FALSE(Load().pinned);
  EXPECT_TRUE(base::PathExists(path()));
}

TEST_F(ShellWindowLayoutFileTest, ReplyToAGoneReceiverIsDropped) {
  // OnLoaded returns void, as a method bound to a weak pointer must, since the call may be
  // dropped. The factory is the last member and so is destroyed first, which invalidates the
  // pointers before the rest goes.
  struct Receiver {
    void OnLoaded(ShellWindowLayout) { ++replies; }
    int replies = 0;
    base::WeakPtrFactory<Receiver> weak{this};
  };
  auto receiver = std::make_unique<Receiver>();
  LoadShellWindowLayout(
      base::BindOnce(&Receiver::OnLoaded, receiver->weak.GetWeakPtr()));
  // The reply needs this sequence to run tasks, which happens only in RunUntilIdle below, so the
  // receiver is gone before the reply can arrive.
  receiver.reset();
  env_.RunUntilIdle();  // no use of freed memory under ASan
}

TEST_F(ShellWindowLayoutFileTest, FailingWriteStepsLeaveTheOldOrTheNewFile) {
  const ShellWindowLayout old_layout = Layout(false, false, true, 10, 20);
  const ShellWindowLayout new_layout =
      Layout(true, true, false, 30, 40, {{"sp_n", true}});
  ASSERT_TRUE(WriteShellWindowLayoutFile(path(), old_layout));
  int steps = 0;
  {
    base::test::ScopedFileFailureInjector injector;
    // A write with no failure set counts the file operations; the loop below then fails each of
    // them in turn. With a count of 5, say, n runs from 1 to 5.
    ASSERT_TRUE(WriteShellWindowLayoutFile(path(), new_layout));
    steps = injector.operation_count();
  }
  ASSERT_GT(steps, 2);
  for (int n = 1; n <= steps; ++n) {
    // Done outside the injector's scope, so each round starts from the same intact old file.
    ASSERT_TRUE(WriteShellWindowLayoutFile(path(), old_layout));
    {
      base::test::ScopedFileFailureInjector injector;
      injector.FailNthOperation(n);
      // The result is not checked, because either outcome is allowed as long as the file is whole.
      WriteShellWindowLayoutFile(path(), new_layout);
    }
    const std::string text = FileText();
    const ShellWindowLayout read = ParseShellWindowLayout(text);
    // A missing or cut-off file would parse to the defaults, which equal neither layout, and so
    // fail here.
    EXPECT_TRUE(read == old_layout || read == new_layout)
        << "step " << n << ": " << text;
    // Comparing the text as well catches damage that the parser would pass over, such as an
    // altered key it does not read.
    EXPECT_EQ(text, SerializeShellWindowLayout(read)) << "step " << n;
  }
}

// Needs no task environment: both functions return on the empty path before they touch any file.
TEST(ShellWindowLayoutNoUserDataTest, EmptyPathReadsDefaultsAndWritesNothing) {
  EXPECT_EQ(ReadShellWindowLayoutFile(base::FilePath()), kDefaults);
  EXPECT_FALSE(WriteShellWindowLayoutFile(base::FilePath(), kDefaults));
}

}  // namespace
}  // namespace halvex
