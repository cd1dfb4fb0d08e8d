// The developer page's commands on extensions and the sites page.
#include <utility>

#include "base/files/file_path.h"
#include "chrome/browser/devtools/devtools_window.h"
#include "chrome/browser/extensions/devtools_util.h"
#include "chrome/browser/extensions/unpacked_installer.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/browser_window.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"
#include "extensions/browser/extension_registrar.h"
#include "extensions/browser/extension_set.h"
#include "extensions/browser/extension_util.h"
#include "extensions/common/manifest_handlers/background_info.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/ui/webui/developer/developer_page_handler.h"

namespace halvex {

namespace ext = ::extensions;

namespace {

// Decides which extensions the reload and inspect commands accept; those from any other location
// are ignored.
bool IsDeveloperLocation(const ext::Extension& extension) {
  return extension.location() == ext::mojom::ManifestLocation::kUnpacked ||
         extension.location() == ext::mojom::ManifestLocation::kCommandLine;
}

}  // namespace

// Null when there are no web contents, when the tab belongs to no browser or when that browser has
// no window, so callers must accept a null owner.
gfx::NativeWindow DeveloperPageHandler::OwnerWindow() const {
  Browser* browser =
      web_contents_ ? chrome::FindBrowserWithTab(web_contents_) : nullptr;
  return browser && browser->window() ? browser->window()->GetNativeWindow()
                                      : nullptr;
}

// Opens the site's page in a new foreground tab by way of the tab's delegate. A non-null delegate
// implies non-null web contents, so `web_contents_` needs no second check below.
void DeveloperPageHandler::OpenSitePage(const std::string& site) {
  const GURL url = MakeDisplayUrl("sites", "/site/" + site);
  content::WebContentsDelegate* delegate =
      web_contents_ ? web_contents_->GetDelegate() : nullptr;
  if (!url.is_valid() || !delegate) {
    return;
  }
  content::OpenURLParams params(url, WindowOpenDisposition::NEW_FOREGROUND_TAB,
                                /*is_renderer_initiated=*/false);
  params.transition = ui::PAGE_TRANSITION_LINK;
  delegate->OpenURLFromTab(web_contents_, params);
}

// The id is looked up again on each call, because the extension may have gone since the page drew
// its snapshot. An unknown id is ignored without an answer.
void DeveloperPageHandler::ReloadExtension(const std::string& id) {
  scoped_refptr<const ext::Extension> extension = FindExtension(id);
  if (!extension || !IsDeveloperLocation(*extension)) {
    return;
  }
  ext::ExtensionRegistrar::Get(profile_)->ReloadExtension(id);
}

// Besides the location, the extension must be enabled, since FindExtension also returns disabled
// ones, which have no running background to inspect. An extension with neither a background page
// nor a service worker opens nothing.
void DeveloperPageHandler::InspectExtension(const std::string& id) {
  scoped_refptr<const ext::Extension> extension = FindExtension(id);
  if (!extension || !IsDeveloperLocation(*extension) ||
      !ext::ExtensionRegistry::Get(profile_)->enabled_extensions().Contains(
          id)) {
    return;
  }
  if (ext::BackgroundInfo::HasBackgroundPage(extension.get())) {
    ext::devtools_util::InspectBackgroundPage(
        extension.get(), profile_, DevToolsOpenedByAction::kInspectLink);
  } else if (ext::BackgroundInfo::IsServiceWorkerBased(extension.get())) {
    ext::devtools_util::InspectServiceWorkerBackground(
        extension.get(), profile_, DevToolsOpenedByAction::kInspectLink);
  }
}

// A set `dialog_` means a folder dialog is already open, so a second request is dropped. Both
// listener methods below must clear it, or no dialog could be opened again.
void DeveloperPageHandler::LoadUnpacked() {
  if (dialog_ || !ext::util::IsDeveloperModeEnabled(profile_)) {
    return;
  }
  dialog_ = ui::SelectFileDialog::Create(this);
  dialog_->SelectFile(ui::SelectFileDialog::SELECT_EXISTING_FOLDER,
                      IsUiLanguageChinese() ? u"选择扩展所在的文件夹"
                                            : u"Select the extension's folder",
                      base::FilePath(), nullptr, 0,
                      base::FilePath::StringType(), OwnerWindow());
}

void DeveloperPageHandler::FileSelected(const base::FilePath& path, int index) {
  dialog_ = nullptr;
  // No completion callback is given. An extension that loads reaches the page through
  // OnExtensionLoaded, which asks for a new snapshot.
  ext::UnpackedInstaller::LoadUnpacked(profile_, path,
                                       ext::UnpackedInstaller::Callback());
}

void DeveloperPageHandler::FileSelectionCanceled() {
  dialog_ = nullptr;
}

// The handler watches the mode's pref, so changing it here also leads to a refresh. Error
// reporting is then switched to match the mode.
void DeveloperPageHandler::SetDeveloperMode(bool enabled) {
  ext::util::SetDeveloperModeForProfile(profile_, enabled);
  ext::ErrorConsole* console = ext::ErrorConsole::Get(profile_);
  const std::unique_ptr<ext::ExtensionSet> installed =
      ext::ExtensionRegistry::Get(profile_)->GenerateInstalledExtensionsSet();
  for (const scoped_refptr<const ext::Extension>& extension : *installed) {
    // This check is narrower than IsDeveloperLocation: extensions loaded from the command line
    // have their reporting switched too, and only unpacked ones are left as they are.
    if (extension->location() != ext::mojom::ManifestLocation::kUnpacked) {
      console->SetReportingAllForExtension(extension->id(), enabled);
    }
  }
}

}  // namespace halvex
