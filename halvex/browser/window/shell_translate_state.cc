#include "halvex/browser/window/shell_translate_state.h"

#include "halvex/browser/window/shell_command_bar_model.h"

namespace halvex {
namespace {

ShellTranslateSource* g_source = nullptr;

}  // namespace

void SetShellTranslateSource(ShellTranslateSource* source) {
  g_source = source;
}

ShellTranslateState GetShellTranslateState(content::WebContents* contents) {
  if (!contents || !g_source) {
    return ShellTranslateState();
  }
  return g_source->GetState(contents);
}

void RunShellTranslateAction(content::WebContents* contents, int32_t action) {
  if (contents && g_source) {
    g_source->RunAction(contents, action);
  }
}

std::u16string ShellTranslateActionText(const ShellTranslateState& state) {
  switch (state.state) {
    case 1:
      return PickUiText(u"翻译成", u"Translate to ") + state.target;
    case 2:
      return PickUiText(u"正在翻译…", u"Translating…");
    case 3:
      return PickUiText(u"显示原文", u"Show Original");
    case 4:
      return PickUiText(u"翻译失败，重试", u"Translation Failed, Try Again");
    default:
      return std::u16string();
  }
}

std::u16string ShellTranslateDetailText(const ShellTranslateState& state) {
  if (state.state == 3) {
    if (state.source.empty()) {
      return PickUiText(u"已翻译成", u"Translated to ") + state.target;
    }
    return PickUiText(u"已从", u"Translated from ") + state.source +
           PickUiText(u"翻译成", u" to ") + state.target;
  }
  std::u16string text;
  if (!state.source.empty()) {
    text = PickUiText(u"这个网页是", u"This page is in ") + state.source;
  }
  if (!state.hint.empty()) {
    text += text.empty() ? state.hint : u" · " + state.hint;
  }
  return text;
}

std::string_view ShellTranslateSecurityOrigin() {
  return "https://translate.halvex.invalid/";
}

}  // namespace halvex
