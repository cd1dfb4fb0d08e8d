/*
 * Runs a script of library edits against the model, one step after another on the calling
 * sequence. Run takes the next step, and either goes on through Done at once or leaves that to a
 * timer, a file task's reply or the model's callback. StartLibraryWorkloadFromEnvironment reads
 * the script from a file and hands its lines to StartLibraryWorkload.
 */
#include "halvex/browser/library/library_workload.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <utility>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/utf_string_conversions.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "halvex/browser/library/library_model.h"
#include "url/gurl.h"

namespace halvex {

namespace {

constexpr base::TimeDelta kPollPeriod = base::Milliseconds(20);

// Callbacks hold the object through base::Unretained, so it must outlive them all; the one
// instance is never deleted.
class LibraryWorkload {
 public:
  LibraryWorkload(LibraryModel* model, std::vector<std::string> steps)
      : model_(model), steps_(std::move(steps)) {}

  void Run() {
    if (next_ >= steps_.size()) {
      return;
    }
    const std::vector<std::string> words = base::SplitString(
        steps_[next_], " ", base::TRIM_WHITESPACE, base::SPLIT_WANT_NONEMPTY);
    // Moved on before the step runs, because Done calls Run again and would otherwise repeat it.
    // From here `next_` is the current step's number counted from 1, and its text is steps_[next_
    // - 1].
    ++next_;
    if (words.empty()) {
      Run();
      return;
    }
    const std::string& command = words[0];
    if (command == "wait-sync") {
      WaitForSync();
    } else if (command == "add" && words.size() >= 3) {
      model_->AddEntry(model_->active_space(), base::UTF8ToUTF16(words[2]),
                       GURL(words[1]), "", -1);
      Done();
    } else if (command == "rename-all" && words.size() >= 2) {
      RenameAll(words[1]);
      Done();
    } else if (command == "save") {
      model_->Save();
      AfterFileWork(2);
    } else if (command == "sync") {
      model_->SyncNow();
      AfterFileWork(3);
    } else if (command == "switch" && words.size() >= 3) {
      int mode = 0;
      base::StringToInt(words[2], &mode);
      model_->MoveTo(
          base::FilePath(words[1]), mode,
          base::BindOnce(&LibraryWorkload::OnSwitched, base::Unretained(this)));
    } else if (command == "quit") {
      // Logged here, not through Done, which would start the step after it.
      LOG(INFO) << "halvex: workload step " << next_ << " done";
      kill(getpid(), SIGTERM);
    } else {
      // A known command with too few words also ends here, such as "add" with an address but no
      // title. The step is skipped without a "done" line and the script goes on.
      LOG(ERROR) << "halvex: workload step " << next_
                 << " not understood: " << steps_[next_ - 1];
      Run();
    }
  }

 private:
  void Done() {
    LOG(INFO) << "halvex: workload step " << next_ << " done";
    Run();
  }

  void WaitForSync() {
    if (model_->loaded() && model_->sync_enabled()) {
      AfterFileWork(2);
      return;
    }
    timer_.Start(
        FROM_HERE, kPollPeriod,
        base::BindOnce(&LibraryWorkload::WaitForSync, base::Unretained(this)));
  }

  // Waits until the file tasks posted so far, and `rounds - 1` rounds of
  // the tasks their replies post, have run.
  void AfterFileWork(int rounds) {
    // AfterFileWork(2) posts an empty task whose reply calls AfterFileWork(1). That posts another,
    // whose reply calls AfterFileWork(0) and so ends the step.
    if (rounds == 0) {
      Done();
      return;
    }
    model_->task_runner()->PostTaskAndReply(
        FROM_HERE, base::DoNothing(),
        base::BindOnce(&LibraryWorkload::AfterFileWork, base::Unretained(this),
                       rounds - 1));
  }

  void OnSwitched(int32_t result) {
    LOG(INFO) << "halvex: workload switch answered " << result;
    AfterFileWork(2);
  }

  void RenameAll(const std::string& title) {
    const LibrarySpace* space = model_->FindSpace(model_->active_space());
    if (!space) {
      return;
    }
    // The ids are copied first, so that the renaming loop does not walk the node list while the
    // model changes it.
    std::vector<std::string> ids;
    for (const LibraryNode& node : space->nodes) {
      if (node.is_entry()) {
        ids.push_back(node.id);
      }
    }
    model_->BeginBatch();
    for (size_t i = 0; i < ids.size(); ++i) {
      // The index counts entries only: for an entry, a folder and an entry, the title "t" gives
      // "t0" and "t1", and the folder keeps its title.
      model_->RenameNode(ids[i],
                         base::UTF8ToUTF16(title + base::NumberToString(i)));
    }
    model_->EndBatch();
  }

  LibraryModel* const model_;
  const std::vector<std::string> steps_;
  size_t next_ = 0;
  base::OneShotTimer timer_;
};

}  // namespace

void StartLibraryWorkload(LibraryModel* model, std::vector<std::string> steps) {
  // Lives until the process ends, like the model it drives.
  static LibraryWorkload* workload = nullptr;
  CHECK(!workload) << "one workload per process";
  workload = new LibraryWorkload(model, std::move(steps));
  workload->Run();
}

void StartLibraryWorkloadFromEnvironment() {
  const char* path = getenv("HALVEX_LIBRARY_WORKLOAD");
  // An empty value counts as not set.
  if (!path || !*path) {
    return;
  }
  std::string script;
  if (!base::ReadFileToString(base::FilePath(path), &script)) {
    LOG(ERROR) << "halvex: cannot read the workload " << path;
    return;
  }
  // Blank lines are dropped before the steps are numbered, so a logged step number can be lower
  // than the line's number in the script.
  StartLibraryWorkload(LibraryModel::Get(),
                       base::SplitString(script, "\n", base::TRIM_WHITESPACE,
                                         base::SPLIT_WANT_NONEMPTY));
}

}  // namespace halvex
