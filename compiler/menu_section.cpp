#include "compiler/compile_script.h"

// Stand-in until the menu section compiler lands: reads nothing.
ErrorCount compile_menus(SourceFile&) { return 0; }
