// Two Macs whose sync folders a real file-syncing service replicates:
// Debian's syncthing, two instances on loopback that know each other by
// static address, with discovery, relays, NAT traversal, usage and crash
// reports, upgrades and the GUI turned off. Each runs the built launcher
// over its own user-data folder. The test checks what a user of such a
// service sees: the library reaches the other Mac, restarts on both leave
// no conflict copies, and the tab snapshot of one reaches the other.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/files/file.h"
#include "base/files/file_enumerator.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/test/launcher_process.h"
#include "base/test/spawned_process.h"
#include "gtest/gtest.h"
#include "halvex/browser/library/device_snapshot.h"
#include "halvex/browser/library/library_files.h"
#include "halvex/browser/library/sync_folder.h"

namespace halvex {
namespace {

constexpr char kSyncthing[] = "/usr/bin/syncthing";
constexpr int kFavorites = 40;
// How long the service gets to carry a change over: its rescans run every
// 2 s, and a sanitizer build of the browser on a busy machine is slow.
constexpr base::TimeDelta kCarryTimeout = base::Seconds(90);

// A loopback TCP port free at the time of the call.
int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) {
    return 0;
  }
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof(address);
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

std::string Read(const base::FilePath& path) {
  std::string text;
  base::ReadFileToString(path, &text);
  return text;
}

// Waits up to `timeout` for `ready`, polling it every 100 ms.
bool WaitFor(const std::function<bool()>& ready, base::TimeDelta timeout) {
  const base::TimeTicks end = base::TimeTicks::Now() + timeout;
  while (!ready()) {
    if (base::TimeTicks::Now() > end) {
      return false;
    }
    ::usleep(100 * 1000);
  }
  return true;
}

// A library of a space holding `kFavorites` favorites and an empty one.
std::string FortyFavorites() {
  std::string nodes;
  for (int i = 1; i <= kFavorites; ++i) {
    const std::string n = base::NumberToString(i);
    if (!nodes.empty()) {
      nodes += ",";
    }
    nodes += R"({"id":"en_)" + n + R"(","type":"entry","title":"Page )" + n +
             R"(","url":"https://site)" + n + R"(.example/"})";
  }
  return R"({"schema_version":2,"active_space":"sp_home","spaces":[)"
         R"({"id":"sp_home","name":"Home","profile":"Default","nodes":[)" +
         nodes +
         R"(]},{"id":"sp_work","name":"Work","profile":"Default","nodes":[]}]})";
}

// The ids of the favorites in a library.json.
std::set<std::string> EntryIds(const std::string& library_text) {
  std::set<std::string> ids;
  std::optional<base::DictValue> library =
      base::JSONReader::ReadDict(library_text);
  const base::ListValue* spaces =
      library ? library->FindList("spaces") : nullptr;
  if (!spaces) {
    return ids;
  }
  for (const base::Value& space : *spaces) {
    const base::ListValue* nodes =
        space.is_dict() ? space.GetDict().FindList("nodes") : nullptr;
    if (!nodes) {
      continue;
    }
    for (const base::Value& node : *nodes) {
      const std::string* id =
          node.is_dict() ? node.GetDict().FindString("id") : nullptr;
      if (id && id->starts_with("en_")) {
        ids.insert(*id);
      }
    }
  }
  return ids;
}

// The names under `folder` (its subfolders too) that hold `part`.
std::vector<std::string> NamesHolding(const base::FilePath& folder,
                                      const std::string& part) {
  std::vector<std::string> names;
  base::FileEnumerator files(folder, /*recursive=*/true,
                             base::FileEnumerator::FILES);
  for (base::FilePath path = files.Next(); !path.empty(); path = files.Next()) {
    if (path.BaseName().value().find(part) != std::string::npos) {
      names.push_back(path.value());
    }
  }
  return names;
}

// The modification time and text of `path`, as one string.
std::string Stamp(const base::FilePath& path) {
  base::File::Info info;
  if (!base::GetFileInfo(path, &info)) {
    return "<missing>";
  }
  return base::NumberToString(
             info.last_modified.ToDeltaSinceUnixEpoch().InMicroseconds()) +
         " " + Read(path);
}

// One instance of the service with its home, log and replicated folder.
struct ServiceInstance {
  base::FilePath home;
  base::FilePath folder;
  base::FilePath log;
  std::string device_id;
  int port = 0;
  std::unique_ptr<base::test::SpawnedProcess> process;
};

