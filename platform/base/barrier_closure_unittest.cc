/*
 * Checks when the barrier runs its done closure, and that this closure may reset the barrier it
 * belongs to.
 */
#include "base/barrier_closure.h"

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace {

TEST(BarrierClosureTest, RunsOnceAfterTheLastSignal) {
  for (size_t count : {0u, 1u, 3u}) {
    SCOPED_TRACE(count);
    int done = 0;
    base::RepeatingClosure barrier = base::BarrierClosure(
        count, base::BindOnce([](int* d) { ++*d; }, &done));
    base::RepeatingClosure copy = barrier;
    // With count 3 the signals go barrier, copy, barrier, so the count must be shared; with count
    // 0 the loop is skipped and done is already 1.
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(0, done);
      (i % 2 ? copy : barrier).Run();
    }
    EXPECT_EQ(1, done);
    // Signals past the count do nothing.
    barrier.Run();
    EXPECT_EQ(1, done);
  }
}

TEST(BarrierClosureTest, TheDoneClosureMayDropTheBarrier) {
  base::RepeatingClosure barrier;
  bool done = false;
  barrier = base::BarrierClosure(
      1, base::BindOnce(
             [](base::RepeatingClosure* barrier, bool* done) {
               barrier->Reset();
               *done = true;
             },
             &barrier, &done));
  // A copy is run because the done closure resets barrier itself during the run.
  base::RepeatingClosure signal = barrier;
  signal.Run();
  EXPECT_TRUE(done);
  EXPECT_TRUE(barrier.is_null());
}

}  // namespace
