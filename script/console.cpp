#include "script/console.h"

namespace {

// At namespace scope, not a function-local static, so that no guard is needed.
Console streams{stdout, stderr};

} // namespace

Console& console() {
    return streams;
}
