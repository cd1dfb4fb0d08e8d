/*
 * Routes each question to the platform that Get returns at that moment: the one a test installed,
 * or else a shared PlainPlatform. Nothing is cached between calls, so installing or removing a
 * platform takes effect with the next question.
 */
#include "chrome/browser/permissions/system/system_permission_settings.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"

namespace system_permission_settings {
namespace {

// No system permission stands between the browser and the devices here.
class PlainPlatform : public Platform {
 public:
  bool CanPrompt(ContentSettingsType) override { return false; }
  bool IsDenied(ContentSettingsType) override { return false; }
  // Posted rather than run, so `done` never runs before Request has returned, even though there is
  // no dialog to wait for.
  void Request(ContentSettingsType, base::OnceClosure done) override {
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(FROM_HERE,
                                                             std::move(done));
  }
  void OpenSystemSettings(content::WebContents*, ContentSettingsType) override {
  }
};

// Returns a reference to the pointer so that SetPlatformForTesting can assign through it.
Platform*& Installed() {
  static Platform* platform = nullptr;
  return platform;
}

Platform* Get() {
  if (Installed()) {
    return Installed();
  }
  static base::NoDestructor<PlainPlatform> plain;
  return plain.get();
}

}  // namespace

bool CanPrompt(ContentSettingsType type) {
  return Get()->CanPrompt(type);
}

bool IsDenied(ContentSettingsType type) {
  return Get()->IsDenied(type);
}

void IsDeniedAsync(ContentSettingsType type,
                   base::OnceCallback<void(bool)> callback) {
  // The question is put when the task runs, not when it is posted. If the state changes from
  // allowed to denied in between, the callback gets true.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(
                     [](ContentSettingsType type,
                        base::OnceCallback<void(bool)> callback) {
                       std::move(callback).Run(IsDenied(type));
                     },
                     type, std::move(callback)));
}

void Request(ContentSettingsType type, base::OnceClosure done) {
  Get()->Request(type, std::move(done));
}

void OpenSystemSettings(content::WebContents* contents,
                        ContentSettingsType type) {
  Get()->OpenSystemSettings(contents, type);
}

// The pointer is used as it is, so `platform` must be removed here before it is destroyed.
void SetPlatformForTesting(Platform* platform) {
  Installed() = platform;
}

}  // namespace system_permission_settings
