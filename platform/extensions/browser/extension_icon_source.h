// chrome://extension-icon/<id>/<size>/<match>[?grayscale=true]: an
// installed extension's icon as PNG. The match mode is an
// ExtensionIconSet::Match (0 exactly, 1 the next bigger, 2 the next
// smaller); "grayscale=true" turns it grey. An unknown extension, a
// missing or damaged icon file gives no answer.
#ifndef EXTENSIONS_BROWSER_EXTENSION_ICON_SOURCE_H_
#define EXTENSIONS_BROWSER_EXTENSION_ICON_SOURCE_H_

#include <optional>
#include <string>
#include <string_view>

#include "url/gurl.h"

namespace content {
class BrowserContext;
}

namespace extensions {

class ExtensionIconSource {
 public:
  static constexpr char kHost[] = "extension-icon";

  // The address of `extension_id`'s icon of `size` pixels or the next
  // bigger one, grey when `grayscale`.
  static GURL GetIconURL(const std::string& extension_id,
                         int size,
                         bool grayscale);
  // Adds the source to the context's data sources.
  static void Register(content::BrowserContext* context);
  // The PNG for `path` ("<id>/<size>/<match>", then an optional query).
  static std::optional<std::string> GetIconPng(content::BrowserContext* context,
                                               std::string_view path);
  // `png` with every pixel grey (luminance kept, alpha kept); none when it
  // is not a PNG.
  static std::optional<std::string> ToGrayscalePng(const std::string& png);
};

}  // namespace extensions

#endif  // EXTENSIONS_BROWSER_EXTENSION_ICON_SOURCE_H_
