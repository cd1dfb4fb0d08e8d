// What an extension may do: API permissions by name and host patterns,
// both those it reaches directly (explicit hosts) and those its content
// scripts run on (scriptable hosts). A value type; stored in the
// extension's preferences as a dictionary.
#ifndef EXTENSIONS_COMMON_PERMISSIONS_PERMISSION_SET_H_
#define EXTENSIONS_COMMON_PERMISSIONS_PERMISSION_SET_H_

#include <optional>
#include <set>
#include <string>

#include "base/values.h"
#include "extensions/common/url_pattern.h"

namespace extensions {

using APIPermissionSet = std::set<std::string>;

class PermissionSet {
 public:
  PermissionSet();
  PermissionSet(APIPermissionSet apis,
                URLPatternSet explicit_hosts,
                URLPatternSet scriptable_hosts);
  PermissionSet(const PermissionSet&);
  PermissionSet& operator=(const PermissionSet&);
  ~PermissionSet();

  // What is in `set1` and not in `set2`.
  static PermissionSet CreateDifference(const PermissionSet& set1,
                                        const PermissionSet& set2);
  static PermissionSet CreateUnion(const PermissionSet& set1,
                                   const PermissionSet& set2);
  // The detailed intersection: the APIs in both, and for each pair of host
  // patterns the narrower one when one contains the other.
  static PermissionSet CreateIntersection(const PermissionSet& set1,
                                          const PermissionSet& set2);

  const APIPermissionSet& apis() const { return apis_; }
  const URLPatternSet& explicit_hosts() const { return explicit_hosts_; }
  const URLPatternSet& scriptable_hosts() const { return scriptable_hosts_; }
  // Explicit then scriptable hosts, each pattern once.
  const URLPatternSet& effective_hosts() const { return effective_hosts_; }

  bool IsEmpty() const;
  // Whether its hosts reach every http and https site; APIs do not count.
  bool HasEffectiveAccessToAllHosts() const;
  bool operator==(const PermissionSet& other) const;

  // {"api": [...], "explicit_host": [...], "scriptable_host": [...]}.
  base::Value::Dict ToDict() const;
  // Entries that are not texts or not patterns are skipped.
  static PermissionSet FromDict(const base::Value::Dict& dict);

 private:
  void InitEffectiveHosts();

  APIPermissionSet apis_;
  URLPatternSet explicit_hosts_;
  URLPatternSet scriptable_hosts_;
  URLPatternSet effective_hosts_;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_PERMISSIONS_PERMISSION_SET_H_
