/*
 * Supplies internal pages with load-time strings, access to the display scheme and PNG images of
 * the space symbols. An image request is first judged by IsSpaceSymbolRequest, on its shape alone;
 * ServeSpaceSymbol then cuts the name out of the path, looks it up in kSpaceSymbols and renders
 * it. The accessibility page takes its strings from the same SetupPageDataSource.
 */
#include "halvex/browser/ui/webui/shell_page_data_source.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "content/public/browser/web_ui.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/ui/mac/shell_page_helpers_mac.h"
#include "halvex/browser/ui/webui/shell_page_look.h"
#include "halvex/grit/halvex_resources.h"

namespace halvex {

namespace {

constexpr std::string_view kSpaceSymbolPrefix = "space-symbol/";
constexpr std::string_view kPngSuffix = ".png";
// The probe that tells whether the system draws symbols.
constexpr char kProbeSymbol[] = "house";
constexpr int kProbePixels = 16;
constexpr int kSpaceSymbolPixels = 64;

const char* LanguageTag() {
  return IsUiLanguageChinese() ? "zh-CN" : "en";
}

}  // namespace

void SetupPageDataSource(content::WebUIDataSource* source) {
  source->AddString("platform", GetPlatformName());
  // The probe image is thrown away: only whether it could be drawn counts. If it could not, the
  // key is still there, with an empty string.
  source->AddString("symbols", RenderSpaceSymbolPng(kProbeSymbol, kProbePixels)
                                   ? std::string("native-symbols")
                                   : std::string());
  source->AddString("language", std::string(LanguageTag()));
  source->AddString("accent", GetAccentColorHex());
}

void AddPageLook(base::Value::Dict* dict) {
  dict->Set("platform", GetPlatformName());
  dict->Set("language", LanguageTag());
  dict->Set("accent", GetAccentColorHex());
}

void AllowDisplayScheme(content::WebUI* web_ui) {
  web_ui->AddRequestableScheme(kDisplayScheme);
}

void AddSpaceSymbolRequestFilter(content::WebUIDataSource* source) {
  source->SetRequestFilter(base::BindRepeating(&IsSpaceSymbolRequest),
                           base::BindRepeating(&ServeSpaceSymbol));
}

bool IsSpaceSymbolRequest(const std::string& path) {
  return path.size() >= kSpaceSymbolPrefix.size() &&
         path.starts_with(kSpaceSymbolPrefix) && path.ends_with(kPngSuffix);
}

void ServeSpaceSymbol(const std::string& path,
                      content::WebUIDataSource::GotDataCallback callback) {
  // The length is checked before the subtraction below, which is unsigned and would wrap on a path
  // shorter than 13 + 4 = 17 characters.
  if (!IsSpaceSymbolRequest(path) ||
      path.size() < kSpaceSymbolPrefix.size() + kPngSuffix.size()) {
    std::move(callback).Run(std::nullopt);
    return;
  }
  // "space-symbol/house.png" has 22 characters, so this takes 22 - 13 - 4 = 5 from offset 13:
  // "house". "space-symbol/.png" gives an empty name.
  const std::string name =
      path.substr(kSpaceSymbolPrefix.size(),
                  path.size() - kSpaceSymbolPrefix.size() - kPngSuffix.size());
  // The match is exact and case-sensitive, so a name from the address reaches the renderer only if
  // it is in the list.
  if (std::find(kSpaceSymbols.begin(), kSpaceSymbols.end(), name) !=
      kSpaceSymbols.end()) {
    if (std::optional<std::vector<uint8_t>> png =
            RenderSpaceSymbolPng(name, kSpaceSymbolPixels)) {
      std::move(callback).Run(std::string(png->begin(), png->end()));
      // The callback has been used up; going on would run it a second time.
      return;
    }
  }
  // Both an unlisted name and a listed one that could not be drawn end here.
  std::move(callback).Run(std::nullopt);
}

std::string ToValidUTF8(std::string_view text) {
  if (base::IsStringUTF8(text)) {
    return std::string(text);
  }
  // The conversion to UTF-16 puts U+FFFD in place of what it can't decode, so the way back yields
  // well-formed text: "a", 0xFF, "b" becomes "a", U+FFFD, "b".
  return base::UTF16ToUTF8(base::UTF8ToUTF16(text));
}

void SetupAccessibilityDataSource(content::WebUIDataSource* source) {
  // The files must be in the resource bundle before a request asks for one of the IDs below.
  EnsureShellResources();
  static constexpr webui::ResourcePath kResources[] = {
      {"index.css", IDR_HALVEX_ACCESSIBILITY_INDEX_CSS},
      {"index.html", IDR_HALVEX_ACCESSIBILITY_INDEX_HTML},
      {"index.js", IDR_HALVEX_ACCESSIBILITY_INDEX_JS},
  };
  source->AddResourcePaths(kResources);
  source->SetDefaultResource(IDR_HALVEX_ACCESSIBILITY_INDEX_HTML);
  source->UseStringsJs();
  SetupPageDataSource(source);
}

}  // namespace halvex
