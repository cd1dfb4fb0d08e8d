/*
 * Gives a subscription its one-shot behaviour: the closure it holds runs when the subscription is
 * destroyed or assigned over, and at most once.
 */
#include "base/callback_list.h"

namespace base {

CallbackListSubscription::CallbackListSubscription() = default;

CallbackListSubscription::CallbackListSubscription(OnceClosure closure)
    : closure_(std::move(closure)) {}

CallbackListSubscription::CallbackListSubscription(
    CallbackListSubscription&& other) = default;

CallbackListSubscription& CallbackListSubscription::operator=(
    CallbackListSubscription&& other) {
  // Without this test, self-assignment would run the closure and so end the subscription.
  if (this != &other) {
    Run();
    closure_ = std::move(other.closure_);
  }
  return *this;
}

CallbackListSubscription::~CallbackListSubscription() {
  Run();
}

void CallbackListSubscription::Run() {
  if (closure_) {
    std::move(closure_).Run();
  }
}

}  // namespace base
