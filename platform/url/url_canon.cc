// URL parsing and canonicalisation for standard schemes (authority and
// hierarchical path), file URLs, mailto URLs and the other ("path") URLs,
// whose content after the scheme is opaque.

#include "url/url_canon.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/string_util.h"
#include "unicode/utf8.h"
#include "url/url_constants.h"
#include "url/url_util.h"

namespace url {

namespace {

using OptionalView = std::optional<std::string_view>;

// The raw components of a URL before canonicalisation: views into the
// cleaned input or into replacement texts. An absent optional is an absent
// component.
struct Source {
  std::string_view scheme;
  OptionalView username;
  OptionalView password;
  OptionalView host;
  OptionalView port;
  OptionalView path;
  OptionalView query;
  OptionalView ref;
};

enum class UrlKind { kStandard, kFile, kMailto, kPath };

struct SchemeInfo {
  UrlKind kind = UrlKind::kPath;
  SchemeType type = SCHEME_WITHOUT_AUTHORITY;
};

SchemeInfo GetSchemeInfo(std::string_view canonical_scheme) {
  SchemeInfo info;
  if (canonical_scheme == kFileScheme) {
    info.kind = UrlKind::kFile;
    info.type = SCHEME_WITH_HOST;
  } else if (GetStandardSchemeType(canonical_scheme, &info.type)) {
    info.kind = info.type == SCHEME_WITHOUT_AUTHORITY ? UrlKind::kPath
                                                      : UrlKind::kStandard;
  } else if (canonical_scheme == kMailToScheme) {
    info.kind = UrlKind::kMailto;
  }
  return info;
}

Component MakeRange(size_t begin, size_t end) {
  return Component(static_cast<int>(begin), static_cast<int>(end - begin));
}

std::string_view Slice(std::string_view spec, const Component& c) {
  if (!c.is_valid()) {
    return std::string_view();
  }
  return spec.substr(static_cast<size_t>(c.begin), static_cast<size_t>(c.len));
}

OptionalView OptionalSlice(std::string_view spec, const Component& c) {
  if (!c.is_valid()) {
    return std::nullopt;
  }
  return Slice(spec, c);
}

bool IsSlash(char c) {
  return c == '/' || c == '\\';
}

// --- Cleaning the input ----------------------------------------------------

bool ShouldTrim(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

// Drops leading and trailing C0 controls and spaces, and every tab and
// line break inside.
std::string CleanInput(std::string_view input) {
  size_t begin = 0;
  size_t end = input.size();
  while (begin < end && ShouldTrim(input[begin])) {
    ++begin;
  }
  while (end > begin && ShouldTrim(input[end - 1])) {
    --end;
  }
  std::string result;
  result.reserve(end - begin);
  for (size_t i = begin; i < end; ++i) {
    const char c = input[i];
    if (c != '\t' && c != '\n' && c != '\r') {
      result.push_back(c);
    }
  }
  return result;
}

// The text before the first colon, when there is a colon.
std::optional<size_t> FindSchemeEnd(std::string_view spec) {
  const size_t colon = spec.find(':');
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  return colon;
}

// A scheme is a letter followed by letters, digits, '+', '-' and '.'.
bool IsValidScheme(std::string_view scheme) {
  if (scheme.empty() || !base::IsAsciiAlpha(scheme[0])) {
    return false;
  }
  for (char c : scheme) {
    if (!base::IsAsciiAlphaNumeric(c) && c != '+' && c != '-' && c != '.') {
      return false;
    }
  }
  return true;
}

// --- Escaping ----------------------------------------------------------------

constexpr char kHexUpper[] = "0123456789ABCDEF";

void AppendEscaped(unsigned char c, std::string* output) {
  output->push_back('%');
  output->push_back(kHexUpper[c >> 4]);
  output->push_back(kHexUpper[c & 0xF]);
}

// Appends the UTF-8 character at |*i| escaped byte by byte and moves |*i|
// to its last byte. An ill-formed sequence is written as the escaped
// U+FFFD and gives false: in most components that makes the URL invalid.
bool AppendEscapedUTF8Char(std::string_view text,
                           size_t* i,
                           std::string* output) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int64_t index = static_cast<int64_t>(*i);
  UChar32 c;
  U8_NEXT(bytes, index, static_cast<int64_t>(text.size()), c);
  const bool well_formed = c >= 0;
  if (!well_formed) {
    c = 0xFFFD;
  }
  uint8_t buffer[U8_MAX_LENGTH];
  int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, c);
  for (int32_t k = 0; k < length; ++k) {
    AppendEscaped(buffer[k], output);
  }
  *i = static_cast<size_t>(index) - 1;
  return well_formed;
}

// Copies |text|, escaping the ASCII characters for which |should_escape|
// is true and every non-ASCII character. Returns false when |text| is not
// well-formed UTF-8.
template <typename Predicate>
bool AppendWithEscapes(std::string_view text,
                       Predicate should_escape,
                       std::string* output) {
  bool well_formed = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      well_formed &= AppendEscapedUTF8Char(text, &i, output);
    } else if (should_escape(c)) {
      AppendEscaped(c, output);
    } else {
      output->push_back(static_cast<char>(c));
    }
  }
  return well_formed;
}

