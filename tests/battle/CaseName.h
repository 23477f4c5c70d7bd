#pragma once
// Names of table cases for the test runner: the case's description with every character that
// is not a letter or digit turned into '_', after its position in the table. Names must not
// depend on addresses, since the runner lists the tests in one process and runs each in
// another.
#include <cctype>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace battletest {

inline std::string CaseName(size_t index, std::string text)
{
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return std::to_string(index) + "_" + text;
}

// A file path under the test runner's temporary folder that no other test process uses.
inline std::string TempPath(const std::string& name)
{
    return testing::TempDir() + "bardwyn-battle-" + std::to_string(::getpid()) + "-" + name;
}

} // namespace battletest
