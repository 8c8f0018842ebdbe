#pragma once
// Every link, stream viewer, saved file and running tile holds a descriptor, and the
// usual soft limit of 1024 is far below what the system allows: the soft limit is
// raised to the hard one at start, and the outcome logged once.
namespace orvane {

void raiseOpenFileLimit();

} // namespace orvane
