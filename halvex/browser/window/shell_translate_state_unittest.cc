#include "halvex/browser/window/shell_translate_state.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"

namespace halvex {
namespace {

struct TextCase {
  int state;
  std::u16string source;
  std::u16string hint;
  std::u16string action_en;
  std::u16string detail_en;
  std::u16string action_zh;
  std::u16string detail_zh;
};

TEST(ShellTranslateStateTest, TextsOfEveryStateInBothLanguages) {
  const std::vector<TextCase> cases = {
      {0, u"", u"", u"", u"", u"", u""},
      {1, u"French", u"", u"Translate to English", u"This page is in French",
       u"翻译成English", u"这个网页是French"},
      {1, u"French", u"Set up a key", u"Translate to English",
       u"This page is in French · Set up a key", u"翻译成English",
       u"这个网页是French · Set up a key"},
      {1, u"", u"Set up a key", u"Translate to English", u"Set up a key",
       u"翻译成English", u"Set up a key"},
      {2, u"French", u"", u"Translating…", u"This page is in French",
       u"正在翻译…", u"这个网页是French"},
      {3, u"French", u"ignored", u"Show Original",
       u"Translated from French to English", u"显示原文",
       u"已从French翻译成English"},
      {3, u"", u"", u"Show Original", u"Translated to English", u"显示原文",
       u"已翻译成English"},
      {4, u"French", u"Timed out", u"Translation Failed, Try Again",
       u"This page is in French · Timed out", u"翻译失败，重试",
       u"这个网页是French · Timed out"},
      {9, u"", u"", u"", u"", u"", u""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.state);
    ShellTranslateState state;
    state.state = c.state;
    state.source = c.source;
    state.target = u"English";
    state.hint = c.hint;
    test::ScopedUiLocale ui_locale("en-US");
    EXPECT_EQ(c.action_en, ShellTranslateActionText(state));
    EXPECT_EQ(c.detail_en, ShellTranslateDetailText(state));
    ui_locale.Use("zh-CN");
    EXPECT_EQ(c.action_zh, ShellTranslateActionText(state));
    EXPECT_EQ(c.detail_zh, ShellTranslateDetailText(state));
  }
}

TEST(ShellTranslateStateTest, WithoutASourceNothingIsOffered) {
  EXPECT_EQ(0, GetShellTranslateState(nullptr).state);
  RunShellTranslateAction(nullptr, kShellTranslate);
  const std::string_view origin = ShellTranslateSecurityOrigin();
  EXPECT_EQ(0u, origin.find("https://"));
  EXPECT_NE(std::string_view::npos, origin.find(".invalid/"));
}

}  // namespace
}  // namespace halvex
