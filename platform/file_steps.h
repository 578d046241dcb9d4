#pragma once

// The links and renames that put finished outputs in place. They pass through
// here so that a test can make any one of them fail, as a full disk, a
// vanished folder or a quota would, and see that the outputs come out whole.

// linkat(from_dir, from, AT_FDCWD, to, flags); 0, or -1 with errno set.
int link_file(int from_dir, const char* from, const char* to, int flags);
// rename(from, to); 0, or -1 with errno set.
int rename_file(const char* from, const char* to);

// For tests: from now on the `k`-th call (from 1) of the two above fails with
// `error` instead of acting, and every other call acts; a `k` of 0 fails none.
void fail_file_step(int k, int error);
// The calls made since the last fail_file_step (or the start).
int file_steps_taken();
