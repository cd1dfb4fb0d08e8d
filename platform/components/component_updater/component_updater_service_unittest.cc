/*
 * Drives the update service with a source that stores each request until the test answers it, so
 * every step happens at a chosen moment. Make builds the service with two components and an event
 * log, and Update starts an update and returns the list its error will land in. The tests then
 * compare errors, logged events and recorded versions. Answers the service posts itself need
 * RunUntilIdle, while answers given through a stored request take effect at once.
 */
#include "components/component_updater/component_updater_service.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace component_updater {
namespace {

using update_client::ComponentState;
using update_client::CrxUpdateItem;
using update_client::Error;
using update_client::Priority;

// An update source the test answers by hand.
class ScriptedSource : public UpdateSource {
 public:
  // Holds all arguments of one Update call, so a test can check them and run the callbacks
  // whenever it likes.
  struct Request {
    std::string id;
    base::Version installed;
    Priority priority;
    Progress progress;
    Done done;
  };

  void Update(const std::string& id,
              const base::Version& installed,
              Priority priority,
              Progress progress,
              Done done) override {
    requests_.push_back(
        {id, installed, priority, std::move(progress), std::move(done)});
  }

  // Returned by mutable reference because `done` runs once and has to be moved out of the stored
  // request.
  std::vector<Request>& requests() { return requests_; }

 private:
  std::vector<Request> requests_;
};

class EventLog : public ComponentUpdateService::Observer {
 public:
  void OnEvent(const CrxUpdateItem& item) override {
    // Events read "id:number", with the state's enum value as the number, so "aaa:1" is aaa being
    // checked.
    events.push_back(item.id + ":" +
                     std::to_string(static_cast<int>(item.state)));
  }
  std::vector<std::string> events;
};

class ComponentUpdateServiceTest : public testing::Test {
 protected:
  void Make(bool with_source) {
    auto source = std::make_unique<ScriptedSource>();
    // The plain pointer is taken before ownership moves to the service. It is valid as long as the
    // service lives, and stays null when the service gets no source.
    source_ = with_source ? source.get() : nullptr;
    service_ = std::make_unique<ComponentUpdateService>(
        with_source ? std::move(source) : nullptr);
    service_->AddObserver(&log_);
    ASSERT_TRUE(
        service_->RegisterComponent({"aaa", "Alpha", base::Version("1.2")}));
    // An empty base::Version is invalid, so bbb stands for a component with no installed version
    // yet.
    ASSERT_TRUE(service_->RegisterComponent({"bbb", "Beta", base::Version()}));
  }

  void TearDown() override {
    if (service_) {
      // log_ is declared after service_ and is destroyed first, so it has to leave the observer
      // list before that. A test may have reset the service already, hence the check.
      service_->RemoveObserver(&log_);
    }
  }

