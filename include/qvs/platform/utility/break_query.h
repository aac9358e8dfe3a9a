#pragma once

/// Whether the user has asked to interrupt what is being done. The platform has no key for that
/// and leaves signals to the application, so the answer is no; an application that can tell
/// installs a break checker of its own.
int qk_break_query();
