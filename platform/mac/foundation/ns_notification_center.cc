/*
 * Keeps observers as reference-counted tokens in the order they were added, and runs matching
 * blocks synchronously inside the post. A post walks a copy of the list, so blocks can change the
 * list without disturbing the walk. The removed flag tells that walk which tokens have been taken
 * out since the copy, while observers added meanwhile are not reached by it.
 */
#include "mac/foundation/ns_notification_center.h"

#include <algorithm>
#include <utility>

#include "base/no_destructor.h"

class NSNotificationCenter::Token : public NSObject {
 public:
  Token(NSNotificationName name, NSObject* object, Block block)
      : name(std::move(name)),
        object(object),
        any_object(object == nullptr),
        block(std::move(block)) {}

  const NSNotificationName name;
  const mac::Weak<NSObject> object;
  // Recorded apart from the weak pointer, which reads null both for an observer of any sender and
  // for one whose sender has been freed.
  const bool any_object;
  Block block;
  bool removed = false;
};

NSNotificationCenter* NSNotificationCenter::defaultCenter() {
  static base::NoDestructor<NSNotificationCenter> center;
  return center.get();
}

mac::Strong<NSObject> NSNotificationCenter::addObserverForName(
    const NSNotificationName& name,
    NSObject* object,
    Block block) {
  mac::Strong<Token> token = mac::Make<Token>(name, object, std::move(block));
  observers_.push_back(token);
  return token;
}

// A token that is unknown or already removed changes nothing.
void NSNotificationCenter::removeObserver(NSObject* token) {
  for (auto it = observers_.begin(); it != observers_.end(); ++it) {
    if (it->get() == token) {
      (*it)->removed = true;
      (*it)->block.Reset();
      observers_.erase(it);
      return;
    }
  }
}

void NSNotificationCenter::postNotificationName(const NSNotificationName& name,
                                                NSObject* object) {
  postNotificationName(name, object, {});
}

void NSNotificationCenter::postNotificationName(
    const NSNotificationName& name,
    NSObject* object,
    std::map<std::string, mac::Strong<NSObject>> user_info) {
  std::vector<mac::Strong<Token>> snapshot = observers_;
  const NSNotification notification{name, object, std::move(user_info)};
  for (const auto& token : snapshot) {
    if (token->removed || token->name != name) {
      continue;
    }
    // An observer of one sender only hears that sender, and nothing once
    // the sender is gone.
    if (!token->any_object && (!object || token->object.get() != object)) {
      continue;
    }
    // Run from a copy, because the block may remove its own observer, and removeObserver resets
    // the token's block.
    Block block = token->block;
    if (block) {
      block.Run(notification);
    }
  }
}
