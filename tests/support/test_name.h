#pragma once
// Fixtures name their scratch directories after the running test. A
// parametrised test's name holds "/" ("Suite/Case/0"): used as it is, it
// makes a directory below the one the fixture means, and removing that leaves
// the outer one behind at every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kaldimo_test {

// The running test's name as one path element.
inline std::string TestNameForPath() {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

}  // namespace kaldimo_test
