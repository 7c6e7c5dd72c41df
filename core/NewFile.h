#pragma once
// The system's calls behind files written safely: a file made only where
// nothing is (not even a link), and a move that replaces what is at its
// destination (a file, or a link itself) instead of following it.

#include <cstddef>
#include <cstdio>
#include <string>

// A new file at `path`, open for writing in binary. Fails when anything is
// there, a link to anywhere included. Nothing, with errno set, on failure.
std::FILE* CreateNewFile(const std::string& path);

// Moves the file `from` to `to` in the same folder, replacing a file or a
// link at `to`. 0, or the errno value of the reason.
int MoveOver(const std::string& from, const std::string& to);

// The most characters a file name in `folder` may have, counted as the
// system counts them (FileNameLength).
size_t LongestFileName(const std::string& folder);
// The length of a UTF-8 name as the system counts it: bytes here, UTF-16
// units on Windows; the same for ASCII names.
size_t FileNameLength(const std::string& name);
