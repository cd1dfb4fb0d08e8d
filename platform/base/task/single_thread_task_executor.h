// SingleThreadTaskExecutor gives the thread that creates it a task runner
// (its current default SingleThreadTaskRunner) whose tasks base::RunLoop
// runs on that thread. The program's main thread creates one:
//
//   base::SingleThreadTaskExecutor executor(base::MessagePumpType::UI);
//   base::ThreadPoolInstance::CreateAndStartWithDefaultParams("Halvex");
//   ...
//   base::RunLoop().Run();
//
// Tasks still pending when it is destroyed are dropped.
#ifndef BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_
#define BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_

#include <memory>

#include "base/memory/scoped_refptr.h"
#include "base/message_loop/message_pump_type.h"
#include "base/task/single_thread_task_runner.h"

namespace base {

namespace internal {
class TaskDriver;
}

class SingleThreadTaskExecutor {
 public:
  explicit SingleThreadTaskExecutor(
      MessagePumpType type = MessagePumpType::DEFAULT);
  SingleThreadTaskExecutor(const SingleThreadTaskExecutor&) = delete;
  SingleThreadTaskExecutor& operator=(const SingleThreadTaskExecutor&) = delete;
  ~SingleThreadTaskExecutor();

  const scoped_refptr<SingleThreadTaskRunner>& task_runner() const {
    return task_runner_;
  }
  MessagePumpType type() const { return type_; }

 private:
  const MessagePumpType type_;
  scoped_refptr<internal::TaskDriver> driver_;
  scoped_refptr<SingleThreadTaskRunner> task_runner_;
  std::unique_ptr<SingleThreadTaskRunner::CurrentDefaultHandle>
      current_default_handle_;
};

}  // namespace base

#endif  // BASE_TASK_SINGLE_THREAD_TASK_EXECUTOR_H_
