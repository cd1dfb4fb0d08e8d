/*
 * Encodes session commands into bytes, writes them to the current session file and parses such
 * files back. Appending and rewriting share EncodeCommands; both readers go through
 * ReadCommandsFromFile to ParseSessionFile, which keeps the commands before the first damage and
 * sets a flag instead of failing. The backend holds only paths and opens the file anew for each
 * operation, so what a call does depends on what is on disk at that moment.
 */
#include "components/sessions/core/command_storage_backend.h"

#include <cstring>
#include <utility>

#include "base/files/file.h"
#include "base/files/file_util.h"
#include "base/files/important_file_writer.h"
#include "base/logging.h"

namespace sessions {

namespace {

// Writes the lowest byte first whatever the host's byte order: 9 becomes 09 00 00 00.
void AppendUInt32(uint32_t value, std::string* out) {
  for (int i = 0; i < 4; ++i) {
    out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
  }
}

uint32_t ReadUInt32(const char* data) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    // The cast to unsigned char comes first because char may be signed; 0xff would then widen to
    // 0xffffffff and set all the higher bytes.
    value |= static_cast<uint32_t>(static_cast<unsigned char>(data[i]))
             << (8 * i);
  }
  return value;
}

std::string EncodeCommands(const SessionCommands& commands) {
  std::string data;
  for (const auto& command : commands) {
    // An oversized command is logged and left out, and the others are still encoded.
    if (!AppendEncodedCommand(*command, &data)) {
      LOG(ERROR) << "session: dropping command " << int{command->id()} << " of "
                 << command->size() << " bytes";
    }
  }
  return data;
}

}  // namespace

ParsedSessionFile::ParsedSessionFile() = default;
ParsedSessionFile::ParsedSessionFile(ParsedSessionFile&&) noexcept = default;
ParsedSessionFile& ParsedSessionFile::operator=(ParsedSessionFile&&) noexcept =
    default;
ParsedSessionFile::~ParsedSessionFile() = default;

std::string EncodeSessionFileHeader() {
  std::string header(kSessionFileSignature, 4);
  AppendUInt32(kSessionFileVersion, &header);
  return header;
}

bool AppendEncodedCommand(const SessionCommand& command, std::string* out) {
  // The size counts the id byte but not the size field itself: an 8-byte payload gives size 9 and
  // takes 13 bytes in the file.
  const size_t size = command.size() + 1;
  if (size > kMaxCommandSize) {
    return false;
  }
  AppendUInt32(static_cast<uint32_t>(size), out);
  out->push_back(static_cast<char>(command.id()));
  out->append(command.contents());
  return true;
}

ParsedSessionFile ParseSessionFile(std::string_view data) {
  ParsedSessionFile result;
  if (data.empty()) {
    return result;
  }
  if (data.size() < kSessionFileHeaderSize ||
      std::memcmp(data.data(), kSessionFileSignature, 4) != 0 ||
      ReadUInt32(data.data() + 4) != kSessionFileVersion) {
    result.damaged = true;
    return result;
  }
  size_t offset = kSessionFileHeaderSize;
  while (offset < data.size()) {
    // The subtraction cannot wrap, as the loop condition keeps offset below the data size.
    if (data.size() - offset < 4) {
      result.damaged = true;
      break;
    }
    const uint32_t size = ReadUInt32(data.data() + offset);
    offset += 4;
    // Size 0 must stop here, or size - 1 below would wrap. The size is compared with the bytes
    // left, not added to offset, so it cannot overflow. In a 21-byte file with one command of size
    // 9, offset is 12 and 9 bytes are left, so it fits; with the last byte cut, 8 are left and the
    // command is dropped.
    if (size == 0 || size > kMaxCommandSize || size > data.size() - offset) {
      result.damaged = true;
      break;
    }
    const auto id = static_cast<SessionCommand::id_type>(data[offset]);
    result.commands.push_back(std::make_unique<SessionCommand>(
        id, data.substr(offset + 1, size - 1)));
    offset += size;
  }
  return result;
}

CommandStorageBackend::CommandStorageBackend(const base::FilePath& directory)
    : directory_(directory),
      current_session_path_(directory.AppendASCII(kCurrentSessionFileName)),
      last_session_path_(directory.AppendASCII(kLastSessionFileName)) {}

CommandStorageBackend::~CommandStorageBackend() = default;

bool CommandStorageBackend::AppendCommands(const SessionCommands& commands,
                                           bool truncate) {
  if (!base::CreateDirectory(directory_)) {
    LOG(ERROR) << "session: cannot write " << current_session_path_;
    return false;
  }
  if (truncate) {
    // The old file stays in place until the new one is fully written, so a failure leaves the
    // earlier session readable.
    const std::string data =
        EncodeSessionFileHeader() + EncodeCommands(commands);
    if (!base::ImportantFileWriter::WriteFileAtomically(current_session_path_,
                                                        data, "Session")) {
      LOG(ERROR) << "session: cannot write " << current_session_path_;
      return false;
    }
    return true;
  }
  std::string data = EncodeCommands(commands);
  base::File file(current_session_path_,
                  base::File::FLAG_OPEN_ALWAYS | base::File::FLAG_APPEND);
  bool ok = file.IsValid();
  // True for a file just created by the open as well as for an existing empty one. The header
  // joins the same buffer, so it goes out in one write with the commands.
  if (ok && file.GetLength() == 0) {
    data.insert(0, EncodeSessionFileHeader());
  }
  // With no commands and a file that already has content there is nothing to write, which counts
  // as success.
  if (ok && !data.empty()) {
    ok = file.WriteAtCurrentPos(data.data(), static_cast<int>(data.size())) ==
         static_cast<int>(data.size());
  }
  if (!ok) {
    LOG(ERROR) << "session: cannot write " << current_session_path_;
  }
  return ok;
}

void CommandStorageBackend::MoveCurrentSessionToLastSession() {
  if (!base::PathExists(current_session_path_)) {
    return;
  }
  if (!base::Move(current_session_path_, last_session_path_)) {
    LOG(ERROR) << "session: cannot move " << current_session_path_ << " to "
               << last_session_path_;
  }
}

ParsedSessionFile CommandStorageBackend::ReadLastSessionCommands() const {
  return ReadCommandsFromFile(last_session_path_);
}

ParsedSessionFile CommandStorageBackend::ReadCurrentSessionCommands() const {
  return ReadCommandsFromFile(current_session_path_);
}

// static
ParsedSessionFile CommandStorageBackend::ReadCommandsFromFile(
    const base::FilePath& path) {
  if (!base::PathExists(path)) {
    return ParsedSessionFile();
  }
  std::string data;
  const bool complete =
      base::ReadFileToStringWithMaxSize(path, &data, kMaxSessionFileSize);
  // A read that failed or hit the size limit but returned some bytes is still parsed, to keep its
  // leading commands.
  if (!complete && data.empty()) {
    LOG(WARNING) << "session: cannot read " << path;
    ParsedSessionFile result;
    result.damaged = true;
    return result;
  }
  ParsedSessionFile result = ParseSessionFile(data);
  // The cut may fall exactly between two commands, which the parser cannot tell from a normal end.
  if (!complete) {
    result.damaged = true;
  }
  if (result.damaged) {
    LOG(WARNING) << "session: " << path << " is damaged; read "
                 << result.commands.size() << " commands";
  }
  return result;
}

}  // namespace sessions
