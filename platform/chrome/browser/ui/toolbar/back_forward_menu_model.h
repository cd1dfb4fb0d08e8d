// The menu of a page's back or forward history: up to 12 entries nearest
// the current one, then a separator and "Show Full History". It reads the
// page's history when asked, so it follows the page (also into another
// browser) until the page goes.
#ifndef CHROME_BROWSER_UI_TOOLBAR_BACK_FORWARD_MENU_MODEL_H_
#define CHROME_BROWSER_UI_TOOLBAR_BACK_FORWARD_MENU_MODEL_H_

#include <cstddef>
#include <string>

#include "base/memory/weak_ptr.h"
#include "ui/gfx/image/image.h"

class Browser;

namespace content {
class WebContents;
}

class BackForwardMenuModel {
 public:
  enum class ModelType { kForward = 1, kBackward = 2 };
  enum class ItemType { kCommand, kSeparator };

  static constexpr int kMaxHistoryItems = 12;

  // The history of `contents` (the browser's active page when null).
  BackForwardMenuModel(Browser* browser,
                       ModelType model_type,
                       content::WebContents* contents = nullptr);
  BackForwardMenuModel(const BackForwardMenuModel&) = delete;
  BackForwardMenuModel& operator=(const BackForwardMenuModel&) = delete;
  ~BackForwardMenuModel();

  // 0 once the page is gone or has no history that way.
  size_t GetItemCount() const;
  ItemType GetTypeAt(size_t index) const;
  // The entry's title, or its address when it has none.
  std::u16string GetLabelAt(size_t index) const;
  // The entry's favicon; empty when it has none.
  gfx::Image GetIconAt(size_t index) const;
  // Goes to the entry (in a new tab with Command held: a background one,
  // or a foreground one with Shift too); the last item opens the history
  // page. Nothing for a separator or an index out of range.
  void ActivatedAt(size_t index, int event_flags);

 private:
  // The number of history entries the menu lists.
  int HistoryItemCount() const;
  // The controller index of the menu's `index`th entry.
  int EntryIndexOf(size_t index) const;

  const ModelType model_type_;
  base::WeakPtr<content::WebContents> contents_;
};

#endif  // CHROME_BROWSER_UI_TOOLBAR_BACK_FORWARD_MENU_MODEL_H_
