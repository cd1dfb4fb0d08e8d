/*
 * Holds the library in memory as a list of spaces, each with a tree of folders and entries, and
 * keeps it in step with files under the user data directory. A background load fills the model,
 * and OnLoaded sets loaded_, without which the library is not saved. Edits to the tree go through
 * Commit, which stamps the change, starts a delayed save and tells observers, or leaves the last
 * two to the end of an open batch. Writes run in order on one background runner, and their replies
 * drive the retries. With a sync folder set, loading also restores the merge base and starts
 * syncing.
 */
#include "halvex/browser/library/library_model.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/path_service.h"
#include "base/task/thread_pool.h"
#include "base/time/time_to_iso8601.h"
#include "chrome/common/chrome_paths.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/first_upload.h"

namespace halvex {

namespace {

// Not owned: whoever sets it must keep the model alive until it is replaced or reset to null.
LibraryModel* g_testing_instance = nullptr;

// The delay gathers a burst of edits into one write. The two retry delays are the first step and
// the ceiling of the doubling done in OnLibraryWritten.
constexpr base::TimeDelta kSaveDelay = base::Seconds(1);
constexpr base::TimeDelta kFirstSaveRetryDelay = base::Milliseconds(200);
constexpr base::TimeDelta kMaxSaveRetryDelay = base::Minutes(1);

// A process without a user data directory stops here, since each path the model uses is built from
// it.
base::FilePath UserDataDir() {
  base::FilePath user_data_dir;
  CHECK(base::PathService::Get(chrome::DIR_USER_DATA, &user_data_dir));
  return user_data_dir;
}

// Runs on the background runner; its result travels back to OnLibraryWritten, which decides about
// a retry.
bool WriteLibraryText(const base::FilePath& path,
                      const std::string& text,
                      int attempts) {
  return WriteFileWithRetries(path, text, attempts);
}

void WriteSmallFile(const base::FilePath& path, base::DictValue value) {
  // One attempt; the in-memory state stays authoritative and a later change
  // writes the file again.
  WriteCompactJsonFile(path, value);
}

// Inserts `node` into `list` at `index`, or appends it when `index` is
// negative or past the end.
void InsertAt(std::vector<LibraryNode>& list, int32_t index, LibraryNode node) {
  // An index equal to the size passes this test and inserts at end(), which is the same as
  // appending. The sign is tested first because a negative index cast to size_t would become a
  // huge number.
  if (index < 0 || static_cast<size_t>(index) > list.size()) {
    list.push_back(std::move(node));
  } else {
    list.insert(list.begin() + index, std::move(node));
  }
}

}  // namespace

LibraryModel::Observer::~Observer() = default;

// static
LibraryModel* LibraryModel::Get() {
  // Checked on each call, before the static below, so a test that sets its model first keeps the
  // real one from being built and from reading the user's files.
  if (g_testing_instance) {
    return g_testing_instance;
  }
  // Never destroyed: posted replies and timers may still refer to it while
  // the process shuts down.
  static LibraryModel* const instance = [] {
    LibraryModel* model = new LibraryModel(UserDataDir());
    // Set here and not in the constructor, so models from CreateForTesting do not start DeviceTabs
    // when their load ends.
    model->is_process_instance_ = true;
    return model;
  }();
  return instance;
}

// static
void LibraryModel::SetForTesting(LibraryModel* model) {
  g_testing_instance = model;
}

// static
std::unique_ptr<LibraryModel> LibraryModel::CreateForTesting(
    const base::FilePath& user_data_dir) {
  return std::unique_ptr<LibraryModel>(new LibraryModel(user_data_dir));
}

// The initialisers of snapshot_path_ and append_queue_ read library_path_ and task_runner_, so the
// class must declare those two first. The runner is sequenced, so file work happens in the order
// it was posted, and BLOCK_SHUTDOWN makes shutdown wait for writes already posted to it.
LibraryModel::LibraryModel(const base::FilePath& user_data_dir)
    : task_runner_(base::ThreadPool::CreateSequencedTaskRunner(
          {base::MayBlock(), base::TaskPriority::USER_VISIBLE,
           base::TaskShutdownBehavior::BLOCK_SHUTDOWN})),
      library_path_(
          user_data_dir.Append(kLibraryFolderName).Append(kLibraryFileName)),
      snapshot_path_(library_path_),
      append_queue_(task_runner_,
                    base::BindRepeating(&LibraryModel::OnAllOpsAppended,
                                        base::Unretained(this))) {
  MarkChanged();
  // Posted before any save can be, so on the sequenced runner the files are read before this model
  // writes them. The weak pointer drops the reply if the model is gone by then; until it arrives
  // loaded_ stays false and most edits are refused.
  task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE, base::BindOnce(&LoadLibraryFiles, library_path_),
      base::BindOnce(&LibraryModel::OnLoaded, weak_factory_.GetWeakPtr()));
}

