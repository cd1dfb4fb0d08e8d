/*
 * Checks the manager's contents and the exact sequence of observer calls through adding, refusing,
 * replacing, removing and shutting down. Make builds infobars that differ only in message, so
 * equal text means equal infobars. A second test covers an infobar the manager does not hold.
 */
#include "components/infobars/core/infobar_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "components/infobars/core/confirm_infobar_delegate.h"
#include "components/infobars/core/infobar.h"
#include "gtest/gtest.h"

namespace infobars {
namespace {

class Delegate : public ConfirmInfoBarDelegate {
 public:
  explicit Delegate(std::u16string message) : message_(std::move(message)) {}
  InfoBarIdentifier GetIdentifier() const override { return TEST_INFOBAR; }
  std::u16string GetMessageText() const override { return message_; }

 private:
  const std::u16string message_;
};

std::unique_ptr<InfoBar> Make(std::u16string message) {
  return std::make_unique<InfoBar>(
      std::make_unique<Delegate>(std::move(message)));
}

class Manager : public InfoBarManager {
 public:
  // The base destructor calls ShutDown again, but the flag is set by then, so "shutdown" is
  // recorded once.
  ~Manager() override { ShutDown(); }
};

class Recorder : public InfoBarManager::Observer {
 public:
  void OnInfoBarAdded(InfoBar*) override { calls.push_back("added"); }
  void OnInfoBarRemoved(InfoBar* infobar, bool) override {
    calls.push_back("removed");
    // The owner is cleared before observers are told, while the infobar is still alive to be
    // asked.
    EXPECT_FALSE(infobar->owner());
  }
  void OnInfoBarReplaced(InfoBar*, InfoBar*) override {
    calls.push_back("replaced");
  }
  void OnManagerShuttingDown(InfoBarManager* manager) override {
    calls.push_back("shutdown");
    // Leaves the list during the notification, which base::ObserverList permits.
    manager->RemoveObserver(this);
  }
  std::vector<std::string> calls;
};

TEST(InfoBarManagerTest, AddsReplacesRemovesAndShutsDown) {
  Recorder recorder;
  auto manager = std::make_unique<Manager>();
  manager->AddObserver(&recorder);
  InfoBar* first = manager->AddInfoBar(Make(u"one"));
  ASSERT_TRUE(first);
  EXPECT_EQ(manager.get(), first->owner());
  // An equal infobar is refused, or replaces the shown one when asked.
  EXPECT_FALSE(manager->AddInfoBar(Make(u"one")));
  // This destroys the infobar that `first` points to, so `first` must not be used from here on.
  InfoBar* replaced = manager->AddInfoBar(Make(u"one"), true);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(1u, manager->infobars_count());
  manager->AddInfoBar(Make(u"two"));
  // Likewise ends the life of `replaced`, leaving "two" alone at index 0.
  replaced->RemoveSelf();
  EXPECT_EQ(1u, manager->infobars_count());
  EXPECT_EQ(u"two", manager->infobar_at(0)
                        ->delegate()
                        ->AsConfirmInfoBarDelegate()
                        ->GetMessageText());
  manager.reset();
  // The refused "one" leaves no entry. The first "removed" is from RemoveSelf; the second is
  // "two", taken down by the shutdown before "shutdown" itself is reported.
  EXPECT_EQ((std::vector<std::string>{"added", "replaced", "added", "removed",
                                      "removed", "shutdown"}),
            recorder.calls);
}

TEST(InfoBarManagerTest, ReplacingAnUnknownInfoBarDoesNothing) {
  Manager manager;
  auto outside = Make(u"outside");
  EXPECT_FALSE(manager.ReplaceInfoBar(outside.get(), Make(u"new")));
  manager.RemoveInfoBar(outside.get());
  // It was never added, so its owner is null and the call has no effect.
  outside->RemoveSelf();
  EXPECT_EQ(0u, manager.infobars_count());
}

}  // namespace
}  // namespace infobars
