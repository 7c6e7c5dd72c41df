#pragma once

// The cores this process may run on: those of its CPU affinity where the
// system has one (taskset, a container's cpuset), else every core the
// machine has; at least one. Work split per core over this keeps one thread
// to a core instead of crowding a few cores with a thread for each of the
// machine's.
unsigned UsableCores();
