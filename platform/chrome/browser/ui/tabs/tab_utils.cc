/*
 * Mutes or unmutes a page and stores the reason on the page itself as user data, so the record
 * goes away with the page. The setter checks its arguments before it changes anything. Both
 * getters share one lookup and fall back to kNone or an empty id for a null page or one with no
 * record.
 */
#include "chrome/browser/ui/tabs/tab_utils.h"

#include <memory>
#include <string>
#include <utility>

#include "base/logging.h"
#include "base/supports_user_data.h"
#include "content/public/browser/web_contents.h"

namespace {

// The reason of a page's last mute change.
class MutedReasonData : public base::SupportsUserData::Data {
 public:
  // The address of this member is the user data key; its value plays no part.
  static constexpr int kKey = 0;
  MutedReasonData(TabMutedReason reason, std::string extension_id)
      : reason(reason), extension_id(std::move(extension_id)) {}
  const TabMutedReason reason;
  const std::string extension_id;
};

const MutedReasonData* FindReason(content::WebContents* contents) {
  return contents ? static_cast<const MutedReasonData*>(
                        contents->GetUserData(&MutedReasonData::kKey))
                  : nullptr;
}

}  // namespace

bool SetTabAudioMuted(content::WebContents* contents,
                      bool mute,
                      TabMutedReason reason,
                      const std::string& extension_id) {
  if (!contents) {
    return false;
  }
  // The two sides are equal just when the pair is inconsistent: kExtension with "" gives true ==
  // true, kContextMenu with "ext" gives false == false.
  if ((reason == TabMutedReason::kExtension) == extension_id.empty()) {
    LOG(WARNING) << "tab mute: an extension id goes with the extension "
                    "reason only";
    return false;
  }
  contents->SetAudioMuted(mute);
  contents->SetUserData(
      &MutedReasonData::kKey,
      std::make_unique<MutedReasonData>(reason, extension_id));
  return true;
}

TabMutedReason GetTabAudioMutedReason(content::WebContents* contents) {
  const MutedReasonData* data = FindReason(contents);
  return data ? data->reason : TabMutedReason::kNone;
}

std::string GetTabAudioMutedExtensionId(content::WebContents* contents) {
  const MutedReasonData* data = FindReason(contents);
  return data ? data->extension_id : std::string();
}
