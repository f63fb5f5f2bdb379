/* SPDX-License-Identifier: MIT */
// A fresh directory for a test, removed with everything in it at the end.
#pragma once

#include <string>

namespace duv_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // path() joined with name.
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    // Writes contents to the file name inside the directory; returns its path.
    std::string write(const std::string& name, const std::string& contents) const;

private:
    std::string path_;
};

// The whole of a file, byte for byte; empty where it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace duv_test
