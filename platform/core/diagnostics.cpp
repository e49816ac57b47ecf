/*
 * Passes messages to one replaceable process-wide sink, or to stderr while none is set.
 */
#include "platform/core/diagnostics.h"

#include <cstdio>
#include <mutex>

namespace qv {
namespace {

std::mutex& SinkLock() {
  static std::mutex lock;
  return lock;
}

TPlatformLogSink& Sink() {
  static TPlatformLogSink sink;
  return sink;
}

}  // namespace

TPlatformLogSink SetPlatformLogSink(TPlatformLogSink sink) {
  std::lock_guard guard(SinkLock());
  std::swap(Sink(), sink);
  return sink;
}

void PlatformLog(std::uint8_t kind, const std::string& text) {
  // The sink is copied under the lock and called outside it, so it may log or replace the sink
  // itself without blocking on the mutex.
  TPlatformLogSink sink;
  {
    std::lock_guard guard(SinkLock());
    sink = Sink();
  }
  if (sink) {
    sink(kind, text);
    return;
  }
  const char* label = kind == LogWarning ? " warning:" : kind == LogError ? " error:" : "";
  std::fprintf(stderr, "quorvane%s %s\n", label, text.c_str());
}

}  // namespace qv
