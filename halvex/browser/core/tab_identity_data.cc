/*
 * Keeps small text records and a mark on a tab's web contents as user data and mirrors changes
 * into the session files. A setter replaces the record in memory, then appends the value to the
 * session when the tab has a service and valid ids. BuildTabSessionData gathers the records into a
 * map, and ApplyTabSessionData turns such a map back into records on a restored tab without
 * writing. Reads come from the record alone, never from the session files.
 */
#include "halvex/browser/core/tab_identity_data.h"

#include "base/logging.h"
#include "base/uuid.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "components/sessions/content/session_tab_helper.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_user_data.h"

namespace halvex {

namespace {

// A text record attached to a tab; |Tag| gives each kind its own key.
template <typename Tag>
class TabTextRecord : public content::WebContentsUserData<TabTextRecord<Tag>> {
 public:
  // The reference points into the record, so it ends when the record is replaced or removed.
  const std::string& value() const { return value_; }

 private:
  // WebContentsUserData creates the object itself, so it needs access to the private constructor.
  friend class content::WebContentsUserData<TabTextRecord<Tag>>;
  TabTextRecord(content::WebContents* contents, std::string value)
      : content::WebContentsUserData<TabTextRecord<Tag>>(*contents),
        value_(std::move(value)) {}

  // Const: a new value means a new record, which is what ReplaceRecord makes.
  const std::string value_;

 public:
  // The address of this member, not its value, is the key in the tab's user data. Each
  // instantiation has its own member, so the three kinds do not collide.
  static const int kUserDataKey;
};

template <typename Tag>
const int TabTextRecord<Tag>::kUserDataKey = 0;

// Declared only to make the record types distinct; they need no definition.
struct EntryIdTag;
struct SpaceIdTag;
struct UidTag;
using TabEntryIdRecord = TabTextRecord<EntryIdTag>;
using TabSpaceIdRecord = TabTextRecord<SpaceIdTag>;
using TabUidRecord = TabTextRecord<UidTag>;

// The Temporary Box mark: present or absent.
class TabBoxMark : public content::WebContentsUserData<TabBoxMark> {
 private:
  friend class content::WebContentsUserData<TabBoxMark>;
  explicit TabBoxMark(content::WebContents* contents)
      : content::WebContentsUserData<TabBoxMark>(*contents) {}

