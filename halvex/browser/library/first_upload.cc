/*
 * Builds the operations a first read appends: a clock is started from the read's maxima, the lent
 * base's keys are copied, the repair is written if asked for, and the ordinary diff follows. Both
 * passes share one clock and one position map, so the diff carries on from the stamps and keys the
 * repair left.
 */
#include "halvex/browser/library/first_upload.h"

#include <utility>

#include "base/logging.h"
#include "halvex/browser/library/library_diff.h"
#include "halvex/browser/library/library_files.h"

namespace halvex {

MergeBase::MergeBase() = default;
MergeBase::MergeBase(MergeBase&&) noexcept = default;
MergeBase& MergeBase::operator=(MergeBase&&) noexcept = default;
MergeBase::~MergeBase() = default;

FirstUpload::FirstUpload() = default;
FirstUpload::~FirstUpload() = default;

std::unique_ptr<SyncClock> MakeSyncClock(const std::string& device_id,
                                         const OpMaxima& maxima) {
  auto clock = std::make_unique<SyncClock>(device_id);
  clock->Observe(maxima.time);
  clock->set_sequence(maxima.own_sequence);
  return clock;
}

std::unique_ptr<FirstUpload> DiffFirstUpload(
    std::unique_ptr<FirstUpload> upload) {
  FirstUpload& diff = *upload;
  CHECK(diff.base);
  diff.spaces = diff.snapshot.TakeSpaces();
  diff.clock = MakeSyncClock(diff.device_id, diff.read.maxima);
  // A copy, because the base is only lent and both passes below write new keys into this map.
  diff.positions = diff.base->positions;
  if (diff.repair) {
    diff.ops = MakeRepairOps(diff.missing, diff.spaces, diff.profiles,
                             diff.positions, *diff.clock);
  }
  SyncOpList changes =
      DiffLibraryToOps(diff.base->spaces, diff.base->profiles, diff.spaces,
                       diff.profiles, diff.positions, *diff.clock);
  if (diff.ops.empty()) {
    diff.ops = std::move(changes);
  } else {
    // Appended after the repair, which keeps the list in the order its stamps were drawn.
    for (SyncOp& op : changes) {
      diff.ops.push_back(std::move(op));
    }
  }
  if (diff.make_library_text && !diff.ops.empty()) {
    diff.library_text =
        LibraryToText(diff.spaces, diff.active_space, diff.profiles);
  }
  return upload;
}

}  // namespace halvex
