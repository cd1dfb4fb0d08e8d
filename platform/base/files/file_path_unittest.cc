/*
 * Checks FilePath purely as text: splitting a path into directory, base name, extension and
 * components, joining pieces back together, and comparing, printing or hashing the result. The
 * larger tests run a table of inputs through one or more methods and print the input when a row
 * fails, so a broken rule can be traced to its case. Paths such as "/a/b" are not looked up on
 * disk and need not exist. The tests share no state, so they can run in any order.
 */
#include "base/files/file_path.h"

#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// A path and the exact text one method must return for it, used by the DirName and BaseName
// tables.
struct PathCase {
  const char* input;
  const char* expected;
};

// DirName drops the last component and the separators around it, so "/a//b//" gives "/a". A path
// with no directory part gives ".", and a root gives itself. Exactly two leading slashes are kept
// as a root of their own, while three or more count as one. Nothing is normalized: "a/./b" gives
// "a/.", not "a".
TEST(FilePathTest, DirName) {
  const PathCase cases[] = {
      {"", "."},       {"a", "."},        {"/a", "/"},  {"/a/b", "/a"},
      {"/a/b/", "/a"}, {"/a//b//", "/a"}, {"a/b", "a"}, {"a/b/c", "a/b"},
      {"/", "/"},      {"//", "//"},      {"///", "/"}, {"//a", "//"},
      {"///a", "/"},   {"a/", "."},       {".", "."},   {"..", "."},
      {"../a", ".."},  {"a/./b", "a/."},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(FilePath(c.input).DirName().value(), c.expected)
        << "input: " << c.input;
  }
}

