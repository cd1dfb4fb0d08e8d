/*
 * Checks the listing of import sources against real folder trees built in a temporary directory.
 * The fixture points the import root switch at a fake home, ImportSourceTree fills it with browser
 * data, and the tests compare what the listing functions return with expected profiles or with the
 * short texts made by Describe. Most tests are tables whose loop gives each case its own tree or
 * file content. Failures the file system won't produce on demand, such as a refused open, come
 * from ScopedFileFailureInjector, which also records file operations. Data that must lie beyond
 * the fake home goes into a sibling folder.
 */
#include "halvex/browser/import/shell_import_sources.h"

#include <errno.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/base_paths.h"
#include "base/files/file.h"
#include "base/files/file_operation_seam.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/file_failure_injector.h"
#include "base/test/non_regular_files.h"
#include "base/test/scoped_command_line.h"
#include "base/test/scoped_path_override.h"
#include "gtest/gtest.h"
#include "halvex/browser/import/import_file_reader.h"
#include "halvex/browser/import/test/import_source_tree.h"

namespace halvex {

// GoogleTest finds PrintTo by argument-dependent lookup, which searches the namespace of the
// printed type. Both overloads therefore stand in halvex itself; inside the unnamed namespace
// below they would not be found and failures would print raw bytes.
void PrintTo(const ShellImportProfile& profile, std::ostream* out) {
  *out << "{" << profile.path << ", " << profile.name << "}";
}

void PrintTo(const FirefoxProfileEntry& entry, std::ostream* out) {
  *out << "{" << entry.name << ", " << entry.path << ", " << entry.is_default
       << "}";
}

namespace {

using base::FileOperation;
using test::ImportSourceTree;
using Kind = ShellImportSourceKind;
using Profiles = std::vector<ShellImportProfile>;

// Plain integers, because ChromiumUserDataDirectory takes an int and ShellImportSource stores one.
constexpr int kChrome = static_cast<int>(Kind::kChrome);
constexpr int kEdge = static_cast<int>(Kind::kEdge);
constexpr int kFirefox = static_cast<int>(Kind::kFirefox);
constexpr int kSafari = static_cast<int>(Kind::kSafari);

// A source as "kind name [profile paths] denied".
std::string Describe(const ShellImportSource& source) {
  std::string text = base::NumberToString(source.kind) + " " + source.name;
  for (const ShellImportProfile& profile : source.profiles) {
    // Each profile adds its folder and its shown name, so Chrome with "Default" named "Home" reads
    // "0 Chrome Default=Home".
    text += " " + profile.path + "=" + profile.name;
  }
  return source.access_denied ? text + " denied" : text;
}

// Keeps the order of the sources, so comparing the result checks the listing order as well as the
// content.
std::vector<std::string> Describe(const std::vector<ShellImportSource>& all) {
  std::vector<std::string> texts;
  for (const ShellImportSource& source : all) {
    texts.push_back(Describe(source));
  }
  return texts;
}

// Gives each test an empty fake home and the switch that makes the code under test look there. The
// tree is built from root_ but tests may delete and refill that folder, since the path stays the
// same throughout.
class ShellImportSourcesTest : public testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // Two siblings under one temporary directory: a test can wipe root_ between cases without
    // touching what it keeps in outside_, and links can lead out of the fake home.
    root_ = temp_dir_.GetPath().Append("home");
    outside_ = temp_dir_.GetPath().Append("outside");
    ASSERT_TRUE(base::CreateDirectory(root_));
    ASSERT_TRUE(base::CreateDirectory(outside_));
    // Without the switch the listing would read the real home of whoever runs the test. The scoped
    // command line takes it back when the fixture is destroyed.
    command_line_.GetProcessCommandLine()->AppendSwitchPath(
        switches::kHalvexImportRootForTesting, root_);
    // Made here and not in a constructor, because root_ is known only once the temporary directory
    // exists.
    tree_ = std::make_unique<ImportSourceTree>(root_);
  }

  ImportSourceTree& tree() { return *tree_; }
  base::FilePath ChromeDir() const { return tree_->ChromiumDir(Kind::kChrome); }

  // Chrome with the profiles Default, Profile 1 and Profile 2.
  void AddThreeChromeProfiles() {
    // An ASSERT in a helper leaves only the helper; the calling test goes on and then fails at its
    // own comparison.
    for (const char* folder : {"Default", "Profile 1", "Profile 2"}) {
      ASSERT_TRUE(tree().AddChromiumProfile(Kind::kChrome, folder));
    }
  }

