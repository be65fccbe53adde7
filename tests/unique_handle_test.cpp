#include "platform/unique_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt::platform {
namespace {

std::vector<int> released;
void releaseHandle(int handle) { released.push_back(handle); }
using Handle = UniqueHandle<int, releaseHandle, -1>;

// Every handle is released exactly once, whichever way it leaves its owner.
TEST(UniqueHandle, ReleasesEachHandleOnce) {
  released.clear();
  {
    Handle a(3), b(4), empty;
    EXPECT_FALSE(empty);
    Handle moved(std::move(a));
    EXPECT_FALSE(a);
    b = std::move(moved);  // 4 goes, 3 stays with b
    EXPECT_EQ(released, std::vector<int>{4});
    b.reset(5);
    EXPECT_EQ(released, (std::vector<int>{4, 3}));
    const int given = b.release();
    EXPECT_EQ(given, 5);
    Handle zero(0);  // only -1 means none
  }
  EXPECT_EQ(released, (std::vector<int>{4, 3, 0}));
}

}  // namespace
}  // namespace vt::platform
