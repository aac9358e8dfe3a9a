#pragma once

#include <filesystem>
#include <string>

/// A path in the system's temporary folder, unique to this process and name, whose file is removed
/// when the object goes.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& name);
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile();

    const std::string& path() const { return the_path; }
    /// The whole file as bytes; empty when there is none.
    std::string contents() const;
    /// Makes the file hold exactly these bytes, and returns the path.
    const std::string& write(const std::string& bytes) const;

private:
    std::string the_path;
};