constexpr bool IsC0OrSpaceOrDel(unsigned char c) {
  return c <= 0x20 || c == 0x7F;
}

constexpr bool ShouldEscapeInQuery(unsigned char c, bool special) {
  return IsC0OrSpaceOrDel(c) || c == '"' || c == '#' || c == '<' || c == '>' ||
         (special && c == '\'');
}

constexpr bool ShouldEscapeInFragment(unsigned char c) {
  return IsC0OrSpaceOrDel(c) || c == '"' || c == '<' || c == '>' || c == '`';
}

constexpr bool ShouldEscapeInPathSegment(unsigned char c) {
  return IsC0OrSpaceOrDel(c) || c == '"' || c == '#' || c == '<' || c == '>' ||
         c == '?' || c == '`' || c == '{' || c == '}';
}

bool ShouldEscapeInUserInfo(unsigned char c) {
  if (ShouldEscapeInPathSegment(c)) {
    return true;
  }
  switch (c) {
    case '/':
    case ':':
    case ';':
    case '=':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

// Opaque paths keep everything printable except the delimiters of the
// query and the fragment (which only replacement texts can bring).
bool ShouldEscapeInOpaquePath(unsigned char c) {
  return c < 0x20 || c == 0x7F || c == '?' || c == '#';
}

// The mailbox part of mailto: URLs.
bool ShouldEscapeInMailbox(unsigned char c) {
  return IsC0OrSpaceOrDel(c) || c == '"' || c == '<' || c == '>' || c == '`' ||
         c == '?';
}

// --- Components
// -----------------------------------------------------------------

void AppendComponent(std::string* output,
                     Component* component,
                     std::string_view text) {
  const size_t begin = output->size();
  output->append(text);
  *component = MakeRange(begin, output->size());
}

bool CanonicalizeScheme(std::string_view scheme,
                        std::string* output,
                        Component* component) {
  const size_t begin = output->size();
  const bool valid = IsValidScheme(scheme);
  if (valid) {
    output->append(base::ToLowerASCII(scheme));
  } else {
    (void)AppendWithEscapes(
        scheme,
        [](unsigned char c) {
          return !base::IsAsciiAlphaNumeric(c) && c != '+' && c != '-' &&
                 c != '.';
        },
        output);
  }
  *component = MakeRange(begin, output->size());
  output->push_back(':');
  return valid;
}

bool CanonicalizeUserInfo(const OptionalView& username,
                          const OptionalView& password,
                          std::string* output,
                          Component* username_out,
                          Component* password_out) {
  const bool has_username = username && !username->empty();
  const bool has_password = password && !password->empty();
  username_out->reset();
  password_out->reset();
  if (!has_username && !has_password) {
    return true;
  }
  bool valid = true;
  const size_t begin = output->size();
  if (has_username) {
    valid &= AppendWithEscapes(*username, ShouldEscapeInUserInfo, output);
  }
  *username_out = MakeRange(begin, output->size());
  if (has_password) {
    output->push_back(':');
    const size_t password_begin = output->size();
    valid &= AppendWithEscapes(*password, ShouldEscapeInUserInfo, output);
    *password_out = MakeRange(password_begin, output->size());
  }
  output->push_back('@');
  return valid;
}

// Digits only, at most 65535; an empty port is no port, and the default
// port of the scheme is dropped.
bool CanonicalizePort(const OptionalView& port,
                      int default_port,
                      std::string* output,
                      Component* component) {
  component->reset();
  if (!port || port->empty()) {
    return true;
  }
  uint32_t value = 0;
  for (char c : *port) {
    if (!base::IsAsciiDigit(c)) {
      output->push_back(':');
      AppendComponent(output, component, *port);
      return false;
    }
    value = value * 10 + static_cast<uint32_t>(c - '0');
    if (value > 65535) {
      output->push_back(':');
      AppendComponent(output, component, *port);
      return false;
    }
  }
  if (static_cast<int>(value) == default_port) {
    return true;
  }
  output->push_back(':');
  AppendComponent(output, component, std::to_string(value));
  return true;
}

bool IsDotSegment(std::string_view segment) {
  return segment == "." || base::EqualsCaseInsensitiveASCII(segment, "%2e");
}

bool IsDoubleDotSegment(std::string_view segment) {
  return segment == ".." || base::EqualsCaseInsensitiveASCII(segment, ".%2e") ||
         base::EqualsCaseInsensitiveASCII(segment, "%2e.") ||
         base::EqualsCaseInsensitiveASCII(segment, "%2e%2e");
}

// Escapes one path segment. Escapes of unreserved characters (letters,
// digits, '-', '_', '~') are decoded; other escapes are kept as written.
// Returns false for ill-formed UTF-8.
bool AppendPathSegment(std::string_view segment, std::string* output) {
  bool well_formed = true;
  for (size_t i = 0; i < segment.size(); ++i) {
    const auto c = static_cast<unsigned char>(segment[i]);
    if (c == '%' && i + 2 < segment.size() &&
        base::IsHexDigit(segment[i + 1]) && base::IsHexDigit(segment[i + 2])) {
      const auto decoded =
          static_cast<unsigned char>(base::HexDigitToInt(segment[i + 1]) * 16 +
                                     base::HexDigitToInt(segment[i + 2]));
      // A decoded hex digit right after '%' or "%X" would make a new
      // escape that the next canonicalisation decodes: keep the escape so
      // that canonical paths stay as they are.
      const bool would_form_escape =
          base::IsHexDigit(decoded) &&
          ((!output->empty() && output->back() == '%') ||
           (output->size() >= 2 && (*output)[output->size() - 2] == '%' &&
            base::IsHexDigit(output->back())));
      if (!would_form_escape &&
          (base::IsAsciiAlphaNumeric(decoded) || decoded == '-' ||
           decoded == '_' || decoded == '~')) {
        output->push_back(static_cast<char>(decoded));
      } else {
        output->append(segment.substr(i, 3));
      }
      i += 2;
    } else if (c >= 0x80) {
      well_formed &= AppendEscapedUTF8Char(segment, &i, output);
    } else if (ShouldEscapeInPathSegment(c)) {
      AppendEscaped(c, output);
    } else {
      output->push_back(static_cast<char>(c));
    }
  }
  return well_formed;
}

// The path of a standard or file URL: always begins with '/', backslashes
// are separators, "." and ".." segments (also escaped as %2e) are
// resolved. Returns false for ill-formed UTF-8.
bool CanonicalizeStandardPath(const OptionalView& path,
                              std::string* output,
                              Component* component) {
  std::string_view text = path ? *path : std::string_view();
  if (!text.empty() && IsSlash(text.front())) {
    text.remove_prefix(1);
  }
  std::vector<std::string_view> segments;
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < text.size() && !IsSlash(text[end])) {
      ++end;
    }
    segments.push_back(text.substr(start, end - start));
    if (end == text.size()) {
      break;
    }
    start = end + 1;
  }

  bool well_formed = true;
  std::vector<std::string> kept;
  for (size_t i = 0; i < segments.size(); ++i) {
    const bool last = i + 1 == segments.size();
    if (IsDoubleDotSegment(segments[i])) {
      if (!kept.empty()) {
        kept.pop_back();
      }
      if (last) {
        kept.emplace_back();
      }
    } else if (IsDotSegment(segments[i])) {
      if (last) {
        kept.emplace_back();
      }
    } else {
      std::string segment;
      well_formed &= AppendPathSegment(segments[i], &segment);
      kept.push_back(std::move(segment));
    }
  }
  const size_t begin = output->size();
  for (const std::string& segment : kept) {
    output->push_back('/');
    output->append(segment);
  }
  if (output->size() == begin) {
    output->push_back('/');
  }
  *component = MakeRange(begin, output->size());
  return well_formed;
}

