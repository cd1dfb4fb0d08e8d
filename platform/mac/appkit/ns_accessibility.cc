/*
 * Keeps a process-wide list of posted accessibility notifications, which both post functions
 * append to in call order and the testing accessor drains. Each record refers to its element
 * weakly, so posting does not prolong the element's life. A plain notification is stored with an
 * empty announcement and priority 0.
 */
#include "mac/appkit/ns_accessibility.h"

#include <utility>

#include "base/no_destructor.h"

const char NSAccessibilityFocusedUIElementChangedNotification[] =
    "AXFocusedUIElementChanged";
const char NSAccessibilityAnnouncementRequestedNotification[] =
    "AXAnnouncementRequested";

namespace {

std::vector<mac::PostedAccessibilityNotification>& Posted() {
  static base::NoDestructor<std::vector<mac::PostedAccessibilityNotification>>
      posted;
  return *posted;
}

}  // namespace

void NSAccessibilityPostNotification(NSObject* element,
                                     const std::string& name) {
  if (!element) {
    return;
  }
  Posted().push_back({mac::Weak<NSObject>(element), name, u"", 0});
}

void NSAccessibilityPostAnnouncement(NSObject* element,
                                     const std::string& name,
                                     const std::u16string& announcement,
                                     NSAccessibilityPriorityLevel priority) {
  if (!element) {
    return;
  }
  Posted().push_back(
      {mac::Weak<NSObject>(element), name, announcement, priority});
}

namespace mac {

std::vector<PostedAccessibilityNotification>
TakePostedAccessibilityNotificationsForTesting() {
  // Leaves an empty list behind, so a second call with no posts in between returns nothing.
  return std::exchange(Posted(), {});
}

}  // namespace mac
