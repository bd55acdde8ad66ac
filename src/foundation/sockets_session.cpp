/*
 * Ignores SIGPIPE for the whole process; destruction does not restore it.
 */
#include "foundation/sockets_session.h"

#include <csignal>

CWindowsSocketsSession::CWindowsSocketsSession() : started_(std::signal(SIGPIPE, SIG_IGN) != SIG_ERR) {}