void CanonicalizeQuery(const OptionalView& query,
                       bool special,
                       std::string* output,
                       Component* component) {
  component->reset();
  if (!query) {
    return;
  }
  output->push_back('?');
  const size_t begin = output->size();
  // Ill-formed UTF-8 in a query or fragment only becomes U+FFFD.
  (void)AppendWithEscapes(
      *query,
      [special](unsigned char c) { return ShouldEscapeInQuery(c, special); },
      output);
  *component = MakeRange(begin, output->size());
}

void CanonicalizeRef(const OptionalView& ref,
                     std::string* output,
                     Component* component) {
  component->reset();
  if (!ref) {
    return;
  }
  output->push_back('#');
  const size_t begin = output->size();
  (void)AppendWithEscapes(*ref, ShouldEscapeInFragment, output);
  *component = MakeRange(begin, output->size());
}

// Appends the host; a host that cannot be canonicalised is written as it
// was so that the invalid spec still shows it.
bool AppendHost(std::string_view host, std::string* output, Component* out) {
  const size_t begin = output->size();
  bool valid = CanonicalizeHost(host, output);
  if (!valid) {
    output->resize(begin);
    output->append(host);
  }
  *out = MakeRange(begin, output->size());
  return valid;
}

// --- Whole URLs
// ------------------------------------------------------------------

