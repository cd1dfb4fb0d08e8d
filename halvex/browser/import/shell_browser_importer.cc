/*
 * Carries an import from request to result as a chain of steps, with only the reading of the
 * source on the thread pool. Prepare() checks the request and sets progress_, which marks an
 * import as running until Finish() resets it. BeginWriting() flattens the source tree into queue_;
 * WriteSomeBookmarks() and then WriteSomeHistory() post themselves slice by slice and gather
 * counts and ids in pending_. Finish() copies pending_ to result_, where UndoImport() later finds
 * the ids to remove. queue_ points into data_, so data_ must not change while the queue is in use.
 */
#include "halvex/browser/import/shell_browser_importer.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/task/thread_pool.h"
#include "base/time/time.h"
#include "base/values.h"
#include "chrome/browser/history/history_service_factory.h"
#include "components/history/core/browser/history_service.h"
#include "components/history/core/browser/history_types.h"
#include "components/keyed_service/core/service_access_type.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/import/shell_import_sources.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_window.h"

namespace halvex {

namespace {

constexpr int32_t kHtmlKind =
    static_cast<int32_t>(ShellImportSourceKind::kHtmlFile);
constexpr int32_t kSafariKind =
    static_cast<int32_t>(ShellImportSourceKind::kSafari);

// The source's name inside |label|: up to its first fullwidth parenthesis,
// else up to its first " (", else the whole label.
std::u16string SourceName(const std::u16string& label) {
  // "Reader (Work)" is cut at 6 and gives "Reader"; "A (b)（c）" gives "A (b)", since the fullwidth
  // form is looked for first.
  size_t cut = label.find(u'（');
  if (cut == std::u16string::npos) {
    cut = label.find(u" (");
  }
  return cut == std::u16string::npos ? label : label.substr(0, cut);
}

std::u16string ImportFolderName(int32_t kind, const std::u16string& label) {
  if (kind == kHtmlKind) {
    return Localized(u"Imported Bookmarks", u"从书签文件导入");
  }
  const std::u16string name = SourceName(label);
  return Localized(u"Imported from " + name, u"从 " + name + u" 导入");
}

bool HoldsNode(const std::vector<LibraryNode>& nodes, std::string_view id) {
  for (const LibraryNode& node : nodes) {
    if (node.id == id || (node.is_folder() && HoldsNode(node.children, id))) {
      return true;
    }
  }
  return false;
}

// The id of the space that holds |node_id| now; empty when none does.
std::string SpaceHolding(const LibraryModel& library, std::string_view id) {
  for (const LibrarySpace& space : library.spaces()) {
    if (HoldsNode(space.nodes, id)) {
      return space.id;
    }
  }
  return std::string();
}

// Whether |node| and everything under it was made by the import (|made|).
// Inside a node that holds something of the user's, the ids of the largest
// parts made wholly by the import go to |removals|; the user's nodes and
// the folders on their path stay.
bool CollectMadeNodes(const LibraryNode& node,
                      const std::set<std::string_view>& made,
                      std::vector<std::string>* removals) {
  // A folder of the user's is not searched, so imported nodes that were moved into it stay.
  if (!made.contains(node.id)) {
    return false;
  }
  if (!node.is_folder()) {
    return true;
  }
  // Take an import folder with made folders A and B, where A holds a made favorite x and one of
  // the user's, and B holds only made nodes. A yields x and returns false, B returns true, so the
  // removals are x and B, while A and the import folder stay. A node goes to the list only when
  // its parent stays, so the list never holds both a node and something inside it.
  std::vector<std::string> whole;
  bool all_made = true;
  for (const LibraryNode& child : node.children) {
    if (CollectMadeNodes(child, made, removals)) {
      whole.push_back(child.id);
    } else {
      all_made = false;
    }
  }
  if (all_made) {
    return true;
  }
  removals->insert(removals->end(), whole.begin(), whole.end());
  return false;
}

// Removes what the import made under its folder |folder_id| (the folder
// itself when nothing else is inside), in one batch. Returns whether the
// folder went.
bool RemoveMadeNodes(LibraryModel* library,
                     const std::string& folder_id,
                     const std::vector<std::string>& made_ids) {
  const LibraryNode* folder = library->FindNode(folder_id);
  // A folder the user has already deleted counts as gone, which lets Finish() clear its id.
  if (!folder) {
    return true;
  }
  // The set holds views into |made_ids|, which must stay unchanged until the walk below is done.
  const std::set<std::string_view> made(made_ids.begin(), made_ids.end());
  std::vector<std::string> removals;
  const bool whole = CollectMadeNodes(*folder, made, &removals);
  // For a wholly made folder the walk leaves the list empty, and removing the folder takes its
  // contents along.
  if (whole) {
    removals = {folder_id};
  }
  // Removal starts only after the walk has ended, because the walk holds references into the nodes
  // that removal changes.
  library->BeginBatch();
  for (const std::string& id : removals) {
    library->RemoveNode(id);
  }
  library->EndBatch();
  return whole;
}

}  // namespace

ShellImportResult::ShellImportResult() = default;
ShellImportResult::ShellImportResult(const ShellImportResult&) = default;
ShellImportResult::ShellImportResult(ShellImportResult&&) noexcept = default;
ShellImportResult& ShellImportResult::operator=(const ShellImportResult&) =
    default;
ShellImportResult& ShellImportResult::operator=(ShellImportResult&&) noexcept =
    default;
ShellImportResult::~ShellImportResult() = default;

ShellImportObserver::~ShellImportObserver() = default;

// static
ShellBrowserImporter* ShellBrowserImporter::Get() {
  static ShellBrowserImporter* const importer = new ShellBrowserImporter();
  return importer;
}

ShellBrowserImporter::ShellBrowserImporter() = default;
ShellBrowserImporter::~ShellBrowserImporter() = default;

void ShellBrowserImporter::AddObserver(ShellImportObserver* observer) {
  observers_.AddObserver(observer);
}

void ShellBrowserImporter::RemoveObserver(ShellImportObserver* observer) {
  observers_.RemoveObserver(observer);
}

void ShellBrowserImporter::Start(Profile* profile,
                                 int32_t kind,
                                 const std::string& profile_folder,
                                 const base::FilePath& html_file,
                                 bool favorites,
                                 bool history,
                                 const std::string& space_id,
                                 const std::u16string& label) {
  if (!Prepare(profile, kind, favorites, history, space_id, label)) {
    return;
  }
  // The reader gets with_history_, not |history|, so an HTML file is never asked for history. It
  // is not told about |favorites|; OnSourceRead() applies that choice to what comes back. The weak
  // pointer lets ResetForTesting() drop the reply.
  base::ThreadPool::PostTaskAndReplyWithResult(
      base::Location("Start", __FILE__, __LINE__),
      {base::MayBlock(), base::TaskPriority::USER_VISIBLE},
      base::BindOnce(&ReadImportSource, kind, profile_folder, with_history_,
                     html_file),
      base::BindOnce(&ShellBrowserImporter::OnSourceRead,
                     weak_factory_.GetWeakPtr(), favorites, kind));
}

bool ShellBrowserImporter::Prepare(Profile* profile,
                                   int32_t kind,
                                   bool favorites,
                                   bool history,
                                   const std::string& space_id,
                                   const std::u16string& label) {
  // A set progress_ means an import is running. Every check comes before the first change of
  // state, so a refused request leaves the running import and the last result as they were.
  if (!profile || (!favorites && !history) || progress_) {
    return false;
  }
  if (kind < 0 || kind > kHtmlKind) {
    LOG(ERROR) << "import: no source of kind " << kind;
    return false;
  }
  const LibrarySpace* space = LibraryModel::Get()->FindSpace(space_id);
  if (!space) {
    return false;
  }
  // A ScopedObservation watches one source at a time, so the old one is let go before the new
  // profile is observed.
  profile_observation_.Reset();
  profile_ = profile;
  profile_observation_.Observe(profile);
  space_id_ = space_id;
  with_history_ = history && kind != kHtmlKind;
  // Clears a Cancel() that came while nothing was running, which would otherwise stop this import
  // at its first slice.
  cancel_requested_ = false;
  result_.reset();
  pending_ = ShellImportResult();
  pending_.label = label;
  pending_.space_id = space_id;
  pending_.space_name = space->name;
  progress_ = ShellImportProgress{kind, label, 0, 0, 0, 0};
  NotifyProgress();
  return true;
}

void ShellBrowserImporter::OnSourceRead(bool favorites,
                                        int32_t kind,
                                        ShellImportData data) {
  // Without nodes the queue stays empty and no import folder is made. An error message from the
  // reader is kept and still ends the import.
  if (!favorites) {
    data.nodes.clear();
    data.skipped.clear();
    data.favorites = 0;
    data.folders = 0;
  }
  pending_.folder_name = ImportFolderName(kind, pending_.label);
  BeginWriting(std::move(data));
}

void ShellBrowserImporter::BeginWriting(ShellImportData data) {
  data_ = std::move(data);
  // A failed reading ends here, before a folder exists. The message also keeps Finish() from
  // recording this as the last import.
  if (!data_.message.empty()) {
    pending_.message = data_.message;
    pending_.detail = data_.detail;
    Finish(false);
    return;
  }
  pending_.skipped = data_.skipped;
  queue_.clear();
  folder_ids_.clear();
  // The nodes are queued from data_, not from |data|, because the queue keeps pointers to them.
  for (const ShellImportNode& node : data_.nodes) {
    QueueNodes(&node, -1);
  }
  // folder_ids_ runs parallel to queue_: a slot gets an id once its folder is made, and stays
  // empty for favorites and for folders that could not be made.
  folder_ids_.resize(queue_.size());
  bookmark_cursor_ = 0;
  history_cursor_ = 0;
  progress_->favorites_total = data_.favorites;
  progress_->history_total = static_cast<int32_t>(data_.history_rows.size());
  // With no favorites to write, the call below passes straight on to the history.
  if (queue_.empty()) {
    NotifyProgress();
    WriteSomeBookmarks();
    return;
  }
  pending_.folder_id = LibraryModel::Get()->AddFolder(
      space_id_, pending_.folder_name, std::string(), -1);
  if (pending_.folder_id.empty()) {
    pending_.message =
        Localized(u"Favorites are not ready yet; nothing was imported.",
                  u"收藏还没准备好，这次什么都没有导入。");
    Finish(false);
    return;
  }
  // The import folder must be among the made ids itself: CollectMadeNodes() stops at once at a
  // node that is not, and nothing would be removed.
  pending_.made_ids.push_back(pending_.folder_id);
  NotifyProgress();
  WriteSomeBookmarks();
}

// Queues a node before its children, so a parent's id is known by the time a child is written,
// even in a later slice. A folder A with x and a folder B holding y, followed by a top-level z,
// becomes A(-1), x(0), B(0), y(2), z(-1), the number being the parent's position.
void ShellBrowserImporter::QueueNodes(const ShellImportNode* node,
                                      int32_t parent_index) {
  const int32_t index = static_cast<int32_t>(queue_.size());
  queue_.emplace_back(node, parent_index);
  for (const ShellImportNode& child : node->children) {
    QueueNodes(&child, index);
  }
}

void ShellBrowserImporter::WriteSomeBookmarks() {
  // Checked at the start of a slice, so a slice once begun is written to its end. A cancel during
  // the reading takes effect here, when the import folder exists but is still empty; Finish() then
  // removes it.
  if (cancel_requested_) {
    Finish(true);
    return;
  }
  LibraryModel* library = LibraryModel::Get();
  const bool remaining = bookmark_cursor_ < queue_.size();
  // The folder can go between two slices; without it the rest has no place to be written.
  if (remaining && !library->FindNode(pending_.folder_id)) {
    Finish(true);
    return;
  }
  if (remaining) {
    // The user may have moved the import folder to another space: the rest
    // follows it there.
    std::string space = SpaceHolding(*library, pending_.folder_id);
    if (!space.empty()) {
      space_id_ = std::move(space);
    }
  }
  if (remaining) {
    // The loop below leaves an item with continue, never with return, so that EndBatch() is
    // reached for each BeginBatch(). A queue of 450 is written as 0 to 199, 200 to 399 and 400 to
    // 449.
    library->BeginBatch();
    const size_t end =
        std::min(bookmark_cursor_ + kFavoritesSlice, queue_.size());
    for (; bookmark_cursor_ < end; ++bookmark_cursor_) {
      const auto& [node, parent_index] = queue_[bookmark_cursor_];
      const std::string& parent =
          parent_index < 0 ? pending_.folder_id : folder_ids_[parent_index];
      // The parent folder could not be made. A folder skipped here keeps an empty id too, so its
      // whole subtree is skipped in turn.
      if (parent.empty()) {
        continue;
      }
      if (node->is_folder) {
        std::string id = library->AddFolder(space_id_, node->title, parent, -1);
        if (id.empty()) {
          continue;
        }
        if (parent_index >= 0 || progress_->kind == kHtmlKind) {
          ++pending_.folders;
        }
        pending_.made_ids.push_back(id);
        folder_ids_[bookmark_cursor_] = std::move(id);
        continue;
      }
      // A favorite without a title gets its address as the title.
      const std::u16string title = node->title.empty()
                                       ? base::UTF8ToUTF16(node->url.spec())
                                       : node->title;
      std::string id =
          library->AddEntry(space_id_, title, node->url, parent, -1);
      // A favorite the library did not take is not counted, so favorites_done can end below
      // favorites_total.
      if (!id.empty()) {
        ++pending_.favorites;
        ++progress_->favorites_done;
        pending_.made_ids.push_back(std::move(id));
      }
    }
    library->EndBatch();
    NotifyProgress();
  }
  // Posting the next slice instead of looping lets other tasks of this thread run in between. The
  // cursor decides what follows: the next favorites, or the history once the queue is used up.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      base::Location("WriteSomeBookmarks", __FILE__, __LINE__),
      bookmark_cursor_ < queue_.size()
          ? base::BindOnce(&ShellBrowserImporter::WriteSomeBookmarks,
                           weak_factory_.GetWeakPtr())
          : base::BindOnce(&ShellBrowserImporter::WriteSomeHistory,
                           weak_factory_.GetWeakPtr()));
}

