#include "net/base/registry_controlled_domains/registry_controlled_domain.h"

#include <libpsl.h>

#include "base/logging.h"
#include "url/gurl.h"

namespace net::registry_controlled_domains {
namespace {

constexpr char kSystemListPath[] =
    "/usr/share/publicsuffix/public_suffix_list.dafsa";

// The list is loaded once and kept for the life of the process.
const psl_ctx_t* SuffixList() {
  static const psl_ctx_t* const list = [] {
    psl_ctx_t* loaded = psl_load_file(kSystemListPath);
    if (loaded) {
      return static_cast<const psl_ctx_t*>(loaded);
    }
    LOG(WARNING) << "net: cannot read " << kSystemListPath
                 << "; using the built-in public suffix list";
    return psl_builtin();
  }();
  return list;
}

bool IsSuffix(std::string_view suffix, PrivateRegistryFilter filter) {
  int type =
      filter == INCLUDE_PRIVATE_REGISTRIES ? PSL_TYPE_ANY : PSL_TYPE_ICANN;
  std::string text(suffix);
  // Without the implicit "*" rule an unknown top-level label is no suffix.
  return psl_is_public_suffix2(SuffixList(), text.c_str(),
                               type | PSL_TYPE_NO_STAR_RULE) != 0;
}

}  // namespace

std::string GetDomainAndRegistry(const GURL& gurl,
                                 PrivateRegistryFilter filter) {
  if (!gurl.is_valid() || !gurl.has_host() || gurl.HostIsIPAddress()) {
    return std::string();
  }
  return GetDomainAndRegistry(gurl.host_piece(), filter);
}

std::string GetDomainAndRegistry(std::string_view host,
                                 PrivateRegistryFilter filter) {
  if (!SuffixList()) {
    return std::string();
  }
  while (!host.empty() && host.back() == '.') {
    host.remove_suffix(1);
  }
  if (host.empty() || host.front() == '.' || host.front() == '[') {
    return std::string();
  }
  // Walk the suffixes from the longest; the first that is a public suffix
  // is the host's registry.
  size_t label_start = 0;
  size_t previous_label_start = std::string_view::npos;
  while (true) {
    std::string_view suffix = host.substr(label_start);
    if (IsSuffix(suffix, filter)) {
      if (previous_label_start == std::string_view::npos) {
        return std::string();  // the host is a registry itself
      }
      return std::string(host.substr(previous_label_start));
    }
    size_t dot = host.find('.', label_start);
    if (dot == std::string_view::npos) {
      return std::string();  // unknown registry
    }
    previous_label_start = label_start;
    label_start = dot + 1;
  }
}

bool SameDomainOrHost(const GURL& a,
                      const GURL& b,
                      PrivateRegistryFilter filter) {
  const std::string domain_a = GetDomainAndRegistry(a, filter);
  const std::string domain_b = GetDomainAndRegistry(b, filter);
  if (!domain_a.empty() || !domain_b.empty()) {
    return domain_a == domain_b;
  }
  return !a.host().empty() && a.host() == b.host();
}

}  // namespace net::registry_controlled_domains
