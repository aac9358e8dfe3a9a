#pragma once

#include <qvs/driver/opengl/shader_source.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

/// A folder of program files that a test writes and dates, with a finder over it; gone with the
/// folder object.
class ProgramFolder {
public:
    ProgramFolder()
        : the_path(std::filesystem::temp_directory_path() /
                   ("qvs-programs-" + std::to_string(::getpid()))),
          the_finder(std::make_shared<qvFileFinderPath>(utString(the_path.string()))) {
        std::filesystem::create_directories(the_path);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    ~ProgramFolder() { std::filesystem::remove_all(the_path); }

    /// Writes the file and dates it `age` seconds ahead of now, so that times differ by whole
    /// seconds as file times do.
    void write(const std::string& name, const std::string& text, int age = 0) const {
        std::ofstream(the_path / name) << text;
        std::filesystem::last_write_time(the_path / name,
                                         std::filesystem::file_time_type::clock::now() +
                                             std::chrono::seconds(age));
    }
    const std::shared_ptr<qvFileFinder>& finder() const { return the_finder; }

private:
    std::filesystem::path the_path;
    std::shared_ptr<qvFileFinder> the_finder;
};
