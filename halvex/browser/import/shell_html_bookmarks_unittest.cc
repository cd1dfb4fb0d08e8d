/*
 * Tests the HTML bookmark scanner on three levels: decoding of character references, scanning of
 * text into nodes and skipped titles, and reading of whole files from a temporary folder. Fixed
 * cases compare a one-line rendering of the tree. Generated exports are also run through the HTML
 * tokenizer, and the tree built from its tokens, less the addresses the importer refuses, is what
 * the scanner must return. That tree is decoded with DecodeHtmlText too, so the comparison proves
 * structure and title bounds, while decoding rests on its own table of cases.
 */
#include "halvex/browser/import/shell_html_bookmarks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/import/import_file_reader.h"
#include "halvex/browser/import/test/import_source_tree.h"
#include "third_party/blink/renderer/core/html/parser/html_source_tokenizer.h"
#include "third_party/blink/renderer/core/html/parser/html_token.h"

namespace halvex {
namespace {

// The English wording, which matches only while the UI locale is en-US; the file fixture sets that
// locale for its tests.
constexpr char16_t kNotBookmarks[] =
    u"This file could not be opened, or is not a bookmarks file.";

using test::DescribeImportNodes;

// Joins the titles in scan order, so that a case can state them as one literal: "a" and "b" give
// "a|b", and no titles give the empty string.
std::string DescribeSkipped(const std::vector<std::u16string>& skipped) {
  std::string out;
  for (const std::u16string& title : skipped) {
    out += (out.empty() ? "" : "|") + base::UTF16ToUTF8(title);
  }
  return out;
}

// One input with its expected results. In |tree| a folder reads title[children], a link reads
// title<address>, and siblings are split by commas, so an untitled empty folder is "[]". |skipped|
// is in the form DescribeSkipped gives.
struct StructureCase {
  const char* name;
  const char* html;
  const char* tree;
  const char* skipped;
};

// Also written to disk by the file tests, which expect its two top-level nodes, Bar and C. The
// description between the heading Sub and its list must not part the two, and &amp; has to be
// decoded in an address as well as in a title.
constexpr char kUpperCaseExport[] = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1" LAST_MODIFIED="2">Bar</H3>
    <DL><p>
        <DT><A HREF="https://a.example/" ADD_DATE="3" ICON="data:x">A</A>
        <DT><H3 PERSONAL_TOOLBAR_FOLDER="true">Sub</H3>
        <DD>A description
        <DL><p>
            <DT><A HREF="http://b.example/x?y=1&amp;z=2">B &amp; co</A>
        </DL><p>
    </DL><p>
    <DT><A HREF="file:///tmp/c.html">C</A>
</DL><p>
)";

// The cases pin down how the scanner treats uneven markup. For example, a close before the first
// list lowers the depth, so that list becomes an untitled folder instead of the root, and its own
// close does not leave it: both x and y end up inside. A heading waits for the next list, and a
// later heading replaces it, which is why One disappears and Two names the folder. A link whose
// address cannot be used leaves its title in |skipped|.
TEST(ShellHtmlBookmarksTest, Structures) {
  const StructureCase kCases[] = {
      {"upper-case export", kUpperCaseExport,
       "Bar[A<https://a.example/>,Sub[B & co<http://b.example/x?y=1&z=2>]],"
       "C<file:///tmp/c.html>",
       ""},
      {"lower-case tags",
       "<dl><dt><h3>F</h3><dl><dt><a "
       "href=\"http://x.example/\">x</a></dl></dl>",
       "F[x<http://x.example/>]", ""},
      {"extra closes never pop the root",
       "<DL></DL></DL></DL><A HREF=\"http://x.example/\">x</A>",
       "x<http://x.example/>", ""},
      {"a list left open keeps what follows",
       "<DL><H3>F</H3><DL><A HREF=\"http://a.example/\">a</A>"
       "<A HREF=\"http://b.example/\">b</A>",
       "F[a<http://a.example/>,b<http://b.example/>]", ""},
      {"closes below the top list only lower the depth",
       "</DL><DL><A HREF=\"http://x.example/\">x</A></DL>"
       "<A HREF=\"http://y.example/\">y</A>",
       "[x<http://x.example/>,y<http://y.example/>]", ""},
      {"a heading without a list names the next list",
       "<DL><H3>One</H3><A HREF=\"http://a.example/\">a</A><H3>Two</H3>"
       "<P><DD>text<DL></DL></DL>",
       "a<http://a.example/>,Two[]", ""},
      {"the top list clears the pending title",
       "<H3>Top</H3><DL><DL></DL></DL>", "[]", ""},
      {"a list without a heading is untitled",
       "<DL><H3>F</H3><DL></DL><DL></DL></DL>", "F[],[]", ""},
      {"single-quoted address",
       "<DL><A HREF='http://x.example/'>single</A></DL>", "", "single"},
      {"unquoted address", "<DL><A HREF=http://x.example/>bare</A></DL>", "",
       "bare"},
      {"spaces around the equals sign",
       "<DL><A HREF = \"http://x.example/\">spaced</A></DL>", "", "spaced"},
      {"no closing quote in the tag",
       "<DL><A HREF=\"http://x.example/>open</A>\"</DL>", "", "open"},
      {"empty address", "<DL><A HREF=\"\">empty</A></DL>", "", "empty"},
      {"no address", "<DL><A NAME=\"n\">none</A></DL>", "", "none"},
      {"two spaces before the address",
       "<DL><A  HREF=\"http://x.example/\">two</A></DL>",
       "two<http://x.example/>", ""},
      {"a tab before the address",
       "<DL><A\tHREF=\"http://x.example/\">tab</A></DL>",
       "tab<http://x.example/>", ""},
      {"a line break after the tag name is no link",
       "<DL><A\nHREF=\"http://x.example/\">broken</A></DL>", "", ""},
      {"a tag name that only starts with a is no link",
       "<DL><ABBR HREF=\"http://x.example/\">abbr</ABBR></DL>", "", ""},
      {"titles keep white space and line breaks",
       "<DL><H3>  two\n lines </H3><DL><A HREF=\"http://x.example/\"> a\tb\n"
       "</A></DL></DL>",
       "  two\n lines [ a\tb\n<http://x.example/>]", ""},
      {"references in titles and addresses",
       "<DL><A HREF=\"http://x.example/?a=1&amp;b=&#50;\">"
       "&amp; &nbsp; &#169; &#x263A; &#X263a; &abcdefghij;</A></DL>",
       "& &nbsp; \u00a9 \u263a \u263a &abcdefghij;"
       "<http://x.example/?a=1&b=2>",
       ""},
      {"a link without a closing tag ends at the next tag",
       "<DL><A HREF=\"http://a.example/\">one<A HREF=\"http://b.example/\">"
       "two</A><H3>open heading<DL></DL></DL>",
       "one<http://a.example/>,two<http://b.example/>,open heading[]", ""},
      {"a link without a closing tag at the end of the file",
       "<DL><A HREF=\"http://a.example/\">rest of file",
       "rest of file<http://a.example/>", ""},
      {"a tag without its end is not read", "<DL><A HREF=\"http://a.example/\"",
       "", ""},
      {"short tags are ignored",
       "<DL><><a></DL><A HREF=\"http://x.example/\">x", "x<http://x.example/>",
       ""},
  };
  for (const StructureCase& c : kCases) {
    SCOPED_TRACE(c.name);
    ShellImportData data;
    // Each case opens a list, so the scan must return true even where it yields no node and no
    // skipped title, as with the tag that lacks its end.
    ASSERT_TRUE(ReadHtmlBookmarkText(c.html, &data));
    EXPECT_EQ(DescribeImportNodes(data.nodes), c.tree);
    EXPECT_EQ(DescribeSkipped(data.skipped), c.skipped);
  }
}

// A link alone does not make a bookmark file, and "<D L>" is a tag named D, not a list. The link
// case also shows that a link met before the scan fails leaves nothing behind in |data|.
TEST(ShellHtmlBookmarksTest, TextWithoutListIsNoBookmarkFile) {
  for (const char* html :
       {"", "plain text", "<A HREF=\"http://x.example/\">x</A>", "<D L>"}) {
    SCOPED_TRACE(html);
    ShellImportData data;
    EXPECT_FALSE(ReadHtmlBookmarkText(html, &data));
    EXPECT_TRUE(data.nodes.empty());
    EXPECT_TRUE(data.skipped.empty());
  }
}

TEST(ShellHtmlBookmarksTest, Addresses) {
  // 18 characters of scheme and host followed by 2,097,152 more: a long address is kept whole, not
  // cut or skipped.
  const std::string long_url = "https://a.example/" + std::string(2 << 20, 'a');
  const struct {
    std::string url;
    bool kept;
  } kCases[] = {
      {"javascript:alert(1)", false},
      {"data:text/plain,hello", false},
      {"place:sort=8&maxResults=10", false},
      {"ftp://x.example/", false},
      {"not a url", false},
      {"file:///Users/me/page.html", true},
      {"HTTPS://X.EXAMPLE/Path", true},
      {long_url, true},
  };
  for (const auto& c : kCases) {
    // Cut to 40 characters so that a failure on the long address does not print two megabytes.
    SCOPED_TRACE(c.url.substr(0, 40));
    ShellImportData data;
    // The address goes between double quotes unescaped, so a case must not contain a double quote
    // or a character reference meant literally.
    ASSERT_TRUE(ReadHtmlBookmarkText("<DL><A HREF=\"" + c.url + "\">t</A></DL>",
                                     &data));
    if (c.kept) {
      ASSERT_EQ(data.nodes.size(), 1u);
      EXPECT_TRUE(data.nodes[0].url.is_valid());
      EXPECT_TRUE(data.skipped.empty());
    } else {
      EXPECT_TRUE(data.nodes.empty());
      EXPECT_EQ(data.skipped, std::vector<std::u16string>{u"t"});
    }
  }
}

// Opens 10,000 nested lists, far past the depth limit, then closes all but the first. Closes of
// lists that made no folder must still be counted: if they popped real folders, the link "deep"
// would be placed right but "top" would not land beside the outermost folder.
TEST(ShellHtmlBookmarksTest, DeepListsStopMakingFoldersAndStillBalance) {
  constexpr int kLists = 10000;
  std::string html = "<DL>";
  for (int i = 1; i < kLists; ++i) {
    html += "<DT><H3>f</H3><DL>";
  }
  html += "<A HREF=\"http://deep.example/\">deep</A>";
  for (int i = 1; i < kLists; ++i) {
    html += "</DL>";
  }
  html += "<A HREF=\"http://top.example/\">top</A></DL>";
  ShellImportData data;
  ASSERT_TRUE(ReadHtmlBookmarkText(html, &data));
  // The outermost folder and the link "top", which follows the 9,999 closes and so belongs to the
  // root again.
  ASSERT_EQ(data.nodes.size(), 2u);
  EXPECT_EQ(DescribeImportNodes({data.nodes[1]}), "top<http://top.example/>");
  // The top list is the root; the folders below it reach depth 64.
  int folders = 0;
  // Follows the single chain of folders down. A link has |is_folder| false, so the loop ends on
  // "deep", the only child of the innermost folder.
  const ShellImportNode* node = &data.nodes[0];
  while (node->is_folder) {
    ++folders;
    ASSERT_EQ(node->children.size(), 1u);
    node = &node->children[0];
  }
  // The root list takes depth 1 without making a folder, so depths 2 to 64 give 63 folders.
  EXPECT_EQ(folders, kMaxHtmlBookmarkListDepth - 1);
  EXPECT_EQ(node->url.spec(), "http://deep.example/");
}

// A file of links without closing tags reads each title up to the next tag
// only; before, each took the rest of the file.
TEST(ShellHtmlBookmarksTest, UnclosedLinksStayLinear) {
  constexpr int kLinks = 100000;
  std::string html = "<DL>";
  for (int i = 0; i < kLinks; ++i) {
    html += "<DT><A HREF=\"http://x.example/\">t\n";
  }
  ShellImportData data;
  ASSERT_TRUE(ReadHtmlBookmarkText(html, &data));
  ASSERT_EQ(data.nodes.size(), static_cast<size_t>(kLinks));
  // The lengths are summed instead of timing the scan, so the result does not depend on the speed
  // of the machine. Titles that ran on to the end of the file would make this sum grow with the
  // square of the number of links.
  size_t title_units = 0;
  for (const ShellImportNode& node : data.nodes) {
    title_units += node.title.size();
  }
  // Each title is "t" and a line break, two units, so 100,000 links give 200,000.
  EXPECT_EQ(title_units, 2u * kLinks);
  EXPECT_EQ(data.nodes.back().title, u"t\n");
}

// Names are case-sensitive, but the x of a hexadecimal reference is not. A well-formed number that
// is no valid code point, such as a surrogate or one above 0x10FFFF, gives one U+FFFD; a malformed
// one, with a sign, no digits or a wrong digit, stays as written. After an ampersand that starts
// no reference the scan goes on with the next character, so "&&amp;" gives "&&".
TEST(ShellHtmlBookmarksTest, DecodeHtmlText) {
  const struct {
    // Views rather than C strings, since some cases contain a NUL; those pass their length, as a
    // view made from a bare literal would end there.
    std::string_view in;
    std::u16string_view out;
  } kCases[] = {
      {"plain", u"plain"},
      {"&lt;&gt;&amp;&quot;&apos;", u"<>&\"'"},
      {"&AMP; &Lt;", u"&AMP; &Lt;"},
      {"&nbsp;", u"&nbsp;"},
      {"&#169;", u"\u00a9"},
      {"&#x263A;&#X263a;", u"\u263a\u263a"},
      {"&#39;&#x41;", u"'A"},
      {"&abcdefghi;", u"&abcdefghi;"},
      {"&abcdefghij;", u"&abcdefghij;"},
      {"&#99999999;", u"\ufffd"},
      {"&#x110000;", u"\ufffd"},
      {"&#xD800;", u"\ufffd"},
      {"&#0;", std::u16string_view(u"\0", 1)},
      {"&#-1;", u"&#-1;"},
      {"&#+1;", u"&#+1;"},
      {"&#;&#x;&#xG;&#1a;", u"&#;&#x;&#xG;&#1a;"},
      {"&;", u"&;"},
      {"&&amp;", u"&&"},
      {"&amp", u"&amp"},
      {"a&", u"a&"},
      {std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
      {"\xff", u"\ufffd"},
      {"x\xe4\xb8", u"x\ufffd"},
      {"\xe4\xb8\xad", u"\u4e2d"},
      {"&#xF0000;", u"\U000f0000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.in));
    EXPECT_EQ(DecodeHtmlText(c.in), c.out);
  }
}

// Builds the tree of a well-formed export from the tokenizer's tokens: a
// list after a heading is its folder, text between a start and its end tag
// is the title.
std::vector<ShellImportNode> TreeFromTokens(const std::string& html) {
  blink::HTMLSourceTokenizer tokenizer;
  const std::u16string source = base::UTF8ToUTF16(html);
  std::vector<blink::HTMLToken> tokens = tokenizer.Append(source);
  // Finish returns the tokens still held back at the end of the input; they go last to keep source
  // order.
  for (blink::HTMLToken& token : tokenizer.Finish()) {
    tokens.push_back(std::move(token));
  }
  // Token ranges are offsets into the UTF-16 |source|. They would point to the wrong place in the
  // UTF-8 |html| as soon as a title holds a non-ASCII character.
  auto text = [&](blink::HTMLToken::Range range) {
    return base::UTF16ToUTF8(std::u16string_view(source).substr(
        range.start, range.end - range.start));
  };
  // Stands for the top list, which makes no folder of its own; the function returns just its
  // children.
  ShellImportNode root;
  // The open lists, outermost first, as pointers into the tree. They stay valid because nodes are
  // added to the innermost list alone: the vector that holds an open folder does not grow until
  // that folder is popped.
  std::vector<ShellImportNode*> stack;
  std::u16string pending;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const blink::HTMLToken& token = tokens[i];
    // Moves |i| to the last token before |end_tag|, or to the last token of all, and joins the raw
    // text on the way. Decoding comes after the joining, so a reference spread over two tokens is
    // still whole.
    auto title_until = [&](std::u16string_view end_tag) {
      std::string title;
      while (i + 1 < tokens.size() &&
             !(tokens[i + 1].type == blink::HTMLToken::Type::kEndTag &&
               tokens[i + 1].tag_name == end_tag)) {
        title += text(tokens[++i].range);
      }
      return DecodeHtmlText(title);
    };
    if (token.type == blink::HTMLToken::Type::kStartTag) {
      if (token.tag_name == u"dl") {
        // The first list becomes the root whatever heading came before it; each later one becomes
        // a folder in the innermost open list.
        if (stack.empty()) {
          stack.push_back(&root);
        } else {
          ShellImportNode folder;
          folder.is_folder = true;
          folder.title = pending;
          stack.back()->children.push_back(std::move(folder));
          stack.push_back(&stack.back()->children.back());
        }
        // Cleared for the root too, so that a heading names one list at most and the next list
        // without a heading is untitled.
        pending.clear();
      } else if (token.tag_name == u"h3") {
        pending = title_until(u"h3");
      } else if (token.tag_name == u"a") {
        ShellImportNode entry;
        for (const auto& attribute : token.attributes) {
          if (attribute.lower_name == u"href") {
            entry.url =
                GURL(base::UTF16ToUTF8(DecodeHtmlText(text(attribute.value))));
          }
        }
        entry.title = title_until(u"a");
        // Needs an open list, which ExportWriter provides: it writes links inside lists only.
        stack.back()->children.push_back(std::move(entry));
      }
    } else if (token.type == blink::HTMLToken::Type::kEndTag &&
               token.tag_name == u"dl" && stack.size() > 1) {
      // The size check above keeps the root on the stack, so |stack| is never empty again once the
      // first list has opened.
      stack.pop_back();
    }
  }
  return root.children;
}

// Well-formed exports as browsers write them, with escaped titles and
// addresses, attributes, comments and descriptions.
class ExportWriter {
 public:
  // The same seed gives the same export in a given build, so the seed in a failure's trace is
  // enough to repeat it.
  explicit ExportWriter(uint32_t seed) : random_(seed) {}

  std::string Write() {
    std::string html =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<!-- This is an automatically "
        "generated file. -->\n<META HTTP-EQUIV=\"Content-Type\" "
        "CONTENT=\"text/html; charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n"
        "<H1>Bookmarks</H1>\n";
    WriteList(0, &html);
    return html;
  }

 private:
  // Returns 0 to n - 1; |n| must be above zero.
  int Pick(int n) { return static_cast<int>(random_() % n); }

  // Joins one to five pieces, since Pick(5) gives 0 to 4 and the loop runs down through zero.
  // White space and line breaks are among them because titles keep both. Angle brackets occur only
  // as references, so a title holds no tag that could end it early.
  std::string Title() {
    static constexpr const char* kPieces[] = {"News",
                                              " ",
                                              "&amp;",
                                              "&lt;b&gt;",
                                              "&quot;q&quot;",
                                              "&#39;",
                                              "\xe4\xb8\xad\xe6\x96\x87",
                                              "caf\xc3\xa9",
                                              "\n",
                                              "  ",
                                              "x",
                                              "&#169;"};
    std::string title;
    for (int n = Pick(5); n >= 0; --n) {
      title += kPieces[Pick(std::size(kPieces))];
    }
    return title;
  }

  void WriteList(int depth, std::string* html) {
    const std::string indent(4 * depth, ' ');
    *html += indent + (Pick(2) ? "<DL><p>\n" : "<dl>\n");
    // One to six items, so no list is written empty.
    for (int n = Pick(6); n >= 0; --n) {
      // The depth check ends the recursion: lists nest seven deep at most, depths 0 to 6, well
      // under the reader's limit, where the two trees would start to differ.
      if (depth < 6 && Pick(3) == 0) {
        *html += indent + "    <DT><H3 ADD_DATE=\"1\" LAST_MODIFIED=\"2\">" +
                 Title() + "</H3>\n";
        // About one folder in three gets a description between its heading and its list; the
        // heading must still name that list.
        if (Pick(3) == 0) {
          *html += indent + "    <DD>" + Title() + "\n";
        }
        WriteList(depth + 1, html);
      } else {
        // Two of the six have schemes the importer refuses, so skipped links turn up among kept
        // ones.
        static constexpr const char* kUrls[] = {
            "https://a.example/", "http://b.example/p?x=1&amp;y=2",
            "file:///tmp/f.html", "javascript:void(0)",
            "place:sort=8",       "https://c.example/%E4%B8%AD#frag"};
        *html += indent + "    <DT><A HREF=\"" + kUrls[Pick(std::size(kUrls))] +
                 "\" ADD_DATE=\"3\"" + (Pick(2) ? " ICON=\"data:,\"" : "") +
                 ">" + Title() + "</A>\n";
      }
    }
    *html += indent + (Pick(2) ? "</DL><p>\n" : "</dl>\n");
  }

  std::mt19937 random_;
};

// Drops what the reader leaves out, to compare with the token tree.
void KeepImportable(std::vector<ShellImportNode>* nodes) {
  // The folder test comes first because a folder has no address and would fail the address check.
  // Folders left empty stay, as the reader keeps them too.
  std::erase_if(*nodes, [](const ShellImportNode& node) {
    return !node.is_folder && !IsImportableUrl(node.url);
  });
  for (ShellImportNode& node : *nodes) {
    KeepImportable(&node.children);
  }
}

TEST(ShellHtmlBookmarksTest, WellFormedExportsReadAsTheTokenizerSeesThem) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    SCOPED_TRACE(seed);
    const std::string html = ExportWriter(seed).Write();
    std::vector<ShellImportNode> expected = TreeFromTokens(html);
    KeepImportable(&expected);
    ShellImportData data;
    ASSERT_TRUE(ReadHtmlBookmarkText(html, &data));
    // The rendered trees are compared first because their difference is readable; the comparison
    // of the nodes themselves then covers what the rendering may leave out.
    EXPECT_EQ(DescribeImportNodes(data.nodes), DescribeImportNodes(expected));
    EXPECT_EQ(data.nodes, expected);
  }
}