// The append queue's replies, and so its calls back, end with it.
LibraryModel::~LibraryModel() = default;

// --- observers and lookups -------------------------------------------------

void LibraryModel::AddObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.AddObserver(observer);
}

void LibraryModel::RemoveObserver(Observer* observer) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  observers_.RemoveObserver(observer);
}

// Stamps the change itself because SetActiveSpace and OnLoaded call it without going through
// Commit. Observers run synchronously and may edit the model, so callers must not rely on pointers
// or iterators into its lists afterwards.
void LibraryModel::NotifyLibraryChanged() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  MarkChanged();
  for (Observer& observer : observers_) {
    observer.OnLibraryChanged();
  }
}

// The pointer leads into spaces_, so adding, removing or moving a space can leave it dangling. Use
// it at once or look the space up again by id.
const LibrarySpace* LibraryModel::FindSpace(std::string_view space_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const LibrarySpace& space : spaces_) {
    if (space.id == space_id) {
      return &space;
    }
  }
  return nullptr;
}

const std::vector<LibraryNode>& LibraryModel::GetSpaceNodes(
    std::string_view space_id) const {
  // Gives the reference something to refer to when the space is unknown or the load has not
  // finished; it outlives every caller.
  static const base::NoDestructor<std::vector<LibraryNode>> kNone;
  const LibrarySpace* space = loaded_ ? FindSpace(space_id) : nullptr;
  return space ? space->nodes : *kNone;
}

// Searches the spaces in order, so if two of them hold the same id, the node in the earlier one is
// returned. The pointer is good until the next change to the tree.
const LibraryNode* LibraryModel::FindNode(std::string_view node_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const LibrarySpace& space : spaces_) {
    ConstLibraryNodeLocation location = FindNodeInList(space.nodes, node_id);
    if (location.found) {
      return &location.node();
    }
  }
  return nullptr;
}

const LibraryNode* LibraryModel::FindEntry(std::string_view node_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const LibraryNode* node = FindNode(node_id);
  return node && node->is_entry() ? node : nullptr;
}

const std::string& LibraryModel::GetSpaceProfile(
    std::string_view space_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  static const base::NoDestructor<std::string> empty;
  if (!loaded_) {
    return *empty;
  }
  const LibrarySpace* space = FindSpace(space_id);
  return space ? space->profile : *empty;
}

LibrarySpace* LibraryModel::FindMutableSpace(std::string_view space_id) {
  // Casting away const is sound here because spaces_ belongs to this non-const object; it saves a
  // second copy of the search.
  return const_cast<LibrarySpace*>(FindSpace(space_id));
}

// The result points into the space's node lists, so it must be used before those lists change. A
// null space means the id was not found, which is what callers test before touching the location.
LibraryModel::NodeInSpace LibraryModel::FindMutableNode(
    std::string_view node_id) {
  for (LibrarySpace& space : spaces_) {
    LibraryNodeLocation location = FindNodeInList(space.nodes, node_id);
    if (location.found) {
      return {&space, location};
    }
  }
  return {};
}

// --- commits, batches and saving -------------------------------------------

void LibraryModel::MarkChanged() {
  // Shared by every model, so that a model made where another one was never
  // repeats its stamps.
  static std::atomic<uint64_t> last_stamp{0};
  change_stamp_ = ++last_stamp;
}

// The stamp moves even inside a batch, so code comparing stamps sees each edit at once, while the
// save and the observers wait for EndBatch. Outside a batch observers run before this returns,
// which is why callers copy any id they want to return beforehand.
void LibraryModel::Commit() {
  MarkChanged();
  if (batch_depth_ < 1) {
    RequestSave();
    NotifyLibraryChanged();
  } else {
    pending_change_ = true;
  }
}

