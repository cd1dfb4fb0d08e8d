/*
 * Shortens this device's log in two passes over the operations in stamp order. The first pass
 * gathers evidence from all devices: which entities have a tombstone, and which operation last
 * wrote each field or whole-operation slot. The second copies out the own operations that this
 * evidence still supports, trimming a "set" to the fields it wrote last. The evidence must be
 * complete before any output, since a later operation decides whether an earlier one stays.
 */
#include "halvex/browser/library/op_compaction.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace halvex {

namespace {

bool IsTombstone(std::string_view name) {
  return name == kOpDel || name == kOpSpaceDel || name == kOpProfileDel;
}

std::string JoinKey(std::string_view a, std::string_view b) {
  std::string key;
  key.reserve(a.size() + 1 + b.size());
  key.append(a);
  key += '\n';
  key.append(b);
  return key;
}

std::string JoinKey(std::string_view a,
                    std::string_view b,
                    std::string_view c) {
  std::string key = JoinKey(a, b);
  key += '\n';
  key.append(c);
  return key;
}

}  // namespace

SyncOpList CompactOps(const SyncOpList& ops,
                      std::string_view own_device_id,
                      int64_t cutoff_ms) {
  std::vector<OpStamp> stamps;
  stamps.reserve(ops.size());
  for (const SyncOp& op : ops) {
    stamps.push_back(ParseOpStamp(op));
  }
  std::vector<size_t> order(ops.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorting indices leaves `ops` and `stamps` in place, and equal stamps keep their input order.
  std::stable_sort(order.begin(), order.end(), [&stamps](size_t a, size_t b) {
    return stamps[a] < stamps[b];
  });

  // Evidence pass: own operations at any age, others' only when old enough.
  std::unordered_set<std::string> deleted;
  std::unordered_map<std::string, size_t> latest_writer;
  for (size_t index : order) {
    const SyncOp& op = ops[index];
    const std::string* name = op.FindString(kOpKey);
    const std::string* id = op.FindString(kOpIdKey);
    if (!name || !id) {
      continue;
    }
    const std::string_view kind = OpEntityKind(*name);
    if (kind.empty()) {
      continue;
    }
    const OpStamp& stamp = stamps[index];
    // The bound is inclusive: with a cutoff of 100, another device's stamp of 100 counts and 101
    // does not.
    if (stamp.device_id != own_device_id && stamp.time > cutoff_ms) {
      continue;
    }
    if (IsTombstone(*name)) {
      // Keyed by entity kind, not operation name, so one "del" covers both the "node" and "place"
      // operations of its id.
      deleted.insert(JoinKey(kind, *id));
    } else if (const base::DictValue* set = op.FindDict(kOpSetKey)) {
      for (const auto [field, unused] : *set) {
        // Operations come in ascending stamp order, so overwriting leaves the latest writer.
        latest_writer.insert_or_assign(JoinKey(*name, *id, field), index);
      }
    } else {
      latest_writer.insert_or_assign(JoinKey(*name, *id), index);
    }
  }

  auto is_latest_writer = [&latest_writer](const std::string& key,
                                           size_t index) {
    auto it = latest_writer.find(key);
    return it != latest_writer.end() && it->second == index;
  };

  // Output pass over this device's operations.
  SyncOpList kept;
  std::unordered_set<std::string> tombstones_output;
  for (size_t index : order) {
    const SyncOp& op = ops[index];
    if (stamps[index].device_id != own_device_id) {
      continue;
    }
    const std::string* name = op.FindString(kOpKey);
    const std::string* id = op.FindString(kOpIdKey);
    if (!name || !id || id->empty()) {
      continue;
    }
    const std::string_view kind = OpEntityKind(*name);
    if (kind.empty()) {
      continue;
    }
    std::string entity_key = JoinKey(kind, *id);
    if (IsTombstone(*name)) {
      // Only the first tombstone of an entity is copied; repeats add nothing.
      if (tombstones_output.insert(std::move(entity_key)).second) {
        kept.push_back(op.Clone());
      }
      continue;
    }
    // Stamps are not compared here: a counted tombstone drops even own operations stamped after
    // it.
    if (deleted.contains(entity_key)) {
      continue;
    }
    // Profiles are kept whole, with no field trimming, until a tombstone removes them.
    if (*name == kOpProfile) {
      kept.push_back(op.Clone());
      continue;
    }
    if (const base::DictValue* set = op.FindDict(kOpSetKey)) {
      base::DictValue kept_fields;
      for (const auto [field, value] : *set) {
        if (is_latest_writer(JoinKey(*name, *id, field), index)) {
          kept_fields.Set(field, value.Clone());
        }
      }
      // Every field was overwritten later, so nothing of the operation is left to keep.
      if (kept_fields.empty()) {
        continue;
      }
      SyncOp trimmed = op.Clone();
      trimmed.Set(kOpSetKey, std::move(kept_fields));
      kept.push_back(std::move(trimmed));
      continue;
    }
    if (is_latest_writer(JoinKey(*name, *id), index)) {
      kept.push_back(op.Clone());
    }
  }
  return kept;
}

}  // namespace halvex
