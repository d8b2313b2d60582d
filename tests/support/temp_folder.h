// A fresh temporary folder for one test. CTest runs every test case as a
// process of its own and many at once, so a folder named after anything they
// share (a seed, a fixed word) would be shared and removed under the others.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

inline std::filesystem::path MakeTemporaryFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    if (!::mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    return name.data();
}
