/*
 * Checks manifest parsing, loading an extension from disk, shortcut texts and URL patterns. The
 * manifest tests mostly load a folder made by TestExtensionDir and look at the resulting Extension
 * or at the error text. The file tests run one table of refused file kinds twice, first in place
 * of the manifest and then in place of an icon. The last two tests need no folder and feed tables
 * of texts straight to Command::StringToAccelerator() and URLPattern::Parse().
 */
#include "extensions/common/extension.h"

#include <functional>
#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/string_util.h"
#include "base/test/non_regular_files.h"
#include "extensions/common/file_util.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"
#include "ui/events/event_constants.h"

namespace extensions {
namespace {

// Loads one manifest with many keys at once. Some values come out normalised: the spaces around
// the name go, and "/icon48.png" becomes "icon48.png".
TEST(ExtensionManifestTest, ReadsEveryPartTheToolbarUses) {
  TestExtensionDir dir;
  // Loading opens the icons the manifest names, so both files must exist or the load fails.
  dir.WriteFile("icon16.png", EncodeTestPng(16, 16, 0xFF00FF00));
  dir.WriteFile("icon48.png", EncodeTestPng(48, 48, 0xFF00FF00));
  dir.WriteManifest(R"({
    "manifest_version": 3,
    "name": "  Notes  ",
    "version": "2.10.0.1",
    "homepage_url": "https://notes.example/about",
    "icons": {"16": "icon16.png", "48": "/icon48.png"},
    "action": {"default_title": "Take a note", "default_popup": "popup.html",
               "default_icon": {"16": "icon16.png"}},
    "commands": {
      "_execute_action": {"suggested_key": {"default": "Ctrl+Shift+Y"}},
      "new-note": {"suggested_key": "Alt+N", "description": "New note"},
      "no-key": {"description": "Without a key"}
    },
    "permissions": ["storage", "tabs"],
    "host_permissions": ["https://*.example.com/*", "not a pattern"]
  })");
  std::string error;
  scoped_refptr<const Extension> extension = dir.Load(&error);
  ASSERT_TRUE(extension) << error;
  EXPECT_TRUE(Extension::IdIsValid(extension->id()));
  // The manifest is loaded without an explicit id, so the id has to be the one made from the
  // folder's path.
  EXPECT_EQ(extension->id(), Extension::GenerateIdForPath(extension->path()));
  EXPECT_EQ(extension->name(), "Notes");
  EXPECT_EQ(extension->version(), "2.10.0.1");
  EXPECT_EQ(extension->homepage_url().host(), "notes.example");
  EXPECT_EQ(extension->icons().Get(48, ExtensionIconSet::Match::kExactly),
            "icon48.png");
  // No icon has size 32, so the next bigger one, 48, is taken. For 64 nothing is bigger, and 48
  // comes back as the biggest smaller one.
  EXPECT_EQ(extension->icons().GetBestFor(32), "icon48.png");
  EXPECT_EQ(extension->icons().GetBestFor(64), "icon48.png");
  ASSERT_TRUE(extension->action_info());
  EXPECT_EQ(extension->action_info()->default_title, "Take a note");
  EXPECT_EQ(extension->action_info()->default_popup_url.spec(),
            "chrome-extension://" + extension->id() + "/popup.html");
  ASSERT_TRUE(extension->action_command());
  EXPECT_EQ(
      extension->action_command()->accelerator(),
      ui::Accelerator(ui::VKEY_Y, ui::EF_CONTROL_DOWN | ui::EF_SHIFT_DOWN));
  // _execute_action is held apart as the action command, which leaves new-note and no-key here.
  ASSERT_EQ(extension->named_commands().size(), 2u);
  // This command gives its key as a plain string, while _execute_action uses an object with
  // "default"; both forms have to work.
  EXPECT_EQ(extension->named_commands().at("new-note").accelerator(),
            ui::Accelerator(ui::VKEY_N, ui::EF_ALT_DOWN));
  // A command without a suggested key is kept, and VKEY_UNKNOWN marks that it has none.
  EXPECT_EQ(extension->named_commands().at("no-key").accelerator().key_code(),
            ui::VKEY_UNKNOWN);
  EXPECT_TRUE(extension->HasAPIPermission("tabs"));
  EXPECT_TRUE(extension->host_permissions().MatchesURL(
      GURL("https://mail.example.com/inbox")));
  EXPECT_FALSE(
      extension->host_permissions().MatchesURL(GURL("https://example.org/")));
  // The bad host pattern does not fail the load: it is left out and reported in a single warning
  // that quotes it.
  ASSERT_EQ(extension->install_warnings().size(), 1u);
  EXPECT_NE(extension->install_warnings()[0].find("not a pattern"),
            std::string::npos);
}

// A manifest to refuse. `error_part` is only a piece of the expected message, so the wording
// around it may change. `manifest` is a std::string because one case is built at run time.
struct BadManifest {
  const char* label;
  std::string manifest;
  const char* error_part;
};

TEST(ExtensionManifestTest, BadManifestsAreRefusedWithAClearError) {
  std::string many_commands = R"({"manifest_version": 3, "name": "X",
      "version": "1", "commands": {)";
  // Builds c0 with Alt+A up to c25 with Alt+Z, then starts again at Alt+A for c26. Each command
  // has a description and a well-formed key, so that the limit of 4 shortcuts is what stops the
  // load.
  for (int i = 0; i < 500; ++i) {
    many_commands += (i ? "," : "") + std::string("\"c") + std::to_string(i) +
                     R"(": {"description": "d", "suggested_key": "Alt+)" +
                     std::string(1, static_cast<char>('A' + i % 26)) + "\"}";
  }
  many_commands += "}}";
  // The last case uses the raw string delimiter j because its text contains a closing parenthesis
  // followed by a quote, which would end a raw string without a delimiter.
  const BadManifest kCases[] = {
      {"not json", "{\"name\": ", "not valid JSON"},
      {"not an object", "[1, 2]", "not a JSON object"},
      {"no name", R"({"manifest_version": 3, "version": "1"})", "'name'"},
      {"name of wrong type",
       R"({"manifest_version": 3, "name": 7, "version": "1"})", "'name'"},
      {"blank name",
       R"({"manifest_version": 3, "name": "   ", "version": "1"})", "'name'"},
      {"bad version",
       R"({"manifest_version": 3, "name": "X", "version": "1.x"})",
       "'version'"},
      {"version part too large",
       R"({"manifest_version": 3, "name": "X", "version": "70000"})",
       "'version'"},
      {"no manifest version", R"({"name": "X", "version": "1"})",
       "manifest_version"},
      {"icons of wrong type",
       R"({"manifest_version": 3, "name": "X", "version": "1", "icons": "a"})",
       "'icons'"},
      {"icon size not a number",
       R"({"manifest_version": 3, "name": "X", "version": "1",
           "icons": {"big": "a.png"}})",
       "icon size"},
      {"icon path leaving the folder",
       R"({"manifest_version": 3, "name": "X", "version": "1",
           "icons": {"16": "../../secret.png"}})",
       "'icons[\"16\"]'"},
      {"missing icon file",
       R"({"manifest_version": 3, "name": "X", "version": "1",
           "icons": {"16": "missing.png"}})",
       "Could not load icon 'missing.png'"},
      {"action of wrong type",
       R"({"manifest_version": 3, "name": "X", "version": "1",
           "action": []})",
       "'action'"},
      {"popup of wrong type",
       R"({"manifest_version": 3, "name": "X", "version": "1",
           "action": {"default_popup": 3}})",
       "default_popup"},
      {"commands of wrong type",
       R"({"manifest_version": 3, "name": "X", "version": "1",
           "commands": ["a"]})",
       "'commands'"},
      {"bad shortcut",
       R"({"manifest_version": 3, "name": "X", "version": "1",
           "commands": {"a": {"description": "d", "suggested_key": "Q"}}})",
       "suggested_key"},
      {"named command without description",
       R"({"manifest_version": 3, "name": "X", "version": "1",
           "commands": {"a": {"suggested_key": "Alt+Q"}}})",
       "description"},
      {"500 commands", many_commands, "The maximum is 4"},
      {"permission of wrong type",
       R"({"manifest_version": 3, "name": "X", "version": "1",
           "permissions": ["tabs", 4]})",
       "'permissions[1]'"},
      {"homepage over a bad scheme",
       R"j({"manifest_version": 3, "name": "X", "version": "1",
           "homepage_url": "javascript:alert(1)"})j",
       "homepage"},
  };
  for (const BadManifest& bad : kCases) {
    SCOPED_TRACE(bad.label);
    // A new folder for each case keeps the files of one case out of the next.
    TestExtensionDir dir;
    dir.WriteManifest(bad.manifest);
    std::string error;
    EXPECT_FALSE(dir.Load(&error));
    // Refusal alone is not enough: a manifest turned down for some other reason than the one under
    // test fails here.
    EXPECT_NE(error.find(bad.error_part), std::string::npos) << error;
  }
}

