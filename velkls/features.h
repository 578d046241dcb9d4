#pragma once
#include <cstddef>

#include "velkls/analysis.h"
#include "velkls/rpc/json_out.h"
#include "velkls/rpc/jsonrpc.h"
#include "velkls/text_document.h"

// The requests about an open document, each answered from its last analysis.

struct FeatureContext {
    PositionEncoding encoding;
};

// The outline and the folding ranges are large: written as they are sent.
void write_document_symbols(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc,
                            const Analysis& a);
void write_folding_ranges(JsonOut& out, const FeatureContext& ctx, const TextDocument& doc,
                          const Analysis& a);
Json hover(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a, size_t offset);
Json completion(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a,
                size_t offset);
Json code_actions(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a,
                  size_t from, size_t to);
