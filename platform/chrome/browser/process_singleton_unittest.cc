#include "chrome/browser/process_singleton.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/run_loop.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"

namespace {

// What the running side was handed.
struct Handed {
  std::vector<std::string> args;
  base::FilePath current_directory;
};

class ProcessSingletonTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  ProcessSingleton::NotificationCallback Recorder() {
    return base::BindRepeating(
        [](std::vector<Handed>* handed, base::OnceClosure* quit,
           const base::CommandLine& command_line,
           const base::FilePath& current_directory) {
          handed->push_back({command_line.GetArgs(), current_directory});
          if (*quit) {
            std::move(*quit).Run();
          }
        },
        &handed_, &quit_);
  }

  // Hands `args` over from a second instance, as a later start would.
  ProcessSingleton::NotifyResult StartAgain(const base::FilePath& folder,
                                            std::vector<std::string> args) {
    base::CommandLine::StringVector argv = {"halvex"};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessSingleton later(folder, base::DoNothing());
    return later.NotifyOtherProcessOrCreate(base::CommandLine(argv));
  }

  void WaitForHandOver() {
    base::RunLoop run_loop;
    quit_ = run_loop.QuitClosure();
    run_loop.Run();
  }

  base::test::TaskEnvironment env_;
  base::ScopedTempDir temp_dir_;
  std::vector<Handed> handed_;
  base::OnceClosure quit_;
};

// The socket's address holds at most 107 bytes; a folder with a longer path
// gets the socket in a short temporary folder, linked from its own.
TEST_F(ProcessSingletonTest, HandsOverWhateverTheFolderPathsLength) {
  const base::FilePath short_folder = temp_dir_.GetPath().Append("short");
  const base::FilePath long_folder =
      temp_dir_.GetPath().Append(std::string(120, 'l'));
  for (const base::FilePath& folder : {short_folder, long_folder}) {
    SCOPED_TRACE(folder.value().size());
    ASSERT_TRUE(base::CreateDirectory(folder));
    handed_.clear();
    {
      ProcessSingleton first(folder, Recorder());
      ASSERT_EQ(first.NotifyOtherProcessOrCreate(base::CommandLine(
                    base::CommandLine::StringVector{"halvex", "first.test"})),
                ProcessSingleton::PROCESS_NONE);
      first.StartWatching(env_.GetMainThreadTaskRunner());
      EXPECT_EQ(StartAgain(folder, {"second.test", "/tmp/a b.html"}),
                ProcessSingleton::PROCESS_NOTIFIED);
      WaitForHandOver();
      ASSERT_EQ(handed_.size(), 1u);
      EXPECT_EQ(handed_[0].args,
                (std::vector<std::string>{"second.test", "/tmp/a b.html"}));
      base::FilePath current;
      ASSERT_TRUE(base::GetCurrentDirectory(&current));
      EXPECT_EQ(handed_[0].current_directory, current);
    }
    // Gone with its process: the folder is free for the next one.
    ProcessSingleton next(folder, Recorder());
    EXPECT_EQ(next.NotifyOtherProcessOrCreate(
                  base::CommandLine(base::CommandLine::StringVector{"halvex"})),
              ProcessSingleton::PROCESS_NONE);
  }
}

// A peer that sends something else than a start request is ignored and
// the next start is still taken.
TEST_F(ProcessSingletonTest, MalformedRequestsAreIgnored) {
  const base::FilePath folder = temp_dir_.GetPath();
  ProcessSingleton first(folder, Recorder());
  ASSERT_EQ(first.NotifyOtherProcessOrCreate(
                base::CommandLine(base::CommandLine::StringVector{"halvex"})),
            ProcessSingleton::PROCESS_NONE);
  first.StartWatching(env_.GetMainThreadTaskRunner());
  for (const std::string& message :
       {std::string("GET / HTTP/1.0\r\n\r\n"), std::string("START\0x", 7),
        std::string("START\0/\0", 8)}) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string path = folder.Append("SingletonSocket").value();
    std::memcpy(address.sun_path, path.data(), path.size());
    ASSERT_EQ(
        connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(send(fd, message.data(), message.size(), 0),
              static_cast<ssize_t>(message.size()));
    shutdown(fd, SHUT_WR);
    char answer[8];
    EXPECT_EQ(recv(fd, answer, sizeof(answer), 0), 0);  // closed, no ACK
    close(fd);
  }
  EXPECT_EQ(StartAgain(folder, {"ok.test"}),
            ProcessSingleton::PROCESS_NOTIFIED);
  WaitForHandOver();
  ASSERT_EQ(handed_.size(), 1u);
  EXPECT_EQ(handed_[0].args, std::vector<std::string>{"ok.test"});
}

}  // namespace
