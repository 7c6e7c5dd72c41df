#pragma once
// Each file of tests runs its Qt Test classes and returns the failures.

int RunApplicationTests(int argc, char** argv);
int RunDialogsTests(int argc, char** argv);
int RunMainwindowTests(int argc, char** argv);
int RunMainwindowLoadTests(int argc, char** argv);
int RunMainwindowViewTests(int argc, char** argv);
int RunMainwindowTexturesTests(int argc, char** argv);
int RunMainwindowScreenshotsTests(int argc, char** argv);
int RunMainwindowExportTests(int argc, char** argv);
int RunMainwindowCommandLineTests(int argc, char** argv);
int RunMainwindowDropTests(int argc, char** argv);
int RunMainwindowWatchTests(int argc, char** argv);
