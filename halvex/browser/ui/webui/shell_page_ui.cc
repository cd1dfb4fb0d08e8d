/*
 * Builds the controllers behind internal pages. The base constructor creates a data source for the
 * host, fills it from the resource table by folder prefix and then passes it on for the shared
 * setup. The placeholder controller adds only the keeping of the interface pipes it is asked to
 * bind. Its config makes one per WebUI and reads the one-window feature each time it is asked
 * whether the page is enabled.
 */
#include "halvex/browser/ui/webui/shell_page_ui.h"

#include <algorithm>
#include <utility>

#include "base/strings/string_util.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "content/public/common/url_constants.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/ui/webui/shell_page_data_source.h"
#include "halvex/browser/ui/webui/shell_page_look.h"
#include "halvex/grit/halvex_resources.h"

namespace halvex {

ShellMojoPageUI::ShellMojoPageUI(content::WebUI* web_ui, std::string_view host)
    : ui::MojoWebUIController(web_ui), host_(host) {
  content::WebContents* contents = web_ui->GetWebContents();
  if (!contents || !contents->GetBrowserContext()) {
    return;
  }
  EnsureShellResources();
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(
      contents->GetBrowserContext(), host_);
  source_ = source;
  // The page's folder is named after its host, with "-" as "_".
  std::string folder = host_;
  std::replace(folder.begin(), folder.end(), '-', '_');
  const std::string prefix = folder + "/";
  for (const webui::ResourcePath& path : GetHalvexResourcePaths()) {
    std::string_view name(path.path);
    // The slash in the prefix keeps "import/" from matching a folder that merely begins with
    // "import". What follows it becomes the served path, so "settings/index.js" is added as
    // "index.js".
    if (base::StartsWith(name, prefix)) {
      source->AddResourcePath(name.substr(prefix.size()), path.id);
      if (name.substr(prefix.size()) == "index.html") {
        source->SetDefaultResource(path.id);
      }
    }
  }
  source->UseStringsJs();
  SetupPageDataSource(source);
  // The favorites and import pages never open halvex:// addresses.
  if (host != "favorites" && host != "import") {
    AllowDisplayScheme(web_ui);
  }
}

ShellMojoPageUI::~ShellMojoPageUI() = default;

ShellPageUI::ShellPageUI(content::WebUI* web_ui, const std::string& host)
    : ShellMojoPageUI(web_ui, host) {}

ShellPageUI::~ShellPageUI() = default;

void ShellPageUI::BindInterface(mojo::GenericPendingReceiver receiver) {
  // Name and pipe are appended together, so equal indexes belong to one interface. The handle is
  // kept because destroying it would close the pipe.
  bound_interfaces_.push_back(std::move(receiver.interface_name));
  bound_pipes_.push_back(std::move(receiver.pipe));
}

ShellPageUIConfig::ShellPageUIConfig(const std::string& host)
    : content::WebUIConfig(content::kChromeUIScheme, host) {}

bool ShellPageUIConfig::IsWebUIEnabled(
    content::BrowserContext* browser_context) {
  return IsOneWindowEnabled();
}

std::unique_ptr<content::WebUIController>
ShellPageUIConfig::CreateWebUIController(content::WebUI* web_ui,
                                         const GURL& url) {
  return std::make_unique<ShellPageUI>(web_ui, host());
}

}  // namespace halvex
