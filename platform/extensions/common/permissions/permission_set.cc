/*
 * Builds permission sets and combines them as values: the set operations return a new
 * PermissionSet and leave their inputs alone. API names, explicit hosts and scriptable hosts are
 * handled as three separate parts, and the three-part constructor derives the effective hosts from
 * the last two. The set operations and FromDict all end in that constructor, so the derived set
 * stays in step without being passed along or stored.
 */
#include "extensions/common/permissions/permission_set.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace extensions {

namespace {

URLPatternSet HostDifference(const URLPatternSet& set1,
                             const URLPatternSet& set2) {
  URLPatternSet result;
  for (const URLPattern& pattern : set1.patterns()) {
    if (!set2.Contains(pattern)) {
      result.Add(pattern);
    }
  }
  return result;
}

URLPatternSet HostUnion(const URLPatternSet& set1, const URLPatternSet& set2) {
  URLPatternSet result = set1;
  result.AddAll(set2);
  return result;
}

URLPatternSet HostIntersection(const URLPatternSet& set1,
                               const URLPatternSet& set2) {
  URLPatternSet result;
  for (const URLPattern& mine : set1.patterns()) {
    for (const URLPattern& theirs : set2.patterns()) {
      if (mine.Contains(theirs)) {
        result.Add(theirs);
      } else if (theirs.Contains(mine)) {
        result.Add(mine);
      }
    }
  }
  return result;
}

base::Value::List PatternTexts(const URLPatternSet& set) {
  base::Value::List list;
  for (const URLPattern& pattern : set.patterns()) {
    list.Append(pattern.text());
  }
  return list;
}

// A null list, which FindList gives for a missing key or a value of another type, reads as an
// empty set.
URLPatternSet PatternsOf(const base::Value::List* list) {
  URLPatternSet set;
  if (!list) {
    return set;
  }
  for (const base::Value& item : *list) {
    URLPattern pattern;
    if (item.is_string() && URLPattern::Parse(item.GetString(), &pattern)) {
      set.Add(pattern);
    }
  }
  return set;
}

}  // namespace

PermissionSet::PermissionSet() = default;

PermissionSet::PermissionSet(APIPermissionSet apis,
                             URLPatternSet explicit_hosts,
                             URLPatternSet scriptable_hosts)
    : apis_(std::move(apis)),
      explicit_hosts_(std::move(explicit_hosts)),
      scriptable_hosts_(std::move(scriptable_hosts)) {
  // Has to work from the members, as the parameters have been moved from by now.
  InitEffectiveHosts();
}

PermissionSet::PermissionSet(const PermissionSet&) = default;
PermissionSet& PermissionSet::operator=(const PermissionSet&) = default;
PermissionSet::~PermissionSet() = default;

void PermissionSet::InitEffectiveHosts() {
  effective_hosts_ = HostUnion(explicit_hosts_, scriptable_hosts_);
}

// static
PermissionSet PermissionSet::CreateDifference(const PermissionSet& set1,
                                              const PermissionSet& set2) {
  APIPermissionSet apis;
  // Needs both ranges sorted the same way, which two sets of one std::set type are.
  std::set_difference(set1.apis_.begin(), set1.apis_.end(), set2.apis_.begin(),
                      set2.apis_.end(), std::inserter(apis, apis.end()));
  // Each kind of host is compared only with its own kind, so a host explicit in `set1` and only
  // scriptable in `set2` stays in the result.
  return PermissionSet(
      std::move(apis),
      HostDifference(set1.explicit_hosts_, set2.explicit_hosts_),
      HostDifference(set1.scriptable_hosts_, set2.scriptable_hosts_));
}

// static
PermissionSet PermissionSet::CreateUnion(const PermissionSet& set1,
                                         const PermissionSet& set2) {
  APIPermissionSet apis = set1.apis_;
  apis.insert(set2.apis_.begin(), set2.apis_.end());
  return PermissionSet(
      std::move(apis), HostUnion(set1.explicit_hosts_, set2.explicit_hosts_),
      HostUnion(set1.scriptable_hosts_, set2.scriptable_hosts_));
}

// static
PermissionSet PermissionSet::CreateIntersection(const PermissionSet& set1,
                                                const PermissionSet& set2) {
  APIPermissionSet apis;
  std::set_intersection(set1.apis_.begin(), set1.apis_.end(),
                        set2.apis_.begin(), set2.apis_.end(),
                        std::inserter(apis, apis.end()));
  return PermissionSet(
      std::move(apis),
      HostIntersection(set1.explicit_hosts_, set2.explicit_hosts_),
      HostIntersection(set1.scriptable_hosts_, set2.scriptable_hosts_));
}

bool PermissionSet::IsEmpty() const {
  // The effective hosts are the union of both kinds, so one test covers the two.
  return apis_.empty() && effective_hosts_.is_empty();
}

bool PermissionSet::HasEffectiveAccessToAllHosts() const {
  return std::any_of(effective_hosts_.patterns().begin(),
                     effective_hosts_.patterns().end(),
                     [](const URLPattern& p) { return p.MatchesAllHosts(); });
}

bool PermissionSet::operator==(const PermissionSet& other) const {
  // The effective hosts follow from the other two and need no comparison.
  return apis_ == other.apis_ && explicit_hosts_ == other.explicit_hosts_ &&
         scriptable_hosts_ == other.scriptable_hosts_;
}

base::Value::Dict PermissionSet::ToDict() const {
  base::Value::List apis;
  for (const std::string& api : apis_) {
    apis.Append(api);
  }
  base::Value::Dict dict;
  // The effective hosts are not written, as FromDict rebuilds them. The three keys must stay the
  // same as those FromDict reads.
  dict.Set("api", std::move(apis));
  dict.Set("explicit_host", PatternTexts(explicit_hosts_));
  dict.Set("scriptable_host", PatternTexts(scriptable_hosts_));
  return dict;
}

// static
PermissionSet PermissionSet::FromDict(const base::Value::Dict& dict) {
  APIPermissionSet apis;
  if (const base::Value::List* list = dict.FindList("api")) {
    for (const base::Value& item : *list) {
      if (item.is_string()) {
        apis.insert(item.GetString());
      }
    }
  }
  return PermissionSet(std::move(apis),
                       PatternsOf(dict.FindList("explicit_host")),
                       PatternsOf(dict.FindList("scriptable_host")));
}

}  // namespace extensions