// Covers two failures that come before any parsing: a folder that does not exist, and one that
// exists but holds no manifest.
TEST(ExtensionManifestTest, MissingFolderOrManifestIsAnError) {
  std::string error;
  EXPECT_FALSE(file_util::LoadExtension(base::FilePath("/nonexistent/ext"),
                                        mojom::ManifestLocation::kUnpacked,
                                        Extension::NO_FLAGS, &error));
  EXPECT_FALSE(error.empty());
  TestExtensionDir empty;
  // Drops the text of the first failure, so that the check below sees only what the second load
  // wrote.
  error.clear();
  EXPECT_FALSE(empty.Load(&error));
  EXPECT_NE(error.find("Manifest file is missing"), std::string::npos);
}

TEST(ExtensionManifestTest, LongAndRightToLeftNamesAreKeptWhole) {
  const std::string long_name(10000, 'n');
  // U+202E starts a right-to-left override and U+202C ends it. Both marks are part of the name and
  // have to come back with the letters.
  const std::string rtl_name = "\u202Eتدوين\u202C";
  for (const std::string& name : {long_name, rtl_name}) {
    TestExtensionDir dir;
    dir.WriteManifest(MinimalManifest(name));
    std::string error;
    scoped_refptr<const Extension> extension = dir.Load(&error);
    ASSERT_TRUE(extension) << error;
    EXPECT_EQ(extension->name(), name);
  }
}

