#include "halvex/browser/ui/webui/shell_page_look.h"

#include "content/public/browser/web_ui_data_source.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/grit/halvex_resources.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {

namespace {

#if defined(__APPLE__)
constexpr char kLightBackground[] = "#dcdce0";
constexpr char kDarkBackground[] = "#1e1e20";
constexpr char kPlatform[] = "mac";
#else
constexpr char kLightBackground[] = "#e3e3e3";
constexpr char kDarkBackground[] = "#202020";
constexpr char kPlatform[] = "linux";
#endif

// The key of the space colour Halvex's pages use as their accent.
constexpr char kAccent[] = "blue";

void AddFrontEnd(content::WebUIDataSource* source, int html, int css, int js) {
  source->AddResourcePath("index.html", html);
  source->AddResourcePath("index.css", css);
  source->AddResourcePath("index.js", js);
  source->SetDefaultResource(html);
  source->AddLocalizedStrings(GetSharedPageStrings());
  source->UseStringsJs();
}

}  // namespace

std::string GetPageBackgroundStyleSheet() {
  if (!IsOneWindowEnabled()) {
    return std::string();
  }
  return std::string("body{background-color:") + kLightBackground +
         "!important}@media (prefers-color-scheme:dark){body{background-"
         "color:" +
         kDarkBackground + "!important}}";
}

void AddPdfViewerLook(base::Value::Dict* dict) {
  const bool on = IsOneWindowEnabled();
  dict->Set("halvexClass", on ? "halvex" : "");
  dict->Set("halvexStyle", GetPageBackgroundStyleSheet());
  dict->Set("halvexPdfLook", on ? kPlatform : "");
}

bool AddPrintPreviewStrings(content::WebUIDataSource* source) {
  if (!IsOneWindowEnabled()) {
    return false;
  }
  EnsureShellResources();
  AddFrontEnd(source, IDR_HALVEX_PRINT_PREVIEW_INDEX_HTML,
              IDR_HALVEX_PRINT_PREVIEW_INDEX_CSS,
              IDR_HALVEX_PRINT_PREVIEW_INDEX_JS);
  source->AddString("halvexPageOf",
                    Localized(u"Page $1 of $2", u"第 $1 页，共 $2 页"));
  source->AddString("halvexPreviousPage",
                    Localized(u"Previous Page", u"上一页"));
  source->AddString("halvexNextPage", Localized(u"Next Page", u"下一页"));
  source->AddString("halvexOn", Localized(u"On", u"开"));
  source->AddString("halvexOff", Localized(u"Off", u"关"));
  return true;
}

void SetupAccessibilityDataSource(content::WebUIDataSource* source) {
  EnsureShellResources();
  AddFrontEnd(source, IDR_HALVEX_ACCESSIBILITY_INDEX_HTML,
              IDR_HALVEX_ACCESSIBILITY_INDEX_CSS,
              IDR_HALVEX_ACCESSIBILITY_INDEX_JS);
}

base::Value::Dict GetSharedPageStrings() {
  base::Value::Dict strings;
  strings.Set("language", IsUiLanguageChinese() ? "zh-CN" : "en");
  strings.Set("platform", kPlatform);
  strings.Set("accent", kAccent);
  strings.Set("textdirection", "ltr");
  return strings;
}

void EnsureShellResources() {
  ui::ResourceBundle::AddDataResources(GetHalvexDataResources());
}

}  // namespace halvex
