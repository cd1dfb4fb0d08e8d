/*
 * Runs the linked GoogleTest tests; CommandLine is set up after GoogleTest has removed its own
 * flags from argv.
 */
#include "base/command_line.h"
#include "gtest/gtest.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  base::CommandLine::Init(argc, argv);
  return RUN_ALL_TESTS();
}
