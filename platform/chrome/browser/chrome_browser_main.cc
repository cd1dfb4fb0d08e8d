#include "chrome/browser/chrome_browser_main.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <memory>
#include <thread>

#include "base/command_line.h"
#include "base/feature_list.h"
#include "base/files/file_path.h"
#include "base/files/file_util.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/run_loop.h"
#include "base/task/single_thread_task_executor.h"
#include "base/task/single_thread_task_runner.h"
#include "base/task/thread_pool/thread_pool_instance.h"
#include "chrome/app/chrome_locale_strings.h"
#include "chrome/browser/about_flags.h"
#include "chrome/browser/browser_process_impl.h"
#include "chrome/browser/chrome_browser_main_mac.h"
#include "chrome/browser/download/download_history.h"
#include "chrome/browser/extensions/unpacked_installer.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/lifetime/termination_notification.h"
#include "chrome/browser/permissions/chrome_permissions_client.h"
#include "chrome/browser/process_singleton.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/sessions/exit_type_service.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/browser/ui/views/permissions/permission_prompt_factory.h"
#include "chrome/browser/ui/webui/chrome_web_ui_configs.h"
#include "chrome/common/chrome_constants.h"
#include "chrome/common/chrome_paths.h"
#include "chrome/common/chrome_switches.h"
#include "chrome/grit/chrome_resources.h"
#include "chrome/grit/credits_resources.h"
#include "components/flags_ui/flags_state.h"
#include "components/flags_ui/pref_service_flags_storage.h"
#include "components/permissions/permission_request_manager.h"
#include "components/permissions/permissions_client.h"
#include "components/prefs/pref_service.h"
#include "halvex/browser/core/platform_names.h"  // Product hook.
#include "halvex/browser/library/library_startup.h"
// Halvex: its interstitial pages.
#include "halvex/browser/ui/webui/shell_error_pages.h"
// Halvex: the shell windows take the browsers from here on.
#include "halvex/browser/window/shell_browser_window.h"
#include "mac/appkit/ns_application.h"
#include "ui/base/l10n/l10n_util.h"
#include "ui/base/resource/resource_bundle.h"

namespace {

// Waits for SIGINT or SIGTERM on its own thread (the signals are blocked
// everywhere else) and quits the UI loop from there.
class ShutdownSignalWatcher {
 public:
  // Blocks the signals in the calling thread, and so in every thread
  // started after it.
  static void BlockSignals() {
    sigset_t set = Signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
  }

  ShutdownSignalWatcher(scoped_refptr<base::SingleThreadTaskRunner> ui,
                        base::OnceClosure quit)
      : thread_([this, ui = std::move(ui), quit = std::move(quit)]() mutable {
          sigset_t set = Signals();
          int signal = 0;
          while (sigwait(&set, &signal) != 0) {
          }
          if (stopping_.load()) {
            return;
          }
          LOG(INFO) << "Halvex quitting on signal " << signal;
          ui->PostTask(FROM_HERE, std::move(quit));
        }) {}

  ~ShutdownSignalWatcher() {
    stopping_.store(true);
    // Wakes the watcher when the loop ended for another reason; a pending
    // signal that already woke it is harmless.
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
  }

