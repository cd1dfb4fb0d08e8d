// The platform's question before a link goes to an application outside the
// browser; the shell window asks first.
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/external_protocol/external_protocol_handler.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "components/prefs/pref_service.h"
// Product hook: the shell window's page dialog.
#include "halvex/browser/window/shell_external_protocol_dialog.h"

// static
void ExternalProtocolHandler::RunExternalProtocolDialog(
    const GURL& url,
    content::WebContents* web_contents,
    const std::optional<url::Origin>& initiating_origin,
    base::WeakPtr<content::RenderFrameHost> initiator_document,
    const std::u16string& program_name) {
  if (program_name.empty()) {
    return;
  }
  // Product hook: the shell window asks in a page dialog.
  if (halvex::ShowShellExternalProtocolDialog(web_contents, url, program_name,
                                              initiating_origin,
                                              initiator_document)) {
    return;
  }
  Profile* profile =
      Profile::FromBrowserContext(web_contents->GetBrowserContext());
  // The platform's dialog offers to remember the choice for an origin it
  // can name, when the preference lets it.
  const bool offers_always_open =
      profile &&
      profile->GetPrefs()->GetBoolean(
          prefs::kExternalProtocolDialogShowAlwaysOpenCheckbox) &&
      initiating_origin && !initiating_origin->opaque();
  RecordPlatformDialogShown(
      "ExternalProtocolDialog", web_contents,
      {"url=" + url.spec(), "program=" + base::UTF16ToUTF8(program_name),
       "origin=" +
           (initiating_origin ? initiating_origin->Serialize() : std::string()),
       std::string("always_open=") + (offers_always_open ? "1" : "0")});
}
