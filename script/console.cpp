#include "script/console.h"

Console& console() {
    static Console streams{stdout, stderr};
    return streams;
}