void ShellBrowserImporter::WriteSomeHistory() {
  if (cancel_requested_) {
    Finish(true);
    return;
  }
  const std::vector<ShellImportHistoryRow>& rows = data_.history_rows;
  // The service stays null when the rows are used up or the profile has gone, and both end the
  // import as not cancelled. After 2500 rows in slices of 1000, 1000 and 500, a fourth call finds
  // the cursor at the end and finishes.
  history::HistoryService* history =
      history_cursor_ < rows.size() && profile_
          ? HistoryServiceFactory::GetForProfile(
                profile_, ServiceAccessType::EXPLICIT_ACCESS)
          : nullptr;
  if (!history) {
    Finish(false);
    return;
  }
  const size_t end = std::min(history_cursor_ + kHistorySlice, rows.size());
  history::URLRows slice;
  slice.reserve(end - history_cursor_);
  for (; history_cursor_ < end; ++history_cursor_) {
    const ShellImportHistoryRow& row = rows[history_cursor_];
    history::URLRow url_row(row.url);
    url_row.title_ = row.title;
    url_row.visit_count_ = row.visit_count;
    // Visits made in another browser do not count as addresses typed in this one.
    url_row.typed_count_ = 0;
    url_row.last_visit_ = row.last_visit;
    slice.push_back(std::move(url_row));
  }
  history->AddPagesWithDetails(slice, progress_->kind == kSafariKind
                                          ? history::SOURCE_SAFARI_IMPORTED
                                          : history::SOURCE_FIREFOX_IMPORTED);
  // Counts the rows handed to the history service, not those it kept.
  pending_.history += static_cast<int32_t>(slice.size());
  progress_->history_done = pending_.history;
  NotifyProgress();
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      base::Location("WriteSomeHistory", __FILE__, __LINE__),
      base::BindOnce(&ShellBrowserImporter::WriteSomeHistory,
                     weak_factory_.GetWeakPtr()));
}

