// Text operations on POSIX paths for the path plugin: no file-system access, "/" as
// the only separator. The semantics are those of the usual POSIX path module of
// JavaScript runtimes, which is what page code expects of these names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vw::host::posix_path {

// The last component, trailing "/" ignored; "" for "/" and "". When `ext` is given
// and the name ends with it (and is longer than it), that ending is removed.
std::string basename(std::string_view path, const std::optional<std::string>& ext = {});

// Everything before the last component: "." when there is none, "/" for the root.
std::string dirname(std::string_view path);

// The last component's text from its last "." on: "" when it has none, or when its
// only "." is the first character (".profile").
std::string extname(std::string_view path);

// "." and ".." resolved, repeated "/" collapsed, a trailing "/" kept; "." for "".
// ".." above a relative start is kept; above the root it is dropped.
std::string normalize(std::string_view path);

// The non-empty parts joined with "/" and normalized; "." when all are empty.
std::string join(const std::vector<std::string>& parts);

bool is_absolute(std::string_view path);

}  // namespace vw::host::posix_path
