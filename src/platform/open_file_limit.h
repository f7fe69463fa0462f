#pragma once
// The number of descriptors the process may hold (RLIMIT_NOFILE). Servers size their client
// limits within it; the soft limit is usually 1024 while the hard one allows far more.
namespace pellor {

// Raises the soft limit to the hard limit when it is lower. Returns the soft limit afterwards.
long RaiseOpenFileLimit();

// The soft limit now.
long OpenFileLimit();

}  // namespace pellor
