// A downloads delegate that writes each call into a log ("open 3",
// "toggle group-id", "shown 1", ...), and a menu source with fixed items
// that logs the commands run.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_DOWNLOADS_DELEGATE_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_DOWNLOADS_DELEGATE_H_

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex::test {

// The test fills `items` beforehand and reads `targets` and `runs` afterwards; the fields are
// public for that.
class FakeDownloadsMenuSource : public ShellContextMenuSource {
 public:
  std::vector<ShellContextMenuItem> BuildMenu(
      const ShellMenuTarget& target) override {
    // The target is copied, so it can be checked after the menu is gone. Every call returns the
    // same items, whatever the target.
    targets.push_back(target);
    return items;
  }
  void RunMenuCommand(const ShellMenuTarget& target,
                      const std::string& command_id,
                      const std::string& value) override {
    // Four fields parted by spaces: kind 2, download 7, command "open" and value "x" give "2 7
    // open x". With an empty value the entry still ends in a space, which an expected string must
    // include.
    runs.push_back(base::NumberToString(target.kind) + " " +
                   base::NumberToString(target.download_id) + " " + command_id +
                   " " + value);
  }
  // Answers are neither recorded nor acted on.
  void OnConfirmationAnswered(int, bool) override {}

  std::vector<ShellContextMenuItem> items;
  std::vector<ShellMenuTarget> targets;
  std::vector<std::string> runs;
};

// Calls of all methods share one list in the order they came; as it is public, a test can clear it
// between steps.
class FakeDownloadsDelegate : public ShellDownloadsDelegate {
 public:
  void OpenDownload(uint64_t id) override { Log("open", id); }
  void ShowDownloadInFolder(uint64_t id) override { Log("folder", id); }
  void RetryDownload(uint64_t id) override { Log("retry", id); }
  void CancelDownload(uint64_t id) override { Log("cancel", id); }
  void PauseDownload(uint64_t id) override { Log("pause", id); }
  void ResumeDownload(uint64_t id) override { Log("resume", id); }
  void KeepDownload(uint64_t id) override { Log("keep", id); }
  void DiscardDownload(uint64_t id) override { Log("discard", id); }
  void RemoveDownload(uint64_t id) override { Log("remove", id); }
  void ClearFinishedDownloads() override { calls.push_back("clear"); }
  // An empty group id leaves "toggle " with its trailing space.
  void ToggleDownloadGroup(const std::string& id) override {
    calls.push_back("toggle " + id);
  }
  void ShowAllDownloads() override { calls.push_back("all"); }
  void MarkDownloadsSeen() override { calls.push_back("seen"); }
  void SetDownloadsListShown(bool shown) override {
    // Flags are logged as 1 or 0, and the call is logged even when the value hasn't changed.
    calls.push_back(shown ? "shown 1" : "shown 0");
  }
  void OnDownloadsConfirmAnswered(bool confirmed) override {
    calls.push_back(confirmed ? "confirmed 1" : "confirmed 0");
  }
  void OnDownloadsConfirmMerge() override { calls.push_back("merge"); }
  void ResumeAllDownloads() override { calls.push_back("resume all"); }
  // Handing out the menu source leaves no entry in `calls`.
  ShellContextMenuSource* GetMenuSource() override { return menu_source; }

  std::vector<std::string> calls;
  // Not owned: a test that sets it must keep the source alive while a view can ask for it. Null
  // until then, so views see no source by default.
  ShellContextMenuSource* menu_source = nullptr;

 private:
  // Log("open", 3) adds "open 3".
  void Log(const char* what, uint64_t id) {
    calls.push_back(std::string(what) + " " + base::NumberToString(id));
  }
};

}  // namespace halvex::test

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_SHELL_DOWNLOADS_DELEGATE_H_
