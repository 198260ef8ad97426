// A thread with an explicitly sized stack (std::thread cannot set one), returning its
// result through the join. A fatal error inside stays inside: the caller only learns
// that no result came back.
#pragma once

#include <pthread.h>

#include <optional>
#include <string>
#include <utility>

#include "support/fs.h"
#include "support/result.h"

namespace vw {

template <class T, class F>
Result<std::optional<T>> run_on_sized_thread(size_t stack_size, F&& body) {
  struct State {
    F* body;
    std::optional<T> result;
  } state{&body, std::nullopt};

  pthread_attr_t attr;
  if (int err = pthread_attr_init(&attr); err != 0) {
    return system_error(err);
  }
  pthread_attr_setstacksize(&attr, stack_size);
  pthread_t thread;
  int err = pthread_create(
      &thread, &attr,
      [](void* arg) -> void* {
        auto* s = static_cast<State*>(arg);
        try {
          s->result.emplace((*s->body)());
        } catch (...) {
          // Leaves result empty: the context could not be built.
        }
        return nullptr;
      },
      &state);
  pthread_attr_destroy(&attr);
  if (err != 0) {
    return system_error(err);
  }
  pthread_join(thread, nullptr);
  return std::move(state.result);
}

}  // namespace vw
