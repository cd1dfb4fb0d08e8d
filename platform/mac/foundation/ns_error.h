// An error as Foundation reports one: a domain, a code and a description
// meant for the user.
#ifndef MAC_FOUNDATION_NS_ERROR_H_
#define MAC_FOUNDATION_NS_ERROR_H_

#include <string>
#include <utility>

#include "mac/foundation/ns_object.h"

// The domain of Foundation's own errors.
inline constexpr char NSCocoaErrorDomain[] = "NSCocoaErrorDomain";

// Codes of NSCocoaErrorDomain.
enum : NSInteger {
  // The file or bundle is not there.
  NSFileNoSuchFileError = 4,
  // The bundle's executable cannot be loaded.
  NSExecutableNotLoadableError = 3584,
  // The data is not a property list or cannot be read as one.
  NSPropertyListReadCorruptError = 3840,
};

class NSError : public NSObject {
 public:
  // errorWithDomain:code:userInfo: with NSLocalizedDescriptionKey.
  static mac::Strong<NSError> errorWithDomain(std::string domain,
                                              NSInteger code,
                                              std::string description) {
    return mac::Make<NSError>(std::move(domain), code, std::move(description));
  }
  // The same with NSUnderlyingErrorKey.
  static mac::Strong<NSError> errorWithDomain(std::string domain,
                                              NSInteger code,
                                              std::string description,
                                              mac::Strong<NSError> underlying) {
    return mac::Make<NSError>(std::move(domain), code, std::move(description),
                              std::move(underlying));
  }
  NSError(std::string domain,
          NSInteger code,
          std::string description,
          mac::Strong<NSError> underlying = nullptr)
      : domain_(std::move(domain)),
        code_(code),
        description_(std::move(description)),
        underlying_(std::move(underlying)) {}

  const std::string& domain() const { return domain_; }
  NSInteger code() const { return code_; }
  // Never empty: one sentence in English.
  const std::string& localizedDescription() const { return description_; }
  // userInfo[NSUnderlyingErrorKey]: the error that caused this one, or null.
  NSError* underlyingError() const { return underlying_.get(); }

 private:
  const std::string domain_;
  const NSInteger code_;
  const std::string description_;
  const mac::Strong<NSError> underlying_;
};

#endif  // MAC_FOUNDATION_NS_ERROR_H_