// One Mac: a user-data folder whose location.json names the instance's
// folder, and the launcher running over it.
struct Mac {
  std::string device_id;
  base::FilePath user_data;
  base::FilePath log;
  std::unique_ptr<base::test::SpawnedProcess> process;

  base::FilePath library_folder() const { return user_data.Append("Halvex"); }
  std::string Log() const { return Read(log); }
};

class SyncServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(base::PathExists(base::FilePath(kSyncthing)))
        << kSyncthing << " is missing: tools/deps installs it";
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    for (size_t i = 0; i < services_.size(); ++i) {
      ServiceInstance& service = services_[i];
      const base::FilePath root =
          temp_dir_.GetPath().Append("machine" + base::NumberToString(i));
      service.home = root.Append("service");
      service.folder = root.Append("Synced").Append("Halvex");
      service.log = root.Append("service.log");
      service.port = FreeLoopbackPort();
      ASSERT_NE(service.port, 0);
      ASSERT_TRUE(base::CreateDirectory(service.folder));
      ASSERT_NO_FATAL_FAILURE(GenerateKeys(service, root));

      Mac& mac = macs_[i];
      mac.device_id = i == 0 ? "dv_aaaaaaaa-001" : "dv_bbbbbbbb-002";
      mac.user_data = root.Append("user data");
      mac.log = root.Append("halvex.log");
      ASSERT_TRUE(base::CreateDirectory(mac.library_folder()));
      ASSERT_TRUE(base::WriteFile(
          mac.library_folder().Append(kLocationFileName),
          R"({"folder":")" + service.folder.value() + R"(","layout":2})"));
      ASSERT_TRUE(base::WriteFile(mac.library_folder().Append(kDeviceFileName),
                                  R"({"id":")" + mac.device_id +
                                      R"(","name":"Mac )" +
                                      base::NumberToString(i) + R"("})"));
    }
    for (size_t i = 0; i < services_.size(); ++i) {
      // Only the second dials the first: two instances dialling each other
      // at once drop both connections and wait a while to try again.
      ASSERT_NO_FATAL_FAILURE(WriteServiceConfig(services_[i], services_[1 - i],
                                                 /*dial_peer=*/i == 1));
      ASSERT_NO_FATAL_FAILURE(StartService(services_[i]));
    }
    // Connected both ways, each with its folder marker.
    for (ServiceInstance& service : services_) {
      EXPECT_TRUE(WaitFor(
          [&] {
            return Read(service.log).find("Established secure connection") !=
                       std::string::npos &&
                   base::PathExists(service.folder.Append(".stfolder"));
          },
          kCarryTimeout))
          << Read(service.log);
    }
  }

  // Every process started is ended, also when the test failed.
  void TearDown() override {
    for (Mac& mac : macs_) {
      if (mac.process) {
        mac.process->Stop(SIGTERM, base::test::kLauncherTimeout);
        mac.process.reset();
      }
    }
    for (ServiceInstance& service : services_) {
      if (service.process) {
        service.process->Stop(SIGTERM, base::Seconds(20));
        service.process.reset();
      }
    }
  }

  void GenerateKeys(ServiceInstance& service, const base::FilePath& root) {
    base::test::SpawnedProcess generate(
        {kSyncthing, "generate", "--home=" + service.home.value(),
         "--no-default-folder", "--skip-port-probing"},
        root.Append("generate.log"));
    ASSERT_TRUE(generate.started());
    std::optional<int> status = generate.WaitForExit(base::Seconds(60));
    ASSERT_TRUE(status);
    ASSERT_EQ(base::test::ExitCodeOf(*status), 0) << generate.ReadStderr();
    // The id goes to standard output, which the shell sends to the file the
    // test reads.
    const base::FilePath id_file = root.Append("device-id.txt");
    base::test::SpawnedProcess id(
        {"/bin/sh", "-c", "exec \"$0\" serve --home=\"$1\" --device-id >&2",
         kSyncthing, service.home.value()},
        id_file);
    ASSERT_TRUE(id.started());
    status = id.WaitForExit(base::Seconds(60));
    ASSERT_TRUE(status);
    ASSERT_EQ(base::test::ExitCodeOf(*status), 0) << Read(id_file);
    service.device_id =
        std::string(base::TrimWhitespaceASCII(Read(id_file), base::TRIM_ALL));
    ASSERT_FALSE(service.device_id.empty());
  }

  // Send-receive on the shared folder, rescanned every 2 s; everything that
  // would reach beyond loopback is off.
  void WriteServiceConfig(const ServiceInstance& service,
                          const ServiceInstance& peer,
                          bool dial_peer) {
    const std::string peer_address =
        dial_peer ? "tcp://127.0.0.1:" + base::NumberToString(peer.port)
                  : std::string("dynamic");
    const std::string config =
        R"(<configuration version="36">
  <folder id="halvex" label="Halvex" path=")" +
        service.folder.value() +
        R"(" type="sendreceive" rescanIntervalS="2" fsWatcherEnabled="false">
    <device id=")" +
        service.device_id + R"("></device>
    <device id=")" +
        peer.device_id + R"("></device>
  </folder>
  <device id=")" +
        service.device_id + R"(" name="self"><address>dynamic</address></device>
  <device id=")" +
        peer.device_id + R"(" name="peer"><address>)" + peer_address +
        R"(</address></device>
  <gui enabled="false"></gui>
  <options>
    <listenAddress>tcp://127.0.0.1:)" +
        base::NumberToString(service.port) + R"(</listenAddress>
    <globalAnnounceEnabled>false</globalAnnounceEnabled>
    <localAnnounceEnabled>false</localAnnounceEnabled>
    <relaysEnabled>false</relaysEnabled>
    <natEnabled>false</natEnabled>
    <urAccepted>-1</urAccepted>
    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
    <crashReportingEnabled>false</crashReportingEnabled>
    <startBrowser>false</startBrowser>
    <stunServer></stunServer>
  </options>
