#pragma once

/// Answers above 0 when the user wants the drawing to stop.
using qvBreakChecker = int (*)();

/// The latest answer of `qvSbreak_flag`.
extern int the_qvS_break_flag;

/// Asks the break checker whether to stop drawing: 1 or 0.
int qvSbreak_flag();

/// Null installs the default, `qk_break_query`.
void qv_set_break_checker(qvBreakChecker checker);
/// The break checker's own answer.
int qv_break_check();
