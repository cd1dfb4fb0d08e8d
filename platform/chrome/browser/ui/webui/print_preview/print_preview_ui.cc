/*
 * Sets up the data source behind the print page and attaches its message handler. Halvex is asked
 * first for its front end; the platform's HTML and script are added only if it declines. The
 * content policy, the platform's strings and the handler are added in both cases, so either front
 * end can use them.
 */
#include "chrome/browser/ui/webui/print_preview/print_preview_ui.h"

#include <memory>

#include "chrome/browser/pdf/pdf_extension_util.h"
#include "chrome/common/webui_url_constants.h"
#include "chrome/grit/chrome_resources.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
// Halvex: its front end and strings.
#include "halvex/browser/ui/webui/shell_page_look.h"

namespace {

void AddPlatformResources(content::WebUIDataSource* source) {
  source->AddResourcePath("print_preview.html",
                          IDR_PRINT_PREVIEW_PRINT_PREVIEW_HTML);
  source->AddResourcePath("print_preview.js",
                          IDR_PRINT_PREVIEW_PRINT_PREVIEW_JS);
  // Paths that match no added resource get the page's HTML.
  source->SetDefaultResource(IDR_PRINT_PREVIEW_PRINT_PREVIEW_HTML);
}

void AddPlatformStrings(content::WebUIDataSource* source) {
  source->AddString("title", std::string("Print"));
  source->AddString("printButton", std::string("Print"));
  source->AddString("cancelButton", std::string("Cancel"));
  base::Value::Dict pdf_strings;
  // The PDF viewer's strings are gathered in a dictionary first, then merged into this page's
  // source.
  pdf_extension_util::AddStrings(
      pdf_extension_util::PdfViewerContext::kPrintPreview, &pdf_strings);
  source->AddLocalizedStrings(pdf_strings);
  source->UseStringsJs();
}

}  // namespace

PrintPreviewUI::PrintPreviewUI(content::WebUI* web_ui)
    : ui::MojoWebUIController(web_ui) {
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(
      web_ui->GetWebContents()->GetBrowserContext(),
      chrome::kChromeUIPrintHost);
  // Halvex: with its front end set up, the platform's files are not used.
  if (!halvex::AddPrintPreviewStrings(source)) {
    AddPlatformResources(source);
  }
  // Lets the page load child frames from its own origin only.
  source->OverrideContentSecurityPolicy(
      network::mojom::CSPDirectiveName::kChildSrc, "child-src 'self';");
  AddPlatformStrings(source);
  web_ui->AddMessageHandler(std::make_unique<PrintPreviewHandler>());
}

PrintPreviewUI::~PrintPreviewUI() = default;
