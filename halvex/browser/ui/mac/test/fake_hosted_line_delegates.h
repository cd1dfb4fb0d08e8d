// Downloads and notices delegates for view tests: each records every call
// with its arguments, as "Name(arg, ...)".
#ifndef HALVEX_BROWSER_UI_MAC_TEST_FAKE_HOSTED_LINE_DELEGATES_H_
#define HALVEX_BROWSER_UI_MAC_TEST_FAKE_HOSTED_LINE_DELEGATES_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "halvex/browser/window/shell_view_delegates.h"

namespace halvex {

// All methods append to one list, so a test can check the order of different calls as well as
// their arguments. Nothing empties the list, so later checks also see the earlier calls.
class FakeShellDownloadsDelegate : public ShellDownloadsDelegate {
 public:
  const std::vector<std::string>& calls() const { return calls_; }

  // The methods taking only a download id share Record, which keeps their format the same. The id
  // is not checked, so 0 or an unknown one is recorded like any other.
  void OpenDownload(uint64_t id) override { Record("OpenDownload", id); }
  void ShowDownloadInFolder(uint64_t id) override {
    Record("ShowDownloadInFolder", id);
  }
  void RetryDownload(uint64_t id) override { Record("RetryDownload", id); }
  void CancelDownload(uint64_t id) override { Record("CancelDownload", id); }
  void PauseDownload(uint64_t id) override { Record("PauseDownload", id); }
  void ResumeDownload(uint64_t id) override { Record("ResumeDownload", id); }
  void KeepDownload(uint64_t id) override { Record("KeepDownload", id); }
  void DiscardDownload(uint64_t id) override { Record("DiscardDownload", id); }
  void RemoveDownload(uint64_t id) override { Record("RemoveDownload", id); }
  void ClearFinishedDownloads() override {
    calls_.push_back("ClearFinishedDownloads()");
  }
  // The group id is written without quotes or escaping, so an empty one gives
  // "ToggleDownloadGroup()", which looks like a call without arguments.
  void ToggleDownloadGroup(const std::string& group_id) override {
    calls_.push_back("ToggleDownloadGroup(" + group_id + ")");
  }
  void ShowAllDownloads() override { calls_.push_back("ShowAllDownloads()"); }
  void MarkDownloadsSeen() override { calls_.push_back("MarkDownloadsSeen()"); }
  void SetDownloadsListShown(bool shown) override {
    // Flags are spelled out, as in "SetDownloadsListShown(true)". The std::string around the first
    // literal is needed because two character pointers can't be added.
    calls_.push_back(std::string("SetDownloadsListShown(") +
                     (shown ? "true" : "false") + ")");
  }
  void OnDownloadsConfirmAnswered(bool confirmed) override {
    calls_.push_back(std::string("OnDownloadsConfirmAnswered(") +
                     (confirmed ? "true" : "false") + ")");
  }
  void OnDownloadsConfirmMerge() override {
    calls_.push_back("OnDownloadsConfirmMerge()");
  }
  void ResumeAllDownloads() override {
    calls_.push_back("ResumeAllDownloads()");
  }
  // Not recorded, and always null, so a view under test has no menu source to build a context menu
  // from.
  ShellContextMenuSource* GetMenuSource() override { return nullptr; }

 private:
  // Record("OpenDownload", 3) adds "OpenDownload(3)".
  void Record(const char* name, uint64_t id) {
    calls_.push_back(std::string(name) + "(" + base::NumberToString(id) + ")");
  }

  std::vector<std::string> calls_;
};

// Keeps a list of its own, so the order between a notice call and a downloads call can't be read
// from the two fakes.
class FakeShellNoticesDelegate : public ShellNoticesDelegate {
 public:
  const std::vector<std::string>& calls() const { return calls_; }

  void PressNoticeButton(const std::string& notice_id,
                         int button_index) override {
    // Arguments are parted by a comma and a space: notice "n1" with button 0 gives
    // "PressNoticeButton(n1, 0)". The index is recorded as passed, even when negative.
    calls_.push_back("PressNoticeButton(" + notice_id + ", " +
                     base::NumberToString(button_index) + ")");
  }
  void OpenNoticeLink(const std::string& notice_id) override {
    calls_.push_back("OpenNoticeLink(" + notice_id + ")");
  }
  void CloseNotice(const std::string& notice_id) override {
    calls_.push_back("CloseNotice(" + notice_id + ")");
  }
  void SetNoticesExpanded(bool expanded) override {
    // Both directions are recorded, so expanding and then collapsing leaves two entries,
    // "SetNoticesExpanded(true)" and "SetNoticesExpanded(false)".
    calls_.push_back(std::string("SetNoticesExpanded(") +
                     (expanded ? "true" : "false") + ")");
  }
  void OnNoticeBellClicked() override {
    calls_.push_back("OnNoticeBellClicked()");
  }

 private:
  std::vector<std::string> calls_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_FAKE_HOSTED_LINE_DELEGATES_H_
