// How the browser names a site to the user in prompts: the host of a web
// origin (its scheme left out when it is secure and the caller asks so),
// an extension, an isolated web app or a file.
#ifndef CHROME_BROWSER_UI_URL_IDENTITY_H_
#define CHROME_BROWSER_UI_URL_IDENTITY_H_

#include <set>
#include <string>

class GURL;
class Profile;

struct UrlIdentity {
  enum class Type {
    kDefault,
    kChromeExtension,
    kIsolatedWebApp,
    kFile,
  };
  using TypeSet = std::set<Type>;

  struct DefaultFormatOptions {
    // A secure web origin shows as its host alone.
    bool omit_cryptographic_scheme = false;
  };

  // The name of |url| as a site of one of |allowed_types|; a kind not
  // allowed is named as a plain address.
  static UrlIdentity CreateFromUrl(Profile* profile,
                                   const GURL& url,
                                   const TypeSet& allowed_types,
                                   const DefaultFormatOptions& options);

  Type type = Type::kDefault;
  std::u16string name;
};

#endif  // CHROME_BROWSER_UI_URL_IDENTITY_H_
