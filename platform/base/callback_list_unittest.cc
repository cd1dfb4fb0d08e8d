#include "base/callback_list.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(CallbackListTest, OnceListRunsEachCallbackOnceInOrderAdded) {
  OnceClosureList list;
  std::string ran;
  CallbackListSubscription a =
      list.Add(BindOnce([](std::string* r) { *r += "a"; }, &ran));
  CallbackListSubscription b =
      list.Add(BindOnce([](std::string* r) { *r += "b"; }, &ran));
  list.Notify();
  list.Notify();
  EXPECT_EQ("ab", ran);
  EXPECT_TRUE(list.empty());
}

TEST(CallbackListTest, DestroyedSubscriptionTakesItsCallbackOff) {
  OnceClosureList list;
  int runs = 0;
  auto count = [](int* n) { ++*n; };
  std::optional<CallbackListSubscription> gone =
      list.Add(BindOnce(count, &runs));
  CallbackListSubscription kept = list.Add(BindOnce(count, &runs));
  gone.reset();
  list.Notify();
  EXPECT_EQ(1, runs);
}

TEST(CallbackListTest, SubscriptionOutlivingTheListOrItsRunIsHarmless) {
  CallbackListSubscription after_run;
  CallbackListSubscription after_list;
  {
    OnceClosureList list;
    after_run = list.Add(DoNothing());
    list.Notify();
    after_list = list.Add(DoNothing());
  }
  // Both subscriptions are destroyed here: one names an entry that ran and
  // was dropped, the other a list that no longer exists.
}

TEST(CallbackListTest, ChangesDuringNotifyTakeEffectAtOnce) {
  OnceClosureList list;
  std::vector<std::string> ran;
  std::optional<CallbackListSubscription> second;
  std::optional<CallbackListSubscription> added_late;
  CallbackListSubscription first = list.Add(BindOnce(
      [](std::vector<std::string>* r,
         std::optional<CallbackListSubscription>* second,
         std::optional<CallbackListSubscription>* late, OnceClosureList* l) {
        r->push_back("first");
        second->reset();
        *late = l->Add(BindOnce(
            [](std::vector<std::string>* r) { r->push_back("late"); }, r));
      },
      &ran, &second, &added_late, &list));
  second = list.Add(BindOnce(
      [](std::vector<std::string>* r) { r->push_back("second"); }, &ran));
  list.Notify();
  EXPECT_EQ(std::vector<std::string>{"first"}, ran);
  // The callback added during the first Notify waits for the next one.
  list.Notify();
  EXPECT_EQ((std::vector<std::string>{"first", "late"}), ran);
}

TEST(CallbackListTest, RepeatingListKeepsCallbacksUntilUnsubscribed) {
  RepeatingCallbackList<void(int)> list;
  int sum = 0;
  std::optional<CallbackListSubscription> subscription =
      list.Add(BindRepeating([](int* s, int v) { *s += v; }, &sum));
  list.Notify(2);
  list.Notify(3);
  subscription.reset();
  list.Notify(100);
  EXPECT_EQ(5, sum);
}

TEST(CallbackListTest, MoveAssignmentCancelsTheReplacedSubscription) {
  OnceClosureList list;
  int runs = 0;
  CallbackListSubscription subscription =
      list.Add(BindOnce([](int* n) { *n += 1; }, &runs));
  subscription = list.Add(BindOnce([](int* n) { *n += 10; }, &runs));
  list.Notify();
  EXPECT_EQ(10, runs);
}

}  // namespace
}  // namespace base
