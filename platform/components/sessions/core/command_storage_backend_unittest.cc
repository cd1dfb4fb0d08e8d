/*
 * Checks the session file format in memory first, then the backend on real files in a temporary
 * directory. The format tests encode commands, cut or alter the bytes and compare what the parser
 * keeps and whether it reports damage. The backend tests cover appending, rewriting, moving the
 * current file aside and a missing file, and use injected file errors to see that failures are
 * reported and that a failed rewrite leaves the old contents.
 */
#include "components/sessions/core/command_storage_backend.h"

#include <string>

#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/pickle.h"
#include "base/test/file_failure_injector.h"
#include "gtest/gtest.h"

namespace sessions {
namespace {

// Packs the number and the text into a pickle, the kind of payload that commands carry.
std::unique_ptr<SessionCommand> MakeCommand(SessionCommand::id_type id,
                                            int value,
                                            const std::string& text) {
  base::Pickle pickle;
  pickle.WriteInt(value);
  pickle.WriteString(text);
  return std::make_unique<SessionCommand>(id, pickle);
}

SessionCommands MakeCommands() {
  SessionCommands commands;
  // Ids 0 and 255 are the two ends of what the single id byte can hold, and the last command has
  // an empty text.
  commands.push_back(MakeCommand(0, 1, "first"));
  commands.push_back(MakeCommand(33, 2, "halvex.space_id"));
  commands.push_back(MakeCommand(255, 3, ""));
  return commands;
}

std::string Encode(const SessionCommands& commands) {
  std::string data = EncodeSessionFileHeader();
  for (const auto& command : commands) {
    EXPECT_TRUE(AppendEncodedCommand(*command, &data));
  }
  return data;
}

void ExpectSameCommands(const SessionCommands& expected,
                        const SessionCommands& actual) {
  // The sizes are asserted first because the loop indexes both lists by the expected size.
  ASSERT_EQ(expected.size(), actual.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i]->id(), actual[i]->id()) << i;
    EXPECT_EQ(expected[i]->contents(), actual[i]->contents()) << i;
  }
}

TEST(SessionFileFormatTest, KnownBytes) {
  SessionCommands commands;
  base::Pickle pickle;
  pickle.WriteInt(7);
  commands.push_back(std::make_unique<SessionCommand>(34, pickle));
  // The length is explicit because the literal contains zero bytes; without it the string would
  // end after five characters. It adds up as 8 header bytes, 4 size bytes, 1 id byte and 8 payload
  // bytes, 21 in all. The payload is the pickle's own length field (4) followed by the integer 7.
  const std::string expected(
      "SNSS\x01\x00\x00\x00"  // header
      "\x09\x00\x00\x00"      // size: id byte + 8 payload bytes
      "\x22"                  // command 34
      "\x04\x00\x00\x00\x07\x00\x00\x00",
      21);
  EXPECT_EQ(expected, Encode(commands));
}

TEST(SessionFileFormatTest, RoundTrip) {
  SessionCommands commands = MakeCommands();
  ParsedSessionFile parsed = ParseSessionFile(Encode(commands));
  EXPECT_FALSE(parsed.damaged);
  ExpectSameCommands(commands, parsed.commands);
}

// A file cut at any byte keeps every command that ended before the cut.
TEST(SessionFileFormatTest, TruncationKeepsWholeCommands) {
  SessionCommands commands = MakeCommands();
  const std::string data = Encode(commands);
  std::vector<size_t> command_ends;
  size_t end = kSessionFileHeaderSize;
  for (const auto& command : commands) {
    // Size field, id byte and payload, summed here independently of the parser, so that the
    // expected ends do not come from the code under test.
    end += 4 + 1 + command->size();
    command_ends.push_back(end);
  }
  // Starts at 1 because empty data counts as an undamaged file, and stops short of the full
  // length, which RoundTrip covers.
  for (size_t cut = 1; cut < data.size(); ++cut) {
    SCOPED_TRACE(cut);
    ParsedSessionFile parsed = ParseSessionFile(data.substr(0, cut));
    size_t whole = 0;
    while (whole < command_ends.size() && command_ends[whole] <= cut) {
      ++whole;
    }
    ASSERT_EQ(whole, parsed.commands.size());
    // A cut right after the header or after a command looks like a complete, shorter file, so no
    // damage can be seen. A cut at 8 gives no commands and no damage; a cut at 9 leaves one byte
    // of a size field and is damage.
    const bool on_boundary = cut == kSessionFileHeaderSize ||
                             (whole > 0 && command_ends[whole - 1] == cut);
    EXPECT_EQ(!on_boundary, parsed.damaged);
  }
}