void ShellBrowserImporter::Finish(bool cancelled) {
  pending_.cancelled = cancelled;
  // RemoveMadeNodes() changes the library, so it comes last, after the checks that there was no
  // error, no favorite was written and a folder exists. When the user has put something of their
  // own into the folder, it stays and keeps its id.
  if (pending_.message.empty() && pending_.favorites == 0 &&
      !pending_.folder_id.empty() &&
      RemoveMadeNodes(LibraryModel::Get(), pending_.folder_id,
                      pending_.made_ids)) {
    pending_.folder_id.clear();
    pending_.made_ids.clear();
  }
  // A cancelled import is recorded too when it wrote something before it stopped. Without a
  // profile there are no preferences to write to.
  if (pending_.message.empty() && profile_ &&
      (pending_.favorites > 0 || pending_.history > 0)) {
    ScopedDictPrefUpdate update(profile_->GetPrefs(), prefs::kImportLast);
    update->Set("time", static_cast<double>(
                            base::Time::Now().InMillisecondsSinceUnixEpoch()));
    update->Set("source", base::UTF16ToUTF8(pending_.label));
    update->Set("bookmarks", pending_.favorites);
  }
  // The queue goes before data_, whose nodes it points to.
  queue_.clear();
  folder_ids_.clear();
  data_ = ShellImportData();
  // Reset before Deliver(), so an observer told of the result already finds progress() empty.
  progress_.reset();
  profile_observation_.Reset();
  result_ = pending_;
  Deliver();
}

