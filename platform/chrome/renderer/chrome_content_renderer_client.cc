/*
 * Registers internal schemes as display-isolated with Blink's security policy, which is kept per
 * process, so each renderer has to do this for itself when its render thread starts.
 */
#include "chrome/renderer/chrome_content_renderer_client.h"

#include "chrome/common/url_constants.h"
#include "third_party/blink/public/web/web_security_policy.h"
// Halvex: the product's display scheme.
#include "halvex/browser/core/internal_url.h"

ChromeContentRendererClient::ChromeContentRendererClient() = default;
ChromeContentRendererClient::~ChromeContentRendererClient() = default;

// This list is separate from the one in ChromeContentClient: chrome-extension and isolated-app are
// added there but not isolated here.
void ChromeContentRendererClient::RenderThreadStarted() {
  // Ordinary pages may not display the internal pages.
  blink::WebSecurityPolicy::RegisterURLSchemeAsDisplayIsolated(
      content::kChromeUIScheme);
  blink::WebSecurityPolicy::RegisterURLSchemeAsDisplayIsolated(
      content::kChromeUIUntrustedScheme);
  blink::WebSecurityPolicy::RegisterURLSchemeAsDisplayIsolated(
      chrome::kChromeSearchScheme);
  blink::WebSecurityPolicy::RegisterURLSchemeAsDisplayIsolated(
      chrome::kDomDistillerScheme);
  // Halvex: right after chrome-distiller.
  blink::WebSecurityPolicy::RegisterURLSchemeAsDisplayIsolated(
      halvex::kDisplayScheme);
}
