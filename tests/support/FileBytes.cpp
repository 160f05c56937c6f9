/*
 * Reads and writes whole files in binary mode, so that tests compare and prepare exact bytes.
 */
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace tw::test {

std::optional<std::string> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string FixtureBytes(const std::string& relativePath) {
    auto bytes = ReadFileBytes(std::string(TW_TEST_FIXTURES) + "/" + relativePath);
    // Records a failure without stopping the test, which goes on with an empty string.
    EXPECT_TRUE(bytes.has_value()) << "missing fixture " << relativePath;
    return bytes.value_or(std::string());
}

}  // namespace tw::test
