/*
 * Checks the record helpers on small hand-built trees and tables of cases. Entry and Folder build
 * the trees with short readable ids such as "en_a", which works because the search compares ids as
 * plain strings and never checks their format. The default-name test switches the UI language
 * through its fixture before each round of cases.
 */
#include "halvex/browser/library/library_records.h"

#include <set>
#include <string>

#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

// The id doubles as the URL path, so entries with different ids also differ in url; title and
// created_at stay empty.
LibraryNode Entry(const std::string& id) {
  LibraryNode node;
  node.kind = LibraryNodeKind::kEntry;
  node.id = id;
  node.url = GURL("https://example.com/" + id);
  return node;
}

// Children are taken by value and moved in, so nested calls inside a braced list build a whole
// tree in one expression.
LibraryNode Folder(const std::string& id, std::vector<LibraryNode> children) {
  LibraryNode node;
  node.kind = LibraryNodeKind::kFolder;
  node.id = id;
  node.children = std::move(children);
  return node;
}

TEST(LibraryRecordsTest, MakeLibraryIdIsPrefixAndLowerCaseVersion4Uuid) {
  // One set spans the four prefixes and holds the text after the prefix, so a UUID repeated under
  // another prefix would fail too.
  std::set<std::string> seen;
  for (const char* prefix :
       {kSpaceIdPrefix, kEntryIdPrefix, kFolderIdPrefix, kProfileIdPrefix}) {
    std::string id = MakeLibraryId(prefix);
    // Ends the test on a wrong length, because the indexing below relies on it: 3 prefix
    // characters plus 36 of UUID text.
    ASSERT_EQ(39u, id.size()) << id;
    EXPECT_EQ(prefix, id.substr(0, 3));
    std::string uuid = id.substr(3);
    for (size_t i = 0; i < uuid.size(); ++i) {
      // The 8-4-4-4-12 grouping puts its hyphens at these indexes.
      if (i == 8 || i == 13 || i == 18 || i == 23) {
        EXPECT_EQ('-', uuid[i]) << id;
      } else {
        EXPECT_TRUE((uuid[i] >= '0' && uuid[i] <= '9') ||
                    (uuid[i] >= 'a' && uuid[i] <= 'f'))
            << id;
      }
    }
    // Index 14 opens the third group, where a UUID carries its version digit.
    EXPECT_EQ('4', uuid[14]) << id;
    EXPECT_TRUE(seen.insert(id.substr(3)).second);
  }
}

TEST(LibraryRecordsTest, FindNodeInListReportsTheInnermostList) {
  std::vector<LibraryNode> nodes;
  nodes.push_back(Entry("en_a"));
  nodes.push_back(Folder(
      "fd_1", {Folder("fd_2", {Entry("en_b"),
                               Folder("fd_3", {Entry("en_x"), Entry("en_c")})}),
               Entry("en_d")}));
  nodes.push_back(Entry("en_e"));

  LibraryNodeLocation deep = FindNodeInList(nodes, "en_c");
  // ASSERT rather than EXPECT, since node() below dereferences list, which is null when nothing
  // was found.
  ASSERT_TRUE(deep.found);
  // The path runs through fd_1 (nodes[1]), fd_2 (its first child) and fd_3 (the second child of
  // fd_2). In fd_3's list en_c follows en_x, hence index 1.
  EXPECT_EQ(&nodes[1].children[0].children[1].children, deep.list);
  EXPECT_EQ(1u, deep.index);
  EXPECT_EQ("en_c", deep.node().id);

  // A folder is located in its parent's list, not in its own children.
  LibraryNodeLocation folder = FindNodeInList(nodes, "fd_2");
  ASSERT_TRUE(folder.found);
  EXPECT_EQ(&nodes[1].children, folder.list);
  EXPECT_EQ(0u, folder.index);

  LibraryNodeLocation top = FindNodeInList(nodes, "en_e");
  ASSERT_TRUE(top.found);
  EXPECT_EQ(&nodes, top.list);
  EXPECT_EQ(2u, top.index);

  LibraryNodeLocation missing = FindNodeInList(nodes, "en_missing");
  EXPECT_FALSE(missing.found);
  EXPECT_EQ(nullptr, missing.list);

  // The const reference selects the const overload, whose list pointer is to a const vector.
  const std::vector<LibraryNode>& const_nodes = nodes;
  ConstLibraryNodeLocation const_found = FindNodeInList(const_nodes, "en_d");
  ASSERT_TRUE(const_found.found);
  EXPECT_EQ(&nodes[1].children, const_found.list);
  EXPECT_EQ(1u, const_found.index);
}

