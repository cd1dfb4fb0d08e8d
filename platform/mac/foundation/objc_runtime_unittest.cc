/*
 * Follows one method through the table: absent, added, refused a second time, then replaced by a
 * wrapper around the original. The table lasts as long as the process, so the class and selector
 * names must be used by no other test.
 */
#include "mac/foundation/objc_runtime.h"

#include "base/functional/bind.h"
#include "gtest/gtest.h"

namespace {

using mac::runtime::IMP;

IMP Returning(double value) {
  return base::BindRepeating([](double v, NSObject*) { return v; }, value);
}

TEST(ObjcRuntimeTest, MethodsByNameAndReplacement) {
  NSObject receiver;
  const SEL metric("_runtimeTestMetric");
  EXPECT_EQ(nullptr, mac::runtime::GetInstanceMethod("RuntimeTest", metric));
  EXPECT_EQ(0, mac::runtime::Send(&receiver, "RuntimeTest", metric));

  ASSERT_TRUE(
      mac::runtime::AddMethod("RuntimeTest", metric, Returning(28), "d16@0:8"));
  // The refused add changes nothing: the checks below still find the first type encoding and 28.
  EXPECT_FALSE(
      mac::runtime::AddMethod("RuntimeTest", metric, Returning(1), "v16@0:8"));
  mac::runtime::Method* method =
      mac::runtime::GetInstanceMethod("RuntimeTest", metric);
  ASSERT_NE(nullptr, method);
  EXPECT_EQ("d16@0:8", method->types);
  EXPECT_EQ(28, mac::runtime::Send(&receiver, "RuntimeTest", metric));
  // Another class of the same method name is apart.
  EXPECT_EQ(nullptr, mac::runtime::GetInstanceMethod("OtherClass", metric));

  // A replacement that falls back to what it replaced.
  IMP old = mac::runtime::SetImplementation(
      method,
      base::BindRepeating(
          [](const IMP& old, NSObject* self) { return old.Run(self) * 2; },
          mac::runtime::GetInstanceMethod("RuntimeTest", metric)->imp));
  // The wrapper bound its own copy of the original before the swap, so it does not call itself:
  // the original still gives 28, and Send() gives 28 * 2 = 56.
  EXPECT_EQ(28, old.Run(&receiver));
  EXPECT_EQ(56, mac::runtime::Send(&receiver, "RuntimeTest", metric));
  EXPECT_EQ("d16@0:8", method->types);  // the type encoding stays
  EXPECT_FALSE(mac::runtime::SetImplementation(nullptr, Returning(3)));
}

}  // namespace