</configuration>
)";
    ASSERT_TRUE(base::WriteFile(service.home.Append("config.xml"), config));
  }

  // Its log (written to standard output) goes to `service.log`.
  void StartService(ServiceInstance& service) {
    service.process = std::make_unique<base::test::SpawnedProcess>(
        std::vector<std::string>{
            "/bin/sh", "-c",
            "exec \"$0\" serve --home=\"$1\" --no-browser --no-restart "
            "--no-upgrade >&2",
            kSyncthing, service.home.value()},
        service.log,
        std::vector<std::pair<std::string, std::string>>{
            {"STNODEFAULTFOLDER", "1"}, {"STNOUPGRADE", "1"}});
    ASSERT_TRUE(service.process->started());
  }

  void StartMac(Mac& mac) {
    mac.process = base::test::SpawnLauncher(mac.user_data, mac.log);
    ASSERT_TRUE(mac.process->started());
  }

  // Waits until the log says sync is on.
  void WaitUntilSyncing(Mac& mac) {
    EXPECT_TRUE(mac.process->WaitUntil(
        [&] {
          return mac.Log().find("halvex: syncing the library with ") !=
                 std::string::npos;
        },
        base::test::kLauncherTimeout))
        << mac.Log();
  }

  void StopMac(Mac& mac) {
    ASSERT_TRUE(mac.process);
    const std::optional<int> status =
        mac.process->Stop(SIGTERM, base::test::kLauncherTimeout);
    mac.process.reset();
    ASSERT_TRUE(status) << "halvex did not quit: " << mac.Log();
    EXPECT_EQ(base::test::ExitCodeOf(*status), 0) << mac.Log();
  }

  // Both quit at once, then both start at once: their saves at quit and
  // after the first read come as close together as they can.
  void RestartBoth() {
    for (Mac& mac : macs_) {
      mac.process->Signal(SIGTERM);
    }
    for (Mac& mac : macs_) {
      ASSERT_NO_FATAL_FAILURE(StopMac(mac));
    }
    for (Mac& mac : macs_) {
      ASSERT_NO_FATAL_FAILURE(StartMac(mac));
    }
    for (Mac& mac : macs_) {
      ASSERT_NO_FATAL_FAILURE(WaitUntilSyncing(mac));
    }
  }

  std::set<std::string> LibraryIds(const Mac& mac) const {
    return EntryIds(Read(mac.library_folder().Append(kLibraryFileName)));
  }

  base::ScopedTempDir temp_dir_;
  std::array<ServiceInstance, 2> services_;
  std::array<Mac, 2> macs_;
};