// BaseName ignores trailing separators, so "/a/b//" gives "b", but a path made only of separators
// stays a root. Unlike DirName, which turns an empty path into ".", it leaves an empty path empty.
TEST(FilePathTest, BaseName) {
  const PathCase cases[] = {
      {"", ""},
      {"a", "a"},
      {"/a", "a"},
      {"/a/b", "b"},
      {"/a/b/", "b"},
      {"/a/b//", "b"},
      {"/", "/"},
      {"//", "//"},
      {"///", "/"},
      {"//a", "a"},
      {".", "."},
      {"a/..", ".."},
      {"x/.abc.jsonl.icloud", ".abc.jsonl.icloud"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(FilePath(c.input).BaseName().value(), c.expected)
        << "input: " << c.input;
  }
}

// Extension keeps certain double endings whole, such as ".tar.gz" and ".user.js", in whatever case
// they are written, while FinalExtension takes only the last one. A short middle part is not
// enough: "dv_1.tabs.json" has just ".json".
TEST(FilePathTest, Extensions) {
  struct Case {
    const char* input;
    const char* extension;
    const char* final_extension;
    const char* without_extension;
  } cases[] = {
      {"library.json", ".json", ".json", "library"},
      {"/a/dv_1.tabs.json", ".json", ".json", "/a/dv_1.tabs"},
      {"library.corrupt-1700000000000.json", ".json", ".json",
       "library.corrupt-1700000000000"},
      {"a.tar.gz", ".tar.gz", ".gz", "a"},
      {"a.TAR.GZ", ".TAR.GZ", ".GZ", "a"},
      {"a.longer.gz", ".gz", ".gz", "a.longer"},
      {"script.user.js", ".user.js", ".js", "script"},
      {"noext", "", "", "noext"},
      {".bashrc", ".bashrc", ".bashrc", ""},
      {".x.icloud", ".icloud", ".icloud", ".x"},
      {"dir.d/file", "", "", "dir.d/file"},
      {"file.txt/", ".txt", ".txt", "file"},
      {".", "", "", "."},
      {"..", "", "", ".."},
      {"trailing.", ".", ".", "trailing"},
  };
  // RemoveExtension must cut exactly what Extension reports: "a" and ".tar.gz" make up "a.tar.gz"
  // again. The one difference is a trailing separator, which is lost, as in "file.txt/" giving
  // "file".
  for (const Case& c : cases) {
    const FilePath path(c.input);
    EXPECT_EQ(path.Extension(), c.extension) << c.input;
    EXPECT_EQ(path.FinalExtension(), c.final_extension) << c.input;
    EXPECT_EQ(path.RemoveExtension().value(), c.without_extension) << c.input;
  }
}

// AddExtension accepts the text with or without its dot and does not double one already there, so
// "trailing." plus "json" gives "trailing.json". Empty, "." and ".." have no name to extend and
// give an empty path.
TEST(FilePathTest, ChangingExtensions) {
  struct Case {
    const char* input;
    const char* argument;
    const char* added;
  } cases[] = {
      {"library.json", ".tmp", "library.json.tmp"},
      {"library.json", "tmp", "library.json.tmp"},
      {"library", "json", "library.json"},
      {"a.tar.gz", "zip", "a.tar.gz.zip"},
      {"dir/", "json", "dir.json"},
      {"trailing.", "json", "trailing.json"},
      {"", "json", ""},
      {".", "json", ""},
      {"..", "json", ""},
  };
  for (const Case& c : cases) {
    const FilePath path(c.input);
    EXPECT_EQ(path.AddExtension(c.argument).value(), c.added) << c.input;
  }
  // InsertBeforeExtension takes the text as given, with no "." added.
  EXPECT_EQ(FilePath("library.json").InsertBeforeExtension(".corrupt").value(),
            "library.corrupt.json");
  // The insertion goes before the whole double extension, giving "a-1.tar.gz" and not
  // "a.tar-1.gz".
  EXPECT_EQ(FilePath("a.tar.gz").InsertBeforeExtension("-1").value(),
            "a-1.tar.gz");
  EXPECT_EQ(FilePath("noext").InsertBeforeExtension("-1").value(), "noext-1");
  EXPECT_EQ(FilePath("x").InsertBeforeExtension("").value(), "x");
  EXPECT_TRUE(FilePath("..").InsertBeforeExtension("-1").empty());

  EXPECT_EQ(FilePath("library.json").AddExtension("").value(), "library.json");
}

// Append puts exactly one separator between the parts, however many the base ends with. A base of
// "." disappears once something is appended, and an empty component leaves the base as it was.
TEST(FilePathTest, Append) {
  struct Case {
    const char* base;
    const char* component;
    const char* expected;
  } cases[] = {
      {"", "a", "a"},        {".", "a", "a"},      {"/", "a", "/a"},
      {"/a", "b", "/a/b"},   {"/a/", "b", "/a/b"}, {"/a//", "b", "/a/b"},
      {"a", "b/c", "a/b/c"}, {"a", "", "a"},       {".", "", "."},
      {"//", "a", "//a"},    {"a", "..", "a/.."},  {"a", ".x", "a/.x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilePath(c.base).Append(c.component).value(), c.expected)
        << c.base << " + " << c.component;
    // The overload that takes a FilePath must agree with the one that takes text on each row.
    EXPECT_EQ(FilePath(c.base).Append(FilePath(c.component)).value(),
              c.expected)
        << c.base << " + " << c.component;
  }
  EXPECT_EQ(FilePath("/a").AppendASCII("b.json").value(), "/a/b.json");
  // Everything from an embedded NUL on is dropped, as the system would.
  EXPECT_EQ(FilePath(std::string_view("a\0b", 3)).value(), "a");
  // The length is passed explicitly because a plain literal would already end at the NUL. Only "x"
  // survives, so the "/etc" behind it cannot reach the joined path.
  EXPECT_EQ(FilePath("d").Append(std::string_view("x\0/etc", 6)).value(),
            "d/x");
}

// Each statement runs in a child process that has to die with a message matching the given word.
// The second one fails on the two bytes above 0x7f at the end of the literal.
TEST(FilePathDeathTest, AppendingAnAbsolutePathIsRefused) {
  EXPECT_DEATH((void)FilePath("/a").Append("/etc/passwd"), "absolute");
  EXPECT_DEATH((void)FilePath("/a").AppendASCII("caf\xc3\xa9"), "ASCII");
}

// A leading root is a component in its own right, with "//" kept apart from "/". Repeated and
// trailing separators add no empty components.
TEST(FilePathTest, ComponentsAndParents) {
  EXPECT_EQ(FilePath("/a/b").GetComponents(),
            (std::vector<std::string>{"/", "a", "b"}));
  EXPECT_EQ(FilePath("a//b/").GetComponents(),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(FilePath("//a").GetComponents(),
            (std::vector<std::string>{"//", "a"}));
  EXPECT_EQ(FilePath("/").GetComponents(), (std::vector<std::string>{"/"}));
  EXPECT_TRUE(FilePath().GetComponents().empty());

  // Parenthood is decided by whole components, not by text prefix: "/a" is no parent of "/ab". A
  // path is not its own parent, and an absolute path is no parent of a relative one.
  struct Case {
    const char* parent;
    const char* child;
    bool is_parent;
    const char* relative;
  } cases[] = {
      {"/a", "/a/b", true, "b"}, {"/a/", "/a/b/c", true, "b/c"},
      {"/", "/a", true, "a"},    {"a", "a/b", true, "b"},
      {"/a", "/a", false, ""},   {"/a", "/ab", false, ""},
      {"/a/b", "/a", false, ""}, {"/a", "a/b", false, ""},
      {"", "a", false, ""},
  };
  for (const Case& c : cases) {
    const FilePath parent(c.parent);
    const FilePath child(c.child);
    EXPECT_EQ(parent.IsParent(child), c.is_parent)
        << c.parent << " / " << c.child;
    // A fresh output for each row shows that a failed call leaves it empty.
    FilePath relative;
    EXPECT_EQ(parent.AppendRelativePath(child, &relative), c.is_parent);
    EXPECT_EQ(relative.value(), c.relative) << c.parent << " / " << c.child;
  }
  // The relative part is appended to what the output already holds, so "/base" and "b/c" become
  // "/base/b/c".
  FilePath into("/base");
  ASSERT_TRUE(FilePath("/a").AppendRelativePath(FilePath("/a/b/c"), &into));
  EXPECT_EQ(into.value(), "/base/b/c");
}

TEST(FilePathTest, Predicates) {
  EXPECT_TRUE(FilePath("/a").IsAbsolute());
  EXPECT_FALSE(FilePath("a/b").IsAbsolute());
  EXPECT_FALSE(FilePath().IsAbsolute());

  EXPECT_TRUE(FilePath("../a").ReferencesParent());
  EXPECT_TRUE(FilePath("a/../b").ReferencesParent());
  EXPECT_TRUE(FilePath("a/..").ReferencesParent());
  // Only a component that is exactly ".." counts; dots within a longer name do not.
  EXPECT_FALSE(FilePath("a/..b/c..").ReferencesParent());
  EXPECT_FALSE(FilePath("a/./b").ReferencesParent());

  EXPECT_EQ(FilePath("/a/b//").StripTrailingSeparators().value(), "/a/b");
  EXPECT_EQ(FilePath("/").StripTrailingSeparators().value(), "/");
  EXPECT_EQ(FilePath("//").StripTrailingSeparators().value(), "//");
}

TEST(FilePathTest, TextAndComparison) {
  const FilePath utf8 = FilePath::FromUTF8Unsafe("/tmp/caf\xc3\xa9");
  EXPECT_EQ(utf8.AsUTF8Unsafe(), "/tmp/caf\xc3\xa9");

  // Bytewise order: "/a" < "/a/b" < "/a0" < "/b".
  EXPECT_LT(FilePath("/a"), FilePath("/a/b"));
  // "/" is byte 0x2f and "0" is 0x30, so the children of "/a" sort before its sibling "/a0".
  EXPECT_LT(FilePath("/a/b"), FilePath("/a0"));
  EXPECT_LT(FilePath("/a0"), FilePath("/b"));
  // Comparison does not normalize, so a trailing separator makes a different path.
  EXPECT_NE(FilePath("/a"), FilePath("/a/"));
  EXPECT_EQ(FilePath("/a"), FilePath("/a"));

  std::ostringstream out;
  out << FilePath("/x/y");
  EXPECT_EQ(out.str(), "/x/y");
  // The hash must equal that of the path's text.
  EXPECT_EQ(std::hash<FilePath>()(FilePath("/x")),
            std::hash<std::string>()("/x"));
}

}  // namespace
}  // namespace base
