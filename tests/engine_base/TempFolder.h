// A fresh folder for one test, made current while the test runs. The destructor puts the previous
// current directory back and deletes the folder, so file tests never see each other's leftovers.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

class TempFolder
{
public:
    TempFolder()
    {
        std::error_code error;
        m_previous = std::filesystem::current_path(error).string();
        std::string pattern = (std::filesystem::temp_directory_path(error) / "solvara_test_XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
        if (!m_path.empty() && ::chdir(m_path.c_str()) != 0)
            m_path.clear();
    }

    ~TempFolder()
    {
        std::error_code error;
        if (!m_previous.empty() && ::chdir(m_previous.c_str()) != 0)
            std::filesystem::current_path("/", error);
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, error);
    }

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool IsValid() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    std::string Abs(const std::string& relative) const { return m_path + "/" + relative; }

    // Creates the parent folders as needed.
    void Write(const std::string& relative, const std::string& contents) const
    {
        const std::filesystem::path path = Abs(relative);
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        std::ofstream(path, std::ios::binary) << contents;
    }

    void MakeFolder(const std::string& relative) const
    {
        std::error_code error;
        std::filesystem::create_directories(Abs(relative), error);
    }

    std::string Read(const std::string& relative) const
    {
        std::ifstream file(Abs(relative), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Sorted names of everything in a folder: the way to see a leftover temporary file.
    std::vector<std::string> Names(const std::string& relative = ".") const
    {
        std::vector<std::string> names;
        std::error_code error;
        for (std::filesystem::directory_iterator it(Abs(relative), error), end; !error && it != end;
             it.increment(error))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string m_path;
    std::string m_previous;
};
