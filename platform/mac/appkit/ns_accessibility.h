// Notifications the views post to assistive applications: a changed
// focused element, an announcement to speak with its priority. Without a
// screen reader they are recorded, so tests can read what would be heard.
#ifndef MAC_APPKIT_NS_ACCESSIBILITY_H_
#define MAC_APPKIT_NS_ACCESSIBILITY_H_

#include <string>
#include <vector>

#include "mac/foundation/ns_object.h"

extern const char NSAccessibilityFocusedUIElementChangedNotification[];
extern const char NSAccessibilityAnnouncementRequestedNotification[];

enum NSAccessibilityPriorityLevel {
  NSAccessibilityPriorityLow = 10,
  NSAccessibilityPriorityMedium = 50,
  NSAccessibilityPriorityHigh = 90,
};

// NSAccessibilityPostNotification: a null element posts nothing.
void NSAccessibilityPostNotification(NSObject* element,
                                     const std::string& name);
// NSAccessibilityPostNotificationWithUserInfo with the announcement and
// priority keys, the only user info the views send.
void NSAccessibilityPostAnnouncement(NSObject* element,
                                     const std::string& name,
                                     const std::u16string& announcement,
                                     NSAccessibilityPriorityLevel priority);

namespace mac {

struct PostedAccessibilityNotification {
  // Held weakly: null once the element is gone.
  mac::Weak<NSObject> element;
  std::string name;
  std::u16string announcement;
  int priority = 0;
};

// What was posted since the last call (or the last reset), oldest first.
std::vector<PostedAccessibilityNotification>
TakePostedAccessibilityNotificationsForTesting();

}  // namespace mac

#endif  // MAC_APPKIT_NS_ACCESSIBILITY_H_
