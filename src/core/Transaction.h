// One transaction around a piece of work.
#pragma once

#include "core/DataAccess.h"

namespace kv {

// Runs `work` in one transaction of `db`: committed when it returns, rolled
// back when it throws (and the error passed on), so it is written whole or
// not at all.
template<typename Work>
void InTransaction(Connection &db, Work work)
{
    db.beginTransaction();
    try {
        work();
        db.commit();
    } catch (...) {
        try {
            db.rollback();
        } catch (const AppError &) {
            // The connection is gone; the engine drops the open transaction.
        }
        throw;
    }
}

}  // namespace kv
