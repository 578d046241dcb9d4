#pragma once

// The whole program: compiles each script of argv on its own and returns the
// exit status (0, 1 when a script failed, 2 for a wrong command line). It
// never ends the process, so it can run many times in one.
int velkc_main(int argc, char** argv);
