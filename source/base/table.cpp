/*
 * Makes a list addressable by index, by moving the list's current position and edit mode;
 * additions and replacements leave the mode at qvINSERT.
 */
#include <qvs/base/table.h>

#include <qvs/base/error.h>
#include <qvs/base/handle.h>

int qvTable::add(qvBase* object) {
    edit_mode(qvINSERT);
    last();
    qvBaseList::add(object);
    return position();
}

void qvTable::set(int index, qvBase* object) {
    if (index >= nelements()) {
        // Setting index 5 in a table of 3 first fills 3 and 4 with null entries.
        while (nelements() < index)
            add(nullptr);
        add(object);
        return;
    }
    position(index);
    // The old entry goes last, since it may be all that keeps this table alive.
    const qvPrf old_entry = read();
    edit_mode(qvREPLACE);
    qvBaseList::add(object);
    edit_mode(qvINSERT);
}

// The entry becomes null, so later indexes do not shift.
void qvTable::remove(int index) {
    position(index);
    if (index < 0 || index >= nelements())
        qvSerr(qvERR_TABLE_NO_SUCH_ENTRY);
    else
        set(index, nullptr);
}

void qvTable::clear() {
    if (nelements() > 0)
        remove_range(0, nelements() - 1);
}
