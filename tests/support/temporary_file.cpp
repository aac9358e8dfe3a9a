/*
 * Gives a test a file path built from the process id, with whole-file binary reads and writes.
 */
#include "support/temporary_file.h"

#include <fstream>
#include <iterator>
#include <unistd.h>

TemporaryFile::TemporaryFile(const std::string& name)
    : the_path((std::filesystem::temp_directory_path() /
                ("qvs-" + std::to_string(getpid()) + "-" + name))
                   .string()) {}

TemporaryFile::~TemporaryFile() {
    // Taking the error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove(the_path, ignored);
}

std::string TemporaryFile::contents() const {
    std::ifstream in(the_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::string& TemporaryFile::write(const std::string& bytes) const {
    // The stream closes with this statement, so the path returned names a finished file.
    std::ofstream(the_path, std::ios::binary) << bytes;
    return the_path;
}
