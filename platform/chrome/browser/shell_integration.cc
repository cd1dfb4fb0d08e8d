/*
 * Answers default-browser checks from three process-wide values: the state to report, whether a
 * change is refused and how long an answer takes. Setting as default changes the state if allowed
 * and then goes through the same check, so both calls answer by one path. The values outlast every
 * worker, so a test has to put back what it changed.
 */
#include "chrome/browser/shell_integration.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/task/sequenced_task_runner.h"

namespace shell_integration {
namespace {

DefaultWebClientState g_state = NOT_DEFAULT;
base::TimeDelta g_delay;
bool g_change_refused = false;

}  // namespace

DefaultBrowserWorker::DefaultBrowserWorker() = default;
DefaultBrowserWorker::~DefaultBrowserWorker() = default;

// The state is bound when the call is made: one set during the delay does not alter an answer
// already on its way.
void DefaultBrowserWorker::StartCheckIsDefault(
    DefaultWebClientWorkerCallback callback) {
  // No task is posted here, so the callback is destroyed without running and no extra reference to
  // the worker is taken.
  if (g_delay.is_max()) {
    return;
  }
  // The worker holds itself until the answer is given.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(
          [](scoped_refptr<DefaultBrowserWorker>,
             DefaultWebClientWorkerCallback callback,
             DefaultWebClientState state) { std::move(callback).Run(state); },
          scoped_refptr<DefaultBrowserWorker>(this), std::move(callback),
          g_state),
      g_delay);
}

void DefaultBrowserWorker::StartSetAsDefault(
    DefaultWebClientWorkerCallback callback) {
  // A refusal is not reported as an error: the state stays, say NOT_DEFAULT, and the callback gets
  // that.
  if (!g_change_refused) {
    g_state = IS_DEFAULT;
  }
  StartCheckIsDefault(std::move(callback));
}

void SetDefaultBrowserChangeRefusedForTesting(bool refused) {
  g_change_refused = refused;
}

void SetDefaultBrowserStateForTesting(DefaultWebClientState state) {
  g_state = state;
}

void SetDefaultBrowserAnswerDelayForTesting(base::TimeDelta delay) {
  g_delay = delay;
}

}  // namespace shell_integration
