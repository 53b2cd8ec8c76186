// The collector's tracing loop (internal to engine/heap).
#pragma once

namespace lumox {

struct Engine;

// Traces every record queued by MarkValue and MarkClass until the queue is empty.
void TraceMarked(Engine& engine);

} // namespace lumox
