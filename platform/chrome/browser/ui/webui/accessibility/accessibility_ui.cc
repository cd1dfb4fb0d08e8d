#include "chrome/browser/ui/webui/accessibility/accessibility_ui.h"

#include <memory>
#include <string>

#include "base/functional/bind.h"
#include "base/json/json_writer.h"
#include "chrome/common/webui_url_constants.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
// Halvex: the page's front end.
#include "halvex/browser/ui/webui/shell_page_data_source.h"

namespace {

constexpr char kTargetsDataFile[] = "targets-data.json";

bool ShouldHandleRequest(const std::string& path) {
  return path == kTargetsDataFile;
}

// The open pages' accessibility state, as the page asks for it.
void HandleRequest(content::WebContents* contents,
                   const std::string& path,
                   content::WebUIDataSource::GotDataCallback callback) {
  base::Value::Dict data;
  base::Value::List pages;
  if (contents) {
    base::Value::Dict page;
    page.Set("url", contents->GetVisibleURL().possibly_invalid_spec());
    pages.Append(std::move(page));
  }
  data.Set("pages", std::move(pages));
  std::move(callback).Run(base::WriteJson(data).value_or("{}"));
}

}  // namespace

AccessibilityUI::AccessibilityUI(content::WebUI* web_ui)
    : ui::MojoWebUIController(web_ui) {
  content::WebContents* contents = web_ui->GetWebContents();
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(
      contents->GetBrowserContext(), chrome::kChromeUIAccessibilityHost);
  // Halvex: its front end in place of the platform's files, whatever the
  // feature says; the back end below stays the platform's.
  halvex::SetupAccessibilityDataSource(source);
  source->SetRequestFilter(base::BindRepeating(&ShouldHandleRequest),
                           base::BindRepeating(&HandleRequest, contents));
  source->OverrideContentSecurityPolicy(
      network::mojom::CSPDirectiveName::kTrustedTypes,
      "trusted-types parse-html-subset sanitize-inner-html;");
  web_ui->AddMessageHandler(std::make_unique<AccessibilityUIMessageHandler>());
}

AccessibilityUI::~AccessibilityUI() = default;
