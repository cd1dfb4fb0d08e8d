/*
 * Checks the defaults store through real files in a temporary folder. The fixture points
 * DIR_USER_DEFAULTS at that folder and declares a bundle identifier for each test, so tests can
 * place files by hand, call the shared UserDefaults object and look at both its answers and the
 * disk. That object and the identifier outlive a single test, so isolation comes from the folder
 * override and from setting the identifier anew.
 */
#include "mac/user_defaults.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/test/scoped_path_override.h"
#include "gtest/gtest.h"

namespace mac {
namespace {

class UserDefaultsTest : public testing::Test {
 protected:
  UserDefaultsTest() { mac::SetMainBundleIdentifier("org.example.Browser"); }

  base::FilePath Folder() {
    return base::PathService::CheckedGet(DIR_USER_DEFAULTS);
  }
  base::FilePath AppFile() {
    return Folder().Append(MainBundleIdentifier() + ".json");
  }
  std::optional<base::Value::Dict> AppDomain() {
    return defaults().PersistentDomainForName(MainBundleIdentifier());
  }
  UserDefaults& defaults() { return UserDefaults::StandardUserDefaults(); }

  base::ScopedPathOverride folder_override_{DIR_USER_DEFAULTS};
};

TEST_F(UserDefaultsTest, DefaultFolderIsUnderHome) {
  base::ScopedPathOverride home(base::DIR_HOME);
  // The fixture's override would answer first; with it gone, the provider works the path out from
  // the overridden home.
  ASSERT_TRUE(base::PathService::RemoveOverrideForTests(DIR_USER_DEFAULTS));
  RegisterPathProvider();
  EXPECT_EQ(base::PathService::CheckedGet(base::DIR_HOME)
                .Append("Library")
                .Append("Preferences"),
            base::PathService::CheckedGet(DIR_USER_DEFAULTS));
}

TEST_F(UserDefaultsTest, MissingDomainIsAbsent) {
  EXPECT_FALSE(AppDomain());
  EXPECT_FALSE(defaults().PersistentDomainForName("com.example.other"));
  // An empty name yields no file path at all, unlike the names before it, whose files are merely
  // absent.
  EXPECT_FALSE(defaults().PersistentDomainForName(""));
}

TEST_F(UserDefaultsTest, SetAndRemoveKeepOtherKeys) {
  ASSERT_TRUE(defaults().SetObjectForKey("a", base::Value(1)));
  // The second write has to read the first one back, or "a" would be lost.
  ASSERT_TRUE(defaults().SetObjectForKey("b", base::Value("two")));
  std::optional<base::Value::Dict> domain = AppDomain();
  ASSERT_TRUE(domain);
  EXPECT_EQ(1, domain->FindInt("a"));
  EXPECT_EQ("two", *domain->FindString("b"));

  ASSERT_TRUE(defaults().RemoveObjectForKey("a"));
  domain = AppDomain();
  ASSERT_TRUE(domain);
  EXPECT_FALSE(domain->Find("a"));
  EXPECT_EQ("two", *domain->FindString("b"));

  // Removing what is not there succeeds and changes nothing.
  EXPECT_TRUE(defaults().RemoveObjectForKey("a"));
  EXPECT_EQ(domain, AppDomain());
}

TEST_F(UserDefaultsTest, RemoveWithoutDomainWritesNothing) {
  // The missing file reads as an empty dictionary, the key is not in it, and the call returns
  // before writing.
  EXPECT_TRUE(defaults().RemoveObjectForKey("a"));
  EXPECT_FALSE(base::PathExists(AppFile()));
}

TEST_F(UserDefaultsTest, WritesOnlyTheAppDomain) {
  const base::FilePath other = Folder().Append("com.example.other.json");
  // The same key holds 5 here and is set to 1 in the application's domain, so a write to the wrong
  // file would show.
  ASSERT_TRUE(base::WriteFile(other, R"({"a": 5})"));
  ASSERT_TRUE(defaults().SetObjectForKey("a", base::Value(1)));
  std::optional<base::Value::Dict> domain =
      defaults().PersistentDomainForName("com.example.other");
  ASSERT_TRUE(domain);
  EXPECT_EQ(5, domain->FindInt("a"));
}

TEST_F(UserDefaultsTest, DamagedDomainIsKeptAside) {
  const struct {
    // The first text does not parse; the second is valid JSON but a list, which counts as damaged
    // too.
    const char* text;
  } kCases[] = {{"{not json"}, {"[1, 2]"}, {""}};
  std::vector<std::string> errors;
  auto old_handler = logging::SetLogMessageHandler(
      [&errors](logging::LogSeverity severity, const std::string& message) {
        if (severity >= logging::LOGGING_ERROR) {
          errors.push_back(message);
        }
      });
  std::set<base::FilePath> backups;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(base::WriteFile(AppFile(), c.text));
    EXPECT_FALSE(AppDomain());
    // Reading leaves the damaged file alone.
    std::string text;
    ASSERT_TRUE(base::ReadFileToString(AppFile(), &text));
    EXPECT_EQ(c.text, text);

    // Drops what the read above logged, so that the count below covers the write alone.
    errors.clear();
    ASSERT_TRUE(defaults().SetObjectForKey("a", base::Value(1)));
    std::optional<base::Value::Dict> domain = AppDomain();
    ASSERT_TRUE(domain);
    EXPECT_EQ(1, domain->FindInt("a"));
    // The new domain starts empty and takes nothing over from the damaged text.
    EXPECT_EQ(1u, domain->size());

    // Each damage gets a backup of its own, named in one log line; the
    // earlier backups stay as they were.
    base::FileEnumerator found(Folder(), false, base::FileEnumerator::FILES,
                               AppFile().BaseName().value() + ".bad-*");
    std::set<base::FilePath> now;
    for (base::FilePath path = found.Next(); !path.empty();
         path = found.Next()) {
      now.insert(path);
    }
    // The backups add up over the cases: 1 file after the first, 2 after the second, 3 after the
    // third.
    ASSERT_EQ(now.size(), backups.size() + 1);
    base::FilePath backup;
    for (const base::FilePath& path : now) {
      if (!backups.contains(path)) {
        backup = path;
      }
    }
    ASSERT_TRUE(base::ReadFileToString(backup, &text));
    EXPECT_EQ(c.text, text);
    // The write logs two errors, one that the file is not a dictionary and one that it was moved;
    // only the second holds the backup's path.
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [&](const std::string& error) {
                              return error.find(backup.value()) !=
                                     std::string::npos;
                            }),
              1);
    backups = std::move(now);
  }
  logging::SetLogMessageHandler(old_handler);
  // Backup names go on after ".bad-", so the bare name is not used.
  EXPECT_FALSE(base::PathExists(base::FilePath(AppFile().value() + ".bad")));
}

