#pragma once

// How the process keeps the memory it has freed.
namespace qo::platform::system {

// Keeps freed memory in the process for the next use, up to a bound, instead of returning it to the
// system at once. A register refresh builds and frees several megabytes (the server's result, then the
// rows); the allocator would hand blocks of that size back to the system on every free and take them
// again, page by page, on the next refresh. Called once at start-up, before any thread starts.
void keepFreedMemoryForReuse();

} // namespace qo::platform::system
