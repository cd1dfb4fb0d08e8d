#include "halvex/browser/window/shell_store_page_rewriter.h"

#include <memory>
#include <string>
#include <vector>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/node_script.h"
#include "chrome/test/base/testing_profile.h"
#include "content/browser/renderer_host/render_frame_host_impl.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/test/mock_navigation_handle.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "url/gurl.h"

namespace halvex {
namespace {

constexpr char kStoreItem[] =
    "https://chromewebstore.google.com/detail/some-item/abcdefghijklmnop";

class ShellStorePageRewriterTest : public testing::Test {
 protected:
  void Navigate(const std::string& url) {
    tab_.GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(GURL(url)));
  }
  content::WebContentsImpl::MainFrame& main_frame() {
    return *static_cast<content::WebContentsImpl::MainFrame*>(
        tab_.GetPrimaryMainFrame());
  }
  const std::vector<content::IsolatedWorldScript>& scripts() {
    return main_frame().executed_scripts();
  }
  ShellStorePageRewriter* Attach() {
    ShellStorePageRewriter::CreateForWebContents(&tab_);
    return ShellStorePageRewriter::FromWebContents(&tab_);
  }

  test::ScopedUiLocale ui_locale_{"en-US"};
  TestingProfile profile_;
  content::WebContentsImpl tab_{&profile_};
};

TEST(ShellStorePageUrlTest, OnlyHttpsOnTheExactStoreHost) {
  struct Case {
    const char* url;
    bool store;
  };
  const Case cases[] = {
      {kStoreItem, true},
      {"https://chromewebstore.google.com/", true},
      {"https://CHROMEWEBSTORE.google.com/category", true},
      {"https://chromewebstore.google.com:443/", true},
      {"http://chromewebstore.google.com/", false},
      {"https://x.chromewebstore.google.com/", false},
      {"https://chromewebstore.google.com.evil.test/", false},
      {"https://chromewebstore.google.com:8443/", false},
      {"https://user:pw@chromewebstore.google.com/", true},
      {"https://chromewebstore.gооgle.com/", false},  // Cyrillic o's
      {"https://evil.test/chromewebstore.google.com", false},
      {"not a url", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.store, IsStorePageUrl(GURL(c.url))) << c.url;
  }
}

TEST_F(ShellStorePageRewriterTest, StorePageLoadRunsTheScriptInItsWorld) {
  Attach();
  Navigate("https://example.test/");
  EXPECT_TRUE(scripts().empty());

  Navigate(kStoreItem);
  ASSERT_EQ(1u, scripts().size());
  EXPECT_EQ(kStorePageScriptWorldId, scripts()[0].world_id);
  EXPECT_EQ(BuildStorePageScript(u"Add to Halvex", u"Remove from Halvex"),
            scripts()[0].javascript);
}

TEST_F(ShellStorePageRewriterTest, LabelsFollowTheUiLanguageAtEachRun) {
  Attach();
  ui_locale_.Use("zh-CN");
  Navigate(kStoreItem);
  ASSERT_EQ(1u, scripts().size());
  EXPECT_EQ(BuildStorePageScript(u"添加到 Halvex", u"从 Halvex 中移除"),
            scripts()[0].javascript);
}

TEST_F(ShellStorePageRewriterTest, AttachingToAStoreTabRunsAtOnce) {
  Navigate(kStoreItem);
  Attach();
  EXPECT_EQ(1u, scripts().size());
  // One rewriter per tab.
  Attach();
  EXPECT_EQ(1u, scripts().size());
}

TEST_F(ShellStorePageRewriterTest, InPageMovesOfTheStoreRunAgain) {
  Navigate(kStoreItem);
  ShellStorePageRewriter* rewriter = Attach();
  ASSERT_EQ(1u, scripts().size());

  struct Case {
    const char* url;
    bool same_document;
    bool main_frame;
    bool committed;
    bool runs;
  };
  const Case cases[] = {
      {"https://chromewebstore.google.com/detail/other", true, true, true,
       true},
      // A new document is taken when its DOM exists, not here.
      {"https://chromewebstore.google.com/detail/other", false, true, true,
       false},
      {"https://chromewebstore.google.com/detail/other", true, false, true,
       false},
      {"https://chromewebstore.google.com/detail/other", true, true, false,
       false},
      {"https://example.test/#x", true, true, true, false},
  };
  for (const Case& c : cases) {
    const size_t before = scripts().size();
    content::MockNavigationHandle navigation(GURL(c.url), &tab_);
    navigation.set_is_same_document(c.same_document);
    navigation.set_is_in_primary_main_frame(c.main_frame);
    navigation.set_has_committed(c.committed);
    rewriter->DidFinishNavigation(&navigation);
    EXPECT_EQ(before + (c.runs ? 1 : 0), scripts().size()) << c.url;
  }
}

TEST_F(ShellStorePageRewriterTest, SubframesAndDeadFramesAreSkipped) {
  Navigate(kStoreItem);
  ShellStorePageRewriter* rewriter = Attach();
  ASSERT_EQ(1u, scripts().size());

  content::RenderFrameHostImpl subframe(&tab_, GURL(kStoreItem),
                                        /*is_main_frame=*/false);
  rewriter->DOMContentLoaded(&subframe);
  EXPECT_TRUE(subframe.executed_scripts().empty());

  main_frame().set_render_frame_live(false);
  rewriter->DOMContentLoaded(&main_frame());
  Navigate(kStoreItem);
  EXPECT_EQ(1u, scripts().size());

  main_frame().set_render_frame_live(true);
  rewriter->DOMContentLoaded(&main_frame());
  EXPECT_EQ(2u, scripts().size());
}

TEST(ShellStoreScriptTest, LiteralsEscapeEveryTextTheyHold) {
  struct Case {
    std::u16string text;
    std::u16string literal;
  };
  const Case cases[] = {
      {u"Add to Halvex", u"'Add to Halvex'"},
      {u"添加到 Halvex", u"'添加到 Halvex'"},
      {u"it's", u"'it\\'s'"},
      {u"a\\b", u"'a\\\\b'"},
      {u"\"q\"", u"'\\\"q\\\"'"},
      {u"line\nnext\r\t", u"'line\\nnext\\r\\t'"},
      {u"</script>", u"'\\u003C/script>'"},
      {u"\u2028\u2029", u"'\\u2028\\u2029'"},
      {std::u16string(1, 0x01), u"'\\u0001'"},
      {std::u16string(1, 0xD83D), u"'\\uD83D'"},
      {u"", u"''"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.literal, ToJavaScriptStringLiteral(c.text))
        << base::UTF16ToUTF8(c.literal);
  }
}

TEST(ShellStoreScriptTest, HostileLabelsCannotBreakOutOfTheirLiterals) {
  const std::u16string hostile = u"x'), alert(1), ('\\";
  const std::u16string script = BuildStorePageScript(hostile, u"ok");
  // The label appears only in its escaped form, once per key.
  EXPECT_EQ(std::u16string::npos, script.find(hostile));
  const std::u16string literal = ToJavaScriptStringLiteral(hostile);
  size_t count = 0;
  for (size_t at = script.find(literal); at != std::u16string::npos;
       at = script.find(literal, at + 1)) {
    ++count;
  }
  EXPECT_EQ(2u, count);
}

// The script itself, run on fixture pages under Node with jsdom.
TEST(ShellStoreScriptTest, RewritesStoreLikePagesInJsdom) {
  const base::FilePath test_script = base::test::SourceDir().Append(
      "halvex/browser/window/test/store_page_script_test.mjs");
  ASSERT_TRUE(base::PathExists(test_script)) << test_script.value();

  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  const base::FilePath en = dir.GetPath().Append("store_en.js");
  const base::FilePath zh = dir.GetPath().Append("store_zh.js");
  ASSERT_TRUE(
      base::WriteFile(en, base::UTF16ToUTF8(BuildStorePageScript(
                              u"Add to Halvex", u"Remove from Halvex"))));
  ASSERT_TRUE(base::WriteFile(zh, base::UTF16ToUTF8(BuildStorePageScript(
                                      u"添加到 Halvex", u"从 Halvex 中移除"))));
  // A label that would end its literal, were it not escaped.
  const base::FilePath hostile = dir.GetPath().Append("store_hostile.js");
  const std::u16string hostile_label =
      u"x'); window.pwned = 1; ('\\ \"</script>\u2028\n";
  ASSERT_TRUE(base::WriteFile(hostile, base::UTF16ToUTF8(BuildStorePageScript(
                                           hostile_label, hostile_label))));
  const base::test::NodeScriptResult run = base::test::RunNodeScript(
      test_script, {en.value(), zh.value(), hostile.value()});
  EXPECT_TRUE(run.ok()) << run.output << run.errors;
}

}  // namespace
}  // namespace halvex
