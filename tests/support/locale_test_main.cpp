// The engine tests' main: the C library's locale is set from the environment, as the
// desktop program's toolkit sets it when it starts, so that the suite run as a
// Brazilian user (LC_ALL=pt_BR.UTF-8) runs every engine under a decimal comma.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
