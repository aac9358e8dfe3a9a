#pragma once

/// \file
/// The image file: a printable text of one or more named Vell images. After a title, a marker
/// line and an index of the names, each image gives its size, its transparency and its rows in
/// the text code of `gsVellImageCoder`. Alpha and transparency are not kept: images read back
/// opaque and with no transparent background, and names read back in capitals, cut to 8.

#include <qvs/platform/utility/file_stream.h>
#include <qvs/texture/image.h>

#include <string>

/// Writes one image file.
class gsVellImageWrite {
public:
    /// Opens the file to append to, or else to replace. `ok` says whether it opened; error 1780
    /// when it did not. An appending writer writes no header. The title is cut to 80 characters;
    /// null gives "VELL VERSION 5.3 IMAGE FILE".
    gsVellImageWrite(const char* file, int append, int& ok, const char* title = nullptr);
    gsVellImageWrite(const gsVellImageWrite&) = delete;
    gsVellImageWrite& operator=(const gsVellImageWrite&) = delete;

    /// Writes the title and the index of the `n` images. Reports error 1760 when the file is not
    /// open, 1770 once it is written and 2560 when the header already is, and returns 0 then or
    /// when the stream fails; else 1.
    int write_header(qvVellImage* const* images, int n);
    /// Writes the header, unless that is done, then every image, and flushes. Succeeds once;
    /// reports as `write_header` does and returns 0 after an error or a failed stream.
    int write_file(qvVellImage* const* images, int n);

    const char* title() const { return the_title.c_str(); }

private:
    /// Whether the file is open and not yet written; reports why not.
    bool still_writable() const;
    void write_image(const qvVellImage& image);

    int the_open = 0;
    int the_file_written = 0;
    int the_header_written = 0;
    kvOFStream the_stream;
    std::string the_title;
};

/// Reads an image file, image by image.
class gsVellImageRead {
public:
    /// Opens the file. `ok` says whether it opened; error 1730 when it did not.
    gsVellImageRead(const char* file, int& ok);
    gsVellImageRead(const gsVellImageRead&) = delete;
    gsVellImageRead& operator=(const gsVellImageRead&) = delete;

    /// Reads and checks the title, marker and index, and returns 1 when they are sound, else 0.
    /// Reports error 1710 when the file is not open and 1740 after a header was read.
    int read_header();
    /// The next image, which the caller takes over with a count of 0, or null after the last
    /// one that the header announced or for an image that the file does not hold whole. Reports
    /// error 1710 when the file is not open, 1750 before the header, and what decoding its rows
    /// reports.
    qvVellImage* read_image();

    /// The title of the header, without leading spaces.
    const char* title() const { return the_title.c_str(); }
    /// The number of images that the header announces.
    int num_images() const { return the_image_count; }

private:
    qvVellImage* read_image_record();
    bool read_code(int length, std::string& code);

    int the_open = 0;
    int the_header_read = 0;
    kvIFStream the_stream;
    std::string the_title;
    int the_image_count = 0;
    int the_images_read = 0;
};