// |output| already holds the canonical scheme and its colon.
bool CanonicalizeStandardUrl(const Source& source,
                             std::string_view canonical_scheme,
                             SchemeType type,
                             std::string* output,
                             Parsed* parsed) {
  bool valid = true;
  output->append("//");
  if (type == SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION) {
    valid &= CanonicalizeUserInfo(source.username, source.password, output,
                                  &parsed->username, &parsed->password);
  } else {
    parsed->username.reset();
    parsed->password.reset();
  }
  const std::string_view host = source.host ? *source.host : std::string_view();
  if (host.empty()) {
    // Only file URLs may have an empty host.
    valid = false;
    parsed->host = MakeRange(output->size(), output->size());
  } else {
    valid &= AppendHost(host, output, &parsed->host);
  }
  if (type == SCHEME_WITH_HOST_PORT_AND_USER_INFORMATION ||
      type == SCHEME_WITH_HOST_AND_PORT) {
    valid &=
        CanonicalizePort(source.port, DefaultPortForScheme(canonical_scheme),
                         output, &parsed->port);
  } else {
    parsed->port.reset();
  }
  valid &= CanonicalizeStandardPath(source.path, output, &parsed->path);
  CanonicalizeQuery(source.query, true, output, &parsed->query);
  CanonicalizeRef(source.ref, output, &parsed->ref);
  return valid;
}

bool CanonicalizeFileUrl(const Source& source,
                         std::string* output,
                         Parsed* parsed) {
  bool valid = true;
  output->append("//");
  parsed->username.reset();
  parsed->password.reset();
  parsed->port.reset();
  const std::string_view host = source.host ? *source.host : std::string_view();
  if (host.empty()) {
    parsed->host = MakeRange(output->size(), output->size());
  } else {
    valid &= AppendHost(host, output, &parsed->host);
  }
  valid &= CanonicalizeStandardPath(source.path, output, &parsed->path);
  CanonicalizeQuery(source.query, true, output, &parsed->query);
  CanonicalizeRef(source.ref, output, &parsed->ref);
  return valid;
}

bool CanonicalizePathUrl(const Source& source,
                         std::string* output,
                         Parsed* parsed) {
  parsed->username.reset();
  parsed->password.reset();
  parsed->host.reset();
  parsed->port.reset();
  parsed->path.reset();
  bool valid = true;
  if (source.path) {
    const size_t begin = output->size();
    valid = AppendWithEscapes(*source.path, ShouldEscapeInOpaquePath, output);
    parsed->path = MakeRange(begin, output->size());
  }
  CanonicalizeQuery(source.query, false, output, &parsed->query);
  CanonicalizeRef(source.ref, output, &parsed->ref);
  return valid;
}

bool CanonicalizeMailtoUrl(const Source& source,
                           std::string* output,
                           Parsed* parsed) {
  parsed->username.reset();
  parsed->password.reset();
  parsed->host.reset();
  parsed->port.reset();
  parsed->ref.reset();
  bool valid = true;
  const size_t begin = output->size();
  if (source.path) {
    valid = AppendWithEscapes(*source.path, ShouldEscapeInMailbox, output);
  }
  parsed->path = MakeRange(begin, output->size());
  CanonicalizeQuery(source.query, false, output, &parsed->query);
  return valid;
}

bool CanonicalizeSource(const Source& source,
                        std::string* output,
                        Parsed* parsed) {
  output->clear();
  *parsed = Parsed();
  bool valid = CanonicalizeScheme(source.scheme, output, &parsed->scheme);
  const std::string canonical_scheme(Slice(*output, parsed->scheme));
  const SchemeInfo info = GetSchemeInfo(canonical_scheme);
  switch (info.kind) {
    case UrlKind::kStandard:
      valid &= CanonicalizeStandardUrl(source, canonical_scheme, info.type,
                                       output, parsed);
      break;
    case UrlKind::kFile:
      valid &= CanonicalizeFileUrl(source, output, parsed);
      break;
    case UrlKind::kMailto:
      valid &= CanonicalizeMailtoUrl(source, output, parsed);
      break;
    case UrlKind::kPath:
      valid &= CanonicalizePathUrl(source, output, parsed);
      break;
  }
  return valid;
}

