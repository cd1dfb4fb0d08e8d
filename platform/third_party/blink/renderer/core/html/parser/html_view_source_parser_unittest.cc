/*
 * Checks the tokenizer by itself and then the documents the parser builds from it. Tokenize and
 * Build both feed a source in chunks of a given size, so the tests can compare one large chunk
 * with many small ones. The tokenizer tests compare exact tokens and ranges. The document tests
 * look for pieces of the serialized markup or run CheckProperties, which puts the source together
 * again from the line elements and compares it with the input.
 */
#include "third_party/blink/renderer/core/html/parser/html_view_source_parser.h"

#include <random>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"
#include "third_party/blink/public/common/features.h"
#include "third_party/blink/renderer/core/html/html_view_source_document.h"
#include "third_party/blink/renderer/core/html/parser/html_source_tokenizer.h"

namespace blink {
namespace {

using Type = HTMLToken::Type;

// A token's kind with its text instead of its offsets, so expected values can be written as
// literals. EXPECT_EQ compares vectors of these with == and prints them with << when they differ.
struct TokenText {
  Type type;
  std::u16string text;
  friend bool operator==(const TokenText&, const TokenText&) = default;
};

std::ostream& operator<<(std::ostream& out, const TokenText& token) {
  return out << static_cast<int>(token.type) << ":"
             << base::UTF16ToUTF8(token.text);
}

// chunk_size must be above zero or the loop does not end. The offsets can be applied to source
// because the tokenizer's own string is the same text joined again. The end-of-file token has no
// text and is left out of the result.
std::vector<TokenText> Tokenize(const std::u16string& source,
                                size_t chunk_size) {
  HTMLSourceTokenizer tokenizer;
  std::vector<HTMLToken> tokens;
  for (size_t i = 0; i < source.size(); i += chunk_size) {
    for (HTMLToken& token : tokenizer.Append(source.substr(i, chunk_size))) {
      tokens.push_back(std::move(token));
    }
  }
  for (HTMLToken& token : tokenizer.Finish()) {
    tokens.push_back(std::move(token));
  }
  std::vector<TokenText> texts;
  for (const HTMLToken& token : tokens) {
    if (token.type != Type::kEndOfFile) {
      texts.push_back(
          {token.type, source.substr(token.range.start,
                                     token.range.end - token.range.start)});
    }
  }
  return texts;
}

TEST(HTMLSourceTokenizerTest, TokensAndTheirSource) {
  const struct {
    std::u16string source;
    std::vector<TokenText> tokens;
  } kCases[] = {
      {u"<!DOCTYPE html><p class=\"a b\" id=x hidden>hi</p>",
       {{Type::kDoctype, u"<!DOCTYPE html>"},
        {Type::kStartTag, u"<p class=\"a b\" id=x hidden>"},
        {Type::kCharacter, u"hi"},
        {Type::kEndTag, u"</p>"}}},
      {u"<!-- a -- b --><!--><!---><?xml x?></ x>",
       {{Type::kComment, u"<!-- a -- b -->"},
        {Type::kComment, u"<!-->"},
        {Type::kComment, u"<!--->"},
        {Type::kProcessingInstruction, u"<?xml x?>"},
        {Type::kComment, u"</ x>"}}},
      // "</script" ends the script only before white space, "/" or ">";
      // the end tag then runs to its ">".
      {u"<script>a</scriptx>b</script ) c>;</script>x",
       {{Type::kStartTag, u"<script>"},
        {Type::kCharacter, u"a</scriptx>b"},
        {Type::kEndTag, u"</script ) c>"},
        {Type::kCharacter, u";"},
        {Type::kEndTag, u"</script>"},
        {Type::kCharacter, u"x"}}},
      {u"<title><b></title><style>a<b</style>",
       {{Type::kStartTag, u"<title>"},
        {Type::kCharacter, u"<b>"},
        {Type::kEndTag, u"</title>"},
        {Type::kStartTag, u"<style>"},
        {Type::kCharacter, u"a<b"},
        {Type::kEndTag, u"</style>"}}},
      {u"<svg><![CDATA[<x>]]></svg><![CDATA[y]]>",
       {{Type::kStartTag, u"<svg>"},
        {Type::kCDATA, u"<![CDATA[<x>]]>"},
        {Type::kEndTag, u"</svg>"},
        {Type::kComment, u"<![CDATA[y]]>"}}},
      {u"a < b <3 </> <plaintext></plaintext><p>",
       {{Type::kCharacter, u"a "},
        {Type::kCharacter, u"<"},
        {Type::kCharacter, u" b "},
        {Type::kCharacter, u"<"},
        {Type::kCharacter, u"3 "},
        {Type::kCharacter, u"</>"},
        {Type::kCharacter, u" "},
        {Type::kStartTag, u"<plaintext>"},
        {Type::kCharacter, u"</plaintext><p>"}}},
      // Cut off by the end of the source.
      {u"<p a=\"x>", {{Type::kCharacter, u"<p a=\"x>"}}},
      {u"<!-- open", {{Type::kComment, u"<!-- open"}}},
      {u"<script>x</script",
       {{Type::kStartTag, u"<script>"}, {Type::kCharacter, u"x</script"}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(base::UTF16ToUTF8(c.source));
    // One more than the length gives a single chunk. Chunks of 1 put a cut between every two
    // characters, so each scanner has to wait wherever it can; chunks of 3 put the cuts elsewhere.
    EXPECT_EQ(c.tokens, Tokenize(c.source, c.source.size() + 1));
    // The same tokens whatever the chunks.
    EXPECT_EQ(c.tokens, Tokenize(c.source, 1));
    EXPECT_EQ(c.tokens, Tokenize(c.source, 3));
  }
}

TEST(HTMLSourceTokenizerTest, AttributeRanges) {
  HTMLSourceTokenizer tokenizer;
  // The tag covers a quoted value with a space, a name that begins with "=", spaces around "=",
  // and a name without a value. It is complete at its ">", so Append returns it without a Finish.
  const std::u16string source = u"<a HREF='x y' =b c = \"d\" e>";
  std::vector<HTMLToken> tokens = tokenizer.Append(source);
  ASSERT_EQ(1u, tokens.size());
  const auto& attributes = tokens[0].attributes;
  ASSERT_EQ(4u, attributes.size());
  auto text = [&source](HTMLToken::Range range) {
    return source.substr(range.start, range.end - range.start);
  };
  EXPECT_EQ(u"href", attributes[0].lower_name);
  EXPECT_EQ(u"x y", text(attributes[0].value));
  EXPECT_EQ(u"=b", text(attributes[1].name));
  EXPECT_EQ(u"d", text(attributes[2].value));
  EXPECT_EQ(u"e", text(attributes[3].name));
  EXPECT_EQ(attributes[3].value.start, attributes[3].value.end);
}

// Builds whole documents from source text and checks properties that must hold whatever the input
// is.
class ViewSourceParserTest : public testing::Test {
 protected:
  // The parser lives only for this call. It has finished the document by then, so the document can
  // be returned without it. chunk_size must be above zero here too.
  std::unique_ptr<HTMLViewSourceDocument> Build(const std::u16string& source,
                                                size_t chunk_size) {
    auto document = std::make_unique<HTMLViewSourceDocument>(
        GURL("https://a.com/dir/page.html"), RendererPreferences(), nullptr);
    HTMLViewSourceParser parser(document.get());
    for (size_t i = 0; i < source.size(); i += chunk_size) {
      parser.Append(std::u16string_view(source).substr(i, chunk_size));
    }
    parser.Finish();
    return document;
  }

  // The source with every line break as "\n".
  static std::u16string Normalized(const std::u16string& source) {
    std::u16string text;
    for (size_t i = 0; i < source.size(); ++i) {
      // "\r\n" and a lone "\r" each become one break: "<p>\r\n</p>\r" turns into "<p>\n</p>\n".
      if (source[i] == u'\r') {
        text += u'\n';
        if (i + 1 < source.size() && source[i + 1] == u'\n') {
          ++i;
        }
      } else {
        text += source[i];
      }
    }
    return text;
  }

  // After the piece that takes a line past 5000 characters, only the held
  // text (one node) and the end-of-file marker follow.
  static void CheckLongLine(const Element& content) {
    size_t chars = 0;
    size_t i = 0;
    const auto& children = content.children();
    // The child that crosses the limit is still counted here. With children of 3000, 3 and 3000
    // characters the loop stops after the third, at 6003, and the checks below start with the
    // fourth.
    while (i < children.size() && chars <= 5000) {
      chars += children[i]->TextContent().size();
      ++i;
    }
    int texts = 0;
    for (; i < children.size(); ++i) {
      if (!children[i]->IsElement()) {
        ++texts;
        continue;
      }
      EXPECT_TRUE(static_cast<const Element*>(children[i].get())
                      ->HasClass("html-end-of-file"));
    }
    EXPECT_LE(texts, 1);
  }

  // The ASSERT macros need a function that returns void, and they leave only this helper: the
  // calling test goes on with its next source.
  static void CheckProperties(const HTMLViewSourceDocument& document,
                              const std::u16string& source) {
    std::u16string joined;
    for (int n = 1; n <= document.line_count(); ++n) {
      const Element* line = document.FindLineElement(n);
      ASSERT_TRUE(line);
      if (n > 1) {
        // Line elements do not hold their break, so it is put back between two lines before the
        // comparison.
        joined += u"\n";
      }
      const Element* content = nullptr;
      for (const auto& child : line->children()) {
        if (static_cast<const Element*>(child.get())
                ->HasClass("line-content")) {
          content = static_cast<const Element*>(child.get());
        }
      }
      ASSERT_TRUE(content);
      joined += content->TextContent();
      CheckLongLine(*content);
    }
    const std::u16string expected = Normalized(source);
    EXPECT_EQ(expected, joined);
    const int breaks =
        static_cast<int>(std::count(expected.begin(), expected.end(), u'\n'));
    // A break at the very end opens one more, empty line: "<p>\n</p>\n" has two breaks and three
    // lines. An empty source has no line at all.
    EXPECT_EQ(expected.empty() ? 0 : breaks + 1, document.line_count());
    for (const auto& chunk : document.source_container()->children()) {
      EXPECT_LE(static_cast<const Element*>(chunk.get())->children().size(),
                200u);
    }
  }

  // As a member of the fixture, this keeps the feature enabled from before the test body until the
  // fixture is destroyed.
  base::test::ScopedFeatureList features_{features::kHalvexOneWindow};
};

TEST_F(ViewSourceParserTest, TokensColouredAndLinked) {
  // The page lies in a subdirectory, so "/x?a&b" shows that links resolve from the root of the
  // host, and its "&" must come out as "&amp;". The image covers src, and the second anchor a
  // value that must stay plain text.
  auto document = Build(
      u"<!doctype html>\n<a href=\"/x?a&b\" class=k>go</a><!--c-->"
      u"<img src=i.png><a href=\"javascript:alert(1)\"></span>",
      1000);
  const std::string html = document->Serialize();
  for (const char* piece : {
           "<span class=\"html-doctype\">&lt;!doctype html&gt;</span>",
           "<span class=\"html-attribute-name\">href</span>",
           "class=\"html-attribute-value html-external-link\" "
           "target=\"_blank\" "
           "rel=\"noreferrer noopener\" href=\"https://a.com/x?a&amp;b\">",
           "class=\"html-attribute-value html-resource-link\"",
           "<span class=\"html-comment\">&lt;!--c--&gt;</span>",
           "<span class=\"html-end-of-file\"></span>",
           // A stray end tag, which a parser's tree drops, keeps its colour.
           "<span class=\"html-tag\">&lt;/span&gt;</span>",
       }) {
    EXPECT_NE(std::string::npos, html.find(piece)) << piece;
  }
  // No link runs a script.
  EXPECT_EQ(std::string::npos, html.find("href=\"javascript:"));
}

// Sources with null characters, broken encoding, cut-off constructs or extreme length. Each must
// keep its text, lines and limits.
TEST_F(ViewSourceParserTest, BadInputKeepsEveryCharacter) {
  std::u16string long_value = u"<p title=\"";
  // A single attribute value of 1048576 characters, all within one token and one line.
  long_value += std::u16string(1 << 20, u'v');
  long_value += u"\">";
  std::u16string many = u"<p";
  // One tag with 100000 attributes that have no value, which makes a line of 200003 characters.
  for (int i = 0; i < 100000; ++i) {
    many += u" a";
  }
  many += u">";
  // The first entry gives its length because the literal holds null characters; without the 7 the
  // string would stop at the first one and be just "a".
  const std::u16string kSources[] = {
      std::u16string(u"a\0b<p\0>", 7),
      // A replacement character and a lone surrogate (invalid UTF-8 and
      // UTF-16 as decoded).
      std::u16string{u'\uFFFD', static_cast<char16_t>(0xD800), u'x'},
      u"lone\rcr",
      u"<p>\r\n</p>\r",
      u"<script>a</script",
      u"<!-- never closed\nstill",
      std::u16string(3000, u'x') + u"<b>" + std::u16string(3000, u'y') +
          u"<i a=1>z</i>",
      u"<div class=\"a\nb\">\n<",
      u"<script>if (a</script) x</script>",
      std::u16string(200000, u'x'),
      long_value,
      many,
      u"",
  };
  for (const std::u16string& source : kSources) {
    SCOPED_TRACE(base::UTF16ToUTF8(source.substr(0, 30)));
    auto whole = Build(source, source.size() + 1);
    CheckProperties(*whole, source);
    // An unfinished token is scanned again from its start at each Append, so with chunks of 1 the
    // work grows with the square of its length. Only short sources are built that way.
    if (source.size() < 1000) {
      EXPECT_EQ(whole->Serialize(), Build(source, 1)->Serialize());
    }
  }
}

TEST_F(ViewSourceParserTest, GeneratedMarkupKeepsItsText) {
  // The pieces open and close the states that change how later text is read: script, style, svg,
  // quotes and comments. The three kinds of line break are among them.
  const std::u16string kPieces[] = {
      u"<div>",      u"</div>",
      u"<a href=x>", u"</a>",
      u"text ",      u"\n",
      u"\r\n",       u"\r",
      u"<!--c-->",   u"<script>",
      u"</script>",  u"<p title='a\nb'>",
      u"<",          u">",
      u"\"",         u"<!doctype html>",
      u"<svg>",      u"<![CDATA[x]]>",
      u"</svg>",     u"<style>",
      u"</style>",   u"&amp;",
      u"=",          u"<?pi?>",
  };
  // The fixed seed gives the same sources in each run, so a failing round can be repeated.
  std::mt19937 random(17);
  for (int round = 0; round < 60; ++round) {
    std::u16string source;
    // Between 1 and 400 pieces are joined without regard to nesting, so a script or a quote may
    // stay open to the end.
    const int count = 1 + static_cast<int>(random() % 400);
    for (int i = 0; i < count; ++i) {
      source += kPieces[random() % std::size(kPieces)];
    }
    SCOPED_TRACE(base::UTF16ToUTF8(source.substr(0, 60)));
    // The chunk size is 1 to 64, so cuts fall inside pieces as well as between them. The result
    // must serialize exactly like the build from one chunk.
    auto document = Build(source, 1 + random() % 64);
    CheckProperties(*document, source);
    EXPECT_EQ(document->Serialize(),
              Build(source, source.size() + 1)->Serialize());
  }
}

}  // namespace
}  // namespace blink
