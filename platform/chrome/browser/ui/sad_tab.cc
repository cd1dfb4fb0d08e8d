/*
 * Maps the way a renderer ended and the number of crashes to the message ids of the sad tab. The
 * inputs are fixed at construction: the kind picks title and message, the crash count picks the
 * button, and both together pick the help points. The getters return ids, not text.
 */
#include "chrome/browser/ui/sad_tab.h"

#include "chrome/grit/generated_resources.h"

SadTab::SadTab(content::WebContents* web_contents,
               SadTabKind kind,
               int error_code,
               int crash_count)
    : web_contents_(web_contents),
      kind_(kind),
      error_code_(error_code),
      crash_count_(crash_count) {}

SadTab::~SadTab() = default;

int SadTab::GetTitle() const {
  return kind_ == SAD_TAB_KIND_KILLED ? IDS_KILLED_TAB_TITLE
                                      : IDS_SAD_TAB_TITLE;
}

int SadTab::GetInfoMessage() const {
  switch (kind_) {
    case SAD_TAB_KIND_OOM:
      return IDS_SAD_TAB_OOM_MESSAGE;
    case SAD_TAB_KIND_KILLED:
      return IDS_KILLED_TAB_MESSAGE;
    case SAD_TAB_KIND_CRASHED:
      break;
  }
  return IDS_SAD_TAB_MESSAGE;
}

// A count of 1 gives the reload label and 2 the feedback label, whatever the kind.
int SadTab::GetButtonTitle() const {
  return crash_count_ > 1 ? IDS_SAD_TAB_SEND_FEEDBACK_LABEL
                          : IDS_SAD_TAB_RELOAD_LABEL;
}

int SadTab::GetErrorCodeFormatString() const {
  return IDS_SAD_TAB_ERROR_CODE;
}

std::vector<int> SadTab::GetSubMessages() const {
  if (crash_count_ <= 1 || kind_ == SAD_TAB_KIND_KILLED) {
    return {};
  }
  // The order is kept for the caller. An out-of-memory tab with a count of 2 gets four points, a
  // crashed one three.
  std::vector<int> messages = {IDS_SAD_TAB_RELOAD_TRY};
  if (kind_ == SAD_TAB_KIND_OOM) {
    messages.push_back(IDS_SAD_TAB_RELOAD_CLOSE_TABS);
  }
  messages.push_back(IDS_SAD_TAB_RELOAD_INCOGNITO);
  messages.push_back(IDS_SAD_TAB_RELOAD_RESTART_BROWSER);
  return messages;
}