 protected:
  base::ScopedTempDir temp_dir_;
  base::FilePath root_;
  base::FilePath outside_;
  base::test::ScopedCommandLine command_line_;
  std::unique_ptr<ImportSourceTree> tree_;
};

TEST_F(ShellImportSourcesTest, ChromiumProfileOrderAndNames) {
  struct Case {
    const char* label;
    std::vector<std::string> folders;
    const char* last_used;
    std::vector<std::pair<std::string, std::string>> names;
    Profiles expected;
  };
  // The order among other folders is by bytes: "Profile 10" comes before "Profile 2" because "1"
  // sorts below "2", and "Profile" before both as their prefix. "Zed" (0x5A) precedes "alpha"
  // (0x61), and the name starting with 0xC3 comes last only if bytes compare unsigned; as signed
  // values it would be negative and come first.
  const Case cases[] = {
      {"last used, then Default, then by folder",
       {"Default", "Profile 1", "Profile 2"},
       "Profile 2",
       {{"Default", "Home"}, {"Profile 1", "Work"}, {"Profile 2", "Play"}},
       {{"Profile 2", "Play"}, {"Default", "Home"}, {"Profile 1", "Work"}}},
      {"a folder missing from the names keeps its own",
       {"Default", "Profile 1"},
       "",
       {{"Default", "Home"}},
       {{"Default", "Home"}, {"Profile 1", "Profile 1"}}},
      {"Default first without a last used; byte order, shorter first",
       {"Profile 2", "Profile 10", "Profile", "A", "Default"},
       "",
       {},
       {{"Default", "Default"},
        {"A", "A"},
        {"Profile", "Profile"},
        {"Profile 10", "Profile 10"},
        {"Profile 2", "Profile 2"}}},
      {"bytes compare unsigned, case counts",
       {"\xC3\x89mile", "Zed", "alpha"},
       "",
       {},
       {{"Zed", "Zed"}, {"alpha", "alpha"}, {"\xC3\x89mile", "\xC3\x89mile"}}},
      {"last used Default",
       {"Profile 1", "Default"},
       "Default",
       {},
       {{"Default", "Default"}, {"Profile 1", "Profile 1"}}},
      {"a last used folder that is gone changes nothing",
       {"Profile 1", "Default"},
       "Profile 9",
       {},
       {{"Default", "Default"}, {"Profile 1", "Profile 1"}}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.label);
    // Folders left by the previous case would be listed too. The tree creates the missing parents
    // again when it adds a profile.
    ASSERT_TRUE(base::DeletePathRecursively(root_));
    for (const std::string& folder : test_case.folders) {
      ASSERT_TRUE(tree().AddChromiumProfile(Kind::kChrome, folder));
    }
    // Written for every case, even with nothing to say, so an empty "last_used" and an empty set
    // of names are tested as present but blank.
    ASSERT_TRUE(tree().WriteLocalState(Kind::kChrome, test_case.last_used,
                                       test_case.names));
    EXPECT_EQ(ListChromiumProfiles(ChromeDir()), test_case.expected);
  }
}

// The two flags choose whether the profile gets "Bookmarks" and "History". One of them is enough,
// a folder with neither is left out, and so is a plain file beside the folders.
TEST_F(ShellImportSourcesTest, ChromiumProfileNeedsBookmarksOrHistory) {
  ASSERT_TRUE(tree().AddChromiumProfile(Kind::kChrome, "Both"));
  ASSERT_TRUE(
      tree().AddChromiumProfile(Kind::kChrome, "Bookmarks only", true, false));
  ASSERT_TRUE(
      tree().AddChromiumProfile(Kind::kChrome, "History only", false, true));
  ASSERT_TRUE(
      tree().AddChromiumProfile(Kind::kChrome, "Neither", false, false));
  ASSERT_TRUE(base::WriteFile(ChromeDir().Append("Loose file"), "x"));
  EXPECT_EQ(ListChromiumProfiles(ChromeDir()),
            (Profiles{{"Bookmarks only", "Bookmarks only"},
                      {"Both", "Both"},
                      {"History only", "History only"}}));
  // A browser that was never installed has no data folder, which must give an empty list and not a
  // failure.
  EXPECT_TRUE(ListChromiumProfiles(root_.Append("missing")).empty());
}

