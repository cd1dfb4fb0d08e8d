/*
 * Builds a map from message id to text in one of two languages out of a fixed table. The locale is
 * matched once, then each row contributes its Chinese or its English column, so both languages
 * yield the same set of ids. The map holds its own copies of the texts and is returned by value.
 */
#include "chrome/app/chrome_locale_strings.h"

#include "chrome/grit/generated_resources.h"
#include "third_party/blink/public/strings/grit/blink_strings.h"

namespace {

struct LocaleString {
  int id;
  const char* english;
  const char* chinese;
};

// A new row needs both texts, since a null pointer cannot become a std::string. The "$1" stays as
// written in the returned text.
constexpr LocaleString kStrings[] = {
    {IDS_SAD_TAB_TITLE, "This page stopped working", "此网页已停止运行"},
    {IDS_SAD_TAB_MESSAGE,
     "Something went wrong while this page was being shown.",
     "显示此网页时出了问题。"},
    {IDS_SAD_TAB_OOM_MESSAGE, "The page ran out of memory.",
     "此网页的内存不足。"},
    {IDS_KILLED_TAB_TITLE, "The page was closed", "此网页已被关闭"},
    {IDS_KILLED_TAB_MESSAGE, "Reload the page to see it again.",
     "重新加载即可再次查看此网页。"},
    {IDS_SAD_TAB_RELOAD_TRY, "Reload the page", "重新加载此网页"},
    {IDS_SAD_TAB_RELOAD_CLOSE_TABS, "Close other tabs or windows",
     "关闭其他标签页或窗口"},
    {IDS_SAD_TAB_RELOAD_INCOGNITO, "Open the page in a private window",
     "在隐私窗口中打开此网页"},
    {IDS_SAD_TAB_RELOAD_RESTART_BROWSER, "Restart the browser",
     "重新启动浏览器"},
    {IDS_SAD_TAB_RELOAD_LABEL, "Reload", "重新加载"},
    {IDS_SAD_TAB_SEND_FEEDBACK_LABEL, "Send feedback", "发送反馈"},
    {IDS_SAD_TAB_ERROR_CODE, "Error code: $1", "错误代码：$1"},
    {IDS_LINK_COPIED_TOAST_BODY, "Link copied", "链接已复制"},
    {IDS_IMAGE_COPIED_TOAST_BODY, "Image copied", "图片已复制"},
    {IDS_ADDED_TO_READING_LIST_TOAST_BODY, "Added to reading list",
     "已添加到阅读清单"},
    {IDS_TOAST_BUTTON_OPEN_READING_LIST, "Open", "打开"},
    {IDS_VIEW_SOURCE_LINE_WRAP, "Line wrap", "自动换行"},
};

}  // namespace

std::map<int, std::string> GetChromeLocaleStrings(const std::string& locale) {
  // Only this exact name selects Chinese: "zh" or "zh-TW" gets English.
  const bool chinese = locale == "zh-CN";
  std::map<int, std::string> strings;
  for (const LocaleString& string : kStrings) {
    strings[string.id] = chinese ? string.chinese : string.english;
  }
  return strings;
}
