#pragma once

#include <qvs/base/driver_enums.h>

/// A rectangle of pixels that a driver reads from its device and writes back, in the device's own
/// format. Only the driver that made one knows its pixels; its `free_pixels` releases it.
class gsPixelRectangle {
public:
    gsPixelRectangle(const gsPixelRectangle&) = delete;
    gsPixelRectangle& operator=(const gsPixelRectangle&) = delete;

    /// In pixels.
    virtual int width() const = 0;
    /// In pixels.
    virtual int height() const = 0;
    /// Which kind of driver the pixels belong to.
    virtual qvPixelFormatType format_type() = 0;
    virtual ~gsPixelRectangle() = default;

protected:
    gsPixelRectangle() = default;
};
