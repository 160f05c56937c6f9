/*
 * Makes a uniquely named folder and deletes it when the object goes.
 */
#include "support/TempDataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/Assert.h"

namespace tw::test {

TempDataDir::TempDataDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it needs a writable, terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = ::mkdtemp(buffer.data());
    TW_ASSERT(made, "could not make a temporary test folder");
    m_path = made;
}

TempDataDir::~TempDataDir() {
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace tw::test