 private:
  static sigset_t Signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
  }

  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace

ChromeBrowserMainParts::ChromeBrowserMainParts() = default;
ChromeBrowserMainParts::~ChromeBrowserMainParts() = default;

void ChromeBrowserMainParts::AddParts(
    std::unique_ptr<ChromeBrowserMainExtraParts> parts) {
  extra_parts_.push_back(std::move(parts));
}

void ChromeBrowserMainParts::PreBrowserStart() {
  // Halvex: first, before the extra parts' steps.
  halvex::InstallInterstitialOverride();
  for (const auto& parts : extra_parts_) {
    parts->PreBrowserStart();
  }
}

int ChromeBrowserMain(const base::CommandLine& command_line) {
  ShutdownSignalWatcher::BlockSignals();

  chrome::RegisterPathProvider();
  if (chrome::IsUserDataDirSwitchEmpty()) {
    LOG(ERROR) << "--user-data-dir needs a folder: its value is empty "
                  "(give --user-data-dir=<folder>, or leave the switch out "
                  "for the default folder)";
    return 1;
  }
  base::FilePath user_data_dir;
  if (!base::PathService::Get(chrome::DIR_USER_DATA, &user_data_dir) ||
      !base::CreateDirectory(user_data_dir)) {
    LOG(ERROR) << "Cannot use the user-data folder " << user_data_dir;
    return 1;
  }

  // One process per user-data folder: a later start hands its command line
  // to the running one and ends.
  Profile* profile = nullptr;
  ProcessSingleton singleton(
      user_data_dir,
      base::BindRepeating(
          [](Profile** profile, const base::CommandLine& later_command_line,
             const base::FilePath& current_directory) {
            if (*profile && !browser_shutdown::IsTryingToQuit()) {
              StartupBrowserCreator::ProcessCommandLineAlreadyRunning(
                  later_command_line, current_directory, *profile);
            }
          },
          &profile));
  switch (singleton.NotifyOtherProcessOrCreate(command_line)) {
    case ProcessSingleton::PROCESS_NONE:
      break;
    case ProcessSingleton::PROCESS_NOTIFIED:
      LOG(INFO) << "Handed the command line to the browser already running "
                   "with user data in "
                << user_data_dir;
      return 0;
    case ProcessSingleton::PROFILE_IN_USE:
    case ProcessSingleton::LOCK_ERROR:
      LOG(ERROR) << "Cannot use the user-data folder " << user_data_dir;
      return 1;
  }

  // Product hook: the product's keychain item names and keywords note.
  halvex::InstallPlatformNames();

  std::string locale =
      l10n_util::GetApplicationLocale(command_line.GetSwitchValueASCII("lang"));

  // Preferences are registered and read before the feature list exists.
  auto browser_process =
      std::make_unique<BrowserProcessImpl>(user_data_dir, locale);
  browser_process->Init();

  // The entries turned on in the flags page become switches and features
  // of this run, before anything reads them.
  {
    flags_ui::PrefServiceFlagsStorage flags_storage(
        browser_process->local_state());
    base::CommandLine* current = base::CommandLine::ForCurrentProcess();
    about_flags::ConvertFlagsToSwitches(&flags_storage, current);
    if (current->HasSwitch(flags_ui::kFlagSwitchesBegin)) {
      LOG(INFO) << "Halvex command line with the flags page's entries: "
                << current->GetCommandLineString();
    }
  }
  base::FeatureList::InitInstanceFromCommandLine(command_line);

  ui::ResourceBundle::AddDataResources(GetChromeDataResources());
  ui::ResourceBundle::AddDataResources(GetChromeCreditsDataResources());
  ui::ResourceBundle::InitSharedInstance(nullptr);
  ui::ResourceBundle::GetSharedInstance().SetLocaleResources(
      GetChromeLocaleStrings(locale));
  permissions::PermissionsClient::Set(ChromePermissionsClient::GetInstance());
  permissions::PermissionRequestManager::SetPromptFactory(
      base::BindRepeating(&CreatePermissionPrompt));
  ui::ResourceBundle::GetSharedInstance().set_mangle_localized_strings(
      command_line.HasSwitch("mangle-localized-strings"));

  // The internal pages; Halvex's configs join last.
  RegisterChromeWebUIConfigs();
  ChromeBrowserMainPartsMac main_parts;
  main_parts.PreCreateMainMessageLoop();

  int exit_code = 0;
  {
    base::SingleThreadTaskExecutor executor;
    base::ThreadPoolInstance::CreateAndStartWithDefaultParams("Browser");

    profile = browser_process->profile_manager()->GetProfile(
        ProfileManager::GetDefaultProfileDir(user_data_dir));
    LOG(INFO) << "Halvex running with user data in " << user_data_dir << " ("
              << locale << ")";
    main_parts.PreBrowserStart();
    halvex::StartLibraryAtStartup();
    // Halvex: browsers made from here on live in shell windows.
    halvex::StartShellBrowserWindows();
    // Notes how the previous run ended, and that this one runs.
    ExitTypeService::GetInstanceForProfile(profile);
    // Brings back the downloads kept in the history.
    DownloadHistory::AttachToProfile(profile);
    // The unpacked extensions the command line names.
    extensions::UnpackedInstaller::LoadFromCommandLine(profile, command_line);
    base::FilePath current_directory;
    base::GetCurrentDirectory(&current_directory);
    StartupBrowserCreator::LaunchBrowserForLastProfiles(
        command_line, current_directory, profile, {profile});
    singleton.StartWatching(executor.task_runner());

    base::RunLoop run_loop;
    {
      ShutdownSignalWatcher watcher(executor.task_runner(),
                                    run_loop.QuitClosure());
      // [NSApp terminate:] quits as a shutdown signal does.
      NSApp->SetTerminationHandler(run_loop.QuitClosure());
      run_loop.Run();
      NSApp->SetTerminationHandler(base::RepeatingClosure());
    }
    singleton.StopWatching();

    // Quitting: the session is saved whole and the run ends cleanly, then
    // the windows close without being recorded as closed.
    browser_shutdown::NotifyAppTerminating();
    halvex::SaveLibraryAtShutdown();
    chrome::CloseAllBrowsers();
    base::RunLoop().RunUntilIdle();
    profile->GetPrefs()->CommitPendingWrite();
    browser_process->StartTearDown();
    browser_process->local_state()->CommitPendingWrite();
    base::ThreadPoolInstance::Get()->Shutdown();
  }

  ui::ResourceBundle::CleanupSharedInstance();
  browser_process.reset();
  return exit_code;
}
