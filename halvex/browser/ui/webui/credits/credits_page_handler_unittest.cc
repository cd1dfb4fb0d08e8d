/*
 * Tests the credits parser from its helpers up to the handler. Tables of small inputs pin down the
 * marker, limit and unescaping rules, one test reads the real built resource, and the handler
 * tests run a task environment to see when replies arrive. Block builds the entries for the parser
 * tests, and FromRecords turns mojo records back into Credit values so that whole lists can be
 * compared with its operator==.
 */
#include "halvex/browser/ui/webui/credits/credits_page_handler.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

using std::string_literals::operator""s;

// Wraps `body` in the exact start marker the parser looks for. The closing tag is only for form:
// the parser ends a block at the next start marker or at the end of the text.
std::string Block(const std::string& body) {
  return "<div class=\"product\">" + body + "</div>\n";
}

// Each row is a whole page and the full list expected from it, so an entry too many fails as well
// as one missing. In the row where a licence ends past the next block, both entries are lost: the
// first has no `</pre>` before its limit, and the second has no `<pre>` of its own.
TEST(ParseCreditsHtmlTest, EntryBlocks) {
  const std::string kFull =
      "<span class=\"title\">zlib</span>"
      "<span class=\"homepage\"><a href=\"https://zlib.net/\">home</a></span>"
      "<pre>Copyright (C) 1995\n  Jean-loup</pre>";
  struct Case {
    const char* label;
    std::string html;
    std::vector<Credit> credits;
  } cases[] = {
      {"empty", "", {}},
      {"no block start", "<span class=\"title\">a</span><pre>b</pre>", {}},
      {"one entry",
       Block(kFull),
       {{"zlib", "https://zlib.net/", "Copyright (C) 1995\n  Jean-loup"}}},
      {"no link",
       Block("<span class=\"title\">a</span><pre>l</pre>"),
       {{"a", "", "l"}}},
      {"no title is skipped, the next block is read",
       Block("<pre>l</pre>") + Block(kFull),
       {{"zlib", "https://zlib.net/", "Copyright (C) 1995\n  Jean-loup"}}},
      {"no licence is skipped",
       Block("<span class=\"title\">a</span>") +
           Block("<span class=\"title\">b</span><pre>m</pre>"),
       {{"b", "", "m"}}},
      {"a link before the title is not taken",
       Block("<a href=\"x\"></a><span class=\"title\">a</span><pre>l</pre>"),
       {{"a", "", "l"}}},
      {"a licence between title and link is taken",
       Block("<span class=\"title\">a</span><pre>l</pre><a href=\"h\">"),
       {{"a", "h", "l"}}},
      {"an end marker past the next block start is not found",
       "<div class=\"product\"><span class=\"title\">a" +
           Block("</span><pre>l</pre>"),
       {}},
      {"licence ending past the next block",
       "<div class=\"product\"><span class=\"title\">a</span><pre>l" +
           Block("<span class=\"title\">b</span></pre>"),
       {}},
      {"empty title",
       Block("<span class=\"title\"></span><pre>l</pre>"),
       {{"", "", "l"}}},
      {"other spacing is not a block start",
       "<div  class=\"product\"><span class=\"title\">a</span><pre>l</pre>"
       "<div class='product'><span class=\"title\">b</span><pre>m</pre>"
       "<div class=\"product\" id=\"x\"><span class=\"title\">c</span>"
       "<pre>n</pre>",
       {}},
      {"unterminated",
       "<div class=\"product\"><span class=\"title\">a</span><pre>lic",
       {}},
      {"escapes undone once",
       Block("<span class=\"title\">a &amp; b</span>"
             "<a href=\"https://x/?a=1&amp;b=&quot;2&quot;\">"
             "<pre>&lt;c&gt; &amp;quot; &#39;d&#x27; &nbsp;</pre>"),
       {{"a & b", "https://x/?a=1&b=\"2\"", "<c> &quot; 'd' &nbsp;"}}},
      {"NULs are data",
       Block("<span class=\"title\">a\0b</span><pre>\0</pre>"s),
       {{std::string("a\0b", 3), "", std::string("\0", 1)}}},
  };
  // The trace adds the row's label to a failure, which would otherwise not tell which case it came
  // from.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.credits, ParseCreditsHtml(c.html));
  }
}

// The second block opens a licence that is never closed, followed by 50 << 20 = 52,428,800 bytes.
// The end marker search runs through all of them and finds nothing, so only the first entry
// remains.
TEST(ParseCreditsHtmlTest, LargeUnterminatedInput) {
  std::string html = Block("<span class=\"title\">a</span><pre>l</pre>");
  html += "<div class=\"product\"><span class=\"title\">b</span><pre>";
  html.append(50 << 20, 'x');
  const std::vector<Credit> credits = ParseCreditsHtml(html);
  // An assertion, so the test stops here instead of indexing an empty list below.
  ASSERT_EQ(1u, credits.size());
  EXPECT_EQ("a", credits[0].title);
}

