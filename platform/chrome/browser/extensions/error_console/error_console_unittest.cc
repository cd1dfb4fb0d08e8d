/*
 * Tests of how an ErrorConsole stores, merges, limits, filters and announces extension errors.
 * Each test makes its own console, feeds it errors built by the small factories below, and reads
 * back what GetErrorsForExtension returns. Order matters in most checks, since the list runs from
 * oldest to newest. The last test adds an observer that copies what it is told, so that its
 * records can be compared while the console lives and after it is gone.
 */
#include "chrome/browser/extensions/error_console/error_console.h"

#include <memory>
#include <string>
#include <vector>

#include "base/strings/utf_string_conversions.h"
#include "gtest/gtest.h"

namespace extensions {
namespace {

constexpr char kFirst[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
constexpr char kSecond[] = "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb";

// The id also goes into the stack frame's URL, and column and function are fixed, so two calls
// differ only by id, message and line. With the default line, equal id and message give an equal
// error.
std::unique_ptr<ExtensionError> Runtime(const std::string& id,
                                        const std::string& message,
                                        size_t line = 1) {
  StackTrace stack = {
      {u"chrome-extension://" + base::UTF8ToUTF16(id) + u"/js/bg.js", line, 3,
       u"f"}};
  return std::make_unique<RuntimeError>(id, base::UTF8ToUTF16(message),
                                        u"js/bg.js", std::move(stack));
}

// The message is u"bad key" whatever the key, so a list of messages shows that a manifest error is
// there, but not which key it was for.
std::unique_ptr<ExtensionError> Manifest(const std::string& id,
                                         const std::string& key) {
  return std::make_unique<ManifestError>(id, u"bad key",
                                         base::UTF8ToUTF16(key));
}

std::vector<std::u16string> Messages(const ErrorConsole& console,
                                     const std::string& id) {
  std::vector<std::u16string> messages;
  for (const auto& error : console.GetErrorsForExtension(id)) {
    messages.push_back(error->message());
  }
  return messages;
}

// Copies message texts and ids instead of keeping the error pointers, which the tests would
// otherwise read after RemoveErrors has dropped the errors.
struct RecordingObserver : ErrorConsole::Observer {
  void OnErrorAdded(const ExtensionError* error) override {
    added.push_back(error->message());
  }
  void OnErrorsRemoved(const std::set<ExtensionId>& ids) override {
    removed.insert(removed.end(), ids.begin(), ids.end());
  }
  void OnErrorConsoleDestroyed() override { destroyed = true; }
  std::vector<std::u16string> added;
  std::vector<ExtensionId> removed;
  bool destroyed = false;
};

TEST(ErrorConsoleTest, KeepsErrorsPerExtensionOldestFirst) {
  ErrorConsole console;
  console.ReportError(Runtime(kFirst, "one"));
  console.ReportError(Runtime(kSecond, "other"));
  // Reported between the two runtime errors, so the expected list shows that both kinds share one
  // sequence per extension.
  console.ReportError(Manifest(kFirst, "icons"));
  console.ReportError(Runtime(kFirst, "two"));
  EXPECT_EQ(Messages(console, kFirst),
            (std::vector<std::u16string>{u"one", u"bad key", u"two"}));
  EXPECT_EQ(Messages(console, kSecond), std::vector<std::u16string>{u"other"});
  EXPECT_TRUE(console.GetErrorsForExtension("unknown").empty());
}

TEST(ErrorConsoleTest, TheSameErrorAgainCountsAnOccurrenceAndMovesLast) {
  ErrorConsole console;
  console.ReportError(Runtime(kFirst, "one"));
  console.ReportError(Runtime(kFirst, "two"));
  console.ReportError(Runtime(kFirst, "one"));
  // Raised on another line, it is another error.
  console.ReportError(Runtime(kFirst, "one", 9));
  const auto& errors = console.GetErrorsForExtension(kFirst);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0]->message(), u"two");
  EXPECT_EQ(errors[1]->message(), u"one");
  EXPECT_EQ(errors[1]->occurrences(), 2u);
  EXPECT_EQ(errors[2]->occurrences(), 1u);
}

TEST(ErrorConsoleTest, KeepsAtMostTheNewestErrorsOfAnExtension) {
  ErrorConsole console;
  // Five more than the limit: e0 to e4 are pushed out, which leaves e5 at the front.
  for (size_t i = 0; i < ErrorConsole::kMaxErrorsPerExtension + 5; ++i) {
    console.ReportError(Runtime(kFirst, "e" + std::to_string(i)));
  }
  const auto& errors = console.GetErrorsForExtension(kFirst);
  ASSERT_EQ(errors.size(), ErrorConsole::kMaxErrorsPerExtension);
  EXPECT_EQ(errors.front()->message(), u"e5");
}

TEST(ErrorConsoleTest, TheReportingSwitchDropsErrorsOfTheKindsSwitchedOff) {
  ErrorConsole console;
  // Only the runtime kind is off, so the manifest error reported below still gets in.
  console.SetReportingForExtension(kFirst, ExtensionError::Type::kRuntimeError,
                                   false);
  console.ReportError(Runtime(kFirst, "dropped"));
  console.ReportError(Manifest(kFirst, "icons"));
  EXPECT_EQ(Messages(console, kFirst), std::vector<std::u16string>{u"bad key"});

  console.SetReportingAllForExtension(kFirst, false);
  EXPECT_FALSE(console.IsReportingEnabledForExtension(
      kFirst, ExtensionError::Type::kManifestError));
  console.ReportError(Manifest(kFirst, "name"));
  // What was kept stays.
  EXPECT_EQ(console.GetErrorsForExtension(kFirst).size(), 1u);

  console.SetReportingAllForExtension(kFirst, true);
  // Switching all kinds on also undoes the earlier switch of the runtime kind alone, so this error
  // is kept next to the first "bad key".
  console.ReportError(Runtime(kFirst, "kept"));
  EXPECT_EQ(console.GetErrorsForExtension(kFirst).size(), 2u);
  // Another extension was never switched.
  EXPECT_TRUE(console.IsReportingEnabledForExtension(
      kSecond, ExtensionError::Type::kRuntimeError));
}

TEST(ErrorConsoleTest, ObserversHearAddsRemovalsAndTheEnd) {
  // Declared outside the inner scope so that it outlives the console, whose destructor calls it.
  RecordingObserver observer;
  {
    ErrorConsole console;
    console.AddObserver(&observer);
    console.ReportError(Runtime(kFirst, "one"));
    console.SetReportingAllForExtension(kSecond, false);
    // Dropped by the switch, so it must not reach the observer either: `added` holds only "one".
    console.ReportError(Runtime(kSecond, "dropped"));
    console.RemoveErrors(kFirst);
    // Nothing kept, nothing removed.
    console.RemoveErrors(kSecond);
    EXPECT_EQ(observer.added, std::vector<std::u16string>{u"one"});
    EXPECT_EQ(observer.removed, std::vector<ExtensionId>{kFirst});
    EXPECT_TRUE(console.GetErrorsForExtension(kFirst).empty());
    EXPECT_FALSE(observer.destroyed);
    // Removing and adding again must leave the observer registered, or it would miss the console's
    // end checked below.
    console.RemoveObserver(&observer);
    console.AddObserver(&observer);
  }
  EXPECT_TRUE(observer.destroyed);
}

}  // namespace
}  // namespace extensions
