/*
 * Generates libraries from a running counter, and captures log lines through an installed handler.
 * The counter is not reset between builds, so a second Build on one builder continues the ids,
 * while a fresh builder given the same shape repeats them. The recorder's handler and its readers
 * take the same lock, so lines can arrive while a test reads them.
 */
#include "halvex/browser/library/test/library_test_util.h"

#include <cstdio>
#include <utility>

#include "base/strings/utf_string_conversions.h"

namespace halvex {

namespace {

// A UUID-shaped text of 36 characters from a counter, so that generated ids
// have the length of real ones.
std::string FakeUuid(int n) {
  char buffer[40];
  // The groups and dashes make 36 characters, which fit the buffer with the terminator; 10 gives
  // 0000000a-0000-4000-8000-00000000000a.
  std::snprintf(buffer, sizeof(buffer), "%08x-0000-4000-8000-%012x",
                static_cast<unsigned>(n), static_cast<unsigned>(n));
  return buffer;
}

}  // namespace

std::vector<LibrarySpace> LibraryFixtureBuilder::Build(int space_count,
                                                       int entries_per_space,
                                                       int depth) {
  std::vector<LibrarySpace> spaces;
  for (int s = 0; s < space_count; ++s) {
    LibrarySpace space;
    space.id = kSpaceIdPrefix + FakeUuid(next_++);
    space.name = u"Space " + base::UTF8ToUTF16(std::to_string(s)) + u" 空间";
    space.profile = s == 0 ? "Default" : "Profile " + std::to_string(s);
    std::vector<LibraryNode>* list = &space.nodes;
    const int levels = depth + 1;
    for (int level = 0; level < levels; ++level) {
      // The remainder goes to the upper levels: 7 entries at depth 2 fill three levels with 3, 2
      // and 2.
      const int count = entries_per_space / levels +
                        (level < entries_per_space % levels ? 1 : 0);
      for (int e = 0; e < count; ++e) {
        LibraryNode entry;
        entry.kind = LibraryNodeKind::kEntry;
        entry.id = kEntryIdPrefix + FakeUuid(next_++);
        // The id has already advanced the counter, so the entry whose id holds 1 is titled "Page
        // 2".
        entry.title = u"Page " + base::UTF8ToUTF16(std::to_string(next_)) +
                      u" — 页面标题";
        entry.url = GURL("https://site" + std::to_string(next_ % 97) +
                         ".example/path/" + std::to_string(next_) + "?q=1");
        entry.created_at = "2026-01-02T03:04:05.006Z";
        last_entry_id_ = entry.id;
        list->push_back(std::move(entry));
      }
      if (level + 1 < levels) {
        LibraryNode folder;
        folder.kind = LibraryNodeKind::kFolder;
        folder.id = kFolderIdPrefix + FakeUuid(next_++);
        folder.title = u"Folder " + base::UTF8ToUTF16(std::to_string(level));
        folder.created_at = "2026-01-02T03:04:05.006Z";
        list->push_back(std::move(folder));
        // The folder is the last item its list receives, so no later push_back can move it and
        // leave this pointer dangling.
        list = &list->back().children;
      }
    }
    spaces.push_back(std::move(space));
  }
  return spaces;
}

ScopedLogRecorder::ScopedLogRecorder() {
  // The handler holds this recorder's address, so it must be replaced before the recorder dies.
  // Nested recorders must end in reverse order of creation, or a dead one's handler is put back.
  previous_ = logging::SetLogMessageHandler(
      [this](logging::LogSeverity severity, const std::string& message) {
        std::lock_guard<std::mutex> hold(lock_);
        lines_.push_back({severity, message});
      });
}

ScopedLogRecorder::~ScopedLogRecorder() {
  logging::SetLogMessageHandler(std::move(previous_));
}

std::vector<ScopedLogRecorder::Line> ScopedLogRecorder::lines() const {
  std::lock_guard<std::mutex> hold(lock_);
  return lines_;
}

bool ScopedLogRecorder::Contains(logging::LogSeverity severity,
                                 const std::string& text) const {
  std::lock_guard<std::mutex> hold(lock_);
  for (const Line& line : lines_) {
    if (line.severity == severity &&
        line.message.find(text) != std::string::npos) {
      return true;
    }
  }
  return false;
}

int ScopedLogRecorder::CountAtLeast(logging::LogSeverity severity) const {
  std::lock_guard<std::mutex> hold(lock_);
  int count = 0;
  for (const Line& line : lines_) {
    count += line.severity >= severity ? 1 : 0;
  }
  return count;
}

}  // namespace halvex
