// What the tab-modal JavaScript dialog manager holds of the dialog view it
// made for a page.
#ifndef COMPONENTS_JAVASCRIPT_DIALOGS_TAB_MODAL_DIALOG_VIEW_H_
#define COMPONENTS_JAVASCRIPT_DIALOGS_TAB_MODAL_DIALOG_VIEW_H_

#include <string>

namespace javascript_dialogs {

class TabModalDialogView {
 public:
  virtual ~TabModalDialogView() = default;

  // Closes the dialog without answering the page (the page navigated, or
  // the manager cancels its dialogs).
  virtual void CloseDialogWithoutCallback() = 0;
  // The text in the prompt's field.
  virtual std::u16string GetUserInput() = 0;
};

}  // namespace javascript_dialogs

#endif  // COMPONENTS_JAVASCRIPT_DIALOGS_TAB_MODAL_DIALOG_VIEW_H_