void LibraryModel::BeginBatch() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  ++batch_depth_;
}

void LibraryModel::EndBatch() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Batches nest, and just the outermost end acts: after two BeginBatch calls the first EndBatch
  // sees 2 and does nothing, the second sees 1 and flushes. A batch without a commit saves and
  // notifies nothing.
  const int32_t depth_before = batch_depth_--;
  if (depth_before == 1 && pending_change_) {
    pending_change_ = false;
    RequestSave();
    NotifyLibraryChanged();
  }
}

void LibraryModel::RequestSave() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A running timer is left alone instead of restarted, so steady editing cannot push the save
  // back: it comes one kSaveDelay after the first unsaved change and takes in whatever followed.
  if (!loaded_ || save_timer_.IsRunning()) {
    return;
  }
  save_timer_.Start(
      FROM_HERE, kSaveDelay,
      base::BindOnce(&LibraryModel::Save, base::Unretained(this)));
}

void LibraryModel::SaveIfPending() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A running timer means edits not yet handed to the writer; save_failed_ means the last known
  // outcome was a failure. In either case the save is posted now with more attempts.
  if (save_timer_.IsRunning() || save_failed_) {
    // At quit: no later retry would run.
    SaveWithAttempts(kFileWriteAttempts);
  }
}

void LibraryModel::WriteCurrentSpace() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // current_space_on_disk_ is empty when the file's content is unknown, and an empty optional
  // equals no id, so the file is then written.
  if (!loaded_ || current_space_on_disk_ == active_space_) {
    return;
  }
  // Forgotten before the write is posted, so if it fails the next save tries again. Switching from
  // A to B and quickly back to A therefore writes A once more instead of trusting the old value
  // while B is on its way.
  current_space_on_disk_.reset();
  base::DictValue object;
  object.Set("space", active_space_);
  // One attempt; a failure leaves the file to the next save.
  task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&WriteCompactJsonFile,
                     library_path_.DirName().Append(kCurrentSpaceFileName),
                     std::move(object)),
      base::BindOnce(&LibraryModel::OnCurrentSpaceWritten,
                     weak_factory_.GetWeakPtr(), ++current_space_writes_posted_,
                     active_space_));
}

void LibraryModel::OnCurrentSpaceWritten(int64_t write_id,
                                         std::string space,
                                         bool written) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // While a later write is on its way, what the file holds is not known.
  if (write_id == current_space_writes_posted_ && written) {
    current_space_on_disk_ = std::move(space);
  }
}

void LibraryModel::Save() {
  // One attempt is enough here, since OnLibraryWritten schedules a retry if it fails.
  SaveWithAttempts(1);
}

void LibraryModel::SaveWithAttempts(int write_attempts) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // This save covers whatever either timer was waiting to write, so both are stopped to avoid
  // writing the same state twice.
  save_timer_.Stop();
  save_retry_timer_.Stop();
  if (!loaded_) {
    return;
  }
  WriteCurrentSpace();
  // Must come before the text is made, so that profile records and local profiles it fills in are
  // part of what is written.
  Normalize();
  // Text handed over by TakeAdoptedLibraryText is written as it stands; otherwise the text is
  // built from the current state.
  std::optional<std::string> adopted_text = TakeAdoptedLibraryText();
  std::string text = adopted_text
                         ? std::move(*adopted_text)
                         : LibraryToText(spaces_, active_space_, profiles_);
  if (text.empty()) {
    // Writing nothing would destroy the library already on disk.
    LogLibraryTooDeepToWrite(library_path_);
    return;
  }
  // A held merge base together with a folder takes this path even while sync_enabled_ is false, so
  // such a save does not bypass the sync code.
  if (sync_enabled_ || (has_merge_base_ && !sync_folder_.empty())) {
    SaveWithSync(std::move(text), write_attempts);
    return;
  }
  // The text is moved to the background task, so edits made while it is being written cannot
  // affect it. The save number lets OnLibraryWritten tell this save from later ones.
  task_runner_->PostTaskAndReplyWithResult(
      FROM_HERE,
      base::BindOnce(&WriteLibraryText, library_path_, std::move(text),
                     write_attempts),
      base::BindOnce(&LibraryModel::OnLibraryWritten,
                     weak_factory_.GetWeakPtr(), ++saves_posted_));
}

