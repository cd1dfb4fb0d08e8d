/*
 * Runs a table of templates against one set of strings and compares the whole output, script
 * included.
 */
#include "ui/base/webui/web_ui_util.h"

#include <string>

#include "gtest/gtest.h"

namespace webui {
namespace {

TEST(GetI18nTemplateHtmlTest, ExpressionsAndData) {
  base::Value::Dict strings;
  strings.Set("title", "<b>\"T\" & 'u'</b>");
  // Looks like an expression itself, to show that inserted values are not expanded.
  strings.Set("nested", "$i18n{title}");
  strings.Set("count", 3);
  // Keys come out sorted, not in the order they were set, and "<" is escaped while ">" stays.
  const std::string kData =
      "<script>loadTimeData.data = {\"count\":3,\"nested\":\"$i18n{title}\","
      "\"title\":\"\\u003Cb>\\\"T\\\" & 'u'\\u003C/b>\"};</script>";
  struct Case {
    const char* label;
    std::string html_template;
    std::string out;
  } cases[] = {
      {"escaped", "<h1>$i18n{title}</h1>",
       "<h1>&lt;b&gt;&quot;T&quot; &amp; &#39;u&#39;&lt;/b&gt;</h1>"},
      {"raw", "$i18nRaw{title}", "<b>\"T\" & 'u'</b>"},
      {"a value is not expanded again", "$i18n{nested}", "$i18n{title}"},
      {"missing", "[$i18n{none}]", "[]"},
      {"not a string", "[$i18n{count}]", "[]"},
      {"unterminated", "$i18n{title", "$i18n{title"},
      {"other dollars", "$1 $i18 $$i18n{title}",
       "$1 $i18 $&lt;b&gt;&quot;T&quot; &amp; &#39;u&#39;&lt;/b&gt;"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The script is expected after every template, even the empty one.
    EXPECT_EQ(c.out + kData, GetI18nTemplateHtml(c.html_template, strings));
  }
}

}  // namespace
}  // namespace webui
