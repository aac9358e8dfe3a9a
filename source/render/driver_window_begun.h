#pragma once

#include <qvs/base/error.h>
#include <qvs/driver/driver.h>

/// Makes a driver's window current for one operation outside a frame. A window that cannot begin
/// is reported, and the operation goes on all the same.
class DriverWindowBegun {
public:
    explicit DriverWindowBegun(qvDriver& driver) : the_driver(driver) {
        if (!the_driver.begin_window())
            qvSerr(qvERR_MAKE_CURRENT_FAILED);
    }
    DriverWindowBegun(const DriverWindowBegun&) = delete;
    DriverWindowBegun& operator=(const DriverWindowBegun&) = delete;
    ~DriverWindowBegun() { the_driver.end_window(); }

private:
    qvDriver& the_driver;
};
