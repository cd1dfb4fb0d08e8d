/*
 * Checks how long NSObjects live under strong and weak references: when the last strong reference
 * frees, when weak ones turn null, and that neither stack objects nor references taken during
 * freeing lead to a second free. The helper classes report through pointers to the test's locals,
 * so those locals have to outlive the objects. One further test compares selectors by name.
 */
#include "mac/foundation/ns_object.h"

#include "gtest/gtest.h"

namespace {

class Counted : public NSObject {
 public:
  explicit Counted(int* freed) : freed_(freed) {}
  ~Counted() override { ++*freed_; }

 private:
  int* freed_;
};

// Reads a weak reference to itself while it is being freed.
class SelfWatcher : public NSObject {
 public:
  SelfWatcher(mac::Weak<SelfWatcher>* weak, bool* saw_null)
      : weak_(weak), saw_null_(saw_null) {}
  // The derived destructor runs first, so null here means the weak reference was cleared before
  // any part of the object was destroyed.
  ~SelfWatcher() override { *saw_null_ = weak_->get() == nullptr; }

 private:
  mac::Weak<SelfWatcher>* weak_;
  bool* saw_null_;
};

TEST(NSObjectTest, LastStrongReferenceFrees) {
  int freed = 0;
  mac::Strong<Counted> first = mac::Make<Counted>(&freed);
  EXPECT_EQ(1, first->retainCount());
  mac::Strong<Counted> second = first;
  EXPECT_EQ(2, first->retainCount());
  first.reset();
  EXPECT_EQ(0, freed);
  second.reset();
  EXPECT_EQ(1, freed);
}

TEST(NSObjectTest, WeakReadsNullOnceFreedAndBeforeTheDestructorRuns) {
  bool saw_null = false;
  mac::Weak<SelfWatcher> weak;
  mac::Strong<SelfWatcher> object = mac::Make<SelfWatcher>(&weak, &saw_null);
  // Set only now, because the object needs the address of the weak reference when it is
  // constructed.
  weak = object.get();
  mac::Weak<SelfWatcher> copy = weak;
  EXPECT_EQ(object.get(), copy.get());
  object.reset();
  EXPECT_TRUE(saw_null);
  EXPECT_EQ(nullptr, weak.get());
  EXPECT_EQ(nullptr, copy.get());
  EXPECT_FALSE(copy.Lock());
}

TEST(NSObjectTest, StackObjectsAreNeverFreedByARelease) {
  int freed = 0;
  mac::Weak<Counted> weak;
  {
    Counted on_stack(&freed);
    weak = &on_stack;
    { mac::Strong<Counted> held(&on_stack); }
    // Dropping the only strong reference did not run the destructor; the end of the scope does,
    // exactly once.
    EXPECT_EQ(0, freed);
    EXPECT_EQ(&on_stack, weak.get());
  }
  EXPECT_EQ(1, freed);
  EXPECT_EQ(nullptr, weak.get());
}

TEST(NSObjectTest, WeakOutlivesManyObjects) {
  int freed = 0;
  mac::Weak<Counted> weak;
  for (int i = 0; i < 3; ++i) {
    mac::Strong<Counted> object = mac::Make<Counted>(&freed);
    weak = object.get();
  }
  EXPECT_EQ(3, freed);
  EXPECT_EQ(nullptr, weak.get());
}

TEST(NSObjectTest, SelectorsAreInternedNames) {
  // The second name is put together at run time, so equality cannot rest on both sides being the
  // same literal.
  EXPECT_EQ(SEL("insertNewline:"), SEL(std::string("insert") + "Newline:"));
  EXPECT_FALSE(SEL("insertNewline:") == SEL("cancelOperation:"));
  EXPECT_FALSE(SEL());
}

}  // namespace

namespace {

// Takes and drops a reference to itself while it is being freed.
class HoldsItselfWhileFreed : public NSObject {
 public:
  explicit HoldsItselfWhileFreed(int* freed) : freed_(freed) {}
  ~HoldsItselfWhileFreed() override {
    // Dropped at the end of this body, when it is the only strong reference and would free the
    // object again if a release ignored that freeing had begun.
    mac::Strong<HoldsItselfWhileFreed> self(this);
    ++*freed_;
  }

 private:
  int* freed_;
};

TEST(NSObjectTest, AReferenceTakenWhileBeingFreedDoesNotFreeAgain) {
  int freed = 0;
  mac::Make<HoldsItselfWhileFreed>(&freed).reset();
  EXPECT_EQ(1, freed);
}

}  // namespace
