/*
 * Creates the empty structure a store is asked for, and both keeps and reports an error code when
 * its type can't be created.
 */
#include <qvs/element/structure_store.h>

#include <qvs/base/error.h>
#include <qvs/element/client_structure.h>

#include <new>

qvStructureStore::qvStructureStore(qvStructureType type, void* data)
    : the_data(data), the_type(type) {
    if (type == qvSERVER)
        fail(qvERR_SERVER_STRUCTURE_STORE);
}

qvStructure* qvStructureStore::new_structure() {
    // Clears the error that the constructor or an earlier call left.
    the_error = 0;
    qvStructure* structure = the_type == qvCLIENT ? new (std::nothrow) qvClientStructure : nullptr;
    if (!structure)
        fail(qvERR_STRUCTURE_NOT_CREATED);
    return structure;
}

void qvStructureStore::fail(int code) {
    the_error = code;
    qvSerr(code);
}
