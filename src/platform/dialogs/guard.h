// The program's default error handling: an error escaping a command is shown
// in a message box, the command stops there and the program goes on.
// Exceptions never cross Qt's event loop.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

void showerror(const std::exception &error);

// Runs a handler under the default error handling.
template <typename F> void guard(F &&handler) {
  try {
    std::forward<F>(handler)();
  } catch (const std::exception &e) {
    showerror(e);
  }
}

// A slot that runs f under the default error handling. Signal arguments the
// handler does not take are dropped.
template <typename F> auto guarded(F f) {
  return [f = std::move(f)](auto &&...args) {
    guard([&] {
      if constexpr (std::is_invocable_v<const F &, decltype(args)...>)
        f(args...);
      else
        f();
    });
  };
}

// Whether an activation of a window is only the return from an error box,
// which does not count as the user coming back to that window. Answers true
// once per error box.
bool errorboxreturn();