// Whatever "Local State" holds, the folders are listed; only a well-formed
// "profile" dictionary names or orders them.
TEST_F(ShellImportSourcesTest, LocalStateOfEveryShape) {
  AddThreeChromeProfiles();
  const Profiles plain = {{"Default", "Default"},
                          {"Profile 1", "Profile 1"},
                          {"Profile 2", "Profile 2"}};
  std::string deep;
  // Balanced, valid JSON of 1000 nested dictionaries, well past the 200 levels the reader accepts,
  // so only the depth can make the parse fail.
  for (int i = 0; i < 1000; ++i) {
    deep += "{\"a\":";
  }
  deep += "1" + std::string(1000, '}');
  struct Case {
    std::string text;
    Profiles expected;
  };
  // Each case that expects the plain order carries a flaw at some level: a "profile" of the wrong
  // type, a list as the root, wrong types inside "profile", or text strict JSON refuses. The last
  // case puts the deep value after a valid "last_used", showing that a failed parse discards what
  // came before it too.
  const Case cases[] = {
      {R"({"profile":{"last_used":"Profile 2",
           "info_cache":{"Profile 1":{"name":"Work"}}}})",
       {{"Profile 2", "Profile 2"},
        {"Default", "Default"},
        {"Profile 1", "Work"}}},
      {R"({"profile":null})", plain},
      {R"({"profile":true})", plain},
      {R"({"profile":7})", plain},
      {R"({"profile":1.5})", plain},
      {R"({"profile":"Profile 2"})", plain},
      {R"({"profile":["Profile 2"]})", plain},
      {R"([{"profile":{"last_used":"Profile 2"}}])", plain},
      {R"({"profile":{"last_used":2,"info_cache":[]}})", plain},
      {R"({"profile":{"last_used":null,"info_cache":"x"}})", plain},
      {R"({"profile":{"info_cache":{"Profile 1":"Work","Profile 2":[],
           "Default":{"name":5}}}})",
       plain},
      // Strict JSON only.
      {R"({"profile":{"last_used":"Profile 2",}})", plain},
      {"{\"profile\":{\"last_used\":\"Profile 2\"}} // note", plain},
      {"{\"profile\":{\"last_used\":\"Profile \xFF\"}}", plain},
      {R"({"profile":{"last_used":"Profile 2")", plain},
      {"", plain},
      {deep, plain},
      {"{\"profile\":{\"last_used\":\"Profile 2\",\"x\":" + deep + "}}", plain},
  };
  for (const Case& test_case : cases) {
    // Cut short because the deep text runs to 6001 characters: 1000 times five, the digit, and
    // 1000 closing braces.
    SCOPED_TRACE(test_case.text.substr(0, 80));
    ASSERT_TRUE(tree().WriteLocalStateText(Kind::kChrome, test_case.text));
    EXPECT_EQ(ListChromiumProfiles(ChromeDir()), test_case.expected);
  }
}

TEST_F(ShellImportSourcesTest, ChromiumUserDataDirectoryByKind) {
  const base::FilePath support =
      root_.Append("Library").Append("Application Support");
  const base::FilePath chrome = support.Append("Google").Append("Chrome");
  // Only Edge's number is told apart. Kinds that are not Chromium browsers, and numbers outside
  // the enum, give Chrome's folder.
  for (int kind : {kChrome, kFirefox, kSafari, 4, -1, 99}) {
    EXPECT_EQ(ChromiumUserDataDirectory(kind), chrome) << kind;
  }
  EXPECT_EQ(ChromiumUserDataDirectory(kEdge), support.Append("Microsoft Edge"));
  EXPECT_EQ(SafariDataDirectory(), root_.Append("Library").Append("Safari"));
}

TEST_F(ShellImportSourcesTest, RootIsHomeWithoutTheSwitch) {
  // The switch takes precedence over the home folder, so it must go before the override of
  // DIR_HOME can be seen at work.
  command_line_.GetProcessCommandLine()->RemoveSwitch(
      switches::kHalvexImportRootForTesting);
  base::ScopedPathOverride home(base::DIR_HOME, root_);
  ASSERT_TRUE(tree().AddChromiumProfile(Kind::kChrome, "Default"));
  EXPECT_EQ(Describe(ListImportSources()),
            std::vector<std::string>{"0 Chrome Default=Default"});
}

