#pragma once

#include "support/errors.h"

#include <qvs/system/system.h>

#include <gtest/gtest.h>

/// Keeps the library open for a test, which fails when it leaves an error untaken or a counted
/// object alive. The members of a derived fixture are destroyed before the library closes.
class OpenLibrary : public testing::Test {
    // Opening restores the default error function, so it has to come before the log.
    struct Opening {
        Opening();
    } the_opening;

protected:
    ~OpenLibrary() override;

    ErrorLog errors;
};