// The fixtures' exports (as the benchmarks read them) give back the tree
// they were written from.
TEST(ShellHtmlBookmarksTest, FixtureExportsReadAsWritten) {
  std::vector<ShellImportNode> nodes = test::MakeBookmarkTree(300, 5);
  // Title and address hold characters with a meaning in HTML, so the entry comes back unchanged
  // only when the writer escapes them and the reader decodes them.
  nodes.push_back(test::Entry(u"a < b & \"c\"", "https://x.example/?a=1&b=2"));
  ShellImportData data;
  ASSERT_TRUE(ReadHtmlBookmarkText(test::HtmlBookmarksText(nodes), &data));
  EXPECT_EQ(DescribeImportNodes(nodes), DescribeImportNodes(data.nodes));
}

// Gives each test its own temporary folder and a fixed UI language, since the messages it checks
// are localized.
class ShellHtmlBookmarkFileTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.CreateUniqueTempDir()); }

  // Uses EXPECT because a fatal gtest assertion returns without a value and cannot stand in a
  // function that returns one.
  base::FilePath Write(const std::string& name, std::string_view text) {
    const base::FilePath path = dir_.GetPath().Append(name);
    EXPECT_TRUE(base::WriteFile(path, text));
    return path;
  }

  // Causes are not told apart: a file that cannot be read and one without a list give the same
  // message and detail. The detail names the path as it was passed in, also when that is a link.
  void ExpectUnreadable(const base::FilePath& path,
                        const ShellImportData& data) {
    EXPECT_EQ(data.message, kNotBookmarks);
    EXPECT_EQ(data.detail, "HTML: no <DL> list\n" + path.value());
    EXPECT_TRUE(data.nodes.empty());
  }

  test::ScopedUiLocale locale_{"en-US"};
  base::ScopedTempDir dir_;
};