// --- Parsing
// ---------------------------------------------------------------------

// Splits |rest| (the text after the authority, or an opaque path) into
// path, query and fragment.
void ParsePathQueryRef(std::string_view rest, Source* source) {
  const size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    source->ref = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
  }
  const size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    source->query = rest.substr(question + 1);
    rest = rest.substr(0, question);
  }
  if (!rest.empty()) {
    source->path = rest;
  }
}

// The authority: [username[:password]@]host[:port]; the last '@' ends the
// user information and a ':' inside IPv6 brackets is part of the host.
void ParseAuthority(std::string_view authority, Source* source) {
  const size_t at = authority.rfind('@');
  std::string_view server = authority;
  if (at != std::string_view::npos) {
    const std::string_view userinfo = authority.substr(0, at);
    server = authority.substr(at + 1);
    const size_t colon = userinfo.find(':');
    if (colon == std::string_view::npos) {
      source->username = userinfo;
    } else {
      source->username = userinfo.substr(0, colon);
      source->password = userinfo.substr(colon + 1);
    }
  }
  size_t search_from = 0;
  if (!server.empty() && server.front() == '[') {
    const size_t close = server.find(']');
    search_from = close == std::string_view::npos ? server.size() : close;
  }
  const size_t colon = server.find(':', search_from);
  if (colon == std::string_view::npos) {
    source->host = server;
  } else {
    source->host = server.substr(0, colon);
    source->port = server.substr(colon + 1);
  }
}

// |after_scheme| is the text after "scheme:". Any number of slashes or
// backslashes may precede the authority.
void ParseStandard(std::string_view after_scheme, Source* source) {
  size_t i = 0;
  while (i < after_scheme.size() && IsSlash(after_scheme[i])) {
    ++i;
  }
  size_t end = i;
  while (end < after_scheme.size() && !IsSlash(after_scheme[end]) &&
         after_scheme[end] != '?' && after_scheme[end] != '#') {
    ++end;
  }
  ParseAuthority(after_scheme.substr(i, end - i), source);
  ParsePathQueryRef(after_scheme.substr(end), source);
}

// file: with two or more slashes has a host between the second slash and
// the next one ("file:///tmp" has an empty host); with fewer, everything is
// path.
void ParseFile(std::string_view after_scheme, Source* source) {
  size_t slashes = 0;
  while (slashes < after_scheme.size() && IsSlash(after_scheme[slashes])) {
    ++slashes;
  }
  if (slashes >= 2) {
    size_t end = 2;
    while (end < after_scheme.size() && !IsSlash(after_scheme[end]) &&
           after_scheme[end] != '?' && after_scheme[end] != '#') {
      ++end;
    }
    source->host = after_scheme.substr(2, end - 2);
    ParsePathQueryRef(after_scheme.substr(end), source);
  } else {
    source->host = std::string_view();
    ParsePathQueryRef(after_scheme, source);
  }
}

void ParseMailto(std::string_view after_scheme, Source* source) {
  const size_t question = after_scheme.find('?');
  if (question == std::string_view::npos) {
    source->path = after_scheme;
  } else {
    source->path = after_scheme.substr(0, question);
    source->query = after_scheme.substr(question + 1);
  }
}

// Parses a cleaned absolute URL whose scheme ends at |colon|.
Source ParseWithScheme(std::string_view spec, size_t colon) {
  Source source;
  source.scheme = spec.substr(0, colon);
  const std::string_view after_scheme = spec.substr(colon + 1);
  const SchemeInfo info = GetSchemeInfo(IsValidScheme(source.scheme)
                                            ? base::ToLowerASCII(source.scheme)
                                            : std::string());
  switch (info.kind) {
    case UrlKind::kStandard:
      ParseStandard(after_scheme, &source);
      break;
    case UrlKind::kFile:
      ParseFile(after_scheme, &source);
      break;
    case UrlKind::kMailto:
      ParseMailto(after_scheme, &source);
      break;
    case UrlKind::kPath:
      ParsePathQueryRef(after_scheme, &source);
      break;
  }
  return source;
}

bool CanonicalizeCleaned(std::string_view cleaned,
                         std::string* output,
                         Parsed* parsed) {
  const std::optional<size_t> colon = FindSchemeEnd(cleaned);
  if (!colon) {
    // Without a scheme nothing can be made of the text; keep it as the
    // invalid spec.
    *output = std::string(cleaned);
    *parsed = Parsed();
    return false;
  }
  return CanonicalizeSource(ParseWithScheme(cleaned, *colon), output, parsed);
}

