// The data an error page is filled with: the failed address, the error's
// name and the texts of the page.
#ifndef COMPONENTS_ERROR_PAGE_COMMON_LOCALIZED_ERROR_H_
#define COMPONENTS_ERROR_PAGE_COMMON_LOCALIZED_ERROR_H_

#include <string>

#include "base/values.h"
#include "url/gurl.h"

namespace error_page {

// The domain of network-stack errors.
inline constexpr char kNetErrorDomain[] = "net";

class LocalizedError {
 public:
  // "url", "host", "domain", "errorCode" (the error's name), "title",
  // "heading" and "summary" of the page for `error_code` in `domain`.
  static base::Value::Dict GetPageStrings(int error_code,
                                          const std::string& domain,
                                          const GURL& failed_url,
                                          const std::string& locale);
};

}  // namespace error_page

#endif  // COMPONENTS_ERROR_PAGE_COMMON_LOCALIZED_ERROR_H_
