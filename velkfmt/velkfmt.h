#pragma once

// The whole of velkfmt but main(): the exit status of one run.
int velkfmt_main(int argc, char** argv);
