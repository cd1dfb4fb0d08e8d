/*
 * Checks the source view by building whole documents from short source strings and reading back
 * the resulting element tree, line highlights, history addresses and stored wrap settings. Feed
 * plays the tokenizer: it cuts a string into text and tags, hands the pieces over in source order
 * and ends with Finish, so a document from Build is complete when a test sees it. The fixture
 * turns Halvex's layout on for its tests and owns the settings recorder that the documents point
 * to. One test switches the feature off to cover the platform's table, and the last checks number
 * parsing by itself.
 */
#include "third_party/blink/renderer/core/html/html_view_source_document.h"

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"
#include "third_party/blink/public/common/features.h"
#include "third_party/blink/renderer/platform/wtf/text/string_to_number.h"

namespace blink {
namespace {

// Keeps the values in call order, so a test can check how often the setting was written as well as
// what was written.
class RecordingPrefsService : public mojom::PersistentRendererPrefsService {
 public:
  void SetViewSourceLineWrapping(bool value) override {
    stored.push_back(value);
  }
  std::vector<bool> stored;
};

// Writes `source` into the document as the tokenizer would hand it over:
// "<...>" as tags (each attribute "name=value" coloured), the rest as text.
void Feed(HTMLViewSourceDocument& document, std::u16string_view source) {
  // `i` is the start of what has not been handed over yet. Each round consumes one text run or one
  // tag, so the pieces joined together give back `source` exactly.
  size_t i = 0;
  while (i < source.size()) {
    if (source[i] != u'<') {
      size_t end = source.find(u'<', i);
      end = end == std::u16string_view::npos ? source.size() : end;
      document.AddText(source.substr(i, end - i), "");
      i = end;
      continue;
    }
    size_t end = source.find(u'>', i);
    // `end` is one past the ">", so the bracket belongs to the tag: in "<p>hi" the find gives 2,
    // `end` becomes 3 and the next round starts at "h". A tag with no ">" runs to the end of the
    // source.
    end = end == std::u16string_view::npos ? source.size() : end + 1;
    document.BeginTag();
    std::u16string_view tag = source.substr(i, end - i);
    size_t equals = tag.find(u'=');
    if (equals == std::u16string_view::npos) {
      document.AddText(tag, "");
    } else {
      // In "<a href=x>" the "=" is at 7 and the space before it at 2, so the name is the four
      // characters from 3. With no space before the "=", rfind gives npos and adding 1 wraps to 0,
      // so the name range starts at the "<".
      size_t name_start = tag.rfind(u' ', equals) + 1;
      document.AddText(tag.substr(0, name_start), "");
      document.AddRange(tag.substr(name_start, equals - name_start),
                        "html-attribute-name");
      document.AddText(u"=", "");
      // The value ends at the next space or ">": for "<a href=x>" that is 9, which leaves "x" as
      // the value and ">" as closing text. When neither follows, the value takes the rest and the
      // closing text is empty.
      size_t value_end = tag.find_first_of(u" >", equals);
      value_end =
          value_end == std::u16string_view::npos ? tag.size() : value_end;
      document.AddRange(tag.substr(equals + 1, value_end - equals - 1),
                        "html-attribute-value");
      document.AddText(tag.substr(value_end), "");
    }
    document.EndTag();
    i = end;
  }
  document.Finish();
}

// Text nodes are left out, so the indexes used in the tests count elements only. The pointers
// belong to the document's tree and are valid only while the document lives.
std::vector<const Element*> Children(const Element* element) {
  std::vector<const Element*> elements;
  for (const auto& child : element->children()) {
    if (child->IsElement()) {
      elements.push_back(static_cast<const Element*>(child.get()));
    }
  }
  return elements;
}

// A missing class attribute and an empty one both give an empty string.
std::string ClassOf(const Element* element) {
  const std::string* value = element->GetAttribute("class");
  return value ? *value : std::string();
}

class ViewSourceTest : public testing::Test {
 protected:
  // The document keeps a raw pointer to `prefs_`, so it must not outlive the fixture. `wrap` sets
  // the state the document starts in, not a later change.
  std::unique_ptr<HTMLViewSourceDocument> Build(
      const std::u16string& source,
      const std::string& url = "https://a.com/p.html",
      bool wrap = false) {
    RendererPreferences prefs;
    prefs.view_source_line_wrap_enabled = wrap;
    auto document =
        std::make_unique<HTMLViewSourceDocument>(GURL(url), prefs, &prefs_);
    Feed(*document, source);
    return document;
  }

