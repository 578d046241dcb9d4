#include "compiler/compile_script.h"

// Stand-in until the color section compiler lands: reads nothing.
ErrorCount compile_colors(SourceFile&) { return 0; }