void LibraryModel::OnLibraryWritten(int64_t save_id, bool written) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A later save writes the whole library again; only its outcome counts.
  if (save_id != saves_posted_) {
    return;
  }
  save_failed_ = !written;
  if (written) {
    save_retry_delay_ = base::TimeDelta();
    return;
  }
  // Tried again later, never by waiting on the background runner, which
  // has the sync folder's reads and the appends to run meanwhile.
  save_retry_delay_ = save_retry_delay_.is_zero()
                          ? kFirstSaveRetryDelay
                          : std::min(save_retry_delay_ * 2, kMaxSaveRetryDelay);
  save_retry_timer_.Start(
      FROM_HERE, save_retry_delay_,
      base::BindOnce(&LibraryModel::RetryFailedSave, base::Unretained(this)));
}

void LibraryModel::RetryFailedSave() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Left to the next save or poll while a batch is open; a save since may
  // have succeeded.
  if (batch_depth_ == 0 && save_failed_) {
    Save();
  }
}

// --- spaces ----------------------------------------------------------------

std::string LibraryModel::CreateSpace(const std::u16string& name,
                                      const std::string& local_profile,
                                      const std::string& icon,
                                      const std::string& color) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A space added before the load finished would be lost, because OnLoaded replaces spaces_ with
  // the file's list.
  if (!loaded_) {
    return std::string();
  }
  LibrarySpace space;
  space.id = MakeLibraryId(kSpaceIdPrefix);
  space.name = name.empty() ? DefaultSpaceName(local_profile) : name;
  space.profile = local_profile;
  space.icon = icon;
  // An invalid colour does not stop the space from being created; it just keeps its default
  // colour.
  if (IsValidSpaceColor(color)) {
    space.color = color;
  }
  std::string id = space.id;
  spaces_.push_back(std::move(space));
  Commit();
  return id;
}

void LibraryModel::RemoveSpace(std::string_view space_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The last remaining space is kept, which also guarantees that front() below exists.
  if (!loaded_ || spaces_.size() < 2) {
    return;
  }
  auto it =
      std::find_if(spaces_.begin(), spaces_.end(),
                   [&](const LibrarySpace& s) { return s.id == space_id; });
  if (it == spaces_.end()) {
    return;
  }
  // Read before the erase, which invalidates the iterator.
  const bool was_active = it->id == active_space_;
  spaces_.erase(it);
  if (was_active) {
    active_space_ = spaces_.front().id;
  }
  Commit();
}

void LibraryModel::RenameSpace(std::string_view space_id,
                               const std::u16string& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  LibrarySpace* space = FindMutableSpace(space_id);
  if (!space || name.empty() || space->name == name) {
    return;
  }
  space->name = name;
  Commit();
}

void LibraryModel::SetSpaceIcon(std::string_view space_id,
                                const std::string& icon) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  LibrarySpace* space = FindMutableSpace(space_id);
  if (!space || space->icon == icon) {
    return;
  }
  space->icon = icon;
  Commit();
}

void LibraryModel::SetSpaceColor(std::string_view space_id,
                                 const std::string& color) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An empty colour is accepted and clears the current one; other text must pass the colour check.
  if (!color.empty() && !IsValidSpaceColor(color)) {
    return;
  }
  LibrarySpace* space = FindMutableSpace(space_id);
  if (!space || space->color == color) {
    return;
  }
  space->color = color;
  Commit();
}

// The index is the position the space ends up in, and one past the end is clamped to the last
// place. Returns false when the space is unknown or already there.
bool LibraryModel::MoveSpace(std::string_view space_id, size_t index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!loaded_) {
    return false;
  }
  auto it =
      std::find_if(spaces_.begin(), spaces_.end(),
                   [&](const LibrarySpace& s) { return s.id == space_id; });
  if (it == spaces_.end()) {
    return false;
  }
  const size_t from = static_cast<size_t>(it - spaces_.begin());
  // The list cannot be empty here because the space was found in it, so the subtraction does not
  // wrap around.
  const size_t target = std::min(index, spaces_.size() - 1);
  if (target == from) {
    return false;
  }
  LibrarySpace space = std::move(*it);
  spaces_.erase(it);
  // No correction for the removal is needed, because target is the final position. In [A, B, C],
  // moving A to 2 leaves [B, C] and inserting at 2 gives [B, C, A].
  spaces_.insert(spaces_.begin() + static_cast<ptrdiff_t>(target),
                 std::move(space));
  Commit();
  return true;
}

