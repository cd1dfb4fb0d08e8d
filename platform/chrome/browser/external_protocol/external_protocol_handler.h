// Links whose scheme belongs to an application outside the browser: which
// origin may open which scheme without asking (kept in the profile), the
// launch itself and the count of what the user chose.
#ifndef CHROME_BROWSER_EXTERNAL_PROTOCOL_EXTERNAL_PROTOCOL_HANDLER_H_
#define CHROME_BROWSER_EXTERNAL_PROTOCOL_EXTERNAL_PROTOCOL_HANDLER_H_

#include <optional>
#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents.h"
#include "url/gurl.h"
#include "url/origin.h"

class PrefRegistrySimple;
class Profile;

namespace prefs {
// Dictionary: serialized origin -> {scheme: true}.
inline constexpr char kProtocolHandlerPerOriginAllowedProtocols[] =
    "protocol_handler.allowed_origin_protocol_pairs";
inline constexpr char kExternalProtocolDialogShowAlwaysOpenCheckbox[] =
    "external_protocol_dialog.show_always_open_checkbox";
}  // namespace prefs

class ExternalProtocolHandler {
 public:
  enum BlockState { DONT_BLOCK, BLOCK, UNKNOWN };
  // The values of BrowserDialogs.ExternalProtocol.HandleState.
  enum HandleState {
    LAUNCH = 0,
    CHECKED_LAUNCH = 1,
    DONT_LAUNCH = 2,
    HANDLE_STATE_LAST = 3,
  };

  static void RegisterPrefs(PrefRegistrySimple* registry);

  // DONT_BLOCK when `initiating_origin` may open `scheme` without asking.
  static BlockState GetBlockState(const std::string& scheme,
                                  const url::Origin* initiating_origin,
                                  Profile* profile);
  // Remembers (DONT_BLOCK) or forgets (any other state) that the origin
  // may open the scheme. Opaque origins are never remembered.
  static void SetBlockState(const std::string& scheme,
                            const url::Origin& initiating_origin,
                            BlockState state,
                            Profile* profile);

  // Hands the URL to its application, with no further check.
  static void LaunchUrlWithoutSecurityCheck(
      const GURL& url,
      content::WebContents* web_contents,
      base::WeakPtr<content::RenderFrameHost> initiator_document);
  static void RecordHandleStateMetrics(bool checkbox_selected,
                                       BlockState block_state);

  // Asks whether `program_name` may open `url` for the page; nothing is
  // shown when the program has no name.
  static void RunExternalProtocolDialog(
      const GURL& url,
      content::WebContents* web_contents,
      const std::optional<url::Origin>& initiating_origin,
      base::WeakPtr<content::RenderFrameHost> initiator_document,
      const std::u16string& program_name);

  // The URLs handed to applications so far.
  static std::vector<GURL>& GetLaunchedUrlsForTesting();
};

#endif  // CHROME_BROWSER_EXTERNAL_PROTOCOL_EXTERNAL_PROTOCOL_HANDLER_H_
