// The task manager's tags on pages: a page with a tag is listed by the task
// manager as a task of its kind.
#ifndef CHROME_BROWSER_TASK_MANAGER_WEB_CONTENTS_TAGS_H_
#define CHROME_BROWSER_TASK_MANAGER_WEB_CONTENTS_TAGS_H_

namespace content {
class WebContents;
}

namespace task_manager {

class WebContentsTags {
 public:
  WebContentsTags() = delete;

  // Tags `contents` as a tab; a tag it has already is kept.
  static void CreateForTabContents(content::WebContents* contents);
  // Removes the tag of `contents`, if any: the task manager no longer
  // lists it.
  static void ClearTag(content::WebContents* contents);
  static bool HasTag(content::WebContents* contents);
};

}  // namespace task_manager

#endif  // CHROME_BROWSER_TASK_MANAGER_WEB_CONTENTS_TAGS_H_
