/*
 * Builds the key hints of the command bar's footer and fits them into one line.
 * CommandBarFooterItems picks the hints for a state and takes the three targets from
 * CommandBarFooterTargets where something can be opened elsewhere. FitCommandBarFooter joins such
 * a list and asks the caller's measure for its width, shortening the line until it fits or only
 * the first hint is left. The language is settled when the hints are built, so a language change
 * needs a new list.
 */
#include "halvex/browser/window/shell_command_bar_footer.h"

#include <cstddef>
#include <string_view>

#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_command_bar_state.h"

namespace halvex {

namespace {

// Joins the first `count` items, so a caller can leave off the tail without erasing it. `count`
// must not exceed the size of the list.
std::u16string Join(const std::vector<std::u16string>& items,
                    size_t count,
                    const std::u16string& separator) {
  std::u16string line;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) {
      line += separator;
    }
    line += items[i];
  }
  return line;
}

// The hint without its explanation in parentheses: cut at the first
// full-width "（", or else at the first " ("; unchanged when it has neither.
std::u16string WithoutParenthesis(const std::u16string& item) {
  size_t cut = item.find(u'（');
  if (cut == std::u16string::npos) {
    // The space is part of the match, so "Open (x)" becomes "Open" with nothing trailing, and
    // "x(y)" stays whole.
    cut = item.find(u" (");
  }
  if (cut == std::u16string::npos) {
    return item;
  }
  return item.substr(0, cut);
}

}  // namespace

void CommandBarFooterTargets(std::vector<std::u16string>& list,
                             const std::u16string& primary,
                             const std::u16string& second,
                             const std::u16string& third) {
  list.push_back(primary + Localized(u"New Tab", u"新标签页"));
  list.push_back(second + Localized(u"Right Split", u"右侧分屏"));
  list.push_back(third + Localized(u"Temporary Box", u"临时浮层"));
}

std::vector<std::u16string> CommandBarFooterItems(int mode,
                                                  int state,
                                                  bool symbol_forms) {
  // The trailing space matters: the label is appended directly to the prefix.
  const std::u16string primary = symbol_forms ? u"⌘↩ " : u"Ctrl+↩ ";
  const std::u16string second = symbol_forms ? u"⌥↩ " : u"Alt+↩ ";
  const std::u16string third = symbol_forms ? u"⇧↩ " : u"Shift+↩ ";

  std::vector<std::u16string> items;
  switch (state) {
    case kCommandBarStateResults:
      items.push_back(
          Localized(u"↩ Open (go to it if open)", u"↩ 打开（已有的直接过去）"));
      CommandBarFooterTargets(items, primary, second, third);
      if (mode != kCommandBarModeNewTab) {
        items.push_back(Localized(u"→ More", u"→ 更多"));
        items.push_back(Localized(u"> Commands", u"> 命令"));
      }
      break;
    case kCommandBarStateCommands:
      items.push_back(Localized(u"↩ Run", u"↩ 执行"));
      items.push_back(Localized(u"esc Close", u"esc 关闭"));
      break;
    case kCommandBarStateSiteSearch:
      items.push_back(Localized(u"↩ Search", u"↩ 搜索"));
      CommandBarFooterTargets(items, primary, second, third);
      items.push_back(
          Localized(u"esc Leave Site Search", u"esc 退出网站内搜索"));
      break;
    case kCommandBarStateRowActions:
      items.push_back(Localized(u"↩ Run", u"↩ 执行"));
      items.push_back(Localized(u"← Back", u"← 返回"));
      break;
    default:
      break;
  }
  return items;
}

std::u16string FitCommandBarFooter(const std::vector<std::u16string>& items,
                                   const std::u16string& separator,
                                   int width,
                                   const CommandBarFooterMeasure& measure) {
  std::u16string line = Join(items, items.size(), separator);
  // An empty list has to leave here, because the next step touches the first item.
  if (items.empty() || measure.Run(line) <= width) {
    return line;
  }
  std::vector<std::u16string> shortened = items;
  shortened[0] = WithoutParenthesis(shortened[0]);
  size_t count = shortened.size();
  line = Join(shortened, count, separator);
  // Each try measures the whole line again, separators included. The check of `count` comes first,
  // so the last remaining hint is kept unmeasured.
  while (count > 1 && measure.Run(line) > width) {
    --count;
    line = Join(shortened, count, separator);
  }
  return line;
}

}  // namespace halvex
