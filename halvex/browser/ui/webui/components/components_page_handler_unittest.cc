/*
 * Drives the handler through real Mojo pipes against a real update service whose source is
 * scripted. A test sends a request through `remote_`, lets the tasks run, then plays the source's
 * part by running the `progress` and `done` callbacks of the recorded request. What the handler
 * sends back collects in `page_`, where the tests check both the number of pushes and their
 * contents. Messages cross the pipes as tasks, so the loop has to run before a result is read.
 */
#include "halvex/browser/ui/webui/components/components_page_handler.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "components/component_updater/test/scripted_update_source.h"
#include "gtest/gtest.h"
#include "mojo/public/cpp/bindings/receiver.h"
#include "mojo/public/cpp/bindings/remote.h"

namespace halvex {
namespace {

using components::mojom::ComponentState;
using update_client::Priority;

using ScriptedSource = component_updater::ScriptedUpdateSource;

// Keeps the pushes in order of arrival: pushes[i][j] is component j in the list of push i.
class RecordingPage : public components::mojom::Page {
 public:
  void OnChanged(std::vector<components::mojom::ComponentPtr> list) override {
    pushes.push_back(std::move(list));
  }
  std::vector<std::vector<components::mojom::ComponentPtr>> pushes;
};

class ComponentsPageHandlerTest : public testing::Test {
 protected:
  ComponentsPageHandlerTest() {
    auto source = std::make_unique<ScriptedSource>();
    // Taken before ownership moves to the service; valid for as long as `service_` lives.
    source_ = source.get();
    service_ = std::make_unique<component_updater::ComponentUpdateService>(
        std::move(source));
    // One component has a non-ASCII name and a valid version, the other an invalid version, which
    // covers both branches of the version text.
    service_->RegisterComponent({"aaa", "Alpha 字", base::Version("1.0.2")});
    service_->RegisterComponent({"bbb", "Beta", base::Version()});
    Load(service_.get());
  }

  // Stands in for a page load, and a second call for a reload. The old handler goes first, then
  // both pipe ends are reset, because a bound receiver or remote must not be bound again.
  // `service` may be null.
  void Load(component_updater::ComponentUpdateService* service) {
    handler_.reset();
    page_receiver_.reset();
    remote_.reset();
    handler_ = std::make_unique<ComponentsPageHandler>(
        service, page_receiver_.BindNewPipeAndPassRemote(),
        remote_.BindNewPipeAndPassReceiver());
  }

  std::vector<components::mojom::ComponentPtr> Get() {
    base::test::TestFuture<std::vector<components::mojom::ComponentPtr>> future;
    remote_->GetComponents(future.GetCallback());
    // Take() runs the loop until the reply has come through the pipe.
    return future.Take();
  }

