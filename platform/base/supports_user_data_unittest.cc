/*
 * Exercises attaching, replacing, removing, taking and final destruction of user data, with
 * entries that log their own destruction. Each entry writes its id to a vector owned by the test,
 * so the tests can tell when an entry dies as well as what a lookup returns.
 */
#include "base/supports_user_data.h"

#include <memory>
#include <vector>

#include "gtest/gtest.h"

namespace base {
namespace {

// Only the addresses of these two serve as keys; their equal values play no part.
int g_key_a = 0;
int g_key_b = 0;

class TrackedData : public SupportsUserData::Data {
 public:
  TrackedData(std::vector<int>* destroyed, int id)
      : destroyed_(destroyed), id_(id) {}
  ~TrackedData() override { destroyed_->push_back(id_); }
  int id() const { return id_; }

 private:
  std::vector<int>* destroyed_;
  int id_;
};

class Holder : public SupportsUserData {};

TEST(SupportsUserDataTest, DataIsKeptPerKeyAndReplaced) {
  // Declared before the holder, whose destructor still causes writes to this vector.
  std::vector<int> destroyed;
  Holder holder;
  EXPECT_EQ(nullptr, holder.GetUserData(&g_key_a));
  holder.SetUserData(&g_key_a, std::make_unique<TrackedData>(&destroyed, 1));
  holder.SetUserData(&g_key_b, std::make_unique<TrackedData>(&destroyed, 2));
  EXPECT_EQ(1, static_cast<TrackedData*>(holder.GetUserData(&g_key_a))->id());
  EXPECT_EQ(2, static_cast<TrackedData*>(holder.GetUserData(&g_key_b))->id());

  holder.SetUserData(&g_key_a, std::make_unique<TrackedData>(&destroyed, 3));
  // Replacing destroys only the old entry under this key: 1 is logged, while 2 lives on under the
  // other key.
  EXPECT_EQ(std::vector<int>{1}, destroyed);
  EXPECT_EQ(3, static_cast<TrackedData*>(holder.GetUserData(&g_key_a))->id());

  holder.SetUserData(&g_key_a, nullptr);
  EXPECT_EQ(nullptr, holder.GetUserData(&g_key_a));
  EXPECT_EQ((std::vector<int>{1, 3}), destroyed);
}

TEST(SupportsUserDataTest, TakeHandsOverWithoutDestroying) {
  std::vector<int> destroyed;
  Holder holder;
  holder.SetUserData(&g_key_a, std::make_unique<TrackedData>(&destroyed, 1));
  std::unique_ptr<SupportsUserData::Data> taken = holder.TakeUserData(&g_key_a);
  ASSERT_TRUE(taken);
  // Taking moves ownership out of the map, so nothing is logged while `taken` holds the entry.
  EXPECT_TRUE(destroyed.empty());
  EXPECT_EQ(nullptr, holder.GetUserData(&g_key_a));
  EXPECT_EQ(nullptr, holder.TakeUserData(&g_key_a));
}

TEST(SupportsUserDataTest, DataDiesWithItsObject) {
  std::vector<int> destroyed;
  {
    Holder holder;
    holder.SetUserData(&g_key_a, std::make_unique<TrackedData>(&destroyed, 1));
    holder.SetUserData(&g_key_b, std::make_unique<TrackedData>(&destroyed, 2));
  }
  // Only the count is checked, since the order of destruction follows the order of the key
  // addresses.
  EXPECT_EQ(2u, destroyed.size());
}

}  // namespace
}  // namespace base
