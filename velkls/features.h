#pragma once
#include <cstddef>

#include "velkls/analysis.h"
#include "velkls/rpc/jsonrpc.h"
#include "velkls/text_document.h"

// The requests about an open document, each answered from its last analysis.

struct FeatureContext {
    PositionEncoding encoding;
};

Json document_symbols(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a);
Json folding_ranges(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a);
Json hover(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a, size_t offset);
Json completion(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a,
                size_t offset);
Json code_actions(const FeatureContext& ctx, const TextDocument& doc, const Analysis& a,
                  size_t from, size_t to);
