#pragma once

#include <qvs/base/base.h>
#include <qvs/base/instance_counter.h>
#include <qvs/base/structure_enums.h>

class qvStructure;

/// Makes structures of one kind. It keeps no list of them: each belongs to its holders.
class qvStructureStore : public qvBase {
public:
    QV_COUNT_INSTANCES(qvStructureStore);

    /// `data` is the application's, and only kept. A `qvSERVER` store reports error 140, and then
    /// makes no structures.
    qvStructureStore(qvStructureType type, void* data);

    /// A new structure with a count of 0, owned by the caller. Null, with error 150, when the
    /// store cannot make one.
    virtual qvStructure* new_structure();

    /// The code of the last failure, 0 after a success.
    int err() const { return the_error; }
    qvStructureType type() const { return the_type; }

private:
    void fail(int code);

    int the_error = 0;
    void* the_data;
    qvStructureType the_type;
};
