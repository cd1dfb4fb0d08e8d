#include "chrome/browser/pdf/pdf_extension_util.h"

#include <vector>

#include "base/strings/escape.h"
#include "base/strings/string_util.h"
#include "chrome/grit/chrome_resources.h"
// Halvex: the product's look of the viewer.
#include "halvex/browser/ui/webui/shell_page_look.h"
#include "ui/base/resource/resource_bundle.h"

namespace pdf_extension_util {

namespace {

void AddCommonStrings(base::Value::Dict* dict) {
  dict->Set("presetZoomFactors",
            "[0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1, "
            "1.1, 1.25, 1.5, 1.75, 2, 2.5, 3, 4, 5]");
  dict->Set("pdfOopifEnabled", true);
  dict->Set("webuiRoundedIconsAttribute", "rounded-icons");
  dict->Set("errorDialogTitle", "PDF viewer");
  dict->Set("pageLoadFailed", "Couldn't load the PDF document");
  dict->Set("passwordPrompt", "This document is password protected.");
}

void AddViewerStrings(base::Value::Dict* dict) {
  dict->Set("tooltipDownload", "Download");
  dict->Set("tooltipPrint", "Print");
  dict->Set("tooltipRotateCCW", "Rotate counterclockwise");
  dict->Set("menuTitle", "More actions");
}

}  // namespace

void AddStrings(PdfViewerContext context, base::Value::Dict* dict) {
  AddCommonStrings(dict);
  // Halvex: present in every context, print preview included.
  halvex::AddPdfViewerLook(dict);
  if (context == PdfViewerContext::kPdfViewer ||
      context == PdfViewerContext::kAll) {
    AddViewerStrings(dict);
  }
}

std::string GetPdfEmbedderHtml(const std::string& stream_url,
                               const std::string& original_url,
                               const std::string& title,
                               const std::string& background_style) {
  std::string_view html_template =
      ui::ResourceBundle::GetRawDataResource(IDR_PDF_PDF_EMBEDDER_HTML);
  // Addresses and title go into attributes and text; the style text is the
  // browser's own and goes in as it is.
  return base::ReplaceStringPlaceholders(
      html_template,
      {base::EscapeForHTML(stream_url), base::EscapeForHTML(original_url),
       "application/x-google-chrome-pdf", base::EscapeForHTML(title),
       background_style},
      nullptr);
}

}  // namespace pdf_extension_util
