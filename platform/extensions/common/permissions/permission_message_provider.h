// Turns permission sets into the warnings the user reads: each API
// permission and kind of host access has an ID, and IDs map to messages.
#ifndef EXTENSIONS_COMMON_PERMISSIONS_PERMISSION_MESSAGE_PROVIDER_H_
#define EXTENSIONS_COMMON_PERMISSIONS_PERMISSION_MESSAGE_PROVIDER_H_

#include <set>
#include <string>
#include <vector>

#include "extensions/common/extension.h"
#include "extensions/common/permissions/permission_set.h"

namespace extensions {

// The IDs of the API permissions and host accesses that have messages.
namespace APIPermissionID {
enum ID : int {
  kBookmark = 19,
  kDebugger = 41,
  kDeclarativeWebRequest = 44,
  kHistory = 82,
  kNativeMessaging = 105,
  kSessions = 128,
  kTab = 139,
  kTopSites = 143,
  kWebRequest = 158,
  // Read access to a list of hosts.
  kHostReadOnly = 177,
  // Read and change one host.
  kHostReadWrite = 178,
  // Read and change every host.
  kHostsAll = 179,
  // Read and change a list of hosts.
  kHostsList = 180,
};
}  // namespace APIPermissionID

using PermissionIDSet = std::set<int>;

struct PermissionMessage {
  PermissionMessage(std::u16string message, PermissionIDSet ids);
  PermissionMessage(const PermissionMessage&);
  PermissionMessage& operator=(const PermissionMessage&);
  ~PermissionMessage();

  std::u16string message;
  PermissionIDSet ids;
};

using PermissionMessages = std::vector<PermissionMessage>;

class PermissionMessageProvider {
 public:
  static const PermissionMessageProvider* Get();

  // The IDs of what `permissions` allows an extension of `type`.
  PermissionIDSet GetAllPermissionIDs(const PermissionSet& permissions,
                                      Extension::Type type) const;
  // One message per group of IDs, in ID order; IDs without a message give
  // none.
  PermissionMessages GetPermissionMessages(const PermissionIDSet& ids) const;
};

}  // namespace extensions

#endif  // EXTENSIONS_COMMON_PERMISSIONS_PERMISSION_MESSAGE_PROVIDER_H_
