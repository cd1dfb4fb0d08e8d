#include "chrome/browser/process_singleton.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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

// A client connected to the socket in `folder`, or -1.
int ConnectTo(const base::FilePath& folder) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  const std::string path = folder.Append("SingletonSocket").value();
  std::memcpy(address.sun_path, path.data(), path.size());
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) !=
      0) {
    close(fd);
    return -1;
  }
  return fd;
}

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

  // Takes `folder` for a first instance that listens.
  std::unique_ptr<ProcessSingleton> StartFirst(const base::FilePath& folder) {
    auto first = std::make_unique<ProcessSingleton>(folder, Recorder());
    EXPECT_EQ(first->NotifyOtherProcessOrCreate(
                  base::CommandLine(base::CommandLine::StringVector{"halvex"})),
              ProcessSingleton::PROCESS_NONE);
    first->StartWatching(env_.GetMainThreadTaskRunner());
    return first;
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
    const int fd = ConnectTo(folder);
    ASSERT_NE(fd, -1);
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

// A start hands its command line, addresses and their tokens included, only
// to a socket in a folder that nobody else can enter: the user-data folder
// itself, or the temporary folder its link leads to when its path is long.
TEST_F(ProcessSingletonTest, RefusesASocketInAFolderOthersCanEnter) {
  struct Case {
    const char* name;
    std::string folder_name;
    mode_t mode;
  };
  const Case cases[] = {
      {"short path, open folder", "short", 0755},
      {"short path, group folder", "group", 0750},
      {"long path, open link target", std::string(120, 'l'), 0755},
      {"long path, passable link target", std::string(120, 'p'), 0711},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const base::FilePath folder = temp_dir_.GetPath().Append(test.folder_name);
    ASSERT_TRUE(base::CreateDirectory(folder));
    handed_.clear();
    std::unique_ptr<ProcessSingleton> first = StartFirst(folder);
    base::FilePath socket_folder = folder;
    base::FilePath socket;
    if (base::ReadSymbolicLink(folder.Append("SingletonSocket"), &socket)) {
      socket_folder = socket.DirName();
    }
    ASSERT_EQ(chmod(socket_folder.value().c_str(), test.mode), 0);
    EXPECT_EQ(StartAgain(folder, {"secret.test/?token=1"}),
              ProcessSingleton::PROFILE_IN_USE);
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(handed_.empty());

    // Private again: the next start hands over.
    ASSERT_EQ(chmod(socket_folder.value().c_str(), 0700), 0);
    EXPECT_EQ(StartAgain(folder, {"ok.test"}),
              ProcessSingleton::PROCESS_NOTIFIED);
    WaitForHandOver();
    ASSERT_EQ(handed_.size(), 1u);
    EXPECT_EQ(handed_[0].args, std::vector<std::string>{"ok.test"});
  }
}

// The user-data folder's own mode does not matter: the socket is in a
// private folder of its own, which the link in the user-data folder names.
TEST_F(ProcessSingletonTest, HandsOverWhateverTheUserDataFolderAllows) {
  const base::FilePath folder = temp_dir_.GetPath().Append("made by mkdir");
  ASSERT_TRUE(base::CreateDirectory(folder));
  ASSERT_EQ(chmod(folder.value().c_str(), 0755), 0);
  std::unique_ptr<ProcessSingleton> first = StartFirst(folder);
  base::FilePath socket;
  ASSERT_TRUE(
      base::ReadSymbolicLink(folder.Append("SingletonSocket"), &socket));
  struct stat socket_folder = {};
  ASSERT_EQ(stat(socket.DirName().value().c_str(), &socket_folder), 0);
  EXPECT_EQ(socket_folder.st_mode & 0777, 0700u);

  EXPECT_EQ(StartAgain(folder, {"ok.test"}),
            ProcessSingleton::PROCESS_NOTIFIED);
  WaitForHandOver();
  ASSERT_EQ(handed_.size(), 1u);
  EXPECT_EQ(handed_[0].args, std::vector<std::string>{"ok.test"});
}

TEST(ProcessSingletonListenerTest, RefusesAnyoneButThisUser) {
  constexpr uid_t kOwn = 1000;
  constexpr uid_t kOther = 1001;
  struct Case {
    const char* name;
    uid_t peer_uid;
    uid_t folder_uid;
    mode_t folder_mode;
    bool trusted;
  };
  const Case cases[] = {
      {"ours", kOwn, kOwn, S_IFDIR | 0700, true},
      {"listener runs as another user", kOther, kOwn, S_IFDIR | 0700, false},
      {"folder of another user", kOwn, kOther, S_IFDIR | 0700, false},
      {"folder others may enter", kOwn, kOwn, S_IFDIR | 0755, false},
      {"folder others may pass", kOwn, kOwn, S_IFDIR | 0701, false},
      {"folder shut to its owner", kOwn, kOwn, S_IFDIR | 0500, false},
      {"not a folder", kOwn, kOwn, S_IFREG | 0700, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string refusal = ProcessSingleton::ListenerRefusal(
        kOwn, test.peer_uid, test.folder_uid, test.folder_mode);
    EXPECT_EQ(refusal.empty(), test.trusted) << refusal;
  }
}

// The socket is served one connection at a time; a client that trickles
// its message in is dropped once its connection has lasted the overall
// limit, so a start queued behind it still gets through.
TEST_F(ProcessSingletonTest, SlowClientIsDroppedAndALaterStartGetsThrough) {
  const base::FilePath folder = temp_dir_.GetPath();
  std::unique_ptr<ProcessSingleton> first = StartFirst(folder);
  const int slow = ConnectTo(folder);
  ASSERT_NE(slow, -1);
  // Sends a byte, then waits 1 to 4 s for the server to end the connection,
  // again and again; no single wait comes near a per-read timeout.
  bool dropped = false;
  std::thread dribbler([slow, &dropped] {
    const int pauses_ms[] = {1000, 4000, 2000, 3000};
    for (int round = 0; round < 8 && !dropped; ++round) {
      if (send(slow, "S", 1, MSG_NOSIGNAL) != 1) {
        dropped = true;
        break;
      }
      pollfd entry = {slow, POLLIN, 0};
      if (poll(&entry, 1, pauses_ms[round % 4]) == 1) {
        char byte;
        dropped = recv(slow, &byte, 1, 0) <= 0;
      }
    }
  });
  EXPECT_EQ(StartAgain(folder, {"later.test"}),
            ProcessSingleton::PROCESS_NOTIFIED);
  dribbler.join();
  close(slow);
  EXPECT_TRUE(dropped);
  WaitForHandOver();
  ASSERT_EQ(handed_.size(), 1u);
  EXPECT_EQ(handed_[0].args, std::vector<std::string>{"later.test"});
}

}  // namespace
