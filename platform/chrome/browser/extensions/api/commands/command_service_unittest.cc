#include "chrome/browser/extensions/api/commands/command_service.h"

#include <memory>
#include <string>

#include "base/files/scoped_temp_dir.h"
#include "base/scoped_observation.h"
#include "chrome/browser/extensions/extension_keybinding_registry.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/test/base/test_browser_environment.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

// Observes a service the way the profile's observers do.
class WatchingObserver : public CommandService::Observer {
 public:
  void Watch(CommandService* service) { observation_.Observe(service); }
  void OnCommandServiceDestroying(CommandService* service) override {
    ++told;
    observation_.Reset();
  }
  bool watching() const { return observation_.IsObserving(); }

  int told = 0;

 private:
  base::ScopedObservation<CommandService, CommandService::Observer>
      observation_{this};
};

// A registry that registers nothing.
class EmptyKeybindingRegistry : public ExtensionKeybindingRegistry {
 public:
  explicit EmptyKeybindingRegistry(content::BrowserContext* context)
      : ExtensionKeybindingRegistry(context, ALL_EXTENSIONS) {}

 protected:
  bool PopulateCommands(const Extension*, CommandMap*) override {
    return false;
  }
  bool AddKeybindingTarget(const ui::Accelerator&,
                           const ExtensionId&,
                           const std::string&) override {
    return false;
  }
  void RemoveExtensionKeybindingImpl(const ui::Accelerator&,
                                     const std::string&) override {}
};

class CommandServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(
        temp_.GetPath().Append("Default"));
  }

  base::ScopedTempDir temp_;
  std::unique_ptr<TestBrowserEnvironment> env_;
};

TEST_F(CommandServiceTest, ObserversLetGoOfAServiceBeingDestroyed) {
  auto service = std::make_unique<CommandService>(env_->profile());
  WatchingObserver first, second;
  first.Watch(service.get());
  second.Watch(service.get());
  service.reset();
  EXPECT_EQ(first.told, 1);
  EXPECT_EQ(second.told, 1);
  // Under AddressSanitizer, a reset of an observation still held would
  // read the freed service here.
  EXPECT_FALSE(first.watching());
  EXPECT_FALSE(second.watching());
}

TEST_F(CommandServiceTest, AKeybindingRegistryOutlivesTheProfilesServices) {
  // The profile's services go in no set order; the registry observes two of
  // them and is still there when they are gone.
  auto registry = std::make_unique<EmptyKeybindingRegistry>(env_->profile());
  env_->Quit();
  env_.reset();
  registry.reset();
}

}  // namespace
}  // namespace extensions