void ShellBrowserImporter::Deliver() {
  for (ShellImportObserver& observer : observers_) {
    observer.OnImportDone(*result_);
  }
  if (!observers_.empty()) {
    return;
  }
  // Nobody shows the result: every main window shows the done notice.
  const ShellImportResult result = *result_;
  // The windows get a copy, which stays valid even if one of them empties result_ through
  // DismissResult() during the loop.
  for (ShellWindow* window : ShellWindow::GetMainWindows()) {
    window->OnImportFinished(result);
  }
}

void ShellBrowserImporter::NotifyProgress() {
  if (!progress_) {
    return;
  }
  for (ShellImportObserver& observer : observers_) {
    observer.OnImportProgress(*progress_);
  }
}

void ShellBrowserImporter::Cancel() {
  // Only sets a flag: a reading under way runs on, and the next slice to start sees it.
  cancel_requested_ = true;
}

void ShellBrowserImporter::UndoImport() {
  // Leaves early while an import runs, after an earlier undo and when no import folder is left.
  if (progress_ || !result_ || result_->undone || result_->folder_id.empty()) {
    return;
  }
  // Only the import folder is walked, so imported nodes the user moved out of it stay in the
  // library.
  RemoveMadeNodes(LibraryModel::Get(), result_->folder_id, result_->made_ids);
  result_->undone = true;
  // Tells the observers directly and not through Deliver(), so an undo shows no done notice in the
  // main windows.
  for (ShellImportObserver& observer : observers_) {
    observer.OnImportDone(*result_);
  }
}