TEST_F(SyncServiceTest, TwoMacsRestartingTogetherLeaveNoConflictCopies) {
  Mac& a = macs_[0];
  Mac& b = macs_[1];
  const ServiceInstance& folder_a = services_[0];
  const ServiceInstance& folder_b = services_[1];
  ASSERT_TRUE(base::WriteFile(a.library_folder().Append(kLibraryFileName),
                              FortyFavorites()));
  std::set<std::string> forty;
  for (int i = 1; i <= kFavorites; ++i) {
    forty.insert("en_" + base::NumberToString(i));
  }
  ASSERT_EQ(EntryIds(FortyFavorites()), forty);

  // A publishes its library; the service carries A's log to B's folder.
  ASSERT_NO_FATAL_FAILURE(StartMac(a));
  ASSERT_NO_FATAL_FAILURE(WaitUntilSyncing(a));
  ASSERT_TRUE(WaitFor(
      [&] {
        return base::PathExists(OpLogPath(folder_b.folder, a.device_id)) &&
               !Read(OpLogPath(folder_b.folder, a.device_id)).empty();
      },
      kCarryTimeout))
      << a.Log();
  // B starts with no library of its own and adopts the folder's. Its
  // active space is another one, so that the two Macs' texts of the
  // library differ, as they do between two machines.
  ASSERT_TRUE(base::WriteFile(b.library_folder().Append(kCurrentSpaceFileName),
                              R"({"space":"sp_work"})"));
  ASSERT_NO_FATAL_FAILURE(StartMac(b));
  ASSERT_NO_FATAL_FAILURE(WaitUntilSyncing(b));
  EXPECT_TRUE(WaitFor([&] { return LibraryIds(b) == forty; }, kCarryTimeout))
      << b.Log();

  // Once both folders' library.json stay as they are for 6 s (the service
  // rescans every 2 s, the Macs read the folder every 5 s), restarts with no
  // change to the library must not touch them.
  const auto snapshot_stamps = [&] {
    return Stamp(folder_a.folder.Append(kLibraryFileName)) + "\n" +
           Stamp(folder_b.folder.Append(kLibraryFileName));
  };
  std::string settled = snapshot_stamps();
  base::TimeTicks unchanged_since = base::TimeTicks::Now();
  ASSERT_TRUE(WaitFor(
      [&] {
        const std::string now = snapshot_stamps();
        if (now != settled) {
          settled = now;
          unchanged_since = base::TimeTicks::Now();
        }
        return base::TimeTicks::Now() - unchanged_since > base::Seconds(6);
      },
      kCarryTimeout));

  // Both restart together, three times over.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_NO_FATAL_FAILURE(RestartBoth());
    // A few of the service's rescans, and a folder read of each Mac.
    ::usleep(6 * 1000 * 1000);
  }

  EXPECT_EQ(snapshot_stamps(), settled)
      << "a restart rewrote the folder's library.json";

  // The hand-over of an address to A: A's tab snapshot names it, and the
  // service carries the snapshot to B's folder.
  const std::string address = "https://handed-over.example/";
  {
    base::test::SpawnedProcess second(
        base::test::LauncherArgv(a.user_data, {address}),
        a.log.AddExtension(".second"));
    ASSERT_TRUE(second.started());
    const std::optional<int> status =
        second.WaitForExit(base::test::kLauncherTimeout);
    ASSERT_TRUE(status);
    EXPECT_EQ(base::test::ExitCodeOf(*status), 0) << second.ReadStderr();
  }
  EXPECT_TRUE(WaitFor(
      [&] {
        return Read(DeviceSnapshotPath(folder_b.folder, a.device_id))
                   .find(address) != std::string::npos;
      },
      kCarryTimeout))
      << Read(DeviceSnapshotPath(folder_a.folder, a.device_id)) << a.Log();

  // Let the last saves travel, then look at both folders.
  ::usleep(6 * 1000 * 1000);
  for (const ServiceInstance& service : services_) {
    EXPECT_EQ(NamesHolding(service.folder, "library.sync-conflict-"),
              std::vector<std::string>())
        << service.folder.value();
  }
  EXPECT_EQ(LibraryIds(a), forty);
  EXPECT_EQ(LibraryIds(b), forty);
  EXPECT_NE(Read(a.library_folder().Append(kLibraryFileName)),
            Read(b.library_folder().Append(kLibraryFileName)));
  // Each Mac named the service's folder marker once in its log.
  for (const Mac& mac : macs_) {
    EXPECT_NE(mac.Log().find(".stfolder: a folder of the file-syncing service"),
              std::string::npos)
        << mac.Log();
  }
}

}  // namespace
}  // namespace halvex
