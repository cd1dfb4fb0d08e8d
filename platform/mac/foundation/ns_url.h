// URLs: URLWithString: takes only text that is a URL reference (RFC 3986:
// no spaces, no characters outside ASCII, well-formed percent escapes);
// anything else gives nil, as Foundation gives it.
#ifndef MAC_FOUNDATION_NS_URL_H_
#define MAC_FOUNDATION_NS_URL_H_

#include <string>

#include "mac/foundation/ns_object.h"

class NSURL : public NSObject {
 public:
  // Null for empty text and for text that is no URL reference.
  static mac::Strong<NSURL> URLWithString(const std::u16string& text);
  // A "file://" URL of an absolute path, its characters escaped.
  static mac::Strong<NSURL> fileURLWithPath(const std::string& path);
  ~NSURL() override;

  const std::u16string& absoluteString() const { return text_; }
  // Empty for a relative reference.
  const std::u16string& scheme() const { return scheme_; }
  // The scheme is "file", in any case.
  bool isFileURL() const;

 private:
  NSURL(std::u16string text, std::u16string scheme);

  const std::u16string text_;
  const std::u16string scheme_;
};

#endif  // MAC_FOUNDATION_NS_URL_H_