TEST(LibraryRecordsTest, FindNodeInListSearchesDepthFirstAndFirstMatchWins) {
  // The same id inside an earlier folder and later at the top level: the
  // pre-order walk finds the nested one first.
  std::vector<LibraryNode> nodes;
  nodes.push_back(Folder("fd_1", {Entry("en_dup")}));
  nodes.push_back(Entry("en_dup"));
  LibraryNodeLocation location = FindNodeInList(nodes, "en_dup");
  ASSERT_TRUE(location.found);
  // Both nodes carry the same id, so only the list's address tells which one was found.
  EXPECT_EQ(&nodes[0].children, location.list);

  // Children of an entry are never searched.
  std::vector<LibraryNode> odd;
  LibraryNode entry = Entry("en_parent");
  entry.children.push_back(Entry("en_hidden"));
  odd.push_back(entry);
  EXPECT_FALSE(FindNodeInList(odd, "en_hidden").found);
}

TEST(LibraryRecordsTest, IsValidSpaceColor) {
  struct Case {
    const char* color;
    bool valid;
  } cases[] = {
      {"red", true},   {"amber", true},   {"green", true},   {"teal", true},
      {"cyan", true},  {"blue", true},    {"violet", true},  {"pink", true},
      {"Red", false},  {"", false},       {"purple", false}, {"red ", false},
      {" red", false}, {"VIOLET", false}, {"re", false},
  };
  for (const Case& c : cases) {
    // The quotes make the stray space in "red " or " red" visible in a failure message.
    EXPECT_EQ(c.valid, IsValidSpaceColor(c.color)) << "\"" << c.color << "\"";
  }
}

TEST(LibraryRecordsTest, CountEntriesCountsIntoFoldersOnly) {
  std::vector<LibraryNode> nodes;
  nodes.push_back(Entry("en_1"));
  nodes.push_back(
      Folder("fd_1", {Entry("en_2"), Entry("en_3"), Folder("fd_2", {})}));
  // en_1 at the top plus en_2 and en_3 inside fd_1 make 3; the empty fd_2 adds nothing.
  EXPECT_EQ(3u, CountEntries(nodes));
  EXPECT_EQ(0u, CountEntries({}));
  EXPECT_EQ(0u, CountEntries({Folder("fd_x", {Folder("fd_y", {})})}));
}

class DefaultSpaceNameTest : public testing::Test {
 protected:
  void UseLocale(const std::string& locale) { ui_locale_.Use(locale); }

  test::ScopedUiLocale ui_locale_;
};

TEST_F(DefaultSpaceNameTest, InBothUiLanguages) {
  struct Case {
    const char* profile;
    const char16_t* english;
    const char16_t* chinese;
  } cases[] = {
      {"Default", u"Personal", u"个人"},
      {"default", u"default", u"default"},
      {"Profile 1", u"Profile 1", u"Profile 1"},
      {"工作", u"工作", u"工作"},
      {"", u"", u""},
  };
  for (const char* locale : {"en-US", "zh-CN"}) {
    UseLocale(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    for (const Case& c : cases) {
      // Only the "Default" row expects different text in the two languages; the others must come
      // back unchanged in both.
      EXPECT_EQ(chinese ? c.chinese : c.english, DefaultSpaceName(c.profile))
          << locale << " " << c.profile;
    }
  }
}

TEST(LibraryRecordsTest, EqualityCoversEveryField) {
  LibrarySpace space;
  space.id = "sp_1";
  space.name = u"Work";
  space.nodes.push_back(Folder("fd_1", {Entry("en_1")}));
  LibrarySpace same = space;
  EXPECT_EQ(space, same);
  // Changes an entry inside a folder, so the difference is seen only if equality descends from the
  // space through fd_1 to en_1.
  same.nodes[0].children[0].title = u"changed";
  EXPECT_FALSE(space == same);
  // Restoring the copy before each change leaves a single differing field for the next check to
  // detect.
  same = space;
  same.nodes[0].children[0].url = GURL("https://example.org/");
  EXPECT_FALSE(space == same);
  same = space;
  same.color = "red";
  EXPECT_FALSE(space == same);
}

}  // namespace
}  // namespace halvex
