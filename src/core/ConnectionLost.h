// What a connection does when its server goes away in the middle of the run:
// a handler set for it is asked (it returns to try again, or ends the
// program), the connection is opened again and the statement runs again.
#pragma once

#include "platform/AppError.h"

#include <functional>

namespace kv {

class Connection;

// Whether an error says that the connection to the server is gone.
bool IsConnectionLost(const AppError &error);

// Sets (or, with an empty handler, removes) the handler of a connection.
void SetConnectionLostHandler(const Connection *connection, std::function<void(const AppError &)> handler);

// While it lives, the connection has no handler: its errors reach the caller
// as they are (a routine that answers them itself).
class ConnectionLostHandlerPause
{
public:
    explicit ConnectionLostHandlerPause(const Connection *connection);
    ~ConnectionLostHandlerPause();
    ConnectionLostHandlerPause(const ConnectionLostHandlerPause &) = delete;
    ConnectionLostHandlerPause &operator=(const ConnectionLostHandlerPause &) = delete;

private:
    const Connection *m_connection;
    std::function<void(const AppError &)> m_saved;
};

}  // namespace kv
