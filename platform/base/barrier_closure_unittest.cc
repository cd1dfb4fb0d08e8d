#include "base/barrier_closure.h"

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace base {
namespace {

TEST(BarrierClosureTest, RunsDoneOnTheLastArrivalOnly) {
  for (size_t count : {0u, 1u, 3u}) {
    SCOPED_TRACE(count);
    int done = 0;
    RepeatingClosure barrier =
        BarrierClosure(count, BindOnce([](int* d) { ++*d; }, &done));
    EXPECT_EQ(done, count == 0 ? 1 : 0);
    for (size_t i = 0; i < count; ++i) {
      EXPECT_EQ(done, 0);
      // Copies share the count.
      RepeatingClosure copy = barrier;
      copy.Run();
    }
    EXPECT_EQ(done, 1);
    // Arrivals past the count change nothing.
    barrier.Run();
    EXPECT_EQ(done, 1);
  }
}

}  // namespace
}  // namespace base