  // Asks for an update and returns where its error will land.
  std::shared_ptr<std::vector<Error>> Update(const std::string& id) {
    // Shared between the callback and the test because the answer can come after this helper
    // returns. A list also shows a missing or repeated answer, which a single value would hide.
    auto errors = std::make_shared<std::vector<Error>>();
    service_->GetOnDemandUpdater().OnDemandUpdate(
        id, Priority::FOREGROUND,
        base::BindOnce([](std::shared_ptr<std::vector<Error>> errors,
                          Error error) { errors->push_back(error); },
                       errors));
    return errors;
  }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  ScriptedSource* source_ = nullptr;
  std::unique_ptr<ComponentUpdateService> service_;
  EventLog log_;
};

TEST_F(ComponentUpdateServiceTest, RegistrationListsInOrderWithoutDetails) {
  Make(true);
  // The refused registrations must change nothing: below there are still two components, and aaa
  // keeps the name Alpha and version 1.2.
  EXPECT_FALSE(service_->RegisterComponent({"aaa", "Again", base::Version()}));
  EXPECT_FALSE(service_->RegisterComponent({"", "No id", base::Version()}));
  const std::vector<ComponentInfo> infos = service_->GetComponents();
  ASSERT_EQ(2u, infos.size());
  EXPECT_EQ("aaa", infos[0].id);
  EXPECT_EQ(u"Alpha", infos[0].name);
  EXPECT_EQ("1.2", infos[0].version.GetString());
  EXPECT_EQ("bbb", infos[1].id);
  EXPECT_FALSE(infos[1].version.IsValid());
  CrxUpdateItem item;
  // Two different reasons for false: aaa was not checked yet, and zzz is not registered.
  EXPECT_FALSE(service_->GetComponentDetails("aaa", &item));
  EXPECT_FALSE(service_->GetComponentDetails("zzz", &item));
}

TEST_F(ComponentUpdateServiceTest,
       ScriptedUpdateReportsEveryStateAndTheNewVersion) {
  Make(true);
  auto errors = Update("aaa");
  ASSERT_EQ(1u, source_->requests().size());
  // The reference stays good through the second Update below, because a refused request does not
  // reach the source and the vector does not grow.
  ScriptedSource::Request& request = source_->requests()[0];
  EXPECT_EQ(Priority::FOREGROUND, request.priority);
  EXPECT_EQ("1.2", request.installed.GetString());
  // A second request while the first runs is refused.
  auto again = Update("aaa");
  request.progress.Run(ComponentState::kDownloading);
  request.progress.Run(ComponentState::kUpdating);
  std::move(request.done).Run(Error::NONE, base::Version("1.3"));
  // Delivers the refusal, which the service posted; the first update was finished directly by the
  // call above.
  task_environment_.RunUntilIdle();

  EXPECT_EQ((std::vector<Error>{Error::NONE}), *errors);
  EXPECT_EQ((std::vector<Error>{Error::UPDATE_IN_PROGRESS}), *again);
  // Checking, downloading, updating and updated, in that order. The refused request adds no event.
  EXPECT_EQ((std::vector<std::string>{"aaa:1", "aaa:3", "aaa:6", "aaa:7"}),
            log_.events);
  EXPECT_EQ("1.3", service_->GetComponents()[0].version.GetString());
  CrxUpdateItem item;
  ASSERT_TRUE(service_->GetComponentDetails("aaa", &item));
  EXPECT_EQ(ComponentState::kUpdated, item.state);

  // The same version again is up to date; an error is an update error.
  Update("aaa");
  // No task has to run in between: finishing an update frees the id at once, so the next Update is
  // accepted.
  std::move(source_->requests()[1].done).Run(Error::NONE, base::Version("1.3"));
  Update("aaa");
  std::move(source_->requests()[2].done)
      .Run(Error::CRX_NOT_FOUND, base::Version());
  ASSERT_TRUE(service_->GetComponentDetails("aaa", &item));
  EXPECT_EQ(ComponentState::kUpdateError, item.state);
  EXPECT_EQ(Error::CRX_NOT_FOUND, item.error);
  // The first update logged events 0 to 3 and the second logged "aaa:1" at 4, so index 5 is its
  // up-to-date result.
  EXPECT_EQ("aaa:8", log_.events[5]);
  // The failed update reported an invalid version, and the recorded one is kept.
  EXPECT_EQ("1.3", service_->GetComponents()[0].version.GetString());
}

TEST_F(ComponentUpdateServiceTest, WithoutSourceUpdatesEndInUpdateError) {
  Make(false);
  auto errors = Update("bbb");
  // Nothing is answered within the call.
  EXPECT_TRUE(errors->empty());
  task_environment_.RunUntilIdle();
  EXPECT_EQ((std::vector<Error>{Error::UPDATE_CHECK_ERROR}), *errors);
  // The checking event is sent inside the call; the update error follows from the posted task.
  EXPECT_EQ((std::vector<std::string>{"bbb:1", "bbb:9"}), log_.events);
}

TEST_F(ComponentUpdateServiceTest, UnknownIdsAnswerLaterWithoutEvents) {
  Make(true);
  for (const std::string& id :
       std::vector<std::string>{"", "zzz", std::string(1 << 20, 'a')}) {
    auto errors = Update(id);
    EXPECT_TRUE(errors->empty());
    task_environment_.RunUntilIdle();
    EXPECT_EQ((std::vector<Error>{Error::INVALID_ARGUMENT}), *errors);
  }
  EXPECT_TRUE(log_.events.empty());
  EXPECT_TRUE(source_->requests().empty());
}

TEST_F(ComponentUpdateServiceTest, AnswersAfterTheServiceIsGoneDoNothing) {
  Make(true);
  auto errors = Update("aaa");
  // Moved out because the source belongs to the service and is destroyed with it, while the
  // callbacks must survive.
  ScriptedSource::Request request = std::move(source_->requests()[0]);
  // TearDown skips this step once the service is gone, so the log is removed here.
  service_->RemoveObserver(&log_);
  service_.reset();
  request.progress.Run(ComponentState::kDownloading);
  std::move(request.done).Run(Error::NONE, base::Version("2"));
  task_environment_.RunUntilIdle();
  // The caller's callback was bound to the dropped answer, so it is discarded without being run.
  EXPECT_TRUE(errors->empty());
  // The one event is from the start of the update, before the service was destroyed.
  EXPECT_EQ((std::vector<std::string>{"aaa:1"}), log_.events);
}

}  // namespace
}  // namespace component_updater