// "$" in a Path value stands for the absolute folder of the test.
TEST_F(ShellImportSourcesTest, FirefoxProfilesIni) {
  const base::FilePath firefox = tree().FirefoxDir();
  // The entry "." puts a database into Firefox's own folder. "Path=." and "Path=Profiles/.." then
  // lead to a folder that holds "places.sqlite", so only the check of the folder's name can turn
  // them down.
  for (const char* folder : {"Profiles/a", "Profiles/b", "Profiles/c", "."}) {
    ASSERT_TRUE(tree().AddFirefoxProfile(base::FilePath(folder)));
  }
  // Lies beyond Firefox's folder, so it can be reached only through an absolute path with
  // IsRelative=0.
  ASSERT_TRUE(tree().AddFirefoxProfile(outside_.Append("abs")));
  const std::string abs = outside_.Append("abs").value();
  const base::FilePath a = firefox.Append("Profiles/a");
  const base::FilePath b = firefox.Append("Profiles/b");
  const base::FilePath c = firefox.Append("Profiles/c");
  // Kept as an array because a std::string made from the bare literal would stop at the NUL. The
  // case below passes the length, less one for the closing terminator, so the second section stays
  // in the text.
  constexpr char kNulInPath[] =
      "[Profile0]\nPath=Profiles/a\0/x\n[Profile1]\nPath=Profiles/b\n";
  struct Case {
    const char* label;
    std::string ini;
    std::vector<FirefoxProfileEntry> expected;
  };
  // In the first case "[Install123]" ends Profile0, so its Path and Default change nothing;
  // "First" stays at Profiles/a and "Second", the only default, moves ahead of it. Under "Default
  // is exactly 1", Profile2 says 1 and then 0, and the later line wins. "[Profile]" and
  // "[Profiles]" open a section as "[Profile0]" does, while "[profile0]" and "[Profil]" do not.
  const Case cases[] = {
      {"line ends, spaces, a section between, the default first",
       "[General]\r\nStartWithLastProfile=1\r\n\r\n"
       "  [Profile0]  \r\n Name=First \r\nPath=Profiles/a\r\n"
       "[Install123]\r\nPath=Profiles/c\r\nDefault=1\r\n"
       "[Profile1]\r\nName=Second\r\nIsRelative=1\r\nPath=Profiles/b\r\n"
       "Default=1\r\n",
       {{"Second", b, true}, {"First", a, false}}},
      {"an absolute path with IsRelative=0",
       "[Profile0]\nName=Abs\nIsRelative=0\nPath=" + abs + "\n",
       {{"Abs", outside_.Append("abs"), false}}},
      {"IsRelative other than 0 is relative",
       "[Profile0]\nIsRelative=false\nPath=Profiles/a\n"
       "[Profile1]\nIsRelative=\nPath=Profiles/b\n",
       {{"", a, false}, {"", b, false}}},
      {"IsRelative goes back to relative at each section",
       "[Profile0]\nIsRelative=0\nPath=" + abs +
           "\n[Profile1]\nPath=Profiles/a\n",
       {{"", outside_.Append("abs"), false}, {"", a, false}}},
      {"keys are exact",
       "[Profile0]\nName =Spaced\nPath=Profiles/a\nDefault =1\n"
       "[Profile1]\nname=lower\npath=Profiles/c\nPATH=Profiles/c\n"
       "Path=Profiles/b\n",
       {{"", a, false}, {"", b, false}}},
      {"Default is exactly 1",
       "[Profile0]\nPath=Profiles/a\nDefault=true\n"
       "[Profile1]\nPath=Profiles/b\nDefault=01\n"
       "[Profile2]\nPath=Profiles/c\nDefault=1\nDefault=0\n",
       {{"", a, false}, {"", b, false}, {"", c, false}}},
      {"the value keeps its own = and the last key wins",
       "[Profile0]\nName=a=b\nPath=Profiles/c\nPath=Profiles/a\nNoEquals\n",
       {{"a=b", a, false}}},
      {"no Path, an empty Path, no places.sqlite",
       "[Profile0]\nName=NoPath\n[Profile1]\nPath=\n"
       "[Profile2]\nPath=Profiles/none\n",
       {}},
      {"only [Profile... opens a profile section",
       "Path=Profiles/a\n[profile0]\nPath=Profiles/a\n[Profil]\n"
       "Path=Profiles/b\n[Profile]\nPath=Profiles/c\n[Profiles]\n"
       "Path=Profiles/a\n",
       {{"", c, false}, {"", a, false}}},
      {"stable among equals",
       "[Profile0]\nPath=Profiles/c\nDefault=1\n[Profile1]\nPath=Profiles/b\n"
       "[Profile2]\nPath=Profiles/a\nDefault=1\n",
       {{"", c, true}, {"", a, true}, {"", b, false}}},
      {"paths that name no profile folder",
       "[Profile0]\nPath=..\n[Profile1]\nPath=.\n[Profile2]\nPath=Profiles/..\n"
       "[Profile3]\nPath=" +
           abs +
           "\n[Profile4]\nIsRelative=0\nPath=Profiles/a\n"
           "[Profile5]\nIsRelative=0\nPath=/\n[Profile6]\nPath=Profiles/b\n",
       {{"", b, false}}},
      {"a NUL in a path",
       std::string(kNulInPath, sizeof(kNulInPath) - 1),
       {{"", b, false}}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.label);
    // Each case runs twice, on the text itself and through a file, so reading "profiles.ini" must
    // not alter line ends, spaces or the NUL.
    EXPECT_EQ(ParseFirefoxProfiles(test_case.ini, firefox), test_case.expected);
    ASSERT_TRUE(tree().WriteProfilesIni(test_case.ini));
    EXPECT_EQ(ListFirefoxProfiles(), test_case.expected);
  }
}