// The components of a canonical URL, as a Source.
Source SourceFromParsed(std::string_view spec, const Parsed& parsed) {
  Source source;
  source.scheme = Slice(spec, parsed.scheme);
  source.username = OptionalSlice(spec, parsed.username);
  source.password = OptionalSlice(spec, parsed.password);
  source.host = OptionalSlice(spec, parsed.host);
  source.port = OptionalSlice(spec, parsed.port);
  source.path = OptionalSlice(spec, parsed.path);
  source.query = OptionalSlice(spec, parsed.query);
  source.ref = OptionalSlice(spec, parsed.ref);
  return source;
}

void ApplyReplacement(const ComponentReplacement<char>& replacement,
                      OptionalView* component) {
  using Action = ComponentReplacement<char>::Action;
  if (replacement.action == Action::kSet) {
    *component = replacement.value;
  } else if (replacement.action == Action::kClear) {
    *component = std::nullopt;
  }
}

// --- Already canonical input ------------------------------------------------
//
// The checks below accept only text that the full canonicalisation would
// give back unchanged; anything they are not sure of is refused and goes
// the full way.

// Bytes that canonical text holds as they stand, per component.
enum CanonicalCharFlags : uint8_t {
  // A lower-case ASCII domain: no case to fold, nothing to decode, no IDNA.
  kDomainChar = 1 << 0,
  // Printable ASCII that is not escaped, not a separator ('/', '\\') and
  // not an escape's '%'.
  kPlainPathChar = 1 << 1,
  kQueryChar = 1 << 2,
  kRefChar = 1 << 3,
};

constexpr std::array<uint8_t, 256> kCanonicalChars = [] {
  std::array<uint8_t, 256> table{};
  for (int i = 0x21; i < 0x7F; ++i) {
    const auto c = static_cast<unsigned char>(i);
    uint8_t flags = 0;
    if (base::IsAsciiLower(c) || base::IsAsciiDigit(c) || c == '-' ||
        c == '.' || c == '_') {
      flags |= kDomainChar;
    }
    if (!ShouldEscapeInPathSegment(c) && c != '/' && c != '\\' && c != '%') {
      flags |= kPlainPathChar;
    }
    if (!ShouldEscapeInQuery(c, /*special=*/true)) {
      flags |= kQueryChar;
    }
    if (!ShouldEscapeInFragment(c)) {
      flags |= kRefChar;
    }
    table[static_cast<size_t>(i)] = flags;
  }
  return table;
}();

bool HasCanonicalFlag(char c, CanonicalCharFlags flag) {
  return kCanonicalChars[static_cast<unsigned char>(c)] & flag;
}

// A non-empty host of canonical domain characters that cannot be read as
// an IPv4 address: its last label (before one trailing dot) must begin
// with something other than a digit, as every IPv4 number does.
bool IsPlainDomainName(std::string_view host) {
  if (host.ends_with('.')) {
    host.remove_suffix(1);
  }
  const size_t dot = host.rfind('.');
  const std::string_view last =
      dot == std::string_view::npos ? host : host.substr(dot + 1);
  return !last.empty() && !base::IsAsciiDigit(last.front());
}

// Moves |*i| past a port as canonicalisation writes it: digits without a
// leading zero, at most 65535, not the scheme's default.
bool ScanCanonicalPort(std::string_view spec, int default_port, size_t* i) {
  const size_t begin = *i;
  uint32_t value = 0;
  while (*i < spec.size() && base::IsAsciiDigit(spec[*i]) && *i - begin < 5) {
    value = value * 10 + static_cast<uint32_t>(spec[*i] - '0');
    ++*i;
  }
  const size_t length = *i - begin;
  return length > 0 && !(length > 1 && spec[begin] == '0') && value <= 65535 &&
         static_cast<int>(value) != default_port;
}

bool IsUnreservedChar(unsigned char c) {
  return base::IsAsciiAlphaNumeric(c) || c == '-' || c == '_' || c == '~';
}

