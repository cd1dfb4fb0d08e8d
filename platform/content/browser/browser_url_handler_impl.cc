/*
 * Turns an address that was asked for into the one to load, and a loaded address back into the one
 * to show, by walking a list of forward and reverse functions in the order they were added. The
 * first function to claim an address ends the pass, so the constructor's order sets the
 * precedence: debug addresses, then view-source, then what the browser client adds. A forward
 * function may change the URL and still return false; the functions after it then see the changed
 * URL.
 */
#include "content/browser/browser_url_handler_impl.h"

#include <algorithm>
#include <string>

#include "base/no_destructor.h"
#include "content/public/browser/content_browser_client.h"
#include "content/public/common/content_client.h"
#include "content/public/common/url_constants.h"
#include "content/public/common/url_utils.h"
// Halvex: the content layer's check of the product's feature, and its
// display scheme.
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/internal_url.h"

namespace content {

namespace {

bool IsViewSourceScheme(const GURL& url) {
  static const char* const kSchemes[] = {
      url::kHttpScheme, url::kHttpsScheme,      kChromeUIScheme,
      url::kFileScheme, url::kFileSystemScheme,
  };
  for (const char* scheme : kSchemes) {
    if (url.SchemeIs(scheme)) {
      return true;
    }
  }
  // The client is asked when no built-in scheme matched. Without a client the list stays empty and
  // the answer is false.
  std::vector<std::string> additional;
  if (ContentClient* client = GetContentClient(); client && client->browser()) {
    client->browser()->GetAdditionalViewSourceSchemes(&additional);
  }
  return std::any_of(
      additional.begin(), additional.end(),
      [&url](const std::string& scheme) { return url.SchemeIs(scheme); });
}

}  // namespace

// static
BrowserURLHandler* BrowserURLHandler::GetInstance() {
  return BrowserURLHandlerImpl::GetInstance();
}

// static
BrowserURLHandlerImpl* BrowserURLHandlerImpl::GetInstance() {
  // Kept until the process ends. The constructor runs inside this initialization, so a client has
  // to add its handlers through the pointer it is given; calling GetInstance() from there would
  // re-enter the static.
  static base::NoDestructor<BrowserURLHandlerImpl> instance;
  return instance.get();
}

BrowserURLHandlerImpl::BrowserURLHandlerImpl(bool with_browser_client) {
  AddHandlerPair(&HandleDebugURL, null_handler());
  AddHandlerPair(&HandleViewSource, &ReverseViewSource);
  if (!with_browser_client) {
    return;
  }
  if (ContentClient* client = GetContentClient(); client && client->browser()) {
    client->browser()->BrowserURLHandlerCreated(this);
  }
}

BrowserURLHandlerImpl::~BrowserURLHandlerImpl() = default;

// static
bool BrowserURLHandlerImpl::HandleDebugURL(GURL* url, BrowserContext*) {
  // The renderer acts on these itself; nothing after may rewrite them.
  return IsRendererDebugURL(*url);
}

// static
bool BrowserURLHandlerImpl::HandleViewSource(GURL* url, BrowserContext*) {
  if (!url->SchemeIs(kViewSourceScheme)) {
    return false;
  }
  // Halvex: the address's fragment (even an empty one) stays with the
  // inner URL, and view-source of halvex:// loads view-source of chrome://.
  const bool halvex_enabled = halvex::IsOneWindowEnabledInContent();
  // GetContent() leaves the fragment out, so it is saved before the URL is replaced: view-source
  // of a.com/x#frag first becomes a.com/x and then gets #frag back.
  const bool keep_fragment = halvex_enabled && url->has_ref();
  const std::string fragment = keep_fragment ? url->ref() : std::string();

  *url = GURL(url->GetContent());
  if (keep_fragment && !url->has_ref()) {
    GURL::Replacements replacements;
    replacements.SetRefStr(fragment);
    *url = url->ReplaceComponents(replacements);
  }
  if (halvex_enabled && url->SchemeIs(halvex::kDisplayScheme)) {
    const std::string& spec = url->possibly_invalid_spec();
    *url = GURL(std::string(kChromeUIScheme) + ":" +
                spec.substr(sizeof(halvex::kDisplayScheme)));
  }

  if (url->is_valid() && IsViewSourceScheme(*url)) {
    return true;
  }
  *url = GURL(url::kAboutBlankURL);
  // False although the URL changed: the forward pass goes on with about:blank, and the reverse
  // pass will not give it a view-source form.
  return false;
}

// static
bool BrowserURLHandlerImpl::ReverseViewSource(GURL* url, BrowserContext*) {
  // Keeps an address that already has the prefix from getting a second one.
  if (url->SchemeIs(kViewSourceScheme)) {
    return false;
  }
  std::string spec = url->possibly_invalid_spec();
  // Halvex: a chrome:// page's source is shown under the display scheme.
  if (halvex::IsOneWindowEnabledInContent() && url->SchemeIs(kChromeUIScheme)) {
    spec = std::string(halvex::kDisplayScheme) + ":" +
           spec.substr(sizeof(kChromeUIScheme));
  }
  *url = GURL(std::string(kViewSourceScheme) + ":" + spec);
  return true;
}

void BrowserURLHandlerImpl::RewriteURLIfNecessary(
    GURL* url,
    BrowserContext* browser_context,
    bool* reverse_on_redirect) {
  *reverse_on_redirect = false;
  // The flag is cleared before this check, so a caller never reads a stale value after an invalid
  // URL.
  if (!url->is_valid()) {
    return;
  }
  for (const auto& [handler, reverse_handler] : url_handlers_) {
    if (handler && handler(url, browser_context)) {
      *reverse_on_redirect = reverse_handler != nullptr;
      return;
    }
  }
}

bool BrowserURLHandlerImpl::ReverseURLRewrite(GURL* url,
                                              const GURL& original,
                                              BrowserContext* browser_context) {
  for (const auto& [handler, reverse_handler] : url_handlers_) {
    if (!reverse_handler) {
      continue;
    }
    if (!handler) {
      // A reverse-only entry is always asked.
      if (reverse_handler(url, browser_context)) {
        return true;
      }
      continue;
    }
    // A pair answers only for addresses its forward side claims.
    GURL test_url(original);
    // The forward function rewrites its argument, so it works on the copy of `original`; `url` is
    // left for the reverse function to change.
    if (handler(&test_url, browser_context) &&
        reverse_handler(url, browser_context)) {
      return true;
    }
  }
  return false;
}

void BrowserURLHandlerImpl::AddHandlerPair(URLHandler handler,
                                           URLHandler reverse_handler) {
  url_handlers_.emplace_back(handler, reverse_handler);
}

}  // namespace content
