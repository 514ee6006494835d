#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A scratch folder of its own for the running test: ctest runs tests side by side, each in
// its own process, so a shared name would let one test's clean-up pull another's files away.
inline std::filesystem::path uniqueTempFolder(const std::string& stem) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::path(::testing::TempDir()) /
         (stem + "-" + (info ? std::string(info->name()) : std::string("none")) + "-" + std::to_string(::getpid()));
}
