#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

/// A folder of this process's own for the files that a reader opens by name, removed at exit.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view fuzzer)
        : the_path((std::filesystem::temp_directory_path() /
                    (std::string(fuzzer) + '.' + std::to_string(getpid())))
                       .string()) {
        std::filesystem::create_directories(the_path);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(the_path, ignored);
    }

    const std::string& path() const { return the_path; }

    /// Writes the bytes as the folder's file of that name, and gives its path.
    std::string write(std::string_view name, std::string_view bytes) const {
        std::string file_path = the_path + '/' + std::string(name);
        if (FILE* file = std::fopen(file_path.c_str(), "wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return file_path;
    }

private:
    std::string the_path;
};
