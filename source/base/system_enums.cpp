/*
 * Gives printed names to the debug flag and machine enumerations, with a text for unlisted values.
 */
#include <qvs/base/system_enums.h>

#include "base/enum_table.h"

QV_PRINT_NAMES(qvDebugFlagType, "unknown qvDebugFlagType type", qvDB_FLAG_INSTANCE_COUNTING,
               qvDB_FLAG_TRACE_EVENTS, qvMAX_DEBUG_FLAG_TYPE);

QV_PRINT_NAMES(qvMachine, "unknown qvMachine type", qvSGI, qvHP, qvIBM, qvSUN, qvUNKNOWN_MACHINE);
