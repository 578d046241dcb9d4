#pragma once

// The layouts of the three files velkrc writes and the loader reads: one
// description shared by the writer, the reader and velkdump.
#include "format/byte_order.h"
#include "format/color_layout.h"
#include "format/header.h"
#include "format/indexed_layout.h"
#include "format/menu_layout.h"
#include "format/message_layout.h"