void LibraryModel::SetActiveSpace(std::string_view space_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!loaded_ || active_space_ == space_id || !FindSpace(space_id)) {
    return;
  }
  active_space_ = std::string(space_id);
  // The choice goes to its own small file, so switching spaces does not rewrite the whole library.
  // OnLoaded prefers that file over the active space stored in the library.
  WriteCurrentSpace();
  NotifyLibraryChanged();
}

// --- entries and folders ---------------------------------------------------

std::string LibraryModel::AddEntry(std::string_view space_id,
                                   const std::u16string& title,
                                   const GURL& url,
                                   std::string_view parent_id,
                                   int32_t index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // An empty id tells the caller that nothing was added.
  if (!url.is_valid()) {
    return std::string();
  }
  LibraryNode node;
  node.kind = LibraryNodeKind::kEntry;
  node.id = MakeLibraryId(kEntryIdPrefix);
  node.title = title;
  node.url = ToDisplayUrl(url);
  return AddNode(space_id, parent_id, index, std::move(node));
}

std::string LibraryModel::AddFolder(std::string_view space_id,
                                    const std::u16string& title,
                                    std::string_view parent_id,
                                    int32_t index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  LibraryNode node;
  node.kind = LibraryNodeKind::kFolder;
  node.id = MakeLibraryId(kFolderIdPrefix);
  node.title = title;
  return AddNode(space_id, parent_id, index, std::move(node));
}

// Shared by AddEntry and AddFolder. The parent is looked up within the given space alone, and a
// parent that is missing or not a folder refuses the node instead of placing it at the top level.
std::string LibraryModel::AddNode(std::string_view space_id,
                                  std::string_view parent_id,
                                  int32_t index,
                                  LibraryNode node) {
  if (!loaded_) {
    return std::string();
  }
  LibrarySpace* space = FindMutableSpace(space_id);
  if (!space) {
    return std::string();
  }
  std::vector<LibraryNode>* list = &space->nodes;
  if (!parent_id.empty()) {
    LibraryNodeLocation parent = FindNodeInList(space->nodes, parent_id);
    if (!parent.found || !parent.node().is_folder()) {
      return std::string();
    }
    list = &parent.node().children;
  }
  node.created_at = base::TimeFormatAsIso8601(base::Time::Now());
  // Copied because the node is moved into the list and Commit may let observers change that list.
  std::string id = node.id;
  InsertAt(*list, index, std::move(node));
  Commit();
  return id;
}

void LibraryModel::RemoveNode(std::string_view node_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NodeInSpace found = FindMutableNode(node_id);
  if (!found.space) {
    return;
  }
  std::vector<LibraryNode>& list = *found.location.list;
  // A folder owns its children, so removing it removes everything beneath it.
  list.erase(list.begin() + static_cast<ptrdiff_t>(found.location.index));
  Commit();
}

