/*
 * Marks a page by attaching an empty object under a fixed key; its presence is the whole tag. The
 * page owns the object, so the tag ends with the page at the latest.
 */
#include "chrome/browser/task_manager/web_contents_tags.h"

#include <memory>

#include "base/supports_user_data.h"
#include "content/public/browser/web_contents.h"

namespace task_manager {
namespace {

const char kTagKey[] = "task_manager.WebContentsTag";

class TabTag : public base::SupportsUserData::Data {};

}  // namespace

// static
void WebContentsTags::CreateForTabContents(content::WebContents* contents) {
  // Checked first because SetUserData would replace the existing tag.
  if (contents && !HasTag(contents)) {
    contents->SetUserData(kTagKey, std::make_unique<TabTag>());
  }
}

// static
void WebContentsTags::ClearTag(content::WebContents* contents) {
  if (contents) {
    contents->RemoveUserData(kTagKey);
  }
}

// static
bool WebContentsTags::HasTag(content::WebContents* contents) {
  // A null page counts as untagged.
  return contents && contents->GetUserData(kTagKey);
}

}  // namespace task_manager
