// Our tokens against a real HTML parser (gumbo) on the reference pages:
// every element, comment and text that it reports starts and ends where
// one of our tokens does.
#include <gumbo.h>

#include <cstdlib>
#include <set>
#include <string>

#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"
#include "third_party/blink/renderer/core/html/parser/html_source_tokenizer.h"

namespace blink {
namespace {

// Walks the gumbo tree and looks up the offsets of its pieces in the set of our token edges. The
// pieces are pointers into the buffer gumbo parsed, so source has to be that same string, and both
// references must outlive this object. The check runs one way only: "a < b" is one text for gumbo
// and three tokens here, and passes because its two ends are token edges.
class GumboBoundaries {
 public:
  GumboBoundaries(const std::string& source, const std::set<size_t>& ours)
      : source_(source), ours_(ours) {}

  void Check(const GumboNode* node) {
    switch (node->type) {
      case GUMBO_NODE_DOCUMENT:
        for (unsigned i = 0; i < node->v.document.children.length; ++i) {
          Check(
              static_cast<const GumboNode*>(node->v.document.children.data[i]));
        }
        return;
      case GUMBO_NODE_ELEMENT:
      case GUMBO_NODE_TEMPLATE: {
        const GumboElement& element = node->v.element;
        CheckPiece(element.original_tag, "start tag");
        // An element with no end tag in the source has an empty piece here, which CheckPiece
        // skips.
        CheckPiece(element.original_end_tag, "end tag");
        for (unsigned i = 0; i < element.children.length; ++i) {
          Check(static_cast<const GumboNode*>(element.children.data[i]));
        }
        return;
      }
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_WHITESPACE:
      case GUMBO_NODE_COMMENT:
      case GUMBO_NODE_CDATA:
        CheckPiece(node->v.text.original_text, "text");
        return;
      default:
        return;
    }
  }

  // Counts the pieces really compared, so the test can tell agreement from a tree in which nothing
  // was looked up.
  int checked() const { return checked_; }

 private:
  void CheckPiece(const GumboStringPiece& piece, const char* what) {
    if (!piece.data || piece.length == 0) {
      return;  // Implied by the parser, not in the source.
    }
    const size_t start = static_cast<size_t>(piece.data - source_.data());
    const size_t end = start + piece.length;
    ++checked_;
    EXPECT_TRUE(ours_.count(start))
        << what
        << " starts inside a token: " << std::string(piece.data, piece.length);
    EXPECT_TRUE(ours_.count(end))
        << what
        << " ends inside a token: " << std::string(piece.data, piece.length);
  }

  const std::string& source_;
  const std::set<size_t>& ours_;
  int checked_ = 0;
};

TEST(HTMLSourceTokenizerReferenceTest, BoundariesAgreeWithGumbo) {
  const char* root = std::getenv("HALVEX_TEST_DATA_DIR");
  // A missing variable ends the test here, before the null pointer is used to build a path.
  ASSERT_TRUE(root);
  base::FileEnumerator files(
      base::FilePath(root).Append("fuzz/corpus/"
                                  "view_source_reference"),
      false, base::FileEnumerator::FILES);
  int pages = 0;
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    SCOPED_TRACE(path.value());
    std::string source;
    ASSERT_TRUE(base::ReadFileToString(path, &source));
    // The reference pages are ASCII: byte and UTF-16 offsets agree.
    HTMLSourceTokenizer tokenizer;
    std::set<size_t> boundaries;
    // A braced list is evaluated from left to right, so Append runs before Finish.
    for (const auto& batch :
         {tokenizer.Append(base::UTF8ToUTF16(source)), tokenizer.Finish()}) {
      for (const HTMLToken& token : batch) {
        boundaries.insert(token.range.start);
        boundaries.insert(token.range.end);
      }
    }
    // The tree points into source's buffer, so source must stay unchanged until the tree is
    // destroyed.
    GumboOutput* output = gumbo_parse_with_options(
        &kGumboDefaultOptions, source.data(), source.size());
    GumboBoundaries check(source, boundaries);
    check.Check(output->document);
    EXPECT_GT(check.checked(), 3);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
    ++pages;
  }
  // With an empty or wrong directory the loop would not run, and the test would pass without
  // comparing a page.
  EXPECT_GE(pages, 2);
}

}  // namespace
}  // namespace blink