TEST_F(ShellImportSourcesTest, FirefoxProfilesIniOfManySections) {
  ASSERT_TRUE(tree().AddFirefoxProfile(base::FilePath("p0")));
  ASSERT_TRUE(tree().AddFirefoxProfile(base::FilePath("p1")));
  constexpr int kSections = 100000;
  std::string ini = "[General]\nVersion=2\n";
  // The remainder by 4 picks the path: 0 gives p0, 1 gives p1, 2 gives p2, which was never
  // created, and 3 gives "..". Sections with a remainder of 1 by 1000 are defaults; as 1000 is a
  // multiple of 4, each of them falls on p1 and is kept.
  for (int i = 0; i < kSections; ++i) {
    ini +=
        "[Profile" + base::NumberToString(i) + "]\nName=n" +
        base::NumberToString(i) + "\nPath=" +
        (i % 4 == 3 ? std::string("..") : "p" + base::NumberToString(i % 4)) +
        "\nDefault=" + (i % 1000 == 1 ? "1" : "0") + "\n";
  }
  ASSERT_TRUE(tree().WriteProfilesIni(ini));
  const std::vector<FirefoxProfileEntry> profiles = ListFirefoxProfiles();
  // A quarter of the sections name p0, a quarter p1; p2 has no folder and
  // ".." names none.
  ASSERT_EQ(profiles.size(), static_cast<size_t>(kSections / 2));
  // The sections 1, 1001, ... are the defaults (all of them p1), first and
  // in the file's order; then the others in the file's order.
  constexpr size_t kDefaults = kSections / 1000;
  for (size_t i = 0; i < kDefaults; ++i) {
    ASSERT_TRUE(profiles[i].is_default) << i;
    EXPECT_EQ(profiles[i].name, "n" + base::NumberToString(i * 1000 + 1));
  }
  // Behind the 100 defaults the file's order starts over at n0. n1 has moved to the front, n2 and
  // n3 name no usable folder, so n4 is next.
  EXPECT_EQ(profiles[kDefaults].name, "n0");
  EXPECT_FALSE(profiles[kDefaults].is_default);
  EXPECT_EQ(profiles[kDefaults + 1].name, "n4");
  // Sections 99999 ("..") and 99998 (p2) drop out, which leaves 99997, a p1 that is not a default,
  // as the last one.
  EXPECT_EQ(profiles.back().name, "n" + base::NumberToString(kSections - 3));
}