// Moves a node within its own space and returns its final index, or -1 if the move is refused. An
// empty parent id means the top level. The index counts positions as they were before the move.
int32_t LibraryModel::MoveNode(std::string_view node_id,
                               std::string_view new_parent_id,
                               int32_t index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NodeInSpace found = FindMutableNode(node_id);
  if (!found.space) {
    return -1;
  }
  LibrarySpace& space = *found.space;
  std::vector<LibraryNode>* from_list = found.location.list;
  const size_t from_index = found.location.index;
  if (!new_parent_id.empty()) {
    if (new_parent_id == node_id) {
      return -1;
    }
    const LibraryNode& node = found.location.node();
    // Putting a folder inside its own descendant would cut the whole branch off from the tree.
    // This and the other checks come before the node is taken out, so a refused move changes
    // nothing.
    if (node.is_folder() &&
        FindNodeInList(node.children, new_parent_id).found) {
      return -1;
    }
    LibraryNodeLocation parent = FindNodeInList(space.nodes, new_parent_id);
    if (!parent.found || !parent.node().is_folder()) {
      return -1;
    }
  }

  LibraryNode node = std::move((*from_list)[from_index]);
  from_list->erase(from_list->begin() + static_cast<ptrdiff_t>(from_index));

  // The removal may have moved the parent folder within its list, so it is
  // looked up again.
  std::vector<LibraryNode>* target = &space.nodes;
  if (!new_parent_id.empty()) {
    target = &FindNodeInList(space.nodes, new_parent_id).node().children;
  }
  int64_t adjusted = index;
  // Taking the node out shifts later siblings down by one. In [A, B, C], moving A to index 2
  // leaves [B, C]; the index becomes 1 and the result is [B, A, C]. Comparing list addresses works
  // because the erase moves the elements of from_list, not the vector itself.
  if (target == from_list && adjusted > static_cast<int64_t>(from_index)) {
    --adjusted;
  }
  const int64_t size = static_cast<int64_t>(target->size());
  // Negative and too large indexes both append, and the caller gets the real position back.
  const int64_t final_index =
      (adjusted < 0 || adjusted >= size) ? size : adjusted;
  target->insert(target->begin() + final_index, std::move(node));
  Commit();
  return static_cast<int32_t>(final_index);
}

// Appends the node, with its children if it is a folder, to the top level of the other space.
// Nothing changes when it returns false.
bool LibraryModel::MoveNodeToSpace(std::string_view node_id,
                                   std::string_view space_id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!loaded_) {
    return false;
  }
  LibrarySpace* target = FindMutableSpace(space_id);
  if (!target) {
    return false;
  }
  NodeInSpace found = FindMutableNode(node_id);
  // Ids are not de-duplicated on load, so the node may also sit in the
  // target space after an earlier space holding the same id.
  if (!found.space || found.space == target ||
      FindNodeInList(target->nodes, node_id).found) {
    return false;
  }
  std::vector<LibraryNode>& list = *found.location.list;
  LibraryNode node = std::move(list[found.location.index]);
  list.erase(list.begin() + static_cast<ptrdiff_t>(found.location.index));
  // target is still valid, because the erase touched a node list and not spaces_.
  target->nodes.push_back(std::move(node));
  Commit();
  return true;
}

void LibraryModel::RenameNode(std::string_view node_id,
                              const std::u16string& title) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NodeInSpace found = FindMutableNode(node_id);
  if (!found.space) {
    return;
  }
  LibraryNode& node = found.location.node();
  if (node.title == title) {
    return;
  }
  node.title = title;
  Commit();
}

void LibraryModel::UpdateEntry(std::string_view entry_id,
                               const std::u16string& title,
                               const GURL& url) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  NodeInSpace found = FindMutableNode(entry_id);
  if (!found.space) {
    return;
  }
  LibraryNode& node = found.location.node();
  // An invalid URL would be written and then dropped by the next load.
  if (node.is_folder() || !url.is_valid()) {
    return;
  }
  node.title = title;
  node.url = ToDisplayUrl(url);
  Commit();
}

// --- library profiles ------------------------------------------------------

std::u16string LibraryModel::GetProfileName(std::string_view profile_id) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const LibraryProfile& profile : profiles_) {
    if (profile.id == profile_id) {
      return profile.name;
    }
  }
  return std::u16string();
}

std::string LibraryModel::FindProfileIdForLocalProfile(
    std::string_view local_profile) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // The map runs from library profile id to local profile, so this searches by value; if several
  // ids share a local profile, the first in map order is returned.
  for (const auto& [id, local] : profile_map_) {
    if (local == local_profile) {
      return id;
    }
  }
  return std::string();
}

// Makes sure of two separate things: the id's mapping, kept in its own file for this device's
// local profiles, and the named record, kept in the library. Either can exist without the other,
// and a missing record is added under the mapped id. The display name is used just for a new
// record.
std::string LibraryModel::EnsureProfileForLocalProfile(
    const std::string& local_profile,
    const std::u16string& display_name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!loaded_ || local_profile.empty()) {
    return std::string();
  }
  std::string id = FindProfileIdForLocalProfile(local_profile);
  if (id.empty()) {
    id = MakeLibraryId(kProfileIdPrefix);
    profile_map_[id] = local_profile;
    SaveProfileMap();
  }
  for (const LibraryProfile& profile : profiles_) {
    if (profile.id == id) {
      return id;
    }
  }
  profiles_.push_back({id, display_name.empty()
                               ? DefaultSpaceName(local_profile)
                               : display_name});
  Commit();
  return id;
}