TEST(ExtensionManifestTest, ResourcePathsStayInsideTheFolder) {
  TestExtensionDir dir;
  dir.WriteManifest(MinimalManifest("X"));
  scoped_refptr<const Extension> extension = dir.Load();
  ASSERT_TRUE(extension);
  // A path that stays inside is simply appended to the folder; the file need not exist, as nothing
  // here creates it.
  EXPECT_EQ(extension->GetResourcePath("a/b.png"),
            extension->path().Append("a/b.png"));
  EXPECT_TRUE(extension->GetResourcePath("../x").empty());
  // The first ".." only undoes "a" and the second climbs above the folder, so looking at the start
  // of the path would not be enough.
  EXPECT_TRUE(extension->GetResourcePath("a/../../x").empty());
  // An empty path names no file and must not yield the folder itself.
  EXPECT_TRUE(extension->GetResourcePath("").empty());
}

// Places a file of the extension at `path` can be: made by a case of the
// tables below, with `outside` a folder beside the extension's.
struct FileKind {
  const char* label;
  // Puts the refused kind at `path` and returns false when that fails, so the tests can stop
  // instead of taking a missing file for a refused one. `root` is the extension's folder; only the
  // link that stays inside needs it.
  std::function<bool(const base::FilePath& path,
                     const base::FilePath& root,
                     const base::FilePath& outside)>
      make;
  // Whether `make` puts a link in place of the folder that holds `path`,
  // which the test then does not create.
  bool links_the_folder = false;
};

