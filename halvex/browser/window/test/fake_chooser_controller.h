// A device chooser controller for tests: fixed texts, options and flags
// set by the test, and every call it hears written to a log.
#ifndef HALVEX_BROWSER_WINDOW_TEST_FAKE_CHOOSER_CONTROLLER_H_
#define HALVEX_BROWSER_WINDOW_TEST_FAKE_CHOOSER_CONTROLLER_H_

#include <string>
#include <utility>
#include <vector>

#include "components/permissions/chooser_controller.h"
#include "components/strings/grit/components_strings.h"

namespace halvex {

// What the platform's chooser heard.
struct ChooserLog {
  // Entries stand in the order the calls were heard, and getters leave none, so a test can compare
  // the whole sequence. Choosing the third option and then closing gives "select 2", "close".
  std::vector<std::string> calls;
  bool destroyed = false;
};

// The getters read the option and flag fields afresh each time, so a test may change them between
// calls. Setting a field tells no view; the new value shows when it is next asked for.
class FakeChooserController : public permissions::ChooserController {
 public:
  explicit FakeChooserController(ChooserLog* log) : log_(log) {}
  // The destructor writes to the log as well, so the log must outlive the controller.
  ~FakeChooserController() override { log_->calls.push_back("destroyed"); }

  std::u16string GetTitle() const override {
    return u"site.example wants to pair";
  }
  bool ShouldShowHelpButton() const override { return help; }
  bool ShouldShowReScanButton() const override { return rescan; }
  bool AllowMultipleSelection() const override { return multiple; }
  bool ShouldShowSelectAllCheckbox() const override { return select_all; }
  bool TableViewAlwaysDisabled() const override { return disabled; }
  bool BothButtonsAlwaysEnabled() const override { return both_buttons; }
  std::u16string GetNoOptionsText() const override { return u"No devices"; }
  std::u16string GetOkButtonLabel() const override { return u"Pair"; }
  std::u16string GetCancelButtonLabel() const override { return u"Cancel"; }
  std::pair<std::u16string, std::u16string> GetThrobberLabelAndTooltip()
      const override {
    return {u"Scanning…", u"Looking for devices"};
  }
  size_t NumOptions() const override { return options.size(); }
  std::u16string GetOption(size_t index) const override {
    // There is no bounds check: the index must be below the count that NumOptions() reports.
    return options[index];
  }
  bool IsPaired(size_t index) const override { return index == paired; }
  bool ShouldShowAdapterOffView() const override { return true; }
  int GetAdapterOffMessageId() const override {
    return IDS_BLUETOOTH_DEVICE_CHOOSER_TURN_ADAPTER_OFF;
  }
  int GetTurnAdapterOnLinkTextMessageId() const override {
    return IDS_BLUETOOTH_DEVICE_CHOOSER_TURN_ON_BLUETOOTH_LINK_TEXT;
  }
  bool ShouldShowAdapterUnauthorizedView() const override { return true; }
  int GetBluetoothUnauthorizedMessageId() const override {
    return IDS_BLUETOOTH_DEVICE_CHOOSER_AUTHORIZE_BLUETOOTH;
  }
  int GetAuthorizeBluetoothLinkTextMessageId() const override {
    return IDS_BLUETOOTH_DEVICE_CHOOSER_AUTHORIZE_BLUETOOTH_LINK_TEXT;
  }
  void RefreshOptions() override { log_->calls.push_back("refresh"); }
  // Const methods can still log, because log_ is a const pointer to a log that is not itself
  // const.
  void OpenAdapterOffHelpUrl() const override {
    log_->calls.push_back("adapter help");
  }
  void OpenPermissionPreferences() const override {
    log_->calls.push_back("preferences");
  }
  void OpenHelpCenterUrl() const override { log_->calls.push_back("help"); }
  void Select(const std::vector<size_t>& indices) override {
    // Only the first index is written, so selecting 2 and 5 logs "select 2". at(0) fails on an
    // empty list, so callers must pass at least one index.
    log_->calls.push_back("select " + std::to_string(indices.at(0)));
  }
  void Cancel() override { log_->calls.push_back("cancel"); }
  void Close() override { log_->calls.push_back("close"); }

  std::vector<std::u16string> options;
  // Index of the single paired option. With 99 or fewer options no index reaches 99, so none
  // counts as paired until a test sets this.
  size_t paired = 99;
  bool help = true;
  bool rescan = false;
  bool multiple = false;
  bool select_all = false;
  bool disabled = false;
  bool both_buttons = false;

 private:
  ChooserLog* const log_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_FAKE_CHOOSER_CONTROLLER_H_
