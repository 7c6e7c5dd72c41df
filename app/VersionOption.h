#pragma once
// "karvelo --version": answered before Qt starts, so that it needs no display.

// Prints "karvelo VERSION" on stdout and returns true when the only argument
// is --version; returns false otherwise.
bool PrintVersionIfAsked(int argc, char** argv);
