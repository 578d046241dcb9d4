#pragma once

// The whole program: handles the options of argv left to right and returns the
// exit status. It never ends the process, so it can run many times in one.
int velkrc_main(int argc, char** argv);
