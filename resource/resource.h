#pragma once

// Reading compiled resource files at run time: load a file from a path or from
// bytes, then read its messages, menus or color tables through plain views.
#include "resource/color_file.h"
#include "resource/indexed_file.h"
#include "resource/menu_file.h"
#include "resource/message_file.h"
#include "resource/resource_file.h"