// Every kind an extension file is refused as: what is not a regular file,
// and any link, whether it leads out of the folder or stays in it.
const FileKind kRefusedKinds[] = {
    {"FIFO",
     [](const base::FilePath& path,
        const base::FilePath&,
        const base::FilePath&) { return base::test::CreateFifo(path); }},
    {"socket",
     [](const base::FilePath& path,
        const base::FilePath&,
        const base::FilePath&) { return base::test::CreateSocketFile(path); }},
    {"folder",
     [](const base::FilePath& path,
        const base::FilePath&,
        const base::FilePath&) { return base::CreateDirectory(path); }},
    {"link to a device",
     [](const base::FilePath& path,
        const base::FilePath&,
        const base::FilePath&) {
       // /dev/zero can be opened and never reaches an end, so a loader that followed this link
       // would not fail by itself.
       return base::test::CreateLink(base::FilePath("/dev/zero"), path);
     }},
    {"link to a file outside",
     [](const base::FilePath& path,
        const base::FilePath&,
        const base::FilePath& outside) {
       // The target has the same base name as `path`, and SetUp() puts a valid manifest.json and
       // icon.png there. Following the link would therefore succeed, and only the check for links
       // can refuse it.
       return base::test::CreateLink(outside.Append(path.BaseName()), path);
     }},
    {"link to a file inside",
     [](const base::FilePath& path,
        const base::FilePath& root,
        const base::FilePath& outside) {
       // The target is a valid copy inside the extension's folder, so this case fails for being a
       // link and not for where it leads.
       return base::CopyFile(outside.Append(path.BaseName()),
                             root.Append("real")) &&
              base::test::CreateLink(root.Append("real"), path);
     }},
    {"in a linked folder",
     [](const base::FilePath& path,
        const base::FilePath&,
        const base::FilePath& outside) {
       // For img/icon.png the link replaces img, and the last part is then an ordinary file in
       // `outside`. Only a check of the folders on the way can notice it.
       return base::test::CreateLink(outside, path.DirName());
     },
     true},
};

// Holds the folder beside the extension's that the link cases lead to. Its files are valid on
// purpose: a loader that followed a link would load them, and the test would fail.
class ExtensionFilesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(outside_.CreateUniqueTempDir());
    // The file names here must equal the base names the tests pass to `make`, since the link cases
    // look up their target by that name.
    ASSERT_TRUE(base::WriteFile(outside_.GetPath().Append("manifest.json"),
                                MinimalManifest("Outside")));
    ASSERT_TRUE(base::WriteFile(outside_.GetPath().Append("icon.png"),
                                EncodeTestPng(16, 16, 0xFF00FF00)));
  }

  base::ScopedTempDir outside_;
};

TEST_F(ExtensionFilesTest, ManifestIsReadOnlyFromARegularFile) {
  for (const FileKind& kind : kRefusedKinds) {
    SCOPED_TRACE(kind.label);
    if (kind.links_the_folder) {
      continue;  // The manifest lies in the extension's folder itself.
    }
    TestExtensionDir dir;
    // The link inside the folder uses `root` in its target, and a relative target would be
    // resolved from the link's own place.
    const base::FilePath root = base::MakeAbsoluteFilePath(dir.path());
    // No manifest is written first, so the refused kind is the only thing at that name.
    ASSERT_TRUE(
        kind.make(root.Append("manifest.json"), root, outside_.GetPath()));
    std::string error;
    EXPECT_FALSE(dir.Load(&error));
    // A missing manifest gives a different message, so this text shows that the file was found and
    // refused for its kind.
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
}

TEST_F(ExtensionFilesTest, IconsAreReadOnlyFromRegularFilesInTheFolder) {
  const std::string manifest = R"({"manifest_version": 3, "name": "X",
      "version": "1", "icons": {"16": "img/icon.png"}})";
  {
    // The same manifest loads with a regular icon file, which shows that the refusals below come
    // from the kind of file and not from the manifest.
    TestExtensionDir plain;
    plain.WriteManifest(manifest);
    plain.WriteFile("img/icon.png", EncodeTestPng(16, 16, 0xFF00FF00));
    std::string error;
    EXPECT_TRUE(plain.Load(&error)) << error;
  }
  for (const FileKind& kind : kRefusedKinds) {
    SCOPED_TRACE(kind.label);
    TestExtensionDir dir;
    dir.WriteManifest(manifest);
    const base::FilePath root = base::MakeAbsoluteFilePath(dir.path());
    const base::FilePath icon = root.Append("img").Append("icon.png");
    // The other kinds need img to exist before they can put something in it. The linked folder
    // takes the name img itself, so creating it first would be in the way.
    if (!kind.links_the_folder) {
      ASSERT_TRUE(base::CreateDirectory(icon.DirName()));
    }
    ASSERT_TRUE(kind.make(icon, root, outside_.GetPath()));
    std::string error;
    EXPECT_FALSE(dir.Load(&error));
    EXPECT_NE(error.find("Could not load icon 'img/icon.png'"),
              std::string::npos)
        << error;
    // An icon that is merely missing also gives the message above; the added reason shows it was
    // refused for its kind.
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
}

