#include "halvex/browser/library/sync_merge.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/json/json_writer.h"
#include "halvex/browser/library/op_compaction.h"

namespace halvex {

bool IsOwnOp(const SyncOp& op, std::string_view device_id) {
  const base::ListValue* stamp = op.FindList(kOpStampKey);
  if (!stamp || stamp->size() != 3) {
    return false;
  }
  const std::string* device = (*stamp)[1].GetIfString();
  return device && *device == device_id;
}

OwnLogCompaction::OwnLogCompaction() = default;
OwnLogCompaction::OwnLogCompaction(OwnLogCompaction&&) noexcept = default;
OwnLogCompaction& OwnLogCompaction::operator=(OwnLogCompaction&&) noexcept =
    default;
OwnLogCompaction::~OwnLogCompaction() = default;

OwnLogCompaction CompactOwnLogOps(const SyncOpList& ops,
                                  std::string_view device_id,
                                  int64_t cutoff_ms) {
  OwnLogCompaction compaction;
  compaction.kept = CompactOps(ops, device_id, cutoff_ms);
  for (const SyncOp& op : ops) {
    if (!IsOwnOp(op, device_id)) {
      continue;
    }
    ++compaction.old_lines;
    compaction.old_size += base::WriteJsonWithOptions(op, 0, kOpLineMaxDepth)
                               .value_or(std::string())
                               .size() +
                           1;
  }
  compaction.text = JoinOpLines(compaction.kept);
  compaction.worth_writing =
      IsCompactionWorthWriting(compaction.old_size, compaction.text.size());
  return compaction;
}

SyncMergeInputs::SyncMergeInputs() = default;
SyncMergeInputs::SyncMergeInputs(SyncMergeInputs&&) noexcept = default;
SyncMergeInputs& SyncMergeInputs::operator=(SyncMergeInputs&&) noexcept =
    default;
SyncMergeInputs::~SyncMergeInputs() = default;

PreparedSyncMerge::PreparedSyncMerge() = default;
PreparedSyncMerge::~PreparedSyncMerge() = default;

std::unique_ptr<PreparedSyncMerge> PrepareSyncMerge(const SyncFolderRead& read,
                                                    SyncMergeInputs inputs) {
  auto prepared = std::make_unique<PreparedSyncMerge>();
  prepared->inputs = std::move(inputs);
  const SyncMergeInputs& in = prepared->inputs;
  if (read.fingerprint != in.folder_fingerprint || read.fingerprint.empty()) {
    prepared->presence =
        NoteEntityPresence(read.ops, {&prepared->inputs.unconfirmed_ops});
    prepared->has_presence = true;
  }
  if (in.compaction_due) {
    prepared->compaction = std::make_unique<OwnLogCompaction>(
        CompactOwnLogOps(read.ops, in.device_id, in.compaction_cutoff_ms));
  }
  if (read.fingerprint == in.folder_fingerprint) {
    return prepared;
  }
  // The operations in the order the model merges them: the read's (this
  // device's replaced by the compacted ones when those are written), then
  // the unconfirmed ones.
  const bool compacted =
      prepared->compaction && prepared->compaction->worth_writing;
  std::vector<const SyncOp*> ops;
  ops.reserve(read.ops.size() + in.unconfirmed_ops.size() +
              (compacted ? prepared->compaction->kept.size() : 0));
  int64_t max_time = 0;
  auto add = [&ops, &max_time](const SyncOp& op) {
    ops.push_back(&op);
    max_time = std::max(max_time, ParseOpStamp(op).time);
  };
  for (const SyncOp& op : read.ops) {
    if (!compacted || !IsOwnOp(op, in.device_id)) {
      add(op);
    }
  }
  if (compacted) {
    for (const SyncOp& op : prepared->compaction->kept) {
      add(op);
    }
  }
  prepared->max_op_time = max_time;
  for (const SyncOp& op : in.unconfirmed_ops) {
    ops.push_back(&op);
  }
  prepared->result = ReplayOpPointers(ops, prepared->positions);
  prepared->merged = true;
  return prepared;
}

PreparedSyncRead::PreparedSyncRead() = default;
PreparedSyncRead::PreparedSyncRead(PreparedSyncRead&&) noexcept = default;
PreparedSyncRead& PreparedSyncRead::operator=(PreparedSyncRead&&) noexcept =
    default;
PreparedSyncRead::~PreparedSyncRead() = default;

PreparedSyncRead ReadSyncFolderAndPrepareMerge(
    const base::FilePath& folder,
    const DeviceFileStamps& cached_stamps,
    const std::string& fingerprint,
    SyncMergeInputs inputs) {
  PreparedSyncRead prepared;
  prepared.read = ReadSyncFolder(folder, cached_stamps, fingerprint);
  if (prepared.read.exists && !prepared.read.unchanged) {
    prepared.merge = PrepareSyncMerge(prepared.read, std::move(inputs));
  }
  return prepared;
}

}  // namespace halvex
