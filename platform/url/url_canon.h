// Parsing and canonicalisation of URLs: the components of a canonical URL
// text, absolute parsing, relative resolution and component replacement.
// GURL is the usual way in; these are the building blocks it uses.
#ifndef URL_URL_CANON_H_
#define URL_URL_CANON_H_

#include <string>
#include <string_view>

namespace url {

// A range of a URL text. len == -1 means the component is absent, which
// differs from present and empty ("http://a/?" has an empty query).
struct Component {
  constexpr Component() = default;
  constexpr Component(int b, int l) : begin(b), len(l) {}

  constexpr int end() const { return begin + len; }
  constexpr bool is_valid() const { return len >= 0; }
  constexpr bool is_nonempty() const { return len > 0; }
  constexpr bool is_empty() const { return len <= 0; }
  void reset() {
    begin = 0;
    len = -1;
  }
  friend constexpr bool operator==(const Component&,
                                   const Component&) = default;

  int begin = 0;
  int len = -1;
};

// The components of a URL text, each a range of that text.
struct Parsed {
  // Everything after the scheme's colon up to the end of the text (the
  // fragment included); absent when there is no scheme.
  Component GetContent() const;
  // The length of the text that the components cover.
  int Length() const;

  Component scheme;
  Component username;
  Component password;
  Component host;
  Component port;
  Component path;
  Component query;
  Component ref;
};

// One component of a Replacements: keep it, set it to a text, or remove it.
template <typename CHAR>
struct ComponentReplacement {
  enum class Action { kKeep, kSet, kClear };
  Action action = Action::kKeep;
  std::basic_string_view<CHAR> value;
};

// Changes to apply to a URL's components. The texts given to the Set*Str
// functions are not copied: they must outlive the call of
// GURL::ReplaceComponents that uses the replacements.
template <typename CHAR>
class Replacements {
 public:
  using StringView = std::basic_string_view<CHAR>;
  using Replacement = ComponentReplacement<CHAR>;

  void SetSchemeStr(StringView s) { Set(&scheme_, s); }
  void SetUsernameStr(StringView s) { Set(&username_, s); }
  void ClearUsername() { Clear(&username_); }
  void SetPasswordStr(StringView s) { Set(&password_, s); }
  void ClearPassword() { Clear(&password_); }
  void SetHostStr(StringView s) { Set(&host_, s); }
  void ClearHost() { Clear(&host_); }
  void SetPortStr(StringView s) { Set(&port_, s); }
  void ClearPort() { Clear(&port_); }
  void SetPathStr(StringView s) { Set(&path_, s); }
  void ClearPath() { Clear(&path_); }
  void SetQueryStr(StringView s) { Set(&query_, s); }
  void ClearQuery() { Clear(&query_); }
  void SetRefStr(StringView s) { Set(&ref_, s); }
  void ClearRef() { Clear(&ref_); }

  const Replacement& scheme() const { return scheme_; }
  const Replacement& username() const { return username_; }
  const Replacement& password() const { return password_; }
  const Replacement& host() const { return host_; }
  const Replacement& port() const { return port_; }
  const Replacement& path() const { return path_; }
  const Replacement& query() const { return query_; }
  const Replacement& ref() const { return ref_; }

  bool IsSchemeOverridden() const {
    return scheme_.action == Replacement::Action::kSet;
  }
  void ClearSchemeReplacement() { scheme_ = Replacement(); }

 private:
  static void Set(Replacement* r, StringView s) {
    r->action = Replacement::Action::kSet;
    r->value = s;
  }
  static void Clear(Replacement* r) {
    r->action = Replacement::Action::kClear;
    r->value = StringView();
  }

  Replacement scheme_;
  Replacement username_;
  Replacement password_;
  Replacement host_;
  Replacement port_;
  Replacement path_;
  Replacement query_;
  Replacement ref_;
};

// Canonicalises an absolute URL. |output| receives the canonical text even
// when the URL is not valid (as far as it could be made), |parsed| its
// components. Returns whether the URL is valid.
//
// Text that is already canonical (as addresses the browser wrote itself
// usually are) is recognised by ParseCanonicalSpec and only copied.
bool Canonicalize(std::string_view spec, std::string* output, Parsed* parsed);

// Canonicalize without the shortcut for canonical text: every component is
// parsed and written again. Gives the same results; tests compare the two.
bool CanonicalizeFully(std::string_view spec,
                       std::string* output,
                       Parsed* parsed);

// When |spec| is certainly a valid http or https URL in canonical form
// (Canonicalize would give it back unchanged), fills |parsed| with its
// components and returns true. The check is strict and conservative: text
// it is not sure of (user information, IP addresses, escapes that could be
// decoded, other schemes...) gives false and leaves |parsed| alone.
bool ParseCanonicalSpec(std::string_view spec, Parsed* parsed);

// Resolves |relative| against the valid canonical URL |base_spec| (RFC 3986
// reference resolution for standard schemes; only a fragment may be
// resolved against a URL of another scheme). Returns validity.
bool ResolveRelative(std::string_view base_spec,
                     const Parsed& base_parsed,
                     std::string_view relative,
                     std::string* output,
                     Parsed* output_parsed);

// Applies |replacements| to the valid canonical URL |spec| and
// canonicalises the result. Returns validity.
bool ReplaceComponents(std::string_view spec,
                       const Parsed& parsed,
                       const Replacements<char>& replacements,
                       std::string* output,
                       Parsed* output_parsed);

// Appends the canonical form of a host of a standard URL: percent escapes
// decoded, internationalised names in Punycode, ASCII lower case, IPv4
// numbers in dotted decimal and IPv6 addresses compressed in brackets.
// Returns false for a host that cannot be canonicalised (a forbidden
// character, a bad address, a name IDNA rejects).
bool CanonicalizeHost(std::string_view host, std::string* output);

// Whether |host| (canonical) is an IPv4 address or a bracketed IPv6 one.
bool HostIsIPAddress(std::string_view host);

}  // namespace url

#endif  // URL_URL_CANON_H_