 public:
  static const int kUserDataKey;
};

const int TabBoxMark::kUserDataKey = 0;

// Replaces the record of kind |Record| by one holding |value|.
template <typename Record>
void ReplaceRecord(content::WebContents* contents, std::string value) {
  // CreateForWebContents does nothing when a record of that kind exists, so without this removal
  // the old value would stay.
  contents->RemoveUserData(Record::UserDataKey());
  Record::CreateForWebContents(contents, std::move(value));
}

template <typename Record>
const std::string* FindRecord(content::WebContents* contents) {
  const Record* record = Record::FromWebContents(contents);
  return record ? &record->value() : nullptr;
}

template <typename Record>
std::optional<std::string> ReadRecord(content::WebContents* contents) {
  const std::string* value = FindRecord<Record>(contents);
  // Copies the text, so the result outlives the record. Only a missing record gives no value; an
  // empty text is returned as a value.
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

// The platform's session operations, as the records use them.
SessionService* SessionServiceForProfile(Profile* profile) {
  // Looks up an existing service and does not start one just to store a record.
  return SessionServiceFactory::GetForProfileIfExisting(profile);
}

SessionID SessionIdForTab(content::WebContents* contents) {
  return sessions::SessionTabHelper::IdForTab(contents);
}

SessionID SessionWindowIdForTab(content::WebContents* contents) {
  return sessions::SessionTabHelper::IdForWindowContainingTab(contents);
}

void SessionServiceAddTabExtraData(SessionService* service,
                                   SessionID window_id,
                                   SessionID tab_id,
                                   const std::string& key,
                                   const std::string& value) {
  service->AddTabExtraData(window_id, tab_id, key, value);
}

// Mirrors one record into the session files at once. Without a session
// service (off the record) or session ids, the next rewrite of the tab's
// commands carries it instead.
void WriteSessionValue(content::WebContents* contents,
                       const char* key,
                       const std::string& value) {
  SessionService* service = SessionServiceForProfile(
      Profile::FromBrowserContext(contents->GetBrowserContext()));
  if (!service) {
    return;
  }
  const SessionID window_id = SessionWindowIdForTab(contents);
  const SessionID tab_id = SessionIdForTab(contents);
  // An invalid session id is negative, as for the window of a tab that is in no window. Both ids
  // are needed to address the command.
  if (window_id.id() <= 0 || tab_id.id() <= 0) {
    return;
  }
  SessionServiceAddTabExtraData(service, window_id, tab_id, key, value);
}

// The legacy form of a key: "norvik" and the key from its first "." on.
std::string LegacyKey(std::string_view key) {
  const size_t dot = key.find('.');
  // The empty result tells FindTabSessionValue that the key has no legacy form.
  if (dot == std::string_view::npos) {
    return std::string();
  }
  // For "halvex.entry_id" the dot is at 6, the rest is ".entry_id" and the result is
  // "norvik.entry_id".
  return "norvik" + std::string(key.substr(dot));
}

// Attaches a record of kind |Record| from |data| when the tab has none and
// the saved value is not empty.
template <typename Record>
void ApplyTextRecord(content::WebContents* contents,
                     const TabSessionData& data,
                     const char* key) {
  const std::string* value = FindTabSessionValue(data, key);
  // An empty saved value is how a cleared id was written, so it must not come back as a record. A
  // record the tab already has wins over the saved one.
  if (value && !value->empty() && !Record::FromWebContents(contents)) {
    Record::CreateForWebContents(contents, *value);
  }
}

}  // namespace

std::optional<std::string> GetTabEntryId(content::WebContents* contents) {
  CHECK(contents);
  return ReadRecord<TabEntryIdRecord>(contents);
}

void SetTabEntryId(content::WebContents* contents,
                   const std::string& entry_id) {
  CHECK(contents);
  ReplaceRecord<TabEntryIdRecord>(contents, entry_id);
  WriteSessionValue(contents, kTabEntryIdKey, entry_id);
}

void ClearTabEntryId(content::WebContents* contents) {
  CHECK(contents);
  contents->RemoveUserData(TabEntryIdRecord::UserDataKey());
  // Session commands are appended, so an earlier id is not erased but overruled by this empty
  // text. SetTabEntryId with an empty id writes the same text, so after a restore from it both
  // cases read as no entry id.
  WriteSessionValue(contents, kTabEntryIdKey, std::string());
}

std::optional<std::string> GetTabSpaceId(content::WebContents* contents) {
  CHECK(contents);
  return ReadRecord<TabSpaceIdRecord>(contents);
}

const std::string* FindTabEntryId(content::WebContents* contents) {
  CHECK(contents);
  return FindRecord<TabEntryIdRecord>(contents);
}

const std::string* FindTabSpaceId(content::WebContents* contents) {
  CHECK(contents);
  return FindRecord<TabSpaceIdRecord>(contents);
}

void SetTabSpaceId(content::WebContents* contents,
                   const std::string& space_id) {
  CHECK(contents);
  ReplaceRecord<TabSpaceIdRecord>(contents, space_id);
  WriteSessionValue(contents, kTabSpaceIdKey, space_id);
}

std::string GetTabUid(content::WebContents* contents) {
  CHECK(contents);
  // After the first call the record answers, so the uid stays the same until CreateTabUid is
  // called again.
  if (const TabUidRecord* record = TabUidRecord::FromWebContents(contents)) {
    return record->value();
  }
  return CreateTabUid(contents);
}

std::string CreateTabUid(content::WebContents* contents) {
  CHECK(contents);
  // The first group of a new random UUID and its second group: 48 random
  // bits.
  const std::string uuid = base::Uuid::GenerateRandomV4().AsLowercaseString();
  // The text form is 8-4-4-4-12 digits: characters 0 to 7, a hyphen at 8, then 9 to 12.
  // "01234567-89ab-..." gives "tb_0123456789ab", 15 characters. The third group is left out
  // because it starts with the fixed version digit.
  const std::string uid = "tb_" + uuid.substr(0, 8) + uuid.substr(9, 4);
  ReplaceRecord<TabUidRecord>(contents, uid);
  WriteSessionValue(contents, kTabUidKey, uid);
  return uid;
}

bool IsTabInBox(content::WebContents* contents) {
  return contents && TabBoxMark::FromWebContents(contents);
}

void SetTabInBox(content::WebContents* contents, bool in_box) {
  // Leaves early when the state already matches, so repeated calls append no further commands to
  // the session.
  if (!contents || IsTabInBox(contents) == in_box) {
    return;
  }
  if (in_box) {
    TabBoxMark::CreateForWebContents(contents);
    WriteSessionValue(contents, kTabBoxKey, "1");
  } else {
    contents->RemoveUserData(TabBoxMark::UserDataKey());
    // The empty text also overrules a saved "norvik.box" of "1", because FindTabSessionValue takes
    // the current key first, even when its value is empty.
    WriteSessionValue(contents, kTabBoxKey, std::string());
  }
}

TabSessionData BuildTabSessionData(content::WebContents* contents) {
  CHECK(contents);
  TabSessionData data;
  if (std::optional<std::string> entry_id = GetTabEntryId(contents)) {
    data[kTabEntryIdKey] = *entry_id;
  }
  if (std::optional<std::string> space_id = GetTabSpaceId(contents)) {
    data[kTabSpaceIdKey] = *space_id;
  }
  // Reads the record directly: GetTabUid would make a uid and write it to the session while the
  // data is only being collected.
  if (std::optional<std::string> uid = ReadRecord<TabUidRecord>(contents)) {
    data[kTabUidKey] = *uid;
  }
  if (IsTabInBox(contents)) {
    data.emplace(kTabBoxKey, "1");
  }
  return data;
}

void ApplyTabSessionData(content::WebContents* contents,
                         const TabSessionData& data) {
  CHECK(contents);
  // Records are created directly here and not through the setters, which would write the values
  // back to the session.
  ApplyTextRecord<TabEntryIdRecord>(contents, data, kTabEntryIdKey);
  ApplyTextRecord<TabSpaceIdRecord>(contents, data, kTabSpaceIdKey);
  ApplyTextRecord<TabUidRecord>(contents, data, kTabUidKey);
  const std::string* box = FindTabSessionValue(data, kTabBoxKey);
  // Only the exact text "1" sets the mark; "true" or an empty text does not, and neither removes a
  // mark already set.
  if (box && *box == "1" && !IsTabInBox(contents)) {
    TabBoxMark::CreateForWebContents(contents);
  }
}

const std::string* FindTabSessionValue(const TabSessionData& data,
                                       std::string_view key) {
  // The map compares std::string keys and has no lookup by view, hence the copy. The returned
  // pointer points into `data` and lives no longer than that entry.
  auto it = data.find(std::string(key));
  if (it != data.end()) {
    return &it->second;
  }
  const std::string legacy = LegacyKey(key);
  if (legacy.empty()) {
    return nullptr;
  }
  it = data.find(legacy);
  return it == data.end() ? nullptr : &it->second;
}

}  // namespace halvex
