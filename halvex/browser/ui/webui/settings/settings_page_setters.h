// The checks behind the settings page's setters: the site-search input
// check shared by adding and editing, and the page's number texts.
#ifndef HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_PAGE_SETTERS_H_
#define HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_PAGE_SETTERS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvex/browser/ui/webui/settings/settings.mojom.h"
#include "url/gurl.h"

class TemplateURL;
class TemplateURLService;

namespace content {
class BrowserContext;
}

namespace halvex {

// The text with every "%s" replaced by "x", parsed as a URL.
GURL MakeSiteSearchTestUrl(std::string_view url);

// kInvalid when the URL has no "%s", or with "x" in its place is not an
// http or https address with a host and without a user name or password;
// kRejected when a site search of `service` other than `except` already
// searches that host; else kOk. `test_url`, when given, receives the
// address with "x" in place of the terms.
settings::mojom::EditResult ValidateSiteSearchInput(
    TemplateURLService* service,
    const settings::mojom::SiteSearchInput& input,
    const TemplateURL* except,
    GURL* test_url = nullptr);

// A whole number written in ASCII digits only (no sign, blank, exponent or
// other digits), at most nine of them; none otherwise.
std::optional<int> ParseSettingsNumber(std::string_view text);

// The zoom percentage of a choice "N%" with N from 25 to 500; none for
// any other text.
std::optional<int> ParseZoomChoice(std::string_view value);

// One text per installed on-device language pack, in the service's
// order: "<source language> ↔ <target language>".
std::vector<std::string> InstalledLanguagePackTexts(
    content::BrowserContext* context);

// The sentence that a test translation into `target` sends and its
// language: the Chinese one from "zh-CN" for English targets, else the
// English one from "en".
struct TestTranslateSentence {
  std::string source_language;
  std::string text;
};
TestTranslateSentence TestTranslateSentenceFor(const std::string& target);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_PAGE_SETTERS_H_