TEST_F(ShellImportSourcesTest, ListingsByTree) {
  struct Case {
    const char* label;
    std::function<void(ImportSourceTree&)> build;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"nothing", [](ImportSourceTree&) {}, {}},
      {"every browser, in listing order",
       [](ImportSourceTree& t) {
         // The browsers are added in another order than the one expected, so the result cannot
         // merely echo the order of creation.
         ASSERT_TRUE(t.AddFirefoxProfile(base::FilePath("Profiles/x.default")));
         ASSERT_TRUE(t.WriteProfilesIni(
             "[Profile0]\nName=default\nPath=Profiles/x.default\n"));
         ASSERT_TRUE(t.AddChromiumProfile(Kind::kEdge, "Default"));
         ASSERT_TRUE(t.AddSafari());
         ASSERT_TRUE(t.AddChromiumProfile(Kind::kChrome, "Profile 1"));
         ASSERT_TRUE(
             t.WriteLocalState(Kind::kChrome, "", {{"Profile 1", "Personal"}}));
       },
       {"0 Chrome Profile 1=Personal", "3 Safari", "1 Edge Default=Default",
        "2 Firefox x.default=default"}},
      {"data folders without profiles",
       [](ImportSourceTree& t) {
         // "Local State" names a profile here, but no folder backs it. Names alone must not make
         // Chrome appear.
         ASSERT_TRUE(t.WriteLocalState(Kind::kChrome, "Default",
                                       {{"Default", "Home"}}));
         // The folder exists but holds neither "Bookmarks" nor "History", so Edge has no profile
         // and is not listed.
         ASSERT_TRUE(base::CreateDirectory(
             t.ChromiumDir(Kind::kEdge).Append("Default")));
         ASSERT_TRUE(t.WriteProfilesIni("[Profile0]\nPath=Profiles/gone\n"));
       },
       {}},
      {"Safari without its bookmarks is listed",
       [](ImportSourceTree& t) { ASSERT_TRUE(t.AddSafari(false, false)); },
       {"3 Safari"}},
      {"a file where Safari's folder belongs",
       [](ImportSourceTree& t) {
         // The parent has to be made by hand, as nothing else in this case creates "Library". With
         // a plain file in the folder's place the directory check fails and Safari is left out.
         ASSERT_TRUE(base::CreateDirectory(t.SafariDir().DirName()));
         ASSERT_TRUE(base::WriteFile(t.SafariDir(), "x"));
       },
       {}},
      {"Edge alone",
       [](ImportSourceTree& t) {
         ASSERT_TRUE(t.AddChromiumProfile(Kind::kEdge, "Profile 3"));
       },
       {"1 Edge Profile 3=Profile 3"}},
  };
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.label);
    ASSERT_TRUE(base::DeletePathRecursively(root_));
    // Created again because a case may build nothing at all, and the listing should then see an
    // empty home, not a missing one.
    ASSERT_TRUE(base::CreateDirectory(root_));
    test_case.build(tree());
    EXPECT_EQ(Describe(ListImportSources()), test_case.expected);
  }
}

TEST_F(ShellImportSourcesTest, SafariProbe) {
  const base::FilePath plist = tree().SafariDir().Append("Bookmarks.plist");
  ASSERT_TRUE(tree().AddSafari());
  EXPECT_FALSE(IsSafariAccessDenied());
  {
    // An inner scope adds the second switch on top of the fixture's and removes it at the closing
    // brace, so the cases below probe the file for real. The root switch stays in force: the
    // listing shows the fake home's Safari and nothing else.
    base::test::ScopedCommandLine with_switch;
    with_switch.GetProcessCommandLine()->AppendSwitch(
        switches::kHalvexImportSafariDeniedForTesting);
    EXPECT_TRUE(IsSafariAccessDenied());
    EXPECT_EQ(Describe(ListImportSources()),
              std::vector<std::string>{"3 Safari denied"});
  }
  struct Case {
    int error;
    bool denied;
  };
  // EPERM is how macOS refuses a program without Full Disk Access.
  const Case cases[] = {{EACCES, true}, {EPERM, true},  {ENOENT, false},
                        {EIO, false},   {ENXIO, false}, {ELOOP, false}};
  // Both permission errors must count as refused, and the others must not. A refused Safari is
  // still listed, marked as denied; the remaining errors leave it looking like an ordinary one.
  for (const Case& test_case : cases) {
    SCOPED_TRACE(test_case.error);
    base::test::ScopedFileFailureInjector injector;
    // Set up anew in each round, so an error from one case is gone before the next. Only opens
    // matching the bookmark file fail, and the check for Safari's folder is not disturbed.
    injector.FailOperationsMatching(FileOperation::kOpen, "Bookmarks.plist",
                                    test_case.error);
    EXPECT_EQ(IsSafariAccessDenied(), test_case.denied);
    EXPECT_EQ(Describe(ListImportSources()),
              std::vector<std::string>{test_case.denied ? "3 Safari denied"
                                                        : "3 Safari"});
  }
  // The probe follows links: a refused target is refused access.
  ASSERT_TRUE(base::WriteFile(outside_.Append("real.plist"), "x"));
  ASSERT_TRUE(base::DeleteFile(plist));
  ASSERT_TRUE(base::test::CreateLink(outside_.Append("real.plist"), plist));
  EXPECT_FALSE(IsSafariAccessDenied());
  {
    base::test::ScopedFileFailureInjector injector;
    // The failure is tied to the target's name, not the link's. It takes effect only if the probe
    // resolves the link first and opens "real.plist" itself.
    injector.FailOperationsMatching(FileOperation::kOpen, "real.plist", EACCES);
    EXPECT_TRUE(IsSafariAccessDenied());
  }
  // A missing file is not a refusal: without bookmarks Safari must not ask the user for a
  // permission that would change nothing.
  ASSERT_TRUE(base::DeleteFile(plist));
  EXPECT_FALSE(IsSafariAccessDenied());
}

