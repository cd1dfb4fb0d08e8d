/*
 * Works in two steps: a permission set becomes a set of integer IDs, and those IDs become the
 * texts the user reads. Two constant tables drive it, one from API name to ID and one from ID to
 * text, while the host IDs are worked out in code from the patterns. The provider holds no data of
 * its own, so a single shared instance is enough.
 */
#include "extensions/common/permissions/permission_message_provider.h"

#include <string_view>
#include <utility>

#include "base/no_destructor.h"

namespace extensions {

namespace {

struct NamedId {
  std::string_view name;
  int id;
};

// An API name without a row here gets no ID. A new ID needs a row in kMessages too, or it is
// dropped when the messages are made.
constexpr NamedId kApiIds[] = {
    {"bookmarks", APIPermissionID::kBookmark},
    {"debugger", APIPermissionID::kDebugger},
    {"declarativeWebRequest", APIPermissionID::kDeclarativeWebRequest},
    {"history", APIPermissionID::kHistory},
    {"nativeMessaging", APIPermissionID::kNativeMessaging},
    {"sessions", APIPermissionID::kSessions},
    {"tabs", APIPermissionID::kTab},
    {"topSites", APIPermissionID::kTopSites},
    {"webRequest", APIPermissionID::kWebRequest},
};

struct IdMessage {
  int id;
  const char16_t* message;
};

// kHostReadWrite has no row, as GetPermissionMessages supplies its text itself. The order of rows
// has no effect, but a second row for an ID would add a second message.
constexpr IdMessage kMessages[] = {
    {APIPermissionID::kBookmark, u"Read and change your bookmarks"},
    {APIPermissionID::kDebugger, u"Access the page debugger backend"},
    {APIPermissionID::kDeclarativeWebRequest, u"Block content on any page"},
    {APIPermissionID::kHistory,
     u"Read and change your browsing history on all your signed-in devices"},
    {APIPermissionID::kNativeMessaging,
     u"Communicate with cooperating native applications"},
    {APIPermissionID::kSessions, u"Read your recently closed tabs"},
    {APIPermissionID::kTab, u"Read your browsing history"},
    {APIPermissionID::kTopSites,
     u"Read a list of your most frequently visited websites"},
    {APIPermissionID::kWebRequest, u"Observe and change your network traffic"},
    {APIPermissionID::kHostReadOnly, u"Read your data on a number of websites"},
    {APIPermissionID::kHostsAll,
     u"Read and change all your data on all websites"},
    {APIPermissionID::kHostsList,
     u"Read and change your data on a number of websites"},
};

}  // namespace

PermissionMessage::PermissionMessage(std::u16string message,
                                     PermissionIDSet ids)
    : message(std::move(message)), ids(std::move(ids)) {}
PermissionMessage::PermissionMessage(const PermissionMessage&) = default;
PermissionMessage& PermissionMessage::operator=(const PermissionMessage&) =
    default;
PermissionMessage::~PermissionMessage() = default;

// static
const PermissionMessageProvider* PermissionMessageProvider::Get() {
  // Built on the first call and never destroyed, so the pointer stays good through shutdown.
  static const base::NoDestructor<PermissionMessageProvider> provider;
  return provider.get();
}

PermissionIDSet PermissionMessageProvider::GetAllPermissionIDs(
    const PermissionSet& permissions,
    Extension::Type type) const {
  PermissionIDSet ids;
  for (const NamedId& api : kApiIds) {
    if (permissions.apis().count(std::string(api.name))) {
      ids.insert(api.id);
    }
  }
  // Themes reach no sites.
  if (type == Extension::TYPE_THEME) {
    return ids;
  }
  if (permissions.HasEffectiveAccessToAllHosts()) {
    // Returning here keeps the host IDs exclusive: the result holds at most one of kHostsAll,
    // kHostsList and kHostReadWrite.
    ids.insert(APIPermissionID::kHostsAll);
    return ids;
  }
  std::set<std::string> hosts;
  for (const URLPattern& pattern : permissions.effective_hosts().patterns()) {
    if (!pattern.host().empty()) {
      hosts.insert(pattern.host());
    }
  }
  if (hosts.size() == 1) {
    ids.insert(APIPermissionID::kHostReadWrite);
  } else if (hosts.size() > 1) {
    ids.insert(APIPermissionID::kHostsList);
  }
  return ids;
}

PermissionMessages PermissionMessageProvider::GetPermissionMessages(
    const PermissionIDSet& ids) const {
  PermissionMessages messages;
  // The set iterates in ascending order, so {139, 19} gives the bookmarks message (19) before the
  // tabs one (139).
  for (int id : ids) {
    if (id == APIPermissionID::kHostReadWrite) {
      messages.emplace_back(u"Read and change your data on one website",
                            PermissionIDSet{id});
      continue;
    }
    for (const IdMessage& known : kMessages) {
      if (known.id == id) {
        messages.emplace_back(known.message, PermissionIDSet{id});
      }
    }
  }
  return messages;
}

}  // namespace extensions
