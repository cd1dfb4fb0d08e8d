// The running program: its first shell window turns the platform's
// confirm-to-quit off in Local State, which a quit leaves so.
#include <signal.h>

#include <memory>
#include <optional>
#include <string>

#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/json/json_reader.h"
#include "base/test/launcher_process.h"
#include "base/test/spawned_process.h"
#include "base/values.h"
#include "gtest/gtest.h"

namespace halvex {
namespace {

TEST(ShellNativeWidgetStartupTest, RunAndQuitLeavesConfirmToQuitOff) {
  base::ScopedTempDir temp_dir;
  ASSERT_TRUE(temp_dir.CreateUniqueTempDir());
  const base::FilePath user_data = temp_dir.GetPath().Append("user data");
  const base::FilePath log = temp_dir.GetPath().Append("stderr.txt");
  ASSERT_TRUE(base::CreateDirectory(user_data));
  // A quit confirmation someone turned on before.
  ASSERT_TRUE(base::WriteFile(user_data.Append("Local State"),
                              R"({"browser":{"confirm_to_quit":true}})"));
  auto read_log = [&log] {
    std::string text;
    base::ReadFileToString(log, &text);
    return text;
  };

  std::unique_ptr<base::test::SpawnedProcess> process =
      base::test::SpawnLauncher(user_data, log, {"https://example.com/"});
  ASSERT_TRUE(process->started());
  // The launch's link opens once the first shell window and its library
  // are there; quitting before that would leave no window to have run its
  // first steps.
  process->WaitUntil(
      [&] {
        return read_log().find("1 waiting link(s) open in the Temporary Box") !=
               std::string::npos;
      },
      base::test::kLauncherTimeout);
  ASSERT_FALSE(process->WaitForExit(base::TimeDelta())) << read_log();
  // The start-up benchmark's mark: the first reveal of a window, once per
  // process.
  constexpr char kShown[] = "halvex: the first window is shown";
  EXPECT_TRUE(process->WaitUntil(
      [&] { return read_log().find(kShown) != std::string::npos; },
      base::test::kLauncherTimeout))
      << read_log();
  const std::optional<int> status =
      process->Stop(SIGTERM, base::test::kLauncherTimeout);
  ASSERT_TRUE(status) << read_log();
  EXPECT_EQ(base::test::ExitCodeOf(*status), 0) << read_log();
  const std::string text = read_log();
  EXPECT_EQ(text.find(kShown), text.rfind(kShown)) << text;

  std::string contents;
  ASSERT_TRUE(
      base::ReadFileToString(user_data.Append("Local State"), &contents));
  std::optional<base::Value> local_state = base::JSONReader::Read(contents);
  ASSERT_TRUE(local_state && local_state->is_dict()) << contents;
  const base::Value* confirm =
      local_state->GetDict().FindByDottedPath("browser.confirm_to_quit");
  ASSERT_TRUE(confirm && confirm->is_bool()) << contents;
  EXPECT_FALSE(confirm->GetBool()) << contents;
}

}  // namespace
}  // namespace halvex
