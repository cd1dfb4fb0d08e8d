/*
 * Checks which source supplies a text and which texts the override function and the mangling
 * touch. The fixture gives the bundle a delegate, a pack and one overridden string, with ids
 * chosen so that the sources compete. The override function is process-wide, so each test installs
 * its own and the fixture's destructor removes it. The shared instance is tested apart, without
 * the fixture.
 */
#include "ui/base/resource/resource_bundle.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace ui {
namespace {

// The override is a plain function without state, so it reports through this pointer to the
// running fixture's calls_.
std::vector<int>* g_override_calls = nullptr;

// Upper-cases ASCII letters and records the ids it saw.
void UpperCaseOverride(int message_id, std::u16string* text) {
  if (g_override_calls) {
    g_override_calls->push_back(message_id);
  }
  for (char16_t& c : *text) {
    if (c >= u'a' && c <= u'z') {
      c = static_cast<char16_t>(c - u'a' + u'A');
    }
  }
}

// Answers for id 2 only, which the pack holds as well, so a test can see the delegate win.
class FakeDelegate : public ResourceBundle::Delegate {
 public:
  bool GetLocalizedString(int message_id,
                          std::u16string* value) const override {
    if (message_id != 2) {
      return false;
    }
    *value = u"from delegate";
    return true;
  }
};

class ResourceBundleTest : public testing::Test {
 protected:
  ResourceBundleTest() : bundle_(&delegate_) {
    g_override_calls = &calls_;
    // The pack texts of ids 2 and 3 should stay hidden behind the delegate and the overridden
    // string. Id 4 has three-byte UTF-8 characters to exercise the decoding.
    bundle_.SetLocaleResources({{1, "from pack"},
                                {2, "pack two"},
                                {3, "pack three"},
                                {4, "\xe4\xb8\xad\xe6\x96\x87 text"}});
    bundle_.OverrideLocaleStringResource(3, u"overridden");
  }
  ~ResourceBundleTest() override {
    // Without this the function would still be installed when the next test starts.
    ResourceBundle::SetLocalizedStringOverride(nullptr);
    g_override_calls = nullptr;
  }

  // Declared before bundle_, so it outlives the bundle that keeps a pointer to it.
  FakeDelegate delegate_;
  ResourceBundle bundle_;
  std::vector<int> calls_;
};

TEST_F(ResourceBundleTest, SourcesInOrderWithoutOverride) {
  EXPECT_EQ(u"from pack", bundle_.GetLocalizedString(1));
  EXPECT_EQ(u"from delegate", bundle_.GetLocalizedString(2));
  EXPECT_EQ(u"overridden", bundle_.GetLocalizedString(3));
  EXPECT_EQ(u"中文 text", bundle_.GetLocalizedString(4));
  EXPECT_EQ(u"", bundle_.GetLocalizedString(99));
}

TEST_F(ResourceBundleTest, OverrideAppliesToPackTextsOnly) {
  ResourceBundle::SetLocalizedStringOverride(&UpperCaseOverride);
  EXPECT_EQ(u"FROM PACK", bundle_.GetLocalizedString(1));
  EXPECT_EQ(u"from delegate", bundle_.GetLocalizedString(2));
  EXPECT_EQ(u"overridden", bundle_.GetLocalizedString(3));
  EXPECT_EQ(u"中文 TEXT", bundle_.GetLocalizedString(4));
  EXPECT_EQ(u"", bundle_.GetLocalizedString(99));
  // Ids 2 and 3 are answered before the pack is read, and 99 has no text to pass on, so none of
  // them reaches the function.
  EXPECT_EQ((std::vector<int>{1, 4}), calls_);
}

TEST_F(ResourceBundleTest, OverrideRunsBeforeMangling) {
  bundle_.set_mangle_localized_strings(true);
  EXPECT_EQ(u"[fr\u00f6m p\u00e5ck]", bundle_.GetLocalizedString(1));
  ResourceBundle::SetLocalizedStringOverride(&UpperCaseOverride);
  // Upper case first, so the vowels mangled are the capital ones.
  EXPECT_EQ(u"[FR\u00d6M P\u00c5CK]", bundle_.GetLocalizedString(1));
  // No brackets: an overridden string returns before the mangling.
  EXPECT_EQ(u"overridden", bundle_.GetLocalizedString(3));
}

TEST_F(ResourceBundleTest, InstallingReplacesTheEarlierOverride) {
  ResourceBundle::SetLocalizedStringOverride(&UpperCaseOverride);
  EXPECT_EQ(&UpperCaseOverride, ResourceBundle::GetLocalizedStringOverride());
  ResourceBundle::SetLocalizedStringOverride(nullptr);
  EXPECT_EQ(u"from pack", bundle_.GetLocalizedString(1));
}

TEST(ResourceBundleSharedTest, SharedInstance) {
  // Holds only if no earlier test in the process left an instance behind.
  EXPECT_FALSE(ResourceBundle::HasSharedInstance());
  ResourceBundle::InitSharedInstance(nullptr);
  EXPECT_TRUE(ResourceBundle::HasSharedInstance());
  ResourceBundle::GetSharedInstance().SetLocaleResources({{7, "seven"}});
  EXPECT_EQ(u"seven",
            ResourceBundle::GetSharedInstance().GetLocalizedString(7));
  ResourceBundle::CleanupSharedInstance();
  EXPECT_FALSE(ResourceBundle::HasSharedInstance());
}

}  // namespace
}  // namespace ui
