/*
 * Reads Strict-Transport-Security values and remembers, per host, until when it is to be reached
 * over HTTPS. AddHSTSHeader() filters the URL, has ParseHSTSHeader() read the value, then stores
 * or deletes an entry in the shared map. ShouldUpgradeToSSL() asks GetDynamicSTSState() for the
 * host and then for its parent domains. Callers pass the current time in, so expiry depends on no
 * clock here.
 */
#include "net/http/transport_security_state.h"

#include <cstdint>

#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "url/url_canon.h"

namespace net {

namespace {

// The longest max-age kept: about two years, as other browsers cap it.
constexpr int64_t kMaxAgeCapSeconds = 86400LL * 365 * 2;

}  // namespace

// Writes the two outputs only on success, so a caller's values survive a malformed header.
bool ParseHSTSHeader(std::string_view value,
                     base::TimeDelta* max_age,
                     bool* include_subdomains) {
  bool seen_max_age = false;
  bool seen_include = false;
  int64_t seconds = 0;
  for (std::string_view directive : base::SplitStringPiece(
           value, ";", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY)) {
    const size_t equals = directive.find('=');
    const std::string name = base::ToLowerASCII(
        base::TrimWhitespaceASCII(directive.substr(0, equals), base::TRIM_ALL));
    std::string_view argument =
        equals == std::string_view::npos
            ? std::string_view()
            : base::TrimWhitespaceASCII(directive.substr(equals + 1),
                                        base::TRIM_ALL);
    // One pair of quotes is removed, so a quoted 60 reads as 60; a lone quote stays and fails the
    // digit test.
    if (argument.size() >= 2 && argument.front() == '"' &&
        argument.back() == '"') {
      argument = argument.substr(1, argument.size() - 2);
    }
    if (name == "max-age") {
      // The digit test comes before the conversion, so a failed conversion below can only mean
      // overflow: -1 and 1e3 are refused, while 99999999999999999999 becomes the cap of 63072000
      // seconds.
      if (seen_max_age || argument.empty() ||
          argument.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
      }
      // Digits only: an overlong number saturates at the cap.
      if (!base::StringToInt64(argument, &seconds) ||
          seconds > kMaxAgeCapSeconds) {
        seconds = kMaxAgeCapSeconds;
      }
      seen_max_age = true;
    } else if (name == "includesubdomains") {
      // The flag takes no argument, so even "includeSubDomains=" with nothing after it spoils the
      // whole header.
      if (seen_include || equals != std::string_view::npos) {
        return false;
      }
      seen_include = true;
    }
    // Unknown directives are ignored.
  }
  if (!seen_max_age) {
    return false;
  }
  *max_age = base::Seconds(seconds);
  *include_subdomains = seen_include;
  return true;
}

TransportSecurityState::TransportSecurityState() = default;
TransportSecurityState::~TransportSecurityState() = default;

bool TransportSecurityState::AddHSTSHeader(const GURL& url,
                                           std::string_view value,
                                           base::Time now) {
  if (!url.is_valid() || !url.SchemeIs("https") || url.host().empty() ||
      url::HostIsIPAddress(url.host())) {
    return false;
  }
  base::TimeDelta max_age;
  bool include_subdomains = false;
  if (!ParseHSTSHeader(value, &max_age, &include_subdomains)) {
    return false;
  }
  // A zero age counts as handled even when the host had no entry to delete.
  if (max_age.is_zero()) {
    DeleteDynamicDataForHost(url.host());
    return true;
  }
  AddHSTS(url.host(), now + max_age, include_subdomains, now);
  return true;
}

void TransportSecurityState::AddHSTS(std::string_view host,
                                     base::Time expiry,
                                     bool include_subdomains,
                                     base::Time now) {
  // Replaces the whole entry, so a newer header without includeSubDomains ends the cover of
  // subdomains.
  entries_[std::string(host)] = STSState{now, expiry, include_subdomains};
}

std::optional<TransportSecurityState::STSState>
TransportSecurityState::GetDynamicSTSState(std::string_view host,
                                           base::Time now) const {
  const auto it = entries_.find(host);
  // An entry whose expiry equals `now` has already lapsed. It is hidden here, not erased.
  if (it == entries_.end() || it->second.expiry <= now) {
    return std::nullopt;
  }
  return it->second;
}

bool TransportSecurityState::ShouldUpgradeToSSL(std::string_view host,
                                                base::Time now) const {
  if (GetDynamicSTSState(host, now)) {
    return true;
  }
  // For a.b.example.com the parents tried are b.example.com, example.com and com; an entry without
  // subdomain cover does not stop the walk.
  for (size_t dot = host.find('.'); dot != std::string_view::npos;
       dot = host.find('.', dot + 1)) {
    std::optional<STSState> parent =
        GetDynamicSTSState(host.substr(dot + 1), now);
    if (parent && parent->include_subdomains) {
      return true;
    }
  }
  return false;
}

bool TransportSecurityState::DeleteDynamicDataForHost(std::string_view host) {
  const auto it = entries_.find(host);
  if (it == entries_.end()) {
    return false;
  }
  entries_.erase(it);
  return true;
}

}  // namespace net
