// The session files of a profile and their format.
//
// A session file is a header followed by commands, all integers
// little-endian:
//   header   4 bytes "SNSS", then a 4-byte version (1)
//   command  4-byte size N (the id byte plus the payload, at least 1),
//            1 byte command id, N - 1 bytes payload (a base::Pickle)
// Commands are only ever appended, or the whole file is replaced at once by
// a new header and a fresh set of commands. A file cut short anywhere (by a
// crash during an append) still reads: the commands before the cut are
// kept and the partial one is dropped. Reading stops at the first command
// whose size is 0 or larger than kMaxCommandSize, as such a size can only
// come from damage. Commands whose ids or payloads the reader does not know
// are the business of the code that interprets them.
//
// The files live in "<profile>/Sessions": "Current Session" is written by
// the running browser; at start-up the previous run's file is moved to
// "Last Session", which session restore reads.
#ifndef COMPONENTS_SESSIONS_CORE_COMMAND_STORAGE_BACKEND_H_
#define COMPONENTS_SESSIONS_CORE_COMMAND_STORAGE_BACKEND_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/files/file_path.h"
#include "components/sessions/core/session_command.h"

namespace sessions {

inline constexpr char kSessionFileSignature[] = "SNSS";
inline constexpr uint32_t kSessionFileVersion = 1;
inline constexpr size_t kSessionFileHeaderSize = 8;
// The largest size a command may have (id byte plus payload).
inline constexpr size_t kMaxCommandSize = 16 * 1024 * 1024;
// Reading stops after this many bytes of a file.
inline constexpr size_t kMaxSessionFileSize = 256 * 1024 * 1024;

inline constexpr char kSessionsDirectory[] = "Sessions";
inline constexpr char kCurrentSessionFileName[] = "Current Session";
inline constexpr char kLastSessionFileName[] = "Last Session";

using SessionCommands = std::vector<std::unique_ptr<SessionCommand>>;

struct ParsedSessionFile {
  ParsedSessionFile();
  ParsedSessionFile(ParsedSessionFile&&) noexcept;
  ParsedSessionFile& operator=(ParsedSessionFile&&) noexcept;
  ~ParsedSessionFile();

  // The commands up to the first damage, in file order.
  SessionCommands commands;
  // The header was missing or of another format or version (no commands
  // then), the data ended inside a command, or a command size was
  // impossible.
  bool damaged = false;
};

// The file header.
std::string EncodeSessionFileHeader();
// Appends one encoded command to |out|. False, appending nothing, when the
// command is larger than kMaxCommandSize allows.
bool AppendEncodedCommand(const SessionCommand& command, std::string* out);
// Reads a whole session file's bytes. Never fails; damage is reported in
// the result. Empty data is an empty file without damage.
ParsedSessionFile ParseSessionFile(std::string_view data);

// Reads and writes the session files of one profile. Blocking: used on a
// sequence that may block.
class CommandStorageBackend {
 public:
  // |directory| is the profile's "Sessions" folder; it is created on the
  // first write.
  explicit CommandStorageBackend(const base::FilePath& directory);
  CommandStorageBackend(const CommandStorageBackend&) = delete;
  CommandStorageBackend& operator=(const CommandStorageBackend&) = delete;
  ~CommandStorageBackend();

  const base::FilePath& current_session_path() const {
    return current_session_path_;
  }
  const base::FilePath& last_session_path() const { return last_session_path_; }

  // With |truncate|, replaces the current session file by a header and
  // |commands| in one atomic step; otherwise appends |commands| to it (a
  // missing file is started with a header). False when the write failed;
  // "session: cannot write <path>" is logged. After a failed append the
  // file may end in a partial command, which readers drop; the caller
  // writes everything anew next time.
  bool AppendCommands(const SessionCommands& commands, bool truncate);

  // Moves the current session file to "Last Session", replacing the one
  // there; nothing happens when there is no current file.
  void MoveCurrentSessionToLastSession();

  ParsedSessionFile ReadLastSessionCommands() const;
  ParsedSessionFile ReadCurrentSessionCommands() const;

  // Reads any session file; a missing file is an empty, undamaged one.
  static ParsedSessionFile ReadCommandsFromFile(const base::FilePath& path);

 private:
  const base::FilePath directory_;
  const base::FilePath current_session_path_;
  const base::FilePath last_session_path_;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_COMMAND_STORAGE_BACKEND_H_
