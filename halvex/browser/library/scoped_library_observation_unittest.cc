/*
 * Checks the scoped observation against two real library models, each in its own temporary folder.
 * The tests call NotifyLibraryChanged by hand and read a counting observer right after, without
 * running the task loop, so they rely on observers being called synchronously. A count that stays
 * put shows that the observer was removed.
 */
#include "halvex/browser/library/scoped_library_observation.h"

#include <memory>
#include <optional>

#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

class CountingObserver : public LibraryModel::Observer {
 public:
  void OnLibraryChanged() override { ++count; }
  int count = 0;
};

class ScopedLibraryObservationTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(first_dir_.CreateUniqueTempDir());
    ASSERT_TRUE(second_dir_.CreateUniqueTempDir());
    first_ = LibraryModel::CreateForTesting(first_dir_.GetPath());
    second_ = LibraryModel::CreateForTesting(second_dir_.GetPath());
    // Runs the tasks that creating the models left ready, so that none of them runs in the middle
    // of a test.
    env_.RunUntilIdle();
  }

  void TearDown() override {
    // The models go first, while the task environment and the folders still exist; the drain then
    // runs what their destruction posted.
    first_.reset();
    second_.reset();
    env_.RunUntilIdle();
  }

  base::test::TaskEnvironment env_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir first_dir_;
  base::ScopedTempDir second_dir_;
  std::unique_ptr<LibraryModel> first_;
  std::unique_ptr<LibraryModel> second_;
};

TEST_F(ScopedLibraryObservationTest, ResetEndsTheObservationOnce) {
  CountingObserver observer;
  ScopedLibraryObservation observation;
  EXPECT_FALSE(observation.IsObserving());
  observation.Reset();  // Nothing registered: nothing happens.

  observation.Observe(first_.get(), &observer);
  EXPECT_TRUE(observation.IsObserving());
  EXPECT_EQ(first_.get(), observation.model());
  first_->NotifyLibraryChanged();
  EXPECT_EQ(1, observer.count);

  observation.Reset();
  EXPECT_FALSE(observation.IsObserving());
  EXPECT_EQ(nullptr, observation.model());
  first_->NotifyLibraryChanged();
  EXPECT_EQ(1, observer.count);
  // The first Reset cleared the model pointer, so this one returns early and RemoveObserver is not
  // called twice.
  observation.Reset();
  first_->NotifyLibraryChanged();
  EXPECT_EQ(1, observer.count);
}

TEST_F(ScopedLibraryObservationTest, ObservingAnotherModelLeavesTheFirst) {
  CountingObserver observer;
  ScopedLibraryObservation observation;
  observation.Observe(first_.get(), &observer);
  observation.Observe(second_.get(), &observer);
  first_->NotifyLibraryChanged();
  EXPECT_EQ(0, observer.count);
  second_->NotifyLibraryChanged();
  EXPECT_EQ(1, observer.count);

  // Observe resets before it checks for null, so a null model still ends the observation of the
  // second one and the count stays 1.
  observation.Observe(nullptr, &observer);
  EXPECT_FALSE(observation.IsObserving());
  second_->NotifyLibraryChanged();
  EXPECT_EQ(1, observer.count);
}

TEST_F(ScopedLibraryObservationTest, DestructionUnregistersTheObserver) {
  {
    // The observer dies right after the observation; a notification that
    // still reached it would be a use after free.
    std::optional<CountingObserver> observer(std::in_place);
    {
      ScopedLibraryObservation observation;
      observation.Observe(first_.get(), &*observer);
      first_->NotifyLibraryChanged();
      EXPECT_EQ(1, observer->count);
    }
    observer.reset();
  }
  first_->NotifyLibraryChanged();
  env_.RunUntilIdle();
}

}  // namespace
}  // namespace halvex
