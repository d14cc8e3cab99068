/*
 * Holds the one TableData; ResetData assigns over it, keeping Data valid.
 */
#include "table/data.h"

namespace jc {

namespace {
TableData instance;
}

TableData& Data = instance;

void ResetData() { instance = TableData{}; }

} // namespace jc
