#pragma once

#include <qvs/platform/utility/string.h>

#include <fstream>
#include <locale>

/// A file stream that is opened by a UTF-8 path and keeps numbers in the classic locale, whatever
/// the application has set.
template <class Stream, std::ios::openmode DefaultMode>
class kvFileStream : public Stream {
public:
    kvFileStream() { this->imbue(std::locale::classic()); }
    explicit kvFileStream(const utString& path, std::ios::openmode mode = DefaultMode)
        : kvFileStream() {
        open(path, mode);
    }

    void open(const utString& path, std::ios::openmode mode = DefaultMode) {
        Stream::open(path.c_str(), mode);
    }
};

using kvIFStream = kvFileStream<std::ifstream, std::ios::in>;
using kvOFStream = kvFileStream<std::ofstream, std::ios::out>;