TEST(SessionFileFormatTest, DamageStopsReading) {
  const std::string good = Encode(MakeCommands());
  // The last field is the number of commands expected before the damage. In both bad-size cases
  // valid commands follow the bad size, so the counts also show that the parser does not resume
  // after it. The bytes ff ff ff 7f read as 0x7fffffff, far above the 16 MiB limit.
  struct Case {
    const char* name;
    std::string data;
    size_t commands;
  } cases[] = {
      {"other signature", "XNSS" + good.substr(4), 0},
      {"other version",
       good.substr(0, 4) + std::string("\x02\x00\x00\x00", 4) + good.substr(8),
       0},
      {"short header", good.substr(0, 6), 0},
      {"zero size after one command",
       Encode([] {
         // Filled by push_back because a vector of unique_ptr cannot be copied from an initializer
         // list.
         SessionCommands c;
         c.push_back(MakeCommand(1, 1, "x"));
         return c;
       }()) +
           std::string("\x00\x00\x00\x00", 4) + good.substr(8),
       1},
      {"size beyond the limit",
       good.substr(0, 8) + std::string("\xff\xff\xff\x7f", 4) + good.substr(8),
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParsedSessionFile parsed = ParseSessionFile(c.data);
    EXPECT_TRUE(parsed.damaged);
    EXPECT_EQ(c.commands, parsed.commands.size());
  }
}

class CommandStorageBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    // The folder is only named here, not created, so the first append has to create it.
    backend_ = std::make_unique<CommandStorageBackend>(
        temp_dir_.GetPath().AppendASCII("Sessions"));
  }

  // Declared before the backend and so destroyed after it.
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<CommandStorageBackend> backend_;
};

TEST_F(CommandStorageBackendTest, AppendsAndTruncates) {
  SessionCommands first = MakeCommands();
  ASSERT_TRUE(backend_->AppendCommands(first, /*truncate=*/false));
  SessionCommands second;
  second.push_back(MakeCommand(6, 9, "later"));
  // The file now has content, so no second header may be written; its signature would be read as a
  // huge command size and set the damage flag.
  ASSERT_TRUE(backend_->AppendCommands(second, /*truncate=*/false));

  ParsedSessionFile parsed = backend_->ReadCurrentSessionCommands();
  EXPECT_FALSE(parsed.damaged);
  ASSERT_EQ(4u, parsed.commands.size());
  // Three commands came from the first append, so the later one is at index 3.
  EXPECT_EQ(6, parsed.commands[3]->id());

  // The rewrite must leave just this one command in place of the four.
  ASSERT_TRUE(backend_->AppendCommands(second, /*truncate=*/true));
  parsed = backend_->ReadCurrentSessionCommands();
  ExpectSameCommands(second, parsed.commands);
}

TEST_F(CommandStorageBackendTest, CurrentBecomesLastSession) {
  ASSERT_TRUE(backend_->AppendCommands(MakeCommands(), true));
  backend_->MoveCurrentSessionToLastSession();
  EXPECT_FALSE(base::PathExists(backend_->current_session_path()));
  ParsedSessionFile last = backend_->ReadLastSessionCommands();
  ExpectSameCommands(MakeCommands(), last.commands);

  // With no current file the last session stays as it is.
  backend_->MoveCurrentSessionToLastSession();
  EXPECT_EQ(3u, backend_->ReadLastSessionCommands().commands.size());
}

TEST_F(CommandStorageBackendTest, MissingFileIsAnEmptySession) {
  ParsedSessionFile parsed = backend_->ReadLastSessionCommands();
  EXPECT_FALSE(parsed.damaged);
  EXPECT_TRUE(parsed.commands.empty());
}

TEST_F(CommandStorageBackendTest, FailedRewriteKeepsTheOldFile) {
  ASSERT_TRUE(backend_->AppendCommands(MakeCommands(), true));
  base::test::ScopedFileFailureInjector injector;
  // An atomic write ends by renaming a temporary file over the target, so failing the rename stops
  // it at the last step, after the new data was written.
  injector.FailOperationsMatching(base::FileOperation::kRename, "");
  SessionCommands other;
  other.push_back(MakeCommand(2, 2, "other"));
  EXPECT_FALSE(backend_->AppendCommands(other, true));
  // Cleared before reading back, so that the check uses ordinary file operations.
  injector.ClearFailures();
  ExpectSameCommands(MakeCommands(),
                     backend_->ReadCurrentSessionCommands().commands);
}

TEST_F(CommandStorageBackendTest, FailedAppendReportsFailure) {
  base::test::ScopedFileFailureInjector injector;
  injector.FailOperationsMatching(base::FileOperation::kAppend, "");
  // The file does not exist yet, so the failing write is the one that carries the header and the
  // commands together.
  EXPECT_FALSE(backend_->AppendCommands(MakeCommands(), false));
}

}  // namespace
}  // namespace sessions
