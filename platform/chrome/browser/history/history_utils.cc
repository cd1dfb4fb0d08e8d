/*
 * Works by exclusion: a valid address passes unless its scheme is listed, so http, https and file
 * pass while about:blank does not.
 */
#include "chrome/browser/history/history_utils.h"

#include "url/gurl.h"
#include "url/url_constants.h"

bool CanAddURLToHistory(const GURL& url) {
  if (!url.is_valid()) {
    return false;
  }
  for (const char* scheme :
       {url::kJavaScriptScheme, url::kAboutScheme, url::kContentScheme,
        url::kViewSourceScheme, "chrome", "chrome-untrusted", "devtools",
        "chrome-native", "chrome-search"}) {
    if (url.SchemeIs(scheme)) {
      return false;
    }
  }
  return true;
}
