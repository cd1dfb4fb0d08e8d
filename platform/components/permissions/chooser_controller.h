// The model of a device chooser (Bluetooth, USB, HID, serial): its options,
// its texts and what the user's choice does. The platform's choosers
// subclass it; a view registers to hear of changes.
#ifndef COMPONENTS_PERMISSIONS_CHOOSER_CONTROLLER_H_
#define COMPONENTS_PERMISSIONS_CHOOSER_CONTROLLER_H_

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace permissions {

// Separates what a device chooser offers from how it is drawn. A subclass supplies the texts and
// options and acts on the answer, while a view reads them by index and is told of changes through
// the View interface. This base only holds the view pointer and sends no notifications itself, so
// a subclass has to call view() whenever its options or adapter state change. The optional
// features are off by default.
class ChooserController {
 public:
  class View {
   public:
    virtual void OnOptionsInitialized() = 0;
    virtual void OnOptionAdded(size_t index) = 0;
    virtual void OnOptionRemoved(size_t index) = 0;
    virtual void OnOptionUpdated(size_t index) = 0;
    virtual void OnAdapterEnabledChanged(bool enabled) = 0;
    virtual void OnAdapterAuthorizationChanged(bool authorized) = 0;
    virtual void OnRefreshStateChanged(bool refreshing) = 0;

   protected:
    // Protected, so that code holding a View pointer cannot delete the view through it.
    virtual ~View() = default;
  };

  ChooserController() = default;
  ChooserController(const ChooserController&) = delete;
  ChooserController& operator=(const ChooserController&) = delete;
  virtual ~ChooserController() = default;

  // The pointer is not owned. A view destroyed before the controller must be cleared with null
  // first, or view() dangles.
  void set_view(View* view) { view_ = view; }
  View* view() const { return view_; }

  virtual std::u16string GetTitle() const = 0;
  virtual bool ShouldShowHelpButton() const { return true; }
  // A subclass that returns true here also needs its own RefreshOptions(), which does nothing by
  // default.
  virtual bool ShouldShowReScanButton() const { return false; }
  virtual bool AllowMultipleSelection() const { return false; }
  virtual bool ShouldShowSelectAllCheckbox() const { return false; }
  virtual bool TableViewAlwaysDisabled() const { return false; }
  virtual bool BothButtonsAlwaysEnabled() const { return false; }
  virtual std::u16string GetNoOptionsText() const = 0;
  virtual std::u16string GetOkButtonLabel() const = 0;
  virtual std::u16string GetCancelButtonLabel() const = 0;
  // The label of the scanning spinner and its tooltip.
  virtual std::pair<std::u16string, std::u16string> GetThrobberLabelAndTooltip()
      const = 0;
  virtual size_t NumOptions() const = 0;
  virtual std::u16string GetOption(size_t index) const = 0;
  virtual bool IsPaired(size_t index) const { return false; }

  virtual bool ShouldShowAdapterOffView() const { return false; }
  // The default 0 is only a placeholder: a subclass that turns on the adapter-off view has to
  // override the ids as well.
  virtual int GetAdapterOffMessageId() const { return 0; }
  virtual int GetTurnAdapterOnLinkTextMessageId() const { return 0; }
  virtual bool ShouldShowAdapterUnauthorizedView() const { return false; }
  virtual int GetBluetoothUnauthorizedMessageId() const { return 0; }
  virtual int GetAuthorizeBluetoothLinkTextMessageId() const { return 0; }

  virtual void RefreshOptions() {}
  virtual void OpenAdapterOffHelpUrl() const {}
  virtual void OpenPermissionPreferences() const {}
  virtual void OpenHelpCenterUrl() const = 0;

  // The user's answer; exactly one ends the request.
  virtual void Select(const std::vector<size_t>& indices) = 0;
  virtual void Cancel() = 0;
  virtual void Close() = 0;

 private:
  // Null until a view registers, so subclasses must check it before notifying.
  View* view_ = nullptr;
};

}  // namespace permissions

#endif  // COMPONENTS_PERMISSIONS_CHOOSER_CONTROLLER_H_
