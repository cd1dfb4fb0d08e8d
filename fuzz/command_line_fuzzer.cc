// Feeds raw bytes as the command line Halvex is started with (arguments
// separated by NUL bytes): the switch parser, the feature lists, and every
// value Halvex reads from it (verbosity, language, user-data folder, sync
// settle time, iCloud Drive folder, the features switched off in content).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/time/time.h"
#include "chrome/common/chrome_paths.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/library/sync_folder.h"
#include "ui/base/l10n/l10n_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"halvex"};
  std::string_view text(reinterpret_cast<const char*>(data), size);
  while (!text.empty()) {
    const size_t end = text.find('\0');
    args.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + 1);
  }
  std::vector<const char*> argv;
  for (const std::string& arg : args) {
    argv.push_back(arg.c_str());
  }
  base::CommandLine::Reset();
  base::CommandLine::Init(static_cast<int>(argv.size()), argv.data());
  const base::CommandLine& command_line =
      *base::CommandLine::ForCurrentProcess();

  int verbosity = 0;
  base::StringToInt(command_line.GetSwitchValueASCII("v"), &verbosity);
  const std::string locale =
      l10n_util::GetApplicationLocale(command_line.GetSwitchValueASCII("lang"));
  CHECK(!locale.empty());
  chrome::IsUserDataDirSwitchEmpty();
  CHECK(halvex::GetSyncSettleTime() >= base::TimeDelta());
  halvex::GetDefaultSyncFolder();

  std::unique_ptr<base::FeatureList> previous =
      base::FeatureList::ClearInstanceForTesting();
  CHECK(base::FeatureList::InitInstanceFromCommandLine(command_line));
  halvex::IsOneWindowEnabled();
  halvex::IsOneWindowEnabledInContent();
  base::FeatureList::ClearInstanceForTesting();
  base::FeatureList::RestoreInstanceForTesting(std::move(previous));
  base::CommandLine::Reset();
  return 0;
}
