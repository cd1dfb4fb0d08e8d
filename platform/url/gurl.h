// GURL: a URL parsed and kept in canonical form.
//
// Constructing a GURL canonicalises the text: the scheme and host are
// lower-cased (internationalised hosts become Punycode, IPv4 numbers dotted
// decimal), default ports are dropped, the path of a standard URL begins
// with '/' with "." and ".." resolved and backslashes read as slashes, and
// characters that may not appear raw are percent-escaped (non-ASCII as
// UTF-8 bytes; ill-formed UTF-8 makes a path or user name invalid and
// becomes U+FFFD in a query or fragment). The accessors
// return components of that canonical text; they work on invalid URLs too,
// as far as the text could be parsed.
#ifndef URL_GURL_H_
#define URL_GURL_H_

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "url/url_canon.h"
#include "url/url_constants.h"

class GURL {
 public:
  using Replacements = url::Replacements<char>;

  // An empty, invalid URL.
  GURL();
  GURL(const GURL& other);
  GURL(GURL&& other) noexcept;
  GURL& operator=(const GURL& other);
  GURL& operator=(GURL&& other) noexcept;
  ~GURL();

  // Parses and canonicalises |url_string| (UTF-8, or UTF-16 converted to
  // UTF-8). Leading and trailing control characters and spaces are ignored,
  // and so are tabs and line breaks anywhere.
  explicit GURL(std::string_view url_string);
  explicit GURL(std::u16string_view url_string);

  // A URL of a spec and its components as another GURL holds them, taken
  // as they are: no parsing.
  GURL(std::string canonical_spec, const url::Parsed& parsed, bool is_valid);

  // A shared empty GURL, for functions that return a reference.
  static const GURL& EmptyGURL();

  bool is_valid() const { return is_valid_; }
  // True when there is no text at all (also after parsing "").
  bool is_empty() const { return spec_.empty(); }

  // The canonical text of a valid URL. Asking for it on an invalid,
  // non-empty URL is a caller's bug: it is logged and the empty text is
  // returned, so nothing built from it can look like a real address.
  const std::string& spec() const;
  // The canonical text whether valid or not; for display and logging only.
  const std::string& possibly_invalid_spec() const { return spec_; }
  const url::Parsed& parsed_for_possibly_invalid_spec() const {
    return parsed_;
  }

  // Resolves a reference against this URL (RFC 3986 for standard schemes;
  // against an opaque URL only "#fragment" resolves). An invalid base or an
  // unresolvable reference gives an invalid URL.
  GURL Resolve(std::string_view relative) const;
  GURL Resolve(std::u16string_view relative) const;

  // A copy with the given components replaced, canonicalised again. Empty
  // and invalid for an invalid URL. Components that the scheme has no room
  // for (a host for "about:") are ignored; a new scheme re-reads the rest.
  GURL ReplaceComponents(const Replacements& replacements) const;

  // The URL without its fragment.
  GURL GetWithoutRef() const;
  // scheme://host[:port]/ of a standard URL; invalid for other URLs.
  GURL DeprecatedGetOriginAsURL() const;

  // Whether the scheme is a registered standard scheme (url_util.h).
  bool IsStandard() const;

  // |lower_ascii_scheme| must be lower case: the canonical scheme is.
  bool SchemeIs(std::string_view lower_ascii_scheme) const;
  bool SchemeIsHTTPOrHTTPS() const;
  bool SchemeIsFile() const { return SchemeIs(url::kFileScheme); }
  // https and wss.
  bool SchemeIsCryptographic() const;

  // about:blank, with or without a query or fragment.
  bool IsAboutBlank() const;
  bool IsAboutSrcdoc() const;

  bool has_scheme() const { return parsed_.scheme.is_nonempty(); }
  bool has_username() const { return parsed_.username.is_nonempty(); }
  bool has_password() const { return parsed_.password.is_nonempty(); }
  // An empty host (file:///tmp) counts as none.
  bool has_host() const { return parsed_.host.is_nonempty(); }
  bool has_port() const { return parsed_.port.is_valid(); }
  bool has_path() const { return parsed_.path.is_nonempty(); }
  // A present but empty query ("http://a/?") counts; so does an empty ref.
  bool has_query() const { return parsed_.query.is_valid(); }
  bool has_ref() const { return parsed_.ref.is_valid(); }

  std::string scheme() const { return std::string(scheme_piece()); }
  std::string username() const { return std::string(username_piece()); }
  std::string password() const { return std::string(password_piece()); }
  // IPv6 hosts keep their brackets.
  std::string host() const { return std::string(host_piece()); }
  std::string port() const { return std::string(port_piece()); }
  std::string path() const { return std::string(path_piece()); }
  std::string query() const { return std::string(query_piece()); }
  std::string ref() const { return std::string(ref_piece()); }

  std::string_view scheme_piece() const { return Piece(parsed_.scheme); }
  std::string_view username_piece() const { return Piece(parsed_.username); }
  std::string_view password_piece() const { return Piece(parsed_.password); }
  std::string_view host_piece() const { return Piece(parsed_.host); }
  std::string_view port_piece() const { return Piece(parsed_.port); }
  std::string_view path_piece() const { return Piece(parsed_.path); }
  std::string_view query_piece() const { return Piece(parsed_.query); }
  std::string_view ref_piece() const { return Piece(parsed_.ref); }

  // The host without the brackets of an IPv6 address.
  std::string HostNoBrackets() const;
  std::string_view HostNoBracketsPiece() const;
  bool HostIsIPAddress() const;

  // The port number, or url::PORT_UNSPECIFIED when the URL has none.
  int IntPort() const;
  // The port number, or the scheme's default port when none is given
  // (url::PORT_UNSPECIFIED when the scheme has none).
  int EffectivePort() const;

  // Everything after "scheme:" without the fragment (for javascript: URLs
  // the fragment is part of the script and stays). Empty for an invalid
  // URL. view-source:https://a.com/#x gives "https://a.com/".
  std::string GetContent() const { return std::string(GetContentPiece()); }
  std::string_view GetContentPiece() const;

  friend bool operator==(const GURL& a, const GURL& b) {
    return a.spec_ == b.spec_;
  }
  friend bool operator<(const GURL& a, const GURL& b) {
    return a.spec_ < b.spec_;
  }
  // Compares with a canonical spec text.
  friend bool operator==(const GURL& a, std::string_view spec) {
    return a.spec_ == spec;
  }

 private:
  std::string_view Piece(const url::Component& component) const;

  std::string spec_;
  bool is_valid_ = false;
  url::Parsed parsed_;
};

std::ostream& operator<<(std::ostream& out, const GURL& url);

template <>
struct std::hash<GURL> {
  size_t operator()(const GURL& url) const {
    return std::hash<std::string>()(url.possibly_invalid_spec());
  }
};

#endif  // URL_GURL_H_