// Moves |*i| (at the path's first '/') to the end of the path, the first
// '?' or '#'. Refuses dot segments, backslashes, characters that would be
// escaped and escapes that canonicalisation would decode (or that spell a
// dot).
bool ScanCanonicalPath(std::string_view spec, size_t* i) {
  size_t segment_begin = *i + 1;
  auto is_dot_segment = [&](size_t end) {
    const std::string_view segment =
        spec.substr(segment_begin, end - segment_begin);
    return segment == "." || segment == "..";
  };
  for (++*i; *i < spec.size() && spec[*i] != '?' && spec[*i] != '#'; ++*i) {
    const char c = spec[*i];
    if (HasCanonicalFlag(c, kPlainPathChar)) {
      continue;
    }
    if (c == '/') {
      if (is_dot_segment(*i)) {
        return false;
      }
      segment_begin = *i + 1;
    } else if (c == '%') {
      if (*i + 2 >= spec.size() || !base::IsHexDigit(spec[*i + 1]) ||
          !base::IsHexDigit(spec[*i + 2])) {
        return false;
      }
      const auto decoded =
          static_cast<unsigned char>(base::HexDigitToInt(spec[*i + 1]) * 16 +
                                     base::HexDigitToInt(spec[*i + 2]));
      if (IsUnreservedChar(decoded) || decoded == '.') {
        return false;
      }
      *i += 2;
    } else {
      return false;
    }
  }
  return !is_dot_segment(*i);
}

}  // namespace

Component Parsed::GetContent() const {
  if (!scheme.is_valid()) {
    return Component();
  }
  const int begin = scheme.end() + 1;
  return Component(begin, Length() - begin);
}

int Parsed::Length() const {
  if (ref.is_valid()) {
    return ref.end();
  }
  if (query.is_valid()) {
    return query.end();
  }
  if (path.is_valid()) {
    return path.end();
  }
  if (port.is_valid()) {
    return port.end();
  }
  if (host.is_valid()) {
    return host.end();
  }
  if (password.is_valid()) {
    return password.end() + 1;  // The '@' follows.
  }
  if (username.is_valid()) {
    return username.end() + 1;
  }
  if (scheme.is_valid()) {
    return scheme.end() + 1;
  }
  return 0;
}

bool Canonicalize(std::string_view spec, std::string* output, Parsed* parsed) {
  if (ParseCanonicalSpec(spec, parsed)) {
    output->assign(spec);
    return true;
  }
  return CanonicalizeFully(spec, output, parsed);
}

bool CanonicalizeFully(std::string_view spec,
                       std::string* output,
                       Parsed* parsed) {
  return CanonicalizeCleaned(CleanInput(spec), output, parsed);
}

bool ParseCanonicalSpec(std::string_view spec, Parsed* parsed) {
  if (spec.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return false;
  }
  Parsed result;
  int default_port = 0;
  if (spec.starts_with("http://")) {
    result.scheme = Component(0, 4);
    default_port = 80;
  } else if (spec.starts_with("https://")) {
    result.scheme = Component(0, 5);
    default_port = 443;
  } else {
    return false;
  }
  const size_t host_begin = static_cast<size_t>(result.scheme.end()) + 3;
  size_t i = host_begin;
  while (i < spec.size() && HasCanonicalFlag(spec[i], kDomainChar)) {
    ++i;
  }
  if (!IsPlainDomainName(spec.substr(host_begin, i - host_begin))) {
    return false;
  }
  result.host = MakeRange(host_begin, i);
  if (i < spec.size() && spec[i] == ':') {
    const size_t port_begin = ++i;
    if (!ScanCanonicalPort(spec, default_port, &i)) {
      return false;
    }
    result.port = MakeRange(port_begin, i);
  }
  // The path of a standard URL is never empty: it begins with '/'.
  if (i == spec.size() || spec[i] != '/') {
    return false;
  }
  const size_t path_begin = i;
  if (!ScanCanonicalPath(spec, &i)) {
    return false;
  }
  result.path = MakeRange(path_begin, i);
  if (i < spec.size() && spec[i] == '?') {
    const size_t query_begin = ++i;
    while (i < spec.size() && spec[i] != '#') {
      if (!HasCanonicalFlag(spec[i], kQueryChar)) {
        return false;
      }
      ++i;
    }
    result.query = MakeRange(query_begin, i);
  }
  if (i < spec.size()) {
    // spec[i] is '#'.
    const size_t ref_begin = ++i;
    for (; i < spec.size(); ++i) {
      if (!HasCanonicalFlag(spec[i], kRefChar)) {
        return false;
      }
    }
    result.ref = MakeRange(ref_begin, i);
  }
  *parsed = result;
  return true;
}

