/*
 * Tests how an observer list behaves when it is changed, walked again or destroyed in the middle
 * of a walk, and how scoped observations add and remove an observer. Recorders append "name:value"
 * to a shared log, so comparing the log checks both who was notified and in what order. An action
 * set on a recorder runs inside its event, which is how a test changes the list while a walk is
 * live. Death tests cover the CHECK failures.
 */
#include "base/observer_list.h"

#include <memory>
#include <string>
#include <vector>

#include "base/scoped_observation.h"
#include "gtest/gtest.h"

namespace base {
namespace {

class Observer : public CheckedObserver {
 public:
  virtual void OnEvent(int value) = 0;
};

// Notify() here walks the list with a range-for, while observers() lets tests reach the list's own
// Notify(), Clear() and empty().
class Source {
 public:
  void AddObserver(Observer* observer) { observers_.AddObserver(observer); }
  void RemoveObserver(Observer* observer) {
    observers_.RemoveObserver(observer);
  }
  bool HasObserver(const Observer* observer) const {
    return observers_.HasObserver(observer);
  }
  void Notify(int value) {
    for (Observer& observer : observers_) {
      observer.OnEvent(value);
    }
  }
  ObserverList<Observer>& observers() { return observers_; }

 private:
  ObserverList<Observer> observers_;
};

// Records its events into a shared log and runs an action on each.
class Recorder : public Observer {
 public:
  Recorder(std::string name, std::vector<std::string>* log)
      : name_(std::move(name)), log_(log) {}
  void OnEvent(int value) override {
    // Logging comes before the action, so the event is on record even when the action removes this
    // recorder or destroys the list.
    log_->push_back(name_ + ":" + std::to_string(value));
    if (action) {
      action();
    }
  }
  std::function<void()> action;

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

TEST(ObserverListTest, AddRemoveAndNotifyInOrder) {
  Source source;
  std::vector<std::string> log;
  Recorder a("a", &log), b("b", &log);
  EXPECT_TRUE(source.observers().empty());
  source.AddObserver(&a);
  source.AddObserver(&b);
  EXPECT_TRUE(source.HasObserver(&a));
  EXPECT_FALSE(source.observers().empty());
  source.Notify(1);
  source.RemoveObserver(&a);
  // Removing twice, or an observer never added, is harmless.
  source.RemoveObserver(&a);
  EXPECT_FALSE(source.HasObserver(&a));
  source.Notify(2);
  source.observers().Notify(&Observer::OnEvent, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "b:2", "b:3"}));
  // The const reference selects const_iterator, which yields const observers.
  const ObserverList<Observer>& const_list = source.observers();
  int walked = 0;
  for (const Observer& observer : const_list) {
    EXPECT_EQ(&observer, &b);
    ++walked;
  }
  EXPECT_EQ(walked, 1);
  source.observers().Clear();
  EXPECT_TRUE(source.observers().empty());
}

TEST(ObserverListDeathTest, AddingTwiceDies) {
  Source source;
  std::vector<std::string> log;
  Recorder a("a", &log);
  source.AddObserver(&a);
  // The statement runs in a child process, so in this process the list still holds a just once.
  EXPECT_DEATH(source.AddObserver(&a), "Observers can only be added once!");
}

// Changes made by observers while the list is walked.
TEST(ObserverListTest, ChangesDuringNotification) {
  struct Case {
    const char* name;
    // Run by "b" on its first event.
    std::function<void(Source&, Recorder& a, Recorder& c, Recorder& d)> change;
    // The whole log after Notify(1); `second` is the log of Notify(2) alone, since the log is
    // cleared in between.
    std::vector<std::string> first;
    std::vector<std::string> second;
  };
  const std::vector<Case> cases = {
      {"removes a later observer",
       [](Source& s, Recorder&, Recorder& c, Recorder&) {
         // The walk is live, so c is only marked, and the iterator skips it when it moves on from
         // b.
         s.RemoveObserver(&c);
       },
       {"a:1", "b:1"},
       {"a:2", "b:2"}},
      {"removes an earlier observer",
       [](Source& s, Recorder& a, Recorder&, Recorder&) {
         // Marking a instead of erasing it keeps the indices steady. Erasing would shift c from
         // index 2 to 1, and the walk, moving from 1 to 2, would miss it.
         s.RemoveObserver(&a);
       },
       {"a:1", "b:1", "c:1"},
       {"b:2", "c:2"}},
      {"adds an observer, visited from the next walk on",
       [](Source& s, Recorder&, Recorder&, Recorder& d) { s.AddObserver(&d); },
       {"a:1", "b:1", "c:1"},
       {"a:2", "b:2", "c:2", "d:2"}},
      {"removes and re-adds a later observer, which moves to the end",
       [](Source& s, Recorder&, Recorder& c, Recorder&) {
         // The marked entry no longer equals c, so adding c again passes the duplicate CHECK. The
         // new entry lands at index 3, beyond the limit of 3 that the walk took when it began, so
         // c gets no first event.
         s.RemoveObserver(&c);
         s.AddObserver(&c);
       },
       {"a:1", "b:1"},
       {"a:2", "b:2", "c:2"}},
      {"clears the list",
       [](Source& s, Recorder&, Recorder&, Recorder&) {
         s.observers().Clear();
       },
       {"a:1", "b:1"},
       {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Source source;
    std::vector<std::string> log;
    // The recorders are destroyed before `source` while still listed. That is allowed because this
    // list does not use check_empty and nothing notifies them afterwards.
    Recorder a("a", &log), b("b", &log), c("c", &log), d("d", &log);
    bool changed = false;
    b.action = [&] {
      // Without this guard the second event would repeat the change, and adding d again would fail
      // the duplicate CHECK.
      if (!changed) {
        changed = true;
        test.change(source, a, c, d);
      }
    };
    source.AddObserver(&a);
    source.AddObserver(&b);
    source.AddObserver(&c);
    source.Notify(1);
    EXPECT_EQ(log, test.first);
    log.clear();
    source.Notify(2);
    EXPECT_EQ(log, test.second);
  }
}

TEST(ObserverListTest, ObserverRemovesItselfAndNestedWalks) {
  Source source;
  std::vector<std::string> log;
  Recorder a("a", &log), b("b", &log);
  int depth = 0;
  a.action = [&] {
    // Only a's first event starts a nested walk. During event 9 depth is already 1, so a just logs
    // and the recursion stops.
    if (depth++ == 0) {
      source.Notify(9);  // A nested walk sees everyone.
      // The nested walk is over but the outer one still counts as live, so a is marked, and the
      // outer walk goes on to b.
      source.RemoveObserver(&a);
    }
  };
  source.AddObserver(&a);
  source.AddObserver(&b);
  source.Notify(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:9", "b:9", "b:1"}));
  EXPECT_FALSE(source.HasObserver(&a));
}

TEST(ObserverListTest, ListDestroyedDuringWalk) {
  auto source = std::make_unique<Source>();
  std::vector<std::string> log;
  Recorder a("a", &log), b("b", &log);
  a.action = [&] { source.reset(); };
  source->AddObserver(&a);
  source->AddObserver(&b);
  // Notify through a copy of the pointer: the walk ends with the list.
  Source* raw = source.get();
  // The range-for calls begin() and end() once, before the body. After the first event destroys
  // the list, the loop relies on the iterator's WeakPtr, which is then null and compares equal to
  // end().
  ObserverList<Observer>& list = raw->observers();
  for (Observer& observer : list) {
    observer.OnEvent(1);
  }
  EXPECT_EQ(log, std::vector<std::string>{"a:1"});
}

TEST(ObserverListDeathTest, NotifyingADestroyedObserverDies) {
  Source source;
  std::vector<std::string> log;
  auto a = std::make_unique<Recorder>("a", &log);
  source.AddObserver(a.get());
  a.reset();
  // Destruction does not mark the entry as removed, so it still counts here, and the walk below
  // reaches it instead of skipping it.
  EXPECT_FALSE(source.observers().empty());
  EXPECT_DEATH(source.Notify(1), "destroyed while still in an ObserverList");
}

TEST(ObserverListTest, DestroyedObserverAddressMayBeReused) {
  Source source;
  std::vector<std::string> log;
  // Building both recorders in one buffer gives them the same address.
  alignas(Recorder) unsigned char storage[sizeof(Recorder)];
  auto* first = new (storage) Recorder("first", &log);
  source.AddObserver(first);
  // No walk is running, so the entry is erased at once and nothing is left that could match
  // `second`.
  source.RemoveObserver(first);
  first->~Recorder();
  auto* second = new (storage) Recorder("second", &log);
  EXPECT_FALSE(source.HasObserver(second));
  source.AddObserver(second);
  source.Notify(1);
  source.RemoveObserver(second);
  second->~Recorder();
  EXPECT_EQ(log, std::vector<std::string>{"second:1"});
}

TEST(ObserverListDeathTest, CheckEmptyListMustBeEmptyWhenDestroyed) {
  using CheckedEmptyList = ObserverList<Observer, /*check_empty=*/true>;
  std::vector<std::string> log;
  Recorder a("a", &log);
  // The inner block ends with a still listed, so the list's destructor fails its CHECK.
  EXPECT_DEATH(
      {
        CheckedEmptyList list;
        list.AddObserver(&a);
      },
      "destroyed with observers");
  CheckedEmptyList list;
  list.AddObserver(&a);
  list.RemoveObserver(&a);
}

TEST(ObserverListTest, UncheckedObservers) {
  struct Plain {
    void OnEvent() { ++events; }
    int events = 0;
  };
  // Naming Unchecked does not instantiate AddObserver() of ObserverList<Plain>, so its
  // static_assert on CheckedObserver does not fire.
  ObserverList<Plain>::Unchecked list;
  Plain a, b;
  list.AddObserver(&a);
  list.AddObserver(&b);
  for (Plain& observer : list) {
    observer.OnEvent();
    // This runs during a's event and marks b, so the loop body runs once.
    list.RemoveObserver(&b);
  }
  EXPECT_EQ(a.events, 1);
  EXPECT_EQ(b.events, 0);
  EXPECT_FALSE(list.HasObserver(&b));

  const auto& const_list = list;
  int count = 0;
  for (const Plain& observer : const_list) {
    count += observer.events;
  }
  EXPECT_EQ(count, 1);
}

class ScopedRecorder : public Recorder {
 public:
  using Recorder::Recorder;
  // As a member of the derived class, this is destroyed before the CheckedObserver base and its
  // factory. The list's weak reference is therefore still valid when the observer is removed; once
  // it is null, RemoveObserver() would find no match.
  ScopedObservation<Source, Observer> observation{this};
};

TEST(ScopedObservationTest, ObservesUntilResetOrDestroyed) {
  Source source, other;
  std::vector<std::string> log;
  {
    ScopedRecorder recorder("r", &log);
    EXPECT_FALSE(recorder.observation.IsObserving());
    recorder.observation.Observe(&source);
    EXPECT_TRUE(recorder.observation.IsObserving());
    EXPECT_TRUE(recorder.observation.IsObservingSource(&source));
    EXPECT_FALSE(recorder.observation.IsObservingSource(&other));
    EXPECT_TRUE(source.HasObserver(&recorder));
    source.Notify(1);

    // Resetting first is what allows the next Observe(), as observing while already observing
    // dies.
    recorder.observation.Reset();
    EXPECT_FALSE(source.HasObserver(&recorder));
    recorder.observation.Observe(&other);
    other.Notify(2);
  }
  // Destroyed without removing itself by hand: the observation did it.
  EXPECT_TRUE(other.observers().empty());
  other.Notify(3);
  EXPECT_EQ(log, (std::vector<std::string>{"r:1", "r:2"}));
}

TEST(ScopedObservationDeathTest, ObservingTwiceDies) {
  Source source;
  std::vector<std::string> log;
  ScopedRecorder recorder("r", &log);
  recorder.observation.Observe(&source);
  EXPECT_DEATH(recorder.observation.Observe(&source), "already observes");
}

}  // namespace
}  // namespace base
