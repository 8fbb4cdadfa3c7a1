// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>

#include <cstdlib>

class TempDir
{
public:
    TempDir()
    {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string and
        // afterwards holds the folder's real name.
        std::string pattern = (std::filesystem::temp_directory_path() / "solvara-test-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        // With an error code, a failed removal doesn't throw out of the destructor.
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
