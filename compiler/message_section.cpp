#include "compiler/compile_script.h"

// Stand-in until the message section compiler lands: reads nothing.
ErrorCount compile_messages(SourceFile&) { return 0; }