// The limit binds the two markers differently. In "[a]" with a limit of 2, the end marker starts
// at 2 and is still taken, leaving the position at 3, beyond the limit; a start marker at the
// limit is refused. Rows that find nothing expect the position they began with.
TEST(FindTextBetweenTest, MarkersPositionAndLimit) {
  struct Case {
    const char* label;
    std::string text;
    size_t pos;
    size_t limit;
    std::optional<std::string> found;
    size_t pos_after;
  } cases[] = {
      {"found", "x[ab]y", 0, 6, "ab", 5},
      {"empty content", "[]", 0, 2, "", 2},
      {"start from pos", "[a][b]", 1, 6, "b", 6},
      {"start at the limit", "xx[a]", 0, 2, std::nullopt, 0},
      {"end at the limit is taken", "[a]", 0, 2, "a", 3},
      {"end past the limit", "[ab]", 0, 2, std::nullopt, 0},
      {"no end", "[ab", 0, 3, std::nullopt, 0},
      {"no start", "ab]", 0, 3, std::nullopt, 0},
      {"pos past the text", "[a]", 9, 3, std::nullopt, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    size_t pos = c.pos;
    const std::optional<std::string_view> found =
        FindTextBetween(c.text, &pos, c.limit, "[", "]");
    // The view is copied into an optional string so both sides have the same type, and an empty
    // match stays distinct from no match.
    EXPECT_EQ(c.found, found ? std::optional<std::string>(*found)
                             : std::optional<std::string>());
    EXPECT_EQ(c.pos_after, pos);
  }
}

// The "&amp;" rows fail if the replacement order changes: "&amp;lt;" must stop at "&lt;" and not
// go on to "<". An entity without its semicolon, or a numeric one outside the table such as
// "&#60;", must come back unchanged.
TEST(UnescapeHtmlTest, OneLevelOfTheSixEntities) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"&lt;&gt;&quot;&#x27;&#39;&amp;", "<>\"''&"},
      {"&amp;lt;", "&lt;"},
      {"&amp;quot;", "&quot;"},
      {"&amp;amp;", "&amp;"},
      {"&nbsp;&copy;&#60;", "&nbsp;&copy;&#60;"},
      {"&lt", "&lt"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.out, UnescapeHtml(c.in));
  }
}

// Reads the resource built into the test binary, so it notices when the page's real markup no
// longer fits the parser's markers, which the handwritten inputs cannot show.
TEST(LoadAndParseCreditsTest, TheBuiltCreditsPage) {
  const std::vector<Credit> credits = LoadAndParseCredits();
  ASSERT_FALSE(credits.empty());
  const auto simdjson =
      std::find_if(credits.begin(), credits.end(),
                   [](const Credit& c) { return c.title == "simdjson"; });
  // Must be an assertion, because the iterator is dereferenced right after.
  ASSERT_NE(credits.end(), simdjson);
  EXPECT_EQ("https://github.com/lemire/simdjson", simdjson->homepage);
  EXPECT_NE(std::string::npos, simdjson->license.find("Apache"));
  for (const Credit& credit : credits) {
    SCOPED_TRACE(credit.title);
    EXPECT_FALSE(credit.license.empty());
    // Unescaped: no escaped markup is left of the copyright files' text.
    EXPECT_EQ(std::string::npos, credit.license.find("&lt;"));
  }
}

class CreditsPageHandlerTest : public testing::Test {
 protected:
  // Supplies the thread pool and the current sequence that GetCredits needs for posting its work
  // and getting the reply back.
  base::test::TaskEnvironment task_environment_;
};

// The records as plain entries, to compare.
std::vector<Credit> FromRecords(
    const std::vector<credits::mojom::CreditPtr>& records) {
  std::vector<Credit> credits;
  for (const credits::mojom::CreditPtr& record : records) {
    credits.push_back({record->title, record->homepage, record->license});
  }
  return credits;
}

TEST_F(CreditsPageHandlerTest, EveryCallGetsTheWholeList) {
  // The receiver is left unbound, as the test calls the handler directly and no pipe is needed.
  CreditsPageHandler handler({});
  std::vector<std::vector<Credit>> replies;
  auto record = [&replies](std::vector<credits::mojom::CreditPtr> credits) {
    replies.push_back(FromRecords(credits));
  };
  handler.GetCredits(base::BindLambdaForTesting(record));
  handler.GetCredits(base::BindLambdaForTesting(record));
  // Nothing may have arrived yet: replies are posted to this sequence, which runs them only in
  // RunUntilIdle.
  EXPECT_TRUE(replies.empty());
  task_environment_.RunUntilIdle();
  ASSERT_EQ(2u, replies.size());
  EXPECT_EQ(LoadAndParseCredits(), replies[0]);
  EXPECT_EQ(replies[0], replies[1]);
}

TEST_F(CreditsPageHandlerTest, AReplyAfterTheHandlerWentIsDropped) {
  auto handler = std::make_unique<CreditsPageHandler>(
      mojo::PendingReceiver<credits::mojom::PageHandler>());
  bool replied = false;
  handler->GetCredits(base::BindLambdaForTesting(
      [&replied](std::vector<credits::mojom::CreditPtr>) { replied = true; }));
  // Destroying the handler invalidates the weak pointer held by the pending reply, so the callback
  // must not run even once the parse is done.
  handler.reset();
  task_environment_.RunUntilIdle();
  EXPECT_FALSE(replied);
}

TEST(CreditsRecordsTest, TextsThatAreNotUTF8GetReplacementCharacters) {
  // Covers an invalid byte, a lead byte with nothing after it and an encoded surrogate. The
  // surrogate's three bytes become three replacement characters, one for each byte.
  const std::vector<Credit> credits = {
      {"a\xFF", "https://x/\xC3", "\xED\xA0\x80"}, {"ok", "", "text"}};
  EXPECT_EQ((std::vector<Credit>{{"a\xEF\xBF\xBD", "https://x/\xEF\xBF\xBD",
                                  "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                                 {"ok", "", "text"}}),
            FromRecords(CreditsPageHandler::ToRecords(credits)));
}

}  // namespace
}  // namespace halvex
