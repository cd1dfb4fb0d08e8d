// A platform dialog model shown as a page dialog over a page, with this
// object as the model's host.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_DIALOG_MODEL_H_
#define HALVEX_BROWSER_WINDOW_SHELL_DIALOG_MODEL_H_

#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "ui/base/models/dialog_model.h"

namespace halvex {

// What the caller adds to the model.
struct ShellDialogModelLayout {
  int32_t layout = 1;
  std::u16string origin;
  // Cancel never becomes the default button, whatever the model says.
  bool cancel_never_primary = false;
};

// True when a navigation of the page's primary main frame committed to
// another site than the one it left.
bool IsCrossSiteMainFrameNavigation(content::NavigationHandle* navigation);

class ShellDialogModelHost : public ui::DialogModelHost,
                             public content::WebContentsObserver {
 public:
  enum class FinishKind { kAccept = 0, kCancel = 1, kClose = 2 };

  // Takes `model` when it returns true (the model may also be refused,
  // and then stays with the caller): it has an OK button, no extra button
  // or link, only paragraphs, and the page can show page dialogs.
  static bool Show(std::unique_ptr<ui::DialogModel>& model,
                   content::WebContents* page,
                   const ShellDialogModelLayout& layout);
  // Whether Show would take the model (the page aside).
  static bool ModelFits(const ui::DialogModel& model);

  ShellDialogModelHost(const ShellDialogModelHost&) = delete;
  ShellDialogModelHost& operator=(const ShellDialogModelHost&) = delete;
  ~ShellDialogModelHost() override;

  // ui::DialogModelHost:
  void Close() override;
  void OnDialogButtonChanged() override;

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;
  void DidFinishNavigation(content::NavigationHandle* navigation) override;

 private:
  ShellDialogModelHost(std::unique_ptr<ui::DialogModel> model,
                       content::WebContents* page);

  void OnAnswer(const ShellPageDialogAnswer& answer);
  void Finish(FinishKind kind);

  std::unique_ptr<ui::DialogModel> model_;
  std::unique_ptr<ShellPageDialogEntry> entry_;
  bool finished_ = false;
  base::WeakPtrFactory<ShellDialogModelHost> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_DIALOG_MODEL_H_
