// chrome://favicon2/?pageUrl=<escaped URL>&size=<pixels>: the icon the
// profile's favicon service stores for a page, as PNG. A page without an
// icon, a missing or unparsable pageUrl gets the default icon drawn at the
// asked size; a missing or unparsable size means 16 pixels and a size
// outside 1 to 256 is clamped into it.
#ifndef CHROME_BROWSER_UI_WEBUI_FAVICON_SOURCE_H_
#define CHROME_BROWSER_UI_WEBUI_FAVICON_SOURCE_H_

#include <optional>
#include <string>
#include <string_view>

class Profile;

class FaviconSource {
 public:
  static constexpr char kHost[] = "favicon2";
  static constexpr int kDefaultSize = 16;
  static constexpr int kMaxSize = 256;

  FaviconSource() = delete;

  // Adds the source to the profile's data sources, in place of an earlier
  // one.
  static void Register(Profile* profile);

  // The PNG answered for `path` (the path after the host, its query
  // included); none only when the picture cannot be encoded.
  static std::optional<std::string> GetIconPng(Profile* profile,
                                               std::string_view path);
};

#endif  // CHROME_BROWSER_UI_WEBUI_FAVICON_SOURCE_H_