// The key must come last, after at least one modifier and with none repeated. Shift alone is
// enough for F5 but not for Y, and letters must be capitals. VKEY_UNKNOWN is the answer for a text
// that is no shortcut.
TEST(ExtensionCommandTest, ShortcutTexts) {
  const struct {
    const char* text;
    ui::KeyboardCode key;
    int modifiers;
  } kCases[] = {
      {"Ctrl+Shift+Y", ui::VKEY_Y, ui::EF_CONTROL_DOWN | ui::EF_SHIFT_DOWN},
      {"Alt+Comma", ui::VKEY_OEM_COMMA, ui::EF_ALT_DOWN},
      {"Command+Period", ui::VKEY_OEM_PERIOD, ui::EF_COMMAND_DOWN},
      {"MacCtrl+Shift+1", ui::VKEY_1, ui::EF_CONTROL_DOWN | ui::EF_SHIFT_DOWN},
      {"Shift+F5", ui::VKEY_F5, ui::EF_SHIFT_DOWN},
      {"Ctrl+Up", ui::VKEY_UP, ui::EF_CONTROL_DOWN},
      // Not shortcuts.
      {"Y", ui::VKEY_UNKNOWN, 0},
      {"Shift+Y", ui::VKEY_UNKNOWN, 0},
      {"Ctrl+Ctrl+Y", ui::VKEY_UNKNOWN, 0},
      {"Ctrl+", ui::VKEY_UNKNOWN, 0},
      {"Ctrl+Shift", ui::VKEY_UNKNOWN, 0},
      {"Ctrl+Y+Shift", ui::VKEY_UNKNOWN, 0},
      {"Ctrl+F13", ui::VKEY_UNKNOWN, 0},
      {"Ctrl+y", ui::VKEY_UNKNOWN, 0},
      {"", ui::VKEY_UNKNOWN, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    ui::Accelerator accelerator = Command::StringToAccelerator(c.text);
    EXPECT_EQ(accelerator.key_code(), c.key);
    // Modifiers have no meaning without a key, so they are not compared for refused texts.
    if (c.key != ui::VKEY_UNKNOWN) {
      EXPECT_EQ(accelerator.modifiers(), c.modifiers);
    }
  }
}

// The table fixes the edges of matching: "*." also covers the bare domain but needs a dot before
// it, so badexample.com stays out. The scheme "*" leaves out file, and <all_urls> leaves out
// chrome.
TEST(URLPatternTest, Matching) {
  const struct {
    const char* pattern;
    const char* url;
    bool matches;
  } kCases[] = {
      {"<all_urls>", "https://a.example/", true},
      {"<all_urls>", "chrome://settings/", false},
      {"*://*/*", "http://a.example/x", true},
      {"*://*/*", "file:///tmp/a", false},
      {"https://*.example.com/*", "https://example.com/", true},
      {"https://*.example.com/*", "https://a.b.example.com/p", true},
      {"https://*.example.com/*", "https://badexample.com/", false},
      {"https://*.example.com/*", "http://example.com/", false},
      {"https://example.com/docs/*", "https://example.com/docs/a", true},
      {"https://example.com/docs/*", "https://example.com/other", false},
      {"file:///*", "file:///tmp/a", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.pattern) + " " + c.url);
    URLPattern pattern;
    // ASSERT, because matching with a pattern that failed to parse would say nothing about the
    // rule.
    ASSERT_TRUE(URLPattern::Parse(c.pattern, &pattern));
    EXPECT_EQ(pattern.MatchesURL(GURL(c.url)), c.matches);
  }
  URLPattern pattern;
  // In order: no scheme, a scheme that is not accepted, no path, no host, a wildcard in the middle
  // of a host, and a file pattern with a host.
  for (const char* bad : {"example.com", "ftp://a/*", "https://a", "https://",
                          "https://a*b.com/*", "file://host/*"}) {
    EXPECT_FALSE(URLPattern::Parse(bad, &pattern)) << bad;
  }
}

}  // namespace
}  // namespace extensions
