// The process-wide importer: reads one source on the thread pool, then
// writes its favorites into a new folder of a library space and its history
// into the profile's history, in small slices posted to the UI thread. It
// tells its observers (the import page) of the progress and the result,
// shows the done notice in the main windows when nobody observes, records
// the last import in the profile's preferences and can undo the favorites
// of the last import.
#ifndef HALVEX_BROWSER_IMPORT_SHELL_BROWSER_IMPORTER_H_
#define HALVEX_BROWSER_IMPORT_SHELL_BROWSER_IMPORTER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/file_path.h"
#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "base/scoped_observation.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_observer.h"
#include "halvex/browser/import/shell_import_readers.h"

namespace halvex {

// The state of a running import.
struct ShellImportProgress {
  int32_t kind = 0;
  std::u16string label;
  int32_t favorites_done = 0;
  int32_t favorites_total = 0;
  int32_t history_done = 0;
  int32_t history_total = 0;

  bool operator==(const ShellImportProgress&) const = default;
};

// The outcome of the last import, kept until dismissed.
struct ShellImportResult {
  ShellImportResult();
  ShellImportResult(const ShellImportResult&);
  ShellImportResult(ShellImportResult&&) noexcept;
  ShellImportResult& operator=(const ShellImportResult&);
  ShellImportResult& operator=(ShellImportResult&&) noexcept;
  ~ShellImportResult();

  std::u16string label;
  int32_t favorites = 0;
  // A browser's root folders are not counted; an HTML file's top-level
  // folders are.
  int32_t folders = 0;
  int32_t history = 0;
  // Titles of favorites left out for their address.
  std::vector<std::u16string> skipped;
  std::u16string space_name;
  std::u16string folder_name;
  // Stopped early: cancelled, or the import folder was removed meanwhile.
  bool cancelled = false;
  bool undone = false;
  // Empty on success.
  std::u16string message;
  std::string detail;
  std::string space_id;
  // Empty when no folder was made or it went again for holding nothing.
  std::string folder_id;
  // The library ids of every folder and favorite the import made, so that
  // an undo removes those and nothing the user put beside them later.
  std::vector<std::string> made_ids;
};

class ShellImportObserver : public base::CheckedObserver {
 public:
  ~ShellImportObserver() override;
  virtual void OnImportProgress(const ShellImportProgress& progress) = 0;
  virtual void OnImportDone(const ShellImportResult& result) = 0;
};

class ShellBrowserImporter : public ProfileObserver {
 public:
  // Favorites queue positions and history rows written per UI task.
  static constexpr size_t kFavoritesSlice = 200;
  static constexpr size_t kHistorySlice = 1000;

  // Made on first use, never destroyed.
  static ShellBrowserImporter* Get();

  ShellBrowserImporter();
  ShellBrowserImporter(const ShellBrowserImporter&) = delete;
  ShellBrowserImporter& operator=(const ShellBrowserImporter&) = delete;
  ~ShellBrowserImporter() override;

  void AddObserver(ShellImportObserver* observer);
  void RemoveObserver(ShellImportObserver* observer);

  // Reads the source of |kind| (|profile_folder| for a browser, |html_file|
  // for kind 4) and writes what was asked for into |space_id|. Does nothing
  // without a profile, with nothing asked for, while an import runs or when
  // the library has no such space.
  void Start(Profile* profile,
             int32_t kind,
             const std::string& profile_folder,
             const base::FilePath& html_file,
             bool favorites,
             bool history,
             const std::string& space_id,
             const std::u16string& label);
  // The running import stops at its next slice.
  void Cancel();
  // Removes what the last finished import put into the library.
  void UndoImport();
  // Forgets the last result while no import runs.
  void DismissResult();

  const std::optional<ShellImportProgress>& progress() const {
    return progress_;
  }
  const std::optional<ShellImportResult>& result() const { return result_; }

  // Starts writing |data| into |space_id| as a reading of a |kind| source
  // would be written, without reading anything: the first slice is written
  // before it returns, the rest in posted tasks. For the benchmarks of the
  // slices; the preconditions of Start apply.
  void WriteForTesting(Profile* profile,
                       int32_t kind,
                       const std::string& space_id,
                       ShellImportData data);
  // Keeps |result| as the last one and delivers it as a finished import
  // does, for the tests of the done notice.
  void FinishForTesting(const ShellImportResult& result);
  // Back to idle with no result, an import running or not.
  void ResetForTesting();

  // ProfileObserver:
  void OnProfileWillBeDestroyed(Profile* profile) override;

 private:
  // Steps 1 to 4 of Start; false when a precondition fails.
  bool Prepare(Profile* profile,
               int32_t kind,
               bool favorites,
               bool history,
               const std::string& space_id,
               const std::u16string& label);
  void OnSourceRead(bool favorites, int32_t kind, ShellImportData data);
  void BeginWriting(ShellImportData data);
  void QueueNodes(const ShellImportNode* node, int32_t parent_index);
  void WriteSomeBookmarks();
  void WriteSomeHistory();
  void Finish(bool cancelled);
  void NotifyProgress();
  // Steps 6 to 8 of a finish: keep the result and tell whoever listens.
  void Deliver();

  // Cleared when the profile goes.
  Profile* profile_ = nullptr;
  std::string space_id_;
  bool with_history_ = false;
  bool cancel_requested_ = false;
  ShellImportData data_;
  std::vector<std::pair<const ShellImportNode*, int32_t>> queue_;
  std::vector<std::string> folder_ids_;
  size_t bookmark_cursor_ = 0;
  size_t history_cursor_ = 0;
  std::optional<ShellImportProgress> progress_;
  std::optional<ShellImportResult> result_;
  ShellImportResult pending_;
  base::ObserverList<ShellImportObserver> observers_;
  base::ScopedObservation<Profile, ProfileObserver> profile_observation_{this};
  base::WeakPtrFactory<ShellBrowserImporter> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_IMPORT_SHELL_BROWSER_IMPORTER_H_