  static std::u16string Lines(int count) {
    std::u16string text;
    for (int i = 1; i <= count; ++i) {
      text += u"line " + base::NumberToString16(i);
      if (i < count) {
        text += u"\n";
      }
    }
    return text;
  }

  // The text of every line-content element, joined with line breaks.
  static std::u16string LineTexts(const HTMLViewSourceDocument& document) {
    std::u16string text;
    for (int n = 1; n <= document.line_count(); ++n) {
      const Element* line = document.FindLineElement(n);
      if (n > 1) {
        text += u"\n";
      }
      // A line's first child element is its number and the second its content, so the number never
      // enters the text. The breaks are always "\n", whatever the source used.
      text += Children(line)[1]->TextContent();
    }
    return text;
  }

  base::test::ScopedFeatureList features_{features::kHalvexOneWindow};
  RecordingPrefsService prefs_;
};

// The back link shows a chrome: address with the halvex: scheme while its href keeps the real one,
// since the link has to navigate there.
TEST_F(ViewSourceTest, FrameWithBarAndSwitch) {
  auto document = Build(u"<p>hi</p>", "chrome://settings/a?b#c");
  const Element* html = document->documentElement();
  const Element* head = Children(html)[0];
  const Element* body = Children(html)[1];
  EXPECT_EQ("light dark", *Children(head)[0]->GetAttribute("content"));
  // The sum of both stylesheet lengths, so the one style element holds the two texts with nothing
  // between them.
  EXPECT_EQ(3842u + 496u, Children(head)[1]->TextContent().size());

  const Element* bar = Children(body)[0];
  EXPECT_EQ("vs-bar", ClassOf(bar));
  const Element* back = Children(bar)[0];
  EXPECT_EQ("chrome://settings/a?b#c", *back->GetAttribute("href"));
  EXPECT_EQ(u"halvex://settings/a?b#c", back->TextContent());
  const Element* form = Children(bar)[1];
  EXPECT_EQ("off", *form->GetAttribute("autocomplete"));
  EXPECT_EQ("switch", *document->line_wrap_switch()->GetAttribute("role"));
  EXPECT_FALSE(document->line_wrap_switch()->GetAttribute("checked"));
  EXPECT_EQ("vs-source", ClassOf(Children(body)[1]));

  // The scheme must match as a whole: chrome-extension: also starts with "chrome" but is shown
  // unchanged. The nested calls below walk from html to body, bar, back link and the first element
  // in the link.
  auto extension = Build(u"x", "chrome-extension://abc/p.html");
  EXPECT_EQ(u"chrome-extension://abc/p.html",
            Children(Children(
                Children(Children(extension->documentElement())[1])[0])[0])[0]
                ->TextContent());
}

// The lengths are exact, so a change of even one space in a stylesheet needs new numbers here and
// in the frame test.
TEST_F(ViewSourceTest, StyleSheetRulesAndColours) {
  EXPECT_EQ(3842u, HTMLViewSourceDocument::SourceStyleSheet().size());
  EXPECT_EQ(496u, HTMLViewSourceDocument::SwitchStyleSheet().size());
  const std::string css =
      std::string(HTMLViewSourceDocument::SourceStyleSheet()) +
      std::string(HTMLViewSourceDocument::SwitchStyleSheet());
  // Order matters because, between rules of equal specificity, the later one wins: the second
  // ".vs-wrap input" rule overrides properties it shares with the first.
  const char* const kInOrder[] = {
      ":root {",
      "--vs-bg: light-dark(#ffffff,#1c1c1e)",
      "--vs-link: light-dark(#0a64d8,#4aa3ff)",
      "\nbody {",
      ".vs-bar {",
      ".vs-back {",
      ".vs-back span {",
      ".vs-back:hover span {",
      ".vs-wrap-form {",
      ".vs-wrap {",
      ".vs-wrap input {",
      ".vs-wrap input::after {",
      ".vs-source {",
      ".vs-source.line-wrap {",
      ".vs-chunk {",
      "contain-intrinsic-block-size: auto 4000px",
      ".vs-chunk.vs-filling {",
      ".vs-line {",
      ".vs-line .line-number {",
      ".vs-line .line-number::before {",
      ".vs-line.hl {",
      ".html-tag {",
      ".html-doctype,.html-processing-instruction {",
      ".vs-wrap input { width: 26px;",
      ".vs-wrap input:checked {",
      ".vs-wrap input:focus-visible {",
  };
  size_t at = 0;
  for (const char* piece : kInOrder) {
    // Each search starts at the previous hit, so a rule that moved ahead of its predecessor is not
    // found. The assert stops the loop there, as npos is no usable start for the next search.
    size_t found = css.find(piece, at);
    ASSERT_NE(std::string::npos, found) << piece;
    at = found;
  }
}

TEST_F(ViewSourceTest, ChunksOfTwoHundredLines) {
  const struct {
    int lines;
    std::vector<std::string> chunk_classes;
    std::string last_style;
  } kCases[] = {
      {0, {"vs-chunk"}, "contain-intrinsic-block-size: auto 0px"},
      {200, {"vs-chunk"}, "contain-intrinsic-block-size: auto 4000px"},
      {201,
       {"vs-chunk", "vs-chunk"},
       "contain-intrinsic-block-size: auto 20px"},
      {401,
       {"vs-chunk", "vs-chunk", "vs-chunk"},
       "contain-intrinsic-block-size: auto 20px"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lines);
    auto document = Build(Lines(c.lines));
    EXPECT_EQ(c.lines, document->line_count());
    std::vector<const Element*> chunks = Children(document->source_container());
    std::vector<std::string> classes;
    for (const Element* chunk : chunks) {
      classes.push_back(ClassOf(chunk));
      EXPECT_LE(Children(chunk).size(), 200u);
    }
    EXPECT_EQ(c.chunk_classes, classes);
    EXPECT_EQ(c.last_style, *chunks.back()->GetAttribute("style"));
    EXPECT_EQ(Lines(c.lines), LineTexts(*document));
  }
}

TEST_F(ViewSourceTest, LineBreaksAndEmptyLines) {
  // "\r\n" is one break, the lone "\r" another and "\n\n" two, which makes five lines with the
  // fourth empty. An empty line holds a br, which adds no text.
  auto document = Build(u"a\r\nb\rc\n\nd");
  EXPECT_EQ(5, document->line_count());
  EXPECT_EQ(u"a\nb\nc\n\nd", LineTexts(*document));
  const Element* empty_content = Children(document->FindLineElement(4))[1];
  ASSERT_EQ(1u, Children(empty_content).size());
  EXPECT_EQ("br", Children(empty_content)[0]->tag_name());
  EXPECT_EQ("4",
            *Children(document->FindLineElement(4))[0]->GetAttribute("value"));
}

// Fed one character at a time, "\r" and "\n" arrive in separate calls, so the document must
// remember a trailing "\r" between calls or it would count "\r\n" twice. The source has six
// breaks, and the final "\r" opens an empty seventh line.
TEST_F(ViewSourceTest, PiecesOfOneCharacterBuildTheSameDocument) {
  const std::u16string source = u"a\r\nb\rc\n\r\n<p\r\nx=1>\r";
  RendererPreferences prefs;
  HTMLViewSourceDocument whole(GURL("https://a.com/"), prefs, nullptr);
  whole.AddText(source, "");
  whole.Finish();
  HTMLViewSourceDocument pieces(GURL("https://a.com/"), prefs, nullptr);
  for (char16_t c : source) {
    pieces.AddText(std::u16string(1, c), "");
  }
  pieces.Finish();
  EXPECT_EQ(whole.Serialize(), pieces.Serialize());
  EXPECT_EQ(7, whole.line_count());
}

TEST_F(ViewSourceTest, TagAcrossLinesKeepsItsColour) {
  // The tag has no space, so Feed passes "<div\nclass" as a single attribute-name range. The break
  // thus falls inside a range inside a tag, and the second line must open its own html-tag span.
  auto document = Build(u"<div\nclass=x>");
  const Element* second = Children(document->FindLineElement(2))[1];
  ASSERT_FALSE(Children(second).empty());
  EXPECT_EQ("html-tag", ClassOf(Children(second)[0]));
}

TEST_F(ViewSourceTest, LongLineTurnsIntoPlainText) {
  std::u16string source;
  // Each repeat is 15 characters, so the loop stops at 1334 repeats or 20010 characters, well past
  // the 5000 limit.
  while (source.size() < 20000) {
    source += u"<a href=x>t</a>";
  }
  auto document = Build(source);
  ASSERT_EQ(1, document->line_count());
  const Element* content = Children(document->FindLineElement(1))[1];
  // The marker has no text of its own, so the line's text equals the source even though the marker
  // sits before the held-back part.
  EXPECT_EQ(source, content->TextContent());
  // Elements only up to the piece that passes 5000 characters; then the
  // end-of-file marker and the held-back text as one node.
  const auto& children = content->children();
  ASSERT_GE(children.size(), 3u);
  EXPECT_FALSE(children.back()->IsElement());
  ASSERT_TRUE(children[children.size() - 2]->IsElement());
  EXPECT_EQ("html-end-of-file", ClassOf(static_cast<const Element*>(
                                    children[children.size() - 2].get())));
  size_t element_chars = 0;
  // Leaves out the last two children, the marker and the plain text. The sum passes 5000 by less
  // than 20, because the switch waits for the current piece to end and the longest tag here has 10
  // characters.
  for (size_t i = 0; i + 2 < children.size(); ++i) {
    element_chars += children[i]->TextContent().size();
  }
  EXPECT_GT(element_chars, 5000u);
  EXPECT_LT(element_chars, 5000u + 20u);
  // About a quarter of what coloured tokens for the whole line would make.
  EXPECT_LT(children.size(), 1100u);
}

TEST_F(ViewSourceTest, AddressFragments) {
  // A fragment counts only if all of it is valid: a reversed range is not swapped, and L11 in a
  // ten-line document is not cut to 10. "L+5" passes because the number parser takes a plus sign.
  // Percent escapes are not decoded, so "%4C5" is not read as "L5". A `first` of 0 stands for no
  // highlight, as lines start at 1.
  const struct {
    const char* fragment;
    int first;
    int last;
  } kCases[] = {
      {"#L5", 5, 5},
      {"#L5-L9", 5, 9},
      {"#L5-L5", 5, 5},
      {"#L+5", 5, 5},
      {"#L9-L5", 0, 0},
      {"#L0", 0, 0},
      {"#l5", 0, 0},
      {"#L5-", 0, 0},
      {"#L5--L7", 0, 0},
      {"#L5-L7-L9", 0, 0},
      {"#L5-7", 0, 0},
      {"#L5-L11", 0, 0},
      {"#L99999999999", 0, 0},
      {"#L%205", 0, 0},
      {"#%4C5", 0, 0},
      {"#L5-L", 0, 0},
      {"#L-5", 0, 0},
      {"#", 0, 0},
      {"", 0, 0},
      {"#L%E2%80%835", 0, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fragment);
    auto document =
        Build(Lines(10), std::string("https://a.com/p.html") + c.fragment);
    EXPECT_EQ(c.first, document->highlight_first());
    EXPECT_EQ(c.last, document->highlight_last());
    EXPECT_EQ(c.first ? document->FindLineElement(c.first) : nullptr,
              document->scrolled_into_view());
    for (int n = 1; n <= 10; ++n) {
      const bool lit = c.first && n >= c.first && n <= c.last;
      EXPECT_EQ(lit ? "vs-line hl" : "vs-line",
                ClassOf(document->FindLineElement(n)))
          << n;
    }
    // Applying a fragment on load leaves the history entry alone; clicks replace it.
    EXPECT_TRUE(document->replaced_urls().empty());
  }
}

TEST_F(ViewSourceTest, ClicksAndShiftClicksReplaceTheHistoryEntry) {
  auto document = Build(Lines(30));
  auto click = [&document](int line, bool shift) {
    Element* number =
        const_cast<Element*>(Children(document->FindLineElement(line))[0]);
    Event event{"click", nullptr, true, shift};
    number->DispatchEvent(event);
  };
  // A Shift-click before any click selects only that line.
  click(7, true);
  EXPECT_EQ(7, document->highlight_first());
  EXPECT_EQ(7, document->highlight_last());
  // A plain click sets the anchor, and Shift-clicks select from there without moving it: 12 then
  // 20 gives 12 to 20, and 3 after that gives 3 to 12, not 3 to 20.
  click(12, false);
  click(20, true);
  EXPECT_EQ(12, document->highlight_first());
  EXPECT_EQ(20, document->highlight_last());
  click(3, true);
  EXPECT_EQ(3, document->highlight_first());
  EXPECT_EQ(12, document->highlight_last());
  EXPECT_EQ("vs-line", ClassOf(document->FindLineElement(13)));
  EXPECT_EQ("vs-line hl", ClassOf(document->FindLineElement(3)));

  std::vector<std::string> refs;
  for (const GURL& url : document->replaced_urls()) {
    refs.push_back(url.ref());
  }
  // One entry per click, lower line first, with a single line written without a range. These are
  // forms that the fragment reader accepts, so a copied address restores the selection.
  EXPECT_EQ((std::vector<std::string>{"L7", "L12", "L12-L20", "L3-L12"}), refs);

  // Clicks elsewhere do nothing.
  Event event{"click", nullptr, true, false};
  const_cast<Element*>(Children(document->FindLineElement(2))[1])
      ->DispatchEvent(event);
  EXPECT_EQ(4u, document->replaced_urls().size());
}

TEST_F(ViewSourceTest, HighlightAcrossChunks) {
  auto document = Build(Lines(1000));
  document->SelectLines(150, false);
  document->SelectLines(650, true);
  // The range starts in the first chunk and ends in the fourth, so the samples sit on both sides
  // of its ends and of the chunk borders at 200 and 400.
  for (int n : {149, 150, 199, 200, 201, 400, 401, 650, 651}) {
    EXPECT_EQ(n >= 150 && n <= 650 ? "vs-line hl" : "vs-line",
              ClassOf(document->FindLineElement(n)))
        << n;
  }
  // A plain click must clear the old range in chunks far from the new line too.
  document->SelectLines(999, false);
  EXPECT_EQ("vs-line", ClassOf(document->FindLineElement(400)));
  EXPECT_EQ(nullptr, document->FindLineElement(1001));
  EXPECT_EQ(nullptr, document->FindLineElement(0));
}

TEST_F(ViewSourceTest, LineWrapSwitchStoresThePreference) {
  auto document = Build(Lines(3));
  Element* toggle = document->line_wrap_switch();
  // Dispatching "change" does not flip the switch, so the test sets the attribute first; the
  // handler takes the new state from "checked".
  toggle->SetAttribute("checked", "");
  Event change{"change"};
  toggle->DispatchEvent(change);
  EXPECT_EQ("vs-source line-wrap", ClassOf(document->source_container()));
  toggle->RemoveAttribute("checked");
  toggle->DispatchEvent(change);
  EXPECT_EQ("vs-source", ClassOf(document->source_container()));
  EXPECT_EQ((std::vector<bool>{true, false}), prefs_.stored);

  auto wrapped = Build(Lines(3), "https://a.com/", /*wrap=*/true);
  EXPECT_EQ("vs-source line-wrap", ClassOf(wrapped->source_container()));
  EXPECT_TRUE(wrapped->line_wrap_switch()->GetAttribute("checked"));
}

TEST_F(ViewSourceTest, FeatureOffBuildsThePlatformsTable) {
  base::test::ScopedFeatureList off;
  // Overrides the fixture's enabled feature until this test ends, and has to come before Build
  // because the layout is chosen while the document is built.
  off.InitAndDisableFeature(features::kHalvexOneWindow);
  auto document = Build(Lines(3), "https://a.com/p.html#L2");
  EXPECT_FALSE(document->halvex_mode());
  EXPECT_EQ(0, document->highlight_first());
  EXPECT_FALSE(document->scrolled_into_view());
  const std::string html = document->Serialize();
  EXPECT_NE(std::string::npos,
            html.find("<tr><td class=\"line-number\" value=\"2\"></td>"));
  EXPECT_EQ(std::string::npos, html.find("vs-"));

  // The platform's layout has the switch as well, but there the wrap class goes on the table.
  Element* toggle = document->line_wrap_switch();
  toggle->SetAttribute("checked", "");
  Event change{"change"};
  toggle->DispatchEvent(change);
  EXPECT_NE(std::string::npos,
            document->Serialize().find("<table class=\"line-wrap\">"));
}

TEST(StringToNumberTest, WholeNumbers) {
  const struct {
    const char16_t* text;
    bool ok;
    int value;
  } kCases[] = {
      {u"5", true, 5},
      {u"+5", true, 5},
      {u"-5", true, -5},
      {u" \t5\n", true, 5},
      {u"\u20035\u2003", true, 5},
      {u"", false, 0},
      {u"+", false, 0},
      {u"5a", false, 0},
      {u"5 5", false, 0},
      {u"++5", false, 0},
      {u"2147483647", true, 2147483647},
      {u"-2147483648", true, -2147483647 - 1},
      {u"2147483648", false, 0},
      {u"99999999999", false, 0},
      {u"\u00a05", false, 0},
  };
  for (const auto& c : kCases) {
    // Starts as the opposite of the expected result, so the check fails if ToInt leaves `ok`
    // unset.
    bool ok = !c.ok;
    EXPECT_EQ(c.value, ToInt(c.text, &ok)) << base::UTF16ToUTF8(c.text);
    EXPECT_EQ(c.ok, ok) << base::UTF16ToUTF8(c.text);
  }
}

}  // namespace
}  // namespace blink