// The space stores both the local profile and the library profile id. Normalize later uses the id
// to correct the local profile from the map, so the two must be set together.
void LibraryModel::SetSpaceProfile(std::string_view space_id,
                                   const std::string& local_profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const LibrarySpace* space = FindSpace(space_id);
  if (!space || local_profile.empty() || space->profile == local_profile) {
    return;
  }
  std::string id = FindProfileIdForLocalProfile(local_profile);
  if (id.empty()) {
    id = EnsureProfileForLocalProfile(local_profile, std::u16string());
  }
  // Observers ran inside the profile's commit; look the space up again.
  LibrarySpace* target = FindMutableSpace(space_id);
  if (!target) {
    return;
  }
  target->profile = local_profile;
  target->profile_ref = id;
  Commit();
}

void LibraryModel::RenameLocalProfile(std::string_view local_profile,
                                      const std::u16string& name) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string id = FindProfileIdForLocalProfile(local_profile);
  if (id.empty()) {
    return;
  }
  // An index is used instead of an iterator because observers called by Commit may change
  // profiles_; the size is read again on each pass.
  for (size_t i = 0; i < profiles_.size(); ++i) {
    if (profiles_[i].id == id && profiles_[i].name != name) {
      profiles_[i].name = name;
      Commit();
    }
  }
}

// Refuses with false while a space still uses the profile, by local name or by library id. A
// profile that was never mapped has nothing to remove and counts as success.
bool LibraryModel::RemoveLocalProfile(std::string_view local_profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const std::string id = FindProfileIdForLocalProfile(local_profile);
  for (const LibrarySpace& space : spaces_) {
    if (space.profile == local_profile ||
        (!id.empty() && space.profile_ref == id)) {
      return false;
    }
  }
  if (id.empty()) {
    return true;
  }
  profile_map_.erase(id);
  SaveProfileMap();
  std::erase_if(profiles_, [&](const LibraryProfile& profile) {
    return profile.id == id;
  });
  Commit();
  return true;
}

// Returns the first space using the profile, or makes one. A new space is saved at once without
// telling observers, and the pointer is good until spaces_ next changes.
const LibrarySpace* LibraryModel::EnsureSpaceForProfile(
    const std::string& local_profile) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (const LibrarySpace& space : spaces_) {
    if (space.profile == local_profile) {
      return &space;
    }
  }
  LibrarySpace space;
  space.id = MakeLibraryId(kSpaceIdPrefix);
  space.name = DefaultSpaceName(local_profile);
  space.profile = local_profile;
  // The new space becomes active just when there is no active one, so an existing choice is kept.
  if (active_space_.empty()) {
    active_space_ = space.id;
  }
  spaces_.push_back(std::move(space));
  MarkChanged();
  Save();
  return &spaces_.back();
}

// Writes the whole map each time, copied on this sequence so that later changes do not touch the
// posted data.
void LibraryModel::SaveProfileMap() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  base::DictValue object;
  for (const auto& [id, local] : profile_map_) {
    object.Set(id, local);
  }
  task_runner_->PostTask(
      FROM_HERE,
      base::BindOnce(&WriteSmallFile,
                     library_path_.DirName().Append(kProfileMapFileName),
                     std::move(object)));
}

// Repairs the links between spaces, profile records and the local map, and returns whether it
// changed anything. It neither saves the library nor notifies observers; that is left to the
// caller.
bool LibraryModel::Normalize() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  bool changed = false;
  bool map_changed = false;
  for (LibrarySpace& space : spaces_) {
    if (space.profile_ref.empty()) {
      continue;
    }
    const bool has_record = std::any_of(
        profiles_.begin(), profiles_.end(), [&](const LibraryProfile& profile) {
          return profile.id == space.profile_ref;
        });
    if (!has_record) {
      profiles_.push_back({space.profile_ref, DefaultSpaceName(space.profile)});
      changed = true;
    }
    auto mapped = profile_map_.find(space.profile_ref);
    // The local map wins over the space. If the map sends id r1 to "Work" but the space says
    // "Home", the space becomes "Work". If r1 is not in the map, the map learns "Home" from the
    // space instead.
    if (mapped != profile_map_.end()) {
      if (mapped->second != space.profile) {
        space.profile = mapped->second;
        changed = true;
      }
    } else if (!space.profile.empty()) {
      profile_map_[space.profile_ref] = space.profile;
      map_changed = true;
    }
  }
  if (changed) {
    MarkChanged();
  }
  if (map_changed) {
    SaveProfileMap();
  }
  return changed || map_changed;
}

