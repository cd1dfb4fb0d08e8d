// The page's translation at the top of the platform's page information
// bubble: one hover row that translates the page or shows its own text
// again, and links to always translate the page's language and to never
// translate the site. The row shows the state as it was when the bubble
// opened, acts only through RunShellTranslateAction and closes the bubble
// on every click. It is shown on the bubble's main page only.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_ROW_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_ROW_H_

#include <cstdint>

#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "ui/views/view.h"
#include "ui/views/view_observer.h"

namespace content {
class WebContents;
}

namespace halvex {

struct ShellTranslateState;

class ShellTranslateRow : public views::View, public views::ViewObserver {
  METADATA_HEADER(ShellTranslateRow, views::View)

 public:
  // Builds the controls for `state` of `contents`.
  ShellTranslateRow(content::WebContents* contents,
                    const ShellTranslateState& state);
  ~ShellTranslateRow() override;

  // Runs `action` on the page when it still exists, then closes the widget
  // that holds the row.
  void RunAction(int32_t action);

  // Follows the pages that `container` shows: the row is visible only while
  // the newest one is a main page.
  void ObservePageContainer(views::View* container);

  // views::ViewObserver:
  void OnChildViewAdded(views::View* observed_view,
                        views::View* child) override;
  void OnViewIsDeleting(views::View* observed_view) override;

 private:
  base::WeakPtr<content::WebContents> web_contents_;
  base::ScopedObservation<views::View, views::ViewObserver> observation_{this};
};

// Puts a ShellTranslateRow at the top of `bubble` for `contents` when the
// bubble is a page information bubble with its page container and the page
// has translation to offer; otherwise does nothing.
void AddShellTranslateRow(views::View* bubble, content::WebContents* contents);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TRANSLATE_ROW_H_
