// Helpers for the decoder tests: a request text parsed as the dispatcher parses it, and
// a decoding result checked against the exact refusal text (empty: it must succeed).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "support/json_reader.h"
#include "support/result.h"

namespace vw::fixture {

inline IpcPayload parse(std::string_view text) {
  auto parsed = parse_ipc_payload(text);
  EXPECT_TRUE(parsed.ok()) << text << ": " << (parsed.ok() ? "" : parsed.error());
  return parsed.ok() ? std::move(parsed).value() : IpcPayload{};
}

template <class T>
void expect_decoded(const Result<T>& result, std::string_view expected) {
  if (expected.empty()) {
    EXPECT_TRUE(result.ok()) << result.error();
  } else {
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), expected);
  }
}

}  // namespace vw::fixture
