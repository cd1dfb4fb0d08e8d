/*
 * Drives the registrar of a test browser context with extensions loaded from manifests in a test
 * directory, and checks both the registry's sets and the events its observers receive. An observer
 * turns each event into a line of text, so one comparison covers which events came and in what
 * order. One test takes an extension through adding, disabling, enabling and removal; the other
 * installs successive versions and checks when wider permissions turn it off.
 */
#include "extensions/browser/extension_registrar.h"

#include <string>
#include <vector>

#include "base/scoped_observation.h"
#include "content/public/test/test_browser_context.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/extension_registry.h"
#include "extensions/test/test_extension_dir.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

// Logs the registry's events, apart from its shutdown, as short strings in the order they arrive.
class RecordingObserver : public ExtensionRegistryObserver {
 public:
  explicit RecordingObserver(ExtensionRegistry* registry) {
    observation_.Observe(registry);
  }
  void OnExtensionLoaded(content::BrowserContext*,
                         const Extension* extension) override {
    log.push_back("loaded " + extension->name());
  }
  void OnExtensionUnloaded(content::BrowserContext*,
                           const Extension* extension,
                           UnloadedExtensionReason reason) override {
    // A scoped enum has no implicit conversion to a number, hence the cast. DISABLE gives
    // "unloaded Notes 1", UNINSTALL gives "unloaded Notes 3".
    log.push_back("unloaded " + extension->name() + " " +
                  std::to_string(static_cast<int>(reason)));
  }
  void OnExtensionInstalled(content::BrowserContext*,
                            const Extension* extension,
                            bool is_update) override {
    log.push_back("installed " + extension->name() +
                  (is_update ? " update" : ""));
  }
  void OnExtensionUninstalled(content::BrowserContext*,
                              const Extension* extension,
                              UninstallReason) override {
    log.push_back("uninstalled " + extension->name());
  }
  std::vector<std::string> log;

 private:
  base::ScopedObservation<ExtensionRegistry, ExtensionRegistryObserver>
      observation_{this};
};

class ExtensionRegistrarTest : public testing::Test {
 protected:
  // Writes the manifest over the previous one and loads the directory. The update test relies on
  // versions loaded this way sharing one id.
  scoped_refptr<const Extension> Load(const std::string& manifest) {
    dir_.WriteManifest(manifest);
    std::string error;
    scoped_refptr<const Extension> extension = dir_.Load(&error);
    EXPECT_TRUE(extension) << error;
    return extension;
  }

  content::TestBrowserContext context_;
  ExtensionRegistry* registry_ = ExtensionRegistry::Get(&context_);
  ExtensionRegistrar* registrar_ = ExtensionRegistrar::Get(&context_);
  // Declared after the context, so it is destroyed before it and its observation ends while the
  // registry still exists.
  RecordingObserver observer_{registry_};
  TestExtensionDir dir_;
};

TEST_F(ExtensionRegistrarTest, AddDisableEnableUninstall) {
  scoped_refptr<const Extension> extension = Load(MinimalManifest("Notes"));
  const ExtensionId id = extension->id();
  registrar_->AddExtension(extension);
  EXPECT_TRUE(registry_->enabled_extensions().Contains(id));

  registrar_->DisableExtension(id, disable_reason::DISABLE_USER_ACTION);
  EXPECT_TRUE(registry_->disabled_extensions().Contains(id));
  EXPECT_FALSE(registry_->enabled_extensions().Contains(id));
  EXPECT_TRUE(
      registrar_->HasDisableReason(id, disable_reason::DISABLE_USER_ACTION));
  // A second reason adds to the first; no second unload.
  registrar_->DisableExtension(id, disable_reason::DISABLE_RELOAD);
  // Reasons are bits in one int, so both remain set and either can be tested on its own.
  EXPECT_EQ(
      registrar_->GetDisableReasons(id),
      disable_reason::DISABLE_USER_ACTION | disable_reason::DISABLE_RELOAD);

  registrar_->EnableExtension(id);
  EXPECT_TRUE(registry_->enabled_extensions().Contains(id));
  EXPECT_EQ(registrar_->GetDisableReasons(id), disable_reason::DISABLE_NONE);
  // Enabling an enabled extension, or an unknown one, does nothing.
  registrar_->EnableExtension(id);
  registrar_->EnableExtension("unknown");

  registrar_->UninstallExtension(id, UNINSTALL_REASON_USER_INITIATED);
  // Looks in all five sets, so this shows the extension was not merely moved to another one.
  EXPECT_FALSE(registry_->GetInstalledExtension(id));
  // Loading is reported before installing. Enabling again logs only "loaded", while the second
  // disable and the two enables without effect add nothing, which leaves six entries.
  EXPECT_EQ(observer_.log,
            (std::vector<std::string>{
                "loaded Notes", "installed Notes", "unloaded Notes 1",
                "loaded Notes", "unloaded Notes 3", "uninstalled Notes"}));
}

TEST_F(ExtensionRegistrarTest, UpdateAskingForMoreComesInDisabled) {
  // Version 1 sets the baseline that the later versions are measured against: storage alone.
  registrar_->AddExtension(Load(R"({"manifest_version": 3, "name": "N",
      "version": "1", "permissions": ["storage"]})"));
  scoped_refptr<const Extension> same = Load(R"({"manifest_version": 3,
      "name": "N", "version": "2", "permissions": ["storage"]})");
  registrar_->AddExtension(same);
  EXPECT_TRUE(registry_->enabled_extensions().Contains(same->id()));

  // Asks for tabs and all hosts on top of the storage permission held so far.
  scoped_refptr<const Extension> more = Load(R"({"manifest_version": 3,
      "name": "N", "version": "3", "permissions": ["storage", "tabs"],
      "host_permissions": ["<all_urls>"]})");
  registrar_->AddExtension(more);
  EXPECT_TRUE(registry_->disabled_extensions().Contains(more->id()));
  EXPECT_TRUE(registrar_->HasDisableReason(
      more->id(), disable_reason::DISABLE_PERMISSIONS_INCREASE));
  // An update that comes in turned off is still reported as installed.
  EXPECT_EQ(observer_.log.back(), "installed N update");

  // Enabling is the user's consent: the next same version stays enabled.
  registrar_->EnableExtension(more->id());
  // Lists the permissions in another order than version 3, so this also checks that order alone
  // does not count as asking for more.
  registrar_->AddExtension(Load(R"({"manifest_version": 3, "name": "N",
      "version": "4", "permissions": ["tabs", "storage"],
      "host_permissions": ["<all_urls>"]})"));
  EXPECT_TRUE(registry_->enabled_extensions().Contains(more->id()));
}

}  // namespace
}  // namespace extensions
