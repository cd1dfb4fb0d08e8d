#include "url/gurl.h"

#include <ostream>
#include <utility>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "url/url_util.h"

GURL::GURL() = default;
GURL::GURL(const GURL& other) = default;
GURL::GURL(GURL&& other) noexcept
    : spec_(std::move(other.spec_)),
      is_valid_(other.is_valid_),
      parsed_(other.parsed_) {
  other.spec_.clear();
  other.is_valid_ = false;
  other.parsed_ = url::Parsed();
}
GURL& GURL::operator=(const GURL& other) = default;
GURL& GURL::operator=(GURL&& other) noexcept {
  if (this != &other) {
    spec_ = std::move(other.spec_);
    is_valid_ = other.is_valid_;
    parsed_ = other.parsed_;
    other.spec_.clear();
    other.is_valid_ = false;
    other.parsed_ = url::Parsed();
  }
  return *this;
}
GURL::~GURL() = default;

GURL::GURL(std::string_view url_string) {
  is_valid_ = url::Canonicalize(url_string, &spec_, &parsed_);
}

GURL::GURL(std::u16string_view url_string)
    : GURL(std::string_view(base::UTF16ToUTF8(url_string))) {}

GURL::GURL(std::string canonical_spec, const url::Parsed& parsed, bool is_valid)
    : spec_(std::move(canonical_spec)), is_valid_(is_valid), parsed_(parsed) {}

const GURL& GURL::EmptyGURL() {
  static const GURL* empty = new GURL();
  return *empty;
}

const std::string& GURL::spec() const {
  if (is_valid_ || spec_.empty()) {
    return spec_;
  }
  LOG(ERROR) << "spec() of the invalid URL " << spec_;
  static const std::string* empty = new std::string();
  return *empty;
}

GURL GURL::Resolve(std::string_view relative) const {
  if (!is_valid_) {
    return GURL();
  }
  std::string output;
  url::Parsed parsed;
  const bool valid =
      url::ResolveRelative(spec_, parsed_, relative, &output, &parsed);
  return GURL(std::move(output), parsed, valid);
}

GURL GURL::Resolve(std::u16string_view relative) const {
  return Resolve(std::string_view(base::UTF16ToUTF8(relative)));
}

GURL GURL::ReplaceComponents(const Replacements& replacements) const {
  if (!is_valid_) {
    return GURL();
  }
  std::string output;
  url::Parsed parsed;
  const bool valid =
      url::ReplaceComponents(spec_, parsed_, replacements, &output, &parsed);
  return GURL(std::move(output), parsed, valid);
}

GURL GURL::GetWithoutRef() const {
  if (!has_ref()) {
    return *this;
  }
  Replacements replacements;
  replacements.ClearRef();
  return ReplaceComponents(replacements);
}

GURL GURL::DeprecatedGetOriginAsURL() const {
  if (!is_valid_ || !IsStandard()) {
    return GURL();
  }
  Replacements replacements;
  replacements.ClearUsername();
  replacements.ClearPassword();
  replacements.ClearPath();
  replacements.ClearQuery();
  replacements.ClearRef();
  return ReplaceComponents(replacements);
}

bool GURL::IsStandard() const {
  return url::IsStandard(scheme_piece());
}

bool GURL::SchemeIs(std::string_view lower_ascii_scheme) const {
  DCHECK(base::ToLowerASCII(lower_ascii_scheme) == lower_ascii_scheme)
      << "SchemeIs takes a lower-case scheme";
  return scheme_piece() == lower_ascii_scheme;
}

bool GURL::SchemeIsHTTPOrHTTPS() const {
  return SchemeIs(url::kHttpScheme) || SchemeIs(url::kHttpsScheme);
}

bool GURL::SchemeIsCryptographic() const {
  return SchemeIs(url::kHttpsScheme) || SchemeIs(url::kWssScheme);
}

bool GURL::IsAboutBlank() const {
  return SchemeIs(url::kAboutScheme) && path_piece() == url::kAboutBlankPath;
}

bool GURL::IsAboutSrcdoc() const {
  return SchemeIs(url::kAboutScheme) && path_piece() == url::kAboutSrcdocPath;
}

std::string GURL::HostNoBrackets() const {
  return std::string(HostNoBracketsPiece());
}

std::string_view GURL::HostNoBracketsPiece() const {
  std::string_view host = host_piece();
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  return host;
}

bool GURL::HostIsIPAddress() const {
  return is_valid_ && url::HostIsIPAddress(host_piece());
}

int GURL::IntPort() const {
  if (!has_port()) {
    return url::PORT_UNSPECIFIED;
  }
  int port = 0;
  if (!base::StringToInt(port_piece(), &port) || port < 0 || port > 65535) {
    return url::PORT_INVALID;
  }
  return port;
}

int GURL::EffectivePort() const {
  const int port = IntPort();
  if (port == url::PORT_UNSPECIFIED && IsStandard()) {
    return url::DefaultPortForScheme(scheme_piece());
  }
  return port;
}

std::string_view GURL::GetContentPiece() const {
  if (!is_valid_) {
    return std::string_view();
  }
  url::Component content = parsed_.GetContent();
  if (!SchemeIs(url::kJavaScriptScheme) && parsed_.ref.is_valid()) {
    content.len -= parsed_.ref.len + 1;
  }
  return Piece(content);
}

std::string_view GURL::Piece(const url::Component& component) const {
  if (component.len <= 0) {
    return std::string_view();
  }
  return std::string_view(spec_).substr(static_cast<size_t>(component.begin),
                                        static_cast<size_t>(component.len));
}

std::ostream& operator<<(std::ostream& out, const GURL& url) {
  return out << url.possibly_invalid_spec();
}
