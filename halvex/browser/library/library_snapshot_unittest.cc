/*
 * Checks that a library put through LibrarySnapshot comes back equal. Small helpers build entries,
 * folders and spaces, and the test runs four libraries through the constructor and TakeSpaces. The
 * addresses are also compared part by part through UrlParts, and a second take must give nothing.
 */
#include "halvex/browser/library/library_snapshot.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/browser/library/test/library_test_util.h"
#include "url/gurl.h"

namespace halvex {
namespace {

LibraryNode Entry(const std::string& id,
                  const std::u16string& title,
                  const std::string& url) {
  LibraryNode node;
  node.id = id;
  node.title = title;
  node.url = GURL(url);
  node.created_at = "2026-01-02T03:04:05.006Z";
  return node;
}

LibraryNode Folder(const std::string& id, std::vector<LibraryNode> children) {
  LibraryNode node;
  node.kind = LibraryNodeKind::kFolder;
  node.id = id;
  // The last character takes two UTF-16 code units, so this title is 10 units long: a count of
  // characters would cut it short.
  node.title = u"Folder \u00e9\U0001F600";
  node.children = std::move(children);
  return node;
}

LibrarySpace Space(const std::string& id, std::vector<LibraryNode> nodes) {
  LibrarySpace space;
  space.id = id;
  space.name = u"Space";
  space.profile = "Default";
  space.profile_ref = "pf_1";
  space.icon = "star";
  space.color = "teal";
  space.nodes = std::move(nodes);
  return space;
}

// Each address's parts at every depth, as texts.
void AddUrlParts(const std::vector<LibraryNode>& nodes,
                 std::vector<std::string>& parts) {
  // A parent's parts come before its children's, so two lists match only if the nodes also lie in
  // the same order.
  for (const LibraryNode& node : nodes) {
    parts.push_back(node.url.possibly_invalid_spec() + "|" +
                    (node.url.is_valid() ? "valid|" : "invalid|") +
                    node.url.host() + "|" + node.url.path() + "|" +
                    node.url.query() + "|" + node.url.ref());
    AddUrlParts(node.children, parts);
  }
}

std::vector<std::string> UrlParts(const std::vector<LibrarySpace>& spaces) {
  std::vector<std::string> parts;
  for (const LibrarySpace& space : spaces) {
    AddUrlParts(space.nodes, parts);
  }
  return parts;
}

// A library taken and made again is the library, field by field, at every
// depth.
TEST(LibrarySnapshotTest, SpacesComeBackAsTheyWere) {
  LibraryFixtureBuilder builder;
  // The cases are no spaces, a space without nodes, a mix of nested and empty folders with an
  // invalid address and long texts, and a larger built library. In the third, the empty "sp_2"
  // lies between two filled spaces, so the record index must pass it unchanged.
  const std::vector<LibrarySpace> kLibraries[] = {
      {},
      {Space("sp_empty", {})},
      {Space("sp_1",
             {Entry("en_1", u"", "https://example.com/"), Folder("fd_1", {}),
              Folder("fd_2",
                     {Folder("fd_3", {Entry("en_2", u"Deep \u4e2a",
                                            "https://example.com/a?b#c")}),
                      Entry("en_3", u"Not an address", "not an address")}),
              Entry("en_4", std::u16string(100, u'x'),
                    "https://example.com/" + std::string(500, 'p'))}),
       Space("sp_2", {}), Space("sp_3", {Entry("en_5", u"T", "about:blank")})},
      builder.Build(3, 200, 4),
  };
  for (size_t i = 0; i < std::size(kLibraries); ++i) {
    SCOPED_TRACE(i);
    LibrarySnapshot snapshot(kLibraries[i]);
    const std::vector<LibrarySpace> spaces = snapshot.TakeSpaces();
    EXPECT_EQ(spaces, kLibraries[i]);
    // The addresses keep their parts, not only their texts.
    EXPECT_EQ(UrlParts(spaces), UrlParts(kLibraries[i]));
    // Taken once: the snapshot is left empty.
    EXPECT_TRUE(snapshot.TakeSpaces().empty());
  }
}

}  // namespace
}  // namespace halvex
