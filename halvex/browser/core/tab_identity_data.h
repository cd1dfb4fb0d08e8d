// The four records that tie a tab to Halvex: the library entry it was
// opened from, its space, its stable tab id and the mark of a Temporary
// Box tab. They live on the tab's web contents, go with it between
// windows, and are mirrored into the session files as the tab's extra
// data under the keys below (the product's former name wrote "norvik."
// keys, which restore still reads).
#ifndef HALVEX_BROWSER_CORE_TAB_IDENTITY_DATA_H_
#define HALVEX_BROWSER_CORE_TAB_IDENTITY_DATA_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace content {
class WebContents;
}

namespace halvex {

inline constexpr char kTabEntryIdKey[] = "halvex.entry_id";
inline constexpr char kTabSpaceIdKey[] = "halvex.space_id";
inline constexpr char kTabUidKey[] = "halvex.tab_uid";
inline constexpr char kTabBoxKey[] = "halvex.box";

using TabSessionData = std::map<std::string, std::string>;

// The entry id; no value when the tab has none (an empty id is a value).
std::optional<std::string> GetTabEntryId(content::WebContents* contents);
// Sets the entry id (also an empty one) and writes it to the session.
void SetTabEntryId(content::WebContents* contents, const std::string& entry_id);
// Removes the entry id and writes the empty text to the session.
void ClearTabEntryId(content::WebContents* contents);

std::optional<std::string> GetTabSpaceId(content::WebContents* contents);
// The entry id and the space id as the tab holds them, without a copy; null
// when the tab has none. Valid until the id is set again.
const std::string* FindTabEntryId(content::WebContents* contents);
const std::string* FindTabSpaceId(content::WebContents* contents);
void SetTabSpaceId(content::WebContents* contents, const std::string& space_id);

// The tab's stable id, made on first use ("tb_" and 12 lower-case
// hexadecimal digits).
std::string GetTabUid(content::WebContents* contents);
// Gives the tab a new uid, writes it to the session and returns it.
std::string CreateTabUid(content::WebContents* contents);

// Whether the tab is in the Temporary Box; false for no tab.
bool IsTabInBox(content::WebContents* contents);
// Marks or unmarks the tab; writes the change ("1" or the empty text) to
// the session only when it changes anything. No tab: nothing happens.
void SetTabInBox(content::WebContents* contents, bool in_box);

// The tab's records as session data: the entry id, space id and uid each
// when present (empty texts too), the box mark as "1" when set. No uid is
// made here.
TabSessionData BuildTabSessionData(content::WebContents* contents);
// Gives a restored tab its records from |data| (legacy keys accepted):
// non-empty ids the tab does not have yet, and the mark for the value "1".
// Existing records stay; nothing is written to the session.
void ApplyTabSessionData(content::WebContents* contents,
                         const TabSessionData& data);
// The value for |key| (one of the four keys), else for its legacy form
// ("norvik" and the key from its first "." on); null when neither is there.
const std::string* FindTabSessionValue(const TabSessionData& data,
                                       std::string_view key);

}  // namespace halvex

#endif  // HALVEX_BROWSER_CORE_TAB_IDENTITY_DATA_H_