// Other programs write these folders: FIFOs, sockets, links and devices can
// stand anywhere. Nothing blocks, and each is the missing or unreadable case
// of its file.
TEST_F(ShellImportSourcesTest, EntriesThatAreNotFiles) {
  using Make = std::function<bool(const base::FilePath&)>;
  // A local copy, so that the lambdas in the table can capture the path by value.
  const base::FilePath outside = outside_;
  struct EntryKind {
    const char* label;
    Make make;
    // Whether the entry exists once links are followed.
    bool present;
  };
  // Dangling and looping links count as absent, because following them reaches nothing. The others
  // exist but are not regular files, and opening or reading them carelessly could block, as with a
  // FIFO nobody writes to, or never end, as with /dev/zero.
  const EntryKind kinds[] = {
      {"FIFO", &base::test::CreateFifo, true},
      {"socket", &base::test::CreateSocketFile, true},
      {"dangling link",
       [outside](const base::FilePath& path) {
         return base::test::CreateLink(outside.Append("gone"), path);
       },
       false},
      {"link loop",
       [](const base::FilePath& path) {
         return base::test::CreateLink(path, path);
       },
       false},
      {"link to /dev/zero",
       [](const base::FilePath& path) {
         return base::test::CreateLink(base::FilePath("/dev/zero"), path);
       },
       true},
      {"link to a FIFO out of the root",
       [outside](const base::FilePath& path) {
         const base::FilePath fifo = outside.Append(path.BaseName());
         return (base::PathExists(fifo) || base::test::CreateFifo(fifo)) &&
                base::test::CreateLink(fifo, path);
       },
       true},
  };
  struct Position {
    // Relative to the root.
    const char* path;
    std::vector<std::string> expected;
    // When only the entry's presence is asked (links followed), what FIFOs,
    // sockets and devices give; else the same as |expected|.
    std::vector<std::string> present = {};
  };
  // Each position names what is replaced and what is left of the listing. Losing "Local State"
  // costs only the name "Work", losing "Profile 1" only that profile, and losing "profiles.ini" or
  // the folder "p" all of Firefox. Only "places.sqlite" has a second listing: its presence is
  // checked without opening it, so a FIFO there still counts as a profile.
  const Position positions[] = {
      {"Library/Application Support/Google/Chrome/Local State",
       {"0 Chrome Default=Default Profile 1=Profile 1", "3 Safari",
        "2 Firefox p=ff"}},
      {"Library/Application Support/Google/Chrome/Profile 1",
       {"0 Chrome Default=Work", "3 Safari", "2 Firefox p=ff"}},
      {"Library/Application Support/Firefox/profiles.ini",
       {"0 Chrome Default=Work Profile 1=Profile 1", "3 Safari"}},
      {"Library/Application Support/Firefox/p",
       {"0 Chrome Default=Work Profile 1=Profile 1", "3 Safari"}},
      {"Library/Application Support/Firefox/p/places.sqlite",
       {"0 Chrome Default=Work Profile 1=Profile 1", "3 Safari"},
       {"0 Chrome Default=Work Profile 1=Profile 1", "3 Safari",
        "2 Firefox p=ff"}},
      {"Library/Safari/Bookmarks.plist",
       {"0 Chrome Default=Work Profile 1=Profile 1", "3 Safari",
        "2 Firefox p=ff"}},
      {"Library/Safari",
       {"0 Chrome Default=Work Profile 1=Profile 1", "2 Firefox p=ff"}},
      {"Library/Application Support/Microsoft Edge",
       {"0 Chrome Default=Work Profile 1=Profile 1", "3 Safari",
        "2 Firefox p=ff"}},
  };
  // Tries each of the 8 positions with each of the 6 kinds, 48 trees in all, each built from
  // nothing so that one replacement is the only oddity in it.
  for (const Position& position : positions) {
    for (const EntryKind& kind : kinds) {
      SCOPED_TRACE(std::string(kind.label) + " at " + position.path);
      ASSERT_TRUE(base::DeletePathRecursively(root_));
      // The outside folder is emptied as well, so a FIFO made for an earlier round cannot linger
      // there.
      ASSERT_TRUE(base::DeletePathRecursively(outside_));
      ASSERT_TRUE(base::CreateDirectory(outside_));
      ASSERT_TRUE(tree().AddChromiumProfile(Kind::kChrome, "Default"));
      ASSERT_TRUE(tree().AddChromiumProfile(Kind::kChrome, "Profile 1"));
      ASSERT_TRUE(
          tree().WriteLocalState(Kind::kChrome, "", {{"Default", "Work"}}));
      ASSERT_TRUE(tree().AddFirefoxProfile(base::FilePath("p")));
      ASSERT_TRUE(tree().WriteProfilesIni("[Profile0]\nName=ff\nPath=p\n"));
      ASSERT_TRUE(tree().AddSafari());
      const base::FilePath target = root_.Append(position.path);
      // The real file or folder has to go first, since the new entry takes its exact path. For
      // Edge there is nothing to remove, as the tree holds no Edge data.
      ASSERT_TRUE(base::DeletePathRecursively(target));
      ASSERT_TRUE(base::CreateDirectory(target.DirName()));
      ASSERT_TRUE(kind.make(target));
      // The second listing applies only if the entry exists once links are followed and the
      // position has one; a dangling link at "places.sqlite" falls back to the listing without
      // Firefox.
      EXPECT_EQ(Describe(ListImportSources()),
                kind.present && !position.present.empty() ? position.present
                                                          : position.expected);
    }
  }
}

