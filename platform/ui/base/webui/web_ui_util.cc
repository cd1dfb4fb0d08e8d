/*
 * Fills the placeholders of an HTML template in one pass from left to right, then appends the same
 * strings as JSON in a script. Each turn of the loop copies the text up to the next dollar sign
 * and either replaces an expression or keeps the dollar.
 */
#include "ui/base/webui/web_ui_util.h"

#include "base/json/json_writer.h"
#include "base/strings/escape.h"

namespace webui {

namespace {

constexpr std::string_view kEscaped = "$i18n{";
constexpr std::string_view kRaw = "$i18nRaw{";

}  // namespace

std::string GetI18nTemplateHtml(std::string_view html_template,
                                const base::Value::Dict& strings) {
  std::string out;
  out.reserve(html_template.size());
  size_t pos = 0;
  while (pos < html_template.size()) {
    const size_t at = html_template.find('$', pos);
    if (at == std::string_view::npos) {
      break;
    }
    out.append(html_template.substr(pos, at - pos));
    const std::string_view rest = html_template.substr(at);
    const bool raw = rest.starts_with(kRaw);
    const bool escaped = !raw && rest.starts_with(kEscaped);
    const size_t open = raw ? kRaw.size() : kEscaped.size();
    const size_t close =
        raw || escaped ? rest.find('}', open) : std::string_view::npos;
    if (close == std::string_view::npos) {
      // Not an expression (or one that never ends): the text as it is.
      out.push_back('$');
      // Skips the dollar alone, so in "$$i18n{title}" the second one still starts an expression.
      pos = at + 1;
      continue;
    }
    const std::string name(rest.substr(open, close - open));
    if (const std::string* value = strings.FindString(name)) {
      out += raw ? *value : base::EscapeForHTML(*value);
    }
    // `close` counts from `at`: in "[$i18n{none}]" they are 10 and 1, so the scan resumes at 12,
    // the "]". Inserted values are never scanned.
    pos = at + close + 1;
  }
  if (pos < html_template.size()) {
    out.append(html_template.substr(pos));
  }
  // The JSON writer escapes "<", so no text of the data ends the script.
  out += "<script>loadTimeData.data = ";
  out += base::WriteJson(strings).value_or("{}");
  out += ";</script>";
  return out;
}

}  // namespace webui
