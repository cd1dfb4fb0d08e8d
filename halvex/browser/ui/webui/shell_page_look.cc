/*
 * Gives platform pages Halvex's look while the one-window feature is on. Each of the three look
 * functions checks the feature itself, so callers need no check of their own. With it off, the
 * style sheet and the PDF viewer's values are empty, and print preview is left to the platform's
 * front end. The functions that hand out resource data or IDs call EnsureShellResources first.
 */
#include "halvex/browser/ui/webui/shell_page_look.h"

#include "chrome/browser/ui/webui/webui_util.h"
#include "content/public/browser/web_ui_data_source.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_page_helpers_mac.h"
#include "halvex/grit/halvex_resources.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {

std::string GetPageBackgroundStyleSheet() {
  if (!IsOneWindowEnabled()) {
    return std::string();
  }
  const bool mac = GetPlatformName() == "mac";
  const char* light = mac ? "#dcdce0" : "#e3e3e3";
  const char* dark = mac ? "#1e1e20" : "#202020";
  // Both rules have the same weight, so the dark one wins by coming later. "!important" lets them
  // override the page's ordinary background declarations.
  return std::string("body{background-color:") + light +
         "!important}@media (prefers-color-scheme:dark){body{background-"
         "color:" +
         dark + "!important}}";
}

void AddPdfViewerLook(base::Value::Dict* dict) {
  if (!IsOneWindowEnabled()) {
    // The keys are set even with the feature off, so a reader of the dictionary finds them in both
    // states.
    dict->Set("halvexClass", "");
    dict->Set("halvexStyle", "");
    dict->Set("halvexPdfLook", "");
    return;
  }
  EnsureShellResources();
  dict->Set("halvexClass", "halvex " + GetPlatformName());
  // The accent may be the word "unset" instead of a hex color, which is still valid in this
  // declaration.
  dict->Set("halvexStyle", "--system-accent: " + GetAccentColorHex());
  dict->Set("halvexPdfLook", std::string(ui::ResourceBundle::GetRawDataResource(
                                 IDR_HALVEX_PDF_VIEWER_PDF_LOOK_CSS)));
}

// The result tells the caller whose front end is in place: after true it must not set up its own
// files over these.
bool AddPrintPreviewStrings(content::WebUIDataSource* source) {
  if (!IsOneWindowEnabled()) {
    return false;
  }
  EnsureShellResources();
  static constexpr webui::ResourcePath kResources[] = {
      {"print_preview.html", IDR_HALVEX_PRINT_PREVIEW_PRINT_PREVIEW_HTML},
      {"print_preview.js", IDR_HALVEX_PRINT_PREVIEW_PRINT_PREVIEW_JS},
  };
  webui::SetupWebUIDataSource(source, kResources,
                              IDR_HALVEX_PRINT_PREVIEW_PRINT_PREVIEW_HTML);
  // The markers $1 and $2 stay in the string as they are; nothing is filled in here.
  source->AddString("halvexPageOf",
                    Localized(u"Page $1 of $2", u"第 $1 页，共 $2 页"));
  source->AddString("halvexPreviousPage",
                    Localized(u"Previous page", u"上一页"));
  source->AddString("halvexNextPage", Localized(u"Next page", u"下一页"));
  source->AddString("halvexOn", Localized(u"On", u"开"));
  source->AddString("halvexOff", Localized(u"Off", u"关"));
  return true;
}

void EnsureShellResources() {
  ui::ResourceBundle::AddDataResources(GetHalvexDataResources());
}

}  // namespace halvex
