// A pattern of sites that a content-settings rule applies to: "*" for every
// site, "<scheme>://*" for every host of a scheme, "<scheme>://[*.]host" or
// "<scheme>://host" for one host (with its subdomains), "file:///*" or
// "file:///<path>" for local files.
#ifndef COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_
#define COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_

#include <string>
#include <string_view>

class GURL;

class ContentSettingsPattern {
 public:
  // An invalid pattern; it matches nothing.
  ContentSettingsPattern();

  // The pattern written as |text|; invalid when the text is not one of the
  // forms above.
  static ContentSettingsPattern FromString(std::string_view text);
  // The pattern that matches every address.
  static ContentSettingsPattern Wildcard();

  bool IsValid() const { return valid_; }
  bool Matches(const GURL& url) const;
  // The pattern in its written form; empty when invalid.
  const std::string& ToString() const { return text_; }

  friend bool operator==(const ContentSettingsPattern&,
                         const ContentSettingsPattern&) = default;

 private:
  bool valid_ = false;
  std::string text_;
  // Empty for any scheme.
  std::string scheme_;
  // Empty for any host.
  std::string host_;
  bool subdomains_ = false;
  // file: the path, or empty for any path.
  std::string path_;
};

#endif  // COMPONENTS_CONTENT_SETTINGS_CORE_COMMON_CONTENT_SETTINGS_PATTERN_H_