TEST_F(ShellHtmlBookmarkFileTest, ReadsAFileAndNamesIt) {
  const base::FilePath path = Write("My Marks.html", kUpperCaseExport);
  ShellImportData data;
  ReadHtmlBookmarkFile(path, &data);
  EXPECT_EQ(data.file_name, u"My Marks.html");
  EXPECT_TRUE(data.message.empty());
  EXPECT_TRUE(data.detail.empty());
  EXPECT_EQ(data.nodes.size(), 2u);
}

TEST_F(ShellHtmlBookmarkFileTest, ReadsThroughALink) {
  const base::FilePath target = Write("marks.html", kUpperCaseExport);
  const base::FilePath link = dir_.GetPath().Append("link.html");
  ASSERT_EQ(symlink(target.value().c_str(), link.value().c_str()), 0);
  ShellImportData data;
  ReadHtmlBookmarkFile(link, &data);
  EXPECT_TRUE(data.message.empty());
  // The name shown is the link's own, although the content comes from its target.
  EXPECT_EQ(data.file_name, u"link.html");
  EXPECT_EQ(data.nodes.size(), 2u);
}

TEST_F(ShellHtmlBookmarkFileTest, UnreadableFiles) {
  const base::FilePath missing = dir_.GetPath().Append("missing.html");
  const base::FilePath no_list =
      Write("links.html", "<A HREF=\"http://x/\">x</A>");
  const base::FilePath fifo = dir_.GetPath().Append("fifo.html");
  // Nothing ever opens the write end, so a plain blocking open for reading would hang here. The
  // test thus also shows that the reader returns.
  ASSERT_EQ(mkfifo(fifo.value().c_str(), 0600), 0);
  const base::FilePath fifo_link = dir_.GetPath().Append("fifo-link.html");
  // The check for a regular file has to hold for the target of a link, not just for the path
  // itself.
  ASSERT_EQ(symlink(fifo.value().c_str(), fifo_link.value().c_str()), 0);
  const base::FilePath directory = dir_.GetPath().Append("folder.html");
  ASSERT_TRUE(base::CreateDirectory(directory));
  for (const base::FilePath& path :
       {missing, no_list, fifo, fifo_link, directory}) {
    SCOPED_TRACE(path.value());
    ShellImportData data;
    ReadHtmlBookmarkFile(path, &data);
    ExpectUnreadable(path, data);
  }
}

TEST_F(ShellHtmlBookmarkFileTest, ChineseMessage) {
  // Switched before the read, since the message is put into the data as finished text.
  locale_.Use("zh-CN");
  const base::FilePath path = Write("plain.txt", "no list");
  ShellImportData data;
  ReadHtmlBookmarkFile(path, &data);
  EXPECT_EQ(data.message, u"这个文件打不开，或者不是书签文件。");
}

// A file over the limit is refused before it is read: a sparse one here,
// with a list at its start.
TEST_F(ShellHtmlBookmarkFileTest, FileOverTheLimitIsUnreadable) {
  const base::FilePath path =
      Write("huge.html", "<DL><A HREF=\"http://x.example/\">x</A></DL>");
  // One byte past the limit, the smallest size that must be refused.
  ASSERT_EQ(truncate(path.value().c_str(),
                     static_cast<off_t>(kMaxImportFileSize + 1)),
            0);
  ShellImportData data;
  ReadHtmlBookmarkFile(path, &data);
  ExpectUnreadable(path, data);
}

}  // namespace
}  // namespace halvex
