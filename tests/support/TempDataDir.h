#pragma once
#include <string>

namespace tw::test {

/// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDataDir {
public:
    explicit TempDataDir(const std::string& prefix = "tarnwhistle-test");
    ~TempDataDir();
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    /// The folder, without a trailing "/".
    const std::string& path() const { return m_path; }
    /// `name` inside the folder.
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

}  // namespace tw::test