// --- the load --------------------------------------------------------------

void LibraryModel::OnLoaded(LoadedLibraryFiles files) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (files.unreadable) {
    // Nothing is installed and nothing will be saved: the file on disk is
    // left for the next start.
    return;
  }
  // Without a library file the model still counts as loaded, with whatever spaces it already has.
  if (files.library) {
    MarkChanged();
    spaces_ = std::move(files.library->spaces);
    profiles_ = std::move(files.library->profiles);
    if (files.library->active_space) {
      active_space_ = std::move(*files.library->active_space);
    }
  }
  if (files.current_space) {
    const std::string* space = files.current_space->FindString("space");
    // A remembered space that no longer exists is ignored, leaving the library's own choice. The
    // on-disk value then stays unset, so the next save rewrites the file.
    if (space && FindSpace(*space)) {
      active_space_ = *space;
      current_space_on_disk_ = *space;
    }
  }
  // Must precede Normalize: with an empty map, the profiles stored in the spaces would be taken as
  // the mapping instead of being corrected by it.
  if (files.profile_map) {
    for (const auto [id, local] : *files.profile_map) {
      if (local.is_string()) {
        profile_map_[id] = local.GetString();
      }
    }
  }
  sync_folder_ = files.sync_folder;
  device_id_ = files.device_id;
  sync_folder_missing_ = false;
  last_sync_time_ = base::Time();
  sync_placeholder_count_ = 0;
  sync_file_count_ = 0;
  // Set once the spaces and the profile map are in place, since from here on edits and saves are
  // accepted.
  loaded_ = true;
  if (is_process_instance_) {
    DeviceTabs::Get();
  }
  Normalize();

  if (!sync_folder_.empty()) {
    if (files.sync_base) {
      const std::string* local = files.sync_base->FindString("local");
      // The stored hash ties the merge base to one library file. If the file differs, the base is
      // dropped and has_merge_base_ is not set here; a base without a hash is accepted.
      if (local && *local != files.library_hash) {
        LOG(WARNING) << "halvex: the local library is not the one last "
                        "merged; adopting the sync folder's";
        files.sync_base.reset();
      }
    }
    if (files.sync_base) {
      if (const std::string* snapshot =
              files.sync_base->FindString(kSyncBaseSnapshotKey)) {
        folder_snapshot_memo_->set_hash(*snapshot);
      }
    }
    if (files.sync_base) {
      if (const base::DictValue* base_library =
              files.sync_base->FindDict("library")) {
        // The parser reports an active space too, but the base's must not replace the one chosen
        // above.
        std::string discarded_active_space;
        base_spaces_ =
            ParseLibrarySpaces(*base_library, &discarded_active_space);
        base_profiles_ = ParseLibraryProfiles(*base_library);
      }
      if (const base::DictValue* positions =
              files.sync_base->FindDict("positions")) {
        for (const auto [id, key] : *positions) {
          if (key.is_string()) {
            positions_[id] = key.GetString();
          }
        }
      }
      // From now on SaveWithAttempts sends saves through SaveWithSync, as the folder is set as
      // well.
      has_merge_base_ = true;
      merge_base_on_disk_ = true;
      append_queue_.PostMergeBaseFound(FROM_HERE);
    }
    StartSync();
  }
  // Comes last so that observers see the loaded state, with the profile links already repaired.
  NotifyLibraryChanged();
}

// --- sync ------------------------------------------------------------------

void LibraryModel::StartSync() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  StartSyncTimer();
  // The timer first fires after a full kSyncPeriod, so the first sync is started by hand.
  SyncNow();
}

void LibraryModel::StartSyncTimer() {
  sync_timer_.Start(
      FROM_HERE, kSyncPeriod,
      base::BindRepeating(&LibraryModel::SyncNow, base::Unretained(this)));
}

}  // namespace halvex