void ShellBrowserImporter::DismissResult() {
  if (!progress_) {
    result_.reset();
  }
}

void ShellBrowserImporter::WriteForTesting(Profile* profile,
                                           int32_t kind,
                                           const std::string& space_id,
                                           ShellImportData data) {
  // Goes on as if the reading had just returned, with both favorites and history asked for.
  if (Prepare(profile, kind, true, true, space_id, u"Benchmark")) {
    OnSourceRead(true, kind, std::move(data));
  }
}

void ShellBrowserImporter::FinishForTesting(const ShellImportResult& result) {
  // Passes by Finish(), so no folder is removed and no preference is written.
  result_ = result;
  Deliver();
}

void ShellBrowserImporter::ResetForTesting() {
  // Drops the reply of a reading still under way and the slices already posted, which would
  // otherwise run on the cleared state. Registered observers stay.
  weak_factory_.InvalidateWeakPtrs();
  profile_observation_.Reset();
  profile_ = nullptr;
  space_id_.clear();
  with_history_ = false;
  cancel_requested_ = false;
  queue_.clear();
  folder_ids_.clear();
  data_ = ShellImportData();
  progress_.reset();
  result_.reset();
  pending_ = ShellImportResult();
}

// The import itself goes on: favorites go to the library, which does not need the profile, while
// the remaining history and the record of the last import are left out.
void ShellBrowserImporter::OnProfileWillBeDestroyed(Profile* profile) {
  if (profile == profile_) {
    profile_observation_.Reset();
    profile_ = nullptr;
  }
}

}  // namespace halvex
