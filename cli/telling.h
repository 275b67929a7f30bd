#pragma once

#include "command.h"
#include "request.h"

// Writes every result the window would show, captioned as the window
// captions it, with the parts of the networks chosen; or the parts to buy
// for them, their response or the amplifier's load, or the parts the
// optimiser chose; and the files asked for. Returns the exit status.
int tell(const Request& request, const Command& command);