bool ResolveRelative(std::string_view base_spec,
                     const Parsed& base_parsed,
                     std::string_view relative,
                     std::string* output,
                     Parsed* output_parsed) {
  const std::string cleaned = CleanInput(relative);
  const std::string_view base_scheme = Slice(base_spec, base_parsed.scheme);
  const SchemeInfo base_info = GetSchemeInfo(base_scheme);
  const bool hierarchical =
      base_info.kind == UrlKind::kStandard || base_info.kind == UrlKind::kFile;

  std::string_view rel = cleaned;
  const std::optional<size_t> colon = FindSchemeEnd(rel);
  if (colon && IsValidScheme(rel.substr(0, *colon))) {
    // "http:foo" and "http:/foo" against an http URL are relative; any
    // other text with a scheme is absolute.
    const std::string_view after = rel.substr(*colon + 1);
    const bool same_scheme =
        base::EqualsCaseInsensitiveASCII(rel.substr(0, *colon), base_scheme);
    const bool two_slashes =
        after.size() >= 2 && IsSlash(after[0]) && IsSlash(after[1]);
    if (!hierarchical || !same_scheme || two_slashes) {
      return CanonicalizeCleaned(rel, output, output_parsed);
    }
    rel = after;
  }

  // The base up to (not including) the component at |end|.
  auto base_up_to = [&](int end) {
    return std::string(base_spec.substr(0, static_cast<size_t>(end)));
  };
  const int base_without_ref = base_parsed.ref.is_valid()
                                   ? base_parsed.ref.begin - 1
                                   : static_cast<int>(base_spec.size());

  if (!hierarchical) {
    // Only a fragment can be resolved against an opaque URL.
    if (!rel.empty() && rel.front() == '#') {
      return CanonicalizeCleaned(
          base_up_to(base_without_ref) + std::string(rel), output,
          output_parsed);
    }
    output->clear();
    *output_parsed = Parsed();
    return false;
  }

  std::string combined;
  if (rel.empty()) {
    combined = base_up_to(base_without_ref);
  } else if (rel.size() >= 2 && IsSlash(rel[0]) && IsSlash(rel[1])) {
    // A network-path reference: only the scheme is kept.
    combined = std::string(base_scheme) + ":" + std::string(rel);
  } else if (IsSlash(rel[0])) {
    combined = base_up_to(base_parsed.path.begin) + std::string(rel);
  } else if (rel[0] == '?') {
    combined = base_up_to(base_parsed.path.end()) + std::string(rel);
  } else if (rel[0] == '#') {
    combined = base_up_to(base_without_ref) + std::string(rel);
  } else {
    // Merge: the base path up to its last slash, then the relative path.
    const std::string_view base_path = Slice(base_spec, base_parsed.path);
    const size_t last_slash = base_path.rfind('/');
    const size_t keep =
        last_slash == std::string_view::npos ? 0 : last_slash + 1;
    combined = base_up_to(base_parsed.path.begin) +
               std::string(base_path.substr(0, keep));
    if (keep == 0) {
      combined.push_back('/');
    }
    combined.append(rel);
  }
  return CanonicalizeCleaned(combined, output, output_parsed);
}

bool ReplaceComponents(std::string_view spec,
                       const Parsed& parsed,
                       const Replacements<char>& replacements,
                       std::string* output,
                       Parsed* output_parsed) {
  if (replacements.IsSchemeOverridden()) {
    // A new scheme can change how the rest of the text is read: put it in
    // front of the old text after the colon and parse again, then apply
    // the other replacements to that.
    const std::string_view new_scheme = replacements.scheme().value;
    if (!IsValidScheme(new_scheme)) {
      output->clear();
      *output_parsed = Parsed();
      return false;
    }
    const size_t after_colon =
        parsed.scheme.is_valid() ? static_cast<size_t>(parsed.scheme.end()) + 1
                                 : 0;
    const std::string respelled =
        base::ToLowerASCII(new_scheme) + ":" +
        std::string(spec.substr(std::min(after_colon, spec.size())));
    std::string reparsed;
    Parsed reparsed_parsed;
    CanonicalizeCleaned(respelled, &reparsed, &reparsed_parsed);
    Replacements<char> rest = replacements;
    rest.ClearSchemeReplacement();
    return ReplaceComponents(reparsed, reparsed_parsed, rest, output,
                             output_parsed);
  }

  Source source = SourceFromParsed(spec, parsed);
  ApplyReplacement(replacements.username(), &source.username);
  ApplyReplacement(replacements.password(), &source.password);
  ApplyReplacement(replacements.host(), &source.host);
  ApplyReplacement(replacements.port(), &source.port);
  ApplyReplacement(replacements.path(), &source.path);
  ApplyReplacement(replacements.query(), &source.query);
  ApplyReplacement(replacements.ref(), &source.ref);
  // The source views may point into |output| when the caller reuses it;
  // canonicalise into a fresh string.
  std::string result;
  Parsed result_parsed;
  const bool valid = CanonicalizeSource(source, &result, &result_parsed);
  *output = std::move(result);
  *output_parsed = result_parsed;
  return valid;
}

}  // namespace url