  // The order of the members matters: the handler is last, so it is destroyed first and ends its
  // observation while the service still exists, and the task environment outlives them all.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScriptedSource* source_ = nullptr;
  std::unique_ptr<component_updater::ComponentUpdateService> service_;
  RecordingPage page_;
  mojo::Receiver<components::mojom::Page> page_receiver_{&page_};
  mojo::Remote<components::mojom::PageHandler> remote_;
  std::unique_ptr<ComponentsPageHandler> handler_;
};

TEST_F(ComponentsPageHandlerTest, StatesMapAsTheyAreWithRunActionAsUpdating) {
  // Covers the whole table and both sides of it: 10 is the last state with an entry, 11 and -1 the
  // nearest numbers without one.
  const std::pair<int, ComponentState> kCases[] = {
      {0, ComponentState::kNew},           {1, ComponentState::kChecking},
      {2, ComponentState::kCanUpdate},     {3, ComponentState::kDownloading},
      {4, ComponentState::kDecompressing}, {5, ComponentState::kPatching},
      {6, ComponentState::kUpdating},      {7, ComponentState::kUpdated},
      {8, ComponentState::kUpToDate},      {9, ComponentState::kUpdateError},
      {10, ComponentState::kUpdating},     {11, ComponentState::kOther},
      {1000, ComponentState::kOther},      {-1, ComponentState::kOther},
  };
  for (const auto& [state, shown] : kCases) {
    EXPECT_EQ(shown, ToPageComponentState(state)) << state;
  }
}

TEST_F(ComponentsPageHandlerTest, ListKeepsTheUpdatersOrderAndFields) {
  std::vector<components::mojom::ComponentPtr> list = Get();
  ASSERT_EQ(2u, list.size());
  EXPECT_EQ("aaa", list[0]->id);
  EXPECT_EQ("Alpha 字", list[0]->name);
  EXPECT_EQ("1.0.2", list[0]->version);
  // No details yet: new. An invalid version: empty.
  EXPECT_EQ(ComponentState::kNew, list[0]->state);
  EXPECT_EQ("bbb", list[1]->id);
  EXPECT_EQ("", list[1]->version);
}

TEST_F(ComponentsPageHandlerTest, EveryEventAndTheEndOfAnUpdatePushTheList) {
  remote_->UpdateComponent("aaa");
  task_environment_.RunUntilIdle();
  ASSERT_EQ(1u, source_->requests().size());
  EXPECT_EQ(Priority::FOREGROUND, source_->requests()[0].priority);
  // The check started: one push.
  ASSERT_EQ(1u, page_.pushes.size());
  EXPECT_EQ(ComponentState::kChecking, page_.pushes[0][0]->state);

  // The run-action state, number 10, which the page sees as updating.
  source_->requests()[0].progress.Run(update_client::ComponentState::kRun);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(ComponentState::kUpdating, page_.pushes.back()[0]->state);
  std::move(source_->requests()[0].done)
      .Run(update_client::Error::NONE, base::Version("1.1"));
  task_environment_.RunUntilIdle();
  // The updated event, then the update's end: both with the whole list.
  ASSERT_EQ(4u, page_.pushes.size());
  // Pushes 0 and 1 were the check and the run action. In the last two the second component is
  // still new, as the update touched only the first.
  for (size_t i = 2; i < 4; ++i) {
    ASSERT_EQ(2u, page_.pushes[i].size());
    EXPECT_EQ(ComponentState::kUpdated, page_.pushes[i][0]->state);
    EXPECT_EQ("1.1", page_.pushes[i][0]->version);
    EXPECT_EQ(ComponentState::kNew, page_.pushes[i][1]->state);
  }
}

TEST_F(ComponentsPageHandlerTest, UnknownIdsAndRefusedUpdatesStillPush) {
  // An unknown id, an empty one and one of 1,048,576 characters, none of them registered.
  for (const std::string& id :
       std::vector<std::string>{"zzz", "", std::string(1 << 20, 'a')}) {
    remote_->UpdateComponent(id);
  }
  // A second update of a component that updates already is refused.
  remote_->UpdateComponent("bbb");
  remote_->UpdateComponent("bbb");
  task_environment_.RunUntilIdle();
  // Three unknown ids and one refusal each end in a push; the running
  // update pushed its check.
  EXPECT_EQ(5u, page_.pushes.size());
  // Only the first update of "bbb" reached the source, so request 0 is that one.
  EXPECT_EQ(1u, source_->requests().size());
  std::move(source_->requests()[0].done)
      .Run(update_client::Error::CRX_NOT_FOUND, base::Version());
  task_environment_.RunUntilIdle();
  // Index 1 is "bbb", the second component registered.
  EXPECT_EQ(ComponentState::kUpdateError, page_.pushes.back()[1]->state);
}

TEST_F(ComponentsPageHandlerTest, ABurstOfEventsPushesOncePerEvent) {
  remote_->UpdateComponent("aaa");
  task_environment_.RunUntilIdle();
  page_.pushes.clear();
  // A thousand events in one task.
  for (int i = 0; i < 1000; ++i) {
    // Goes round the states 0 to 10, so the run-action state is among them: i = 21 gives 10, shown
    // as updating.
    source_->requests()[0].progress.Run(
        static_cast<update_client::ComponentState>(i % 11));
  }
  task_environment_.RunUntilIdle();
  // Nothing is merged, and the list is built during the event. Push i therefore shows the state of
  // event i, not the last state of the burst.
  ASSERT_EQ(1000u, page_.pushes.size());
  for (size_t i = 0; i < page_.pushes.size(); ++i) {
    ASSERT_EQ(2u, page_.pushes[i].size());
    EXPECT_EQ(ToPageComponentState(i % 11), page_.pushes[i][0]->state);
  }
}

TEST_F(ComponentsPageHandlerTest, AReloadDropsTheOldHandlersCompletion) {
  remote_->UpdateComponent("aaa");
  task_environment_.RunUntilIdle();
  // Destroys the first handler while its update is still running; the service and the pending
  // request live on.
  Load(service_.get());
  page_.pushes.clear();
  // The service still completes the update, but the old handler's weak pointer is gone, so its
  // OnUpdateDone() is not run. With both the event and the completion there would be two pushes.
  std::move(source_->requests()[0].done)
      .Run(update_client::Error::NONE, base::Version("2"));
  task_environment_.RunUntilIdle();
  // Only the new page's observation pushed (the updated event).
  EXPECT_EQ(1u, page_.pushes.size());
}

TEST_F(ComponentsPageHandlerTest, WithoutAnUpdaterTheListIsEmpty) {
  // Nothing is observed and UpdateComponent() returns early, so not even an end-of-update push is
  // expected.
  Load(nullptr);
  EXPECT_TRUE(Get().empty());
  remote_->UpdateComponent("aaa");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(page_.pushes.empty());
}

TEST_F(ComponentsPageHandlerTest, AnUpdaterWithoutSourceEndsInUpdateError) {
  component_updater::ComponentUpdateService bare(nullptr);
  bare.RegisterComponent({"ccc", "Gamma", base::Version("3")});
  Load(&bare);
  remote_->UpdateComponent("ccc");
  task_environment_.RunUntilIdle();
  // The check event, the error event and the end of the update, in that order.
  ASSERT_EQ(3u, page_.pushes.size());
  EXPECT_EQ(ComponentState::kChecking, page_.pushes[0][0]->state);
  EXPECT_EQ(ComponentState::kUpdateError, page_.pushes[1][0]->state);
  EXPECT_EQ(ComponentState::kUpdateError, page_.pushes[2][0]->state);
  // `bare` is a local and is destroyed before the fixture, so the handler observing it has to be
  // replaced first.
  Load(nullptr);
}

}  // namespace
}  // namespace halvex
