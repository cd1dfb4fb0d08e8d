/*
 * Loads a JSON file into the base class's value map and writes that map back as a whole. ReadPrefs
 * sets the state the rest depends on: the read error, whether writing is allowed and whether a
 * fresh file is due. Later changes arrive through OnValuesChanged, which marks them pending and
 * may start the timer. The timer, CommitPendingWrite and the destructor all end in WriteNow, and a
 * failed write leaves pending_write_ set for the next of them.
 */
#include "components/prefs/json_pref_store.h"

#include <string>
#include <utility>

#include "base/files/file_enumerator.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/logging.h"
#include "base/time/time.h"
#include "components/prefs/pref_registry.h"

namespace {

// The root dictionary counts as one level, so 199 nested arrays inside it still parse.
constexpr int kMaxJsonDepth = 200;

// Whether an unusable copy of `path` was moved aside before.
bool HasBadFile(const base::FilePath& path) {
  base::FileEnumerator backups(path.DirName(), /*recursive=*/false,
                               base::FileEnumerator::FILES,
                               path.BaseName().value() + ".bad*");
  return !backups.Next().empty();
}

}  // namespace

JsonPrefStore::JsonPrefStore(const base::FilePath& pref_filename)
    : path_(pref_filename) {}

JsonPrefStore::~JsonPrefStore() {
  // Lossy changes may have no timer running, so this can be their only write.
  if (pending_write_) {
    WriteNow();
  }
}

bool JsonPrefStore::IsInitializationComplete() const {
  return initialized_;
}

void JsonPrefStore::OnValuesChanged(uint32_t flags) {
  ScheduleWrite(flags);
}

bool JsonPrefStore::ReadOnly() const {
  return read_only_;
}

PersistentPrefStore::PrefReadError JsonPrefStore::GetReadError() const {
  return read_error_;
}

PersistentPrefStore::PrefReadError JsonPrefStore::ReadPrefs() {
  // Cleared first, so that a read that fails leaves an empty store.
  values().clear();
  read_error_ = PREF_READ_ERROR_NONE;
  std::string contents;
  if (!base::PathExists(path_)) {
    read_error_ = PREF_READ_ERROR_NO_FILE;
  } else if (!base::ReadFileToString(path_, &contents)) {
    read_error_ = PREF_READ_ERROR_FILE_OTHER;
  } else {
    auto parsed = base::JSONReader::ReadAndReturnValueWithError(
        contents, base::JSON_PARSE_RFC, kMaxJsonDepth);
    if (!parsed.has_value()) {
      LOG(ERROR) << "Preferences file " << path_
                 << " is damaged: " << parsed.error().message;
      read_error_ = PREF_READ_ERROR_JSON_PARSE;
    } else if (!parsed->is_dict()) {
      LOG(ERROR) << "Preferences file " << path_ << " is not a dictionary";
      read_error_ = PREF_READ_ERROR_JSON_TYPE;
    } else {
      values() = std::move(*parsed).TakeDict();
    }
  }

  if (read_error_ != PREF_READ_ERROR_NONE &&
      read_error_ != PREF_READ_ERROR_NO_FILE) {
    // Keep the unusable file for the user and start from the defaults; if
    // it cannot be moved, never write over it.
    const bool bad_existed = HasBadFile(path_);
    const base::FilePath bad = base::GetUniqueBadFilePath(path_);
    // The search for earlier backups has to come before this move, since the new backup would
    // match its pattern too.
    if (base::Move(path_, bad)) {
      LOG(ERROR) << "Moved the unusable preferences file to " << bad;
      // Only parse errors turn into a repeat; a second file with a list at its root still reports
      // JSON_TYPE.
      if (bad_existed && read_error_ == PREF_READ_ERROR_JSON_PARSE) {
        read_error_ = PREF_READ_ERROR_JSON_REPEAT;
      }
    } else {
      LOG(ERROR) << "Cannot move " << path_ << " aside; its preferences "
                 << "will not be written";
      read_only_ = true;
    }
  }

  // A missing or unusable file is replaced by one holding what the store
  // has, at the next write.
  if (read_error_ != PREF_READ_ERROR_NONE && !read_only_) {
    pending_write_ = true;
  }

  initialized_ = true;
  NotifyInitializationCompleted(read_error_ == PREF_READ_ERROR_NONE ||
                                read_error_ == PREF_READ_ERROR_NO_FILE);
  return read_error_;
}

void JsonPrefStore::CommitPendingWrite(base::OnceClosure reply_callback) {
  write_timer_.Stop();
  if (pending_write_) {
    WriteNow();
  }
  // Runs whether or not the write succeeded; the callback is not told which.
  if (reply_callback) {
    std::move(reply_callback).Run();
  }
}

void JsonPrefStore::ScheduleWrite(uint32_t flags) {
  if (read_only_) {
    return;
  }
  pending_write_ = true;
  // The change stays pending without starting the timer, but a timer already running for another
  // change will write it too.
  if (flags & PrefRegistry::LOSSY_PREF) {
    return;
  }
  // A running timer is not restarted: changes at 0 s and 9 s are both written at 10 s, so steady
  // changes cannot put the write off.
  if (!write_timer_.IsRunning()) {
    write_timer_.Start(FROM_HERE, kCommitInterval, this,
                       &JsonPrefStore::OnWriteTimer);
  }
}

void JsonPrefStore::OnWriteTimer() {
  WriteNow();
}

bool JsonPrefStore::WriteNow() {
  if (read_only_) {
    pending_write_ = false;
    return false;
  }
  std::string data;
  if (!base::JSONWriter::Write(base::Value(values().Clone()), &data)) {
    LOG(ERROR) << "Cannot serialise the preferences of " << path_;
    return false;
  }
  if (!base::ImportantFileWriter::WriteFileAtomically(path_, data)) {
    // The values stay in memory and pending; the next write tries again.
    LOG(ERROR) << "Failed to write preferences to " << path_;
    return false;
  }
  pending_write_ = false;
  return true;
}
