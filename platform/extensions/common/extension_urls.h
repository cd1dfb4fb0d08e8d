// Addresses of the extensions store.
#ifndef EXTENSIONS_COMMON_EXTENSION_URLS_H_
#define EXTENSIONS_COMMON_EXTENSION_URLS_H_

#include "url/gurl.h"

namespace extension_urls {

// The store's home page.
inline GURL GetWebstoreLaunchURL() {
  return GURL("https://chromewebstore.google.com/");
}

}  // namespace extension_urls

#endif  // EXTENSIONS_COMMON_EXTENSION_URLS_H_
