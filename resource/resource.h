#pragma once

// Reading compiled resource files at run time: load a file from a path, a
// stream or bytes, then read its messages, menus or color tables through
// plain views. Every name stands in the namespace velkrc.
#include "resource/color_file.h"
#include "resource/indexed_file.h"
#include "resource/menu_file.h"
#include "resource/message_file.h"
#include "resource/resource_file.h"
