// The running program over a user-data folder: a fresh folder greets the
// user with the welcome card, a finished welcome stays away at the next
// start, and --halvex-show-welcome brings it back.
#include <signal.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/json/json_writer.h"
#include "base/test/launcher_process.h"
#include "base/test/spawned_process.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

constexpr char kFirstShown[] = "halvex: the first window is shown";
constexpr char kWelcomeShown[] = "halvex: the welcome card is shown";

class ShellWelcomeStartupTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    user_data_ = temp_dir_.GetPath().Append("user data");
  }

  // Runs halvex until its first window is shown, quits it and returns its
  // log (empty when it did not get that far).
  std::string RunOnce(const std::string& name, std::vector<std::string> args) {
    const base::FilePath log = temp_dir_.GetPath().Append(name + ".txt");
    auto read_log = [&log] {
      std::string text;
      base::ReadFileToString(log, &text);
      return text;
    };
    std::unique_ptr<base::test::SpawnedProcess> process =
        base::test::SpawnLauncher(user_data_, log, std::move(args));
    EXPECT_TRUE(process->started());
    // The card is shown in the task that reveals the window.
    const bool shown = process->WaitUntil(
        [&] { return read_log().find(kFirstShown) != std::string::npos; },
        base::test::kLauncherTimeout);
    EXPECT_TRUE(shown) << read_log();
    const std::optional<int> status =
        process->Stop(SIGTERM, base::test::kLauncherTimeout);
    EXPECT_TRUE(status && base::test::ExitCodeOf(*status) == 0) << read_log();
    return shown ? read_log() : std::string();
  }

  base::Value::Dict ReadLocalState() {
    std::string contents;
    EXPECT_TRUE(
        base::ReadFileToString(user_data_.Append("Local State"), &contents));
    std::optional<base::Value> value = base::JSONReader::Read(contents);
    EXPECT_TRUE(value && value->is_dict()) << contents;
    return value && value->is_dict() ? std::move(*value).TakeDict()
                                     : base::Value::Dict();
  }
  std::optional<int> WelcomeState() {
    const base::Value::Dict local_state = ReadLocalState();
    const base::Value* state =
        local_state.FindByDottedPath("halvex.welcome.state");
    return state && state->is_int() ? std::optional<int>(state->GetInt())
                                    : std::nullopt;
  }

  base::ScopedTempDir temp_dir_;
  base::FilePath user_data_;
};

TEST_F(ShellWelcomeStartupTest, FreshFolderWelcomesDoneStaysAwaySwitchReturns) {
  // A fresh folder: the first run greets the user, and the welcome stays
  // due until it is finished.
  std::string log = RunOnce("fresh", {});
  EXPECT_NE(log.find(kWelcomeShown), std::string::npos) << log;
  EXPECT_EQ(WelcomeState(), 1);

  // Finished (as the card stores it): the next start shows none.
  base::Value::Dict local_state = ReadLocalState();
  local_state.SetByDottedPath("halvex.welcome.state", base::Value(2));
  ASSERT_TRUE(base::WriteFile(user_data_.Append("Local State"),
                              *base::WriteJson(local_state)));
  log = RunOnce("done", {});
  EXPECT_EQ(log.find(kWelcomeShown), std::string::npos) << log;
  EXPECT_EQ(WelcomeState(), 2);

  // The switch brings it back, once per start.
  log = RunOnce("switch", {"--halvex-show-welcome"});
  EXPECT_NE(log.find(kWelcomeShown), std::string::npos) << log;
  EXPECT_EQ(log.find(kWelcomeShown), log.rfind(kWelcomeShown)) << log;
  EXPECT_EQ(WelcomeState(), 1);
}

}  // namespace
}  // namespace halvex
