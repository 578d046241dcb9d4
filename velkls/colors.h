#pragma once
#include <string>

#include "compiler/compile_listener.h"
#include "velkls/features.h"
#include "velkls/rpc/jsonrpc.h"
#include "velkls/text_document.h"

// The colours of a script as an editor shows them: a swatch for every color
// statement whose three numbers make a colour, and the text a picked colour
// is written back as. An rgb statement's numbers are levels of 0 to 255; a
// palettergb statement's are 0 to 63, scaled to 0 to 255 for the swatch and
// rounded back to 0 to 63 from the picker; wincol holds an index, no colour.

// textDocument/documentColor: every swatch of the document.
Json document_colors(const FeatureContext& ctx, const TextDocument& doc);

// textDocument/colorPresentation: the picked colour of `params` written into
// the statement its range stands on, as edits of the three numbers alone.
// False, with the reason in `problem`, when the params hold no colour or range.
bool color_presentations(const FeatureContext& ctx, const TextDocument& doc, const Json& params,
                         Json& result, std::string& problem);

// What hovering a color statement shows: the statement, its colour as
// #rrggbb (or why it has none), and the record's bytes.
std::string color_hover_text(const ColorEvent& event);