TEST_F(ShellImportSourcesTest, LinksAreFollowed) {
  // A profile folder and "Local State" kept elsewhere are used.
  const base::FilePath elsewhere = outside_.Append("Profile 1");
  ASSERT_TRUE(base::CreateDirectory(elsewhere));
  // An empty file will do, because a profile is recognised by the file's presence and not by its
  // content.
  ASSERT_TRUE(base::WriteFile(elsewhere.Append("History"), ""));
  ASSERT_TRUE(tree().AddChromiumProfile(Kind::kChrome, "Default"));
  ASSERT_TRUE(
      base::test::CreateLink(elsewhere, ChromeDir().Append("Profile 1")));
  // A second tree rooted outside the fake home, used just to write a valid "Local State" there for
  // the link to lead to.
  ImportSourceTree other(outside_);
  ASSERT_TRUE(other.WriteLocalState(Kind::kChrome, "Profile 1",
                                    {{"Profile 1", "Linked"}}));
  ASSERT_TRUE(base::test::CreateLink(
      other.ChromiumDir(Kind::kChrome).Append("Local State"),
      ChromeDir().Append("Local State")));
  // "Profile 1" shows that the linked folder was listed; its name "Linked" and its place before
  // "Default" show that the linked "Local State" was read.
  EXPECT_EQ(ListChromiumProfiles(ChromeDir()),
            (Profiles{{"Profile 1", "Linked"}, {"Default", "Default"}}));
}

TEST_F(ShellImportSourcesTest, OversizedFilesAreNotRead) {
  AddThreeChromeProfiles();
  // Both files are valid before they are lengthened. The expected listing shows neither is used:
  // "Profile 2" does not come first, and Firefox is missing although its profile exists.
  ASSERT_TRUE(tree().WriteLocalState(Kind::kChrome, "Profile 2", {}));
  ASSERT_TRUE(tree().AddFirefoxProfile(base::FilePath("p")));
  ASSERT_TRUE(tree().WriteProfilesIni("[Profile0]\nPath=p\n"));
  for (const base::FilePath& path :
       {ChromeDir().Append("Local State"),
        tree().FirefoxDir().Append("profiles.ini")}) {
    base::File file(path, base::File::FLAG_OPEN | base::File::FLAG_WRITE);
    ASSERT_TRUE(file.IsValid());
    // One byte beyond the limit is the smallest size that must be refused.
    ASSERT_TRUE(file.SetLength(kMaxImportFileSize + 1));  // Sparse.
  }
  // No failure is set, as only the record of operations is wanted. Created after the files are
  // prepared, so the record covers the listing alone.
  base::test::ScopedFileFailureInjector injector;
  EXPECT_EQ(
      Describe(ListImportSources()),
      std::vector<std::string>{"0 Chrome Default=Default "
                               "Profile 1=Profile 1 Profile 2=Profile 2"});
  // The size must be checked before the content is touched; a reader that stopped at the limit
  // would give the same listing but show up here.
  for (const base::test::RecordedFileOperation& op : injector.operations()) {
    EXPECT_NE(op.operation, FileOperation::kRead) << op;
  }
}

}  // namespace
}  // namespace halvex