TEST_F(UserDefaultsTest, UnreadableDomainIsNotOverwritten) {
  // A folder where the domain file should be cannot be read.
  ASSERT_TRUE(base::CreateDirectory(AppFile()));
  // The path exists but reading it fails, so both changes below are refused before anything is
  // moved or written.
  EXPECT_FALSE(AppDomain());
  EXPECT_FALSE(defaults().SetObjectForKey("a", base::Value(1)));
  EXPECT_FALSE(defaults().RemoveObjectForKey("a"));
  EXPECT_TRUE(base::DirectoryExists(AppFile()));
}

TEST_F(UserDefaultsTest, UnwritableFolderFails) {
  // A plain file where the folder should be.
  const base::FilePath file = Folder().Append("blocked");
  ASSERT_TRUE(base::WriteFile(file, "x"));
  // The domain file would be blocked/org.example.Browser.json. It counts as missing, so the change
  // gets as far as Write, where creating the folder fails.
  base::ScopedPathOverride blocked(DIR_USER_DEFAULTS, file,
                                   /*is_absolute=*/true, /*create=*/false);
  EXPECT_FALSE(defaults().SetObjectForKey("a", base::Value(1)));
  EXPECT_FALSE(AppDomain());
}

TEST_F(UserDefaultsTest, WritesFollowTheDeclaredBundle) {
  EXPECT_TRUE(defaults().SetObjectForKey("k", base::Value(1)));
  // The same object now writes to another file, because its own domain is empty and the identifier
  // is looked up at each write; the first file keeps its 1.
  SetMainBundleIdentifier("org.example.Other");
  EXPECT_TRUE(defaults().SetObjectForKey("k", base::Value(2)));
  EXPECT_EQ(
      1,
      defaults().PersistentDomainForName("org.example.Browser")->FindInt("k"));
  EXPECT_EQ(2, AppDomain()->FindInt("k"));

  // No bundle declared: nothing to write to, and nothing is written.
  SetMainBundleIdentifier("");
  EXPECT_FALSE(defaults().SetObjectForKey("k", base::Value(3)));
  EXPECT_FALSE(base::PathExists(Folder().Append(".json")));
}

}  // namespace
}  // namespace mac
