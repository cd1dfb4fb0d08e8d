// Notifications posted by name and sender, observed with blocks.
#ifndef MAC_FOUNDATION_NS_NOTIFICATION_CENTER_H_
#define MAC_FOUNDATION_NS_NOTIFICATION_CENTER_H_

#include <map>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "mac/foundation/ns_object.h"

using NSNotificationName = std::string;

struct NSNotification {
  NSNotificationName name;
  NSObject* object = nullptr;
  // The objects the poster adds, by key (held for the time of the post).
  std::map<std::string, mac::Strong<NSObject>> userInfo;
};

class NSNotificationCenter {
 public:
  using Block = base::RepeatingCallback<void(const NSNotification&)>;

  static NSNotificationCenter* defaultCenter();

  // Runs `block` for every notification `name` posted by `object` (by any
  // sender when null). The returned token removes the observer.
  mac::Strong<NSObject> addObserverForName(const NSNotificationName& name,
                                           NSObject* object,
                                           Block block);
  void removeObserver(NSObject* token);
  // Observers may add and remove observers, themselves included, while it
  // runs; an observer removed meanwhile is not called.
  void postNotificationName(const NSNotificationName& name, NSObject* object);
  void postNotificationName(
      const NSNotificationName& name,
      NSObject* object,
      std::map<std::string, mac::Strong<NSObject>> user_info);

  size_t observer_count() const { return observers_.size(); }

 private:
  class Token;
  std::vector<mac::Strong<Token>> observers_;
};

#endif  // MAC_FOUNDATION_NS_NOTIFICATION_CENTER_H_
