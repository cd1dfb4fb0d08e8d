/*
 * Tests both callback lists through what their callbacks record. The cases cover run order,
 * removal by dropping a subscription (before or during Notify), adding during Notify, and a
 * subscription that outlives its list. Subscriptions are kept in locals, since Add's result
 * removes the callback as soon as it is destroyed.
 */
#include "base/callback_list.h"

#include <memory>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

TEST(OnceClosureListTest, RunsEachCallbackOnceInOrder) {
  OnceClosureList list;
  std::vector<int> runs;
  CallbackListSubscription a = list.Add(BindOnce([&] { runs.push_back(1); }));
  CallbackListSubscription b = list.Add(BindOnce([&] { runs.push_back(2); }));
  list.Notify();
  // The first Notify emptied the list, so this one adds nothing to runs.
  list.Notify();
  EXPECT_EQ((std::vector<int>{1, 2}), runs);
  EXPECT_TRUE(list.empty());
}

TEST(OnceClosureListTest, DroppedSubscriptionRemovesTheCallback) {
  OnceClosureList list;
  int runs = 0;
  {
    CallbackListSubscription gone = list.Add(BindOnce([&] { ++runs; }));
  }
  EXPECT_TRUE(list.empty());
  list.Notify();
  EXPECT_EQ(0, runs);
}

TEST(OnceClosureListTest, CallbackMayDropALaterOne) {
  OnceClosureList list;
  std::vector<int> runs;
  // Held by pointer and created before the first callback, which captures it by reference and
  // destroys it while Notify is running.
  auto later = std::make_unique<CallbackListSubscription>();
  CallbackListSubscription first = list.Add(BindOnce([&] {
    runs.push_back(1);
    later.reset();
  }));
  *later = list.Add(BindOnce([&] { runs.push_back(2); }));
  // Notify has already moved both callbacks into its local map, so dropping later must erase there
  // too, through running_.
  list.Notify();
  EXPECT_EQ(std::vector<int>{1}, runs);
}

TEST(OnceClosureListTest, SubscriptionMayOutliveTheList) {
  CallbackListSubscription subscription;
  bool ran = false;
  {
    OnceClosureList list;
    subscription = list.Add(BindOnce([&ran] { ran = true; }));
  }
  // The list went away without running its callback; dropping the
  // subscription now touches nothing (AddressSanitizer would see it) and
  // runs nothing.
  subscription = CallbackListSubscription();
  EXPECT_FALSE(ran);
}

TEST(RepeatingCallbackListTest, RunsEveryLiveCallbackOnEachNotify) {
  RepeatingCallbackList<void(int)> list;
  std::vector<std::string> runs;
  CallbackListSubscription first = list.Add(BindRepeating(
      [](std::vector<std::string>* runs, int value) {
        runs->push_back("first " + std::to_string(value));
      },
      &runs));
  CallbackListSubscription second;
  CallbackListSubscription added;
  second = list.Add(BindRepeating(
      [](std::vector<std::string>* runs, CallbackListSubscription* first,
         CallbackListSubscription* added,
         RepeatingCallbackList<void(int)>* list, int value) {
        runs->push_back("second " + std::to_string(value));
        // Removing one and adding one while the list runs.
        *first = CallbackListSubscription();
        // Only the first Notify adds, so "added 2" comes from the callback already there.
        if (value == 1) {
          *added = list->Add(BindRepeating(
              [](std::vector<std::string>* runs, int value) {
                runs->push_back("added " + std::to_string(value));
              },
              runs));
        }
      },
      &runs, &first, &added, &list));
  // The callbacks have ids 1, 2 and, once added, 3. Notify walks upwards by id, so the new one
  // still runs in this pass; id 1 is gone before the second Notify.
  list.Notify(1);
  list.Notify(2);
  EXPECT_EQ((std::vector<std::string>{"first 1", "second 1", "added 1",
                                      "second 2", "added 2"}),
            runs);
  second = CallbackListSubscription();
  added = CallbackListSubscription();
  EXPECT_TRUE(list.empty());
}

TEST(RepeatingCallbackListTest, SubscriptionMayOutliveTheList) {
  CallbackListSubscription subscription;
  {
    RepeatingCallbackList<void()> list;
    subscription = list.Add(BindRepeating([] {}));
  }
  // The weak pointer to the list is null by now, so the removal closure finds nothing to erase.
  subscription = CallbackListSubscription();
}

}  // namespace
}  // namespace base
